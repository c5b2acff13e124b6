using System;
using System.Reflection;

namespace VexelEngine.Events
{
    // What every engine event holds: its callable listeners, its stored listeners and the
    // name of its own class.
    [Serializable]
    public abstract class VexelEventCore : ISerializationCallbackReceiver
    {
        [NonSerialized] InvokableCallSet m_Calls;
        [SerializeField] PersistentCallList m_PersistentCalls;
        // Stored with the event for tools that read the scene; the player only writes it.
#pragma warning disable 414
        [SerializeField] string m_TypeName;
#pragma warning restore 414

        protected VexelEventCore()
        {
            m_Calls = new InvokableCallSet();
            m_PersistentCalls = new PersistentCallList();
            m_TypeName = GetType().AssemblyQualifiedName;
        }

        public void OnBeforeSerialize()
        {
        }

        // Adds the stored listeners' callable forms; a second call adds them again (the rebuild
        // clears first).
        public void OnAfterDeserialize()
        {
            m_PersistentCalls.Initialize(m_Calls, this);
            m_TypeName = GetType().AssemblyQualifiedName;
        }

        protected internal abstract MethodInfo FindMethod_Impl(string name, object targetObj);

        internal abstract BaseInvokableCall GetDelegate(object target, MethodInfo theFunction);

        // The method a stored listener names, looked up on its target's class by the
        // listener's mode; null when none fits.
        internal MethodInfo FindMethod(PersistentCall call)
        {
            object target = call.target;
            string name = call.methodName;
            switch (call.mode)
            {
            case PersistentCallMode.EventDefined:
                return FindMethod_Impl(name, target);
            case PersistentCallMode.Void:
                return GetValidMethodInfo(target, name, new Type[0]);
            case PersistentCallMode.Object:
                return GetValidMethodInfo(target, name, new Type[] { PersistentCall.ObjectArgumentType(call.arguments) });
            case PersistentCallMode.Int:
                return GetValidMethodInfo(target, name, new Type[] { typeof(int) });
            case PersistentCallMode.Float:
                return GetValidMethodInfo(target, name, new Type[] { typeof(float) });
            case PersistentCallMode.String:
                return GetValidMethodInfo(target, name, new Type[] { typeof(string) });
            default:
                return null;
            }
        }

        public int GetPersistentEventCount()
        {
            return m_PersistentCalls.Count;
        }

        public Object GetPersistentTarget(int index)
        {
            PersistentCall call = m_PersistentCalls.GetListener(index);
            return call != null ? call.target : null;
        }

        public string GetPersistentMethodName(int index)
        {
            PersistentCall call = m_PersistentCalls.GetListener(index);
            return call != null ? call.methodName : String.Empty;
        }

        internal PersistentCallList persistentCalls { get { return m_PersistentCalls; } }

        internal void RebuildPersistentCalls()
        {
            m_Calls.ClearPersistent();
            m_PersistentCalls.Initialize(m_Calls, this);
        }

        public void SetPersistentListenerState(int index, PersistentCallState state)
        {
            PersistentCall call = m_PersistentCalls.GetListener(index);
            if (call != null)
                call.callState = state;
            RebuildPersistentCalls();
        }

        protected void AddListener(object targetObj, MethodInfo method)
        {
            m_Calls.AddListener(GetDelegate(targetObj, method));
        }

        internal void AddCall(BaseInvokableCall call)
        {
            m_Calls.AddListener(call);
        }

        protected void RemoveListener(object targetObj, MethodInfo method)
        {
            m_Calls.RemoveListener(targetObj, method);
        }

        public void RemoveAllListeners()
        {
            m_Calls.Clear();
        }

        protected void Invoke(object[] parameters)
        {
            m_Calls.Invoke(parameters);
        }

        public override string ToString()
        {
            return base.ToString() + " " + GetType().FullName;
        }

        // The first method of that name and exactly those parameter types, public or not, on
        // the object's class or the nearest base class below System.Object.
        public static MethodInfo GetValidMethodInfo(object obj, string functionName, Type[] argumentTypes)
        {
            for (Type type = obj.GetType(); type != typeof(object) && type != null; type = type.BaseType)
            {
                MethodInfo method = type.GetMethod(functionName, (BindingFlags)52, null, argumentTypes, null);
                if (method != null)
                    return method;
            }
            return null;
        }
    }
}

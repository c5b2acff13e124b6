using System;
using System.Reflection;

namespace VexelEngine.Events
{
    // A listener stored with the scene: a target, a method name, how the method is called and
    // with what, and whether it is on.
    [Serializable]
    public class PersistentCall
    {
        [SerializeField] Object m_Target;
        [SerializeField] string m_MethodName;
        [SerializeField] PersistentCallArguments m_Arguments = new PersistentCallArguments();
        [SerializeField] PersistentCallMode m_Mode;
        [SerializeField] PersistentCallState m_CallState = PersistentCallState.On;

        public Object target { get { return m_Target; } }
        public string methodName { get { return m_MethodName; } }
        public PersistentCallMode mode { get { return m_Mode; } set { m_Mode = value; } }
        public PersistentCallArguments arguments { get { return m_Arguments; } }
        public PersistentCallState callState { get { return m_CallState; } set { m_CallState = value; } }

        public void RegisterPersistentListener(Object ttarget, string mmethodName)
        {
            m_Target = ttarget;
            m_MethodName = mmethodName;
        }

        public void UnregisterPersistentListener()
        {
            m_MethodName = String.Empty;
            m_Target = null;
        }

        // The argument class of an object-argument call: the recorded class when the runtime
        // knows it, else the engine's object class.
        internal static Type ObjectArgumentType(PersistentCallArguments arguments)
        {
            string typeName = arguments.objectArgumentAssemblyTypeName;
            Type type = String.IsNullOrEmpty(typeName) ? null : Type.GetType(typeName, false);
            return type ?? typeof(Object);
        }

        // The callable form of this call; null when it is off, has no target (an unregistered
        // call), or its method cannot be found.
        public BaseInvokableCall GetRuntimeCall(VexelEventCore theEvent)
        {
            if (m_CallState == PersistentCallState.Off || theEvent == null || m_Target == null)
                return null;
            MethodInfo method = theEvent.FindMethod(this);
            if (method == null)
                return null;
            switch (m_Mode)
            {
            case PersistentCallMode.EventDefined:
                return theEvent.GetDelegate(m_Target, method);
            case PersistentCallMode.Void:
                return new DelegateInvokableCall(m_Target, method);
            case PersistentCallMode.Object:
                return GetObjectCall(m_Target, method, m_Arguments);
            case PersistentCallMode.Int:
                return new FixedArgumentInvokableCall<int>(m_Target, method, m_Arguments.intArgument);
            case PersistentCallMode.Float:
                return new FixedArgumentInvokableCall<float>(m_Target, method, m_Arguments.floatArgument);
            case PersistentCallMode.String:
                return new FixedArgumentInvokableCall<string>(m_Target, method, m_Arguments.stringArgument);
            default:
                return null;
            }
        }

        // The stored object as an argument of the recorded class: null when it is not one.
        static T ConvertObjectArgument<T>(Object argument) where T : class
        {
            return argument as T;
        }

        static BaseInvokableCall GetObjectCall(Object target, MethodInfo method, PersistentCallArguments arguments)
        {
            Type argumentType = ObjectArgumentType(arguments);
            Type callType = typeof(FixedArgumentInvokableCall<>).MakeGenericType(argumentType);
            ConstructorInfo constructor =
                callType.GetConstructor(new Type[] { typeof(Object), typeof(MethodInfo), argumentType });
            MethodInfo convert = typeof(PersistentCall).GetMethod("ConvertObjectArgument", (BindingFlags)40)
                                     .MakeGenericMethod(argumentType);
            object argument = convert.Invoke(null, new object[] { arguments.objectArgument });
            return constructor.Invoke(new object[] { target, method, argument }) as BaseInvokableCall;
        }
    }
}

using System;
using System.Collections.Generic;

namespace VexelEngine.Events
{
    // An event's stored listeners, in order.
    [Serializable]
    class PersistentCallList
    {
        [SerializeField] List<PersistentCall> m_Calls = new List<PersistentCall>();

        public int Count { get { return m_Calls.Count; } }
        public List<PersistentCall> PersistentCalls { get { return m_Calls; } }

        public PersistentCall GetListener(int index) { return m_Calls[index]; }

        public void AddListener() { m_Calls.Add(new PersistentCall()); }
        public void AddListener(PersistentCall call) { m_Calls.Add(call); }
        public void RemoveListener(int index) { m_Calls.RemoveAt(index); }
        public void Clear() { m_Calls.Clear(); }

        public void RegisterEventPersistentListener(int index, Object targetObj, string methodName)
        {
            Register(index, targetObj, methodName, PersistentCallMode.EventDefined);
        }

        public void RegisterVoidPersistentListener(int index, Object targetObj, string methodName)
        {
            Register(index, targetObj, methodName, PersistentCallMode.Void);
        }

        public void RegisterObjectPersistentListener(int index, Object targetObj, Object argument, string methodName)
        {
            Register(index, targetObj, methodName, PersistentCallMode.Object).arguments.objectArgument = argument;
        }

        public void RegisterIntPersistentListener(int index, Object targetObj, int argument, string methodName)
        {
            Register(index, targetObj, methodName, PersistentCallMode.Int).arguments.intArgument = argument;
        }

        public void RegisterFloatPersistentListener(int index, Object targetObj, float argument, string methodName)
        {
            Register(index, targetObj, methodName, PersistentCallMode.Float).arguments.floatArgument = argument;
        }

        public void RegisterStringPersistentListener(int index, Object targetObj, string argument, string methodName)
        {
            Register(index, targetObj, methodName, PersistentCallMode.String).arguments.stringArgument = argument;
        }

        PersistentCall Register(int index, Object targetObj, string methodName, PersistentCallMode mode)
        {
            PersistentCall call = m_Calls[index];
            call.RegisterPersistentListener(targetObj, methodName);
            call.mode = mode;
            return call;
        }

        public void UnregisterPersistentListener(int index)
        {
            m_Calls[index].UnregisterPersistentListener();
        }

        public void RemoveListeners(Object target, string methodName)
        {
            m_Calls.RemoveAll(call => call.target == target && String.Equals(call.methodName, methodName, StringComparison.Ordinal));
        }

        // Adds the callable form of each stored listener that has one to the set's persistent
        // calls.
        public void Initialize(InvokableCallSet invokableList, VexelEventCore vexelEvent)
        {
            for (int i = 0; i < m_Calls.Count; i++)
            {
                BaseInvokableCall call = m_Calls[i].GetRuntimeCall(vexelEvent);
                if (call != null)
                    invokableList.AddPersistentInvokableCall(call);
            }
        }
    }
}

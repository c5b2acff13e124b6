using System.Collections.Generic;
using System.Reflection;

namespace VexelEngine.Events
{
    // An event's callable listeners: the persistent ones, then the runtime ones.
    class InvokableCallSet
    {
        readonly List<BaseInvokableCall> m_PersistentCalls = new List<BaseInvokableCall>();
        readonly List<BaseInvokableCall> m_RuntimeCalls = new List<BaseInvokableCall>();

        public int Count
        {
            get { return m_PersistentCalls.Count + m_RuntimeCalls.Count; }
        }

        public void AddPersistentInvokableCall(BaseInvokableCall call) { m_PersistentCalls.Add(call); }
        public void AddListener(BaseInvokableCall call) { m_RuntimeCalls.Add(call); }

        public void RemoveListener(object targetObj, MethodInfo method)
        {
            for (int i = m_RuntimeCalls.Count - 1; i >= 0; i--)
            {
                if (m_RuntimeCalls[i].Find(targetObj, method))
                    m_RuntimeCalls.RemoveAt(i);
            }
        }

        public void Clear() { m_RuntimeCalls.Clear(); }
        public void ClearPersistent() { m_PersistentCalls.Clear(); }

        // Each loop reads the live list's count at every step: a listener added meanwhile runs
        // in the same pass, and one removed at or before the current place makes the next one
        // be skipped.
        public void Invoke(object[] parameters)
        {
            for (int i = 0; i < m_PersistentCalls.Count; i++)
                m_PersistentCalls[i].Invoke(parameters);
            for (int i = 0; i < m_RuntimeCalls.Count; i++)
                m_RuntimeCalls[i].Invoke(parameters);
        }
    }
}

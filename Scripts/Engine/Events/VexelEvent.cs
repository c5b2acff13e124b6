using System;
using System.Reflection;

namespace VexelEngine.Events
{
    // The engine's serializable event with no to four arguments: stored listeners first, then
    // those scripts added, in order.
    [Serializable]
    public class VexelEvent : VexelEventCore
    {
        readonly object[] m_InvokeArray = new object[0];

        public VexelEvent()
        {
        }

        public void AddListener(VexelEventAction call)
        {
            AddCall(new DelegateInvokableCall(call));
        }

        public void RemoveListener(VexelEventAction call)
        {
            RemoveListener(call.Target, call.Method);
        }

        protected internal override MethodInfo FindMethod_Impl(string name, object targetObj)
        {
            return GetValidMethodInfo(targetObj, name, new Type[0]);
        }

        internal override BaseInvokableCall GetDelegate(object target, MethodInfo theFunction)
        {
            return new DelegateInvokableCall(target, theFunction);
        }

        // Every invocation reuses one argument array, so a nested invocation's arguments are
        // what the outer invocation's later listeners receive.
        public void Invoke()
        {
            Invoke(m_InvokeArray);
        }
    }

    [Serializable]
    public class VexelEvent<T0> : VexelEventCore
    {
        readonly object[] m_InvokeArray = new object[1];

        public VexelEvent()
        {
        }

        public void AddListener(VexelEventAction<T0> call)
        {
            AddCall(new DelegateInvokableCall<T0>(call));
        }

        public void RemoveListener(VexelEventAction<T0> call)
        {
            RemoveListener(call.Target, call.Method);
        }

        protected internal override MethodInfo FindMethod_Impl(string name, object targetObj)
        {
            return GetValidMethodInfo(targetObj, name, new Type[] { typeof(T0) });
        }

        internal override BaseInvokableCall GetDelegate(object target, MethodInfo theFunction)
        {
            return new DelegateInvokableCall<T0>(target, theFunction);
        }

        // Every invocation reuses one argument array, so a nested invocation's arguments are
        // what the outer invocation's later listeners receive.
        public void Invoke(T0 arg0)
        {
            m_InvokeArray[0] = arg0;
            Invoke(m_InvokeArray);
        }
    }

    [Serializable]
    public class VexelEvent<T0, T1> : VexelEventCore
    {
        readonly object[] m_InvokeArray = new object[2];

        public VexelEvent()
        {
        }

        public void AddListener(VexelEventAction<T0, T1> call)
        {
            AddCall(new DelegateInvokableCall<T0, T1>(call));
        }

        public void RemoveListener(VexelEventAction<T0, T1> call)
        {
            RemoveListener(call.Target, call.Method);
        }

        protected internal override MethodInfo FindMethod_Impl(string name, object targetObj)
        {
            return GetValidMethodInfo(targetObj, name, new Type[] { typeof(T0), typeof(T1) });
        }

        internal override BaseInvokableCall GetDelegate(object target, MethodInfo theFunction)
        {
            return new DelegateInvokableCall<T0, T1>(target, theFunction);
        }

        // Every invocation reuses one argument array, so a nested invocation's arguments are
        // what the outer invocation's later listeners receive.
        public void Invoke(T0 arg0, T1 arg1)
        {
            m_InvokeArray[0] = arg0;
            m_InvokeArray[1] = arg1;
            Invoke(m_InvokeArray);
        }
    }

    [Serializable]
    public class VexelEvent<T0, T1, T2> : VexelEventCore
    {
        readonly object[] m_InvokeArray = new object[3];

        public VexelEvent()
        {
        }

        public void AddListener(VexelEventAction<T0, T1, T2> call)
        {
            AddCall(new DelegateInvokableCall<T0, T1, T2>(call));
        }

        public void RemoveListener(VexelEventAction<T0, T1, T2> call)
        {
            RemoveListener(call.Target, call.Method);
        }

        protected internal override MethodInfo FindMethod_Impl(string name, object targetObj)
        {
            return GetValidMethodInfo(targetObj, name, new Type[] { typeof(T0), typeof(T1), typeof(T2) });
        }

        internal override BaseInvokableCall GetDelegate(object target, MethodInfo theFunction)
        {
            return new DelegateInvokableCall<T0, T1, T2>(target, theFunction);
        }

        // Every invocation reuses one argument array, so a nested invocation's arguments are
        // what the outer invocation's later listeners receive.
        public void Invoke(T0 arg0, T1 arg1, T2 arg2)
        {
            m_InvokeArray[0] = arg0;
            m_InvokeArray[1] = arg1;
            m_InvokeArray[2] = arg2;
            Invoke(m_InvokeArray);
        }
    }

    [Serializable]
    public class VexelEvent<T0, T1, T2, T3> : VexelEventCore
    {
        readonly object[] m_InvokeArray = new object[4];

        public VexelEvent()
        {
        }

        public void AddListener(VexelEventAction<T0, T1, T2, T3> call)
        {
            AddCall(new DelegateInvokableCall<T0, T1, T2, T3>(call));
        }

        public void RemoveListener(VexelEventAction<T0, T1, T2, T3> call)
        {
            RemoveListener(call.Target, call.Method);
        }

        protected internal override MethodInfo FindMethod_Impl(string name, object targetObj)
        {
            return GetValidMethodInfo(targetObj, name, new Type[] { typeof(T0), typeof(T1), typeof(T2), typeof(T3) });
        }

        internal override BaseInvokableCall GetDelegate(object target, MethodInfo theFunction)
        {
            return new DelegateInvokableCall<T0, T1, T2, T3>(target, theFunction);
        }

        // Every invocation reuses one argument array, so a nested invocation's arguments are
        // what the outer invocation's later listeners receive.
        public void Invoke(T0 arg0, T1 arg1, T2 arg2, T3 arg3)
        {
            m_InvokeArray[0] = arg0;
            m_InvokeArray[1] = arg1;
            m_InvokeArray[2] = arg2;
            m_InvokeArray[3] = arg3;
            Invoke(m_InvokeArray);
        }
    }
}

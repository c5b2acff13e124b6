using System.Reflection;

namespace VexelEngine.Events
{
    // A listener made of a delegate: a script's runtime listener, or a persistent listener's
    // method bound to its target. The forms with one to four type parameters check the
    // arguments they are invoked with.
    public class DelegateInvokableCall : BaseInvokableCall
    {
        protected event VexelEventAction Delegate;

        public DelegateInvokableCall(object target, MethodInfo theFunction) : base(target, theFunction)
        {
            Delegate += (VexelEventAction)System.Delegate.CreateDelegate(typeof(VexelEventAction), target, theFunction);
        }

        public DelegateInvokableCall(VexelEventAction action)
        {
            Delegate += action;
        }

        public override void Invoke(object[] args)
        {
            if (AllowInvoke(Delegate))
                Delegate();
        }

        public override bool Find(object targetObj, MethodInfo method)
        {
            return Delegate != null && Delegate.Target == targetObj && Delegate.Method == method;
        }
    }

    public class DelegateInvokableCall<T0> : BaseInvokableCall
    {
        protected event VexelEventAction<T0> Delegate;

        public DelegateInvokableCall(object target, MethodInfo theFunction) : base(target, theFunction)
        {
            Delegate += (VexelEventAction<T0>)System.Delegate.CreateDelegate(typeof(VexelEventAction<T0>), target, theFunction);
        }

        public DelegateInvokableCall(VexelEventAction<T0> action)
        {
            Delegate += action;
        }

        public override void Invoke(object[] args)
        {
            ThrowOnWrongArgumentCount(args, 1);
            ThrowOnInvalidArg<T0>(args[0]);
            if (AllowInvoke(Delegate))
                Delegate((T0)args[0]);
        }

        public override bool Find(object targetObj, MethodInfo method)
        {
            return Delegate != null && Delegate.Target == targetObj && Delegate.Method == method;
        }
    }

    public class DelegateInvokableCall<T0, T1> : BaseInvokableCall
    {
        protected event VexelEventAction<T0, T1> Delegate;

        public DelegateInvokableCall(object target, MethodInfo theFunction) : base(target, theFunction)
        {
            Delegate += (VexelEventAction<T0, T1>)System.Delegate.CreateDelegate(typeof(VexelEventAction<T0, T1>), target, theFunction);
        }

        public DelegateInvokableCall(VexelEventAction<T0, T1> action)
        {
            Delegate += action;
        }

        public override void Invoke(object[] args)
        {
            ThrowOnWrongArgumentCount(args, 2);
            ThrowOnInvalidArg<T0>(args[0]);
            ThrowOnInvalidArg<T1>(args[1]);
            if (AllowInvoke(Delegate))
                Delegate((T0)args[0], (T1)args[1]);
        }

        public override bool Find(object targetObj, MethodInfo method)
        {
            return Delegate != null && Delegate.Target == targetObj && Delegate.Method == method;
        }
    }

    public class DelegateInvokableCall<T0, T1, T2> : BaseInvokableCall
    {
        protected event VexelEventAction<T0, T1, T2> Delegate;

        public DelegateInvokableCall(object target, MethodInfo theFunction) : base(target, theFunction)
        {
            Delegate += (VexelEventAction<T0, T1, T2>)System.Delegate.CreateDelegate(typeof(VexelEventAction<T0, T1, T2>), target, theFunction);
        }

        public DelegateInvokableCall(VexelEventAction<T0, T1, T2> action)
        {
            Delegate += action;
        }

        public override void Invoke(object[] args)
        {
            ThrowOnWrongArgumentCount(args, 3);
            ThrowOnInvalidArg<T0>(args[0]);
            ThrowOnInvalidArg<T1>(args[1]);
            ThrowOnInvalidArg<T2>(args[2]);
            if (AllowInvoke(Delegate))
                Delegate((T0)args[0], (T1)args[1], (T2)args[2]);
        }

        public override bool Find(object targetObj, MethodInfo method)
        {
            return Delegate != null && Delegate.Target == targetObj && Delegate.Method == method;
        }
    }

    public class DelegateInvokableCall<T0, T1, T2, T3> : BaseInvokableCall
    {
        protected event VexelEventAction<T0, T1, T2, T3> Delegate;

        public DelegateInvokableCall(object target, MethodInfo theFunction) : base(target, theFunction)
        {
            Delegate += (VexelEventAction<T0, T1, T2, T3>)System.Delegate.CreateDelegate(typeof(VexelEventAction<T0, T1, T2, T3>), target, theFunction);
        }

        public DelegateInvokableCall(VexelEventAction<T0, T1, T2, T3> action)
        {
            Delegate += action;
        }

        public override void Invoke(object[] args)
        {
            ThrowOnWrongArgumentCount(args, 4);
            ThrowOnInvalidArg<T0>(args[0]);
            ThrowOnInvalidArg<T1>(args[1]);
            ThrowOnInvalidArg<T2>(args[2]);
            ThrowOnInvalidArg<T3>(args[3]);
            if (AllowInvoke(Delegate))
                Delegate((T0)args[0], (T1)args[1], (T2)args[2], (T3)args[3]);
        }

        public override bool Find(object targetObj, MethodInfo method)
        {
            return Delegate != null && Delegate.Target == targetObj && Delegate.Method == method;
        }
    }
}

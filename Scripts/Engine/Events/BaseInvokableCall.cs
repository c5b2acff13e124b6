using System;
using System.Reflection;

namespace VexelEngine.Events
{
    // A callable listener of an event.
    public abstract class BaseInvokableCall
    {
        protected BaseInvokableCall()
        {
        }

        protected BaseInvokableCall(object target, MethodInfo function)
        {
            if (target == null)
                throw new ArgumentNullException("target");
            if (function == null)
                throw new ArgumentNullException("function");
        }

        public abstract void Invoke(object[] args);

        public abstract bool Find(object targetObj, MethodInfo method);

        // A delegate of an instance method whose target is gone is not called, nor a delegate
        // whose every listener was removed.
        protected static bool AllowInvoke(Delegate @delegate)
        {
            return @delegate != null && (@delegate.Method.IsStatic || @delegate.Target != null);
        }

        protected static void ThrowOnInvalidArg<T>(object arg)
        {
            if (arg != null && !(arg is T))
                throw new ArgumentException(
                    VexelString.Format("Passed argument 'args[0]' is of the wrong type. Type:{0} Expected:{1}",
                                       arg.GetType(), typeof(T)));
        }

        protected static void ThrowOnWrongArgumentCount(object[] args, int expected)
        {
            if (args.Length != expected)
                throw new ArgumentException("Passed argument 'args' is invalid size. Expected size is " + expected);
        }
    }
}

using System.Reflection;

namespace VexelEngine.Events
{
    // A persistent listener with its own stored argument, whatever the event passes.
    public class FixedArgumentInvokableCall<T> : DelegateInvokableCall<T>
    {
        readonly object[] m_Arg1 = new object[1];

        public FixedArgumentInvokableCall(Object target, MethodInfo methodInfo, T argument) : base(target, methodInfo)
        {
            m_Arg1[0] = argument;
        }

        public override void Invoke(object[] args)
        {
            base.Invoke(m_Arg1);
        }
    }
}

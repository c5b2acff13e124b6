using System;
using System.Reflection;

namespace VexelEngine
{
    internal class SetupCoroutine
    {
        // A named call whose argument the engine could not convert to the parameter's type:
        // the runtime's own binder picks the method and converts.
        static object InvokeMember(object behaviour, string name, object variable)
        {
            object[] arguments = variable != null ? new object[] { variable } : null;
            const BindingFlags flags = BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic |
                                       BindingFlags.InvokeMethod;
            return behaviour.GetType().InvokeMember(name, flags, null, behaviour, arguments, null, null, null);
        }
        static object InvokeStatic(Type klass, string name, object variable)
        {
            object[] arguments = variable != null ? new object[] { variable } : null;
            const BindingFlags flags = BindingFlags.Static | BindingFlags.Public | BindingFlags.NonPublic |
                                       BindingFlags.InvokeMethod;
            return klass.InvokeMember(name, flags, null, null, arguments, null, null, null);
        }
    }
}

using System;
using System.Runtime.CompilerServices;

namespace VexelEngine.Events
{
    // Calls a list of methods on one target for native code. Not public: the method handles
    // are trusted as they are.
    class WeakListenerBindings
    {
        // methods: a GCHandle (as GCHandle.ToIntPtr gives it) to an array of method handles,
        // each called on the target with the arguments; a method that throws is logged and the
        // next one runs. A null target calls nothing.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void InvokeCallbacks(object inst, IntPtr methods, object[] arguments);
    }
}

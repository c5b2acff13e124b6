using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace VexelEngine
{
    // The handle of a started coroutine; yielding it waits until that coroutine ends. The
    // engine makes it without running a constructor and stores its native record in m_Ptr.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class Coroutine : YieldInstruction
    {
        internal IntPtr m_Ptr;

        private Coroutine()
        {
        }

        // Runs on the runtime's finalizer thread: the engine only queues the record, and the
        // main thread lets go of it.
        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void ReleaseCoroutine();

        ~Coroutine()
        {
            ReleaseCoroutine();
        }
    }
}

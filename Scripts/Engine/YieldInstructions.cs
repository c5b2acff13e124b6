using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

// What a coroutine yields to say when it resumes. The engine reads each first field directly,
// right after the object header, so those fields stay first.
namespace VexelEngine
{
    public class YieldInstruction
    {
    }

    // Resume after this many seconds of game time.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class WaitForSeconds : YieldInstruction
    {
        internal float m_Seconds;

        public WaitForSeconds(float seconds)
        {
            m_Seconds = seconds;
        }
    }

    // Resume after the next fixed time step.
    public sealed class WaitForFixedUpdate : YieldInstruction
    {
    }

    // Resume at the end of the frame, after rendering.
    public sealed class WaitForEndOfFrame : YieldInstruction
    {
    }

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

using System.Runtime.CompilerServices;

namespace VexelEngineInternal
{
    // Screenshots for reproducing a run; refused by this build with a VexelException.
    public sealed class Reproduction
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void CaptureScreenshot();
    }
}

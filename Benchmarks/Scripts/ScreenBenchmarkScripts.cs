using System.Runtime.CompilerServices;
using VexelEngine;

namespace VexelBenchmarks
{
    // Loops of kLength calls, each a pass of the native benchmark: the screen's width read
    // (the UI kit reads the screen size every frame) beside a bare static internal call.
    public static class ScreenLoops
    {
        public const int kLength = 1000000;

        // Implemented by the benchmark program: returns 1 and does nothing else.
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int BareStaticCall();

        public static int BareCalls()
        {
            int sum = 0;
            for (int i = 0; i < kLength; ++i)
                sum += BareStaticCall();
            return sum;
        }

        public static int WidthReads()
        {
            int sum = 0;
            for (int i = 0; i < kLength; ++i)
                sum += Screen.width;
            return sum;
        }
    }
}

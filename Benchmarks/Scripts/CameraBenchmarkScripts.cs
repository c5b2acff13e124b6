using System.Runtime.CompilerServices;
using VexelEngine;

namespace VexelBenchmarks
{
    // Loops of kLength calls, each a pass of the native benchmark: a camera property read
    // beside a bare internal call that takes one object.
    public static class CameraLoops
    {
        public const int kLength = 1000;

        // Implemented by the benchmark program: returns 1 and does nothing else.
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern float BareObjectCall(object target);

        static Camera s_Camera;

        public static void Setup(Camera camera)
        {
            s_Camera = camera;
        }

        public static float BareCalls()
        {
            float sum = 0;
            Camera camera = s_Camera;
            for (int i = 0; i < kLength; ++i)
                sum += BareObjectCall(camera);
            return sum;
        }

        public static float FieldOfViewGets()
        {
            float sum = 0;
            Camera camera = s_Camera;
            for (int i = 0; i < kLength; ++i)
                sum += camera.fieldOfView;
            return sum;
        }
    }
}

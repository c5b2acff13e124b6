using System.Runtime.CompilerServices;
using VexelEngine;

namespace VexelBenchmarks
{
    // Passes of the physics binding benchmark: kRayCount nearest-hit rays from a script over a
    // 32 x 32 grid of boxes at z = 10, beside the same count of bare internal calls of the
    // ray's signature. Origins follow the native benchmark's: cell (i x 7) mod 1024, every
    // fourth ray between two boxes.
    public static class PhysicsLoops
    {
        public const int kGridSide = 32;
        public const int kRayCount = 4 * kGridSide * kGridSide;

        // Implemented by the benchmark program: writes nothing and answers false.
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool BareRayCall(ref Vector3 origin, ref Vector3 direction, out RaycastHit hitInfo,
                                       float distance, int layerMask);

        static Vector3[] s_Origins;

        public static void Setup()
        {
            s_Origins = new Vector3[kRayCount];
            for (int i = 0; i < kRayCount; ++i)
            {
                int cell = (i * 7) % (kGridSide * kGridSide);
                float offset = (i % 4) == 3 ? 1.0f : 0.0f;
                s_Origins[i] = new Vector3(2.0f * (cell % kGridSide) + offset, 2.0f * (cell / kGridSide), 0.0f);
            }
        }

        public static int ScriptRays()
        {
            int hits = 0;
            Vector3 forward = new Vector3(0, 0, 1);
            Vector3[] origins = s_Origins;
            RaycastHit hit;
            for (int i = 0; i < origins.Length; ++i)
            {
                if (Physics.Raycast(origins[i], forward, out hit, 100.0f, -1))
                    ++hits;
            }
            return hits;
        }

        public static int BareCalls()
        {
            int hits = 0;
            Vector3 forward = new Vector3(0, 0, 1);
            Vector3[] origins = s_Origins;
            RaycastHit hit;
            for (int i = 0; i < origins.Length; ++i)
            {
                if (BareRayCall(ref origins[i], ref forward, out hit, 100.0f, -1))
                    ++hits;
            }
            return hits;
        }
    }
}

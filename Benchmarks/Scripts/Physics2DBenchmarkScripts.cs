using System.Runtime.CompilerServices;
using VexelEngine;

namespace VexelBenchmarks
{
    // Passes of the 2D physics binding benchmark: kPointCount point overlaps from a script over
    // a 20 x 10 grid of unit boxes two units apart, beside the same count of bare internal calls
    // of the overlap's signature. Points follow the native benchmark's: cell (i x 7) mod 200,
    // every fourth point in the gap beside its box.
    public static class Physics2DLoops
    {
        public const int kColumns = 20;
        public const int kRows = 10;
        public const int kPointCount = 4096;

        // Implemented by the benchmark program: answers null.
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Collider2D BareOverlapPointCall(ref Vector2 point, int layerMask, float minDepth,
                                                      float maxDepth);

        static Vector2[] s_Points;

        public static void Setup()
        {
            s_Points = new Vector2[kPointCount];
            for (int i = 0; i < kPointCount; ++i)
            {
                int cell = (i * 7) % (kColumns * kRows);
                float offset = (i % 4) == 3 ? 1.0f : 0.0f;
                s_Points[i] = new Vector2(2.0f * (cell % kColumns) + offset, 2.0f * (cell / kColumns));
            }
        }

        public static int ScriptOverlaps()
        {
            int hits = 0;
            Vector2[] points = s_Points;
            for (int i = 0; i < points.Length; ++i)
            {
                if ((object)Physics2D.OverlapPoint(points[i]) != null)
                    ++hits;
            }
            return hits;
        }

        public static int BareCalls()
        {
            int hits = 0;
            Vector2[] points = s_Points;
            for (int i = 0; i < points.Length; ++i)
            {
                if ((object)BareOverlapPointCall(ref points[i], -5, float.NegativeInfinity, float.PositiveInfinity) != null)
                    ++hits;
            }
            return hits;
        }
    }
}

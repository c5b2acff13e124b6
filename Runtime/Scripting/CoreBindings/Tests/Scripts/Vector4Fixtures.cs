using System;
using System.Runtime.CompilerServices;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace CoreBindingTests
{
    // Vector4's cases in the order of the native test's table; a vector result adds its four
    // components. Arguments pass through an opaque identity so that the JIT cannot fold them.
    public static class Vector4Cases
    {
        [MethodImpl(MethodImplOptions.NoInlining)]
        static Vector4 V(float x, float y, float z, float w) { return new Vector4(x, y, z, w); }

        static bool IndexRaises(int index)
        {
            return Raises<IndexOutOfRangeException>(() =>
            {
                Vector4 v = V(1, 2, 3, 4);
                v[index] = 0;
            });
        }

        public static double[] Results()
        {
            Begin();
            Add(new Vector4(1, 2));
            Vector4 widened = new Vector3(1, 2, 3);
            Add(widened);
            Vector4 indexed = V(0, 0, 0, 0);
            indexed[3] = 7;
            indexed[1] = indexed[3] + 1;
            Add(indexed);
            Add(IndexRaises(4));
            Add(IndexRaises(-1));
            Add(Vector4.Normalize(V(0.000005f, 0, 0, 0)));
            Add(Vector4.Normalize(V(0.00002f, 0, 0, 0)));
            Add(Vector4.Normalize(V(float.NaN, 1, 0, 0)));
            Add(V(1, 0, 0, 0) == V(1.000001f, 0, 0, 0));
            Add(V(1, 0, 0, 0) == V(1.0001f, 0, 0, 0));
            Add(V(0, float.NaN, 0, 0) == V(0, float.NaN, 0, 0));
            Add(V(0, float.NaN, 0, 0) != V(0, float.NaN, 0, 0));
            Add(V(0, float.NaN, 0, 0).Equals(V(0, float.NaN, 0, 0)));
            Add(V(1, 2, 3, 4).Equals(null));
            Add(Vector4.MoveTowards(V(0, 0, 0, 0), V(10, 0, 0, 0), 3));
            Add(Vector4.MoveTowards(V(0, 0, 0, 0), V(10, 0, 0, 0), 20));
            Add(Vector4.MoveTowards(V(1, 2, 3, 4), V(1, 2, 3, 4), 0));
            Add(Vector4.Project(V(1, 2, 3, 4), Vector4.zero));
            Add(Vector4.Project(V(1, 2, 3, 4), V(0, 0, 0, 2)));
            Add(Vector4.zero.GetHashCode());
            Add(V(1, 2, 3, -2).GetHashCode());
            Add(Vector4.Min(V(float.NaN, 1, 5, 0), V(2, 3, 4, 0)));
            Add(Vector4.Distance(V(1, 1, 1, 1), V(2, 2, 2, 2)));
            Add(Vector4.Lerp(V(0, 0, 0, 0), V(4, 8, 12, 16), 0.25f));
            // Rounded once: single-precision steps would give 0.110000014.
            Add(Vector4.Dot(V(0.1f, 0.2f, 0.1f, 0), V(0.7f, 0.1f, 0.2f, 0)));
            Vector3 narrowed = V(5, 6, 7, 8);
            Add(narrowed.z);
            Vector2 flat = V(5, 6, 7, 8);
            Add(flat.y);
            return End();
        }
    }
}

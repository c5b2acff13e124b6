using System;
using System.Runtime.CompilerServices;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace CoreBindingTests
{
    // Vector2's cases in the order of the native test's table; a vector result adds its two
    // components. Arguments pass through an opaque identity so that the JIT cannot fold them.
    public static class Vector2Cases
    {
        [MethodImpl(MethodImplOptions.NoInlining)]
        static Vector2 V(float x, float y) { return new Vector2(x, y); }

        static bool IndexRaises(int index)
        {
            return Raises<IndexOutOfRangeException>(() =>
            {
                Vector2 v = V(1, 2);
                v[index] = 0;
            });
        }

        public static double[] Results()
        {
            Begin();
            Vector2 indexed = V(0, 0);
            indexed[0] = 5;
            indexed[1] = indexed[0] + 1;
            Add(indexed);
            Add(IndexRaises(2));
            Add(IndexRaises(-1));
            Add(V(0, 0).normalized);
            Add(V(5e-6f, 0).normalized);
            Add(V(3, 4).normalized);
            Add(V(float.NaN, 0).normalized);
            Add(V(1, 1) == V(1.000004f, 1));
            Add(V(1, 1) == V(1.00002f, 1));
            Add(V(float.NaN, 1) == V(float.NaN, 1));
            Add(V(float.NaN, 1) != V(float.NaN, 1));
            Add(V(float.NaN, 1).Equals(V(float.NaN, 1)));
            Add(V(-0.0f, 0).Equals(V(0, 0)));
            Add(V(1, 2).Equals(V(1, 2.000001f)));
            Add(V(-0.0f, 0).GetHashCode());
            Add(V(1, 2).GetHashCode());
            Add(Vector2.Angle(V(1, 0), V(0, 1)));
            Add(Vector2.Angle(V(1, 0), V(0, 0)));
            Add(Vector2.ClampMagnitude(V(3, 4), 1));
            Add(Vector2.ClampMagnitude(V(3, 4), float.NaN));
            Vector3 widened = V(1, 2);
            Add(widened.x);
            Add(widened.y);
            Add(widened.z);
            Vector3 deep;
            deep.x = 1;
            deep.y = 2;
            deep.z = 3;
            Add((Vector2)deep);
            Add(Vector2.MoveTowards(V(0, 0), V(0, 10), 4));
            Add(Vector2.MoveTowards(V(0, 0), V(0, 10), 11));
            Add(Vector2.Lerp(V(0, 0), V(10, 20), 2));
            Add(Vector2.Distance(V(1, 1), V(4, 5)));
            // Rounded once: single-precision steps would give 0.050000004.
            Add(Vector2.Dot(V(0.1f, 0.1f), V(0.1f, 0.4f)));
            Add(Vector2.Min(V(float.NaN, 3), V(1, 2)));
            // Lines: crossing at (1, 1); parallel; segments whose crossing lies beyond one of
            // them leave the result untouched.
            Vector2 result = V(-7, -7);
            Add(Mathf.LineIntersection(V(0, 0), V(2, 2), V(0, 2), V(2, 0), ref result));
            Add(result);
            result = V(-7, -7);
            Add(Mathf.LineIntersection(V(0, 0), V(1, 1), V(0, 1), V(1, 2), ref result));
            Add(result);
            Add(Mathf.LineSegmentIntersection(V(0, 0), V(0.5f, 0.5f), V(0, 2), V(2, 0), ref result));
            Add(result);
            Add(Mathf.LineSegmentIntersection(V(0, 0), V(2, 2), V(0, 2), V(2, 0), ref result));
            Add(result);
            return End();
        }
    }
}

using System;
using System.Runtime.CompilerServices;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace CoreBindingTests
{
    // Vector3's cases in the order of the native test's table; a vector result adds its three
    // components. Arguments pass through an opaque identity so that the JIT cannot fold them.
    public static class Vector3Cases
    {
        [MethodImpl(MethodImplOptions.NoInlining)]
        static Vector3 V(float x, float y, float z) { return new Vector3(x, y, z); }

        static bool IndexRaises(int index)
        {
            return Raises<IndexOutOfRangeException>(() =>
            {
                Vector3 v = V(1, 2, 3);
                v[index] = 0;
            });
        }

        public static double[] Results()
        {
            Begin();
            Vector3 indexed = new Vector3(1, 2);
            Add(indexed.z);
            indexed[2] = indexed[0] + indexed[1];
            Add(indexed);
            Add(IndexRaises(3));
            Add(IndexRaises(-1));
            Add(V(0, 0, 0).normalized);
            Add(V(1e-6f, 0, 0).normalized);
            Add(V(2e-5f, 0, 0).normalized);
            Vector3 inPlace = V(0, 3, 4);
            inPlace.Normalize();
            Add(inPlace);
            Add(V(1, 0, 0) == V(1.000004f, 0, 0));
            Add(V(1, 0, 0) == V(1.00002f, 0, 0));
            Add(V(float.NaN, 0, 0) == V(float.NaN, 0, 0));
            Add(V(float.NaN, 0, 0) != V(float.NaN, 0, 0));
            Add(V(float.NaN, 0, 0).Equals(V(float.NaN, 0, 0)));
            Add(V(-0.0f, 0, 0).Equals(V(0, 0, 0)));
            Add(V(1, 2, 3).Equals(new Vector2(1, 2)));
            Add(V(-0.0f, 0, 0).GetHashCode());
            Add(V(1, 2, -2).GetHashCode());
            Add(Vector3.Angle(V(1, 0, 0), V(0, 0, 0)));
            Add(Vector3.Angle(V(1, 0, 0), V(-1, 0, 0)));
            Add(Vector3.Project(V(1, 2, 3), V(0, 0, 0)));
            Add(Vector3.Project(V(1, 2, 3), V(0, 2, 0)));
            Add(Vector3.Exclude(V(0, 1, 0), V(3, 4, 5)));
            Add(Vector3.ClampMagnitude(V(3, 4, 0), 2.5f));
            Add(Vector3.ClampMagnitude(V(3, 4, 0), 10));
            Add(Vector3.MoveTowards(V(0, 0, 0), V(10, 0, 0), 3));
            Add(Vector3.MoveTowards(V(0, 0, 0), V(10, 0, 0), 20));
            Add(Vector3.Lerp(V(1, 2, 3), V(5, 6, 7), 2).Equals(Vector3.Lerp(V(1, 2, 3), V(5, 6, 7), 1)));
            Add(Vector3.Lerp(V(1, 2, 3), V(5, 6, 7), -1));
            Add(Vector3.Reflect(V(1, -1, 0), V(0, 1, 0)));
            Add(Vector3.Cross(V(1, 0, 0), V(0, 1, 0)));
            Add(Vector3.Distance(V(1, 1, 1), V(3, 4, 7)));
            Add(Vector3.Min(V(float.NaN, 3, -1), V(1, 2, float.NaN)));
            Add(Vector3.Max(V(float.NaN, 3, -1), V(1, 2, float.NaN)));
            // Rounded once: single-precision steps would give 0.17000002.
            Add(Vector3.Dot(V(0.1f, 0.2f, 0.4f), V(0.1f, 0.2f, 0.3f)));
            AddSmoothDamp();
            AddKernels();
            return End();
        }

        static void AddSmoothDamp()
        {
            Vector3 velocity = V(0.5f, 0, 0);
            Add(Vector3.SmoothDamp(V(0, 0, 0), V(1, 0, 0), ref velocity, 0.3f, float.PositiveInfinity, 0));
            Add(velocity);
            // Fast enough toward the goal to pass it: the step ends exactly there and stops.
            velocity = V(100, 0, 0);
            Add(Vector3.SmoothDamp(V(0, 0, 0), V(1, 0, 0), ref velocity, 0.3f, float.PositiveInfinity, 0.1f));
            Add(velocity);
            // A smooth time of 0 behaves as 1e-4.
            velocity = V(0, 0, 0);
            Vector3 zeroTime = Vector3.SmoothDamp(V(0, 0, 0), V(1, 0, 0), ref velocity, 0,
                                                  float.PositiveInfinity, 0.02f);
            Vector3 velocityAtMinimum = V(0, 0, 0);
            Add(zeroTime.Equals(Vector3.SmoothDamp(V(0, 0, 0), V(1, 0, 0), ref velocityAtMinimum, 1e-4f,
                                                   float.PositiveInfinity, 0.02f)));
            Add(velocity.Equals(velocityAtMinimum));
        }

        // The native kernels: clamping of t, and exact results on the axes.
        static void AddKernels()
        {
            Vector3 a = V(1, 0, 0);
            Vector3 b = V(0, 2, 0);
            Add(Vector3.Slerp(a, b, 1.5f).Equals(Vector3.Slerp(a, b, 1)));
            Add(Vector3.Slerp(a, b, -0.5f).Equals(Vector3.Slerp(a, b, 0)));
            Add(Vector3.Slerp(a, b, 0.5f) == V(1.06066017f, 1.06066017f, 0));
            Vector3 normal = V(2, 0, 0);
            Vector3 tangent = V(1, 1, 0);
            Vector3.OrthoNormalize(ref normal, ref tangent);
            Add(normal);
            Add(tangent);
            normal = V(0, 0, 0);
            tangent = V(0, 1, 0);
            Vector3 binormal = V(0, 1, 0);
            Vector3.OrthoNormalize(ref normal, ref tangent, ref binormal);
            Add(normal);
            Add(tangent);
            Add(binormal);
            Add(Vector3.RotateTowards(V(1, 0, 0), V(0, 3, 0), 10, 1) == V(0, 2, 0));
            Add(Vector3.RotateTowards(V(0, 0, 0), V(0, 3, 0), 0, 1));
        }
    }
}

using System;
using System.Runtime.CompilerServices;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace CoreBindingTests
{
    // Quaternion's cases in the order of the native test's table; a rotation adds its four
    // components, a vector its three. Arguments pass through an opaque identity so that the
    // JIT cannot fold them.
    public static class QuaternionCases
    {
        [MethodImpl(MethodImplOptions.NoInlining)]
        static Quaternion Q(float x, float y, float z, float w) { return new Quaternion(x, y, z, w); }

        [MethodImpl(MethodImplOptions.NoInlining)]
        static Vector3 V(float x, float y, float z) { return new Vector3(x, y, z); }

        static bool IndexRaises(int index)
        {
            return Raises<IndexOutOfRangeException>(() =>
            {
                Quaternion q = Q(1, 2, 3, 4);
                q[index] = 0;
            });
        }

        // Euler angles read back within a hundredth of a degree.
        static bool Near(Vector3 a, Vector3 b) { return (a - b).magnitude < 0.01f; }

        public static double[] Results()
        {
            Begin();
            Quaternion indexed = Q(0, 0, 0, 0);
            indexed[3] = 4;
            indexed[0] = indexed[3] - 3;
            Add(indexed);
            Add(IndexRaises(4));
            Add(IndexRaises(-1));
            Add(Quaternion.AngleAxis(90, V(0, 1, 0)));
            Add(Quaternion.AngleAxis(90, V(0, 2, 0)));
            Add(Quaternion.AngleAxis(30, V(0, 0, 0)));
            Add(Quaternion.AngleAxis(30, V(float.NaN, 0, 0)));
            Add(Quaternion.Euler(0, 90, 0) * V(0, 0, 1) == V(1, 0, 0));
            Add(Near(Quaternion.Euler(0, 90, 0).eulerAngles, V(0, 90, 0)));
            Add(Near(Quaternion.Euler(0, -90, 0).eulerAngles, V(0, 270, 0)));
            Vector3 vertical = Quaternion.Euler(90, 0, 0).eulerAngles;
            Add(Near(vertical, V(90, 0, 0)));
            Add(vertical.z);
            // Applied about z first, then x, then y.
            Quaternion ordered = Quaternion.Euler(30, 40, 50);
            Quaternion composed = Quaternion.AngleAxis(40, Vector3.up) * Quaternion.AngleAxis(30, Vector3.right) *
                                  Quaternion.AngleAxis(50, Vector3.forward);
            Add(ordered == composed);
            Add(Quaternion.LookRotation(V(0, 1, 0)) == Quaternion.FromToRotation(V(0, 0, 1), V(0, 1, 0)));
            Add(Quaternion.LookRotation(V(0, 0, 5)) == Quaternion.identity);
            Quaternion q = Q(0, 0.6f, 0, 0.8f);
            Quaternion negated = Q(0, -0.6f, 0, -0.8f);
            Add(q == negated);
            Add(q != negated);
            Add(Quaternion.Angle(q, negated));
            Add(Q(float.NaN, 0, 0, 1) == Q(float.NaN, 0, 0, 1));
            Add(Q(float.NaN, 0, 0, 1) != Q(float.NaN, 0, 0, 1));
            Add(Q(float.NaN, 0, 0, 1).Equals(Q(float.NaN, 0, 0, 1)));
            Add(Q(-0.0f, 0, 0, 0).GetHashCode());
            Add(Q(1, 2, 3, -2).GetHashCode());
            Quaternion a = Quaternion.AngleAxis(20, V(0, 1, 0));
            Quaternion b = Quaternion.AngleAxis(80, V(1, 0, 0));
            Add(Quaternion.Slerp(a, b, 2).Equals(Quaternion.Slerp(a, b, 1)));
            Add(Quaternion.Slerp(a, b, -1).Equals(Quaternion.Slerp(a, b, 0)));
            Add(Quaternion.Lerp(a, b, 2).Equals(Quaternion.Lerp(a, b, 1)));
            // The far sign of the target is folded before blending.
            Add(Quaternion.Lerp(Quaternion.identity, Q(0, 0, 0, -1), 0.5f));
            Add(Quaternion.RotateTowards(Quaternion.identity, Quaternion.identity, 10));
            Add(Quaternion.RotateTowards(Quaternion.identity, Quaternion.AngleAxis(90, Vector3.up), 30) ==
                Quaternion.AngleAxis(30, Vector3.up));
            Add(Quaternion.Inverse(Q(1, 2, 3, 4)));
            float angle;
            Vector3 axis;
            Quaternion.identity.ToAngleAxis(out angle, out axis);
            Add(angle);
            Add(axis);
            Quaternion.AngleAxis(60, V(0, 0, 3)).ToAngleAxis(out angle, out axis);
            Add(Mathf.Abs(angle - 60) < 0.001f);
            Add(axis == V(0, 0, 1));
            Quaternion turn = Quaternion.Euler(10, 20, 30);
            Add(Near(Quaternion.Inverse(turn) * (turn * V(1, 2, 3)), V(1, 2, 3)));
            // Rounded once per component: single-precision steps would give
            // (0.24000001, 0.48000008, 0.47999999, -0.06).
            Add(Q(0.1f, 0.2f, 0.3f, 0.4f) * Q(0.5f, 0.6f, 0.7f, 0.8f));
            // Each doubled factor and product rounded, each component rounded once: all-double
            // evaluation would give 0.14000002, single-precision steps 0.13999999.
            Add((Q(0.1f, 0.1f, 0.3f, 0.9f) * V(0.3f, 0.7f, 1.1f)).x);
            return End();
        }

        public static double[] LookAlongZero()
        {
            Begin();
            Add(Quaternion.LookRotation(V(0, 0, 0)));
            return End();
        }
    }
}

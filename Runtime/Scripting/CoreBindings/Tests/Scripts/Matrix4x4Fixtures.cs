using System;
using System.Runtime.CompilerServices;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace CoreBindingTests
{
    // Matrix4x4's cases in the order of the native test's table; a vector result adds its
    // components. Arguments pass through an opaque identity so that the JIT cannot fold them.
    public static class Matrix4x4Cases
    {
        [MethodImpl(MethodImplOptions.NoInlining)]
        static float F(float value) { return value; }

        [MethodImpl(MethodImplOptions.NoInlining)]
        static Vector3 V(float x, float y, float z) { return new Vector3(x, y, z); }

        // Element i is i + 1.
        static Matrix4x4 Counting()
        {
            Matrix4x4 m = new Matrix4x4();
            for (int i = 0; i < 16; ++i)
                m[i] = i + 1;
            return m;
        }

        static Matrix4x4 IdentityWith(int index, float offset)
        {
            Matrix4x4 m = Matrix4x4.identity;
            m[index] += offset;
            return m;
        }

        static bool IndexRaises(int index)
        {
            return Raises<IndexOutOfRangeException>(() =>
            {
                Matrix4x4 m = Matrix4x4.identity;
                m[index] = 0;
            });
        }

        public static double[] Results()
        {
            Begin();
            Matrix4x4 counting = Counting();
            Add(counting[1, 2]);
            Add(counting.m12);
            Add(counting[4, 0]);
            Add(IndexRaises(16));
            Add(IndexRaises(-1));
            Add(counting.GetColumn(1));
            Add(counting.GetRow(1));
            Matrix4x4 rows = Matrix4x4.zero;
            Add(Raises<IndexOutOfRangeException>(() => rows.SetRow(4, new Vector4(1, 2, 3, 4))));
            Add(rows.m01);
            Add(rows.m02);
            Add(rows.m03);
            Add(Matrix4x4.identity.isIdentity);
            Add(IdentityWith(0, F(0.00001f)).isIdentity);
            Add(IdentityWith(0, F(0.000009f)).isIdentity);
            Add(IdentityWith(6, F(0.00001f)).isIdentity);
            Add(IdentityWith(6, F(0.000009f)).isIdentity);
            Add(IdentityWith(6, F(float.NaN)).isIdentity);
            Add(Matrix4x4.Inverse(Matrix4x4.zero).Equals(Matrix4x4.zero));
            Matrix4x4 dest = Matrix4x4.identity;
            Add(Matrix4x4.Invert(Matrix4x4.zero, out dest));
            Add(dest.Equals(Matrix4x4.zero));
            Add(Matrix4x4.Scale(V(2, 4, 8)).inverse.Equals(Matrix4x4.Scale(V(0.5f, 0.25f, 0.125f))));
            Add(Matrix4x4.Invert(Matrix4x4.Scale(V(2, 4, 8)), out dest));
            Add(counting.transpose.m10 == counting.m01 && counting.transpose.m32 == counting.m23);
            Matrix4x4 trs = Matrix4x4.TRS(V(1, 2, 3), Quaternion.identity, Vector3.one);
            Add(trs.GetColumn(3));
            Matrix4x4 translation = Matrix4x4.identity;
            translation.SetColumn(3, new Vector4(1, 2, 3, 1));
            Add(trs.Equals(translation));
            Add(trs.MultiplyPoint3x4(V(0, 0, 0)));
            Add(trs.MultiplyVector(V(4, 5, 6)));
            Matrix4x4 turned = Matrix4x4.TRS(V(0, 0, 0), Quaternion.AngleAxis(90, Vector3.up), V(2, 2, 2));
            Add(turned.MultiplyPoint3x4(V(0, 0, 1)) == V(2, 0, 0));
            Matrix4x4 perspective = Matrix4x4.Perspective(F(90), F(1), F(1), F(100));
            Add(Mathf.Abs(perspective.MultiplyPoint(V(0, 0, -1)).z + 1) < 1e-6f);
            Add(Mathf.Abs(perspective.MultiplyPoint(V(0, 0, -100)).z - 1) < 1e-6f);
            Add(perspective.m32);
            Add(perspective.m33);
            Matrix4x4 ortho = Matrix4x4.Ortho(F(0), F(2), F(0), F(4), F(-1), F(1));
            Add(new Vector4(ortho.m00, ortho.m11, ortho.m22, ortho.m33));
            Add(ortho.GetColumn(3));
            Add(counting * new Vector4(1, 0, 0, 1));
            Add((Matrix4x4.identity * counting).Equals(counting));
            // Rounded once per element: single-precision steps would give 0.17000002.
            Matrix4x4 a = Matrix4x4.zero;
            a.SetRow(0, new Vector4(F(0.1f), F(0.2f), F(0.4f), 0));
            Matrix4x4 b = Matrix4x4.zero;
            b.SetColumn(0, new Vector4(F(0.1f), F(0.2f), F(0.3f), 0));
            Add((a * b).m00);
            Add(IdentityWith(5, F(0.000001f)) == Matrix4x4.identity);
            Add(IdentityWith(5, F(0.000001f)).Equals(Matrix4x4.identity));
            Matrix4x4 withNaN = IdentityWith(5, F(float.NaN));
            Matrix4x4 sameNaN = IdentityWith(5, F(float.NaN));
            Add(withNaN.Equals(sameNaN));
            Add(withNaN == sameNaN);
            Add(withNaN != sameNaN);
            Add(Matrix4x4.zero.GetHashCode());
            Add(Matrix4x4.identity.GetHashCode());
            return End();
        }
    }
}

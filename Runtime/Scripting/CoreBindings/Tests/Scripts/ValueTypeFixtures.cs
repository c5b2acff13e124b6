using System;
using System.Runtime.InteropServices;
using VexelEngine;

// Script callers of the core bindings; the native tests run them and check the results.
namespace CoreBindingTests
{
    public static class Layouts
    {
        // The managed sizes, in the order the native test lists the types.
        public static int[] Sizes()
        {
            Type[] types = { typeof(Vector2), typeof(Vector3), typeof(Vector4), typeof(Quaternion), typeof(Color),
                             typeof(Color32), typeof(Rect), typeof(Matrix4x4), typeof(Bounds), typeof(Ray),
                             typeof(Plane) };
            int[] sizes = new int[types.Length];
            for (int i = 0; i < types.Length; ++i)
                sizes[i] = Marshal.SizeOf(types[i]);
            return sizes;
        }

        // The elements of a matrix handed over by value, in declaration order.
        public static float[] MatrixFields(Matrix4x4 m)
        {
            return new float[] { m.m00, m.m10, m.m20, m.m30, m.m01, m.m11, m.m21, m.m31,
                                 m.m02, m.m12, m.m22, m.m32, m.m03, m.m13, m.m23, m.m33 };
        }

        // A rectangle, box, ray and plane by value read back field by field.
        public static float[] RectBoundsPlane(Rect r, Bounds b, Plane p)
        {
            return new float[] { r.x, r.y, r.width, r.height, b.center.x, b.center.y, b.center.z,
                                 b.extents.x, b.extents.y, b.extents.z, p.normal.x, p.normal.y, p.normal.z,
                                 p.distance };
        }
    }

    public static class Boxes
    {
        static Vector3 V(float x, float y, float z)
        {
            Vector3 v;
            v.x = x;
            v.y = y;
            v.z = z;
            return v;
        }

        // The box centred on (1, 2, 3) with half sizes (1, 1, 1) against an inside point, a
        // corner, a point 2 beyond the +x face and one 1 beyond the -y face and 2 beyond -z:
        // contained (1 or 0) and squared distance, per point.
        public static float[] ContainsAndDistance()
        {
            Bounds box = new Bounds();
            box.center = V(1, 2, 3);
            box.extents = V(1, 1, 1);
            Vector3[] points = { V(1.5f, 2, 3), V(2, 3, 4), V(4, 2, 3), V(1, 0, 0) };
            float[] result = new float[points.Length * 2];
            for (int i = 0; i < points.Length; ++i)
            {
                result[i * 2] = box.Contains(points[i]) ? 1 : 0;
                result[i * 2 + 1] = box.SqrDistance(points[i]);
            }
            return result;
        }
    }
    // The text forms of the value types, in the order of the native test's list. They use
    // the current culture; the fixture fixes it so that the texts do not follow the machine's.
    public static class TextForms
    {
        public static string[] Texts()
        {
            System.Threading.Thread.CurrentThread.CurrentCulture = System.Globalization.CultureInfo.InvariantCulture;
            Matrix4x4 m = Matrix4x4.identity;
            m.m03 = -2.5f;
            return new string[] {
                new Vector2(1, -2.25f).ToString(),
                new Vector2(1, -2.25f).ToString("F2"),
                new Vector3(1, 2.25f, -3).ToString(),
                new Vector3(1, 2.25f, -3).ToString("0.00"),
                new Vector4(1, 2, 3, 4.5f).ToString(),
                new Quaternion(0, 0, 0, 1).ToString("F0"),
                new Color(1, 0.5f, 0.25f).ToString(),
                new Color(1, 0.5f, 0.25f).ToString("F1"),
                new Color32(255, 128, 0, 7).ToString(),
                new Color32(255, 128, 0, 7).ToString("X2"),
                m.ToString(),
                m.ToString("F0"),
                new Bounds(new Vector3(1, 2, 3), new Vector3(2, 2, 2)).ToString(),
                new Ray(new Vector3(0, 1, 0), new Vector3(0, 0, 5)).ToString("F0"),
                new Ray2D(new Vector2(0, 1), new Vector2(3, 0)).ToString(),
                new Rect(1, 2, 3, 4).ToString(),
            };
        }
    }
}

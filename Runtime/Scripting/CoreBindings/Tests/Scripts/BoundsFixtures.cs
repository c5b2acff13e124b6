using System.Runtime.CompilerServices;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace CoreBindingTests
{
    // The cases of Bounds and of rays and planes in the order of the native test's tables; a
    // vector result adds its components. Arguments pass through an opaque identity so that
    // the JIT cannot fold them.
    public static class GeometryCases
    {
        [MethodImpl(MethodImplOptions.NoInlining)]
        static Vector3 V(float x, float y, float z) { return new Vector3(x, y, z); }

        static Bounds UnitBox() { return new Bounds(V(0, 0, 0), V(2, 2, 2)); }

        public static double[] Boxes()
        {
            Begin();
            Bounds box = new Bounds(V(0, 0, 0), V(2, 4, 6));
            Add(box.extents);
            Add(box.min);
            Add(box.max);
            Add(box.size);
            Bounds grown = box;
            grown.Encapsulate(V(0.5f, 0, 0));
            Add(grown == box);
            grown.Encapsulate(V(5, 0, 0));
            Add(grown.min.x);
            Add(grown.max.x);
            Bounds outer = UnitBox();
            outer.Encapsulate(new Bounds(V(3, 0, 0), V(2, 2, 2)));
            Add(outer.min);
            Add(outer.max);
            Bounds expanded = UnitBox();
            expanded.Expand(2);
            Add(expanded.extents);
            expanded = UnitBox();
            expanded.Expand(V(2, 0, 0));
            Add(expanded.extents);
            Bounds moved = UnitBox();
            moved.max = V(3, 1, 1);
            Add(moved.center);
            Add(moved.extents);
            Add(UnitBox().Intersects(new Bounds(V(2, 0, 0), V(2, 2, 2))));
            Add(UnitBox().Intersects(new Bounds(V(2.001f, 0, 0), V(2, 2, 2))));
            Add(UnitBox().Intersects(new Bounds(V(float.NaN, 0, 0), V(2, 2, 2))));
            Add(UnitBox().Contains(V(1, 0, 0)));
            Add(UnitBox().SqrDistance(V(1, 0, 0)));
            Add(UnitBox().SqrDistance(V(3, 0, 0)));
            float distance = -7;
            Add(UnitBox().IntersectRay(new Ray(V(0, 0, -5), V(0, 0, 1)), out distance));
            Add(distance);
            Add(UnitBox().IntersectRay(new Ray(V(0, 0, 0), V(0, 0, 1)), out distance));
            Add(distance);
            Add(UnitBox().IntersectRay(new Ray(V(0, 0, 5), V(0, 0, 1))));
            Add(UnitBox().IntersectRay(new Ray(V(0, 3, -5), V(0, 0, 1))));
            Add(UnitBox().Equals(new Bounds(V(0, 0, 0), V(2, 2, 2))));
            Add(UnitBox().Equals(new Bounds(V(0, 0, 0), V(2, 2, 2.000001f))));
            Add(UnitBox() == new Bounds(V(0, 0, 0), V(2, 2, 2.000001f)));
            Add(new Bounds(V(-0.0f, 0, 0), V(0, 0, 0)).GetHashCode());
            return End();
        }

        public static double[] RaysAndPlanes()
        {
            Begin();
            Ray ray = new Ray(V(1, 2, 3), V(0, 0, 10));
            Add(ray.direction);
            Add(ray.GetPoint(2));
            ray.direction = V(0, 1e-6f, 0);
            Add(ray.direction);
            Ray2D flat = new Ray2D(new Vector2(1, 1), new Vector2(3, 4));
            Add(flat.direction);
            Add(flat.GetPoint(5));
            Plane plane = new Plane(V(0, 0, 2), V(0, 0, 3));
            Add(plane.normal);
            Add(plane.distance);
            Add(plane.GetDistanceToPoint(V(0, 0, 3)));
            Add(plane.GetDistanceToPoint(V(1, 1, 5)));
            Add(plane.GetSide(V(0, 0, 3)));
            Add(plane.GetSide(V(0, 0, 4)));
            Add(plane.SameSide(V(0, 0, 3), V(1, 1, 3)));
            Add(plane.SameSide(V(0, 0, 4), V(0, 0, 2)));
            Add(plane.SameSide(V(0, 0, float.NaN), V(0, 0, 4)));
            float enter = -7;
            Add(plane.Raycast(new Ray(V(0, 0, 0), V(1, 0, 0)), out enter));
            Add(enter);
            Add(plane.Raycast(new Ray(V(0, 0, 0), V(0, 0, -1)), out enter));
            Add(enter);
            Add(plane.Raycast(new Ray(V(0, 0, 1), V(0, 0, 1)), out enter));
            Add(enter);
            Plane threePoints = new Plane(V(0, 0, 1), V(1, 0, 1), V(0, 1, 1));
            Add(threePoints.normal);
            Add(threePoints.distance);
            Plane given = new Plane(V(0, 3, 4), 2);
            Add(given.normal);
            given.normal = V(0, 2, 0);
            Add(given.normal.y);
            return End();
        }
    }
}

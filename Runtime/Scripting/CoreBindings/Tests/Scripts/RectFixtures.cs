using System.Runtime.CompilerServices;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace CoreBindingTests
{
    // Rect's cases in the order of the native test's table; a rectangle adds its four fields,
    // a vector its two components.
    public static class RectCases
    {
        [MethodImpl(MethodImplOptions.NoInlining)]
        static Rect R(float x, float y, float width, float height) { return new Rect(x, y, width, height); }

        [MethodImpl(MethodImplOptions.NoInlining)]
        static Vector3 P(float x, float y)
        {
            Vector3 point;
            point.x = x;
            point.y = y;
            point.z = 0;
            return point;
        }

        public static double[] Results()
        {
            Begin();
            Rect square = R(0, 0, 10, 10);
            Add(square.Contains((Vector2)P(0, 0)));
            Add(square.Contains((Vector2)P(9.99f, 5)));
            Add(square.Contains((Vector2)P(10, 5)));
            Add(square.Contains(P(5, 10)));
            Rect inverse = R(10, 0, -10, 10);
            Add(inverse.Contains(P(5, 5)));
            Add(inverse.Contains(P(5, 5), true));
            Add(inverse.Contains(P(10, 5), true));
            Add(inverse.Contains(P(0, 5), true));
            Add(R(float.NaN, 0, 10, 10).Contains(P(5, 5), true));
            Add(square.Overlaps(R(10, 0, 5, 5)));
            Add(square.Overlaps(R(9.9f, 0, 5, 5)));
            Add(R(0, 0, 11, 10).Overlaps(R(15, 0, -5, 5), true));
            Add(R(0, 0, 11, 10).Overlaps(R(15, 0, -5, 5)));
            Rect edges = R(0, 0, 10, 10);
            edges.xMin = 2;
            Add(edges);
            edges.xMax = 4;
            Add(edges.width);
            Rect corners = R(0, 0, 10, 10);
            corners.min = new Vector2(2, 3);
            corners.max = new Vector2(5, 9);
            Add(corners);
            Rect centred = R(0, 0, 4, 2);
            centred.center = new Vector2(10, 10);
            Add(centred);
            Add(Rect.MinMaxRect(1, 2, 4, 6));
            Add(Rect.OrderMinMax(R(15, 8, -5, -2)));
            Add(Rect.PointToNormalized(R(0, 0, 10, 0), new Vector2(15, -3)));
            Add(Rect.PointToNormalized(R(0, 0, 10, 20), new Vector2(-5, 5)));
            Add(Rect.NormalizedToPoint(R(2, 2, 10, 20), new Vector2(0.5f, 2)));
            Add(R(0, 0, 1, 1) == R(0, 0, 1, 1.0000001f));
            Add(R(0, 0, 1, 1) == R(0, 0, 1, 1));
            Add(R(float.NaN, 0, 1, 1) != R(float.NaN, 0, 1, 1));
            Add(R(float.NaN, 0, 1, 1).Equals(R(float.NaN, 0, 1, 1)));
            Add(R(-0.0f, 0, 1, 1).Equals(R(0, 0, 1, 1)));
            Add(R(1, 2, 3, 4).GetHashCode());
            return End();
        }
    }
}

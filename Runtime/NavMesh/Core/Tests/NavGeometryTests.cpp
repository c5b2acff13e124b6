/*
 * Pins down the flat geometry helpers of the navigation mesh with tables of hand-worked cases.
 * Each test feeds a small polygon, segment or triangle to one helper and compares the result with
 * values that can be checked on paper. Except for the closest point on a triangle, the helpers
 * work in the x/z plane. The square kSquare is shared, and its edge numbers follow from its corner
 * order: 0 lies on x = 0, 1 on z = 1, 2 on x = 1 and 3 on z = 0.
 */
#include <gtest/gtest.h>

#include "Runtime/NavMesh/Core/NavGeometry.h"

namespace
{
// The unit square of the fixtures' winding: (0,0) (0,1) (1,1) (1,0) in x/z.
const float kSquare[12] = {0, 0, 0, 0, 0, 1, 1, 0, 1, 1, 0, 0};

TEST(NavGeometry, HeightOnTriangleWithinItsTolerance)
{
    // The plane through these corners has height 1 + 2x, whatever z is: x = 0.25 gives 1.5 and x =
    // 0.5 gives 2. In x/z the triangle is bounded by x = 0, z = 0 and x + z = 1.
    const float a[3] = {0, 1, 0}, b[3] = {0, 1, 1}, c[3] = {1, 3, 0};
    const struct
    {
        float x, z;
        bool inside;
        // The near misses bracket the tolerance: 0.00005 beyond a side is still inside, 0.001
        // beyond it is not. The sum 0.50005 + 0.5 tests the slanted side in the same way.
        float height;
    } cases[] = {
        {0.25f, 0.25f, true, 1.5f},    {0.0f, 0.0f, true, 1.0f},      {1.0f, 0.0f, true, 3.0f},
        {0.5f, 0.5f, true, 2.0f},      {-0.00005f, 0.5f, true, 1.0f}, {-0.001f, 0.5f, false, 0},
        {0.5f, -0.00005f, true, 2.0f}, {0.5f, -0.001f, false, 0},     {0.50005f, 0.5f, true, 2.0f},
        {0.501f, 0.5f, false, 0},      {2.0f, 2.0f, false, 0},
    };
    for (const auto& c2 : cases)
    {
        // The point's own height of 100 must have no influence on the answer.
        const float p[3] = {c2.x, 100.0f, c2.z};
        float h = -7.0f;
        EXPECT_EQ(heightOnTriangle(p, a, b, c, &h), c2.inside) << c2.x << ", " << c2.z;
        if (c2.inside)
        {
            EXPECT_NEAR(h, c2.height, 0.001f) << c2.x << ", " << c2.z;
        }
    }
    // Three equal corners span no area, so there is no plane to divide by and the call must answer
    // false.
    const float line[3] = {2, 0, 0};
    float h;
    EXPECT_FALSE(heightOnTriangle(a, a, a, line, &h));
}

TEST(NavGeometry, PointInConvexPolyCountsEdgesAsInside)
{
    const struct
    {
        float x, z;
        // Points on an edge or a corner count as inside, so a point on a border shared by two
        // polygons belongs to both. A step of 0.01 beyond the border is outside.
        bool inside;
    } cases[] = {{0.5f, 0.5f, true},   {0.0f, 0.5f, true},   {1.0f, 0.5f, true},   {0.5f, 0.0f, true},
                 {0.5f, 1.0f, true},   {0.0f, 0.0f, true},   {1.0f, 1.0f, true},   {-0.01f, 0.5f, false},
                 {1.01f, 0.5f, false}, {0.5f, 1.01f, false}, {0.5f, -0.01f, false}};
    for (const auto& c : cases)
    {
        const float p[3] = {c.x, 0.0f, c.z};
        EXPECT_EQ(pointInConvexPoly2D(p, kSquare, 4), c.inside) << c.x << ", " << c.z;
    }
}

TEST(NavGeometry, SegmentPolyIntersect)
{
    // tmin and tmax are fractions of the segment, segMin and segMax the edges it enters and leaves
    // by, with -1 where an end already lies inside. From x = -1 to 2 the segment is 3 long, so it
    // meets x = 0 at 1/3 through edge 0 and x = 1 at 2/3 through edge 2.
    const struct
    {
        float x0, z0, x1, z1;
        bool hit;
        float tmin, tmax;
        int segMin, segMax;
    } cases[] = {
        {0.2f, 0.5f, 0.8f, 0.5f, true, 0.0f, 1.0f, -1, -1},        // inside throughout
        {-1.0f, 0.5f, 2.0f, 0.5f, true, 1 / 3.0f, 2 / 3.0f, 0, 2}, // through
        {-1.0f, 0.5f, 0.5f, 0.5f, true, 2 / 3.0f, 1.0f, 0, -1},    // entering
        {0.5f, 0.5f, 2.0f, 0.5f, true, 0.0f, 1 / 3.0f, -1, 2},     // leaving
        {0.2f, 0.0f, 0.8f, 0.0f, true, 0.0f, 1.0f, -1, -1},        // parallel, on an edge
        {0.2f, 0.5f, 0.2f, 0.9f, true, 0.0f, 1.0f, -1, -1},        // parallel inside
        {-1.0f, -0.5f, 2.0f, -0.5f, false, 0, 0, 0, 0},            // parallel outside
        {-2.0f, 0.5f, -1.0f, 0.5f, false, 0, 0, 0, 0},             // short of it
        {-1.0f, 2.0f, 2.0f, 1.5f, false, 0, 0, 0, 0},              // passing by
    };
    for (const auto& c : cases)
    {
        const float p0[3] = {c.x0, 0, c.z0}, p1[3] = {c.x1, 0, c.z1};
        float tmin, tmax;
        int segMin, segMax;
        const bool hit = segmentPolyIntersect2D(p0, p1, kSquare, 4, &tmin, &tmax, &segMin, &segMax);
        EXPECT_EQ(hit, c.hit) << c.x0 << "," << c.z0 << " -> " << c.x1 << "," << c.z1;
        // The outputs are compared just for an expected and reported hit; a wrong answer has
        // already failed above, and its outputs would add noise.
        if (!c.hit || !hit)
            continue;
        EXPECT_NEAR(tmin, c.tmin, 1e-5f);
        EXPECT_NEAR(tmax, c.tmax, 1e-5f);
        EXPECT_EQ(segMin, c.segMin);
        EXPECT_EQ(segMax, c.segMax);
    }
}

TEST(NavGeometry, PointSegmentDistance)
{
    // The heights 5 here and 9 in the tested points must drop out. In x/z the segment is 2 long,
    // so (1, 1) projects to t = 0.5 at squared distance 1.
    const float p[3] = {0, 0, 0}, q[3] = {2, 5, 0};
    const struct
    {
        // The distance is squared, and t is clamped to the segment: (2, -3) gives 9 at t = 1, and
        // (3, 0) measures to q, giving 1 rather than 0.
        float x, z, dist, t;
    } cases[] = {{1, 1, 1, 0.5f}, {-1, 0, 1, 0}, {3, 0, 1, 1}, {0, 2, 4, 0}, {2, -3, 9, 1}, {1, 0, 0, 0.5f}};
    for (const auto& c : cases)
    {
        const float pt[3] = {c.x, 9.0f, c.z};
        float t = -1;
        EXPECT_FLOAT_EQ(pointSegmentDistSqr2D(pt, p, q, &t), c.dist) << c.x << ", " << c.z;
        EXPECT_FLOAT_EQ(t, c.t);
    }
    // A degenerate segment measures to its point with t = 0.
    const float pt[3] = {3, 0, 4};
    float t = -1;
    EXPECT_FLOAT_EQ(pointSegmentDistSqr2D(pt, p, p, &t), 25.0f);
    EXPECT_EQ(t, 0.0f);
}

TEST(NavGeometry, ClosestPointOnTriangleInEachRegion)
{
    // The triangle lies in the plane y = 0, so each expected point has height 0. For edge bc, on x
    // + z = 2, the point (2, 1, 2) drops to the midpoint (1, 0, 1).
    const float a[3] = {0, 0, 0}, b[3] = {2, 0, 0}, c[3] = {0, 0, 2};
    const struct
    {
        const char* region;
        float p[3];
        float expected[3];
    } cases[] = {
        {"vertex a", {-1, 1, -1}, {0, 0, 0}},       {"vertex b", {3, 1, -1}, {2, 0, 0}},
        {"vertex c", {-1, 1, 3}, {0, 0, 2}},        {"edge ab", {1, 1, -1}, {1, 0, 0}},
        {"edge ac", {-1, 1, 1}, {0, 0, 1}},         {"edge bc", {2, 1, 2}, {1, 0, 1}},
        {"face", {0.5f, 3, 0.5f}, {0.5f, 0, 0.5f}},
    };
    for (const auto& k : cases)
    {
        float out[3];
        closestPointOnTriangle(k.p, a, b, c, out);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(out[i], k.expected[i], 1e-6f) << k.region;
    }
}

TEST(NavGeometry, PolysOverlap)
{
    auto square = [](float x, float z, float size, float* out)
    {
        // The corners run in the same winding as kSquare, since both polygons go through the same
        // edge tests.
        const float v[12] = {x, 0, z, x, 0, z + size, x + size, 0, z + size, x + size, 0, z};
        for (int i = 0; i < 12; ++i)
            out[i] = v[i];
    };
    const struct
    {
        float x, z, size;
        // Sharing an edge or a corner is not an overlap, but intruding by 0.01 is. One square
        // wholly inside the other also counts, in either role.
        bool overlaps;
    } cases[] = {
        {0.5f, 0.5f, 1, true},   {1.0f, 0.0f, 1, false}, {0.0f, 1.0f, 1, false},
        {1.0f, 1.0f, 1, false},  {0.99f, 0.0f, 1, true}, {0.25f, 0.25f, 0.5f, true},
        {-2.0f, 0.0f, 1, false}, {1.5f, 1.5f, 1, false}, {-0.5f, -0.5f, 2, true},
    };
    for (const auto& c : cases)
    {
        float other[12];
        square(c.x, c.z, c.size, other);
        EXPECT_EQ(polysOverlap2D(kSquare, 4, other, 4), c.overlaps) << c.x << ", " << c.z;
        // Swapping the arguments must not change the answer; the containment cases would show a
        // test that looks at the edges of one polygon alone.
        EXPECT_EQ(polysOverlap2D(other, 4, kSquare, 4), c.overlaps) << c.x << ", " << c.z;
    }
}

TEST(NavGeometry, PointPolyEdgeDistances)
{
    float dist[4], t[4];
    const float inside[3] = {0.25f, 0, 0.5f};
    EXPECT_TRUE(pointPolyEdgeDistances(inside, kSquare, 4, dist, t));
    // The squared distance 0.25 * 0.25 is 0.0625, and z = 0.5 lies halfway along the edge.
    EXPECT_FLOAT_EQ(dist[0], 0.0625f); // edge 0 runs along x = 0
    EXPECT_FLOAT_EQ(t[0], 0.5f);
    const float outside[3] = {2, 0, 0.5f};
    // A point outside still gets its distances filled in: x = 2 lies 1 from edge 2 on x = 1.
    EXPECT_FALSE(pointPolyEdgeDistances(outside, kSquare, 4, dist, t));
    EXPECT_FLOAT_EQ(dist[2], 1.0f);
}
} // namespace

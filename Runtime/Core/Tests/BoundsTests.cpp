/*
 * Checks box, plane, ray, clipping and frustum functions against hand-worked values, and two box
 * transforms against reference versions written out in the tests. Inputs are mostly small integers
 * and binary fractions, so many results can be compared exactly; rotations, roots and perspective
 * corners get a tolerance. The bit-level tests compare representations instead, because signed
 * zeros, infinities and NaN have to match as well. The later tests chain functions together: a
 * projection is inverted, its corners become a frustum, and that frustum is clipped to a box and
 * extruded. Clipping calls share in-out counters and buffers, so the order of calls within those
 * tests matters.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Geometry/Clipping.h"
#include "Runtime/Core/Geometry/FrustumGeometry.h"
#include "Runtime/Core/Geometry/Intersection.h"
#include "Runtime/Core/Math/MathConstants.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Tests/MathTestHelpers.h"

namespace
{
// The inward planes of the box [-1, 1]³, ordered -x, +x, -y, +y, -z, +z.
void UnitCubePlanes(Plane planes[6])
{
    // A point p is in front of Plane(n, d) when n·p + d >= 0. With d = 1, n = +x keeps x >= -1 and
    // so forms the -x face, while -n keeps x <= 1. That is why the positive normal goes into the
    // even slot.
    for (int axis = 0; axis < 3; ++axis)
    {
        Vector3f n;
        n[axis] = 1.0f;
        planes[axis * 2] = Plane(n, 1.0f);
        planes[axis * 2 + 1] = Plane(-n, 1.0f);
    }
}

// Centre and half-size are compared separately, so a failure shows which of the two is off. The
// inner calls resolve to the Vector3f overload of the test helpers, and the tolerance applies to
// each component rather than to the box as a whole.
void ExpectNear(const AABB& actual, const AABB& expected, float tolerance = 1e-5f)
{
    ExpectNear(actual.m_Center, expected.m_Center, tolerance);
    ExpectNear(actual.m_Extent, expected.m_Extent, tolerance);
}

TEST(Bounds, CornerOrders)
{
    // The corners of an AABB are numbered by bits: bit 0 picks the larger x, bit 1 the larger y,
    // bit 2 the larger z. Index 4 is therefore the minimum corner with z raised from 3 - 2 = 1 to
    // 3 + 2 = 5.
    const AABB box(Vector3f(1.0f, 2.0f, 3.0f), Vector3f(0.5f, 1.0f, 2.0f));
    Vector3f corners[8];
    box.GetVertices(corners);
    ExpectNear(corners[0], Vector3f(0.5f, 1.0f, 1.0f));
    ExpectNear(corners[1], Vector3f(1.5f, 1.0f, 1.0f));
    ExpectNear(corners[2], Vector3f(0.5f, 3.0f, 1.0f));
    ExpectNear(corners[4], Vector3f(0.5f, 1.0f, 5.0f));
    ExpectNear(corners[7], Vector3f(1.5f, 3.0f, 5.0f));

    // MinMaxAABB walks around the low z face and then the high one, so indices 2 and 3 are swapped
    // against the AABB order. Code that takes corners by index has to know which type produced
    // them.
    const MinMaxAABB minMax(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));
    minMax.GetVertices(corners);
    const Vector3f expected[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                  {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(corners[i], expected[i]) << i;
}

TEST(Bounds, ZeroBoxAndConversions)
{
    EXPECT_EQ(AABB::zero.m_Center, Vector3f::zero);
    EXPECT_EQ(AABB::zero.m_Extent, Vector3f::zero);
    // Minimum -1 and maximum 3 on x give centre 1 and half-size 2. The box is flat on z, which is
    // legal and yields extent 0. All values are exact in binary, so the round trip back to min and
    // max can be compared with EXPECT_EQ.
    const MinMaxAABB minMax(Vector3f(-1.0f, 0.0f, 2.0f), Vector3f(3.0f, 4.0f, 2.0f));
    const AABB box(minMax);
    EXPECT_EQ(box.m_Center, Vector3f(1.0f, 2.0f, 2.0f));
    EXPECT_EQ(box.m_Extent, Vector3f(2.0f, 2.0f, 0.0f));
    EXPECT_EQ(MinMaxAABB(box).m_Min, minMax.m_Min);
    EXPECT_EQ(MinMaxAABB(box).m_Max, minMax.m_Max);
}

TEST(Bounds, InsideIncludesTheFacesAndEncapsulateGrows)
{
    AABB box(Vector3f::zero, Vector3f::one);
    EXPECT_TRUE(box.IsInside(Vector3f(1.0f, -1.0f, 0.0f)));
    EXPECT_FALSE(box.IsInside(Vector3f(1.0001f, 0.0f, 0.0f)));
    // The far face moves from 1 to 3 while the near one stays at -1, so the centre shifts to 1 and
    // the half-size becomes 2. Growing to a point already inside, as done next, must leave the box
    // alone.
    box.Encapsulate(Vector3f(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(box.m_Center, Vector3f(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(box.m_Extent, Vector3f(2.0f, 1.0f, 1.0f));
    box.Encapsulate(Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(box.m_Extent, Vector3f(2.0f, 1.0f, 1.0f));
}

TEST(Bounds, ClosestPointAndSquaredDistance)
{
    const AABB box(Vector3f::zero, Vector3f::one);
    Vector3f closest;
    float sqrDistance = -1.0f;
    // A point within the box is its own closest point at distance 0. The -1 put in sqrDistance
    // beforehand shows that the result is really written.
    ClosestPointOnAABB(Vector3f(0.5f, -0.25f, 1.0f), box, closest, sqrDistance);
    EXPECT_EQ(closest, Vector3f(0.5f, -0.25f, 1.0f));
    EXPECT_EQ(sqrDistance, 0.0f);
    // Each coordinate is clamped on its own: (3, -2, 0.5) becomes (1, -1, 0.5). The squared
    // distance is 2² + 1² + 0² = 5, with no root taken.
    ClosestPointOnAABB(Vector3f(3.0f, -2.0f, 0.5f), box, closest, sqrDistance);
    EXPECT_EQ(closest, Vector3f(1.0f, -1.0f, 0.5f));
    EXPECT_EQ(sqrDistance, 5.0f);
    EXPECT_EQ(SqrDistancePointAABB(Vector3f(0.0f, 0.0f, -4.0f), box), 9.0f);
}

TEST(Bounds, CombineSkipsEmptyBoxes)
{
    // A default-constructed MinMaxAABB is empty, with its minimum at +infinity, so it can start an
    // accumulation without adding a point of its own.
    const MinMaxAABB empty;
    const MinMaxAABB a(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));
    const MinMaxAABB b(Vector3f(-1.0f, 0.5f, 2.0f), Vector3f(0.0f, 3.0f, 2.5f));
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_FALSE(a.IsEmpty());

    MinMaxAABB c = CombineMinMaxAABB(empty, a);
    EXPECT_EQ(c.m_Min, a.m_Min);
    EXPECT_EQ(c.m_Max, a.m_Max);
    c = CombineMinMaxAABB(a, empty);
    EXPECT_EQ(c.m_Min, a.m_Min);
    EXPECT_EQ(c.m_Max, a.m_Max);
    c = CombineMinMaxAABB(empty, empty);
    EXPECT_TRUE(c.IsEmpty());
    // Combining two empty boxes must keep the infinite minimum, so that the result still acts as a
    // neutral start for further combining.
    EXPECT_EQ(c.m_Min, Vector3f::infinityVec);
    c = CombineMinMaxAABB(a, b);
    EXPECT_EQ(c.m_Min, Vector3f(-1.0f, 0.0f, 0.0f));
    EXPECT_EQ(c.m_Max, Vector3f(1.0f, 3.0f, 2.5f));
    // Half empty counts as empty.
    EXPECT_TRUE(MinMaxAABB(Vector3f::zero, -Vector3f::infinityVec).IsEmpty());
}

TEST(Bounds, BoxOverlap)
{
    // The two overlap tests differ where faces just touch: centres 2 apart with half-sizes 1 + 1
    // leave no shared volume, so the plain test says no and the inclusive one says yes.
    const AABB a(Vector3f::zero, Vector3f::one);
    const struct
    {
        AABB b;
        bool overlap;
        bool inclusive;
    } cases[] = {
        {AABB(Vector3f(2.0f, 0.0f, 0.0f), Vector3f::one), false, true},  // touching faces
        {AABB(Vector3f(1.5f, 0.5f, -0.5f), Vector3f::one), true, true},  // overlapping
        {AABB(Vector3f(0.0f, 2.5f, 0.0f), Vector3f::one), false, false}, // apart on y
        {AABB(Vector3f::zero, Vector3f(0.1f, 0.1f, 0.1f)), true, true},  // inside
    };
    for (const auto& c : cases)
    {
        // Overlap does not depend on which box comes first, so the plain test is run in both
        // orders.
        EXPECT_EQ(IntersectAABBAABB(a, c.b), c.overlap);
        EXPECT_EQ(IntersectAABBAABB(c.b, a), c.overlap);
        EXPECT_EQ(IntersectAABBAABBInclusive(a, c.b), c.inclusive);
    }
}

TEST(Bounds, BoxAgainstSphere)
{
    const AABB box(Vector3f::zero, Vector3f::one);
    // The closest box point to (2, 0, 0) is (1, 0, 0), at distance 1. Radius 1.01 reaches it;
    // radius 1 merely touches, which does not count as an intersection. A sphere centred in the
    // box has distance 0 and hits at whatever positive radius.
    EXPECT_TRUE(IntersectAABBSphere(box, Sphere{Vector3f(2.0f, 0.0f, 0.0f), 1.01f}));
    EXPECT_FALSE(IntersectAABBSphere(box, Sphere{Vector3f(2.0f, 0.0f, 0.0f), 1.0f}));
    EXPECT_TRUE(IntersectAABBSphere(box, Sphere{Vector3f::zero, 0.1f}));
}

TEST(Bounds, FrustumPlanesRejectOnlyBoxesWhollyBehindOne)
{
    Plane planes[6];
    UnitCubePlanes(planes);
    EXPECT_TRUE(IntersectAABBFrustum(AABB(Vector3f(1.0f, 0.0f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f)), planes));
    // Against the +x plane the box's best corner scores -1.51 + 1 + 0.5 = -0.01, so the whole box
    // is behind and is rejected. At centre 1.5 the score is exactly 0, and touching the plane
    // still counts as inside.
    EXPECT_FALSE(IntersectAABBFrustum(AABB(Vector3f(1.51f, 0.0f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f)), planes));
    EXPECT_TRUE(IntersectAABBFrustum(AABB(Vector3f(1.5f, 0.0f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f)), planes));
    // Beyond a corner, yet behind no single plane: accepted.
    EXPECT_TRUE(IntersectAABBFrustum(AABB(Vector3f(1.45f, 1.45f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f)), planes));
}

TEST(Bounds, PlaneCountsAndMasks)
{
    Plane planes[6];
    UnitCubePlanes(planes);
    // Behind plane 4 (-z) only.
    const AABB box(Vector3f(0.0f, 0.0f, -3.0f), Vector3f(0.5f, 0.5f, 0.5f));
    // The box spans z from -3.5 to -2.5, while plane 4 keeps z >= -1. A count of 3 or 4 stops
    // before that plane and accepts the box, a count of 5 or 6 includes it and rejects. With no
    // planes nothing can reject.
    EXPECT_FALSE(TestPlanesAABB(planes, 6, box));
    EXPECT_TRUE(TestPlanesAABB(planes, 3, box));
    EXPECT_FALSE(TestPlanesAABB(planes, 5, box));
    EXPECT_TRUE(TestPlanesAABB(planes, 0, box));
    EXPECT_FALSE(IntersectAABBPlaneArray(box, planes, 5));
    EXPECT_TRUE(IntersectAABBPlaneArray(box, planes, 4));
    EXPECT_FALSE(IntersectAABBPlaneMask(box, planes, 1u << 4));
    // 0x2F is binary 101111: planes 0 to 3 and 5, with bit 4 left out, so the one plane that would
    // reject the box is skipped.
    EXPECT_TRUE(IntersectAABBPlaneMask(box, planes, 0x2Fu));
}

TEST(Bounds, RayAgainstBox)
{
    const AABB box(Vector3f::zero, Vector3f::one);
    float tNear = 0.0f, tFar = 0.0f;
    // The ray parameter counts multiples of the direction vector, not units of length. From x = -3
    // with direction 2, the faces at -1 and 1 are reached at t = 1 and t = 2.
    ASSERT_TRUE(
        IntersectRayAABB(Ray{Vector3f(-3.0f, 0.5f, 0.0f), Vector3f(2.0f, 0.0f, 0.0f)}, box, tNear, tFar));
    EXPECT_FLOAT_EQ(tNear, 1.0f);
    EXPECT_FLOAT_EQ(tFar, 2.0f);
    ASSERT_TRUE(
        IntersectRayAABB(Ray{Vector3f(0.0f, 0.0f, 0.5f), Vector3f(0.0f, 0.0f, 1.0f)}, box, tNear, tFar));
    // A ray starting inside still hits, and its entry lies behind the origin, so tNear is
    // negative. A caller that needs a point on the ray has to allow for that.
    EXPECT_LT(tNear, 0.0f);
    EXPECT_GT(tFar, 0.0f);
    // The infinite line through this ray crosses the box, but at negative t on both faces, so the
    // ray misses. The next ray runs parallel to the y faces at y = 2, outside them, and misses as
    // well.
    EXPECT_FALSE(IntersectRayAABB(Ray{Vector3f(3.0f, 0.0f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f)}, box, tNear));
    EXPECT_FALSE(IntersectRayAABB(Ray{Vector3f(-3.0f, 2.0f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f)}, box, tNear));
    ASSERT_TRUE(IntersectRayAABB(Ray{Vector3f(-3.0f, 0.0f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f)}, box, tNear));
    EXPECT_FLOAT_EQ(tNear, 2.0f);
}

TEST(Bounds, RayAndSegmentAgainstPlane)
{
    const Plane floor(Vector3f(0.0f, 1.0f, 0.0f), -1.0f); // y = 1
    float t = 0.0f;
    // The plane value at the origin is 5 - 1 = 4 and falls by 2 per unit of t, giving t = 2. As
    // with boxes, t scales with the direction's length.
    ASSERT_TRUE(IntersectRayPlane(Ray{Vector3f(0.0f, 5.0f, 0.0f), Vector3f(0.0f, -2.0f, 0.0f)}, floor, t));
    EXPECT_FLOAT_EQ(t, 2.0f);
    EXPECT_FALSE(IntersectRayPlane(Ray{Vector3f(0.0f, 5.0f, 0.0f), Vector3f(0.0f, 1.0f, 0.0f)}, floor, t));
    // This direction is almost parallel to the plane, with a y part of just 1e-7, and also rises
    // away from it, so no hit may be reported.
    EXPECT_FALSE(IntersectRayPlane(Ray{Vector3f(0.0f, 5.0f, 0.0f), Vector3f(1.0f, 1e-7f, 0.0f)}, floor, t));

    Vector3f point;
    // The height goes from 0 to 4 and meets y = 1 a quarter of the way along, so z is 2 · 0.25 =
    // 0.5. A segment needs its ends on different sides: wholly above, wholly below and lying
    // within the plane all report no hit.
    ASSERT_TRUE(IntersectSegmentPlane(Vector3f(1.0f, 0.0f, 0.0f), Vector3f(1.0f, 4.0f, 2.0f), floor, point));
    ExpectNear(point, Vector3f(1.0f, 1.0f, 0.5f));
    EXPECT_FALSE(IntersectSegmentPlane(Vector3f(0.0f, 2.0f, 0.0f), Vector3f(0.0f, 3.0f, 0.0f), floor, point));
    EXPECT_FALSE(
        IntersectSegmentPlane(Vector3f(0.0f, -2.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f), floor, point));
    EXPECT_FALSE(IntersectSegmentPlane(Vector3f(0.0f, 1.0f, 0.0f), Vector3f(5.0f, 1.0f, 0.0f), floor, point));
}

TEST(Bounds, DistanceBehindPlanes)
{
    Plane planes[6];
    UnitCubePlanes(planes);
    EXPECT_EQ(DistanceBehindPlanes(Vector3f::zero, planes, 6), 0.0f);
    // Behind +x by 2 and +y by 4: the smaller depth.
    EXPECT_EQ(DistanceBehindPlanes(Vector3f(3.0f, 5.0f, 0.0f), planes, 6), 2.0f);
    // An empty plane set gives 0, the same answer as for a point that is inside all planes.
    EXPECT_EQ(DistanceBehindPlanes(Vector3f(3.0f, 5.0f, 0.0f), planes, 0), 0.0f);
}

// Each step applies the constraint denominator · t <= numerator to the interval [near, far]. A
// negative denominator gives a lower bound and may raise near; a positive one gives an upper bound
// and may lower far. For example 2t <= 8 cuts far from 10 to 4.
TEST(Bounds, LiangBarskyStep)
{
    const struct
    {
        float denominator, numerator, nearIn, farIn;
        bool accept;
        float nearOut, farOut;
    } cases[] = {
        {-1.0f, -2.0f, 0.0f, 10.0f, true, 2.0f, 10.0f},   // t >= 2
        {-1.0f, -20.0f, 0.0f, 10.0f, false, 0.0f, 10.0f}, // t >= 20 beyond far
        {2.0f, 8.0f, 0.0f, 10.0f, true, 0.0f, 4.0f},      // t <= 4
        {2.0f, -2.0f, 0.0f, 10.0f, false, 0.0f, 10.0f},   // t <= -1 before near
        {0.0f, 1.0f, 0.0f, 10.0f, true, 0.0f, 10.0f},     // parallel inside
        {1e-11f, -1.0f, 0.0f, 10.0f, false, 0.0f, 10.0f}, // parallel outside
    };
    for (const auto& c : cases)
    {
        // ClipTest edits the interval in place, so it works on copies. For a rejected constraint
        // the table expects both ends unchanged, which lets a caller rely on the old interval
        // after a refusal.
        float tNear = c.nearIn, tFar = c.farIn;
        EXPECT_EQ(ClipTest(c.denominator, c.numerator, tNear, tFar), c.accept)
            << c.denominator << " " << c.numerator;
        EXPECT_EQ(tNear, c.nearOut);
        EXPECT_EQ(tFar, c.farOut);
    }
}

TEST(Bounds, TriangleArea)
{
    // The edges from the first corner are 3 along x and 4 along y, at right angles: 3 · 4 / 2 = 6.
    // The second call uses points on one line, whose area must be exactly 0.
    EXPECT_FLOAT_EQ(
        TriangleArea(Vector3f(1.0f, 1.0f, 1.0f), Vector3f(4.0f, 1.0f, 1.0f), Vector3f(1.0f, 5.0f, 1.0f)),
        6.0f);
    EXPECT_EQ(TriangleArea(Vector3f::zero, Vector3f::one, Vector3f::one * 2.0f), 0.0f);
}

TEST(Bounds, TransformByMatrixEqualsTheCornerMethodForAffineMatrices)
{
    // The fixed seed repeats the same inputs on every run with a given toolchain. The standard
    // fixes the engine's sequence but not how the distribution maps it, nor the order in which
    // call arguments are evaluated, so other toolchains may test other values.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-3.0f, 3.0f);
    for (int i = 0; i < 200; ++i)
    {
        // The four random numbers are normalised because a rotation needs a unit quaternion.
        const Quaternionf rotation =
            Normalize(Quaternionf(value(random), value(random), value(random), value(random)));
        Matrix4x4f m;
        m.SetTRS(Vector3f(value(random), value(random), value(random)), rotation,
                 Vector3f(value(random), value(random), value(random)));
        // Shear as well: any affine matrix.
        m.Get(0, 1) += value(random);
        // Abs keeps the half-sizes non-negative. With a negative one the two methods would part
        // ways: taking min and max over corners ignores its sign, while the weighted sum of
        // extents does not.
        const AABB box(Vector3f(value(random), value(random), value(random)),
                       Abs(Vector3f(value(random), value(random), value(random))));
        AABB byMatrix, byCorners;
        TransformAABBByMatrix(box, m, byMatrix);
        TransformAABBByCorners(box, m, byCorners);
        // For an affine map, each output axis reaches its extreme at the corner whose signs match
        // the matrix row, so summing |m| · extent equals the min and max over eight corners. The
        // roundings differ, hence the tolerance.
        ExpectNear(byMatrix, byCorners, 1e-4f);
    }
}

// Equal bits, or NaN on both sides (a NaN's payload may follow either operand).
void ExpectSameFloats(const Vector3f& actual, const Vector3f& expected)
{
    for (int i = 0; i < 3; ++i)
    {
        // Just a NaN on both sides is skipped; a NaN against a number goes on to the bit
        // comparison and fails there.
        if (std::isnan(actual[i]) && std::isnan(expected[i]))
            continue;
        // Comparing the bits tells 0.0 from -0.0, which == treats as equal.
        EXPECT_EQ(std::bit_cast<uint32_t>(actual[i]), std::bit_cast<uint32_t>(expected[i]))
            << "axis " << i << ": " << actual[i] << " against " << expected[i];
    }
}

TEST(Bounds, BoxTransformsGiveTheBitsOfTheirScalarDefinitions)
{
    // The definitions: the centre through MultiplyPoint3 and each extent as the sum over j of
    // |m(i, j)| · extent j, in that order; the eight corners through MultiplyPoint3 and their
    // min and max. Any matrix (the last row is never read), boxes with zero, negative-zero,
    // overflowing and NaN members.
    auto byMatrix = [](const AABB& box, const Matrix4x4f& m)
    {
        AABB out;
        out.m_Center = m.MultiplyPoint3(box.m_Center);
        for (int i = 0; i < 3; ++i)
            out.m_Extent[i] = std::fabs(m.Get(i, 0)) * box.m_Extent.x +
                              std::fabs(m.Get(i, 1)) * box.m_Extent.y +
                              std::fabs(m.Get(i, 2)) * box.m_Extent.z;
        return out;
    };
    auto byCorners = [](const AABB& box, const Matrix4x4f& m)
    {
        Vector3f corners[8];
        box.GetVertices(corners);
        // The empty box is replaced by the first corner's coordinates. Folding in GetVertices
        // order is part of the definition, since a min or max over NaN or zeros of both signs can
        // depend on the order of its operands.
        MinMaxAABB bounds;
        for (const Vector3f& corner : corners)
            bounds.Encapsulate(m.MultiplyPoint3(corner));
        return AABB(bounds);
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The first four iterations use these boxes. In the third, 3e38 + 3e38 exceeds the float
    // range, so a corner already becomes infinite before the matrix is applied.
    const AABB special[] = {
        AABB(Vector3f::zero, Vector3f::zero),
        AABB(Vector3f(-0.0f, 0.0f, -0.0f), Vector3f(-0.0f, 1.0f, 0.0f)),
        AABB(Vector3f(3e38f, -3e38f, 1.0f), Vector3f(3e38f, 1.0f, 3e38f)),
        AABB(Vector3f(nan, 1.0f, 2.0f), Vector3f(1.0f, nan, 1.0f)),
    };
    std::mt19937 random(11);
    std::uniform_real_distribution<float> value(-4.0f, 4.0f);
    for (int i = 0; i < 400; ++i)
    {
        Matrix4x4f m;
        for (int k = 0; k < 16; ++k)
            m[k] = value(random);
        // Every fifth matrix gets a special element among its first twelve, the basis columns:
        // -0.0 when i is a multiple of 10, NaN for 5, 15, 25 and so on. Elements 12 to 15 hold the
        // translation column and stay ordinary.
        if (i % 5 == 0)
            m[int(random() % 12)] = i % 10 == 0 ? -0.0f : nan;
        const AABB box = i < 4 ? special[i]
                               : AABB(Vector3f(value(random), value(random), value(random)),
                                      Abs(Vector3f(value(random), value(random), value(random))));
        SCOPED_TRACE(i);
        AABB out;
        TransformAABBByMatrix(box, m, out);
        const AABB expectedByMatrix = byMatrix(box, m);
        ExpectSameFloats(out.m_Center, expectedByMatrix.m_Center);
        ExpectSameFloats(out.m_Extent, expectedByMatrix.m_Extent);
        TransformAABBByCorners(box, m, out);
        const AABB expectedByCorners = byCorners(box, m);
        ExpectSameFloats(out.m_Center, expectedByCorners.m_Center);
        ExpectSameFloats(out.m_Extent, expectedByCorners.m_Extent);
        // The output may be the input.
        AABB inPlace = box;
        // The result is held against the one computed from the untouched box, so writing the
        // output before the input had been fully read would show up here.
        TransformAABBByCorners(inPlace, m, inPlace);
        ExpectSameFloats(inPlace.m_Center, expectedByCorners.m_Center);
        ExpectSameFloats(inPlace.m_Extent, expectedByCorners.m_Extent);
    }
}

TEST(Bounds, CachedCornerBoundsGiveTheBitsOfTheUncachedTransform)
{
    // A box moved by one matrix after another through one cache, the way a renderer's world box
    // follows its transform: mostly a new translation under the same basis (the kept bound is
    // reused), now and then another basis (one differing bit too) or another box. Small
    // integers and halves make sums that are exactly zero; signed zeros, infinities, NaNs and
    // overflowing values exercise the cases the kept bound must refuse.
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float values[] = {0.0f,  -0.0f, 1.0f,   -1.0f, 0.5f, -2.0f, 3.0f,
                            -1.5f, 3e38f, -3e38f, inf,   -inf, nan};
    std::mt19937 random(23);
    // Mostly the first eight values; one in eight from the whole table.
    auto member = [&]()
    {
        // The table has 13 values. A draw from the whole table can still land on one of the first
        // eight, so roughly one draw in twenty (5/13 of 1/8) is huge, infinite or NaN.
        const size_t range = random() % 8 == 0 ? std::size(values) : 8;
        return values[random() % range];
    };
    Matrix4x4f m = Matrix4x4f::identity;
    AABB box(Vector3f(0.5f, -1.0f, 0.0f), Vector3f(0.5f, 1.0f, -0.0f));
    // One cache lives through all steps and is never told about changes. It has to notice by
    // itself that the box or basis differs from what it kept.
    CornerBoundsCache cache;
    for (int step = 0; step < 3000; ++step)
    {
        // Values 0, 1 and 2 each change something, so in 13 of 16 steps on average both box and
        // basis stay the same and the kept bound can serve. New boxes take their extents straight
        // from the table, so negative half-sizes occur too.
        const uint32_t change = random() % 16;
        if (change == 0)
            for (int k = 0; k < 12; ++k)
                m[k] = member();
        else if (change == 1)
        {
            // On a zero, one differing bit.
            const int k = int(random() % 12);
            // Negation flips just the sign bit. Turning 0.0 into -0.0 is invisible to ==, so the
            // cache notices this change only if it compares bits.
            m[k] = -m[k];
        }
        else if (change == 2)
            box = AABB(Vector3f(member(), member(), member()), Vector3f(member(), member(), member()));
        // The translation column is redrawn at every step, so a kept bound must hold the basis
        // part alone and have the translation added afresh.
        for (int k = 12; k < 16; ++k)
            m[k] = member();
        SCOPED_TRACE(step);
        AABB expected, actual;
        TransformAABBByCorners(box, m, expected);
        TransformAABBByCorners(box, m, actual, cache);
        ExpectSameFloats(actual.m_Center, expected.m_Center);
        ExpectSameFloats(actual.m_Extent, expected.m_Extent);
        // The output may be the input.
        AABB inPlace = box;
        // Box and matrix are those of the cached call just above. Even on a step that changed
        // them, this call can therefore take the reuse path, now with input and output being the
        // same object.
        TransformAABBByCorners(inPlace, m, inPlace, cache);
        ExpectSameFloats(inPlace.m_Center, expected.m_Center);
        ExpectSameFloats(inPlace.m_Extent, expected.m_Extent);
    }
}

TEST(Bounds, RotatingAUnitBoxByFortyFiveDegrees)
{
    const AABB box(Vector3f(1.0f, 0.0f, 0.0f), Vector3f::one);
    const Quaternionf rotation = AxisAngleToQuaternion(Vector3f::zAxis, kPI / 4.0f);
    AABB out;
    TransformAABBByPositionRotation(box, Vector3f(0.0f, 0.0f, 5.0f), rotation, out);
    const float s = std::sqrt(2.0f);
    // A half-size of 1 on x and y turned by 45° reaches cos 45° + sin 45° = √2 on both axes; z is
    // untouched. The centre (1, 0, 0) turns to (√2/2, √2/2, 0) before the position adds 5 on z.
    ExpectNear(out.m_Extent, Vector3f(s, s, 1.0f));
    ExpectNear(out.m_Center, Vector3f(s / 2.0f, s / 2.0f, 5.0f));

    Matrix4x4f m;
    m.SetTR(Vector3f(0.0f, 0.0f, 5.0f), rotation);
    AABB byMatrix;
    TransformAABBByMatrix(box, m, byMatrix);
    ExpectNear(byMatrix, out);

    // The inverse takes the box into the space of that position and rotation.
    AABB back;
    InverseTransformAABBByPositionRotation(out, Vector3f(0.0f, 0.0f, 5.0f), rotation, back);
    // Only the centre returns to its start. The enlarged box is boxed again after turning back, so
    // its x and y half-sizes become √2 · √2 = 2 instead of 1. The extents are therefore checked
    // against the matrix version.
    ExpectNear(back.m_Center, box.m_Center);
    Matrix4x4f inverse;
    inverse.SetTRInverse(Vector3f(0.0f, 0.0f, 5.0f), rotation);
    AABB backByMatrix;
    TransformAABBByMatrix(out, inverse, backByMatrix);
    ExpectNear(back, backByMatrix);
}

TEST(Bounds, FrustumPointsOfTheIdentityAreTheClipCube)
{
    Vector3f points[8];
    // The function takes the inverse of a projection and maps the clip cube's corners through it,
    // so the identity returns the cube itself. The order is that of MinMaxAABB::GetVertices:
    // around the near face, then around the far one.
    GetFrustumPoints(Matrix4x4f::identity, points);
    const Vector3f expected[8] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                  {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(points[i], expected[i]) << i;
}

// The corners of a perspective camera's frustum at the origin.
void PerspectiveFrustumPoints(float fovY, float aspect, float zNear, float zFar, Vector3f points[8])
{
    Matrix4x4f projection, inverse;
    projection.SetPerspective(fovY, aspect, zNear, zFar);
    // A fatal assertion needs a function returning void and leaves just this helper. After a
    // failed inversion the calling test carries on with points not filled in.
    ASSERT_TRUE(Matrix4x4f::Invert(projection, inverse));
    GetFrustumPoints(inverse, points);
}

TEST(Bounds, FrustumPointsOfAPerspectiveLieOnItsNearAndFarPlanes)
{
    Vector3f points[8];
    // The half-height equals the distance because tan 45° = 1, and the half-width is twice that:
    // 0.5 and 1 at the near plane, 10 and 20 at the far one. The far corners are larger numbers,
    // so they get a wider tolerance.
    PerspectiveFrustumPoints(90.0f, 2.0f, 0.5f, 10.0f, points);
    // Looking along -z, 90° vertical field, aspect 2.
    ExpectNear(points[0], Vector3f(-1.0f, -0.5f, -0.5f), 1e-4f);
    ExpectNear(points[2], Vector3f(1.0f, 0.5f, -0.5f), 1e-4f);
    ExpectNear(points[4], Vector3f(-20.0f, -10.0f, -10.0f), 1e-3f);
    ExpectNear(points[6], Vector3f(20.0f, 10.0f, -10.0f), 1e-3f);

    // A corner at w = 0 becomes the origin.
    Matrix4x4f flat = Matrix4x4f::identity;
    // With this element at 0 the identity gives every corner w = 0, so a plain perspective divide
    // would produce infinities.
    flat[15] = 0.0f;
    GetFrustumPoints(flat, points);
    for (const Vector3f& p : points)
        EXPECT_EQ(p, Vector3f::zero);
}

TEST(Bounds, FrustumSliceAndPyramid)
{
    Vector3f points[8];
    GetFrustumPoints(Matrix4x4f::identity, points);
    Vector3f slice[8];
    // Corner i of the slice lies on the edge from point i to point i + 4. Fraction 0.25 of the way
    // from z = -1 to z = 1 is -0.5, and fraction 0.5 is 0.
    GetFrustumSlice(points, 0.25f, 0.5f, slice);
    ExpectNear(slice[1], Vector3f(1.0f, -1.0f, -0.5f));
    ExpectNear(slice[7], Vector3f(-1.0f, 1.0f, 0.0f));
    // Fractions 0 and 1 give the whole frustum back, here written over its own input.
    GetFrustumSlice(points, 0.0f, 1.0f, points);
    EXPECT_EQ(points[6], Vector3f(1.0f, 1.0f, 1.0f));

    Matrix4x4f m;
    m.SetTranslate(Vector3f(1.0f, 2.0f, 3.0f));
    Vector3f pyramid[5];
    // Before the matrix is applied, the apex is the origin and the base spans ±2 on x and y at z =
    // 4. The translation by (1, 2, 3) moves the apex there and the base to z = 7.
    GetPyramidPoints(4.0f, 2.0f, m, pyramid);
    EXPECT_EQ(pyramid[0], Vector3f(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(pyramid[1], Vector3f(-1.0f, 0.0f, 7.0f));
    EXPECT_EQ(pyramid[2], Vector3f(3.0f, 0.0f, 7.0f));
    EXPECT_EQ(pyramid[3], Vector3f(3.0f, 4.0f, 7.0f));
    EXPECT_EQ(pyramid[4], Vector3f(-1.0f, 4.0f, 7.0f));
}

// Coplanar points have no sphere through them: they get the sphere around their bounding
// box's centre that holds them all, never NaN.
TEST(Bounds, CircumsphereOfFourPoints)
{
    // The flat cases take the fallback. For the line, the bounding box runs from 0 to 4, its
    // centre is (2, 2, 2), and the farthest points are (0, 0, 0) and (4, 4, 4), at √(3 · 2²) =
    // √12.
    const struct
    {
        Vector3f points[4];
        Vector3f center;
        float radius;
    } cases[] = {
        {{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 2}}, {1, 1, 1}, std::sqrt(3.0f)},  // tetrahedron
        {{{0, 0, 3}, {2, 0, 3}, {2, 2, 3}, {0, 2, 3}}, {1, 1, 3}, std::sqrt(2.0f)},  // square
        {{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {4, 4, 4}}, {2, 2, 2}, std::sqrt(12.0f)}, // line
    };
    for (const auto& c : cases)
    {
        Vector3f center;
        float radius = 0.0f;
        CircumsphereOfFourPoints(c.points, center, radius);
        ExpectNear(center, c.center);
        EXPECT_NEAR(radius, c.radius, 1e-5f);
    }
}

TEST(Bounds, BoundingSphereOfASlice)
{
    // The expected spheres follow from points 0, 3, 5 and 7, tried as the pairs 0-3 and 5-7. The
    // other four stay zero.
    Vector3f points[8] = {};
    // 5-7 as diameter holds 0 and 3.
    points[0] = Vector3f(0.0f, 0.1f, 0.0f);
    points[3] = Vector3f(0.0f, -0.1f, 0.0f);
    points[5] = Vector3f(-1.0f, 0.0f, 0.0f);
    points[7] = Vector3f(1.0f, 0.0f, 0.0f);
    Vector3f center;
    float radius = 0.0f;
    CalculateBoundingSphereOfFourPoints(points, center, radius);
    EXPECT_EQ(center, Vector3f::zero);
    EXPECT_EQ(radius, 1.0f);
    // 0-3 as diameter holds 5 and 7.
    std::swap(points[0], points[5]);
    // After the swaps the long pair, 2 apart, sits at 0 and 3 and the short one at 5 and 7, so the
    // same sphere must come out of the other branch.
    std::swap(points[3], points[7]);
    CalculateBoundingSphereOfFourPoints(points, center, radius);
    EXPECT_EQ(center, Vector3f::zero);
    EXPECT_EQ(radius, 1.0f);
    // Neither: the sphere through all four.
    points[0] = Vector3f(0, 0, 0);
    // The 0-3 sphere has centre (1, 0, 0) and radius 1, but (0, 2, 0) is √5 away. The 5-7 sphere
    // has centre (0, 1, 1) and radius √2, but (2, 0, 0) is √6 away. So neither diameter will do.
    points[3] = Vector3f(2, 0, 0);
    points[5] = Vector3f(0, 2, 0);
    points[7] = Vector3f(0, 0, 2);
    CalculateBoundingSphereOfFourPoints(points, center, radius);
    ExpectNear(center, Vector3f(1.0f, 1.0f, 1.0f));
    EXPECT_NEAR(radius, std::sqrt(3.0f), 1e-5f);
}

// Output buffers for one or more clip calls. count starts at 99 so that a refused clip visibly has
// to write 0, whereas capCount is both read and written by the clipper and must start at a real
// value.
struct Clipped
{
    Vector3f out[16];
    Vector3f caps[16];
    uint8_t count = 99;
    uint8_t capCount = 0;
};

TEST(Bounds, ClipTriangleWhollyInFrontOrBehind)
{
    const Plane plane(Vector3f(0.0f, 0.0f, 1.0f), 0.0f);
    const Vector3f triangle[3] = {{0, 0, 1}, {1, 0, 1}, {0, 1, 2}};
    Clipped c;
    ASSERT_TRUE(ClipPolygonAgainstPlane(3, triangle, plane, c.count, c.out, 16, c.capCount, c.caps, 16));
    ASSERT_EQ(c.count, 3);
    // Each edge emits its end point when that lies in front, beginning with the edge from corner 0
    // to corner 1. An untouched triangle therefore comes back rotated by one place, with the same
    // winding.
    EXPECT_EQ(c.out[0], triangle[1]);
    EXPECT_EQ(c.out[1], triangle[2]);
    EXPECT_EQ(c.out[2], triangle[0]);
    EXPECT_EQ(c.capCount, 0);

    const Vector3f behind[3] = {{0, 0, -1}, {1, 0, -1}, {0, 1, -2}};
    EXPECT_FALSE(ClipPolygonAgainstPlane(3, behind, plane, c.count, c.out, 16, c.capCount, c.caps, 16));
    EXPECT_EQ(c.count, 0);
    // Two points do not form a polygon: the call fails with count 0 even though both lie in front.
    EXPECT_FALSE(ClipPolygonAgainstPlane(2, triangle, plane, c.count, c.out, 16, c.capCount, c.caps, 16));
    EXPECT_EQ(c.count, 0);
}

TEST(Bounds, ClipSquareAcrossThePlaneAddsCapPoints)
{
    const Plane plane(Vector3f(1.0f, 0.0f, 0.0f), 0.0f); // keeps x >= 0
    const Vector3f square[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    Clipped c;
    c.capCount = 1; // caps accumulate after what is there
    // The first edge enters at (0, -1) and also emits (1, -1), the second emits (1, 1), the third
    // leaves at (0, 1), and the last is wholly behind. The two crossings are also appended to caps
    // at indices 1 and 2.
    ASSERT_TRUE(ClipPolygonAgainstPlane(4, square, plane, c.count, c.out, 16, c.capCount, c.caps, 16));
    ASSERT_EQ(c.count, 4);
    ExpectNear(c.out[0], Vector3f(0.0f, -1.0f, 0.0f));
    ExpectNear(c.out[1], Vector3f(1.0f, -1.0f, 0.0f));
    ExpectNear(c.out[2], Vector3f(1.0f, 1.0f, 0.0f));
    ExpectNear(c.out[3], Vector3f(0.0f, 1.0f, 0.0f));
    ASSERT_EQ(c.capCount, 3);
    ExpectNear(c.caps[1], Vector3f(0.0f, -1.0f, 0.0f));
    ExpectNear(c.caps[2], Vector3f(0.0f, 1.0f, 0.0f));
}

TEST(Bounds, ClipRefusesToWritePastItsBuffers)
{
    LogCapture capture;
    const Plane plane(Vector3f(1.0f, 0.0f, 0.0f), 0.0f);
    const Vector3f square[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    Clipped c;
    // Index 3 is the first element past the capacity of 3 passed below. The marker must survive
    // although the clipped square needs four points.
    c.out[3] = Vector3f(7.0f, 7.0f, 7.0f);
    EXPECT_FALSE(ClipPolygonAgainstPlane(4, square, plane, c.count, c.out, 3, c.capCount, c.caps, 16));
    EXPECT_EQ(c.count, 0);
    EXPECT_EQ(c.out[3], Vector3f(7.0f, 7.0f, 7.0f));
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{
                                   "ClipPolygonAgainstPlane: the clipped polygon does not fit its buffer"});

    capture.Clear();
    // One cap slot is left while the square makes two crossings. The first is kept and the second
    // dropped, yet the call succeeds because the polygon itself is complete. Running out of
    // polygon space, by contrast, fails the whole call.
    c.capCount = 15;
    c.caps[16 - 1] = Vector3f::zero;
    EXPECT_TRUE(ClipPolygonAgainstPlane(4, square, plane, c.count, c.out, 16, c.capCount, c.caps, 16));
    EXPECT_EQ(c.count, 4);
    EXPECT_EQ(c.capCount, 16);
    EXPECT_EQ(capture.Texts(),
              std::vector<std::string>{
                  "ClipPolygonAgainstPlane: the cap points do not fit their buffer; some were dropped"});
}

TEST(Bounds, ProjectClippedPolygonsToRect)
{
    const Plane front(Vector3f(0.0f, 0.0f, 1.0f), 0.0f); // z >= 0
    const Vector3f points[] = {
        {-2, -3, 0.5f}, {0.5f, -3, 0.5f}, {0.5f, 0.25f, 0.5f},                 // triangle in front
        {5, 5, -1},     {6, 5, -1},       {5, 6, -1},                          // triangle behind
        {0, 0, 4},      {0.25f, 0, 4},    {0.25f, 0.125f, 4},  {0, 0.125f, 4}, // quad far in front
    };
    const uint8_t counts[] = {3, 3, 4};
    MinMaxAABB rect;
    // Polygons lie back to back in points, so a rejected one must still advance by its count to
    // reach the next. x and y are clamped to [-1, 1], which turns the minimum (-2, -3) into (-1,
    // -1); z is not clamped and reaches 4.
    ProjectClippedPolygonsToRect(points, counts, 3, front, Matrix4x4f::identity, rect);
    EXPECT_EQ(rect.m_Min, Vector3f(-1.0f, -1.0f, 0.5f));
    EXPECT_EQ(rect.m_Max, Vector3f(0.5f, 0.25f, 4.0f));

    // A projection divides by w.
    Matrix4x4f halve = Matrix4x4f::identity;
    halve[15] = 2.0f;
    MinMaxAABB halved;
    // Skipping six points and two counts leaves just the quad. With w = 2 its far corner (0.25,
    // 0.125, 4) halves to (0.125, 0.0625, 2).
    ProjectClippedPolygonsToRect(points + 6, counts + 2, 1, front, halve, halved);
    EXPECT_EQ(halved.m_Max, Vector3f(0.125f, 0.0625f, 2.0f));

    // No polygons: only the clamp.
    MinMaxAABB given(Vector3f(-5.0f, 0.0f, -5.0f), Vector3f(0.5f, 5.0f, 5.0f));
    // The rectangle is in-out: its earlier content is kept and clamped, not reset, so a fresh
    // measurement has to start from an empty box.
    ProjectClippedPolygonsToRect(points, counts, 0, front, Matrix4x4f::identity, given);
    EXPECT_EQ(given.m_Min, Vector3f(-1.0f, 0.0f, -5.0f));
    EXPECT_EQ(given.m_Max, Vector3f(0.5f, 1.0f, 5.0f));
}

TEST(Bounds, FrustumWhollyOutsideTheBoxAddsNothing)
{
    Vector3f frustum[8];
    // GetVertices of a MinMaxAABB uses the same corner order as GetFrustumPoints, so a plain box
    // can stand in for a frustum.
    MinMaxAABB(Vector3f(10.0f, 10.0f, 10.0f), Vector3f(11.0f, 11.0f, 11.0f)).GetVertices(frustum);
    dynamic_array<Vector3f> output;
    output.push_back(Vector3f(1.0f, 2.0f, 3.0f));
    ClipFrustumToBoxAndExtrude(frustum, Vector3f(0.0f, 0.0f, 1.0f), MinMaxAABB(-Vector3f::one, Vector3f::one),
                               output);
    // Results are appended to the output, so the point already there must remain and be the only
    // one.
    ASSERT_EQ(output.size(), 1u);
    EXPECT_EQ(output[0], Vector3f(1.0f, 2.0f, 3.0f));
}

TEST(Bounds, FrustumInsideTheBoxIsExtrudedToTheFarSide)
{
    Vector3f frustum[8];
    MinMaxAABB(Vector3f(-0.5f, -0.5f, -0.5f), Vector3f(0.5f, 0.5f, 0.5f)).GetVertices(frustum);
    const MinMaxAABB box(Vector3f(-2.0f, -2.0f, -3.0f), Vector3f(2.0f, 2.0f, 2.0f));
    dynamic_array<Vector3f> output;
    // Light travelling along +z: points are pushed back towards -z until the box ends.
    ClipFrustumToBoxAndExtrude(frustum, Vector3f(0.0f, 0.0f, 1.0f), box, output);
    // Six quads survive whole, each point followed by its extrusion.
    ASSERT_EQ(output.size(), 48u);
    // Even indices hold clipped points and odd ones their extrusions. Moving along z alone keeps x
    // and y bit for bit, while z has to end on the box's minimum, -3.
    for (uint32_t i = 0; i < output.size(); i += 2)
    {
        const Vector3f& p = output[i];
        const Vector3f& extruded = output[i + 1];
        EXPECT_EQ(std::fabs(p.x), 0.5f);
        EXPECT_EQ(extruded.x, p.x);
        EXPECT_EQ(extruded.y, p.y);
        EXPECT_FLOAT_EQ(extruded.z, -3.0f);
    }
}

TEST(Bounds, FrustumCrossingTheBoxKeepsOnlyPointsInside)
{
    Vector3f frustum[8];
    PerspectiveFrustumPoints(60.0f, 1.0f, 0.5f, 50.0f, frustum);
    // The box lies between the near plane at 0.5 and the far plane at 50. The frustum's half-width
    // is about 1.2 at z = -2 and 11.5 at z = -20, so its sides cut through the box.
    const MinMaxAABB box(Vector3f(-4.0f, -1.0f, -20.0f), Vector3f(4.0f, 6.0f, -2.0f));
    dynamic_array<Vector3f> output;
    const Vector3f direction = Normalize(Vector3f(0.3f, -1.0f, 0.2f));
    ClipFrustumToBoxAndExtrude(frustum, direction, box, output);
    // Without this check an empty output would pass the loop below unseen.
    ASSERT_FALSE(output.empty());
    // The same box in centre and half-size form, widened by 0.001 on each side to absorb rounding
    // from clipping and extrusion.
    const AABB grown(Vector3f(0.0f, 2.5f, -11.0f), Vector3f(4.001f, 3.501f, 9.001f));
    for (const Vector3f& p : output)
        EXPECT_TRUE(grown.IsInside(p)) << p.x << " " << p.y << " " << p.z;
}
} // namespace

/*
 * Checks the transform and reciprocal helpers against values worked out by hand or in double
 * precision. Composition is tested from a table first, and the inverse is then asked to undo a
 * composition, so a failure in the first test can also show up in the second. The remaining tests
 * bound the rounding error of the reciprocals and fix the results for zero input.
 */
#include <cfloat>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Animation/Tests/KinetraTestSupport.h"
#include "Runtime/Animation/kinetra/KinetraMath.h"

using math::float4;
using math::xform;

namespace
{
float4 AxisAngle(float x, float y, float z, float angle)
{
    const float s = std::sin(angle / 2);
    return {x * s, y * s, z * s, std::cos(angle / 2)};
}

xform Make(float4 t, float4 q, float4 s)
{
    xform x;
    x.t = t;
    x.q = q;
    x.s = s;
    return x;
}

struct ComposeCase
{
    const char* name;
    xform parent;
    xform child;
    float4 expectedT;
    float4 expectedQ;
};
} // namespace

TEST(KinetraMath, XformMulComposesParentThenChild)
{
    const float half = std::sqrt(0.5f);
    // A child translation is scaled, then rotated, then offset by the parent. In the z case (1, 0,
    // 0) doubles to (2, 0, 0), turns to (0, 2, 0) and lands on (1, 2, 0); about y the same vector
    // turns to (0, 0, -2). The first child has the non-unit rotation (0, 0, 1, 1), so the expected
    // (0, 0, 0.7071, 0.7071) also shows that the product is normalised.
    const std::vector<ComposeCase> cases = {
        {"identity parent",
         xform(),
         Make({1, 2, 3, 0}, {0, 0, 1, 1}, {2, 3, 4, 1}),
         {1, 2, 3, 0},
         {0, 0, half, half}},
        {"90 about z, scale 2",
         Make({1, 0, 0, 0}, AxisAngle(0, 0, 1, float(M_PI / 2)), {2, 2, 2, 1}),
         Make({1, 0, 0, 0}, {0, 0, 0, 1}, {1, 1, 1, 1}),
         {1, 2, 0, 0},
         AxisAngle(0, 0, 1, float(M_PI / 2))},
        {"90 about y, scale 2",
         Make({1, 0, 0, 0}, AxisAngle(0, 1, 0, float(M_PI / 2)), {2, 2, 2, 1}),
         Make({1, 0, 0, 0}, {0, 0, 0, 1}, {1, 1, 1, 1}),
         {1, 0, -2, 0},
         AxisAngle(0, 1, 0, float(M_PI / 2))},
    };
    for (const ComposeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const xform result = math::XformMul(c.parent, c.child);
        EXPECT_TRUE(Near4(c.expectedT, result.t, 1e-6f));
        EXPECT_TRUE(Near4(c.expectedQ, result.q, 1e-6f));
        EXPECT_EQ(c.parent.s.x * c.child.s.x, result.s.x);
        EXPECT_EQ(c.parent.s.z * c.child.s.z, result.s.z);
    }
    // With an identity parent translation and scale pass through exactly.
    const xform child = cases[0].child;
    const xform result = math::XformMul(xform(), child);
    EXPECT_TRUE(SameBytes(child.t, result.t));
    EXPECT_TRUE(SameBytes(child.s, result.s));
}

TEST(KinetraMath, XformInvMulUndoesXformMul)
{
    const xform a = Make({0.5f, -2, 3, 0}, math::normalise(float4{0.2f, -0.4f, 0.1f, 0.9f}), {2, 4, 0.5f, 1});
    const xform b =
        Make({0.25f, -1.25f, 2, 0}, math::normalise(float4{-0.3f, 0.5f, 0.6f, 0.5f}), {1.5f, 0.5f, 2, 1});
    const xform back = math::XformInvMul(a, math::XformMul(a, b));
    // The loop reads the transform as twelve consecutive floats starting at t.x, so it depends on
    // the member layout of xform. The comparison is by component, so the rotation must come back
    // with the same sign, not merely as an equal rotation.
    const float* expected = &b.t.x;
    const float* actual = &back.t.x;
    for (int i = 0; i < 12; ++i)
    {
        if (i == 3)
            continue; // t.w: 0 both ways
        SCOPED_TRACE(i);
        EXPECT_LE(UlpDistance(expected[i], actual[i]), 8);
    }
    EXPECT_EQ(0.0f, back.t.w);
}

TEST(KinetraMath, AZeroParentScaleGivesInfiniteTranslation)
{
    const xform parent = Make({0, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 0, 1});
    // No translation component is 0 here, since 0 times the infinite reciprocal would be NaN
    // instead of a signed infinity.
    const xform child = Make({1, -2, 3, 0}, {0, 0, 0, 1}, {1, 1, 1, 1});
    const xform result = math::XformInvMul(parent, child);
    EXPECT_EQ(INFINITY, result.t.x);
    EXPECT_EQ(-INFINITY, result.t.y);
    EXPECT_EQ(INFINITY, result.t.z);
    EXPECT_EQ(INFINITY, result.s.x);
}

TEST(KinetraMath, RsqrtAndRcpStayWithinTwoUlp)
{
    int64_t worstRsqrt = 0;
    int64_t worstRcp = 0;
    // The factor 1.0007 gives about 39,600 samples over 40 powers of two, and the lanes hold
    // different values so that a mixed-up lane shows.
    for (float x = std::ldexp(1.0f, -20); x <= std::ldexp(1.0f, 20); x *= 1.0007f)
    {
        const float4 v{x, x * 1.3f, x * 1.7f, x * 1.9f};
        const float4 r = math::rsqrt(v);
        const float4 c = math::rcp(v);
        for (int lane = 0; lane < 4; ++lane)
        {
            const float in = (&v.x)[lane];
            // The reference is computed in double and rounded once to float, which keeps its own
            // error out of the two-step limit.
            worstRsqrt = std::max(worstRsqrt, UlpDistance(float(1.0 / std::sqrt(double(in))), (&r.x)[lane]));
            worstRcp = std::max(worstRcp, UlpDistance(float(1.0 / double(in)), (&c.x)[lane]));
        }
    }
    EXPECT_LE(worstRsqrt, 2);
    EXPECT_LE(worstRcp, 2);
}

TEST(KinetraMath, ReciprocalsOfZero)
{
    const float4 r = math::rcp(float4{0.0f, -0.0f, 1.0f, 1.0f});
    EXPECT_EQ(INFINITY, r.x);
    EXPECT_EQ(-INFINITY, r.y);
    // The clamped form stays finite, so that zero times it stays zero.
    const float4 c = math::rcpClamped(float4{0.0f, -0.0f, 4.0f, 1.0f});
    EXPECT_EQ(FLT_MAX, c.x);
    EXPECT_EQ(-FLT_MAX, c.y);
    EXPECT_EQ(0.0f, 0.0f * c.x);
    EXPECT_LE(UlpDistance(0.25f, c.z), 2);
}

TEST(KinetraMath, NormaliseGivesTheIdentityForAZeroQuaternion)
{
    const float4 identity{0, 0, 0, 1};
    EXPECT_TRUE(SameBytes(identity, math::normalise(float4{0, 0, 0, 0})));
    // A length of 1e-7 already counts as zero: the result is the exact identity, not a unit x
    // rotation.
    EXPECT_TRUE(SameBytes(identity, math::normalise(float4{1e-7f, 0, 0, 0})));
    const float4 q = math::normalise(float4{0, 3, 0, 4});
    EXPECT_TRUE(Near4(float4{0, 0.6f, 0, 0.8f}, q, 1e-7f));
}

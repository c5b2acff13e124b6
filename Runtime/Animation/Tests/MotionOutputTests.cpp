/*
 * Covers how motion outputs are blended, copied, overridden and added. Flags and a body mask
 * select groups of transforms, and the table of member pointers lets one loop check all eight
 * transforms against the expected groups. Most tests pass 1 and 0 as flags with root and legs
 * masked out, which selects the delta, the three motion transforms and the gravity weight.
 * Expected values are worked out by hand from simple turns and scales, and zero weights and zero
 * rotations are checked for NaN.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "Runtime/Animation/Tests/KinetraTestSupport.h"
#include "Runtime/Animation/kinetra/HumanPoseOps.h"
#include "Runtime/Animation/kinetra/KinetraMath.h"
#include "Runtime/Animation/kinetra/MotionOutputOps.h"

using math::float4;
using math::xform;

namespace
{
using Member = xform MotionOutput::*;
// The order matters: the tests take indices 0 to 3 as the delta and motion transforms, 4 to 6 as
// the previous root and feet, and 7 as the target. The table of expected flags follows the same
// order.
const Member kXforms[] = {&MotionOutput::m_DX,
                          &MotionOutput::m_MotionX,
                          &MotionOutput::m_MotionStartX,
                          &MotionOutput::m_MotionStopX,
                          &MotionOutput::m_PrevRootX,
                          &MotionOutput::m_PrevLeftFootX,
                          &MotionOutput::m_PrevRightFootX,
                          &MotionOutput::m_TargetX};
const float4 kBlendIdentityQ{0.0f, 0.0f, 0.0f, 1.0f};
const float4 kUnitScale{1.0f, 1.0f, 1.0f, 1.0f};

// Every transform different: translation (k, 2k, -k), a turn of its own, scale 1 + k / 8.
MotionOutput Distinct(float base)
{
    MotionOutput output;
    for (int k = 0; k < 8; ++k)
    {
        xform& x = output.*kXforms[k];
        // With a base of 1 or more every transform differs from the default, so an untouched one
        // can be told apart. With base 0 the first has no translation and unit scale.
        const float v = base + float(k);
        x.t = {v, 2.0f * v, -v, 0.0f};
        x.q = math::normalise(float4{0.1f * v, -0.05f * v, 0.2f, 1.0f});
        x.s = {1.0f + v / 8.0f, 1.0f, 1.0f + v / 16.0f, 1.0f};
    }
    output.m_GravityWeight = 0.5f + base;
    return output;
}

HumanPoseMask Mask(bool root, bool legs)
{
    HumanPoseMask mask;
    HumanPoseMaskSetAll(mask);
    HumanPoseMaskSet(mask, human::kMaskRootBit, root);
    // One cleared muscle bit is enough here: the selector test expects the previous root and feet
    // to drop out with it.
    if (!legs)
        HumanPoseMaskSet(mask, human::kMaskFirstMuscleBit + 20, false);
    return mask;
}

float4 Scaled(const float4& v, float w)
{
    return {v.x * w, v.y * w, v.z * w, v.w * w};
}
} // namespace

TEST(MotionOutput, BlendingOneHalfWeightedOutput)
{
    const MotionOutput input = Distinct(1.0f);
    const float weight = 0.5f;
    MotionOutput out;
    // The shares differ by field. Translations are weighted sums, so half the weight gives half
    // the distance. Rotations are filled up with the identity for the missing 0.5 and normalised.
    // Scales stay at 1 whatever the input holds.
    BlendMotionOutputs(out, &input, &weight, 1, 1, 0, Mask(false, false));
    for (int k = 0; k < 4; ++k)
    {
        const xform& in = input.*kXforms[k];
        const xform& x = out.*kXforms[k];
        EXPECT_TRUE(Near4(Scaled(in.t, 0.5f), x.t, 1e-6f)) << k;
        const float4 q = Scaled(in.q, 0.5f);
        EXPECT_TRUE(Near4(math::normalise(float4{q.x, q.y, q.z, q.w + 0.5f}), x.q, 1e-6f)) << k;
        EXPECT_TRUE(Near4(kUnitScale, x.s, 0.0f)) << k;
    }
    // The gravity weight is divided by the weight sum: 0.5 * 1.5 / 0.5 gives the input's 1.5
    // again, not 0.75.
    EXPECT_FLOAT_EQ(input.m_GravityWeight, out.m_GravityWeight);
    // Unselected transforms hold the reset values.
    for (int k = 4; k < 8; ++k)
    {
        const xform& x = out.*kXforms[k];
        // The reset rotation is all zeros, not the identity, so an unselected transform of a blend
        // is not usable as a rotation.
        EXPECT_TRUE(Near4(float4{0, 0, 0, 0}, x.t, 0.0f) && Near4(float4{0, 0, 0, 0}, x.q, 0.0f) &&
                    Near4(kUnitScale, x.s, 0.0f))
            << k;
    }
}

TEST(MotionOutput, BlendedRotationsShareAHemisphereAndWeightsMayNotSumToOne)
{
    MotionOutput a, b;
    a.m_DX.q = math::normalise(float4{0.0f, 0.6f, 0.0f, 0.8f});
    // The same rotation with the opposite sign: added as they stand, the two halves would cancel
    // to zero.
    b.m_DX.q = Scaled(a.m_DX.q, -1.0f);
    a.m_GravityWeight = 1.0f;
    b.m_GravityWeight = 0.0f;
    const MotionOutput inputs[] = {a, b};
    const HumanPoseMask mask = Mask(false, false);
    struct Case
    {
        float w0, w1;
        float gravity;
    };
    // Half and half; a sum above 1 leaves no share to the identity; all zero: no division.
    const Case cases[] = {{0.5f, 0.5f, 0.5f}, {1.5f, 0.5f, 0.75f}, {0.0f, 0.0f, 0.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.w0 << " + " << c.w1);
        const float weights[] = {c.w0, c.w1};
        MotionOutput out;
        BlendMotionOutputs(out, inputs, weights, 2, 1, 0, mask);
        // With no weight at all the rotation falls back to the identity.
        const float4 expected = c.w0 + c.w1 > 0.0f ? a.m_DX.q : kBlendIdentityQ;
        EXPECT_TRUE(Near4(expected, out.m_DX.q, 1e-6f));
        EXPECT_TRUE(Near4(float4{0, 0, 0, 0}, out.m_DX.t, 0.0f));
        EXPECT_FLOAT_EQ(c.gravity, out.m_GravityWeight);
        EXPECT_FALSE(std::isnan(out.m_GravityWeight));
    }
}

TEST(MotionOutput, SelectorsChooseTheFieldGroups)
{
    const MotionOutput source = Distinct(10.0f);
    struct Case
    {
        int32_t hasRootMotion;
        int32_t isHuman;
        bool root, legs;
        // m_DX with the gravity weight, the motion transforms, the previous root and feet,
        // the target.
        bool delta, motion, previous, target;
    };
    // Root motion ignores the mask, as the first row shows. The human flag needs a mask bit: legs
    // bring the previous root and feet, the root bit brings the delta and the target. It counts
    // only when it is exactly 1, so the row with 2 selects nothing.
    const Case cases[] = {
        {1, 0, false, false, true, true, false, false},
        // Any non-zero value selects the delta, only 1 the motion transforms.
        {2, 0, false, false, true, false, false, false},
        {0, 1, false, true, false, false, true, false},
        {0, 1, false, false, false, false, false, false},
        {0, 1, true, false, true, false, false, true},
        {0, 2, true, true, false, false, false, false},
        {1, 1, true, true, true, true, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.hasRootMotion << " " << c.isHuman << " " << c.root << c.legs);
        const HumanPoseMask mask = Mask(c.root, c.legs);
        const bool expected[8] = {c.delta,    c.motion,   c.motion,   c.motion,
                                  c.previous, c.previous, c.previous, c.target};
        MotionOutput copy;
        CopyMotionOutput(copy, source, c.hasRootMotion, c.isHuman, mask);
        // The outputs start from defaults, so a transform that still equals xform() exactly was
        // not written. For the two layer functions it is enough here that something changed; their
        // values are checked in the tests below.
        MotionOutput additive;
        ApplyAdditiveMotionLayer(additive, source, 1.0f, c.hasRootMotion, c.isHuman, mask);
        MotionOutput override;
        ApplyOverrideMotionLayer(override, source, 0.5f, c.hasRootMotion, c.isHuman, mask);
        for (int k = 0; k < 8; ++k)
        {
            const bool untouchedCopy = NearXform(xform(), copy.*kXforms[k], 0.0f);
            const bool untouchedAdditive = NearXform(xform(), additive.*kXforms[k], 0.0f);
            const bool untouchedOverride = NearXform(xform(), override.*kXforms[k], 0.0f);
            EXPECT_EQ(expected[k], !untouchedCopy) << k;
            EXPECT_EQ(expected[k], !untouchedAdditive) << k;
            EXPECT_EQ(expected[k], !untouchedOverride) << k;
            if (expected[k])
                EXPECT_TRUE(NearXform(source.*kXforms[k], copy.*kXforms[k], 0.0f)) << k;
        }
        // The gravity weight travels with the delta: 10.5 when that is selected, otherwise the
        // default 0.
        EXPECT_EQ(c.delta ? source.m_GravityWeight : 0.0f, copy.m_GravityWeight);
    }
}

TEST(MotionOutput, OverrideMovesTowardsTheLayer)
{
    const HumanPoseMask mask = Mask(false, false);
    MotionOutput destination;
    destination.m_DX.t = {1.0f, 2.0f, 3.0f, 0.0f};
    destination.m_DX.s = {-1.0f, 4.0f, -9.0f, 1.0f};
    destination.m_GravityWeight = 1.0f;
    MotionOutput source = Distinct(0.0f);
    source.m_DX.t = {3.0f, 2.0f, 1.0f, 0.0f};
    // Opposite hemisphere: the layer's rotation is flipped before the step.
    source.m_DX.q = math::normalise(float4{0.0f, -0.6f, 0.0f, -0.8f});
    source.m_DX.s = {4.0f, -1.0f, 1.0f, 1.0f};
    source.m_GravityWeight = 0.0f;

    // From weight 1 on: a plain masked copy, scales and gravity weight included.
    for (float weight : {1.0f, 2.0f})
    {
        // The layer is applied in place, so each weight starts from a fresh copy of the
        // destination.
        MotionOutput out = destination;
        ApplyOverrideMotionLayer(out, source, weight, 1, 0, mask);
        for (int k = 0; k < 4; ++k)
            EXPECT_TRUE(NearXform(source.*kXforms[k], out.*kXforms[k], 0.0f)) << weight << " " << k;
        EXPECT_EQ(0.0f, out.m_GravityWeight);
    }

    MotionOutput half = destination;
    ApplyOverrideMotionLayer(half, source, 0.5f, 1, 0, mask);
    EXPECT_TRUE(Near4(float4{2.0f, 2.0f, 2.0f, 0.0f}, half.m_DX.t, 1e-6f));
    // Halfway from the identity to the flipped (0, 0.6, 0, 0.8).
    EXPECT_TRUE(Near4(math::normalise(float4{0.0f, 0.3f, 0.0f, 0.9f}), half.m_DX.q, 1e-6f));
    // At exactly 0.5 the magnitudes meet halfway (geometrically) with the destination's signs.
    EXPECT_TRUE(Near4(float4{-2.0f, 2.0f, -3.0f, 1.0f}, half.m_DX.s, 1e-5f));
    EXPECT_FLOAT_EQ(0.5f, half.m_GravityWeight);
    // Above 0.5 the layer's signs.
    MotionOutput most = destination;
    ApplyOverrideMotionLayer(most, source, 0.75f, 1, 0, mask);
    // The signs are all reversed against the destination's (-, +, -). They switch as a whole and
    // are not blended through zero, which would collapse the scale.
    EXPECT_GT(most.m_DX.s.x, 0.0f);
    EXPECT_LT(most.m_DX.s.y, 0.0f);
    EXPECT_GT(most.m_DX.s.z, 0.0f);
}

TEST(MotionOutput, AdditiveComposesTheWeightedLayer)
{
    const HumanPoseMask mask = Mask(false, false);
    MotionOutput destination;
    destination.m_GravityWeight = 0.25f;
    destination.m_MotionX.t = {1.0f, 0.0f, 0.0f, 0.0f};
    // A quarter turn about Y: the layer's translation turns with it.
    destination.m_MotionX.q = math::normalise(float4{0.0f, 1.0f, 0.0f, 1.0f});
    MotionOutput source;
    source.m_DX.s = {-2.0f, 4.0f, 1.0f, 1.0f};
    source.m_DX.t = {2.0f, 0.0f, 0.0f, 0.0f};
    source.m_DX.q = math::normalise(float4{0.0f, 1.0f, 0.0f, 1.0f});
    source.m_MotionX.t = {0.0f, 0.0f, 4.0f, 0.0f};
    source.m_GravityWeight = 1.0f;
    ApplyAdditiveMotionLayer(destination, source, 0.5f, 1, 0, mask);
    // The weight acts as an exponent on the magnitude while the sign is kept: -2 becomes -sqrt(2)
    // and 4 becomes 2. The default destination scale of 1 leaves these products unchanged.
    EXPECT_TRUE(Near4(float4{-std::sqrt(2.0f), 2.0f, 1.0f, 1.0f}, destination.m_DX.s, 1e-6f));
    EXPECT_TRUE(Near4(float4{1.0f, 0.0f, 0.0f, 0.0f}, destination.m_DX.t, 1e-6f));
    // The weight scales the tangent of the half angle, not the angle. A quarter turn has tangent
    // 1, which becomes 0.5, a turn of about 53 degrees; mixing the unit quaternion evenly with the
    // identity would give 45.
    EXPECT_TRUE(Near4(math::normalise(float4{0.0f, 0.5f, 0.0f, 1.0f}), destination.m_DX.q, 1e-6f));
    // Half of (0, 0, 4) is (0, 0, 2); the destination's quarter turn carries it to (2, 0, 0), and
    // adding (1, 0, 0) gives 3.
    EXPECT_TRUE(Near4(float4{3.0f, 0.0f, 0.0f, 0.0f}, destination.m_MotionX.t, 1e-5f));
    // The gravity weight adds up linearly: 0.25 + 0.5 * 1.
    EXPECT_FLOAT_EQ(0.75f, destination.m_GravityWeight);
}

TEST(MotionOutput, ZeroRotationsBecomeTheIdentity)
{
    // A clip whose rotation curves are all 0 hands on zero quaternions; no NaN follows.
    const HumanPoseMask mask = Mask(false, false);
    MotionOutput zero;
    zero.m_DX.q = {0.0f, 0.0f, 0.0f, 0.0f};
    zero.m_MotionX.q = {0.0f, 0.0f, 0.0f, 0.0f};
    // At full weight no identity share is mixed in, so the sum itself is zero and the normalising
    // step has to supply the identity.
    const float weight = 1.0f;
    MotionOutput blended;
    BlendMotionOutputs(blended, &zero, &weight, 1, 1, 0, mask);
    // The destination starts with zero rotations too, so neither side of the step offers a usable
    // one.
    MotionOutput overridden = zero;
    ApplyOverrideMotionLayer(overridden, zero, 0.5f, 1, 0, mask);
    MotionOutput added = zero;
    ApplyAdditiveMotionLayer(added, zero, 0.5f, 1, 0, mask);
    for (const MotionOutput* out : {&blended, &overridden, &added})
    {
        // Comparing bytes demands the exact identity: a NaN, a rounding error or a negative zero
        // would fail.
        EXPECT_TRUE(SameBytes(kBlendIdentityQ, out->m_DX.q));
        EXPECT_TRUE(SameBytes(kBlendIdentityQ, out->m_MotionX.q));
    }
}

/*
 * Checks the operations on human poses: masks, copying, subtracting, adding, scaling, mirroring
 * and the blends. Poses made from a seed give the parts different values, so a part that is
 * skipped or swapped shows up. Expected results are written out by hand or built from the simpler
 * operations, so the additive blend relies on scale and add. The comparison covers transforms and
 * muscle values; goal weights and hand extras are checked separately where they matter.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "Runtime/Animation/Tests/KinetraTestSupport.h"
#include "Runtime/Animation/kinetra/HumanPoseOps.h"
#include "Runtime/Animation/kinetra/KinetraMath.h"

using math::float4;
using math::xform;

namespace
{
// The scale stays positive for the seeds used here, so fractional powers of it are defined; tests
// that need a negative scale set it themselves.
xform Sample(float seed)
{
    xform x;
    x.t = {0.3f * seed, -0.2f + seed, 0.5f, 0};
    x.q = math::normalise(float4{0.2f * seed, -0.3f, 0.1f + 0.05f * seed, 1});
    x.s = {1.5f, 0.5f + 0.1f * seed, 2.0f, 1};
    return x;
}

// Every part of the pose distinct, and the parts no operation reads set apart.
HumanPose MakePose(float seed)
{
    HumanPose pose;
    pose.m_RootX = Sample(seed);
    for (int32_t k = 0; k < HumanPose::kGoalCount; ++k)
    {
        // The goals are seeded in steps of 0.25 above the root, so no goal shares the root's or
        // another goal's transform.
        pose.m_GoalArray[k].m_X = Sample(seed + 0.25f * (k + 1));
        // Gives goal 3 a weight of 3.5 and goal 0 a weight of 0.5, values the clear and mirror
        // tests look for.
        pose.m_GoalArray[k].m_WeightT = 0.5f + k;
    }
    for (int32_t i = 0; i < HumanPose::kDoFCount; ++i)
        pose.m_DoFArray[i] = seed + 0.01f * i;
    for (int32_t i = 0; i < HandPose::kDoFCount; ++i)
    {
        // The hands differ in sign and step, so an exchange of left and right can be told from a
        // plain copy.
        pose.m_LeftHandPose.m_DoFArray[i] = -seed - 0.02f * i;
        pose.m_RightHandPose.m_DoFArray[i] = seed * 2 + 0.03f * i;
    }
    pose.m_LeftHandPose.m_Grab = 7.0f;
    pose.m_LookAtWeight = {1, 2, 3, 4};
    return pose;
}

// Weights, look-at values and the hands' extras are left out, because several operations leave
// them alone.
void ExpectSamePose(const HumanPose& expected, const HumanPose& actual, float tolerance)
{
    EXPECT_TRUE(NearXform(expected.m_RootX, actual.m_RootX, tolerance));
    for (int32_t k = 0; k < HumanPose::kGoalCount; ++k)
        EXPECT_TRUE(NearXform(expected.m_GoalArray[k].m_X, actual.m_GoalArray[k].m_X, tolerance)) << k;
    for (int32_t i = 0; i < HumanPose::kDoFCount; ++i)
        EXPECT_NEAR(expected.m_DoFArray[i], actual.m_DoFArray[i], tolerance) << i;
    for (int32_t i = 0; i < HandPose::kDoFCount; ++i)
    {
        EXPECT_NEAR(expected.m_LeftHandPose.m_DoFArray[i], actual.m_LeftHandPose.m_DoFArray[i], tolerance);
        EXPECT_NEAR(expected.m_RightHandPose.m_DoFArray[i], actual.m_RightHandPose.m_DoFArray[i], tolerance);
    }
}

HumanPoseMask FullMask()
{
    HumanPoseMask mask;
    HumanPoseMaskSetAll(mask);
    return mask;
}
} // namespace

TEST(HumanPoseMaskTest, SetAllAndLegs)
{
    // Starts with stray high bits, so setting all must also clear what lies past the last part.
    // The second word then holds 27 ones, which makes 32 + 27 = 59 valid bits.
    HumanPoseMask mask{0, ~0u};
    HumanPoseMaskSetAll(mask);
    EXPECT_EQ(~0u, mask.m_Word0);
    EXPECT_EQ(0x07FFFFFFu, mask.m_Word1);
    EXPECT_TRUE(HumanPoseMaskHasLegs(mask));
    for (int32_t bit = 0; bit < 64; ++bit)
    {
        HumanPoseMask one = FullMask();
        HumanPoseMaskSet(one, bit, false);
        // Clearing a single bit breaks the leg test just for bits 19 to 34. That range crosses the
        // word boundary: 13 bits lie in the first word and 3 in the second.
        EXPECT_EQ(bit < 19 || bit > 34, HumanPoseMaskHasLegs(one)) << bit;
    }
    HumanPoseMask legs;
    for (int32_t bit = 19; bit <= 34; ++bit)
        HumanPoseMaskSet(legs, bit, true);
    EXPECT_TRUE(HumanPoseMaskHasLegs(legs));
    EXPECT_TRUE(HumanPoseMaskGet(legs, 34) && !HumanPoseMaskGet(legs, 35));
}

TEST(HumanPoseTest, CopiesAndClear)
{
    const HumanPose source = MakePose(1.0f);
    HumanPose destination = MakePose(3.0f);
    // With the last argument true, the body and finger muscles are copied while the root keeps the
    // destination's value.
    HumanPoseCopy(destination, source, true);
    EXPECT_TRUE(NearXform(MakePose(3.0f).m_RootX, destination.m_RootX, 0.0f)) << "muscles only";
    EXPECT_EQ(source.m_DoFArray[9], destination.m_DoFArray[9]);
    EXPECT_EQ(source.m_RightHandPose.m_DoFArray[4], destination.m_RightHandPose.m_DoFArray[4]);
    HumanPoseCopy(destination, source);
    ExpectSamePose(source, destination, 0.0f);

    // Clearing resets the compared values to those of a new pose but leaves grab and goal weights
    // in place.
    HumanPoseClear(destination);
    ExpectSamePose(HumanPose{}, destination, 0.0f);
    EXPECT_EQ(7.0f, destination.m_LeftHandPose.m_Grab) << "the hands' extras are not a pose's values";
    EXPECT_EQ(3.5f, destination.m_GoalArray[3].m_WeightT);
}

TEST(HumanPoseTest, MaskedCopyResetsWhatIsNotSelected)
{
    const HumanPose source = MakePose(1.0f);
    HumanPose destination = MakePose(2.0f);
    HumanPoseMask mask = FullMask();
    // Everything but the root is selected, and the root must end as the identity, not as the
    // destination's earlier value.
    HumanPoseMaskSet(mask, human::kMaskRootBit, false);
    HumanPoseCopyMasked(destination, source, mask);
    HumanPose expected = source;
    expected.m_RootX = xform{};
    ExpectSamePose(expected, destination, 0.0f);

    // The destination still holds the first copy, so any muscle or goal not reset here would show.
    // One muscle, one goal and the right fingers are the whole selection.
    mask = HumanPoseMask{};
    HumanPoseMaskSet(mask, human::kMaskFirstMuscleBit + 5, true);
    HumanPoseMaskSet(mask, human::kMaskFirstGoalBit + 2, true);
    HumanPoseMaskSet(mask, human::kMaskRightFingersBit, true);
    HumanPoseCopyMasked(destination, source, mask);
    expected = HumanPose{};
    expected.m_DoFArray[5] = source.m_DoFArray[5];
    expected.m_GoalArray[2].m_X = source.m_GoalArray[2].m_X;
    expected.m_RightHandPose.m_DoFArray = source.m_RightHandPose.m_DoFArray;
    ExpectSamePose(expected, destination, 0.0f);
}

TEST(HumanPoseTest, SubtractThenAddRestores)
{
    const HumanPose a = MakePose(1.0f);
    HumanPose b = MakePose(-0.5f);
    HumanPose out;
    // A pose minus itself is the neutral pose; the small tolerance allows for rounding in the
    // rotation products.
    HumanPoseSub(out, a, a);
    ExpectSamePose(HumanPose{}, out, 2e-7f);

    HumanPoseSub(out, a, b);
    EXPECT_TRUE(SameBytes(float4{1, 1, 1, 1}, out.m_RootX.s)) << "the scale is reset, not divided";
    // With unit scales in b, b ∘ (a - b) brings back a's translation and rotation.
    const float4 unit{1, 1, 1, 1};
    b.m_RootX.s = unit;
    for (HumanGoal& goal : b.m_GoalArray.data)
        goal.m_X.s = unit;
    HumanPoseSub(out, a, b);
    // The output is also the second operand, so the addition has to work when both are the same
    // object.
    HumanPoseAdd(out, b, out);
    HumanPose expected = a;
    // Subtraction drops a's scale and b now has unit scale, so the restored pose has unit scale as
    // well.
    expected.m_RootX.s = unit;
    for (HumanGoal& goal : expected.m_GoalArray.data)
        goal.m_X.s = unit;
    ExpectSamePose(expected, out, 2e-6f);
}

TEST(HumanPoseTest, ScaleShortensRotationsAndPowersScales)
{
    HumanPose a = MakePose(1.0f);
    a.m_RootX.s = {-4.0f, 1.0f, 0.25f, 1.0f};
    HumanPose out;
    HumanPoseScale(out, a, 0.5f);
    // Scales are raised to the weight by magnitude and keep their sign: -4 becomes -2, 1 stays 1
    // and 0.25 becomes 0.5.
    EXPECT_TRUE(Near4(float4{-2.0f, 1.0f, 0.5f, 1.0f}, out.m_RootX.s, 1e-6f));
    EXPECT_FLOAT_EQ(0.5f * a.m_RootX.t.y, out.m_RootX.t.y);
    // The vector part is multiplied by the weight while w stays, then the result is normalised.
    // This approximates a partial turn: (0, 0, 0.6, 0.8), about 73.7 degrees, becomes about 41.1
    // and not 36.9.
    EXPECT_TRUE(Near4(math::normalise(float4{0.5f * a.m_RootX.q.x, 0.5f * a.m_RootX.q.y, 0.5f * a.m_RootX.q.z,
                                             a.m_RootX.q.w}),
                      out.m_RootX.q, 1e-7f));
    EXPECT_FLOAT_EQ(0.5f * a.m_LeftHandPose.m_DoFArray[3], out.m_LeftHandPose.m_DoFArray[3]);
}

TEST(HumanPoseTest, MirrorSwapsSidesAndTwiceRestores)
{
    const HumanPose pose = MakePose(1.0f);
    HumanPose mirrored = pose;
    HumanPoseMirror(mirrored);
    // Reflection across the x axis negates x in the translation and y in the rotation, while the
    // turn about x is unchanged.
    EXPECT_EQ(-pose.m_RootX.t.x, mirrored.m_RootX.t.x);
    EXPECT_EQ(-pose.m_RootX.q.y, mirrored.m_RootX.q.y);
    EXPECT_EQ(pose.m_RootX.q.x, mirrored.m_RootX.q.x);
    EXPECT_EQ(pose.m_DoFArray[0], mirrored.m_DoFArray[0]);
    // Some centre muscles change sign, here 1.17 to -1.17, while others such as muscle 0 keep
    // their value.
    EXPECT_EQ(-pose.m_DoFArray[17], mirrored.m_DoFArray[17]);
    EXPECT_EQ(pose.m_DoFArray[12], mirrored.m_DoFArray[12]) << "the eyes are not exchanged";
    // Paired muscles are exchanged over different distances: 26 goes to 18, 8 apart, and 42 goes
    // to 51, 9 apart.
    EXPECT_EQ(pose.m_DoFArray[26], mirrored.m_DoFArray[18]);
    EXPECT_EQ(pose.m_DoFArray[42], mirrored.m_DoFArray[51]);
    EXPECT_EQ(pose.m_LeftHandPose.m_DoFArray[6], mirrored.m_RightHandPose.m_DoFArray[6]);
    const xform& right = pose.m_GoalArray[human::kRightFootGoal].m_X;
    const xform& left = mirrored.m_GoalArray[human::kLeftFootGoal].m_X;
    EXPECT_EQ(-right.t.x, left.t.x);
    // Feet reorder their rotation as (z, w, x, y), whereas the hands below use (-y, -x, w, z).
    // Either pattern applied twice gives the first rotation back.
    EXPECT_TRUE(Near4(math::normalise(float4{right.q.z, right.q.w, right.q.x, right.q.y}), left.q, 1e-7f));
    const xform& rightHand = pose.m_GoalArray[human::kRightHandGoal].m_X;
    EXPECT_TRUE(Near4(math::normalise(float4{-rightHand.q.y, -rightHand.q.x, rightHand.q.w, rightHand.q.z}),
                      mirrored.m_GoalArray[human::kLeftHandGoal].m_X.q, 1e-7f));
    EXPECT_EQ(0.5f, mirrored.m_GoalArray[0].m_WeightT) << "weights stay with their goal";

    // Mirroring again restores the pose up to rounding, because goal rotations are normalised on
    // the way.
    HumanPoseMirror(mirrored);
    ExpectSamePose(pose, mirrored, 1e-6f);
}

TEST(HumanPoseTest, BlendSumsAndFillsWithTheIdentity)
{
    const HumanPose a = MakePose(1.0f);
    const HumanPose* one[] = {&a};
    const float half[] = {0.5f};
    HumanPose out;
    // A total weight of 0.5 leaves the other half to the identity. Translations and muscles are
    // halved, and the rotation gets the missing 0.5 added to its w.
    HumanPoseBlend(out, one, half, 1);
    EXPECT_FLOAT_EQ(0.5f * a.m_RootX.t.x, out.m_RootX.t.x);
    EXPECT_FLOAT_EQ(0.5f * a.m_DoFArray[30], out.m_DoFArray[30]);
    const float4 q = a.m_GoalArray[1].m_X.q;
    EXPECT_TRUE(Near4(math::normalise(float4{0.5f * q.x, 0.5f * q.y, 0.5f * q.z, 0.5f * q.w + 0.5f}),
                      out.m_GoalArray[1].m_X.q, 1e-7f));
    EXPECT_TRUE(Near4(float4{std::pow(1.5f, 0.5f), std::pow(a.m_RootX.s.y, 0.5f), std::pow(2.0f, 0.5f), 1},
                      out.m_RootX.s, 1e-6f));

    // q and -q are one rotation.
    HumanPose b = a;
    b.m_RootX.q = {-a.m_RootX.q.x, -a.m_RootX.q.y, -a.m_RootX.q.z, -a.m_RootX.q.w};
    const HumanPose* two[] = {&a, &b};
    const float halves[] = {0.5f, 0.5f};
    // Adding the two rotations as stored would give zero and nothing to normalise, so the blend
    // must bring them to the same sign. The scales multiply as powers, and two square roots return
    // a's scale.
    HumanPoseBlend(out, two, halves, 2);
    EXPECT_TRUE(Near4(a.m_RootX.q, out.m_RootX.q, 1e-6f));
    EXPECT_TRUE(Near4(a.m_RootX.s, out.m_RootX.s, 1e-6f));

    // With a count of zero the listed poses are ignored and the result is the identity, with unit
    // scale and not zero scale.
    HumanPoseBlend(out, two, halves, 0);
    EXPECT_TRUE(NearXform(xform{{0, 0, 0, 0}, {0, 0, 0, 1}, {1, 1, 1, 1}}, out.m_RootX, 0.0f));
}

TEST(HumanPoseTest, OverrideBlendMovesSelectedPartsTowardsTheInput)
{
    HumanPose in = MakePose(1.0f);
    // A negative scale against the base's 1.5 lets the checks below show whose sign the blend
    // keeps.
    in.m_RootX.s = {-2.0f, 1.0f, 1.0f, 1.0f};
    const HumanPose base = MakePose(-1.0f);
    HumanPose out = base;
    HumanPoseOverrideBlend(out, in, 1.0f, FullMask());
    EXPECT_TRUE(Near4(in.m_RootX.t, out.m_RootX.t, 1e-6f));
    EXPECT_TRUE(SameRotation(in.m_RootX.q, out.m_RootX.q, 1e-6f));
    EXPECT_EQ(-2.0f, out.m_RootX.s.x) << "the input's sign";
    EXPECT_FLOAT_EQ(in.m_DoFArray[7], out.m_DoFArray[7]);

    out = base;
    HumanPoseOverrideBlend(out, in, 0.5f, FullMask());
    // The magnitudes blend as powers, √2 · √1.5 ≈ 1.73, and the result is positive because the
    // base's scale is.
    EXPECT_FLOAT_EQ(std::sqrt(2.0f * 1.5f), out.m_RootX.s.x) << "at one half the sign is the output's";
    // Muscles blend linearly: -0.97 and 1.03 meet at 0.03.
    EXPECT_FLOAT_EQ(0.5f * (base.m_DoFArray[3] + in.m_DoFArray[3]), out.m_DoFArray[3]);

    out = base;
    HumanPoseMask mask{};
    HumanPoseMaskSet(mask, human::kMaskFirstMuscleBit + 3, true);
    HumanPoseOverrideBlend(out, in, 0.5f, mask);
    // Unlike the masked copy, the blend leaves unselected parts as they were, even the
    // neighbouring muscle 4.
    EXPECT_TRUE(NearXform(base.m_RootX, out.m_RootX, 0.0f));
    EXPECT_EQ(base.m_DoFArray[4], out.m_DoFArray[4]);
    EXPECT_NE(base.m_DoFArray[3], out.m_DoFArray[3]);
}

TEST(HumanPoseTest, AdditiveBlendComposesTheScaledInput)
{
    const HumanPose in = MakePose(0.5f);
    const HumanPose base = MakePose(-1.0f);
    HumanPose out = base;
    HumanPoseAdditiveBlend(out, in, 1.0f, FullMask());
    HumanPose expected;
    // The base is the left operand: the input is applied in the base's frame, and rotations do not
    // commute, so the order matters.
    HumanPoseAdd(expected, base, in);
    ExpectSamePose(expected, out, 1e-6f);

    out = base;
    HumanPose scaled;
    // A partial weight scales the input first and then adds it, so the two simpler operations
    // together must give the same pose.
    HumanPoseScale(scaled, in, 0.3f);
    HumanPoseAdditiveBlend(out, in, 0.3f, FullMask());
    HumanPoseAdd(expected, base, scaled);
    ExpectSamePose(expected, out, 1e-6f);

    out = base;
    // An empty mask has to leave the pose exactly as it was, hence the zero tolerance.
    HumanPoseAdditiveBlend(out, in, 0.3f, HumanPoseMask{});
    ExpectSamePose(base, out, 0.0f);
}

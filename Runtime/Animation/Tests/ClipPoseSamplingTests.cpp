/*
 * Checks how a clip's curves become transforms and human poses. A normalized time is first turned
 * into clip time. From there one route samples a single transform straight from the clip, and the
 * other evaluates every curve into an array and fills a whole pose through the slot table. A third
 * fills the pose from the stored start values instead. The tests bind only a few slots each,
 * because much of the behaviour lies in what unbound slots give: zero for translations and
 * muscles, the identity for rotations.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Animation/Testing/ClipFixture.h"
#include "Runtime/Animation/Tests/KinetraTestSupport.h"
#include "Runtime/Animation/kinetra/ClipPoseSampling.h"
#include "Runtime/Animation/kinetra/MuscleCurveSlots.h"

using math::float4;
using math::xform;

namespace
{
const float4 kSampledIdentityQ{0.0f, 0.0f, 0.0f, 1.0f};
const float4 kSampledZero{0.0f, 0.0f, 0.0f, 0.0f};
const float4 kSampledOne{1.0f, 1.0f, 1.0f, 1.0f};
} // namespace

// The sum of time and offset splits into a cycle and a fraction u, and clip time is start + u *
// (stop - start). For 1.25 over 1 to 3 that is cycle 1, u 0.25 and time 1.5. Without loop u is
// clamped to 0..1 instead, so -2 clamps to 0, which reverse turns into 1.
TEST(ClipPoseSampling, NormalizedTimeBecomesClipTime)
{
    struct Case
    {
        bool loop;
        bool reverse;
        float normalizedTime;
        float cycleOffset;
        float start, stop;
        float u, clipTime, cycle;
    };
    const Case cases[] = {
        {true, false, 1.25f, 0.0f, 1.0f, 3.0f, 0.25f, 1.5f, 1.0f},
        // Without loop the offset is ignored, yet the cycle is the integer part of 1.75.
        {false, false, 1.25f, 0.5f, 1.0f, 3.0f, 1.0f, 3.0f, 1.0f},
        // A negative sum splits with its sign: before the start, cycle -0.
        {true, false, -0.25f, 0.0f, 1.0f, 3.0f, -0.25f, 0.5f, -0.0f},
        {true, true, 0.25f, 0.0f, 0.0f, 1.0f, 0.75f, 0.75f, 0.0f},
        {false, true, -2.0f, 0.0f, 0.0f, 2.0f, 1.0f, 2.0f, -2.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << c.normalizedTime << " loop " << c.loop << " reverse " << c.reverse);
        // Neither output is expected to be 9, so one that is left unwritten shows up.
        float u = 9.0f, cycle = 9.0f;
        EXPECT_FLOAT_EQ(c.clipTime, NormalizedToClipTime(c.normalizedTime, c.start, c.stop, c.cycleOffset,
                                                         c.loop, c.reverse, u, cycle));
        EXPECT_FLOAT_EQ(c.u, u);
        EXPECT_EQ(c.cycle, cycle);
        // 0 and -0 compare equal, so the sign of the cycle needs its own check.
        EXPECT_EQ(std::signbit(c.cycle), std::signbit(cycle));
    }
}

TEST(ClipPoseSampling, TransformsFromTheirSlotsWithDefaultsForMissingOnes)
{
    // Motion unbound; the root's T.x = 2u streamed, its rotation a quarter turn about Y held
    // by constants; goal 2's T.y dense; the other goals unbound.
    const float h = std::sqrt(0.5f);
    ClipFixtureBuilder builder;
    // The dense curve holds 0 and 1 at two samples per second, so at 0.25 s it is at frame 0.5 and
    // gives 0.5.
    builder.Polynomial(muscleslot::kRoot, 0, 0, 2, 0)
        .Dense(1, 0.0f, 2.0f, {0.0f, 1.0f})
        .Slot(muscleslot::Goal(2) + 1, ClipFixtureBuilder::kDense, 0)
        .ConstantSlot(muscleslot::kRoot + 4, 3.0f)
        .ConstantSlot(muscleslot::kRoot + 6, 3.0f);
    ClipFixture played(builder);
    const ClipMuscleConstant& clip = *played.muscle;

    xform x;
    // The scale has no curve. The mark of 5 shows that sampling resets it to 1 rather than leaving
    // it alone.
    x.s = {5.0f, 5.0f, 5.0f, 5.0f};
    SampleClipMotionX(x, clip, *played.memory, 0.25f);
    EXPECT_TRUE(NearXform(xform(), x, 0.0f));
    SampleClipRootX(x, clip, *played.memory, 0.25f);
    EXPECT_TRUE(Near4(float4{0.5f, 0.0f, 0.0f, 0.0f}, x.t, 1e-6f));
    EXPECT_TRUE(Near4(float4{0.0f, h, 0.0f, h}, x.q, 1e-6f));
    EXPECT_TRUE(Near4(kSampledOne, x.s, 0.0f));
    // x still holds the root's rotation here, so the identity below proves that unbound parts are
    // overwritten too.
    SampleClipGoalX(x, clip, *played.memory, 0.25f, 2);
    EXPECT_TRUE(Near4(float4{0.0f, 0.5f, 0.0f, 0.0f}, x.t, 1e-6f));
    EXPECT_TRUE(Near4(kSampledIdentityQ, x.q, 0.0f));
    for (int32_t goal : {0, 1, 3})
    {
        SampleClipGoalX(x, clip, *played.memory, 0.25f, goal);
        EXPECT_TRUE(NearXform(xform(), x, 0.0f)) << goal;
    }
}

// Bound components that are all 0 differ from missing ones: the default w of 1 does not apply, and
// dividing by the length would be 0 / 0.
TEST(ClipPoseSampling, ZeroRotationCurvesGiveTheIdentity)
{
    // Every rotation component of the motion and of goal 1 keyed to 0: no NaN, the identity.
    ClipFixtureBuilder builder;
    for (int32_t i = 3; i < 7; ++i)
    {
        builder.ConstantSlot(muscleslot::kMotion + i, 0.0f);
        builder.ConstantSlot(muscleslot::Goal(1) + i, 0.0f);
        // Only z of the root is non-zero. (0, 0, -2, 0) normalises to (0, 0, -1, 0), keeping its
        // sign.
        builder.ConstantSlot(muscleslot::kRoot + i, i == 5 ? -2.0f : 0.0f);
    }
    ClipFixture played(builder);
    const ClipMuscleConstant& clip = *played.muscle;
    xform x;
    SampleClipMotionX(x, clip, *played.memory, 0.5f);
    EXPECT_TRUE(SameBytes(kSampledIdentityQ, x.q));
    SampleClipGoalX(x, clip, *played.memory, 0.5f, 1);
    EXPECT_TRUE(SameBytes(kSampledIdentityQ, x.q));
    // A non-zero rotation still normalises.
    SampleClipRootX(x, clip, *played.memory, 0.5f);
    EXPECT_TRUE(Near4(float4{0.0f, 0.0f, -1.0f, 0.0f}, x.q, 1e-6f));

    // The same clip through the other route, which has to treat the zero rotation alike. The array
    // needs room for every curve of the clip.
    std::vector<float> values(played.clip->GetCurveCount());
    EvaluateClip(*played.clip, 0.5f, *played.memory, values.data());
    HumanPose pose;
    ClipValuesToHumanPose(clip, values.data(), pose);
    EXPECT_TRUE(SameBytes(kSampledIdentityQ, pose.m_GoalArray[1].m_X.q));
    EXPECT_TRUE(Near4(float4{0.0f, 0.0f, -1.0f, 0.0f}, pose.m_RootX.q, 1e-6f));
}

TEST(ClipPoseSampling, ValuesAndStartValuesFillThePose)
{
    // Curves: root T.y, goal 3 T.z and Q.x, muscle 0, muscle 51, left finger 0 and right
    // finger 19, in that order; their values 1..7, their start values 11..17.
    ClipFixtureBuilder builder;
    // The position in this list is also the curve index, since the constants are added in this
    // order. The values and the deltas below rely on it.
    const int32_t slots[] = {muscleslot::kRoot + 1,
                             muscleslot::Goal(3) + 2,
                             muscleslot::Goal(3) + 3,
                             muscleslot::kFirstMuscle,
                             muscleslot::kFirstMuscle + 51,
                             muscleslot::kFirstLeftFinger,
                             muscleslot::kFirstRightFinger + 19};
    std::vector<float> values;
    std::vector<ValueDelta> deltas;
    for (int32_t i = 0; i < 7; ++i)
    {
        builder.ConstantSlot(slots[i], float(i + 1));
        values.push_back(float(i + 1));
        // The stop value is -1 throughout, so a pose filled from stops instead of starts would
        // fail.
        deltas.push_back({float(i + 11), -1.0f});
    }
    builder.Deltas(deltas);
    ClipFixture fixture(builder);
    const ClipMuscleConstant& clip = *fixture.muscle;

    // Parts the clip does not write keep their marks.
    HumanPose marked;
    marked.m_LookAtPosition = {1.0f, 2.0f, 3.0f, 0.0f};
    marked.m_LookAtWeight = {0.5f, 0.5f, 0.5f, 0.5f};
    marked.m_GoalArray[3].m_WeightT = 0.25f;
    marked.m_GoalArray[0].m_WeightR = 0.75f;
    marked.m_GoalArray[3].m_X.s = {2.0f, 2.0f, 2.0f, 2.0f};
    marked.m_LeftHandPose.m_GrabX.t = {4.0f, 0.0f, 0.0f, 0.0f};
    marked.m_RightHandPose.m_Grab = 0.5f;
    marked.m_LeftHandPose.m_InOut = -0.5f;
    // This mark and the root scale below are the exceptions: both get overwritten, the unbound
    // muscle with 0 and the scale with 1.
    marked.m_DoFArray[7] = 9.0f;
    marked.m_RootX.s = {3.0f, 3.0f, 3.0f, 3.0f};

    for (bool start : {false, true})
    {
        SCOPED_TRACE(start ? "start values" : "values");
        // Each pass starts from a fresh copy, so the second cannot pass on results of the first.
        HumanPose pose = marked;
        if (start)
            ClipStartValuesToHumanPose(clip, clip.m_ValueArrayDelta.Get(), clip.m_ValueArrayDeltaCount, pose);
        else
            ClipValuesToHumanPose(clip, values.data(), pose);
        const float base = start ? 10.0f : 0.0f;
        EXPECT_TRUE(Near4(float4{0.0f, base + 1.0f, 0.0f, 0.0f}, pose.m_RootX.t, 0.0f));
        EXPECT_TRUE(Near4(kSampledIdentityQ, pose.m_RootX.q, 0.0f));
        EXPECT_TRUE(Near4(kSampledOne, pose.m_RootX.s, 0.0f));
        EXPECT_TRUE(Near4(float4{0.0f, 0.0f, base + 2.0f, 0.0f}, pose.m_GoalArray[3].m_X.t, 0.0f));
        // Only x of this rotation is bound and w falls back to 1. The values give (3, 0, 0, 1) /
        // sqrt(10), the start values (13, 0, 0, 1) / sqrt(170).
        const float qx = base + 3.0f;
        const float length = std::sqrt(qx * qx + 1.0f);
        EXPECT_TRUE(Near4(float4{qx / length, 0.0f, 0.0f, 1.0f / length}, pose.m_GoalArray[3].m_X.q, 1e-6f));
        EXPECT_EQ(base + 4.0f, pose.m_DoFArray[0]);
        EXPECT_EQ(base + 5.0f, pose.m_DoFArray[51]);
        EXPECT_EQ(0.0f, pose.m_DoFArray[7]);
        EXPECT_EQ(base + 6.0f, pose.m_LeftHandPose.m_DoFArray[0]);
        EXPECT_EQ(base + 7.0f, pose.m_RightHandPose.m_DoFArray[19]);
        for (int32_t goal = 0; goal < 3; ++goal)
        {
            EXPECT_TRUE(Near4(kSampledZero, pose.m_GoalArray[goal].m_X.t, 0.0f));
            EXPECT_TRUE(Near4(kSampledIdentityQ, pose.m_GoalArray[goal].m_X.q, 0.0f));
        }
        // A goal keeps the scale it had, whereas the root's scale was reset to 1 above.
        EXPECT_TRUE(Near4(marked.m_GoalArray[3].m_X.s, pose.m_GoalArray[3].m_X.s, 0.0f));
        EXPECT_EQ(0.25f, pose.m_GoalArray[3].m_WeightT);
        EXPECT_EQ(0.75f, pose.m_GoalArray[0].m_WeightR);
        EXPECT_TRUE(Near4(marked.m_LookAtPosition, pose.m_LookAtPosition, 0.0f));
        EXPECT_TRUE(Near4(marked.m_LookAtWeight, pose.m_LookAtWeight, 0.0f));
        EXPECT_TRUE(NearXform(marked.m_LeftHandPose.m_GrabX, pose.m_LeftHandPose.m_GrabX, 0.0f));
        EXPECT_EQ(0.5f, pose.m_RightHandPose.m_Grab);
        EXPECT_EQ(-0.5f, pose.m_LeftHandPose.m_InOut);
    }

    // Curves past the stored deltas read as missing.
    HumanPose pose;
    // With three deltas, curves 0 to 2 are covered. The root's T.y is curve 0 and gives 11, while
    // muscle 0 is curve 3 and falls back to 0.
    ClipStartValuesToHumanPose(clip, clip.m_ValueArrayDelta.Get(), 3, pose);
    EXPECT_EQ(11.0f, pose.m_RootX.t.y);
    EXPECT_EQ(0.0f, pose.m_DoFArray[0]);
}

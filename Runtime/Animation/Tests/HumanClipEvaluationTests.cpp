/*
 * Plays small built clips through the human clip evaluation and compares root motion, pose and
 * target with transforms rebuilt from direct samples. A test configures a builder, makes a fixture
 * from it and evaluates one time step, which yields the motion and a pose relative to that motion.
 * One builder binds motion curves and the other leaves the motion to be derived from the body, so
 * both sources are covered. The fixture's memory carries streamed sampling state from call to
 * call, so a test that inspects it must read it before sampling again.
 */
#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Animation/Testing/ClipFixture.h"
#include "Runtime/Animation/Tests/KinetraTestSupport.h"
#include "Runtime/Animation/kinetra/ClipPoseSampling.h"
#include "Runtime/Animation/kinetra/HumanClipEvaluation.h"
#include "Runtime/Animation/kinetra/MuscleCurveSlots.h"

using math::float4;
using math::xform;

namespace
{
struct Played
{
    MotionOutput output;
    HumanPose pose;
};

// What the pipeline does for one clip: sample its curves at the current time, the previous
// root and feet, then the human evaluation.
Played Play(ClipFixture& clip, const ClipEvaluationInput& input)
{
    // The reference points into the fixture's own constant, so the fixture has to stay alive while
    // this runs.
    const ClipMuscleConstant& muscle = *clip.muscle;
    float u, cycle;
    // The input time may lie past 1, as 1.1 does in the wrap test, and is mapped to a clip time
    // here. The results u and cycle are required by the call but not needed afterwards.
    const float time = NormalizedToClipTime(input.time, muscle.m_StartTime, muscle.m_StopTime,
                                            muscle.m_CycleOffset + input.cycleOffset, muscle.m_LoopTime,
                                            input.reverse, u, cycle);
    // The one extra element keeps data() pointing at real storage even when a clip has no curves.
    std::vector<float> values(GetClipCurveCount(muscle) + 1, 0.0f);
    EvaluateClip(*clip.clip, time, *clip.memory, values.data());
    Played played;
    // The evaluation receives this same output, already holding the previous root and feet, so
    // this call has to come first.
    SamplePreviousRootAndFeet(muscle, input, played.output, *clip.memory);
    EvaluateHumanClip(muscle, input, values.data(), played.output, played.pose, *clip.memory);
    return played;
}

// Both times are normalized and may pass 1, so Between(0.9, 1.1) crosses the loop seam. The other
// fields keep their defaults; tests set mirror and target values on the result.
ClipEvaluationInput Between(float previous, float current)
{
    ClipEvaluationInput input;
    input.previousTime = previous;
    input.time = current;
    return input;
}

// a⁻¹ · b without scale.
xform InverseTimes(const xform& a, const xform& b)
{
    xform d;
    // The conjugate equals the inverse for unit quaternions, so a.q must be normalised.
    const float4 conj = Conjugate(a.q);
    // The offset is taken in the outer space and then turned into a's frame; its w stays 0 because
    // it is a direction and not a quaternion.
    d.t = math::QuatRotate(conj, float4{b.t.x - a.t.x, b.t.y - a.t.y, b.t.z - a.t.z, 0.0f});
    d.q = math::normalise(math::QuatMul(conj, b.q));
    return d;
}

// Places b inside a's frame. With unit scales, Times(a, InverseTimes(a, b)) gives b back.
xform Times(const xform& a, const xform& b)
{
    return math::XformMul(a, b);
}

// All seven motion slots bound: moving (2u, 0, -u) and turning about a tilted axis; a body
// at 1 m.
ClipFixtureBuilder WithMotion()
{
    ClipFixtureBuilder builder;
    // The last argument is the constant term and the one before it the slope, so 0, 0, 2, 0 is 2u
    // and 0, 0, 0, 1 is a steady 1.
    builder.Polynomial(muscleslot::kMotion, 0, 0, 2, 0)
        .Polynomial(muscleslot::kMotion + 1, 0, 0, 0, 0)
        .Polynomial(muscleslot::kMotion + 2, 0, 0, -1, 0)
        .Polynomial(muscleslot::kMotion + 3, 0, 0, 0.2f, 0)
        .Polynomial(muscleslot::kMotion + 4, 0, 0, 0.4f, 0)
        .Polynomial(muscleslot::kMotion + 5, 0, 0, 0, 0)
        .Polynomial(muscleslot::kMotion + 6, 0, 0, 0, 1)
        .Polynomial(muscleslot::kRoot + 1, 0, 0, 0, 1)
        .Polynomial(muscleslot::kRoot + 0, 0, 0, 0.5f, 0)
        .Span(0.0f, 1.0f)
        .Loop();
    // Start and stop have to agree with the curves at u = 0 and u = 1, because the wrap and target
    // tests use them in place of samples. At u = 1 the curves give x = 2, z = -1 and rotation
    // (0.2, 0.4, 0, 1) before normalising; at u = 0 they give the identity that start holds by
    // default.
    xform start, stop;
    stop.t = {2.0f, 0.0f, -1.0f, 0.0f};
    stop.q = math::normalise(float4{0.2f, 0.4f, 0.0f, 1.0f});
    builder.MotionStartStop(start, stop);
    return builder;
}

// A body moving along x at 1 m, tilted and turned; the left foot 0.9 m below it.
ClipFixtureBuilder BodyOnly()
{
    ClipFixtureBuilder builder;
    // At u = 0.5 the body stands at x = 0.5, and the two hand goal curves give x = 0.4 and -0.4.
    // No motion slot is bound, so the root motion has to come from the body.
    builder.Polynomial(muscleslot::kRoot + 0, 0, 0, 1, 0)
        .Polynomial(muscleslot::kRoot + 1, 0, 0, 0, 1)
        .Polynomial(muscleslot::kRoot + 3, 0, 0, 0, 0.1f)
        .Polynomial(muscleslot::kRoot + 4, 0, 0, 0, 0.3f)
        .Polynomial(muscleslot::kRoot + 5, 0, 0, 0, 0.2f)
        .Polynomial(muscleslot::kRoot + 6, 0, 0, 0, 1)
        .Polynomial(muscleslot::Goal(0) + 1, 0, 0, 0, -0.9f)
        .Polynomial(muscleslot::kFirstMuscle + 3, 0, 0, 0.5f, 0.1f)
        .Polynomial(muscleslot::Goal(2) + 0, 0, 0, 0.2f, 0.3f)
        .Polynomial(muscleslot::Goal(3) + 0, 0, 0, -0.2f, -0.3f)
        .Span(0.0f, 1.0f);
    return builder;
}

// Compares muscles, goal transforms and the root. Goal weights, look-at values and finger poses
// are outside this comparison.
bool SamePose(const HumanPose& a, const HumanPose& b, float tolerance)
{
    for (int32_t i = 0; i < HumanPose::kDoFCount; ++i)
        if (std::fabs(a.m_DoFArray[i] - b.m_DoFArray[i]) > tolerance)
            return false;
    for (int32_t k = 0; k < HumanPose::kGoalCount; ++k)
        if (!NearXform(a.m_GoalArray[k].m_X, b.m_GoalArray[k].m_X, tolerance))
            return false;
    return NearXform(a.m_RootX, b.m_RootX, tolerance);
}
} // namespace

TEST(HumanClipEvaluationTest, MotionCurvesCarryTheRootMotion)
{
    ClipFixture clip(WithMotion());
    const Played played = Play(clip, Between(0.25f, 0.5f));
    xform sampled, previous, body;
    SampleClipMotionX(sampled, *clip.muscle, *clip.memory, 0.5f);
    SampleClipMotionX(previous, *clip.muscle, *clip.memory, 0.25f);
    SampleClipRootX(body, *clip.muscle, *clip.memory, 0.5f);
    EXPECT_TRUE(NearXform(sampled, played.output.m_MotionX, 1e-6f));
    // The tilted axis survives in the motion; a motion projected from the body would have zero
    // here.
    EXPECT_NE(0.0f, played.output.m_MotionX.q.x);
    // The pose root is the body seen from the motion, and the step is the current motion seen from
    // the previous one.
    EXPECT_TRUE(NearXform(InverseTimes(sampled, body), played.pose.m_RootX, 1e-5f));
    EXPECT_TRUE(NearXform(InverseTimes(previous, sampled), played.output.m_DX, 1e-5f));
}

TEST(HumanClipEvaluationTest, WithoutMotionCurvesTheProjectedBodyCarriesIt)
{
    ClipFixture clip(BodyOnly());
    const Played played = Play(clip, Between(0.25f, 0.5f));
    const xform& motion = played.output.m_MotionX;
    // The body is tilted about x and z as well, but the motion keeps just the turn about y.
    EXPECT_EQ(0.0f, motion.q.x);
    EXPECT_EQ(0.0f, motion.q.z);
    EXPECT_NEAR(0.5f, motion.t.x, 1e-6f);
    // The motion takes the body's whole translation here, height included, so nothing is left for
    // the pose root.
    EXPECT_TRUE(Near4(float4{}, played.pose.m_RootX.t, 1e-6f));
    // A quaternion and its negative are the same rotation; the step is expected in the form whose
    // w is not negative.
    EXPECT_GE(played.output.m_DX.q.w, 0.0f);

    ClipFixtureBuilder builder = BodyOnly();
    builder.settings.m_HeightFromFeet = true;
    builder.settings.m_KeepOriginalPositionY = false;
    ClipFixture onFeet(builder);
    const Played standing = Play(onFeet, Between(0.25f, 0.5f));
    // The foot is 0.9 m below the tilted body along the body's rotated down axis.
    xform body, foot;
    SampleClipRootX(body, *onFeet.muscle, *onFeet.memory, 0.5f);
    SampleClipGoalX(foot, *onFeet.muscle, *onFeet.memory, 0.5f, 0);
    // The normalised body rotation leaves about 0.912 of the 0.9 m offset along y, so the foot
    // stands near 1 - 0.821 = 0.179.
    const float footHeight = Times(body, foot).t.y;
    // Makes sure the foot height differs from the body's 1 m, or the next check could not tell the
    // two apart.
    EXPECT_LT(footHeight, 1.0f);
    EXPECT_NEAR(footHeight, standing.output.m_MotionX.t.y, 1e-6f);
    // The root translation is stored in the motion's frame, so it is rotated out before its y,
    // about 0.821, is compared.
    EXPECT_NEAR(1.0f - footHeight, math::QuatRotate(standing.output.m_MotionX.q, standing.pose.m_RootX.t).y,
                1e-5f);
}

TEST(HumanClipEvaluationTest, TheLoopSeamStartsAtNothing)
{
    ClipFixtureBuilder builder = BodyOnly();
    builder.Loop();
    builder.settings.m_DeltaPose.m_DoFArray[3] = 0.4f;
    builder.settings.m_DeltaPose.m_RootX.t = {0.3f, 0.1f, 0.0f, 0.0f};
    builder.settings.m_DeltaPose.m_GoalArray[2].m_X.q = math::normalise(float4{0.0f, 0.3f, 0.0f, 1.0f});
    // Built before the flag is set, so both clips hold the same delta pose and differ in loop
    // blending alone.
    ClipFixture plain(builder);
    builder.settings.m_LoopBlend = true;
    ClipFixture seamed(builder);
    // At time 0 the blended share of the delta pose is zero, so the two clips must agree although
    // the delta is large.
    const Played a = Play(plain, Between(0.0f, 0.0f)), b = Play(seamed, Between(0.0f, 0.0f));
    EXPECT_TRUE(SamePose(a.pose, b.pose, 1e-6f));
    EXPECT_TRUE(NearXform(a.output.m_PrevLeftFootX, b.output.m_PrevLeftFootX, 1e-6f));
    // Later in the cycle the seam adds its share of the delta pose's muscles.
    const Played late = Play(seamed, Between(0.5f, 0.75f)), lateA = Play(plain, Between(0.5f, 0.75f));
    // At 0.75 of the cycle the share is 0.75 · 0.4 = 0.3 on top of the plain clip's muscle value.
    EXPECT_NEAR(lateA.pose.m_DoFArray[3] + 0.75f * 0.4f, late.pose.m_DoFArray[3], 1e-6f);
}

TEST(HumanClipEvaluationTest, MirrorCancelsAndSwapsTheHandTargets)
{
    ClipFixtureBuilder builder = BodyOnly();
    ClipFixture plain(builder);
    builder.settings.m_Mirror = true;
    ClipFixture mirroredClip(builder);
    ClipEvaluationInput input = Between(0.25f, 0.5f);
    input.targetIndex = 4;
    input.targetTime = 0.5f;
    const Played reference = Play(plain, input);
    input.mirror = true;
    // The clip's mirror setting and the input's mirror cancel. The tolerance of zero requires the
    // unmirrored values themselves, not the result of mirroring twice, which could round.
    const Played twice = Play(mirroredClip, input);
    EXPECT_TRUE(SamePose(reference.pose, twice.pose, 0.0f));
    EXPECT_TRUE(NearXform(reference.output.m_TargetX, twice.output.m_TargetX, 0.0f));

    // The input still has mirror set here, so this is a single mirroring of the plain clip with
    // target 4. It must equal the reflection of target 5 played without mirroring.
    const Played mirrored = Play(plain, input);
    input.mirror = false;
    input.targetIndex = 5;
    const xform right = Play(plain, input).output.m_TargetX;
    const float4& q = right.q;
    EXPECT_NEAR(-right.t.x, mirrored.output.m_TargetX.t.x, 1e-6f);
    // A reflected hand rotation swaps components as well as signs, the same (-y, -x, w, z) pattern
    // that mirroring a pose gives its hand goals.
    EXPECT_TRUE(Near4(math::normalise(float4{-q.y, -q.x, q.w, q.z}), mirrored.output.m_TargetX.q, 1e-6f));
}

TEST(HumanClipEvaluationTest, TheTargetAtTheStopSamplesNothing)
{
    ClipFixture clip(WithMotion());
    ClipEvaluationInput input = Between(0.25f, 0.5f);
    input.targetIndex = 0;
    input.targetTime = 1.0f;
    const Played played = Play(clip, input);
    // The streamed cache stands where the current time left it: the stop was not sampled.
    const float cacheTime = clip.memory->m_StreamedClipMemory.m_Time;
    xform current, probe;
    // Sampling at the current time leaves the cached time as it was, while sampling the stop below
    // moves it. Together they show that the cached time would have revealed a sample taken at the
    // stop.
    SampleClipMotionX(current, *clip.muscle, *clip.memory, 0.5f);
    EXPECT_EQ(cacheTime, clip.memory->m_StreamedClipMemory.m_Time);
    SampleClipMotionX(probe, *clip.muscle, *clip.memory, 1.0f);
    EXPECT_NE(cacheTime, clip.memory->m_StreamedClipMemory.m_Time);
    // The target is the stored stop transform seen from the current motion, so no curve has to be
    // read at 1.
    EXPECT_TRUE(NearXform(InverseTimes(current, clip.muscle->m_MotionStopX), played.output.m_TargetX, 1e-5f));
}

TEST(HumanClipEvaluationTest, AForwardWrapComposesTheRestWithTheStart)
{
    ClipFixture clip(WithMotion());
    const Played played = Play(clip, Between(0.9f, 1.1f));
    xform previous, current;
    SampleClipMotionX(previous, *clip.muscle, *clip.memory, 0.9f);
    SampleClipMotionX(current, *clip.muscle, *clip.memory, 0.1f);
    // The step runs from 0.9 to the stop and then from the start to 0.1. Comparing the two samples
    // directly would go from x = 1.8 back to 0.2, a jump backwards.
    const xform expected = Times(InverseTimes(previous, clip.muscle->m_MotionStopX),
                                 InverseTimes(clip.muscle->m_MotionStartX, current));
    EXPECT_TRUE(NearXform(expected, played.output.m_DX, 1e-5f));
}

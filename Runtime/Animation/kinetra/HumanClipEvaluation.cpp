/*
 * Turns one clip's sampled values into a human pose relative to the clip's motion, together with
 * the motion step, the previous feet and a match target. Motion comes from the clip's motion
 * curves or, without them, from projecting the body. Looping clips with blending get a growing
 * share of the start-to-stop difference, which closes the seam. All of this is computed
 * unmirrored, and mirroring is applied last. The output's previous root and feet are read as well
 * as written, so the caller must fill them before each call.
 */
#include "Runtime/Animation/kinetra/HumanClipEvaluation.h"

#include <algorithm>

#include "Runtime/Animation/kinetra/ClipPoseSampling.h"
#include "Runtime/Animation/kinetra/HumanPoseOps.h"
#include "Runtime/Animation/kinetra/HumanTraits.h"
#include "Runtime/Animation/kinetra/KinetraMath.h"
#include "Runtime/Animation/kinetra/MuscleCurveSlots.h"
#include "Runtime/Animation/kinetra/RootMotionMath.h"

using math::float4;
using math::vec4;
using math::xform;
using rootmotion::Delta;

namespace
{
// Target indices: 0 is the root motion, 1 the body, and from 2 on the goals, so target 3 is goal
// 1.
constexpr int32_t kTargetRoot = 0;
constexpr int32_t kTargetBody = 1;
constexpr int32_t kTargetFirstGoal = 2;

xform Mul(const xform& a, const xform& b)
{
    return math::XformMul(a, b);
}

// The translation is negated, turned by the inverse rotation and divided by the scale, undoing the
// transform's steps in reverse.
xform Inverse(const xform& b)
{
    const vec4 conj = math::QuatConj(math::Load(b.q));
    const vec4 inverseScale = math::rcp(math::Load(b.s));
    xform inverse;
    inverse.t = math::Store(
        _mm_mul_ps(_mm_sub_ps(_mm_setzero_ps(), math::QuatRotate(conj, math::Load(b.t))), inverseScale));
    inverse.q = math::Store(conj);
    inverse.s = math::Store(inverseScale);
    return inverse;
}

// (w t, normalise(w q.xyz, q.w)).
xform Weighted(const xform& x, float w)
{
    // Scaling only the quaternion's xyz and normalising blends from no rotation towards the full
    // one: weight 0 leaves just w, weight 1 gives x's own rotation. The scale isn't weighted and
    // keeps the default of a new xform.
    xform weighted;
    const vec4 weight = math::Splat(w);
    weighted.t = math::Store(_mm_mul_ps(weight, math::Load(x.t)));
    const vec4 q = math::Load(x.q);
    weighted.q = math::Store(math::normalise(math::SelectW(_mm_mul_ps(weight, q), q)));
    return weighted;
}

// The body with its height lowered to its feet's when one is below it.
xform OnFeet(const xform& body, const xform& leftFoot, const xform& rightFoot)
{
    xform lowered = body;
    // The feet must be in the same space as the body, which is why callers multiply them by the
    // body first.
    lowered.t.y = std::min({body.t.y, leftFoot.t.y, rightFoot.t.y});
    return lowered;
}

// Reflects left and right: X changes sign in the position, and the turns about Y and Z are
// reversed.
void MirrorLikeRoot(xform& x)
{
    x.t.x = -x.t.x;
    x.q.y = -x.q.y;
    x.q.z = -x.q.z;
}

// The rotation equals that of MirrorLikeRoot followed by a half turn about the foot's own Y axis:
// (x, -y, -z, w) times (0, 1, 0, 0) is (z, w, x, y).
void MirrorFoot(xform& x)
{
    x.t.x = -x.t.x;
    const float4 q = x.q;
    x.q = math::normalise(float4{q.z, q.w, q.x, q.y});
}

// As for the foot, but with the half turn about the hand's own Z axis: (x, -y, -z, w) times (0, 0,
// 1, 0) is (-y, -x, w, z).
void MirrorHand(xform& x)
{
    x.t.x = -x.t.x;
    const float4 q = x.q;
    x.q = math::normalise(float4{-q.y, -q.x, q.w, q.z});
}

// Bundles what the steps of one evaluation share. It holds references, so it must not outlive the
// call. Without a seam its share functions return a default xform, so callers can multiply by them
// unconditionally.
struct Evaluation
{
    const ClipMuscleConstant& clip;
    ClipMemory& memory;
    bool motionCurves;
    bool seam;

    // The motion a body stands for: the clip's motion at a time, or the projected body.
    xform BodyMotion(const xform& body, const xform& leftFoot, const xform& rightFoot) const
    {
        const xform placed = clip.m_HeightFromFeet ? OnFeet(body, leftFoot, rightFoot) : body;
        return rootmotion::Project(placed, clip.m_StartX, clip);
    }
    xform SeamShare(const xform& delta, float u) const { return seam ? Weighted(delta, u) : xform(); }
    xform DeltaGoal(int32_t goal, float u) const
    {
        return seam ? Weighted(clip.m_DeltaPose.m_GoalArray[goal].m_X, u) : xform();
    }
    xform Goal(int32_t goal, float time) const
    {
        xform x;
        SampleClipGoalX(x, clip, memory, time, goal);
        return x;
    }
};
} // namespace

void ComposeWithInverse(xform& out, const xform& a, const xform& b)
{
    // The product is complete before it is assigned, so out may be the same object as a or b.
    out = Mul(a, Inverse(b));
}

void EvaluateHumanClip(const ClipMuscleConstant& clip, const ClipEvaluationInput& input, const float* values,
                       MotionOutput& output, HumanPose& pose, ClipMemory& memory)
{
    const rootmotion::ClipTimes times = rootmotion::ToClipTimes(clip, input);
    // The clip's own mirror and the requested one cancel each other when both are set.
    const bool mirror = clip.m_Mirror != input.mirror;
    int32_t targetIndex = input.targetIndex;
    // Goals come in left and right pairs, so flipping the lowest bit swaps 2 with 3 and 4 with 5.
    // The opposite side is evaluated here and reflected at the end.
    if (mirror && targetIndex >= kTargetFirstGoal)
        targetIndex ^= 1;
    const Evaluation evaluation{clip, memory, ClipHasMotionCurves(clip), clip.m_LoopTime && clip.m_LoopBlend};

    ClipValuesToHumanPose(clip, values, pose);
    // Copies of the clip's body and goals, kept because the pose is overwritten below while they
    // are still needed.
    const xform body = pose.m_RootX;
    xform goals[human::kGoalCount];
    for (int32_t k = 0; k < human::kGoalCount; ++k)
        goals[k] = pose.m_GoalArray[k].m_X;

    const xform& start = clip.m_StartX;
    // The delta pose carries the stop pose onto the start pose, so start times its inverse gives
    // the stop body without sampling the clip. The feet are found relative to the body first and
    // then placed by stop, which must therefore be ready.
    xform stop, stopLeft, stopRight;
    ComposeWithInverse(stop, start, clip.m_DeltaPose.m_RootX);
    ComposeWithInverse(stopLeft, clip.m_LeftFootStartX, clip.m_DeltaPose.m_GoalArray[0].m_X);
    ComposeWithInverse(stopRight, clip.m_RightFootStartX, clip.m_DeltaPose.m_GoalArray[1].m_X);
    stopLeft = Mul(stop, stopLeft);
    stopRight = Mul(stop, stopRight);

    xform previousM, currentM, startM, stopM;
    if (evaluation.motionCurves)
    {
        SampleClipMotionX(previousM, clip, memory, times.previous);
        SampleClipMotionX(currentM, clip, memory, times.current);
        startM = clip.m_MotionStartX;
        stopM = clip.m_MotionStopX;
    }
    else
    {
        currentM = evaluation.BodyMotion(body, Mul(body, goals[0]), Mul(body, goals[1]));
        // The body and feet at the previous time, as the caller left them in the output.
        const xform& previousBody = output.m_PrevRootX;
        previousM = evaluation.BodyMotion(previousBody, Mul(previousBody, output.m_PrevLeftFootX),
                                          Mul(previousBody, output.m_PrevRightFootX));
        startM = evaluation.BodyMotion(start, Mul(start, clip.m_LeftFootStartX),
                                       Mul(start, clip.m_RightFootStartX));
        stopM = evaluation.BodyMotion(stop, stopLeft, stopRight);
    }
    output.m_MotionX = currentM;
    const xform delta = rootmotion::MotionDelta(clip, input, times, previousM, currentM, startM, stopM);
    // A step taken from the projected body is reduced by AboutYOnly, while motion curves keep
    // their whole step.
    output.m_DX = evaluation.motionCurves ? delta : rootmotion::AboutYOnly(delta);

    // Compares the body relative to the motion at the stop with the same at the start; this is the
    // root's part of the seam.
    const xform seamDelta = Delta(Delta(stopM, stop), Delta(startM, start));
    if (evaluation.seam)
    {
        HumanPose seamPose;
        // The share follows the position in the clip: none of the delta at 0, half at 0.5 and all
        // of it at 1.
        HumanPoseScale(seamPose, clip.m_DeltaPose, times.currentU);
        for (int32_t i = 0; i < HumanPose::kDoFCount; ++i)
            pose.m_DoFArray[i] += seamPose.m_DoFArray[i];
        for (int32_t i = 0; i < HandPose::kDoFCount; ++i)
        {
            pose.m_LeftHandPose.m_DoFArray[i] += seamPose.m_LeftHandPose.m_DoFArray[i];
            pose.m_RightHandPose.m_DoFArray[i] += seamPose.m_RightHandPose.m_DoFArray[i];
        }
    }

    // Re-expresses the body relative to the current motion, so the motion isn't contained twice,
    // in the pose and in the step.
    const xform root = Mul(Delta(currentM, body), evaluation.SeamShare(seamDelta, times.currentU));
    pose.m_RootX = root;
    for (int32_t k = 0; k < human::kGoalCount; ++k)
    {
        xform& goal = pose.m_GoalArray[k].m_X;
        goal = Mul(root, goals[k]);
        goal.q = math::Store(
            math::normalise(math::QuatMul(math::QuatMul(math::Load(root.q), math::Load(goals[k].q)),
                                          math::Load(evaluation.DeltaGoal(k, times.currentU).q))));
    }

    // Gives the previous feet the same treatment at the previous time. They change from body space
    // to motion space here, so previousM had to be computed before this.
    const xform previousRoot =
        Mul(Delta(previousM, output.m_PrevRootX), evaluation.SeamShare(seamDelta, times.previousU));
    output.m_PrevLeftFootX =
        Mul(Mul(previousRoot, output.m_PrevLeftFootX), evaluation.DeltaGoal(0, times.previousU));
    output.m_PrevRightFootX =
        Mul(Mul(previousRoot, output.m_PrevRightFootX), evaluation.DeltaGoal(1, times.previousU));

    xform target;
    // The end of the clip reuses the stop transforms with the full seam share and needs no time
    // conversion.
    if (input.targetTime == 1.0f)
    {
        const xform stopBody = Mul(stop, evaluation.SeamShare(seamDelta, 1.0f));
        if (targetIndex == kTargetRoot)
            target = stopM;
        else if (targetIndex == kTargetBody)
            target = stopBody;
        else
        {
            const int32_t k = targetIndex - kTargetFirstGoal;
            target = Mul(Mul(stopBody, evaluation.Goal(k, clip.m_StopTime)), evaluation.DeltaGoal(k, 1.0f));
        }
    }
    else
    {
        float u, cycle;
        const float time = NormalizedToClipTime(input.targetTime, clip.m_StartTime, clip.m_StopTime,
                                                clip.m_CycleOffset + input.cycleOffset, clip.m_LoopTime,
                                                input.reverse, u, cycle);
        xform bodyAt;
        // The body is sampled unless the target is the root and motion curves supply it directly.
        if (targetIndex != kTargetRoot || !evaluation.motionCurves)
            SampleClipRootX(bodyAt, clip, memory, time);
        if (targetIndex == kTargetRoot && evaluation.motionCurves)
            SampleClipMotionX(target, clip, memory, time);
        else if (targetIndex == kTargetRoot)
            target = evaluation.BodyMotion(bodyAt, Mul(bodyAt, evaluation.Goal(0, time)),
                                           Mul(bodyAt, evaluation.Goal(1, time)));
        else
        {
            target = Mul(bodyAt, evaluation.SeamShare(seamDelta, u));
            if (targetIndex != kTargetBody)
            {
                const int32_t k = targetIndex - kTargetFirstGoal;
                target = Mul(Mul(target, evaluation.Goal(k, time)), evaluation.DeltaGoal(k, u));
            }
        }
    }
    // The target is given relative to the current motion, like the pose.
    output.m_TargetX = Delta(currentM, target);

    if (!mirror)
        return;
    HumanPoseMirror(pose);
    MirrorLikeRoot(output.m_DX);
    // Left and right trade places first, then each foot is reflected.
    std::swap(output.m_PrevLeftFootX, output.m_PrevRightFootX);
    MirrorFoot(output.m_PrevLeftFootX);
    MirrorFoot(output.m_PrevRightFootX);
    // The flip of the index above stays within a pair, so it still tells the body, feet and hands
    // apart.
    if (targetIndex <= kTargetBody)
        MirrorLikeRoot(output.m_TargetX);
    else if (targetIndex <= kTargetFirstGoal + 1)
        MirrorFoot(output.m_TargetX);
    else
        MirrorHand(output.m_TargetX);
}

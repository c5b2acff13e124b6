/*
 * Computes how far a clip moves its root between the previous and the current frame. Both
 * normalized times become clip times, the motion transform is sampled at each, and Project puts
 * these samples and the clip's start and stop into one common frame, set by the clip's options.
 * MotionDelta then joins them, going through the clip's ends when the loop wrapped, and AboutYOnly
 * reduces the result to a turn about Y. SamplePreviousRootAndFeet uses only the time conversion
 * and samples the body root and feet directly.
 */
#include "Runtime/Animation/kinetra/ClipRootMotion.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Animation/kinetra/ClipPoseSampling.h"
#include "Runtime/Animation/kinetra/HumanTraits.h"
#include "Runtime/Animation/kinetra/KinetraMath.h"
#include "Runtime/Animation/kinetra/MuscleCurveSlots.h"
#include "Runtime/Animation/kinetra/RootMotionMath.h"

using math::float4;
using math::vec4;
using math::xform;

namespace
{
// Just below π/2, where tan stays finite.
constexpr float kHalfAngleLimit = 1.5707954f;
// Divides a delta rotation's y when its w is exactly 0.
constexpr float kZeroWDivisor = 0.000001f;

} // namespace

namespace rootmotion
{
ClipTimes ToClipTimes(const ClipMuscleConstant& clip, const ClipEvaluationInput& input)
{
    const float offset = clip.m_CycleOffset + input.cycleOffset;
    ClipTimes times;
    float cycle;
    // Both frames use the same offset and direction, so the two positions can be compared to
    // detect a wrap; the cycle number is not kept.
    times.previous = NormalizedToClipTime(input.previousTime, clip.m_StartTime, clip.m_StopTime, offset,
                                          clip.m_LoopTime, input.reverse, times.previousU, cycle);
    times.current = NormalizedToClipTime(input.time, clip.m_StartTime, clip.m_StopTime, offset,
                                         clip.m_LoopTime, input.reverse, times.currentU, cycle);
    return times;
}

namespace
{
// The twist of q about the vertical axis.
float4 YRotation(const float4& q)
{
    // Dropping x and z and normalising leaves the part of the rotation that turns about Y, so
    // pitch and roll do not reach the root motion.
    return math::normalise(float4{0.0f, q.y, 0.0f, q.w});
}

// The rotation about +Y by degrees.
float4 OffsetRotation(float degrees)
{
    // The quaternion (0, tan(half), 0, 1) normalises to (0, sin(half), 0, cos(half)): 90 degrees
    // gives tan 1, hence y = w = 0.7071. The clamp holds angles of 180 degrees and beyond just
    // short of a half turn.
    const float half =
        std::clamp(degrees * math::kDegreesToRadians * 0.5f, -kHalfAngleLimit, kHalfAngleLimit);
    return math::normalise(float4{0.0f, std::tan(half), 0.0f, 1.0f});
}

} // namespace

xform Project(const xform& x, const xform& start, const ClipMuscleConstant& clip)
{
    xform p = x;
    p.q = YRotation(x.q);
    const float4 startQ = YRotation(start.q);
    // Blended components are replaced first and made relative afterwards. With both options set
    // for Y, the height becomes start minus start, so only m_Level remains; a rotation with both
    // likewise becomes the identity before the orientation offset.
    if (clip.m_LoopBlendOrientation)
        p.q = startQ;
    if (clip.m_LoopBlendPositionY)
        p.t.y = start.t.y;
    if (clip.m_LoopBlendPositionXZ)
    {
        p.t.x = start.t.x;
        p.t.z = start.t.z;
    }
    if (clip.m_KeepOriginalOrientation)
        p.q = math::Store(math::QuatMul(math::QuatConj(math::Load(startQ)), math::Load(p.q)));
    if (clip.m_KeepOriginalPositionY)
        p.t.y -= start.t.y;
    if (clip.m_KeepOriginalPositionXZ)
    {
        p.t.x -= start.t.x;
        p.t.z -= start.t.z;
    }
    // The offset turns the rotation only; the translation keeps its axes.
    p.q = math::QuatMul(OffsetRotation(clip.m_OrientationOffsetY), p.q);
    p.t.y += clip.m_Level;
    return p;
}

// a⁻¹ · b without scale.
xform Delta(const xform& a, const xform& b)
{
    // The conjugate stands in for the inverse, which holds only while a.q has unit length. It also
    // turns the translation into a's axes.
    const vec4 conj = math::QuatConj(math::Load(a.q));
    xform d;
    d.t = math::Store(math::QuatRotate(conj, _mm_sub_ps(math::Load(b.t), math::Load(a.t))));
    d.q = math::Store(math::normalise(math::QuatMul(conj, math::Load(b.q))));
    return d;
}

// a · b without scale.
xform Compose(const xform& a, const xform& b)
{
    const vec4 q = math::Load(a.q);
    xform c;
    c.t = math::Store(_mm_add_ps(math::Load(a.t), math::QuatRotate(q, math::Load(b.t))));
    c.q = math::Store(math::normalise(math::QuatMul(q, math::Load(b.q))));
    return c;
}

xform MotionDelta(const ClipMuscleConstant& clip, const ClipEvaluationInput& input, const ClipTimes& times,
                  const xform& previous, const xform& current, const xform& start, const xform& stop)
{
    xform delta;
    if (!clip.m_LoopTime)
    {
        if (input.previousTime != input.time)
            delta = Delta(previous, current);
    }
    else if (std::fabs(times.currentU - times.previousU) <= 0.5f)
    {
        if (times.currentU != times.previousU)
            delta = Delta(previous, current);
    }
    else if (times.currentU < times.previousU)
        delta = Compose(Delta(previous, stop), Delta(start, current));
    else
        delta = Compose(Delta(previous, start), Delta(stop, current));
    return delta;
}

xform AboutYOnly(const xform& delta)
{
    xform y = delta;
    // Dividing by w fixes its sign: y -0.6 with w -0.8 gives 0.75, which normalises to y 0.6 and w
    // 0.8, the same rotation. A w of 0 would divide by zero, so the small divisor gives nearly a
    // half turn.
    const float w = delta.q.w != 0.0f ? delta.q.w : kZeroWDivisor;
    y.q = math::normalise(float4{0.0f, delta.q.y / w, 0.0f, 1.0f});
    y.s = {1.0f, 1.0f, 1.0f, 1.0f};
    return y;
}
} // namespace rootmotion

void EvaluateGenericRootMotion(const ClipMuscleConstant& clip, const ClipEvaluationInput& input,
                               MotionOutput& output, ClipMemory& memory)
{
    // Cleared before the early return, so a clip without a motion curve reports no movement
    // instead of an older frame's.
    output.m_DX = xform();
    output.m_MotionX = xform();
    if (clip.m_IndexArray[muscleslot::kMotion] == -1)
        return;

    const rootmotion::ClipTimes times = rootmotion::ToClipTimes(clip, input);
    xform previous, current;
    // Previous goes first because the streamed cache moves forward cheaply; when the current time
    // is earlier, after a wrap or in reverse, the stream is replayed from its start.
    SampleClipMotionX(previous, clip, memory, times.previous);
    SampleClipMotionX(current, clip, memory, times.current);
    const xform& startX = clip.m_MotionStartX;
    const xform previousP = rootmotion::Project(previous, startX, clip);
    const xform currentP = rootmotion::Project(current, startX, clip);
    // The start is projected against itself so that it gets the same options and offsets as the
    // samples it is combined with.
    const xform startP = rootmotion::Project(startX, startX, clip);
    const xform stopP = rootmotion::Project(clip.m_MotionStopX, startX, clip);
    output.m_MotionX = currentP;
    output.m_MotionStartX = startP;
    output.m_MotionStopX = stopP;

    // Every projected rotation turns about Y only; the delta keeps just that, with w >= 0.
    const xform delta = rootmotion::AboutYOnly(
        rootmotion::MotionDelta(clip, input, times, previousP, currentP, startP, stopP));
    output.m_DX = delta;
}

void SamplePreviousRootAndFeet(const ClipMuscleConstant& clip, const ClipEvaluationInput& input,
                               MotionOutput& output, ClipMemory& memory)
{
    const float time = rootmotion::ToClipTimes(clip, input).previous;
    SampleClipRootX(output.m_PrevRootX, clip, memory, time);
    SampleClipGoalX(output.m_PrevLeftFootX, clip, memory, time, human::kLeftFootGoal);
    SampleClipGoalX(output.m_PrevRightFootX, clip, memory, time, human::kRightFootGoal);
}

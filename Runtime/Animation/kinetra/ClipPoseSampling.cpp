/*
 * Turns a muscle clip's curves into transforms and human poses. A fixed slot leads through the
 * clip's index array to a curve number, and a small reader then supplies that curve's value:
 * CurveAtTime evaluates the clip at a time, while the two pose fills read a ready row of values or
 * the deltas' start values. SlotValue decides the default of an unbound slot for all of them.
 * Sampling at a time advances the caller's ClipMemory, so a memory has to stay with the clip it
 * was created for.
 */
#include "Runtime/Animation/kinetra/ClipPoseSampling.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Animation/kinetra/KinetraMath.h"
#include "Runtime/Animation/kinetra/MuscleCurveSlots.h"

namespace
{
// The value of a slot through read(curve index, default), or the slot's default when unbound.
template <class Read> float SlotValue(const ClipMuscleConstant& clip, int32_t slot, Read& read)
{
    const int32_t index = clip.m_IndexArray[slot];
    // With w at 1 and the rest at 0, a transform whose slots are all unbound comes out as no
    // translation and the identity rotation.
    const float fallback = muscleslot::IsQuaternionW(slot) ? 1.0f : 0.0f;
    return index == -1 ? fallback : read(index, fallback);
}

// The translation and rotation of the transform at first; the scale is left as it was.
template <class Read>
void ReadXform(math::xform& x, const ClipMuscleConstant& clip, int32_t first, Read& read)
{
    float v[muscleslot::kXformSlots];
    for (int32_t i = 0; i < muscleslot::kXformSlots; ++i)
        v[i] = SlotValue(clip, first + i, read);
    x.t = {v[0], v[1], v[2], 0.0f};
    // The four components come from separate curves, so their length can leave 1; (0, 0, 0, 0.5)
    // becomes (0, 0, 0, 1).
    x.q = math::normalise(math::float4{v[3], v[4], v[5], v[6]});
}

template <class Read>
void SampleXform(math::xform& x, const ClipMuscleConstant& clip, int32_t first, Read read)
{
    ReadXform(x, clip, first, read);
    x.s = {1.0f, 1.0f, 1.0f, 1.0f};
}

// Curve values of the clip at a time; a muscle clip without curves reads the defaults.
struct CurveAtTime
{
    const Clip* clip;
    // A reference, so the const call operator can still move the streamed cache, and copies of the
    // reader share that cache.
    ClipMemory& memory;
    float time;
    float operator()(int32_t index, float fallback) const
    {
        return clip != nullptr ? EvaluateClipCurve(*clip, time, memory, index) : fallback;
    }
};

template <class Read> void ValuesToPose(const ClipMuscleConstant& clip, HumanPose& pose, Read read)
{
    ReadXform(pose.m_RootX, clip, muscleslot::kRoot, read);
    pose.m_RootX.s = {1.0f, 1.0f, 1.0f, 1.0f};
    for (int32_t goal = 0; goal < HumanPose::kGoalCount; ++goal)
        ReadXform(pose.m_GoalArray[goal].m_X, clip, muscleslot::Goal(goal), read);
    for (int32_t i = 0; i < HumanPose::kDoFCount; ++i)
        pose.m_DoFArray[i] = SlotValue(clip, muscleslot::kFirstMuscle + i, read);
    for (int32_t j = 0; j < HandPose::kDoFCount; ++j)
    {
        pose.m_LeftHandPose.m_DoFArray[j] = SlotValue(clip, muscleslot::kFirstLeftFinger + j, read);
        pose.m_RightHandPose.m_DoFArray[j] = SlotValue(clip, muscleslot::kFirstRightFinger + j, read);
    }
}
} // namespace

float NormalizedToClipTime(float normalizedTime, float startTime, float stopTime, float cycleOffset,
                           bool loop, bool reverse, float& normalized, float& cycle)
{
    // Looping at 1.75 with offset 0.5 gives 2.25: cycle 2, position 0.25. For a clip from 1 s to 3
    // s that is 1.5 s, or 2.5 s in reverse. The cycle includes the offset even when the clip does
    // not loop.
    const float fraction = std::modf(normalizedTime + cycleOffset, &cycle);
    float u = loop ? fraction : std::clamp(normalizedTime, 0.0f, 1.0f);
    if (reverse)
        u = 1.0f - u;
    normalized = u;
    return startTime + (stopTime - startTime) * u;
}

void SampleClipMotionX(math::xform& x, const ClipMuscleConstant& clip, ClipMemory& memory, float time)
{
    SampleXform(x, clip, muscleslot::kMotion, CurveAtTime{clip.m_Clip.Get(), memory, time});
}

void SampleClipRootX(math::xform& x, const ClipMuscleConstant& clip, ClipMemory& memory, float time)
{
    SampleXform(x, clip, muscleslot::kRoot, CurveAtTime{clip.m_Clip.Get(), memory, time});
}

void SampleClipGoalX(math::xform& x, const ClipMuscleConstant& clip, ClipMemory& memory, float time,
                     int32_t goal)
{
    SampleXform(x, clip, muscleslot::Goal(goal), CurveAtTime{clip.m_Clip.Get(), memory, time});
}

void ClipValuesToHumanPose(const ClipMuscleConstant& clip, const float* values, HumanPose& pose)
{
    // The default goes unused because SlotValue has already handled -1; the row must reach every
    // index the clip binds.
    ValuesToPose(clip, pose, [values](int32_t index, float) { return values[index]; });
}

void ClipStartValuesToHumanPose(const ClipMuscleConstant& clip, const ValueDelta* deltas, uint32_t deltaCount,
                                HumanPose& pose)
{
    // The cast turns a negative index into a huge one, so a single comparison guards both ends,
    // and zero deltas never touch the pointer.
    ValuesToPose(clip, pose,
                 [deltas, deltaCount](int32_t index, float fallback)
                 { return uint32_t(index) < deltaCount ? deltas[index].m_Start : fallback; });
}

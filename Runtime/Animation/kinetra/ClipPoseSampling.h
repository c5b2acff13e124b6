#pragma once

// A muscle clip played in normalized time (0 at its start, 1 at its stop): the clip time a
// normalized time stands for, the transforms its curve slots describe (motion, body root, an
// IK goal) sampled at a clip time, and a human pose filled from one row of curve values.
// Missing slots read 0, or 1 for a quaternion's w; rotations are normalised, a zero
// quaternion to the identity.

#include <cstdint>

#include "Runtime/Animation/ClipMuscleConstant.h"
#include "Runtime/Animation/kinetra/ClipCurves.h"

// The clip time of a normalized time. The fractional part of normalizedTime + cycleOffset
// (the integer part, both with the sum's sign, into cycle) is the position when looping;
// otherwise normalizedTime clamped to [0, 1], the offset ignored. Reverse mirrors the
// position (1 - u); the position goes to normalized.
float NormalizedToClipTime(float normalizedTime, float startTime, float stopTime, float cycleOffset,
                           bool loop, bool reverse, float& normalized, float& cycle);

// Slots 0-6, 7-13 and 14 + 7 goal onward, evaluated at the clip time through the memory;
// scale 1.
void SampleClipMotionX(math::xform& x, const ClipMuscleConstant& clip, ClipMemory& memory, float time);
void SampleClipRootX(math::xform& x, const ClipMuscleConstant& clip, ClipMemory& memory, float time);
void SampleClipGoalX(math::xform& x, const ClipMuscleConstant& clip, ClipMemory& memory, float time,
                     int32_t goal);

// The root, the goals' transforms, the muscles and both hands' finger values of pose from a
// row of values (one per clip curve). Goal scales and weights, look-at, the hands' grab
// transforms and extra values are left as they were.
void ClipValuesToHumanPose(const ClipMuscleConstant& clip, const float* values, HumanPose& pose);
// The same from the curves' start values (m_Start of the clip's deltas); a curve without a
// delta reads as missing.
void ClipStartValuesToHumanPose(const ClipMuscleConstant& clip, const ValueDelta* deltas, uint32_t deltaCount,
                                HumanPose& pose);

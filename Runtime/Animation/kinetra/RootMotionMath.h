#pragma once

// The root-motion arithmetic shared by generic (ClipRootMotion.h) and human clip evaluation:
// the clip times of a played clip, the root-motion projection, deltas between transforms
// and the delta with the loop's wrap. Transforms here carry no scale.

#include "Runtime/Animation/kinetra/ClipRootMotion.h"

namespace rootmotion
{
struct ClipTimes
{
    float previous;
    float current;
    float previousU;
    float currentU;
};

ClipTimes ToClipTimes(const ClipMuscleConstant& clip, const ClipEvaluationInput& input);
// The rotation about Y only, the loop-blend holds at start, the kept-original components
// relative to start, the orientation offset and the level.
math::xform Project(const math::xform& x, const math::xform& start, const ClipMuscleConstant& clip);
// a⁻¹ · b and a · b.
math::xform Delta(const math::xform& a, const math::xform& b);
math::xform Compose(const math::xform& a, const math::xform& b);
// previous to current: identity when the time did not move, through stop and start when a
// looping clip wrapped (forward: the rest of the cycle, then the start of the next).
math::xform MotionDelta(const ClipMuscleConstant& clip, const ClipEvaluationInput& input,
                        const ClipTimes& times, const math::xform& previous, const math::xform& current,
                        const math::xform& start, const math::xform& stop);
// The delta's turn about Y with w >= 0, scale 1.
math::xform AboutYOnly(const math::xform& delta);
} // namespace rootmotion

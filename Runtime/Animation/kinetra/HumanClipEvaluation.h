#pragma once

// A played muscle clip on a humanoid: the human pose from the clip's curve values, what
// carries its root motion (the motion curves, else the projected body), the pose, the
// previous feet and the match target relative to that motion, the root-motion delta with
// the loop's wrap, the loop seam blended out when the clip asks for it, and mirroring.
// Runs after the curves were evaluated into values (one per clip curve) and
// SamplePreviousRootAndFeet filled the output's previous root and feet.

#include "Runtime/Animation/kinetra/ClipRootMotion.h"

// Writes m_DX, m_MotionX, m_TargetX and both previous feet of output, and pose.
void EvaluateHumanClip(const ClipMuscleConstant& clip, const ClipEvaluationInput& input, const float* values,
                       MotionOutput& output, HumanPose& pose, ClipMemory& memory);
// a · b⁻¹, scales included.
void ComposeWithInverse(math::xform& out, const math::xform& a, const math::xform& b);

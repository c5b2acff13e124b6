#pragma once

// Root motion of a played muscle clip: for an avatar with a root-motion bone and no human
// (generic root motion), the clip's motion transform at the previous and the current frame,
// projected by the clip's root-motion options, and the delta between them with the loop's
// wrap handled; for humans, the previous frame's body root and feet.

#include <cstdint>

#include "Runtime/Animation/ClipMuscleConstant.h"
#include "Runtime/Animation/kinetra/ClipCurves.h"

// What the pipeline knows of one played clip in this frame.
struct ClipEvaluationInput
{
    // The state's normalized time in this and in the previous frame.
    float time = 0.0f;
    float previousTime = 0.0f;
    // The match target's body part: 0 root, 1 body, 2 left foot, 3 right foot, 4 left hand,
    // 5 right hand.
    int32_t targetIndex = 0;
    // The match target's normalized time, 1 when none is set.
    float targetTime = 1.0f;
    bool reverse = false;
    bool mirror = false;
    // Added to the clip's own cycle offset.
    float cycleOffset = 0.0f;
};

// m_DX and m_MotionX, and for a clip with root motion (slot 0 bound) m_MotionStartX and
// m_MotionStopX. The projection keeps the rotation about Y only, holds the loop-blended
// components at the start, makes the kept-original components relative to the start, turns
// by m_OrientationOffsetY and raises by m_Level; m_DX is a rotation about Y and a
// translation in the previous frame's projected frame.
void EvaluateGenericRootMotion(const ClipMuscleConstant& clip, const ClipEvaluationInput& input,
                               MotionOutput& output, ClipMemory& memory);
// m_PrevRootX, m_PrevLeftFootX and m_PrevRightFootX at the previous clip time; nothing else.
void SamplePreviousRootAndFeet(const ClipMuscleConstant& clip, const ClipEvaluationInput& input,
                               MotionOutput& output, ClipMemory& memory);

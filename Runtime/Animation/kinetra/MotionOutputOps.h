#pragma once

// Operations on MotionOutput (AnimatorRecords.h): a masked copy, the weighted blend of the
// outputs of a state's clips, and the additive and override layering of one output onto
// another. Three selectors decide which fields take part:
//
//   m_DX, m_GravityWeight                   hasRootMotion != 0, or a human whose mask has the root
//   m_MotionX, m_MotionStartX, m_MotionStopX hasRootMotion == 1
//   m_PrevRootX, m_PrevLeftFootX, ...Right  a human (isHuman == 1) whose mask has both legs
//   m_TargetX                               a human whose mask has the root
//
// The copy and the layers leave the other fields alone; the blend resets every field first.
// Rotations are normalised, a zero sum to the identity. Nothing allocates.

#include <cstdint>

#include "Runtime/Animation/kinetra/AnimatorRecords.h"

void CopyMotionOutput(MotionOutput& destination, const MotionOutput& source, int32_t hasRootMotion,
                      int32_t isHuman, const HumanPoseMask& mask);
// out = the weighted sum of count outputs: translations summed (not divided by the weight
// sum), rotations summed in one hemisphere with the weight missing to 1 given to the
// identity, scales 1, the gravity weight divided by the weight sum when it is above 0.
// Unselected transforms hold t 0, q (0, 0, 0, 0), s 1.
void BlendMotionOutputs(MotionOutput& out, const MotionOutput* inputs, const float* weights, int32_t count,
                        int32_t hasRootMotion, int32_t isHuman, const HumanPoseMask& mask);
// destination ∘ source scaled by weight (translation times weight, rotation shortened
// towards the identity, scale to the signed power weight); the gravity weights add.
void ApplyAdditiveMotionLayer(MotionOutput& destination, const MotionOutput& source, float weight,
                              int32_t hasRootMotion, int32_t isHuman, const HumanPoseMask& mask);
// destination moved towards source by weight; from 1 on a masked copy.
void ApplyOverrideMotionLayer(MotionOutput& destination, const MotionOutput& source, float weight,
                              int32_t hasRootMotion, int32_t isHuman, const HumanPoseMask& mask);

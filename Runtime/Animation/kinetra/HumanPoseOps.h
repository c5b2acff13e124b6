#pragma once

// Value operations on human poses (AnimatorRecords.h) and the mask that selects their parts.
// A pose's xforms here are its root and its four goals; its muscles the 52 body values; its
// finger values the 20 of each hand. Look-at, goal weights, the hands' grab xforms and their
// four extra values are neither read nor written unless an operation says so. Nothing
// allocates; outputs may be one of the inputs.
//
// Mask bits: 0 the root, 1 + i muscle i, 53 + k goal k, 57 the left and 58 the right
// fingers.

#include <cstdint>

#include "Runtime/Animation/kinetra/AnimatorRecords.h"

namespace human
{
constexpr int32_t kMaskRootBit = 0;
constexpr int32_t kMaskFirstMuscleBit = 1;
constexpr int32_t kMaskFirstGoalBit = 53;
constexpr int32_t kMaskLeftFingersBit = 57;
constexpr int32_t kMaskRightFingersBit = 58;
constexpr int32_t kMaskBitCount = 59;
} // namespace human

void HumanPoseMaskSetAll(HumanPoseMask& mask);
bool HumanPoseMaskGet(const HumanPoseMask& mask, int32_t bit);
void HumanPoseMaskSet(HumanPoseMask& mask, int32_t bit, bool value);
// All 16 leg muscles selected.
bool HumanPoseMaskHasLegs(const HumanPoseMask& mask);

void HandPoseCopyDoFs(const HandPose& source, HandPose& destination);
// The muscles and both hands' finger values, and unless musclesOnly the xforms.
void HumanPoseCopy(HumanPose& destination, const HumanPose& source, bool musclesOnly = false);
// Identity xforms, zero muscles and finger values.
void HumanPoseClear(HumanPose& pose);
// The selected parts from source, the others reset (identity, zero).
void HumanPoseCopyMasked(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask);

// Xforms compose a ∘ b; values add.
void HumanPoseAdd(HumanPose& out, const HumanPose& a, const HumanPose& b);
// Xforms become b's inverse applied to a, with scale 1; values subtract.
void HumanPoseSub(HumanPose& out, const HumanPose& a, const HumanPose& b);
// Translations and values times weight, rotations shortened towards the identity, scales
// to the power of weight.
void HumanPoseScale(HumanPose& out, const HumanPose& a, float weight);
// Left and right exchanged in place.
void HumanPoseMirror(HumanPose& pose);

// The weighted sum of count poses; a weight sum below 1 is made up with identity rotations.
void HumanPoseBlend(HumanPose& out, const HumanPose* const* poses, const float* weights, uint32_t count);
// The selected parts of out move towards in by weight.
void HumanPoseOverrideBlend(HumanPose& out, const HumanPose& in, float weight, const HumanPoseMask& mask);
// The selected parts of in, scaled by weight, are added onto out.
void HumanPoseAdditiveBlend(HumanPose& out, const HumanPose& in, float weight, const HumanPoseMask& mask);

#pragma once

// The blend of a layer's inputs (the clips its states sampled this frame) into the layer
// result, one rule for values, root motion and human poses: a single input of weight 1
// (within 1e-6) is copied, more are blended by weight, and in a transition the result is
// kept in the layer's blending state for an interruption to start from.

#include <cstdint>

#include "Runtime/Animation/kinetra/AnimatorRecords.h"

// One input whose weight is 1 within 1e-6.
bool IsSingleFullInput(uint32_t count, const float* weights);

// True when the layer wrote directly: a single full input was sampled into preset and is left
// there. Otherwise the result holds the blend (preset, when given, standing in for input 0);
// non-additive layers fill the weight missing to 1 from the defaults; with no inputs the
// defaults are copied through the mask. save (the blending state) gets the result and mask.
bool BlendInputValues(const ValueArray& defaults, ValueArray* preset, ValueArray** inputs,
                      const float* weights, uint32_t count, bool additive, const ValueArrayMask& mask,
                      ValueArray& result, BlendingState* save);
void BlendInputMotions(const MotionOutput* inputs, const float* weights, uint32_t count, bool hasRootMotion,
                       bool isHuman, MotionOutput& result, BlendingState* save);
void BlendInputHumanPoses(const HumanPose* const* inputs, const float* weights, uint32_t count,
                          HumanPose& result, BlendingState* save);

// The body part target matching drives, clamped to the six there are.
int32_t ClampTargetIndex(int32_t index);

struct Human;

// Layer 0 copies its motion whole; a later layer of weight above 0 is laid over the avatar's
// additively or by override through the body mask.
void LayerMotionToAvatar(const MotionOutput& layerMotion, uint32_t layerIndex, float weight, bool additive,
                         MotionOutput& avatarMotion, bool hasRootMotion, bool isHuman,
                         const HumanPoseMask& mask);
// Layer 0 copies its pose through the mask into both avatar poses; a later layer of weight
// above 0 goes into B always and into A only when the mask holds the root (A keeps the
// layers that move the body). Finger bits count only for the hands the human has.
void LayerHumanPoseToAvatar(const Human& human, const HumanPose& layerPose, const HumanPoseMask& layerMask,
                            uint32_t layerIndex, float weight, bool additive, HumanPose& poseA,
                            HumanPose& poseB);

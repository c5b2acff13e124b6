/*
 * Blends the inputs of one layer into values, motion and human pose, then stacks the layers onto
 * the avatar's motion and poses. The blending functions share a shortcut for a single input of
 * full weight and can record their outcome in a BlendingState. The stacking functions treat layer
 * 0 as the base that replaces what was there, so it has to be applied before the layers above it.
 */
#include "Runtime/Animation/kinetra/LayerBlending.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Runtime/Animation/kinetra/Human.h"
#include "Runtime/Animation/kinetra/HumanPoseOps.h"
#include "Runtime/Animation/kinetra/MotionOutputOps.h"
#include "Runtime/Animation/kinetra/ValueArray.h"

namespace
{
HumanPoseMask FullMask()
{
    HumanPoseMask mask;
    HumanPoseMaskSetAll(mask);
    return mask;
}
} // namespace

// The count is tested first, so weights may be null when there are no inputs. The tolerance
// accepts a weight of 0.9999995 but not 0.9999; a single input at 0.5 takes the blend path.
bool IsSingleFullInput(uint32_t count, const float* weights)
{
    return count == 1 && std::fabs(weights[0] - 1.0f) < 0.000001f;
}

// Returns true when the values were left in the preset and result was not written, so the caller
// has to read the preset instead. That happens for one input of weight 1 with a preset; without a
// preset the same input is copied to result and false is returned.
bool BlendInputValues(const ValueArray& defaults, ValueArray* preset, ValueArray** inputs,
                      const float* weights, uint32_t count, bool additive, const ValueArrayMask& mask,
                      ValueArray& result, BlendingState* save)
{
    bool direct = false;
    ValueArray* written = &result;
    if (count == 0)
        ValueArrayCopyMasked(defaults, result, mask);
    else if (IsSingleFullInput(count, weights))
    {
        direct = preset != nullptr;
        if (direct)
            written = preset;
        else
            ValueArrayCopyMasked(*inputs[0], result, mask);
    }
    else
    {
        // Input 0 was sampled into the preset.
        if (preset != nullptr)
            std::swap(inputs[0], preset);
        ValueArrayBlend(additive ? nullptr : &defaults, result, inputs, weights, count, mask);
        if (preset != nullptr)
            std::swap(inputs[0], preset);
    }
    if (save != nullptr)
    {
        // The source is whichever array holds the values; on the direct path result still has its
        // earlier contents. The copy takes no mask, so the mask is stored beside it.
        ValueArrayCopy(*written, *save->m_DynamicValuesBlending.Get());
        CopyValueArrayMask(*save->m_DynamicValuesBlendingMask.Get(), mask);
    }
    return direct;
}

void BlendInputMotions(const MotionOutput* inputs, const float* weights, uint32_t count, bool hasRootMotion,
                       bool isHuman, MotionOutput& result, BlendingState* save)
{
    const HumanPoseMask all = FullMask();
    if (IsSingleFullInput(count, weights))
        CopyMotionOutput(result, inputs[0], hasRootMotion, isHuman, all);
    else if (count > 0)
        BlendMotionOutputs(result, inputs, weights, int32_t(count), hasRootMotion, isHuman, all);
    // Runs on every path: with no inputs, result is left as the caller passed it and that is what
    // gets saved.
    if (save != nullptr && !save->m_MotionBlending.IsNull())
        CopyMotionOutput(*save->m_MotionBlending.Get(), result, hasRootMotion, isHuman, all);
}

// With no inputs, result keeps the caller's pose, which is still saved if the state has a pose to
// hold it.
void BlendInputHumanPoses(const HumanPose* const* inputs, const float* weights, uint32_t count,
                          HumanPose& result, BlendingState* save)
{
    if (IsSingleFullInput(count, weights))
        HumanPoseCopy(result, *inputs[0]);
    else if (count > 0)
        HumanPoseBlend(result, inputs, weights, count);
    if (save != nullptr && !save->m_HumanPoseBlending.IsNull())
        HumanPoseCopy(*save->m_HumanPoseBlending.Get(), result);
}

// Out-of-range indices move to the nearest end: -1 becomes 0 and 7 becomes 5.
int32_t ClampTargetIndex(int32_t index)
{
    return std::clamp(index, 0, 5);
}

void LayerMotionToAvatar(const MotionOutput& layerMotion, uint32_t layerIndex, float weight, bool additive,
                         MotionOutput& avatarMotion, bool hasRootMotion, bool isHuman,
                         const HumanPoseMask& mask)
{
    // The base layer is assigned whole, regardless of weight, mask and flags. A later layer with a
    // weight of 0 or less changes nothing.
    if (layerIndex == 0)
        avatarMotion = layerMotion;
    else if (weight > 0.0f && additive)
        ApplyAdditiveMotionLayer(avatarMotion, layerMotion, weight, hasRootMotion, isHuman, mask);
    else if (weight > 0.0f)
        ApplyOverrideMotionLayer(avatarMotion, layerMotion, weight, hasRootMotion, isHuman, mask);
}

void LayerHumanPoseToAvatar(const Human& human, const HumanPose& layerPose, const HumanPoseMask& layerMask,
                            uint32_t layerIndex, float weight, bool additive, HumanPose& poseA,
                            HumanPose& poseB)
{
    HumanPoseMask mask = layerMask;
    // Works on the local copy of the mask: finger bits survive only if the human has that hand,
    // and the caller's mask stays as it is.
    HumanPoseMaskSet(mask, human::kMaskLeftFingersBit,
                     human.m_HasLeftHand && HumanPoseMaskGet(mask, human::kMaskLeftFingersBit));
    HumanPoseMaskSet(mask, human::kMaskRightFingersBit,
                     human.m_HasRightHand && HumanPoseMaskGet(mask, human::kMaskRightFingersBit));
    // The base layer ignores the weight and fills both poses, so later layers blend onto the same
    // start within the mask.
    if (layerIndex == 0)
    {
        HumanPoseCopyMasked(poseA, layerPose, mask);
        HumanPoseCopyMasked(poseB, layerPose, mask);
        return;
    }
    if (weight <= 0.0f)
        return;
    auto blend = additive ? HumanPoseAdditiveBlend : HumanPoseOverrideBlend;
    blend(poseB, layerPose, weight, mask);
    // poseB takes every later layer of positive weight, poseA only those whose mask includes the
    // root bit. Such a layer reaches poseA with its full mask, not just the root.
    if (HumanPoseMaskGet(mask, human::kMaskRootBit))
        blend(poseA, layerPose, weight, mask);
}

/*
 * Runs the rules by which layers reach the avatar: when an input may be copied instead of blended,
 * and which poses a layer may write. The value test builds its arrays from one shared constant and
 * goes through weights with and without a preset. The layering test keeps two poses alive across
 * several calls, so its steps depend on their order. The last part does the same for root motion
 * on the first layer.
 */
#include <array>
#include <utility>

#include <gtest/gtest.h>

#include "Runtime/Animation/Tests/KinetraTestSupport.h"
#include "Runtime/Animation/kinetra/Human.h"
#include "Runtime/Animation/kinetra/HumanPoseOps.h"
#include "Runtime/Animation/kinetra/LayerBlending.h"
#include "Runtime/Animation/kinetra/ValueArray.h"

TEST(LayerBlending, ASingleFullInputIsCopiedOrLeftInThePreset)
{
    CountedAllocator memory;
    auto& allocator = memory.allocator;
    ValueArrayConstant* constant = CreateValueArrayConstant(ValueTypeFloat, 1, allocator);
    ValueArray* defaults = CreateValueArray(*constant, allocator);
    ValueArray* input = CreateValueArray(*constant, allocator);
    ValueArray* preset = CreateValueArray(*constant, allocator);
    ValueArray* result = CreateValueArray(*constant, allocator);
    ValueArrayMask* mask = CreateValueArrayMask(*constant, allocator);
    SetValueArrayMask(*mask, true);
    defaults->m_FloatValues.Get()[0] = 100.0f;
    input->m_FloatValues.Get()[0] = 3.0f;
    preset->m_FloatValues.Get()[0] = 3.0f;
    struct Case
    {
        float weight;
        bool withPreset, direct;
        // The layer's value: in the preset when direct, else in the result.
        float value;
    };
    // 0.9999995 counts as 1: copied, not blended with 5e-7 of the default.
    const Case cases[] = {{0.9999995f, false, false, 3.0f},
                          {0.9999995f, true, true, 3.0f},
                          {0.5f, false, false, 51.5f},
                          {0.5f, true, false, 51.5f}};
    for (const Case& c : cases)
    {
        // The marker -1 keeps the value of the previous case from passing for a new one.
        result->m_FloatValues.Get()[0] = -1.0f;
        ValueArray* inputs[] = {input};
        const bool direct = BlendInputValues(*defaults, c.withPreset ? preset : nullptr, inputs, &c.weight, 1,
                                             false, *mask, *result, nullptr);
        EXPECT_EQ(direct, c.direct) << c.weight;
        // The return value tells the caller where to read: true means the preset holds the layer's
        // value, false means the result does.
        EXPECT_EQ((direct ? preset : result)->m_FloatValues.Get()[0], c.value)
            << c.weight << " " << c.withPreset;
        EXPECT_EQ(inputs[0], input);
    }
    // The mask and the arrays were created from the constant, so it is released last.
    DestroyValueArrayMask(mask, allocator);
    for (ValueArray* values : {defaults, input, preset, result})
        DestroyValueArray(values, allocator);
    DestroyValueArrayConstant(constant, allocator);

    // The tolerance around 1 lies between 5e-7, accepted here from above, and 1e-5, refused below.
    // Two inputs never qualify here, even when the second has weight 0.
    EXPECT_TRUE(IsSingleFullInput(1, std::array<float, 1>{1.0000005f}.data()));
    EXPECT_FALSE(IsSingleFullInput(1, std::array<float, 1>{0.99999f}.data()));
    EXPECT_FALSE(IsSingleFullInput(2, std::array<float, 2>{1.0f, 0.0f}.data()));
}

TEST(LayerBlending, HumanPosesFollowTheSameRuleAndTargetIndicesClamp)
{
    HumanPose input, result;
    input.m_DoFArray.data[3] = 0.75f;
    const HumanPose* inputs[] = {&input};
    const float full = 0.9999995f;
    BlendInputHumanPoses(inputs, &full, 1, result, nullptr);
    EXPECT_EQ(result.m_DoFArray.data[3], 0.75f);
    // Indices are clamped to 0..5 at both ends, so -3 becomes 0 and 9 becomes 5.
    for (auto [index, clamped] : {std::pair{-3, 0}, {9, 5}, {2, 2}})
        EXPECT_EQ(ClampTargetIndex(index), clamped);
}

TEST(LayerBlending, LaterLayersReachPoseAOnlyWhenTheyMoveTheBody)
{
    Human human;
    human.m_HasLeftHand = false;
    human.m_HasRightHand = true;
    HumanPose layer, a, b;
    layer.m_DoFArray.data[0] = 1.0f;
    layer.m_LeftHandPose.m_DoFArray.data[0] = 1.0f;
    layer.m_RightHandPose.m_DoFArray.data[0] = 1.0f;
    HumanPoseMask all;
    HumanPoseMaskSetAll(all);
    // Layer 0 fills both poses, which gives the later calls a known 1 to overwrite.
    LayerHumanPoseToAvatar(human, layer, all, 0, 1.0f, false, a, b);
    for (const HumanPose* pose : {&a, &b})
    {
        EXPECT_EQ(pose->m_DoFArray.data[0], 1.0f);
        // No left hand: its fingers are not copied.
        EXPECT_EQ(pose->m_LeftHandPose.m_DoFArray.data[0], 0.0f);
        EXPECT_EQ(pose->m_RightHandPose.m_DoFArray.data[0], 1.0f);
    }

    // Layer 1 without the root bit: B only. Weight 0: nothing.
    layer.m_DoFArray.data[0] = 0.0f;
    HumanPoseMask noRoot = all;
    HumanPoseMaskSet(noRoot, human::kMaskRootBit, false);
    LayerHumanPoseToAvatar(human, layer, noRoot, 1, 0.0f, false, a, b);
    EXPECT_EQ(b.m_DoFArray.data[0], 1.0f);
    LayerHumanPoseToAvatar(human, layer, noRoot, 1, 1.0f, false, a, b);
    EXPECT_EQ(a.m_DoFArray.data[0], 1.0f);
    EXPECT_EQ(b.m_DoFArray.data[0], 0.0f);
    // With the root bit set the same layer reaches pose A as well; B is already 0 from the call
    // before, so A alone is checked.
    LayerHumanPoseToAvatar(human, layer, all, 1, 1.0f, false, a, b);
    EXPECT_EQ(a.m_DoFArray.data[0], 0.0f);

    MotionOutput layerMotion, avatarMotion;
    layerMotion.m_DX.t = {1, 2, 3, 0};
    layerMotion.m_GravityWeight = 0.5f;
    // Layer 0 is copied whole in spite of its weight of 0.25: the gravity weight arrives as 0.5,
    // not as 0.125.
    LayerMotionToAvatar(layerMotion, 0, 0.25f, false, avatarMotion, false, true, all);
    EXPECT_TRUE(NearXform(avatarMotion.m_DX, layerMotion.m_DX, 0));
    EXPECT_EQ(avatarMotion.m_GravityWeight, 0.5f);
}

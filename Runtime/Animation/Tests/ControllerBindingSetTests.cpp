/*
 * Checks how a controller merges the bindings of its clips into one shared order and gives each
 * clip maps from that order to its own curves. The fixture turns ClipSpec descriptions into real
 * clips, puts them in a controller and calls PostLoad, which builds the set under test. Curve
 * positions follow from the binding order: a position or scale takes three curves, a rotation
 * four, and the others used here one. Anything that feeds the set, such as layers, masks and
 * parameters, has to be in place before PostLoad, since the set is built once.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/ControllerBindingSet.h"
#include "Runtime/Animation/Testing/ControllerTreeBuilder.h"
#include "Runtime/Animation/kinetra/NamedValueTable.h"
#include "Runtime/Animation/kinetra/ValueArray.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Testing/LogCapture.h"

// The scene runtime with the animation classes is started by AnimatorControllerTests.cpp.
namespace
{
constexpr uint16_t kTransform = ClassID::Transform;
constexpr uint16_t kAnimator = ClassID::Animator;
constexpr uint16_t kRenderer = 23;

// The kinds used below are 1 for position, 2 for rotation and 3 for scale.
GenericBinding Transform(uint32_t path, uint32_t kind)
{
    return {path, kind, PPtr<Object>(), kTransform, 0, 0};
}

// The path is the same for all properties, so they differ only by class, attribute, custom type
// and the reference flag.
GenericBinding Property(uint16_t classID, uint32_t attribute, uint8_t customType = 0, uint8_t pptr = 0)
{
    return {0x99u, attribute, PPtr<Object>(), classID, customType, pptr};
}

// A compiled clip of the bindings: the first sampled curves animated, the rest constant.
struct ClipSpec
{
    std::vector<GenericBinding> bindings;
    uint32_t sampled = 0;
    std::vector<float> constants;
};

class BindingSetTest : public testing::Test
{
protected:
    // Deletes in list order. MakeController puts its controller at the front, so it goes before
    // the clips it refers to.
    void TearDown() override
    {
        for (Object* object : m_Objects)
            DeleteObject(object);
    }

    AnimationClip* MakeClip(const ClipSpec& spec)
    {
        auto* clip = static_cast<AnimationClip*>(
            CreateObjectOfClass(ClassID::AnimationClip, 0, kMemDefault, kCreateObjectDefault));
        m_Objects.push_back(clip);
        clip->SetAnimationType(2);
        clip->SetName("Walk");
        ClipMuscleConstant* muscle = clip->EnsureMuscleClip();
        // A size of 0 marks a clip as having no compiled data, and the controller would then leave
        // its record empty.
        clip->SetMuscleClipSize(1);
        // Allocates from the clip's own blob allocator, so the curve data belongs to the clip and
        // needs no separate release.
        TreeBuilder make(clip->GetBlobAllocator());
        Clip* curves = make.Make<Clip>();
        muscle->m_Clip.Set(curves);
        // Only the number of streamed curves is set, with no frames behind it; these tests build
        // sets and do not sample the clips.
        curves->m_StreamedClip.curveCount = spec.sampled;
        // Array also sets the count and the pointer in the constant clip, and returns the storage
        // to fill.
        float* constants = make.Array(curves->m_ConstantClip.dataSize, curves->m_ConstantClip.data,
                                      static_cast<uint32_t>(spec.constants.size()));
        std::copy(spec.constants.begin(), spec.constants.end(), constants);
        clip->GetClipBindingConstant().genericBindings.assign(spec.bindings.begin(), spec.bindings.end());
        return clip;
    }

    AnimatorController* MakeController(const std::vector<AnimationClip*>& clips)
    {
        auto* controller = static_cast<AnimatorController*>(
            CreateObjectOfClass(ClassID::AnimatorController, 0, kMemDefault, kCreateObjectDefault));
        m_Objects.insert(m_Objects.begin(), controller);
        controller->EnsureControllerConstant();
        for (AnimationClip* clip : clips)
            controller->GetClipList().push_back(
                PPtr<AnimationClip>(clip != nullptr ? clip->GetInstanceID() : 0));
        return controller;
    }

    // The reference belongs to the controller and is usable until TearDown deletes it. The check
    // is an EXPECT because ASSERT cannot be used in a function that returns a value.
    const ControllerBindingSet& Build(AnimatorController& controller)
    {
        controller.PostLoad(0);
        EXPECT_NE(controller.GetControllerBindingSet(), nullptr);
        return *controller.GetControllerBindingSet();
    }

    const ControllerBindingSet& Build(const std::vector<ClipSpec>& specs)
    {
        std::vector<AnimationClip*> clips;
        for (const ClipSpec& spec : specs)
            clips.push_back(MakeClip(spec));
        return Build(*MakeController(clips));
    }

    std::vector<Object*> m_Objects;
};

std::vector<uint32_t> TransformPaths(const ControllerBindingSet& set)
{
    std::vector<uint32_t> paths;
    for (uint32_t i = 0; i < set.transformCount; ++i)
        paths.push_back(set.transformBindings[i].pathHash);
    return paths;
}

// A missing map becomes an empty vector, so a comparison fails with a readable message instead of
// reading through null.
std::vector<uint16_t> Map(const uint16_t* map, uint32_t count)
{
    return map != nullptr ? std::vector<uint16_t>(map, map + count) : std::vector<uint16_t>();
}

TEST_F(BindingSetTest, TransformsConstantWithOneValueInEveryClipFollowTheAnimatedOnes)
{
    // Path 1 is constant in both clips with the same value, path 2 animated in the first,
    // path 3 constant with different values, path 4 constant with its values past the
    // clip's constant data.
    const ClipSpec first{{Transform(2, 1), Transform(1, 1), Transform(3, 1)}, 3, {5, 6, 7, 8, 9, 10}};
    // Path 1 is again 5, 6, 7, but path 3 ends in 11 instead of 10. Path 4 would need curves 6 to
    // 8, and the clip has only 7 curves.
    const ClipSpec second{{Transform(1, 1), Transform(3, 1), Transform(4, 1)}, 0, {5, 6, 7, 8, 9, 11, 1}};
    const ControllerBindingSet& set = Build({first, second});
    EXPECT_EQ(TransformPaths(set), (std::vector<uint32_t>{2, 3, 4, 1}));
    // Slots 0 to 2 are treated as animated and slot 3, path 1, as constant. Its three floats are
    // stored once for the whole set.
    EXPECT_EQ(set.constantStart, 3u);
    ASSERT_EQ(set.constantValueCount, 3u);
    EXPECT_EQ(std::vector<float>(set.constantValues, set.constantValues + 3), (std::vector<float>{5, 6, 7}));

    // Maps are by value index: position 0 is path 2, 3 is path 1.
    const ControllerClipRecord& a = set.clipSet->m_Clips[0];
    const ControllerClipRecord& b = set.clipSet->m_Clips[1];
    // In the first clip path 2 starts at curve 0, path 3 at 6 and path 1 at 3, and path 4 is
    // absent.
    EXPECT_EQ(Map(a.m_PositionIndices, 4), (std::vector<uint16_t>{0, 6, kNoClipCurve, 3}));
    EXPECT_EQ(Map(b.m_PositionIndices, 4), (std::vector<uint16_t>{kNoClipCurve, 3, kNoClipCurve, 0}));
    // The first clip's last animated binding ends at 9; the second's path 4 lies past its
    // curves (7): mapped nowhere, and the curves to sample stop at the clip's end.
    EXPECT_EQ(a.m_CurveCount, 9u);
    EXPECT_EQ(b.m_CurveCount, 7u);
}

TEST_F(BindingSetTest, FloatsAreAlwaysAnimatedAndEveryClipMapsTheSharedOrderToItsOwnCurves)
{
    const GenericBinding rotation = Transform(7, 2);
    const GenericBinding scale = Transform(7, 3);
    const GenericBinding colour = Property(kRenderer, 0x40);
    const GenericBinding sprite = Property(kRenderer, 0x41, 0, 1);
    const GenericBinding muscles = Property(kAnimator, 0x50, 8);
    // The float curve is constant (index 8) in the first clip; the second clip lacks the
    // rotation and orders the rest differently.
    const ClipSpec first{{rotation, muscles, scale, colour, sprite}, 8, {0.5f, 0.0f}};
    // Here the sprite is curve 0, the colour 1, the human value 2, and the scale starts at 3.
    const ClipSpec second{{sprite, colour, muscles, scale}, 6, {}};
    const ControllerBindingSet& set = Build({first, second});
    ASSERT_EQ(set.floatCount, 1u);
    EXPECT_EQ(set.floatBindings[0].attribute, 0x40u);
    ASSERT_EQ(set.pptrCount, 1u);
    EXPECT_EQ(set.pptrBindings[0].attribute, 0x41u);
    ASSERT_EQ(set.transformCount, 2u);
    EXPECT_EQ(set.transformBindings[0].kind, 2u);
    EXPECT_EQ(set.transformBindings[1].kind, 3u);
    // Equal to the transform count, so no transform is held as a constant.
    EXPECT_EQ(set.constantStart, 2u);

    // The human values take no slot but one curve: the scale starts at 5 in the first clip.
    const ControllerClipRecord& a = set.clipSet->m_Clips[0];
    EXPECT_EQ(Map(a.m_RotationIndices, 1), std::vector<uint16_t>{0});
    EXPECT_EQ(Map(a.m_ScaleIndices, 1), std::vector<uint16_t>{5});
    EXPECT_EQ(Map(a.m_FloatIndices, 1), std::vector<uint16_t>{8});
    EXPECT_EQ(Map(a.m_IntegerIndices, 1), std::vector<uint16_t>{9});
    EXPECT_EQ(a.m_CurveCount, 10u);
    const ControllerClipRecord& b = set.clipSet->m_Clips[1];
    EXPECT_EQ(Map(b.m_RotationIndices, 1), std::vector<uint16_t>{kNoClipCurve});
    EXPECT_EQ(Map(b.m_ScaleIndices, 1), std::vector<uint16_t>{3});
    EXPECT_EQ(Map(b.m_FloatIndices, 1), std::vector<uint16_t>{1});
    EXPECT_EQ(Map(b.m_IntegerIndices, 1), std::vector<uint16_t>{0});

    // Value constant: floats, references, then transforms counted per kind.
    const ValueArrayConstant& values = *set.clipSet->m_Values;
    ASSERT_EQ(values.m_ValueCount, 4u);
    // Columns are ID, type and index. The index restarts for each type, so all four entries have
    // index 0 although they sit in one array.
    const uint32_t expected[4][3] = {{0x40, ValueTypeFloat, 0},
                                     {0x41, ValueTypeInt, 0},
                                     {7, ValueTypeQuaternion, 0},
                                     {7, ValueTypeScale, 0}};
    for (uint32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(values.m_ValueArray[i].m_ID, expected[i][0]) << i;
        EXPECT_EQ(values.m_ValueArray[i].m_Type, expected[i][1]) << i;
        EXPECT_EQ(values.m_ValueArray[i].m_Index, expected[i][2]) << i;
    }
}

TEST_F(BindingSetTest, MissingClipsAndClipsWithoutACompiledClipKeepEmptyRecords)
{
    // This clip has a binding and a curve, so only the size set to 0 below can keep it out of the
    // set.
    AnimationClip* legacy = MakeClip({{Property(kRenderer, 1)}, 1, {}});
    legacy->SetMuscleClipSize(0);
    AnimationClip* usable = MakeClip({{Property(kRenderer, 2)}, 1, {}});
    AnimatorController& controller = *MakeController({nullptr, legacy, usable});
    const ControllerBindingSet& set = Build(controller);
    ASSERT_EQ(set.clipSet->m_ClipCount, 3u);
    for (uint32_t i : {0u, 1u})
    {
        EXPECT_EQ(set.clipSet->m_Clips[i].m_Clip, nullptr);
        EXPECT_EQ(set.clipSet->m_Clips[i].m_ClipIndex, -1);
        EXPECT_EQ(set.clipSet->m_Clips[i].m_FloatIndices, nullptr);
    }
    // The index is the place in the controller's clip list, not a count of usable clips.
    EXPECT_EQ(set.clipSet->m_Clips[2].m_ClipIndex, 2);
    ASSERT_EQ(set.floatCount, 1u);
    EXPECT_EQ(set.floatBindings[0].attribute, 2u);
    EXPECT_EQ(set.clipSet->m_BlendCapacity, 2u);
    EXPECT_EQ(set.clipSet->m_IntegerStride, -1);

    // Built once: a second PostLoad keeps it.
    const ControllerBindingSet* built = controller.GetControllerBindingSet();
    controller.PostLoad(0);
    EXPECT_EQ(controller.GetControllerBindingSet(), built);
}

// More clips than the per-clip pointers hold on the stack.
TEST_F(BindingSetTest, ManyClipsEachMapTheirOwnCurve)
{
    std::vector<ClipSpec> specs;
    for (uint32_t i = 0; i < 300; ++i)
        specs.push_back({{Property(kRenderer, 299 - i)}, 1, {}});
    const ControllerBindingSet& set = Build(specs);
    ASSERT_EQ(set.floatCount, 300u);
    for (uint32_t i = 0; i < 300; ++i)
    {
        const ControllerClipRecord& clip = set.clipSet->m_Clips[i];
        ASSERT_EQ(clip.m_ClipIndex, static_cast<int32_t>(i));
        const std::vector<uint16_t> map = Map(clip.m_FloatIndices, 300);
        // Each clip fills one slot of 300 with its curve 0 and leaves the other 299 at the marker.
        EXPECT_EQ(std::count(map.begin(), map.end(), kNoClipCurve), 299) << i;
        EXPECT_EQ(map[299 - i], 0u) << i;
    }
}

TEST_F(BindingSetTest, AClipWhoseCurvesReachTheEmptyMarkerIsRefusedWithOneError)
{
    ClipSpec huge{{Property(kRenderer, 1)}, 1, {}};
    // With the one sampled curve this makes 65535 curves, equal to kNoClipCurve and one above the
    // limit.
    huge.constants.resize(kNoClipCurve - 1);
    AnimationClip* clip = MakeClip(huge);
    LogCapture log;
    const ControllerBindingSet& set = Build(*MakeController({clip}));
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"The animation clip 'Walk' has 65535 curves; an animator "
                                                    "controller can play clips of at most 65534 curves."});
    EXPECT_EQ(set.clipSet->m_Clips[0].m_Clip, nullptr);
    // The binding of the refused clip is left out too, so no slot exists that no clip could fill.
    EXPECT_EQ(set.floatCount, 0u);
}

TEST_F(BindingSetTest, AnEmptyControllerGetsAnEmptySet)
{
    AnimatorController& controller = *MakeController({});
    const ControllerBindingSet& set = Build(controller);
    EXPECT_EQ(set.floatCount + set.pptrCount + set.transformCount, 0u);
    EXPECT_EQ(set.clipSet->m_ClipCount, 0u);
    // The value constant exists even with no values, so a reader can check its count without first
    // testing for null.
    ASSERT_NE(set.clipSet->m_Values, nullptr);
    EXPECT_EQ(set.clipSet->m_Values->m_ValueCount, 0u);
    EXPECT_EQ(set.clipSet->m_GravityValueIndex, -1);
    // A null first argument gives no set at all, unlike an empty controller.
    EXPECT_EQ(CreateControllerBindingSet(nullptr, {}, controller.GetAllocator()), nullptr);
}

TEST_F(BindingSetTest, LayerMasksParametersAndTheGravityWeight)
{
    const uint32_t gravity = GetNamedValueID(43);
    // The position takes 3 curves, the rotation 4 and the three floats one each, which makes the
    // 10 sampled curves.
    const ClipSpec clip{{Transform(0x10, 1), Transform(0x20, 2), Property(kAnimator, 0xA1),
                         Property(kAnimator, gravity), Property(kRenderer, 0xA2)},
                        10,
                        {}};
    AnimatorController& controller = *MakeController({MakeClip(clip)});
    ControllerConstant& root = *controller.GetControllerConstant();
    TreeBuilder make(controller.GetAllocator());
    // Records sets the layer count as well as the array. Layer 0 is given no mask.
    LayerConstant* layers = make.Records(root.m_LayerCount, root.m_LayerArray, 3);
    // Layer 1 weighs path 0x20 above 0 and path 0x10 at 0; layer 2 has an empty mask.
    SkeletonMask& mask = *make.Make<SkeletonMask>();
    layers[1].m_SkeletonMask.Set(&mask);
    SkeletonMaskElement* elements = make.Array(mask.m_Count, mask.m_Data, 2);
    elements[0] = {0x10u, 0.0f};
    elements[1] = {0x20u, 0.5f};
    layers[2].m_SkeletonMask.Set(make.Make<SkeletonMask>());
    // Parameters 0xA0 (no binding) and 0xA1.
    ValueArrayConstant& parameters = *make.Make<ValueArrayConstant>();
    root.m_Values.Set(&parameters);
    ValueConstant* entries = make.Array(parameters.m_ValueCount, parameters.m_ValueArray, 2);
    entries[0].m_ID = 0xA0u;
    entries[1].m_ID = 0xA1u;

    const ControllerBindingSet& set = Build(controller);
    const ControllerClipSet& clips = *set.clipSet;
    // Floats in map order: the renderer's (class 23) before the animator's (class 95).
    ASSERT_EQ(set.floatCount, 3u);
    // Slot 0 is the renderer's, and the animator's two attributes follow in ascending order, so
    // the place of gravity depends on how its ID compares with 0xA1.
    const uint32_t gravityIndex = gravity < 0xA1u ? 1 : 2;
    EXPECT_EQ(set.floatBindings[gravityIndex].attribute, gravity);
    EXPECT_EQ(clips.m_GravityValueIndex, static_cast<int32_t>(gravityIndex));
    ASSERT_EQ(clips.m_ValueCount, 2u);
    // Parameter 0xA0 matches no float binding and maps to -1. Parameter 0xA1 has whichever of
    // slots 1 and 2 gravity does not, hence 3 minus the gravity index.
    EXPECT_EQ(clips.m_ValueIndexMap[0], -1);
    EXPECT_EQ(clips.m_ValueIndexMap[1], static_cast<int32_t>(3 - gravityIndex));

    ASSERT_EQ(clips.m_LayerCount, 3u);
    // No mask and a mask without elements behave alike: everything is let through.
    for (uint32_t layer : {0u, 2u})
    {
        const ValueArrayMask& all = *clips.m_LayerMasks[layer];
        EXPECT_TRUE(all.m_PositionValues[0] && all.m_QuaternionValues[0]) << layer;
        EXPECT_TRUE(all.m_FloatValues[0] && all.m_FloatValues[1] && all.m_FloatValues[2]) << layer;
    }
    const ValueArrayMask& masked = *clips.m_LayerMasks[1];
    // A weight of 0 shuts out path 0x10 and any weight above it, here 0.5, lets path 0x20 in. The
    // float values stay on, although the mask has no element for their path.
    EXPECT_FALSE(masked.m_PositionValues[0]);
    EXPECT_TRUE(masked.m_QuaternionValues[0]);
    EXPECT_TRUE(masked.m_FloatValues[0] && masked.m_FloatValues[1] && masked.m_FloatValues[2]);
}
} // namespace

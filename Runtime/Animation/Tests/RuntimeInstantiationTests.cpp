/*
 * Checks how the animation runtime's records are created and destroyed: their sizes, leaf offsets,
 * default values, and which optional parts exist for each kind of avatar. The tests describe a
 * controller with fixture structs, let ControllerFixture turn it into a constant, and build clip
 * sets, workspaces, memories and outputs from that constant. Most of them share the controller
 * from SharedMachine, so its clip counts, weights and parameter defaults are the source of the
 * expected numbers further down. Several tests record the allocator's live count once their
 * fixture exists and expect the same count at the end.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Animation/Testing/ClipFixture.h"
#include "Runtime/Animation/Testing/ControllerFixture.h"
#include "Runtime/Animation/Testing/AnimatorRuntimeTestSupport.h"
#include "Runtime/Animation/Tests/KinetraTestSupport.h"
#include "Runtime/Animation/kinetra/AvatarRuntime.h"
#include "Runtime/Animation/kinetra/ControllerRuntime.h"

namespace
{
// Parameter ids. Tests turn an id into an array position with fixture.Slot(id) before reading a
// value.
constexpr uint32_t kSpeed = 0x30u, kJump = 0x31u, kGrounded = 0x32u;

// One machine of two states; layer 0 owns it, layer 1 (synchronised) uses motion set 1.
// State 0 plays a 1D tree over three clips in set 0 and one clip in set 1, state 1 one clip
// in set 0 and a two-clip tree in set 1.
FixtureController SharedMachine()
{
    FixtureController description;
    // One float, one trigger and one bool: the trigger reset test counts two of these three, and
    // the defaults 0.5 and 1 are read back by the fresh records test.
    description.parameters = {FixtureParameter::Make(kSpeed, ValueTypeFloat, 0.5f),
                              FixtureParameter::Make(kJump, ValueTypeTrigger),
                              FixtureParameter::Make(kGrounded, ValueTypeBool, 1)};
    // The reference stays valid only while no further machine is added to the vector.
    FixtureStateMachine& machine = description.stateMachines.emplace_back();
    // Must match the motion sets each state carries: Playing supplies set 0 and the push_back
    // calls below add set 1.
    machine.motionSetCount = 2;
    FixtureState first = FixtureState::Playing(1, Tree1D(kSpeed, {0, 0.5f, 1}, {10, 11, 12}));
    first.motionSets.push_back(LeafTree(13));
    FixtureState second = FixtureState::Playing(2, LeafTree(14));
    second.motionSets.push_back(Tree1D(kSpeed, {0, 1}, {15, 16}));
    machine.states = {first, second};
    // Both layers name machine 0 and differ in motion set and weight. The 0.25 of layer 1 is the
    // start weight expected by FreshRecordsHoldTheirDefaults.
    description.layers = {FixtureLayer{0, 0, 1.0f, 0}, FixtureLayer{0, 1, 0.25f, 0}};
    return description;
}

// Builds a controller with a single machine. Layers and the motion set count keep the fixture's
// defaults.
FixtureController Parameters(std::vector<FixtureParameter> parameters, std::vector<FixtureState> states)
{
    FixtureController description;
    description.parameters = std::move(parameters);
    description.stateMachines.emplace_back().states = std::move(states);
    return description;
}

} // namespace

// The capacity follows the widest blend that can be active in one tree, not the number of clips in
// it. A 1D tree blends at most two neighbours, so three clips give 2 * 2 = 4, while a single clip
// gives 2 * 1 = 2.
TEST(RuntimeInstantiation, TheBlendCapacityIsTwiceTheMostClipsATreeBlends)
{
    // A state with no motion at all. The capacity is still 2 for it, so it does not drop to zero
    // when there is nothing to blend.
    FixtureState still;
    still.nameID = 1;
    struct Case
    {
        const char* name;
        FixtureController controller;
        uint32_t capacity;
    };
    const Case cases[] = {
        {"no trees", Parameters({}, {still}), 2},
        {"single clips", Parameters({}, {FixtureState::Playing(1, LeafTree(10))}), 2},
        {"a 1D tree of three clips (blends two)", SharedMachine(), 4},
    };
    CountedAllocator memory;
    for (const Case& c : cases)
    {
        ControllerFixture fixture(c.controller);
        // The same clip count of 1 is passed for all three cases, so the differing capacities can
        // come only from the controller.
        ControllerClipSet* set = CreateControllerClipSet(fixture.constant, 1, memory.allocator);
        EXPECT_EQ(set->m_BlendCapacity, c.capacity) << c.name;
        DestroyControllerClipSet(set, memory.allocator);
    }
}

TEST(RuntimeInstantiation, TriggerResetFlagsExistOnlyForBoolAndTriggerParameters)
{
    CountedAllocator memory;
    TestAvatar avatar(AvatarKind::GenericWithoutRootMotion, memory.allocator);
    // kJump is an int here, unlike in SharedMachine, which leaves this controller without a bool
    // or trigger.
    ControllerFixture floats(Parameters(
        {FixtureParameter::Make(kSpeed, ValueTypeFloat), FixtureParameter::Make(kJump, ValueTypeInt)},
        {FixtureState::Playing(1, LeafTree(10))}));
    ControllerFixture shared(SharedMachine());
    {
        RuntimeRecords runtime(*avatar.constant, floats, memory.allocator);
        // With nothing to reset, the count is zero and the array pointer stays null, so readers
        // have to go by the count.
        EXPECT_EQ(runtime.workspace->m_ControllerWorkspace->m_TriggerResetCount, 0u);
        EXPECT_EQ(runtime.workspace->m_ControllerWorkspace->m_TriggerResets, nullptr);
    }
    RuntimeRecords runtime(*avatar.constant, shared, memory.allocator);
    // kJump (trigger) and kGrounded (bool) each get a flag; the float kSpeed gets none.
    EXPECT_EQ(runtime.workspace->m_ControllerWorkspace->m_TriggerResetCount, 2u);
    EXPECT_NE(runtime.workspace->m_ControllerWorkspace->m_TriggerResets, nullptr);
}

// Leaves are numbered through one layer after another, so two layers on the same machine get
// separate ranges because each uses its own motion set.
TEST(RuntimeInstantiation, LeafOffsetsRunOnAcrossLayersSharingAMachine)
{
    CountedAllocator memory;
    ControllerFixture fixture(SharedMachine());
    // Taken after the fixture is built, so the final comparison covers just the controller created
    // below.
    const int32_t live = memory.counter.GetLive();
    std::vector<LayerConstant*> layers;
    for (uint32_t i = 0; i < fixture.constant.m_LayerCount; ++i)
        layers.push_back(fixture.constant.m_LayerArray[i].Get());
    StateMachineConstant* machine = fixture.constant.m_StateMachineArray[0].Get();
    ControllerConstant* controller =
        CreateControllerConstant(2, layers.data(), 1, &machine, fixture.constant.m_Values.Get(),
                                 fixture.constant.m_DefaultValues.Get(), memory.allocator);
    ASSERT_NE(controller, nullptr);
    // Reads from the fixture's own machine, so the offsets are looked up on the object both layers
    // share.
    auto offset = [&](uint32_t state, uint32_t motionSet)
    { return machine->m_StateConstantArray[state]->m_LeafInfoArray.Get()[motionSet].m_IndexOffset; };
    // Layer 0: 3 + 1 leaves in set 0; layer 1 continues: 1 + 2 in set 1.
    EXPECT_EQ(offset(0, 0), 0u);
    // State 0 holds clips 10, 11 and 12 at offsets 0 to 2 in set 0, which puts clip 14 of state 1
    // at 3.
    EXPECT_EQ(offset(1, 0), 3u);
    // Set 0 used offsets 0 to 3, so clip 13 opens set 1 at 4.
    EXPECT_EQ(offset(0, 1), 4u);
    // Clip 13 takes one place, so the tree of clips 15 and 16 starts at 5 and ends at 6.
    EXPECT_EQ(offset(1, 1), 5u);
    DestroyControllerConstant(controller, memory.allocator);
    EXPECT_EQ(memory.counter.GetLive(), live);
}

// Optional records depend on two properties, root motion and human. A null pointer is how the rest
// of the runtime sees that a part does not apply to the avatar.
TEST(RuntimeInstantiation, EachKindOfAvatarGetsOnlyItsRecords)
{
    struct Case
    {
        AvatarKind kind;
        bool motion, human;
    };
    const Case cases[] = {{AvatarKind::GenericWithoutRootMotion, false, false},
                          {AvatarKind::GenericWithRootMotion, true, false},
                          {AvatarKind::Human, true, true}};
    CountedAllocator memory;
    ControllerFixture fixture(SharedMachine());
    const int32_t live = memory.counter.GetLive();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.kind));
        TestAvatar avatar(c.kind, memory.allocator);
        ASSERT_NE(avatar.constant, nullptr);
        // Declared after the avatar it is built from, so it is destroyed first at the end of each
        // pass.
        RuntimeRecords runtime(*avatar.constant, fixture, memory.allocator);
        const AvatarOutput& output = *runtime.output;
        const AvatarWorkspace& workspace = *runtime.workspace;
        const ControllerWorkspace& controller = *workspace.m_ControllerWorkspace;
        EXPECT_EQ(output.m_Motion != nullptr, c.motion);
        EXPECT_EQ(output.m_HumanPoseA != nullptr, c.human);
        EXPECT_EQ(output.m_HumanPoseB != nullptr, c.human);
        // A hierarchy is kept: only a human writes a skeleton pose of its own.
        EXPECT_EQ(output.m_SkeletonPose != nullptr, c.human);
        for (const SkeletonPose* pose : workspace.m_HumanPoses)
            EXPECT_EQ(pose != nullptr, c.human);
        // A human has motion but no root motion poses, so these need the generic avatar with root
        // motion and cannot be tested by motion alone.
        for (const SkeletonPose* pose : workspace.m_RootMotionPoses)
            EXPECT_EQ(pose != nullptr, c.motion && !c.human);
        EXPECT_EQ(workspace.m_HumanPose != nullptr, c.human);
        EXPECT_EQ(controller.m_BlendMotions != nullptr, c.motion);
        EXPECT_EQ(controller.m_LayerMotion != nullptr, c.motion);
        EXPECT_EQ(controller.m_BlendHumanPoses != nullptr, c.human);
        EXPECT_EQ(controller.m_LayerHumanPose != nullptr, c.human);
        for (uint32_t l = 0; l < runtime.controllerMemory->m_LayerCount; ++l)
        {
            // Each layer has its own blending state for interrupted transitions, and its parts
            // follow the same motion and human rule. The dynamic values are there for all three
            // kinds.
            const BlendingState& blending =
                runtime.controllerMemory->m_InteruptedTransitionsBlendingStateArray.Get()[l];
            EXPECT_EQ(!blending.m_MotionBlending.IsNull(), c.motion);
            EXPECT_EQ(!blending.m_HumanPoseBlending.IsNull(), c.human);
            EXPECT_NE(blending.m_DynamicValuesBlending.Get(), nullptr);
        }
        // Both capacities are the same for all three kinds. The 4 is twice the two clips that the
        // three-clip tree blends.
        EXPECT_EQ(controller.m_BlendCapacity, 4u);
        EXPECT_EQ(controller.m_ClipEvaluationCapacity, 8u);
        if (c.kind == AvatarKind::Human)
        {
            // The human skeleton is the avatar skeleton: the maps are the identity.
            for (uint32_t i = 0; i < avatar.constant->m_HumanSkeletonIndexCount; ++i)
                EXPECT_EQ(avatar.constant->m_HumanSkeletonIndexArray.Get()[i], int32_t(i));
        }
        if (c.kind == AvatarKind::GenericWithRootMotion)
        {
            EXPECT_EQ(avatar.constant->m_RootMotionSkeletonIndexArray.Get()[2], 2);
        }
    }
    // The avatar and runtime of each pass are gone by now, so a higher count would mean that one
    // kind leaves a record behind.
    EXPECT_EQ(memory.counter.GetLive(), live);
}

// Covers the values that a first evaluation starts from, before anything has been written to the
// records.
TEST(RuntimeInstantiation, FreshRecordsHoldTheirDefaults)
{
    CountedAllocator memory;
    TestAvatar avatar(AvatarKind::GenericWithoutRootMotion, memory.allocator);
    ControllerFixture fixture(SharedMachine());
    RuntimeRecords runtime(*avatar.constant, fixture, memory.allocator);
    const math::xform identity;
    const AvatarMemory& avatarMemory = *runtime.memory;
    EXPECT_EQ(avatarMemory.m_PivotWeight, 0.5f);
    EXPECT_TRUE(avatarMemory.m_FirstEval);
    EXPECT_FALSE(avatarMemory.m_SkeletonPoseOutputReady);
    // The tolerance of 0 asks for an exact identity.
    for (const math::xform* x :
         {&avatarMemory.m_AvatarX, &avatarMemory.m_LeftFootX, &avatarMemory.m_RightFootX})
        EXPECT_TRUE(NearXform(*x, identity, 0.0f));
    EXPECT_TRUE(Near4(avatarMemory.m_Pivot, math::float4{0, 0, 0, 0}, 0.0f));

    const AvatarInput& input = *runtime.input;
    EXPECT_EQ(input.m_TargetIndex, -1);
    EXPECT_EQ(input.m_TargetTime, 1.0f);
    EXPECT_EQ(input.m_FeetPivotActive, 1.0f);

    // Layer weights start at the layers' defaults, values at the parameters' defaults.
    const ControllerMemory& controller = *runtime.controllerMemory;
    EXPECT_EQ(controller.m_LayerWeights.Get()[1], 0.25f);
    // Values are kept in one array per type, so the slot of kSpeed indexes the floats and that of
    // kGrounded the bools.
    EXPECT_EQ(controller.m_Values->m_FloatValues.Get()[fixture.Slot(kSpeed)], 0.5f);
    EXPECT_TRUE(controller.m_Values->m_BoolValues.Get()[fixture.Slot(kGrounded)]);

    // Takes only a machine index and a motion set index; machine 3 need not exist. The weight
    // starts at 0 here, while the layer weights above come from the fixture's description.
    LayerConstant* layer = CreateLayerConstant(3, 1, memory.allocator);
    EXPECT_EQ(layer->m_StateMachineIndex, 3u);
    EXPECT_EQ(layer->m_StateMachineMotionSetIndex, 1u);
    EXPECT_EQ(layer->m_Binding, 0u);
    EXPECT_EQ(layer->m_DefaultWeight, 0.0f);
    EXPECT_EQ(layer->m_LayerBlendingMode, 0);
    EXPECT_TRUE(layer->m_IKPass);
    EXPECT_FALSE(layer->m_SyncedLayerAffectsTiming);
    DestroyLayerConstant(layer, memory.allocator);
}

// Hands ExpectCleanFailures a way to create each record and the matching way to destroy it. The
// lambdas capture by reference, so the avatar, clip set and value constant must stay alive until
// the calls that use them are done.
TEST(RuntimeInstantiation, EveryCreatorFailsCleanly)
{
    CountedAllocator memory;
    ControllerFixture fixture(SharedMachine());
    const int32_t live = memory.counter.GetLive();
    auto& allocator = memory.allocator;
    // These two kinds own the optional records; a generic avatar without root motion would
    // exercise fewer allocations.
    for (AvatarKind kind : {AvatarKind::GenericWithRootMotion, AvatarKind::Human})
    {
        TestAvatar avatar(kind, allocator);
        const AvatarConstant& constant = *avatar.constant;
        ControllerClipSet* clipSet = CreateControllerClipSet(fixture.constant, 2, allocator);
        ValueArrayConstant* values = CreateValueArrayConstant(ValueTypeQuaternion, 3, allocator);
        // The new constant is given skeletons and a human that belong to the avatar. They are used
        // again by the creators below, so destroying this record must leave them alone.
        ExpectCleanFailures(
            memory,
            [&]
            {
                return CreateAvatarConstant(constant.m_AvatarSkeleton.Get(), nullptr, nullptr,
                                            constant.m_Human.Get(), constant.m_RootMotionSkeleton.Get(),
                                            constant.m_RootMotionBoneIndex, math::xform(), allocator);
            },
            [&](AvatarConstant* record) { DestroyAvatarConstant(record, allocator); });
        ExpectCleanFailures(
            memory, [&] { return CreateAvatarOutput(constant, false, allocator); },
            [&](AvatarOutput* record) { DestroyAvatarOutput(record, allocator); });
        ExpectCleanFailures(
            memory, [&] { return CreateAvatarWorkspace(constant, allocator); },
            [&](AvatarWorkspace* record) { DestroyAvatarWorkspace(record, allocator); });
        ExpectCleanFailures(
            memory,
            [&] { return CreateControllerMemory(fixture.constant, constant, *clipSet, *values, allocator); },
            [&](ControllerMemory* record) { DestroyControllerMemory(record, allocator); });
        ExpectCleanFailures(
            memory,
            [&]
            { return CreateControllerWorkspace(fixture.constant, constant, *clipSet, *values, allocator); },
            [&](ControllerWorkspace* record) { DestroyControllerWorkspace(record, allocator); });
        // One clip of four curves, one record without a clip.
        ClipFixture clip(ClipFixtureBuilder().Constants({1, 2, 3, 4}));
        // The clip still belongs to the ClipFixture; the set just points to it. Record 1 is left
        // without a clip on purpose.
        clipSet->m_Clips[0].m_Clip = clip.muscle;
        for (bool boundOnly : {false, true})
            ExpectCleanFailures(
                memory, [&] { return CreateClipOutputs(*clipSet, boundOnly, allocator); },
                [&](ClipOutputs* record)
                {
                    // Clip memories run parallel to the clip records, with null where a record has
                    // no clip. Nothing here binds the four curves, so a bound-only output holds 0
                    // values and a full one 4.
                    EXPECT_NE(record->m_ClipMemories[0], nullptr);
                    EXPECT_EQ(record->m_ClipMemories[1], nullptr);
                    EXPECT_EQ(record->m_Output->m_ValueCount, boundOnly ? 0u : 4u);
                    DestroyClipOutputs(record, allocator);
                });
        // Drops the borrowed pointer before the clip set is destroyed.
        clipSet->m_Clips[0].m_Clip = nullptr;
        ExpectCleanFailures(
            memory, [&] { return CreateControllerClipSet(fixture.constant, 3, allocator); },
            [&](ControllerClipSet* record) { DestroyControllerClipSet(record, allocator); });
        DestroyValueArrayConstant(values, allocator);
        DestroyControllerClipSet(clipSet, allocator);
    }
    ExpectCleanFailures(
        memory,
        [&]
        {
            // The creator takes arrays of pointers, so the address of a single local pointer
            // serves as an array of one. Values and defaults are passed as null.
            LayerConstant* layer = fixture.constant.m_LayerArray[0].Get();
            StateMachineConstant* machine = fixture.constant.m_StateMachineArray[0].Get();
            return CreateControllerConstant(1, &layer, 1, &machine, nullptr, nullptr, allocator);
        },
        [&](ControllerConstant* record) { DestroyControllerConstant(record, allocator); });
    EXPECT_EQ(memory.counter.GetLive(), live);
}

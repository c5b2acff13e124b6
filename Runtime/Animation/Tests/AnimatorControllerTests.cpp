/*
 * Runs AnimatorController assets through serialization and checks both the bytes and the fields
 * that come back. The usual path is to build an asset, write it to bytes, read these into a second
 * asset and write that one again, so that the two byte vectors can be compared. Other tests look
 * at single records, at the type tree or at the messages between clips, controllers and users.
 * Objects made by NewAsset are destroyed by the test with DeleteObject, while the records of a
 * bare StateConstant or ValueArray live in a local allocator.
 */
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/Testing/AssetBytes.h"
#include "Runtime/Animation/Testing/AssetUserEnvironment.h"
#include "Runtime/Animation/Testing/ControllerFixture.h"
#include "Runtime/Animation/Testing/ControllerTreeBuilder.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/Serialize/Testing/TransferTestSupport.h"
#include "Runtime/Serialize/TransferNameConversions.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
// The environment is registered during static initialization, before the tests run. GoogleTest
// takes ownership of the object, so nothing here deletes it.
const testing::Environment* const g_Environment =
    testing::AddGlobalTestEnvironment(new AssetUserEnvironment(kOnDidModifyAnimatorController));

TEST(AnimatorController, AWrittenTreeReadsBackAndWritesTheSameBytes)
{
    auto* written = NewAsset<AnimatorController>(ClassID::AnimatorController);
    written->SetName("Locomotion");
    BuildSampleController(*written);
    const std::vector<uint8_t> bytes = WriteAsset(*written);

    auto* read = NewAsset<AnimatorController>(ClassID::AnimatorController);
    ReadAsset(*read, bytes);
    // Equal bytes show that reading and writing agree with each other, but a field that both of
    // them dropped would go unnoticed. The checks on single values below cover that.
    EXPECT_EQ(bytes, WriteAsset(*read));

    const ControllerConstant* root = read->GetControllerConstant();
    ASSERT_NE(root, nullptr);
    // The later lines index layer 1, so a wrong count has to stop the test here instead of letting
    // it read past the array.
    ASSERT_EQ(root->m_LayerCount, 2u);
    EXPECT_EQ(root->m_LayerArray[0]->m_BodyMask.m_Word1, 0x07FFFFFFu);
    EXPECT_EQ(root->m_LayerArray[1]->m_LayerBlendingMode, 1);
    EXPECT_FALSE(root->m_LayerArray[1]->m_IKPass);
    EXPECT_EQ(root->m_LayerArray[1]->m_SkeletonMask->m_Data[1].m_PathHash, 0x5678u);
    const StateConstant& state = *root->m_StateMachineArray[0]->m_StateConstantArray[1].Get();
    EXPECT_EQ(state.m_PathID, 0x201u);
    const BlendTreeNodeConstant& blend2d = *state.m_BlendTreeConstantArray[0]->m_NodeArray[0].Get();
    EXPECT_EQ(blend2d.m_Blend2dData->m_ChildPositionArray[1].y, -1.0f);
    const TransitionConstant& transition =
        *root->m_StateMachineArray[0]->m_StateConstantArray[0]->m_TransitionConstantArray[0].Get();
    ASSERT_EQ(transition.m_ConditionConstantCount, 2u);
    EXPECT_EQ(transition.m_ConditionConstantArray[1]->m_ConditionMode, 3u);
    EXPECT_EQ(root->m_DefaultValues->m_FloatValues[0], 2.0f);
    // The string comes from the m_TOS table, which is stored beside the constant, so this covers a
    // part of the asset that the checks on root do not reach.
    EXPECT_EQ(read->StringFromID(0x101u), "Run");
    DeleteObject(read);
    DeleteObject(written);
}

TEST(AnimatorController, TheTypeTreeNamesBothBlendRecordsAsTheTwoDimensionalOne)
{
    auto* controller = NewAsset<AnimatorController>(ClassID::AnimatorController);
    TypeTreeNode tree;
    GenerateTypeTree(*controller, tree, 0);
    EXPECT_EQ(tree.version, 2);
    std::vector<std::string> fields;
    for (const TypeTreeNode& child : tree.children)
        fields.push_back(child.fieldName.c_str());
    // Comparing whole vectors pins the order of the fields as well as their names. A binary stream
    // carries no names, so a changed order would change the layout.
    EXPECT_EQ(fields, (std::vector<std::string>{"m_Name", "m_ControllerSize", "m_Controller", "m_TOS",
                                                "m_AnimationClips"}));
    EXPECT_EQ(std::string(FindTypeTreeNodeByPath(tree, "m_TOS")->typeName.c_str()), "map");
    // The path spells out each level of the tree: "Array.data" is the element of the array, and
    // the second "data" steps through the pointer that each element holds.
    const char* const layer = "m_Controller.m_LayerArray.Array.data.data";
    ASSERT_NE(FindTypeTreeNodeByPath(tree, layer), nullptr);
    EXPECT_EQ(std::string(FindTypeTreeNodeByPath(tree, layer)->typeName.c_str()), "LayerConstant");
    // The cast is part of the field's name in the tree, so the path has to contain it literally.
    EXPECT_NE(FindTypeTreeNodeByPath(tree, (std::string(layer) + ".(int&)m_LayerBlendingMode").c_str()),
              nullptr);
    EXPECT_NE(FindTypeTreeNodeByPath(tree, (std::string(layer) + ".m_BodyMask.word1").c_str()), nullptr);

    const TypeTreeNode* node = FindTypeTreeNodeByPath(
        tree, "m_Controller.m_StateMachineArray.Array.data.data.m_StateConstantArray.Array.data.data."
              "m_BlendTreeConstantArray.Array.data.data.m_NodeArray.Array.data.data");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->version, 2);
    // These paths are resolved relative to the blend tree node, not to the root of the tree.
    const TypeTreeNode* blend1d = FindTypeTreeNodeByPath(*node, "m_Blend1dData.data");
    const TypeTreeNode* blend2d = FindTypeTreeNodeByPath(*node, "m_Blend2dData.data");
    ASSERT_NE(blend1d, nullptr);
    ASSERT_NE(blend2d, nullptr);
    EXPECT_EQ(std::string(blend1d->typeName.c_str()), "Blend2dDataConstant");
    EXPECT_EQ(std::string(blend2d->typeName.c_str()), "Blend2dDataConstant");
    // As both records carry the same type name, only their children tell them apart: one threshold
    // array here, five fields in the two-dimensional record.
    ASSERT_EQ(blend1d->children.size(), 1u);
    EXPECT_EQ(std::string(blend1d->children.front().fieldName.c_str()), "m_ChildThresholdArray");
    EXPECT_EQ(blend2d->children.size(), 5u);
    DeleteObject(controller);
}

TEST(AnimatorController, NewRecordsTakeTheirDefaults)
{
    // The records are made without an allocator or a transfer, so the values seen below come from
    // their constructors and initializers alone.
    const ConditionConstant condition;
    const TransitionConstant transition;
    const StateConstant state;
    const LayerConstant layer;
    const BlendTreeNodeConstant node;
    EXPECT_EQ(condition.m_ConditionMode, 1u);
    EXPECT_TRUE(transition.m_Atomic);
    EXPECT_FALSE(transition.m_CanTransitionToSelf);
    EXPECT_EQ(state.m_Speed, 1.0f);
    EXPECT_TRUE(state.m_IKOnFeet);
    EXPECT_TRUE(layer.m_IKPass);
    EXPECT_EQ(layer.m_LayerBlendingMode, 0);
    // The unset value of these IDs is all bits set and not 0, so code that tests for a missing
    // clip or event must not compare with zero.
    for (uint32_t id : {node.m_BlendEventID, node.m_BlendEventYID, node.m_ClipID, node.m_ClipIndex})
        EXPECT_EQ(id, 0xFFFFFFFFu);
}

TEST(AnimatorController, AnEmptyControllerLoadsAnEmptyConstantInOrdinaryBlocks)
{
    auto* empty = NewAsset<AnimatorController>(ClassID::AnimatorController);
    // This has to be checked before WriteAsset, because writing changes the asset: it gains a
    // constant.
    EXPECT_EQ(empty->GetControllerConstant(), nullptr);
    const std::vector<uint8_t> bytes = WriteAsset(*empty);
    // The writer made a root for itself.
    EXPECT_NE(empty->GetControllerConstant(), nullptr);

    auto* read = NewAsset<AnimatorController>(ClassID::AnimatorController);
    ReadAsset(*read, bytes);
    const ControllerConstant* root = read->GetControllerConstant();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->m_LayerCount, 0u);
    EXPECT_EQ(root->m_StateMachineCount, 0u);
    ASSERT_NE(read->GetAllocator().GetFirstBlock(), nullptr);
    EXPECT_EQ(read->GetAllocator().GetFirstBlock()->capacity, 4096u);
    // A constant without layers and state machines gives no binding set, so a caller can get null
    // here although GetControllerConstant returns a root.
    EXPECT_EQ(read->GetControllerBindingSet(), nullptr);
    DeleteObject(read);

    // A stored size reserves one block of it, unless the stream cannot hold that many bytes.
    struct Case
    {
        uint32_t size;
        size_t capacity;
    };
    // With 10000 the padded stream is long enough and the first block gets exactly that capacity.
    // With 0x40000000, which is 1 GiB, it is not, and the capacity falls back to 4096, so a wrong
    // size in the data does not lead to a huge allocation.
    for (const Case& c : {Case{10000u, 10000u}, Case{0x40000000u, 4096u}})
    {
        SCOPED_TRACE(c.size);
        auto* sized = NewAsset<AnimatorController>(ClassID::AnimatorController);
        sized->SetControllerSize(c.size);
        std::vector<uint8_t> stored = WriteAsset(*sized);
        // The 12000 extra zero bytes make the stream longer than 10000 bytes, so the first case
        // passes the length check, while the second remains far out of reach.
        stored.resize(stored.size() + 12000, 0);
        auto* reread = NewAsset<AnimatorController>(ClassID::AnimatorController);
        ReadAsset(*reread, stored);
        ASSERT_NE(reread->GetAllocator().GetFirstBlock(), nullptr);
        EXPECT_EQ(reread->GetAllocator().GetFirstBlock()->capacity, c.capacity);
        DeleteObject(reread);
        DeleteObject(sized);
    }
    DeleteObject(empty);
}

TEST(AnimatorController, BoolValuesArePaddedToFourBytesAndSharedCountsAreWrittenTwice)
{
    // The arrays made below live in this allocator, so it is declared before the records that
    // point into it and outlives them.
    zarvik::memory::ChainedAllocator allocator(4096);
    TreeBuilder make(allocator);
    ValueArray values;
    make.Array(values.m_BoolCount, values.m_BoolValues, 5)[4] = true;
    const std::vector<uint8_t> bytes = WriteToBytes(values);
    ExpectedBytes expected;
    // The count takes 4 bytes and the five bools one each, which ends at byte 9. Align moves this
    // to 12, where the five zero integers start, for 32 bytes in all. Without the padding every
    // later field would be read from a shifted position.
    expected.Int(5).Byte(0).Byte(0).Byte(0).Byte(0).Byte(1).Align().Int(0).Int(0).Int(0).Int(0).Int(0);
    EXPECT_EQ(bytes, expected.bytes);

    StateConstant state;
    // Both calls pass the same count member: in memory the two arrays share one count, so they
    // must be given the same length.
    make.Array(state.m_BlendTreeCount, state.m_BlendTreeConstantIndexArray, 3);
    make.Array(state.m_BlendTreeCount, state.m_LeafInfoArray, 3);
    const std::vector<uint8_t> stored = WriteToBytes(state);
    uint32_t indexCount = 0;
    uint32_t leafCount = 0;
    // The index count is at byte 4, the three 4-byte indices fill bytes 8 to 19, and the count of
    // the leaf array follows at 4 + 4 + 12 = 20. Copying with memcpy avoids reading an integer
    // through a byte pointer.
    std::memcpy(&indexCount, &stored[4], 4);
    std::memcpy(&leafCount, &stored[4 + 4 + 3 * 4], 4);
    EXPECT_EQ(indexCount, 3u);
    EXPECT_EQ(leafCount, 3u);
}

// A state's two motion-set arrays stored with different counts: the shared count keeps the
// smaller, so that neither array is walked past its elements.
TEST(AnimatorController, DifferingMotionSetCountsKeepTheSmaller)
{
    zarvik::memory::ChainedAllocator allocator(4096);
    TreeBuilder make(allocator);
    StateConstant written;
    make.Array(written.m_BlendTreeCount, written.m_BlendTreeConstantIndexArray, 3);
    make.Array(written.m_BlendTreeCount, written.m_LeafInfoArray, 3);
    std::vector<uint8_t> stored = WriteToBytes(written);
    // Two indices stored (the index count follows the transitions' count), three leaves.
    constexpr size_t kIndexCount = 4;
    const uint32_t two = 2;
    std::memcpy(&stored[kIndexCount], &two, 4);
    // This removes bytes 16 to 19, the third index, to match the patched count. The leaf count
    // moves from byte 20 to 16 and still says 3.
    stored.erase(stored.begin() + kIndexCount + 4 + 2 * 4, stored.begin() + kIndexCount + 4 + 3 * 4);

    dynamic_array<uint8_t> bytes;
    bytes.assign(stored.begin(), stored.end());
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer(0);
    transfer.GetCachedReader().InitRead(source, 0, bytes.size());
    // The allocator is handed over as user data. It is converted to its Allocator base first, so
    // the address passed on is that of the base.
    transfer.SetUserData(static_cast<zarvik::memory::Allocator*>(&allocator));
    StateConstant read;
    transfer.Transfer(read, "Base");
    // All three stored leaves must be consumed even though only two are kept. If the reader
    // stopped after the second, the rest of the state would be read from the wrong position, which
    // the end position and m_Speed would show.
    EXPECT_EQ(transfer.GetCachedReader().End(), bytes.size());
    EXPECT_EQ(read.m_BlendTreeCount, 2u);
    EXPECT_EQ(read.m_Speed, 1.0f);
}

TEST(AnimatorController, StringLookupsInsertNothingAndARepeatedKeyKeepsTheFirstString)
{
    auto* written = NewAsset<AnimatorController>(ClassID::AnimatorController);
    // The entries are set directly, out of order and with key 7 twice, so the written stream
    // really contains the repeated key.
    written->GetStringTable().entries = {{7u, "Jump"}, {3u, "Base"}, {7u, "Later"}};
    auto* read = NewAsset<AnimatorController>(ClassID::AnimatorController);
    ReadAsset(*read, WriteAsset(*written));
    EXPECT_EQ(read->StringFromID(7u), "Jump");
    EXPECT_EQ(read->StringFromID(3u), "Base");
    EXPECT_EQ(read->StringFromID(8u), "");
    // Three entries were written and one was dropped as a repeat. The check comes after the lookup
    // of the absent key 8, so an insertion by that lookup would make this 3.
    EXPECT_EQ(read->GetStringTable().entries.size(), 2u);
    DeleteObject(read);
    DeleteObject(written);
}

TEST(AnimatorController, OldFieldNamesReadIntoTheirNewFields)
{
    struct Case
    {
        const char* className;
        const char* newName;
        const char* oldName;
    };
    for (const Case& c : {Case{"ControllerConstant", "m_LayerCount", "m_HumanLayerCount"},
                          Case{"ControllerConstant", "m_LayerArray", "m_HumanLayerArray"},
                          Case{"StateConstant", "m_PathID", "m_ID"}})
    {
        // Only the table of renamed fields is queried here, by class and new name; no asset with
        // old names is read.
        const auto oldNames = GetRenamedFieldOldNames(c.className, c.newName);
        ASSERT_EQ(oldNames.size(), 1u) << c.newName;
        EXPECT_EQ(std::string(oldNames[0].c_str()), c.oldName);
    }
}

TEST(AnimatorController, PostLoadLinksEachClipOnceAndClipChangesReachTheUsers)
{
    auto* clip = NewAsset<AnimationClip>(ClassID::AnimationClip);
    auto* controller = NewAsset<AnimatorController>(ClassID::AnimatorController);
    controller->GetClipList() = {PPtr<AnimationClip>(clip->GetInstanceID())};
    // Without a constant nothing is linked.
    controller->PostLoad(0);
    EXPECT_EQ(clip->GetUsers().GetCount(), 0);
    controller->EnsureControllerConstant();
    controller->PostLoad(0);
    controller->PostLoad(0);
    // The second PostLoad must not add another link, or one change of the clip would reach the
    // controller twice.
    EXPECT_EQ(clip->GetUsers().GetCount(), 1);
    EXPECT_EQ(controller->GetAnimationClips().size(), 1u);

    auto* user = NewAsset<AssetUser>(ClassID::AnimatorOverrideController);
    user->slot.LinkTo(controller->GetUsers());
    // The counter is static and thus shared by all AssetUser objects, so it is reset before each
    // step that is counted.
    AssetUser::s_Messages = 0;
    // The clip tells its users, among them the controller linked by PostLoad, and the controller
    // passes the change on to its own users. The user is not linked to the clip, so the one
    // message it counts came through the controller.
    clip->NotifyUsers(kOnDidModifyMotion);
    EXPECT_EQ(AssetUser::s_Messages, 1);

    // Destruction tells the users twice: once itself, once through the base.
    AssetUser::s_Messages = 0;
    DeleteObject(controller);
    EXPECT_EQ(AssetUser::s_Messages, 2);
    EXPECT_EQ(clip->GetUsers().GetCount(), 0);
    DeleteObject(user);
    DeleteObject(clip);
}
} // namespace

TEST(AnimatorController, AFixtureControllerReadsBackEqual)
{
    FixtureController description;
    description.parameters = {FixtureParameter::Make(0x10u, ValueTypeFloat),
                              FixtureParameter::Make(0x11u, ValueTypeFloat),
                              FixtureParameter::Make(0x12u, ValueTypeTrigger)};
    FixtureStateMachine& machine = description.stateMachines.emplace_back();
    // The machine has two motion sets. The first state fills only the first one, while the second
    // state gets a tree for each.
    machine.motionSetCount = 2;
    machine.states.push_back(FixtureState::Playing(0x100u, Tree1D(0x10u, {0, 0.5f, 1}, {1, 2, 3})));
    machine.states.push_back(FixtureState::Playing(
        0x200u, Tree2D(BlendTypeFreeformDirectional2D, 0x10u, 0x11u, {{0, 0}, {1, 0}, {0, 1}}, {4, 5, 6})));
    machine.states[1].motionSets.push_back(
        Tree2D(BlendTypeFreeformCartesian2D, 0x10u, 0x11u, {{-1, 0}, {1, 0}}, {7, 8}));
    FixtureTransition& transition = machine.states[0].transitions.emplace_back();
    transition.destination = 1;
    transition.duration = 0.25f;
    transition.conditions.emplace_back().eventID = 0x12u;
    // The transition is copied here, so its destination, duration and condition have to be set
    // before this line.
    machine.anyState.push_back(transition);
    description.layers.resize(2);
    // The second layer selects motion set 1; the one state machine serves both layers.
    description.layers[1].motionSet = 1;

    auto* written = NewAsset<AnimatorController>(ClassID::AnimatorController);
    BuildController(*written, description);
    const std::vector<uint8_t> bytes = WriteAsset(*written);
    auto* read = NewAsset<AnimatorController>(ClassID::AnimatorController);
    ReadAsset(*read, bytes);
    EXPECT_EQ(bytes, WriteAsset(*read));

    const ControllerConstant& root = *read->GetControllerConstant();
    ASSERT_EQ(root.m_LayerCount, 2u);
    EXPECT_EQ(root.m_LayerArray[1]->m_StateMachineMotionSetIndex, 1u);
    const StateMachineConstant& readMachine = *root.m_StateMachineArray[0].Get();
    EXPECT_EQ(readMachine.m_AnyStateTransitionConstantCount, 1u);
    const StateConstant& state = *readMachine.m_StateConstantArray[1].Get();
    EXPECT_EQ(state.m_PathID, 0x201u);
    ASSERT_EQ(state.m_BlendTreeCount, 2u);
    // Six clips come before this list: 1, 2 and 3 in the first state and 4, 5 and 6 in the first
    // tree of the second. The second tree therefore starts at offset 6, and its entry 1 is clip 8.
    EXPECT_EQ(state.m_LeafInfoArray[1].m_IndexOffset, 6u);
    EXPECT_EQ(state.m_LeafInfoArray[1].m_IDArray[1], 8u);
    const Blend2dDataConstant& band = *state.m_BlendTreeConstantArray[1]->m_NodeArray[0]->m_Blend2dData.Get();
    const Blend2dDataConstant& original = *written->GetControllerConstant()
                                               ->m_StateMachineArray[0]
                                               ->m_StateConstantArray[1]
                                               ->m_BlendTreeConstantArray[1]
                                               ->m_NodeArray[0]
                                               ->m_Blend2dData.Get();
    // Two children give 2 * 2 = 4 pair entries. The loop below relies on this count.
    ASSERT_EQ(band.m_ChildPairVectorCount, 4u);
    ASSERT_EQ(band.m_ChildNeighborListCount, 2u);
    EXPECT_EQ(band.m_ChildNeighborListArray[1].m_NeighborArray[0], 0u);
    for (uint32_t i = 0; i < 4; ++i)
    {
        // Exact comparison of floats is right here, since the values are stored and read back, not
        // computed again.
        EXPECT_EQ(band.m_ChildPairVectorArray[i].x, original.m_ChildPairVectorArray[i].x);
        EXPECT_EQ(band.m_ChildPairAvgMagInvArray[i], original.m_ChildPairAvgMagInvArray[i]);
    }
    EXPECT_EQ(root.m_Values->m_ValueArray[2].m_Type, uint32_t(ValueTypeTrigger));
    DeleteObject(read);
    DeleteObject(written);
}

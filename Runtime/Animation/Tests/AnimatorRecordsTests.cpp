/*
 * Checks that a graph of separately held records can be flattened into one block that still reads
 * correctly after a plain byte copy to another address, and that an allocator over a fixed buffer
 * keeps to its bounds. The Tree fixture links the source records; the size count and the writer
 * both start from its root and must agree on the number of bytes. The copied block is then read
 * through its own pointers and compared with the values Tree put in. The snapshot tests end by
 * asking a counting allocator for live allocations, so everything taken from it has to be returned
 * first.
 */
#include <cstdlib>
#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include "Runtime/Animation/Tests/KinetraTestSupport.h"
#include "Runtime/Animation/kinetra/AnimatorRecords.h"
#include "Runtime/Animation/kinetra/AvatarMemorySnapshot.h"
#include "Runtime/Animation/kinetra/InPlaceAllocator.h"
#include "Runtime/Animation/kinetra/ValueArray.h"

using math::float4;

namespace
{
// A memory tree of separate records: 2 state machines, 3 layers (the first with a full
// blending state), parameter values of every kind and a human pose with distinct values.
struct Tree
{
    explicit Tree(zarvik::memory::Allocator& allocator) : m_Allocator(allocator)
    {
        // The list has to yield at least two floats, two bools, one int, one quaternion and one
        // scale, because the lines below and the test write or read those slots. Changing an entry
        // shifts the counts the test expects.
        const uint32_t types[] = {1, 3, 4, 6, 7, 8, 9, 1};
        constant = CreateValueArrayConstantFromTypes(types, 8, allocator);
        values = CreateValueArray(*constant, allocator);
        blendValues = CreateValueArray(*constant, allocator);
        blendMask = CreateValueArrayMask(*constant, allocator);
        values->m_FloatValues[1] = 2.5f;
        values->m_IntValues[0] = -7;
        values->m_BoolValues[1] = true;
        values->m_QuaternionValues[0] = {0, 0.6f, 0, 0.8f};
        blendMask->m_ScaleValues[0] = true;

        // Fills the pose as one run of 4-byte slots, so slot 0 holds -0.3 and slot 100 about -0.2.
        // Since neighbouring slots differ, a field that is skipped or shifted by the writer shows
        // up in the slot-by-slot comparison.
        float* bits = &pose.m_RootX.t.x;
        for (size_t i = 0; i < sizeof(HumanPose) / 4; ++i)
            bits[i] = 0.001f * float(i) - 0.3f;
        // The goals' padding is not part of the pose: the writer leaves it zero.
        for (HumanGoal& goal : pose.m_GoalArray.data)
            std::memset(reinterpret_cast<uint8_t*>(&goal) + offsetof(HumanGoal, m_WeightR) + 4, 0,
                        sizeof(HumanGoal) - offsetof(HumanGoal, m_WeightR) - 4);
        motion.m_GravityWeight = 0.75f;
        motion.m_TargetX.t = {1, 2, 3, 0};

        for (int i = 0; i < 2; ++i)
        {
            machines[i].m_MotionSetCount = 2;
            // Machine 0 gets the weights 0.25 and 0.5, machine 1 gets 1.25 and 1.5. No value
            // repeats, so a weight array attached to the wrong machine is noticed.
            weightsOfSets[i][0] = 0.25f + i;
            weightsOfSets[i][1] = 0.5f + i;
            machines[i].m_MotionSetAutoWeightArray.Set(weightsOfSets[i]);
            machines[i].m_CurrentStateIndex = 3 + i;
            machines[i].m_InTransition = i == 1;
            machinePointers[i].Set(&machines[i]);
        }
        // Layer 0 links all four blending records, layer 1 keeps its null pointers and layer 2
        // sets just a factor. The writer thus meets both linked and null pointers within one
        // array.
        blending[0].m_DynamicValuesBlending.Set(blendValues);
        blending[0].m_DynamicValuesBlendingMask.Set(blendMask);
        blending[0].m_MotionBlending.Set(&motion);
        blending[0].m_HumanPoseBlending.Set(&pose);
        blending[2].m_BlendFactor = 0.125f;
        controller.m_StateMachineCount = 2;
        controller.m_StateMachineMemory.Set(machinePointers);
        controller.m_LayerCount = 3;
        controller.m_InteruptedTransitionsBlendingStateArray.Set(blending);
        controller.m_LayerWeights.Set(layerWeights);
        controller.m_Values.Set(values);
        root.m_ControllerMemory.Set(&controller);
        root.m_AvatarX.t = {4, 5, 6, 0};
        root.m_PivotWeight = 0.5f;
        root.m_SkeletonPoseOutputReady = true;
    }
    ~Tree()
    {
        // These four records came from the allocator and are returned here; the other records are
        // members of Tree and go away with it.
        DestroyValueArrayMask(blendMask, m_Allocator);
        DestroyValueArray(blendValues, m_Allocator);
        DestroyValueArray(values, m_Allocator);
        DestroyValueArrayConstant(constant, m_Allocator);
    }

    zarvik::memory::Allocator& m_Allocator;
    ValueArrayConstant* constant;
    ValueArray* values;
    ValueArray* blendValues;
    ValueArrayMask* blendMask;
    HumanPose pose;
    MotionOutput motion;
    float weightsOfSets[2][2];
    StateMachineMemory machines[2];
    OffsetPtr<StateMachineMemory> machinePointers[2];
    BlendingState blending[3];
    float layerWeights[3] = {1.0f, 0.5f, 0.25f};
    ControllerMemory controller;
    AvatarMemory root;
};

struct AlignedFree
{
    // Memory from std::aligned_alloc has to go back through std::free, and a unique_ptr to void
    // has no usable default deleter.
    void operator()(void* block) const { std::free(block); }
};
} // namespace

TEST(AvatarMemorySnapshot, TheBlockSurvivesAByteCopyElsewhere)
{
    CountedAllocator memory;
    {
        // The inner scope makes Tree return its arrays before the live count is read at the end of
        // the test.
        Tree tree(memory.allocator);
        const uint32_t counted = CountAvatarMemorySize(tree.root);
        uint32_t written = 0;
        AvatarMemory* block = WriteAvatarMemoryBlock(tree.root, memory.allocator, &written);
        ASSERT_NE(nullptr, block);
        EXPECT_EQ(counted, written);
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(block) % 16);

        // std::aligned_alloc wants a size that is a multiple of the alignment, so the size is
        // rounded up: 100 bytes would become 112. The copy needs the same 16-byte alignment as the
        // block it came from.
        std::unique_ptr<void, AlignedFree> moved(std::aligned_alloc(16, (written + 15) / 16 * 16));
        std::memcpy(moved.get(), block, written);
        // The old block is overwritten before it is freed, so a pointer in the copy that still led
        // back to it would read 0xCD bytes instead of plausible values.
        std::memset(block, 0xCD, written);
        memory.allocator.Deallocate(block);

        const AvatarMemory& copy = *static_cast<const AvatarMemory*>(moved.get());
        EXPECT_EQ(4.0f, copy.m_AvatarX.t.x);
        EXPECT_EQ(0.5f, copy.m_PivotWeight);
        // Tree leaves this flag alone, so the copy must show the default of a new record.
        EXPECT_TRUE(copy.m_FirstEval);
        EXPECT_TRUE(copy.m_SkeletonPoseOutputReady);
        const ControllerMemory& controller = *copy.m_ControllerMemory.Get();
        ASSERT_EQ(2u, controller.m_StateMachineCount);
        const StateMachineMemory& second = *controller.m_StateMachineMemory[1].Get();
        EXPECT_EQ(4u, second.m_CurrentStateIndex);
        EXPECT_TRUE(second.m_InTransition);
        EXPECT_EQ(1.5f, second.m_MotionSetAutoWeightArray[1]);
        EXPECT_EQ(0.25f, controller.m_StateMachineMemory[0]->m_MotionSetAutoWeightArray[0]);
        ASSERT_EQ(3u, controller.m_LayerCount);
        EXPECT_EQ(0.25f, controller.m_LayerWeights[2]);
        EXPECT_EQ(0.125f, controller.m_InteruptedTransitionsBlendingStateArray[2].m_BlendFactor);
        EXPECT_TRUE(controller.m_InteruptedTransitionsBlendingStateArray[1].m_MotionBlending.IsNull());

        const ValueArray& values = *controller.m_Values.Get();
        EXPECT_EQ(2u, values.m_FloatCount);
        EXPECT_EQ(2.5f, values.m_FloatValues[1]);
        EXPECT_EQ(-7, values.m_IntValues[0]);
        EXPECT_TRUE(values.m_BoolValues[1]);
        EXPECT_FALSE(values.m_BoolValues[0]);
        EXPECT_TRUE(SameBytes(float4{0, 0.6f, 0, 0.8f}, values.m_QuaternionValues[0]));
        // Tree writes no scale, so ones are what CreateValueArray itself put there.
        EXPECT_TRUE(SameBytes(float4{1, 1, 1, 1}, values.m_ScaleValues[0]));

        const BlendingState& first = controller.m_InteruptedTransitionsBlendingStateArray[0];
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(first.m_MotionBlending.Get()) % 16);
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(first.m_HumanPoseBlending.Get()) % 16);
        const float* expectedPose = &tree.pose.m_RootX.t.x;
        const float* copiedPose = &first.m_HumanPoseBlending->m_RootX.t.x;
        // Compares bits rather than float values, one slot at a time, so that a failure names the
        // slot that differs.
        for (size_t i = 0; i < sizeof(HumanPose) / 4; ++i)
            ASSERT_EQ(0, std::memcmp(expectedPose + i, copiedPose + i, 4)) << i;
        EXPECT_EQ(0.75f, first.m_MotionBlending->m_GravityWeight);
        EXPECT_EQ(3.0f, first.m_MotionBlending->m_TargetX.t.z);
        EXPECT_TRUE(first.m_DynamicValuesBlendingMask->m_ScaleValues[0]);
        // The mask has no bool entries, although the value arrays made from the same constant do.
        EXPECT_EQ(0u, first.m_DynamicValuesBlendingMask->m_BoolCount);
        EXPECT_EQ(1u, first.m_DynamicValuesBlending->m_ScaleCount);
    }
    EXPECT_EQ(0, memory.counter.GetLive());
}

TEST(AvatarMemorySnapshot, EmptyArraysStayNull)
{
    CountedAllocator memory;
    ValueArrayConstant empty;
    ValueArray* values = CreateValueArray(empty, memory.allocator);
    ASSERT_NE(nullptr, values);
    EXPECT_TRUE(values->m_BoolValues.IsNull() && values->m_IntValues.IsNull() &&
                values->m_FloatValues.IsNull() && values->m_PositionValues.IsNull() &&
                values->m_QuaternionValues.IsNull() && values->m_ScaleValues.IsNull());

    ControllerMemory controller;
    controller.m_Values.Set(values);
    AvatarMemory root;
    root.m_ControllerMemory.Set(&controller);
    uint32_t written = 0;
    AvatarMemory* block = WriteAvatarMemoryBlock(root, memory.allocator, &written);
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(CountAvatarMemorySize(root), written);
    const ControllerMemory& copy = *block->m_ControllerMemory.Get();
    EXPECT_EQ(0u, copy.m_LayerCount);
    EXPECT_TRUE(copy.m_InteruptedTransitionsBlendingStateArray.IsNull());
    EXPECT_TRUE(copy.m_LayerWeights.IsNull());
    EXPECT_TRUE(copy.m_StateMachineMemory.IsNull());
    EXPECT_TRUE(copy.m_Values->m_FloatValues.IsNull());
    memory.allocator.Deallocate(block);

    // Without a block to write into, nothing is left behind.
    memory.counter.FailAllocationAfter(0);
    // The counter now refuses the next allocation. The size still holds the result of the
    // successful write above, so the zero expected next proves that a failed write resets it.
    EXPECT_EQ(nullptr, WriteAvatarMemoryBlock(root, memory.allocator, &written));
    EXPECT_EQ(0u, written);
    DestroyValueArray(values, memory.allocator);
    EXPECT_EQ(0, memory.counter.GetLive());
}

TEST(InPlaceAllocator, CarvesAlignedPiecesUntilTheBlockEnds)
{
    alignas(16) uint8_t block[64];
    zarvik::memory::InPlaceAllocator allocator(block, sizeof(block));
    EXPECT_EQ(block, allocator.Allocate(8, 16));
    // 8 + 60 is 68, past the 64 bytes. The refusal must not move the position, or the next two
    // addresses would be wrong.
    EXPECT_EQ(nullptr, allocator.Allocate(60, 4));
    // The position 8 is rounded up to 16 for the alignment and ends at 20. The 44 bytes that
    // follow then end exactly at 64, which still has to succeed.
    EXPECT_EQ(block + 16, allocator.Allocate(4, 16));
    EXPECT_EQ(block + 20, allocator.Allocate(44, 4));
    EXPECT_EQ(nullptr, allocator.Allocate(1, 1));
    // Giving a piece back does not reopen the buffer: the request after it fails as before.
    allocator.Deallocate(block);
    EXPECT_EQ(nullptr, allocator.Allocate(1, 1));
}

#pragma once

// The mutable state of one animator: parameter and animated values, root motion, the
// humanoid pose with its goals and hands, the blending kept for interrupted transitions,
// each state machine's state and the avatar's own memory. Everything below AvatarMemory is
// linked by offset pointers only, so the whole tree can be written into one block
// (AvatarMemorySnapshot.h) and moved or copied byte for byte.
//
// The transfer bodies serve the blob writer and the size counters; arrays whose count field
// lies elsewhere (the layer arrays of ControllerMemory) name that count. The pose records'
// bodies also serve the stored form of clips (ClipMuscleConstant.h): fixed arrays are written
// with their capacity as the count; a reader keeps at most the capacity, except the goals:
// past the fourth nothing is skipped, the left hand pose follows the fourth goal.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "Runtime/Animation/BlobSerialize.h"
#include "Runtime/Animation/BlobTypes.h"

// One IK goal: position (t) and rotation (q) with their weights.
struct HumanGoal
{
    DECLARE_SERIALIZE(HumanGoal)
    math::xform m_X;
    float m_WeightT = 0.0f;
    float m_WeightR = 0.0f;
};

struct HandPose
{
    DECLARE_SERIALIZE(HandPose)
    static constexpr int32_t kDoFCount = 20;
    math::xform m_GrabX;
    // 5 fingers x 4 degrees of freedom.
    staticvector<float, kDoFCount> m_DoFArray;
    float m_Override = 0.0f;
    float m_CloseOpen = 0.0f;
    float m_InOut = 0.0f;
    float m_Grab = 0.0f;
};

// A humanoid in muscle space; root and goal translations in units of the human's scale.
struct HumanPose
{
    DECLARE_SERIALIZE(HumanPose)
    static constexpr int32_t kGoalCount = 4;
    static constexpr int32_t kDoFCount = 52;
    math::xform m_RootX;
    math::float4 m_LookAtPosition;
    math::float4 m_LookAtWeight;
    // Left foot, right foot, left hand, right hand.
    staticvector<HumanGoal, kGoalCount> m_GoalArray;
    HandPose m_LeftHandPose;
    HandPose m_RightHandPose;
    staticvector<float, kDoFCount> m_DoFArray;
};

// Which parts of a human pose an operation touches: 59 bits, bit i in word i / 32.
struct HumanPoseMask
{
    DECLARE_SERIALIZE(HumanPoseMask)
    uint32_t m_Word0 = 0;
    uint32_t m_Word1 = 0;
};

// The values of one value set, grouped by kind; a value constant says which slot of which
// array a named value occupies.
struct ValueArray
{
    DECLARE_SERIALIZE(ValueArray)
    uint32_t m_BoolCount = 0;
    OffsetPtr<bool> m_BoolValues;
    uint32_t m_IntCount = 0;
    OffsetPtr<int32_t> m_IntValues;
    uint32_t m_FloatCount = 0;
    OffsetPtr<float> m_FloatValues;
    uint32_t m_PositionCount = 0;
    OffsetPtr<math::float4> m_PositionValues;
    uint32_t m_QuaternionCount = 0;
    OffsetPtr<math::float4> m_QuaternionValues;
    uint32_t m_ScaleCount = 0;
    OffsetPtr<math::float4> m_ScaleValues;
};

// One flag per value of a ValueArray, in the same layout.
struct ValueArrayMask
{
    uint32_t m_BoolCount = 0;
    OffsetPtr<bool> m_BoolValues;
    uint32_t m_IntCount = 0;
    OffsetPtr<bool> m_IntValues;
    uint32_t m_FloatCount = 0;
    OffsetPtr<bool> m_FloatValues;
    uint32_t m_PositionCount = 0;
    OffsetPtr<bool> m_PositionValues;
    uint32_t m_QuaternionCount = 0;
    OffsetPtr<bool> m_QuaternionValues;
    uint32_t m_ScaleCount = 0;
    OffsetPtr<bool> m_ScaleValues;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct MotionOutput
{
    math::xform m_DX;
    math::xform m_MotionX;
    math::xform m_MotionStartX;
    math::xform m_MotionStopX;
    math::xform m_PrevRootX;
    math::xform m_PrevLeftFootX;
    math::xform m_PrevRightFootX;
    math::xform m_TargetX;
    float m_GravityWeight = 0.0f;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// The blending sources of one layer kept while a transition is interrupted.
struct BlendingState
{
    OffsetPtr<ValueArray> m_DynamicValuesBlending;
    OffsetPtr<ValueArrayMask> m_DynamicValuesBlendingMask;
    OffsetPtr<MotionOutput> m_MotionBlending;
    OffsetPtr<HumanPose> m_HumanPoseBlending;
    float m_BlendFactor = 0.0f;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct StateMachineMemory
{
    // Synchronised layers share a state machine: one automatic weight per motion set.
    uint32_t m_MotionSetCount = 0;
    OffsetPtr<float> m_MotionSetAutoWeightArray;
    uint32_t m_CurrentStateIndex = 0;
    uint32_t m_NextStateIndex = 0;
    uint32_t m_TransitionId = 0;
    float m_CurrentStatePreviousTime = 0.0f;
    float m_NextStatePreviousTime = 0.0f;
    float m_CurrentStateDuration = 0.0f;
    float m_NextStateDuration = 0.0f;
    float m_ExitStateDuration = 0.0f;
    float m_TransitionTime = 0.0f;
    float m_TransitionDuration = 0.0f;
    float m_TransitionOffset = 0.0f;
    bool m_InInterruptedTransition = false;
    bool m_InTransition = false;
    bool m_ActiveGotoState = false;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct ControllerMemory
{
    uint32_t m_StateMachineCount = 0;
    OffsetPtr<OffsetPtr<StateMachineMemory>> m_StateMachineMemory;
    uint32_t m_LayerCount = 0;
    // One per layer; the stored name keeps its historical spelling.
    OffsetPtr<BlendingState> m_InteruptedTransitionsBlendingStateArray;
    // One per layer.
    OffsetPtr<float> m_LayerWeights;
    OffsetPtr<ValueArray> m_Values;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// The root of one animator's memory tree.
struct AvatarMemory
{
    // Null while no controller is bound.
    OffsetPtr<ControllerMemory> m_ControllerMemory;
    // The animator's world frame as the runtime sees it.
    math::xform m_AvatarX;
    math::xform m_LeftFootX;
    math::xform m_RightFootX;
    // Feet pivot position.
    math::float4 m_Pivot;
    float m_PivotWeight = 0.0f;
    // Set while the animator has not been evaluated with a non-zero time step.
    bool m_FirstEval = true;
    // The avatar output's skeleton pose holds a finished pose.
    bool m_SkeletonPoseOutputReady = false;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// Subsystem 21's readers fill these records in place from stored blobs.
static_assert(sizeof(ValueArray) == 72 && offsetof(ValueArray, m_IntCount) == 12 &&
              offsetof(ValueArray, m_FloatValues) == 28 && offsetof(ValueArray, m_ScaleValues) == 64);
static_assert(sizeof(ControllerMemory) == 40 && offsetof(ControllerMemory, m_StateMachineMemory) == 4 &&
              offsetof(ControllerMemory, m_LayerCount) == 12 &&
              offsetof(ControllerMemory, m_InteruptedTransitionsBlendingStateArray) == 16 &&
              offsetof(ControllerMemory, m_LayerWeights) == 24 && offsetof(ControllerMemory, m_Values) == 32);
static_assert(sizeof(BlendingState) == 36 && offsetof(BlendingState, m_HumanPoseBlending) == 24 &&
              offsetof(BlendingState, m_BlendFactor) == 32);
static_assert(sizeof(StateMachineMemory) == 60 && offsetof(StateMachineMemory, m_CurrentStateIndex) == 12 &&
              offsetof(StateMachineMemory, m_CurrentStatePreviousTime) == 24 &&
              offsetof(StateMachineMemory, m_TransitionOffset) == 52 &&
              offsetof(StateMachineMemory, m_InInterruptedTransition) == 56 &&
              offsetof(StateMachineMemory, m_ActiveGotoState) == 58);
static_assert(sizeof(HumanPose) == 832 && alignof(HumanPose) == 16 &&
              offsetof(HumanPose, m_GoalArray) == 80 && offsetof(HumanPose, m_LeftHandPose) == 336 &&
              offsetof(HumanPose, m_RightHandPose) == 480 && offsetof(HumanPose, m_DoFArray) == 624 &&
              sizeof(HandPose) == 144 && sizeof(HumanGoal) == 64);
static_assert(sizeof(MotionOutput) == 400 && alignof(MotionOutput) == 16 &&
              offsetof(MotionOutput, m_TargetX) == 336 && offsetof(MotionOutput, m_GravityWeight) == 384);

template <class TransferFunction> void HumanGoal::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_X);
    TRANSFER(m_WeightT);
    TRANSFER(m_WeightR);
}

template <class TransferFunction> void HandPose::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_GrabX);
    TRANSFER(m_DoFArray);
    TRANSFER(m_Override);
    TRANSFER(m_CloseOpen);
    TRANSFER(m_InOut);
    TRANSFER(m_Grab);
}

template <class TransferFunction> void HumanPose::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_RootX);
    TRANSFER(m_LookAtPosition);
    TRANSFER(m_LookAtWeight);
    if constexpr (TransferFunction::IsReading())
    {
        // Goals past the fourth are not skipped: the hand pose follows the fourth goal.
        const int32_t stored = transfer.GetCachedReader().ReadInt32();
        const int32_t kept = std::clamp(stored, 0, kGoalCount);
        for (int32_t i = 0; i < kept; ++i)
            transfer.Transfer(m_GoalArray.data[i], "data");
    }
    else
        TRANSFER(m_GoalArray);
    TRANSFER(m_LeftHandPose);
    TRANSFER(m_RightHandPose);
    TRANSFER(m_DoFArray);
}

// ValueArray and ValueArrayMask share their layout and so their stored form.
template <class TransferFunction, class Array>
void TransferTypedArrays(TransferFunction& transfer, Array& array)
{
    TransferManualArray(transfer, array.m_BoolCount, array.m_BoolValues, "m_BoolValues");
    // The stored form steps to 4 bytes after the bools; the blob layout has its own.
    if constexpr (requires { transfer.Align(); })
        transfer.Align();
    TransferManualArray(transfer, array.m_IntCount, array.m_IntValues, "m_IntValues");
    TransferManualArray(transfer, array.m_FloatCount, array.m_FloatValues, "m_FloatValues");
    TransferManualArray(transfer, array.m_PositionCount, array.m_PositionValues, "m_PositionValues");
    TransferManualArray(transfer, array.m_QuaternionCount, array.m_QuaternionValues, "m_QuaternionValues");
    TransferManualArray(transfer, array.m_ScaleCount, array.m_ScaleValues, "m_ScaleValues");
}

template <class TransferFunction> void HumanPoseMask::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Word0, "word0");
    transfer.Transfer(m_Word1, "word1");
}

template <class TransferFunction> void ValueArray::Transfer(TransferFunction& transfer)
{
    TransferTypedArrays(transfer, *this);
}

template <class TransferFunction> void ValueArrayMask::Transfer(TransferFunction& transfer)
{
    TransferTypedArrays(transfer, *this);
}

template <class TransferFunction> void MotionOutput::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_DX);
    TRANSFER(m_MotionX);
    TRANSFER(m_MotionStartX);
    TRANSFER(m_MotionStopX);
    TRANSFER(m_PrevRootX);
    TRANSFER(m_PrevLeftFootX);
    TRANSFER(m_PrevRightFootX);
    TRANSFER(m_TargetX);
    TRANSFER(m_GravityWeight);
}

template <class TransferFunction> void BlendingState::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_DynamicValuesBlending);
    TRANSFER(m_DynamicValuesBlendingMask);
    TRANSFER(m_MotionBlending);
    TRANSFER(m_HumanPoseBlending);
    TRANSFER(m_BlendFactor);
}

template <class TransferFunction> void StateMachineMemory::Transfer(TransferFunction& transfer)
{
    TransferManualArray(transfer, m_MotionSetCount, m_MotionSetAutoWeightArray, "m_MotionSetAutoWeightArray");
    TRANSFER(m_CurrentStateIndex);
    TRANSFER(m_NextStateIndex);
    TRANSFER(m_TransitionId);
    TRANSFER(m_CurrentStatePreviousTime);
    TRANSFER(m_NextStatePreviousTime);
    TRANSFER(m_CurrentStateDuration);
    TRANSFER(m_NextStateDuration);
    TRANSFER(m_ExitStateDuration);
    TRANSFER(m_TransitionTime);
    TRANSFER(m_TransitionDuration);
    TRANSFER(m_TransitionOffset);
    TRANSFER(m_InInterruptedTransition);
    TRANSFER(m_InTransition);
    TRANSFER(m_ActiveGotoState);
}

template <class TransferFunction> void ControllerMemory::Transfer(TransferFunction& transfer)
{
    TransferManualArray(transfer, m_StateMachineCount, m_StateMachineMemory, "m_StateMachineMemory");
    TransferManualArray(transfer, m_LayerCount, m_InteruptedTransitionsBlendingStateArray,
                        "m_InteruptedTransitionsBlendingStateArray");
    // The weights share the layer count written just before.
    transfer.TransferManualArray(m_LayerCount, m_LayerWeights, "m_LayerWeights");
    TRANSFER(m_Values);
}

template <class TransferFunction> void AvatarMemory::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_ControllerMemory);
    TRANSFER(m_AvatarX);
    TRANSFER(m_LeftFootX);
    TRANSFER(m_RightFootX);
    TRANSFER(m_Pivot);
    TRANSFER(m_PivotWeight);
    TRANSFER(m_FirstEval);
    TRANSFER(m_SkeletonPoseOutputReady);
}

#pragma once

// The compiled animator controller as blob records (BlobTypes.h): layers, state machines,
// states, transitions, conditions and blend trees, joined by OffsetPtrs and all allocated
// from the controller's ChainedAllocator. The animator runtime walks them every frame and
// never changes them after loading.
//
// A pointer array is a manual array whose elements are OffsetPtr slots to records, stored
// as "vector" of "OffsetPtr" of the record. Each record's Transfer body serves the stream
// visitors (BlobSerialize.h) and the blob visitors (BlobTransfer.h); the "then align"
// steps after bool fields happen in the stream only. The defaults below are what a record
// gets when a reader or writer creates it for a null pointer.
//
// m_BlendTreeConstantIndexArray and m_LeafInfoArray of a state share one count (one element
// of each per motion set); each is stored with its own count, and a reader keeps the smaller
// of the two so that neither array is walked past its end.

#include <cstdint>

#include "Runtime/Animation/BlobSerialize.h"
#include "Runtime/Animation/BlobTypes.h"
#include "Runtime/Animation/ClipMuscleConstant.h"
#include "Runtime/Animation/kinetra/AnimatorRecords.h"
#include "Runtime/Serialize/SerializeTraits.h"

struct SkeletonMaskElement
{
    uint32_t m_PathHash = 0;
    float m_Weight = 0.0f;
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct SkeletonMask
{
    uint32_t m_Count = 0;
    OffsetPtr<SkeletonMaskElement> m_Data;
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct LayerConstant
{
    uint32_t m_StateMachineIndex = 0;
    uint32_t m_StateMachineMotionSetIndex = 0;
    HumanPoseMask m_BodyMask;
    OffsetPtr<SkeletonMask> m_SkeletonMask;
    uint32_t m_Binding = 0;
    int32_t m_LayerBlendingMode = 0;
    float m_DefaultWeight = 0.0f;
    bool m_IKPass = true;
    bool m_SyncedLayerAffectsTiming = false;
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct ConditionConstant
{
    uint32_t m_ConditionMode = 1;
    uint32_t m_EventID = 0;
    float m_EventThreshold = 0.0f;
    float m_ExitTime = 0.0f;
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct TransitionConstant
{
    uint32_t m_ConditionConstantCount = 0;
    OffsetPtr<OffsetPtr<ConditionConstant>> m_ConditionConstantArray;
    uint32_t m_DestinationState = 0;
    uint32_t m_ID = 0;
    uint32_t m_UserID = 0;
    float m_TransitionDuration = 0.0f;
    float m_TransitionOffset = 0.0f;
    bool m_Atomic = true;
    bool m_CanTransitionToSelf = false;
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct LeafInfoConstant
{
    uint32_t m_Count = 0;
    OffsetPtr<uint32_t> m_IDArray;
    uint32_t m_IndexOffset = 0;
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct Blend1dDataConstant
{
    uint32_t m_ChildCount = 0;
    OffsetPtr<float> m_ChildThresholdArray;
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct MotionNeighborList
{
    uint32_t m_Count = 0;
    OffsetPtr<uint32_t> m_NeighborArray;
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// A child position in the blend space.
struct BlendPosition
{
    float x = 0.0f;
    float y = 0.0f;
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct Blend2dDataConstant
{
    uint32_t m_ChildPositionCount = 0;
    OffsetPtr<BlendPosition> m_ChildPositionArray;
    uint32_t m_ChildMagnitudeCount = 0;
    OffsetPtr<float> m_ChildMagnitudeArray;
    uint32_t m_ChildPairVectorCount = 0;
    OffsetPtr<BlendPosition> m_ChildPairVectorArray;
    uint32_t m_ChildPairAvgMagInvCount = 0;
    OffsetPtr<float> m_ChildPairAvgMagInvArray;
    uint32_t m_ChildNeighborListCount = 0;
    OffsetPtr<MotionNeighborList> m_ChildNeighborListArray;
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct BlendTreeNodeConstant
{
    // 0 one-dimensional (m_Blend1dData), 1 to 3 the two-dimensional kinds (m_Blend2dData).
    uint32_t m_BlendType = 0;
    uint32_t m_BlendEventID = 0xFFFFFFFFu;
    uint32_t m_BlendEventYID = 0xFFFFFFFFu;
    uint32_t m_ChildCount = 0;
    OffsetPtr<uint32_t> m_ChildIndices;
    OffsetPtr<Blend1dDataConstant> m_Blend1dData;
    OffsetPtr<Blend2dDataConstant> m_Blend2dData;
    uint32_t m_ClipID = 0xFFFFFFFFu;
    // Into the controller's clip list.
    uint32_t m_ClipIndex = 0xFFFFFFFFu;
    float m_Duration = 0.0f;
    float m_CycleOffset = 0.0f;
    bool m_Mirror = false;
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct BlendTreeConstant
{
    uint32_t m_NodeCount = 0;
    OffsetPtr<OffsetPtr<BlendTreeNodeConstant>> m_NodeArray;
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct StateConstant
{
    uint32_t m_TransitionConstantCount = 0;
    OffsetPtr<OffsetPtr<TransitionConstant>> m_TransitionConstantArray;
    // The motion set count: elements of both the index and the leaf arrays.
    uint32_t m_BlendTreeCount = 0;
    OffsetPtr<int32_t> m_BlendTreeConstantIndexArray;
    OffsetPtr<LeafInfoConstant> m_LeafInfoArray;
    uint32_t m_BlendTreeConstantCount = 0;
    OffsetPtr<OffsetPtr<BlendTreeConstant>> m_BlendTreeConstantArray;
    uint32_t m_NameID = 0;
    uint32_t m_PathID = 0;
    uint32_t m_TagID = 0;
    float m_Speed = 1.0f;
    float m_CycleOffset = 0.0f;
    bool m_IKOnFeet = true;
    bool m_Loop = false;
    bool m_Mirror = false;
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct StateMachineConstant
{
    uint32_t m_StateConstantCount = 0;
    OffsetPtr<OffsetPtr<StateConstant>> m_StateConstantArray;
    uint32_t m_AnyStateTransitionConstantCount = 0;
    OffsetPtr<OffsetPtr<TransitionConstant>> m_AnyStateTransitionConstantArray;
    uint32_t m_DefaultState = 0;
    uint32_t m_MotionSetCount = 0;
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct ControllerConstant
{
    uint32_t m_LayerCount = 0;
    OffsetPtr<OffsetPtr<LayerConstant>> m_LayerArray;
    uint32_t m_StateMachineCount = 0;
    OffsetPtr<OffsetPtr<StateMachineConstant>> m_StateMachineArray;
    // The parameters: each one's kind and slot, and their default values.
    OffsetPtr<ValueArrayConstant> m_Values;
    OffsetPtr<ValueArray> m_DefaultValues;
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

VEXEL_BLOB_RECORD(SkeletonMaskElement, "SkeletonMaskElement", 8)
VEXEL_BLOB_RECORD(SkeletonMask, "SkeletonMask", 4)
VEXEL_BLOB_RECORD(LayerConstant, "LayerConstant", 36)
VEXEL_BLOB_RECORD(ConditionConstant, "ConditionConstant", 16)
VEXEL_BLOB_RECORD(TransitionConstant, "TransitionConstant", 28)
VEXEL_BLOB_RECORD(LeafInfoConstant, "LeafInfoConstant", 8)
// Stored under the two-dimensional record's name, with its one array.
VEXEL_BLOB_RECORD(Blend1dDataConstant, "Blend2dDataConstant", 4)
VEXEL_BLOB_RECORD(MotionNeighborList, "MotionNeighborList", 4)
VEXEL_BLOB_RECORD(BlendPosition, "Vector2f", 8)
VEXEL_BLOB_RECORD(Blend2dDataConstant, "Blend2dDataConstant", 20)
VEXEL_BLOB_RECORD(BlendTreeNodeConstant, "BlendTreeNodeConstant", 52)
VEXEL_BLOB_RECORD(BlendTreeConstant, "BlendTreeConstant", 4)
VEXEL_BLOB_RECORD(StateConstant, "StateConstant", 44)
VEXEL_BLOB_RECORD(StateMachineConstant, "StateMachineConstant", 16)
VEXEL_BLOB_RECORD(ControllerConstant, "ControllerConstant", 8)

template <class TransferFunction> void SkeletonMaskElement::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_PathHash);
    TRANSFER(m_Weight);
}

template <class TransferFunction> void SkeletonMask::Transfer(TransferFunction& transfer)
{
    TransferManualArray(transfer, m_Count, m_Data, "m_Data");
}

template <class TransferFunction> void LayerConstant::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_StateMachineIndex);
    TRANSFER(m_StateMachineMotionSetIndex);
    TRANSFER(m_BodyMask);
    TRANSFER(m_SkeletonMask);
    TRANSFER(m_Binding);
    transfer.Transfer(m_LayerBlendingMode, "(int&)m_LayerBlendingMode");
    TRANSFER(m_DefaultWeight);
    TRANSFER(m_IKPass);
    TRANSFER(m_SyncedLayerAffectsTiming);
    blob_detail::AlignStream(transfer);
}

template <class TransferFunction> void ConditionConstant::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_ConditionMode);
    TRANSFER(m_EventID);
    TRANSFER(m_EventThreshold);
    TRANSFER(m_ExitTime);
}

template <class TransferFunction> void TransitionConstant::Transfer(TransferFunction& transfer)
{
    TransferManualArray(transfer, m_ConditionConstantCount, m_ConditionConstantArray,
                        "m_ConditionConstantArray");
    TRANSFER(m_DestinationState);
    TRANSFER(m_ID);
    TRANSFER(m_UserID);
    TRANSFER(m_TransitionDuration);
    TRANSFER(m_TransitionOffset);
    TRANSFER(m_Atomic);
    TRANSFER(m_CanTransitionToSelf);
    blob_detail::AlignStream(transfer);
}

template <class TransferFunction> void LeafInfoConstant::Transfer(TransferFunction& transfer)
{
    TransferManualArray(transfer, m_Count, m_IDArray, "m_IDArray");
    TRANSFER(m_IndexOffset);
}

template <class TransferFunction> void Blend1dDataConstant::Transfer(TransferFunction& transfer)
{
    TransferManualArray(transfer, m_ChildCount, m_ChildThresholdArray, "m_ChildThresholdArray");
}

template <class TransferFunction> void MotionNeighborList::Transfer(TransferFunction& transfer)
{
    TransferManualArray(transfer, m_Count, m_NeighborArray, "m_NeighborArray");
}

template <class TransferFunction> void BlendPosition::Transfer(TransferFunction& transfer)
{
    TRANSFER(x);
    TRANSFER(y);
}

template <class TransferFunction> void Blend2dDataConstant::Transfer(TransferFunction& transfer)
{
    TransferManualArray(transfer, m_ChildPositionCount, m_ChildPositionArray, "m_ChildPositionArray");
    TransferManualArray(transfer, m_ChildMagnitudeCount, m_ChildMagnitudeArray, "m_ChildMagnitudeArray");
    TransferManualArray(transfer, m_ChildPairVectorCount, m_ChildPairVectorArray, "m_ChildPairVectorArray");
    TransferManualArray(transfer, m_ChildPairAvgMagInvCount, m_ChildPairAvgMagInvArray,
                        "m_ChildPairAvgMagInvArray");
    TransferManualArray(transfer, m_ChildNeighborListCount, m_ChildNeighborListArray,
                        "m_ChildNeighborListArray");
}

template <class TransferFunction> void BlendTreeNodeConstant::Transfer(TransferFunction& transfer)
{
    blob_detail::SetStreamVersion(transfer, 2);
    TRANSFER(m_BlendType);
    TRANSFER(m_BlendEventID);
    TRANSFER(m_BlendEventYID);
    TransferManualArray(transfer, m_ChildCount, m_ChildIndices, "m_ChildIndices");
    TRANSFER(m_Blend1dData);
    TRANSFER(m_Blend2dData);
    TRANSFER(m_ClipID);
    TRANSFER(m_ClipIndex);
    TRANSFER(m_Duration);
    TRANSFER(m_CycleOffset);
    TRANSFER(m_Mirror);
    blob_detail::AlignStream(transfer);
}

template <class TransferFunction> void BlendTreeConstant::Transfer(TransferFunction& transfer)
{
    TransferManualArray(transfer, m_NodeCount, m_NodeArray, "m_NodeArray");
}

template <class TransferFunction> void StateConstant::Transfer(TransferFunction& transfer)
{
    TransferManualArray(transfer, m_TransitionConstantCount, m_TransitionConstantArray,
                        "m_TransitionConstantArray");
    TransferManualArray(transfer, m_BlendTreeCount, m_BlendTreeConstantIndexArray,
                        "m_BlendTreeConstantIndexArray");
    const uint32_t indexCount = m_BlendTreeCount;
    TransferManualArray(transfer, m_BlendTreeCount, m_LeafInfoArray, "m_LeafInfoArray");
    if constexpr (TransferFunction::IsReading())
        m_BlendTreeCount = indexCount < m_BlendTreeCount ? indexCount : m_BlendTreeCount;
    TransferManualArray(transfer, m_BlendTreeConstantCount, m_BlendTreeConstantArray,
                        "m_BlendTreeConstantArray");
    TRANSFER(m_NameID);
    TRANSFER(m_PathID);
    TRANSFER(m_TagID);
    TRANSFER(m_Speed);
    TRANSFER(m_CycleOffset);
    TRANSFER(m_IKOnFeet);
    TRANSFER(m_Loop);
    TRANSFER(m_Mirror);
    blob_detail::AlignStream(transfer);
}

template <class TransferFunction> void StateMachineConstant::Transfer(TransferFunction& transfer)
{
    TransferManualArray(transfer, m_StateConstantCount, m_StateConstantArray, "m_StateConstantArray");
    TransferManualArray(transfer, m_AnyStateTransitionConstantCount, m_AnyStateTransitionConstantArray,
                        "m_AnyStateTransitionConstantArray");
    TRANSFER(m_DefaultState);
    TRANSFER(m_MotionSetCount);
}

template <class TransferFunction> void ControllerConstant::Transfer(TransferFunction& transfer)
{
    TransferManualArray(transfer, m_LayerCount, m_LayerArray, "m_LayerArray");
    TransferManualArray(transfer, m_StateMachineCount, m_StateMachineArray, "m_StateMachineArray");
    TRANSFER(m_Values);
    TRANSFER(m_DefaultValues);
}

// The stored names that older data used, mapped onto today's fields.
void RegisterControllerConstantRenames();

// A node with its defaults (type 0, no events, no children, no data, no clip); null when the
// allocator fails.
BlendTreeNodeConstant* CreateBlendTreeNodeConstant(zarvik::memory::Allocator& allocator, size_t alignment);
// count empty neighbour lists; null for 0 or when the allocator fails.
MotionNeighborList* AllocateNeighborLists(zarvik::memory::Allocator& allocator, uint32_t count,
                                          size_t alignment);

// Readers make nodes (one per pointer slot) and neighbour lists through their creators.
template <> struct BlobRecordCreator<BlendTreeNodeConstant>
{
    static BlendTreeNodeConstant* New(zarvik::memory::Allocator& allocator, uint32_t count, size_t alignment)
    {
        return count == 1 ? CreateBlendTreeNodeConstant(allocator, alignment) : nullptr;
    }
};

template <> struct BlobRecordCreator<MotionNeighborList>
{
    static MotionNeighborList* New(zarvik::memory::Allocator& allocator, uint32_t count, size_t alignment)
    {
        return AllocateNeighborLists(allocator, count, alignment);
    }
};

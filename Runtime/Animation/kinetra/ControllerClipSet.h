#pragma once

// The clips of one controller as the evaluation samples them: per clip its compiled clip and
// the maps from the controller's value space to the clip's curves, the value constant of the
// animated values, one value mask per layer, the map from controller parameters to animated
// float values and the slot of the gravity weight. CreateControllerClipSet makes the empty
// set (every slot empty, every index -1); the controller binding set
// (Runtime/Animation/ControllerBindingSet.h) fills it. Everything comes from, and goes back
// to, the allocator the caller passes.

#include <cstdint>

#include "Runtime/Animation/ChainedAllocator.h"
#include "Runtime/Animation/ClipMuscleConstant.h"
#include "Runtime/Serialize/PPtr.h"

struct ControllerConstant;
struct LayerConstant;
struct StateMachineConstant;

// The value of an index map for a value the clip has no curve for.
constexpr uint16_t kNoClipCurve = 0xFFFF;

// One clip of the controller. An empty record (null clip) is skipped by the evaluation.
struct ControllerClipRecord
{
    const ClipMuscleConstant* m_Clip = nullptr;
    // Into the controller's clip list.
    int32_t m_ClipIndex = -1;
    // Per value of the set, by kind: the clip's first curve of the value, kNoClipCurve when
    // it has none.
    uint16_t* m_PositionIndices = nullptr;
    uint16_t* m_RotationIndices = nullptr;
    uint16_t* m_ScaleIndices = nullptr;
    uint16_t* m_FloatIndices = nullptr;
    uint16_t* m_IntegerIndices = nullptr;
    // The objects the clip's reference curves select from (owned by the clip).
    const PPtr<Object>* m_ObjectReferences = nullptr;
    uint32_t m_ObjectReferenceCount = 0;
    // The curves up to the last one the clip must sample every frame.
    uint32_t m_CurveCount = 0;
};

struct ControllerClipSet
{
    // Inputs a layer may blend at once (ComputeControllerBlendCapacity).
    uint32_t m_BlendCapacity = 2;
    uint32_t m_LayerCount = 0;
    uint32_t m_ClipCount = 0;
    ControllerClipRecord* m_Clips = nullptr;
    // Per controller parameter: the animated float value that drives it, or -1.
    uint32_t m_ValueCount = 0;
    int32_t* m_ValueIndexMap = nullptr;
    // The animated values; owned by the set.
    ValueArrayConstant* m_Values = nullptr;
    // Per layer: the animated values the layer writes; owned by the set.
    ValueArrayMask** m_LayerMasks = nullptr;
    // The gravity weight's index among the float values, or -1.
    int32_t m_GravityValueIndex = -1;
    int32_t m_IntegerStride = -1;
};

// The set for the constant's layers and parameters and clipCount empty clip records; null
// when the allocator fails.
ControllerClipSet* CreateControllerClipSet(const ControllerConstant& constant, uint32_t clipCount,
                                           zarvik::memory::Allocator& allocator);
// Twice the most clips any tree of a state of a state machine some layer plays can blend at
// once; 2 when that is 0.
uint32_t ComputeControllerBlendCapacity(const ControllerConstant& constant);
// The layer's state machine; null for -1 (a layer without one) or past the count.
const StateMachineConstant* GetLayerStateMachine(const ControllerConstant& controller,
                                                 const LayerConstant& layer);

// Frees the clip records with their maps, the parameter map, the value constant, the masks
// and the record; nothing for null.
void DestroyControllerClipSet(ControllerClipSet* set, zarvik::memory::Allocator& allocator);

// The length in seconds of the clip a blend-tree leaf plays (a state's leaf info gives the
// index of its first leaf, the tree's leaves follow in node order); 0 when the record is out
// of the set or holds no clip.
inline float GetControllerClipLength(const ControllerClipSet* clipSet, uint32_t leafIndex)
{
    if (clipSet == nullptr || leafIndex >= clipSet->m_ClipCount)
        return 0.0f;
    const ClipMuscleConstant* clip = clipSet->m_Clips[leafIndex].m_Clip;
    return clip == nullptr ? 0.0f : clip->m_StopTime - clip->m_StartTime;
}

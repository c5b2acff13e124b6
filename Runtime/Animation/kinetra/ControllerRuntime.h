#pragma once

// The controller side of one animator's run-time records: the controller memory (parameter
// values, state machine memories, layer weights, the blending kept per layer), the
// controller workspace (state machine scratch, blend inputs sized by the clip set's blend
// capacity, the layer result, the clip evaluations of a frame, masks and trigger resets) and
// the clip outputs (one clip memory per clip, one shared output). Also the small controller
// and layer constants a one-clip sampling controller is built from.
//
// Every array is sized from the constants' counts here, so the evaluation never allocates.
// Creators take the allocator last and answer null when it fails, having freed what they
// made; destroyers accept null and half-made records.

#include <cstdint>

#include "Runtime/Animation/AvatarConstant.h"
#include "Runtime/Animation/ChainedAllocator.h"
#include "Runtime/Animation/ControllerConstant.h"
#include "Runtime/Animation/kinetra/AnimatorRecords.h"
#include "Runtime/Animation/kinetra/ClipCurves.h"
#include "Runtime/Animation/kinetra/ControllerClipSet.h"
#include "Runtime/Animation/kinetra/StateMachine.h"

// One clip sampled in a frame; the animator fires its events between the two times.
struct ClipEvaluationRecord
{
    int32_t m_ClipIndex = -1;
    int32_t m_LayerIndex = -1;
    float m_Weight = 0.0f;
    float m_PreviousTime = 0.0f;
    float m_Time = 0.0f;
    bool m_Reverse = false;
};

struct ControllerWorkspace
{
    StateMachineWorkspace** m_StateMachineWorkspaces = nullptr;
    StateMachineOutput** m_StateMachineOutputs = nullptr;
    uint32_t m_StateMachineCount = 0;
    // As many as the largest motion-set count of the state machines.
    float* m_MotionSetTimingWeights = nullptr;

    // The blend inputs of one layer: m_BlendCapacity of each; motions with a human or a
    // root-motion bone, human poses with a human.
    uint32_t m_BlendCapacity = 0;
    ValueArray** m_BlendValues = nullptr;
    MotionOutput* m_BlendMotions = nullptr;
    HumanPose* m_BlendHumanPoses = nullptr;
    // Pointers into m_BlendHumanPoses, as the pose blend takes them.
    HumanPose** m_BlendHumanPosePointers = nullptr;
    float* m_BlendWeights = nullptr;

    ValueArray* m_LayerValues = nullptr;
    MotionOutput* m_LayerMotion = nullptr;
    HumanPose* m_LayerHumanPose = nullptr;

    // Layer count x blend capacity records, m_ClipEvaluationCount of them filled.
    uint32_t m_ClipEvaluationCount = 0;
    uint32_t m_ClipEvaluationCapacity = 0;
    ClipEvaluationRecord* m_ClipEvaluations = nullptr;

    ValueArray* m_LoopStartValues = nullptr;
    ValueArray* m_LoopStopValues = nullptr;
    ValueArrayMask* m_ClipMask = nullptr;
    ValueArrayMask* m_LayerMask = nullptr;
    // Values no layer has written yet this frame.
    ValueArrayMask* m_DefaultMask = nullptr;

    // One per bool-storage parameter (bools and triggers, by m_Index); null when none.
    uint32_t m_TriggerResetCount = 0;
    bool* m_TriggerResets = nullptr;

    bool m_FirstPass = false;
    bool m_SecondPass = false;
};

struct ClipOutputs
{
    uint32_t m_ClipCount = 0;
    // Per clip record of the set; null where the record has no clip.
    ClipMemory** m_ClipMemories = nullptr;
    // Shared by all clips: sized for the largest.
    ClipOutput* m_Output = nullptr;
};

// Points at the given records and assigns the leaf-info offsets: one running total over the
// layers (in order, skipping state machine -1), their state machine's states and the
// layer's motion set. The destroyer frees the two pointer arrays and the record.
ControllerConstant* CreateControllerConstant(uint32_t layerCount, LayerConstant* const* layers,
                                             uint32_t stateMachineCount,
                                             StateMachineConstant* const* stateMachines,
                                             ValueArrayConstant* values, ValueArray* defaultValues,
                                             zarvik::memory::Allocator& allocator);
void DestroyControllerConstant(ControllerConstant* controller, zarvik::memory::Allocator& allocator);
// Empty masks, override blending, IK pass on; binding and default weight 0.
LayerConstant* CreateLayerConstant(uint32_t stateMachineIndex, uint32_t motionSetIndex,
                                   zarvik::memory::Allocator& allocator);
void DestroyLayerConstant(LayerConstant* layer, zarvik::memory::Allocator& allocator);

// The values hold the controller's defaults; each layer's blending state uses the
// evaluation's values constant (the animated values).
ControllerMemory* CreateControllerMemory(const ControllerConstant& controller, const AvatarConstant& avatar,
                                         const ControllerClipSet& clipSet,
                                         const ValueArrayConstant& evaluationValues,
                                         zarvik::memory::Allocator& allocator);
void DestroyControllerMemory(ControllerMemory* memory, zarvik::memory::Allocator& allocator);

ControllerWorkspace* CreateControllerWorkspace(const ControllerConstant& controller,
                                               const AvatarConstant& avatar, const ControllerClipSet& clipSet,
                                               const ValueArrayConstant& evaluationValues,
                                               zarvik::memory::Allocator& allocator);
void DestroyControllerWorkspace(ControllerWorkspace* workspace, zarvik::memory::Allocator& allocator);

// With boundCurvesOnly a clip memory covers the curves the bindings use, else all of them.
ClipOutputs* CreateClipOutputs(const ControllerClipSet& clipSet, bool boundCurvesOnly,
                               zarvik::memory::Allocator& allocator);
void DestroyClipOutputs(ClipOutputs* outputs, zarvik::memory::Allocator& allocator);

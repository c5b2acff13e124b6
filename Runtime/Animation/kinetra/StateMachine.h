#pragma once

// State machines: one step advances the current state's normalized time, tests the
// transitions that may leave it (the any-state ones first), runs an active transition
// towards its destination, honours a go-to request and reports, per motion set (each layer
// sharing the machine), the leaves both states play. The records are made once from the
// constant; a step allocates nothing and reports nothing: missing data contributes nothing.
//
// Transition identifiers: below 20000 an index into the current state's transitions,
// 20000 + an index into the any-state transitions, 30000 a go-to request (no constant).

#include <cstdint>

#include "Runtime/Animation/ChainedAllocator.h"
#include "Runtime/Animation/ControllerConstant.h"
#include "Runtime/Animation/kinetra/BlendTree.h"
#include "Runtime/Animation/kinetra/ControllerClipSet.h"

enum ConditionMode : uint32_t
{
    ConditionModeNone = 0,
    ConditionModeIf = 1,
    ConditionModeIfNot = 2,
    ConditionModeGreater = 3,
    ConditionModeLess = 4,
    ConditionModeExitTime = 5,
    ConditionModeEquals = 6,
    ConditionModeNotEqual = 7,
};

constexpr uint32_t kAnyStateTransitionId = 20000;
constexpr uint32_t kGotoStateTransitionId = 30000;

// One per layer: filled by a go-to request and by a transition taken in a step.
struct GotoStateInfo
{
    // A state's path or name ID; 0 none.
    uint32_t m_StateID = 0;
    float m_NormalizedTime = 0.0f;
    float m_TransitionDuration = 0.0f;
    float m_TransitionTime = 0.0f;
    // Seconds.
    float m_DenormalizedTimeOffset = 0.0f;
};

struct StateMachineInput
{
    float m_DeltaTime = 0.0f;
    const ValueArray* m_Values = nullptr;
    // One per motion set: the weight of each sharing layer used for timing.
    const float* m_MotionSetTimingWeightArray = nullptr;
    GotoStateInfo* m_GotoStateInfo = nullptr;
};

// The leaves one state plays in one motion set, in parallel arrays of maxBlendedClips.
struct MotionSetOutput
{
    uint32_t m_Count = 0;
    uint32_t* m_LeafIndexArray = nullptr;
    float* m_WeightArray = nullptr;
    bool* m_ReverseArray = nullptr;
    bool* m_MirrorArray = nullptr;
    float* m_CycleOffsetArray = nullptr;
};

struct StateOutput
{
    MotionSetOutput* m_MotionSetOutputArray = nullptr;
    // Normalized time after and before the step.
    float m_StateTime = 0.0f;
    float m_StatePreviousTime = 0.0f;
    bool m_IKOnFeet = false;
};

struct StateMachineOutput
{
    // The next state's weight, 0 to 1.
    float m_BlendFactor = 0.0f;
    StateOutput m_CurrentStateOutput;
    StateOutput m_NextStateOutput;
    uint32_t m_MotionSetCount = 0;
};

// Per motion set a blend tree input, output and workspace. The controller step sets the
// values constant and the trigger reset flags (one per bool value, by its m_Index) before
// each step.
struct StateMachineWorkspace
{
    uint32_t m_MotionSetCount = 0;
    BlendTreeInput** m_BlendTreeInputArray = nullptr;
    BlendTreeOutput** m_BlendTreeOutputArray = nullptr;
    BlendTreeWorkspace** m_BlendTreeWorkspaceArray = nullptr;
    const ValueArrayConstant* m_ValuesConstant = nullptr;
    bool* m_TriggerResetArray = nullptr;
};

struct ConditionResult
{
    bool m_Result = false;
    // Normalized time by which an exit time was passed.
    float m_ExitOffset = 0.0f;
};

// What conditions read: the values and the state's normalized time after and before the step.
struct TransitionInput
{
    const ValueArray* m_Values = nullptr;
    float m_CurrentStateTime = 0.0f;
    float m_PreviousStateTime = 0.0f;
};

struct StateResult
{
    // Seconds.
    float m_Duration = 0.0f;
    StateOutput* m_Output = nullptr;
};

// The first state whose path or name ID is id, -1 when none.
int32_t FindStateIndex(const StateMachineConstant& stateMachine, uint32_t id);
const TransitionConstant* GetTransitionConstant(const StateMachineConstant& stateMachine,
                                                const StateConstant& state, uint32_t transitionId);
const BlendTreeConstant* GetStateBlendTree(const StateConstant& state, uint32_t motionSet);

void EvaluateTransitionConditions(const TransitionConstant& transition, const TransitionInput& input,
                                  ConditionResult& result, const ValueArrayConstant* valuesConstant);
// Fills every motion set of stateResult's output and returns the state's raw duration in
// seconds (the timing-weighted sum of its trees' durations).
float EvaluateStateBlendTrees(const StateConstant& state, StateResult& stateResult,
                              StateMachineWorkspace& workspace, const ValueArrayConstant* valuesConstant,
                              const StateMachineInput& input, float weight, const ControllerClipSet* clipSet);
// Advances the current (isCurrent) or next state; returns its normalized time.
float EvaluateState(const ValueArrayConstant* valuesConstant, const StateConstant& state,
                    const StateMachineInput& input, StateMachineMemory& memory, StateResult& stateResult,
                    StateMachineWorkspace& workspace, bool isCurrent, const ControllerClipSet* clipSet);
void EvaluateStateMachine(const StateMachineConstant& stateMachine, const StateMachineInput& input,
                          StateMachineOutput& output, StateMachineMemory& memory,
                          StateMachineWorkspace& workspace, const ControllerClipSet* clipSet);

// Creators return null when the allocator fails, leaving nothing allocated. The state and
// state machine constants point at the records they are given and free only their own arrays.
StateConstant* CreateStateConstant(TransitionConstant* const* transitions, uint32_t transitionCount,
                                   float speed, bool ikOnFeet, bool mirror, float cycleOffset,
                                   BlendTreeConstant* const* blendTrees, uint32_t motionSetCount,
                                   uint32_t nameID, uint32_t pathID, uint32_t tagID, bool loop,
                                   zarvik::memory::Allocator& allocator);
void DestroyStateConstant(StateConstant* state, zarvik::memory::Allocator& allocator);
StateMachineConstant* CreateStateMachineConstant(StateConstant* const* states, uint32_t stateCount,
                                                 uint32_t defaultState,
                                                 TransitionConstant* const* anyStateTransitions,
                                                 uint32_t anyStateTransitionCount, uint32_t motionSetCount,
                                                 zarvik::memory::Allocator& allocator);
void DestroyStateMachineConstant(StateMachineConstant* stateMachine, zarvik::memory::Allocator& allocator);
StateMachineMemory* CreateStateMachineMemory(const StateMachineConstant& stateMachine,
                                             zarvik::memory::Allocator& allocator);
void DestroyStateMachineMemory(StateMachineMemory* memory, zarvik::memory::Allocator& allocator);
StateMachineWorkspace* CreateStateMachineWorkspace(const StateMachineConstant& stateMachine,
                                                   uint32_t maxBlendedClips,
                                                   zarvik::memory::Allocator& allocator);
void DestroyStateMachineWorkspace(StateMachineWorkspace* workspace, zarvik::memory::Allocator& allocator);
StateMachineOutput* CreateStateMachineOutput(const StateMachineConstant& stateMachine,
                                             uint32_t maxBlendedClips, zarvik::memory::Allocator& allocator);
void DestroyStateMachineOutput(StateMachineOutput* output, zarvik::memory::Allocator& allocator);

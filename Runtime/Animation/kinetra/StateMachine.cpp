// The state-machine step: state lookups, transition conditions and exit times, the timing
// of states and transitions, interruption, go-to requests and trigger consumption.

#include <algorithm>
#include <cmath>

#include "Runtime/Animation/kinetra/StateMachine.h"
#include "Runtime/Animation/kinetra/ValueArray.h"

namespace
{
// The parameter's constant when the values hold it.
const ValueConstant* FindParameter(const ValueArrayConstant* valuesConstant, uint32_t id)
{
    // A negative index means the id is unknown. The callers take the null as a condition that
    // fails or as nothing to flag.
    const int32_t index = FindValueIndex(valuesConstant, id);
    return index < 0 ? nullptr : &valuesConstant->m_ValueArray[index];
}

// Answers whether the read worked; the flag itself goes to out. Triggers share the bool storage,
// and m_Index counts within it, hence the check against m_BoolCount. On a wrong type or an index
// past the end, out keeps its value.
bool ReadBool(const ValueConstant& value, const ValueArray& values, bool& out)
{
    if ((value.m_Type != ValueTypeBool && value.m_Type != ValueTypeTrigger) ||
        value.m_Index >= values.m_BoolCount)
        return false;
    out = values.m_BoolValues[value.m_Index];
    return true;
}

// The integer is handed on as a float so that ReadNumber and the threshold comparisons work on one
// type.
bool ReadInt(const ValueConstant& value, const ValueArray& values, float& out)
{
    if (value.m_Type != ValueTypeInt || value.m_Index >= values.m_IntCount)
        return false;
    out = float(values.m_IntValues[value.m_Index]);
    return true;
}

// Takes float and integer parameters alike; bools and triggers fall through to ReadInt, which
// turns them away.
bool ReadNumber(const ValueConstant& value, const ValueArray& values, float& out)
{
    if (value.m_Type == ValueTypeFloat && value.m_Index < values.m_FloatCount)
    {
        out = values.m_FloatValues[value.m_Index];
        return true;
    }
    return ReadInt(value, values, out);
}

// Whether the state crossed the exit time in this step, and by how much.
bool PassedExitTime(float exitTime, float time, float previous, float& offset)
{
    // An exit time above 1 is an absolute point in normalized time, not one in each cycle: with
    // 2.5, a step from 2.4 to 2.6 passes with offset 0.1, while a step from 3.4 to 3.6 does not
    // pass.
    if (exitTime > 1.0f)
    {
        offset = time - exitTime;
        return previous < exitTime && time >= exitTime;
    }
    // Up to 1, the exit time comes round in each cycle, so only the fractions count. A fraction
    // that got smaller is taken as one wrap, and the step is then tested against the new cycle,
    // with the previous fraction moved below 0, and against the old one, with the current fraction
    // moved above 1.
    const float previousFraction = std::fmod(previous, 1.0f);
    const float fraction = std::fmod(time, 1.0f);
    const bool wrapped = previousFraction > fraction;
    const float previousUnwrapped = wrapped ? previousFraction - 1.0f : previousFraction;
    const float unwrapped = wrapped ? fraction + 1.0f : fraction;
    // From 0.9 to 1.2 the fractions are 0.9 and 0.2, so previousUnwrapped is -0.1. An exit time of
    // 0.1 lies in between and gives offset 0.1.
    if (previousUnwrapped < exitTime && fraction >= exitTime)
    {
        offset = fraction - exitTime;
        return true;
    }
    // The same step with exit time 0.95 fails above, as 0.2 is below it, but passes here because
    // 0.9 < 0.95 <= 1.2, with offset 0.25. An exit time of exactly 1 can pass only here, since a
    // fraction stays below 1.
    if (previousFraction < exitTime && unwrapped >= exitTime)
    {
        offset = unwrapped - exitTime;
        return true;
    }
    return false;
}

bool EvaluateCondition(const ConditionConstant& condition, const TransitionInput& input,
                       const ValueArrayConstant* valuesConstant, float& exitOffset)
{
    const uint32_t mode = condition.m_ConditionMode;
    // Exit time needs no parameter, so it is settled before the check for values and works with
    // m_Values null.
    if (mode == ConditionModeExitTime)
        return PassedExitTime(condition.m_ExitTime, input.m_CurrentStateTime, input.m_PreviousStateTime,
                              exitOffset);
    // Modes beyond NotEqual are turned away here, which lets the switch's default stand for
    // NotEqual.
    if (mode == ConditionModeNone || mode > ConditionModeNotEqual || input.m_Values == nullptr)
        return false;
    const ValueConstant* parameter = FindParameter(valuesConstant, condition.m_EventID);
    if (parameter == nullptr)
        return false;
    const ValueArray& values = *input.m_Values;
    bool flag = false;
    float number = 0.0f;
    switch (mode)
    {
    case ConditionModeIf:
        return ReadBool(*parameter, values, flag) && flag;
    // A failed read makes the condition false in either polarity, so IfNot does not hold for a
    // parameter of the wrong type.
    case ConditionModeIfNot:
        return ReadBool(*parameter, values, flag) && !flag;
    case ConditionModeGreater:
        return ReadNumber(*parameter, values, number) && number > condition.m_EventThreshold;
    case ConditionModeLess:
        return ReadNumber(*parameter, values, number) && number < condition.m_EventThreshold;
    // Equality is tested on integer parameters only; a float parameter fails both this and the
    // not-equal case.
    case ConditionModeEquals:
        return ReadInt(*parameter, values, number) && number == condition.m_EventThreshold;
    default:
        return ReadInt(*parameter, values, number) && number != condition.m_EventThreshold;
    }
}

// Without an array each motion set weighs 1, and EvaluateStateBlendTrees then takes the duration
// from the last set that has a tree.
float TimingWeight(const StateMachineInput& input, uint32_t motionSet)
{
    return input.m_MotionSetTimingWeightArray == nullptr ? 1.0f
                                                         : input.m_MotionSetTimingWeightArray[motionSet];
}

uint32_t MotionSetCount(const StateConstant& state, const StateMachineWorkspace& workspace)
{
    return std::min(state.m_BlendTreeCount, workspace.m_MotionSetCount);
}

// Leaves of the tree's output copied into the motion set's output, with the state's flags.
void CopyLeaves(const StateConstant& state, const BlendTreeOutput& tree, const LeafInfoConstant& leafInfo,
                float weight, MotionSetOutput& out)
{
    // The search position is carried from leaf to leaf and never goes back, so the leaves must
    // come in the order of m_IDArray. Repeated ids thereby get successive entries: leaves 7, 7
    // against an array of 7, 7 give m_IndexOffset and m_IndexOffset + 1.
    uint32_t search = 0;
    for (uint32_t k = 0; k < tree.m_MaxBlendedClips && tree.m_OutputArray[k].m_ID != kNoBlendTreeClip; ++k)
    {
        const BlendTreeNodeOutput& leaf = tree.m_OutputArray[k];
        const uint32_t n = out.m_Count;
        out.m_WeightArray[n] = leaf.m_BlendValue * weight;
        // An exclusive or: a reversed leaf in a state of negative speed plays forward again.
        // EvaluateState uses the absolute speed, so the direction travels in this flag. Mirroring
        // combines the same way.
        out.m_ReverseArray[n] = leaf.m_Reverse != (state.m_Speed < 0.0f);
        out.m_MirrorArray[n] = state.m_Mirror != leaf.m_Mirror;
        out.m_CycleOffsetArray[n] = leaf.m_CycleOffset + state.m_CycleOffset;
        while (search < leafInfo.m_Count && leafInfo.m_IDArray[search] != leaf.m_ID)
            ++search;
        // m_Count is not raised for a leaf that is not found, so the values just written at n do
        // not count as output.
        if (search == leafInfo.m_Count)
            continue;
        out.m_LeafIndexArray[n] = leafInfo.m_IndexOffset + search++;
        ++out.m_Count;
    }
}

// CopyLeaves appends at m_Count, so the counts must be zero before a state is evaluated; the
// arrays need no clearing.
void ClearCounts(StateOutput& output, uint32_t motionSetCount)
{
    for (uint32_t i = 0; i < motionSetCount; ++i)
        output.m_MotionSetOutputArray[i].m_Count = 0;
}

// The search limits: how many any-state and state transitions may be taken now.
void TransitionSearchLimits(const StateMachineConstant& stateMachine, const StateConstant& state,
                            const StateMachineMemory& memory, const TransitionConstant* active,
                            uint32_t& anyLimit, uint32_t& stateLimit)
{
    anyLimit = stateMachine.m_AnyStateTransitionConstantCount;
    stateLimit = state.m_TransitionConstantCount;
    if (!memory.m_InTransition)
        return;
    // Conditions cannot interrupt an atomic transition. A go-to request still can, because it is
    // honoured before the search.
    if (active != nullptr && active->m_Atomic)
    {
        anyLimit = stateLimit = 0;
        return;
    }
    // List order is priority: a running transition gives way only to earlier ones. With state
    // transition 2 active, state transitions 0 and 1 and all any-state ones are tried; with
    // any-state transition 2 active, only any-state 0 and 1. The running transition is left out as
    // well, so it cannot restart itself while its conditions still hold.
    const uint32_t id = memory.m_TransitionId;
    if (id < kAnyStateTransitionId)
        stateLimit = std::min(stateLimit, id);
    else
    {
        anyLimit = std::min(anyLimit, id - kAnyStateTransitionId);
        stateLimit = 0;
    }
}

// Sets up the memory only. EvaluateState works out the next state's time later in the same step
// and knows a fresh transition by m_ActiveGotoState together with m_StateID 0.
void TakeTransition(const TransitionConstant& transition, uint32_t id, bool wasInTransition, float exitOffset,
                    StateMachineMemory& memory, GotoStateInfo* gotoState)
{
    memory.m_InTransition = true;
    memory.m_NextStateIndex = transition.m_DestinationState;
    memory.m_TransitionId = id;
    memory.m_TransitionDuration = transition.m_TransitionDuration;
    memory.m_TransitionOffset = transition.m_TransitionOffset;
    memory.m_TransitionTime = 0.0f;
    memory.m_InInterruptedTransition = wasInTransition;
    memory.m_ActiveGotoState = true;
    if (gotoState != nullptr)
    {
        gotoState->m_StateID = 0;
        gotoState->m_NormalizedTime = transition.m_TransitionOffset;
        // The overshoot is a share of the current state's duration, and the next state may have
        // another, so it is carried over as time: 0.1 of a 2 second state is 0.2 seconds, which a
        // 4 second state turns into 0.05.
        gotoState->m_DenormalizedTimeOffset = exitOffset * memory.m_CurrentStateDuration;
    }
}

// Tests the transitions that may leave the current state now; true when one was taken.
bool SearchTransitions(const StateMachineConstant& stateMachine, const StateConstant& state,
                       const StateMachineInput& input, const StateOutput& current, StateMachineMemory& memory,
                       const TransitionConstant* active, const ValueArrayConstant* valuesConstant,
                       float& exitOffset)
{
    uint32_t limits[2];
    TransitionSearchLimits(stateMachine, state, memory, active, limits[0], limits[1]);
    // These are the times of this step, so the current state must have been evaluated before the
    // search.
    const TransitionInput conditions{input.m_Values, current.m_StateTime, current.m_StatePreviousTime};
    // Read before TakeTransition sets m_InTransition, or a first transition would be marked as
    // interrupting another.
    const bool wasInTransition = memory.m_InTransition;
    // Pass 0 tries the any-state transitions and pass 1 the state's own. The first whose
    // conditions hold wins.
    for (uint32_t pass = 0; pass < 2; ++pass)
    {
        const OffsetPtr<TransitionConstant>* transitions =
            pass == 0 ? stateMachine.m_AnyStateTransitionConstantArray.Get()
                      : state.m_TransitionConstantArray.Get();
        for (uint32_t k = 0; k < limits[pass]; ++k)
        {
            const TransitionConstant& transition = *transitions[k].Get();
            ConditionResult result;
            EvaluateTransitionConditions(transition, conditions, result, valuesConstant);
            if (!result.m_Result)
                continue;
            // The destination is compared with the current state, not with the one a running
            // transition leads to.
            if (!transition.m_CanTransitionToSelf &&
                transition.m_DestinationState == memory.m_CurrentStateIndex)
                continue;
            // The added constant lets one id name both lists; TransitionSearchLimits and
            // GetTransitionConstant subtract it again.
            const uint32_t id = pass == 0 ? kAnyStateTransitionId + k : k;
            TakeTransition(transition, id, wasInTransition, result.m_ExitOffset, memory,
                           input.m_GotoStateInfo);
            exitOffset = result.m_ExitOffset;
            return true;
        }
    }
    return false;
}

// A go-to request whose state exists starts its transition; true when it did.
bool HonourGotoRequest(const StateMachineConstant& stateMachine, const StateMachineInput& input,
                       StateMachineMemory& memory, bool wasInTransition)
{
    const GotoStateInfo* request = input.m_GotoStateInfo;
    if (!memory.m_ActiveGotoState || request == nullptr)
        return false;
    const int32_t state = FindStateIndex(stateMachine, request->m_StateID);
    // An unknown state leaves the request set and a running transition untouched.
    if (state < 0)
        return false;
    // Cleared so that EvaluateState does not take the request for a fresh conditional transition;
    // it advances from the m_NextStatePreviousTime set below instead.
    memory.m_ActiveGotoState = false;
    memory.m_InTransition = true;
    memory.m_NextStateIndex = uint32_t(state);
    memory.m_TransitionId = kGotoStateTransitionId;
    memory.m_TransitionDuration = request->m_TransitionDuration;
    memory.m_TransitionOffset = request->m_NormalizedTime;
    memory.m_TransitionTime = request->m_TransitionTime;
    // A request that begins part way into its transition moves the state on by the same number:
    // transition time 0.2 and normalized time 0.5 start it at 0.7, before this step's advance.
    memory.m_NextStatePreviousTime = request->m_TransitionTime + request->m_NormalizedTime;
    memory.m_InInterruptedTransition = wasInTransition;
    return true;
}

// The trigger parameters the transition consumed, flagged for reset.
void FlagConsumedTriggers(const TransitionConstant* transition, const StateMachineWorkspace& workspace)
{
    // The transition is null for a go-to, which has no conditions and so consumes nothing.
    if (transition == nullptr || workspace.m_TriggerResetArray == nullptr)
        return;
    for (uint32_t c = 0; c < transition->m_ConditionConstantCount; ++c)
    {
        const ConditionConstant& condition = *transition->m_ConditionConstantArray[c].Get();
        // IfNot asks for a trigger that is not set, so only If conditions have something to
        // consume.
        if (condition.m_ConditionMode != ConditionModeIf)
            continue;
        const ValueConstant* parameter = FindParameter(workspace.m_ValuesConstant, condition.m_EventID);
        if (parameter != nullptr && parameter->m_Type == ValueTypeTrigger)
            workspace.m_TriggerResetArray[parameter->m_Index] = true;
    }
}

void CompleteTransition(const StateMachineConstant& stateMachine, const StateConstant& current,
                        StateMachineMemory& memory, const StateMachineWorkspace& workspace,
                        StateMachineOutput& output)
{
    // Must come first, while m_TransitionId still names the transition. Triggers are thus flagged
    // when the transition ends, not when it is taken, and stay set during the blend.
    FlagConsumedTriggers(GetTransitionConstant(stateMachine, current, memory.m_TransitionId), workspace);
    memory.m_InTransition = false;
    memory.m_TransitionTime = 0.0f;
    memory.m_TransitionId = 0;
    memory.m_TransitionDuration = 0.0f;
    memory.m_TransitionOffset = 0.0f;
    memory.m_CurrentStateIndex = memory.m_NextStateIndex;
    memory.m_InInterruptedTransition = false;
    // The next state's time and duration become the current ones, so the following step carries on
    // from where this one ended.
    memory.m_CurrentStatePreviousTime = memory.m_NextStatePreviousTime;
    memory.m_CurrentStateDuration = memory.m_NextStateDuration;
    output.m_BlendFactor = 1.0f;
}
} // namespace

int32_t FindStateIndex(const StateMachineConstant& stateMachine, uint32_t id)
{
    for (uint32_t i = 0; i < stateMachine.m_StateConstantCount; ++i)
    {
        const StateConstant& state = *stateMachine.m_StateConstantArray[i].Get();
        // Both ids are tested per state, so a name match in an earlier state wins over a path
        // match in a later one.
        if (state.m_PathID == id || state.m_NameID == id)
            return int32_t(i);
    }
    return -1;
}

const TransitionConstant* GetTransitionConstant(const StateMachineConstant& stateMachine,
                                                const StateConstant& state, uint32_t transitionId)
{
    // State transitions lie below kAnyStateTransitionId, any-state ones from there up to
    // kGotoStateTransitionId. A go-to id, or an index past the end of its list, gives null.
    if (transitionId >= kGotoStateTransitionId)
        return nullptr;
    if (transitionId < kAnyStateTransitionId)
        return transitionId < state.m_TransitionConstantCount
                   ? state.m_TransitionConstantArray[transitionId].Get()
                   : nullptr;
    const uint32_t any = transitionId - kAnyStateTransitionId;
    return any < stateMachine.m_AnyStateTransitionConstantCount
               ? stateMachine.m_AnyStateTransitionConstantArray[any].Get()
               : nullptr;
}

const BlendTreeConstant* GetStateBlendTree(const StateConstant& state, uint32_t motionSet)
{
    if (motionSet >= state.m_BlendTreeCount)
        return nullptr;
    // A negative index means that the motion set has no tree in this state.
    const int32_t index = state.m_BlendTreeConstantIndexArray[motionSet];
    return index < 0 ? nullptr : state.m_BlendTreeConstantArray[index].Get();
}

void EvaluateTransitionConditions(const TransitionConstant& transition, const TransitionInput& input,
                                  ConditionResult& result, const ValueArrayConstant* valuesConstant)
{
    // A transition without conditions is never taken by the search; only a go-to could reach its
    // destination.
    result.m_Result = transition.m_ConditionConstantCount > 0;
    result.m_ExitOffset = 0.0f;
    for (uint32_t c = 0; c < transition.m_ConditionConstantCount; ++c)
    {
        result.m_Result = EvaluateCondition(*transition.m_ConditionConstantArray[c].Get(), input,
                                            valuesConstant, result.m_ExitOffset);
        // All conditions must hold, and the first failure ends the test. The exit offset stays 0
        // unless an exit-time condition wrote it.
        if (!result.m_Result)
            return;
    }
}

float EvaluateStateBlendTrees(const StateConstant& state, StateResult& stateResult,
                              StateMachineWorkspace& workspace, const ValueArrayConstant* valuesConstant,
                              const StateMachineInput& input, float weight, const ControllerClipSet* clipSet)
{
    const uint32_t motionSets = MotionSetCount(state, workspace);
    float duration = 0.0f;
    for (uint32_t i = 0; i < motionSets; ++i)
    {
        const BlendTreeConstant* tree = GetStateBlendTree(state, i);
        if (tree == nullptr)
            continue;
        BlendTreeInput& treeInput = *workspace.m_BlendTreeInputArray[i];
        treeInput.m_ValuesConstant = valuesConstant;
        treeInput.m_Values = input.m_Values;
        BlendTreeOutput& treeOutput = *workspace.m_BlendTreeOutputArray[i];
        const LeafInfoConstant& leafInfo = state.m_LeafInfoArray[i];
        EvaluateBlendTree(*tree, treeInput, treeOutput, *workspace.m_BlendTreeWorkspaceArray[i], clipSet,
                          leafInfo.m_IndexOffset);
        // Copied out at once, because evaluating the next state of a transition reuses the same
        // tree outputs in the workspace.
        CopyLeaves(state, treeOutput, leafInfo, weight, stateResult.m_Output->m_MotionSetOutputArray[i]);

        // Later motion sets that play here take their timing weight first.
        float timing = 1.0f;
        // With two sets of durations 2 and 4 and timing weights 1 and 0.25, set 0 adds 0.75 * 1 *
        // 2 = 1.5 and set 1 adds 0.25 * 4 = 1, in total 2.5. Sets without a tree here take no
        // share.
        for (uint32_t e = motionSets - 1; e > i; --e)
            if (GetStateBlendTree(state, e) != nullptr)
                timing *= 1.0f - TimingWeight(input, e);
        duration += timing * TimingWeight(input, i) * treeOutput.m_Duration;
    }
    return duration;
}

float EvaluateState(const ValueArrayConstant* valuesConstant, const StateConstant& state,
                    const StateMachineInput& input, StateMachineMemory& memory, StateResult& stateResult,
                    StateMachineWorkspace& workspace, bool isCurrent, const ControllerClipSet* clipSet)
{
    StateOutput& output = *stateResult.m_Output;
    ClearCounts(output, workspace.m_MotionSetCount);
    output.m_IKOnFeet = state.m_IKOnFeet;

    const float rawDuration =
        EvaluateStateBlendTrees(state, stateResult, workspace, valuesConstant, input, 1.0f, clipSet);
    // A state at speed 0 stands still and reports its trees' own duration.
    const float speed = std::fabs(state.m_Speed);
    const float duration = speed == 0.0f ? rawDuration : rawDuration / speed;
    stateResult.m_Duration = duration;
    // A duration of 0 counts as 1 in the divisions only; m_Duration still reports 0.
    const float timeDuration = duration == 0.0f ? 1.0f : duration;
    const float advance = speed == 0.0f ? 0.0f : input.m_DeltaTime / timeDuration;

    GotoStateInfo* start = input.m_GotoStateInfo;
    float time, previous;
    // The usual step goes on from the stored time. A nonzero m_StateID marks a go-to request still
    // to be honoured, which must not move this state.
    if (!memory.m_ActiveGotoState || start == nullptr || start->m_StateID != 0)
    {
        previous = isCurrent ? memory.m_CurrentStatePreviousTime : memory.m_NextStatePreviousTime;
        time = previous + advance;
    }
    else
    {
        // The first step of a transition taken in this step starts at its offset, moved on
        // by the exit time it overshot.
        time = start->m_NormalizedTime + start->m_DenormalizedTimeOffset / timeDuration;
        // One advance back, so that the interval is as long as a full step: offset 0.25 with 0.2
        // seconds of overshoot in a 4 second state gives time 0.3, and a delta of 0.1 seconds puts
        // previous at 0.275.
        previous = time - advance;
        memory.m_ActiveGotoState = false;
        start->m_DenormalizedTimeOffset = 0.0f;
    }
    output.m_StateTime = time;
    output.m_StatePreviousTime = previous;
    if (isCurrent)
    {
        // The next step starts from this time. TakeTransition scales the overshoot by this
        // duration, another reason to evaluate the current state before the search.
        memory.m_CurrentStatePreviousTime = time;
        memory.m_CurrentStateDuration = duration;
    }
    else
    {
        memory.m_NextStatePreviousTime = time;
        memory.m_NextStateDuration = duration;
    }
    return time;
}

void EvaluateStateMachine(const StateMachineConstant& stateMachine, const StateMachineInput& input,
                          StateMachineOutput& output, StateMachineMemory& memory,
                          StateMachineWorkspace& workspace, const ControllerClipSet* clipSet)
{
    const uint32_t motionSets = workspace.m_MotionSetCount;
    output.m_BlendFactor = 0.0f;
    ClearCounts(output.m_CurrentStateOutput, motionSets);
    // Cleared even when no transition runs, or the next state's leaves from an earlier step would
    // remain in the output.
    ClearCounts(output.m_NextStateOutput, motionSets);
    float* autoWeights = memory.m_MotionSetAutoWeightArray.Get();
    if (stateMachine.m_StateConstantCount == 0)
    {
        std::fill(autoWeights, autoWeights + memory.m_MotionSetCount, 0.0f);
        return;
    }

    const ValueArrayConstant* valuesConstant = workspace.m_ValuesConstant;
    // The index is used unchecked and must be below m_StateConstantCount; the same goes for
    // m_NextStateIndex further down.
    const StateConstant& current = *stateMachine.m_StateConstantArray[memory.m_CurrentStateIndex].Get();
    StateResult currentResult{0.0f, &output.m_CurrentStateOutput};
    EvaluateState(valuesConstant, current, input, memory, currentResult, workspace, true, clipSet);
    const bool wasInTransition = memory.m_InTransition;
    // Looked up before the search, which may replace m_TransitionId.
    const TransitionConstant* active =
        wasInTransition ? GetTransitionConstant(stateMachine, current, memory.m_TransitionId) : nullptr;
    const uint32_t weighted = std::min(motionSets, memory.m_MotionSetCount);
    // Right as they stand for a step without a transition, which returns early; the loop at the
    // end adjusts them for a blend.
    for (uint32_t i = 0; i < weighted; ++i)
        autoWeights[i] = output.m_CurrentStateOutput.m_MotionSetOutputArray[i].m_Count > 0 ? 1.0f : 0.0f;

    float exitOffset = 0.0f;
    // A go-to request comes before any condition. While a go-to transition runs, conditions are
    // not tested at all, so only another request can replace it.
    if (!HonourGotoRequest(stateMachine, input, memory, wasInTransition) &&
        memory.m_TransitionId != kGotoStateTransitionId)
        SearchTransitions(stateMachine, current, input, output.m_CurrentStateOutput, memory, active,
                          valuesConstant, exitOffset);
    if (!memory.m_InTransition)
        return;

    const float duration = currentResult.m_Duration == 0.0f ? 1.0f : currentResult.m_Duration;
    // A transition's duration is a share of the current state's duration: with 0.25 on a 2 second
    // state and no exit offset, a delta of 0.1 seconds gives 0.05 / 0.25 = 0.2. A duration of 0
    // completes the transition in this step.
    const float step = memory.m_TransitionDuration == 0.0f
                           ? 1.0f
                           : (input.m_DeltaTime / duration - exitOffset) / memory.m_TransitionDuration;
    memory.m_TransitionTime += step;
    output.m_BlendFactor = std::clamp(memory.m_TransitionTime, 0.0f, 1.0f);

    const StateConstant& next = *stateMachine.m_StateConstantArray[memory.m_NextStateIndex].Get();
    StateResult nextResult{0.0f, &output.m_NextStateOutput};
    EvaluateState(valuesConstant, next, input, memory, nextResult, workspace, false, clipSet);
    // A set that plays in both states stays at 1 and one that plays in neither at 0. At blend
    // factor 0.3, a set only in the next state gets 0.3 and one only in the current state 0.7.
    for (uint32_t i = 0; i < weighted; ++i)
    {
        const bool currentPlays = output.m_CurrentStateOutput.m_MotionSetOutputArray[i].m_Count > 0;
        const bool nextPlays = output.m_NextStateOutput.m_MotionSetOutputArray[i].m_Count > 0;
        if (!currentPlays && nextPlays)
            autoWeights[i] = output.m_BlendFactor;
        else if (currentPlays && !nextPlays)
            autoWeights[i] = 1.0f - output.m_BlendFactor;
    }
    // Must follow the next state's evaluation, whose stored time and duration it makes the current
    // ones.
    if (memory.m_TransitionTime >= 1.0f)
        CompleteTransition(stateMachine, current, memory, workspace, output);
}

// Creation and release of the state and state-machine constants and of a state machine's
// runtime records (memory, workspace, output). Each creator that fails part way releases
// what it made through the matching Destroy, which accepts half-made records.

#include <algorithm>

#include "Runtime/Animation/kinetra/RecordAllocation.h"
#include "Runtime/Animation/kinetra/StateMachine.h"

using namespace kinetra_records;
using zarvik::memory::Allocator;

namespace
{
// Stores only the addresses of the records, so they must outlive the slot array. On failure no
// slot is written and the caller still has to release the record that holds slots.
template <class T>
bool NewSlots(OffsetPtr<OffsetPtr<T>>& slots, T* const* records, uint32_t count, Allocator& allocator)
{
    if (!kinetra_records::NewArray(slots, count, allocator))
        return false;
    for (uint32_t i = 0; i < count; ++i)
        slots[i].Set(records[i]);
    return true;
}

// Gives one state its per-motion-set arrays, each with room for capacity leaves. With 2 motion
// sets and a capacity of 4 that is 2 x 5 = 10 arrays of 4 entries, and the machine's output needs
// this twice, for the current and the next state.
bool NewMotionSetOutputs(StateOutput& output, uint32_t motionSetCount, uint32_t capacity,
                         Allocator& allocator)
{
    if (!kinetra_records::NewArray(output.m_MotionSetOutputArray, motionSetCount, allocator))
        return false;
    for (uint32_t i = 0; i < motionSetCount; ++i)
    {
        MotionSetOutput& set = output.m_MotionSetOutputArray[i];
        // The chain stops at the first failure and frees nothing here. The arrays already made
        // stay reachable through output, where DestroyStateMachineOutput finds them.
        if (!kinetra_records::NewArray(set.m_LeafIndexArray, capacity, allocator) ||
            !kinetra_records::NewArray(set.m_WeightArray, capacity, allocator) ||
            !kinetra_records::NewArray(set.m_ReverseArray, capacity, allocator) ||
            !kinetra_records::NewArray(set.m_MirrorArray, capacity, allocator) ||
            !kinetra_records::NewArray(set.m_CycleOffsetArray, capacity, allocator))
            return false;
    }
    return true;
}

void FreeMotionSetOutputs(StateOutput& output, uint32_t motionSetCount, Allocator& allocator)
{
    // The count can be above 0 while the array is null: when creation fails on the current state's
    // outputs, the next state's were never requested.
    if (output.m_MotionSetOutputArray == nullptr)
        return;
    for (uint32_t i = 0; i < motionSetCount; ++i)
    {
        const MotionSetOutput& set = output.m_MotionSetOutputArray[i];
        // The five arrays are reached only through the set, so they go before the array of sets.
        // The freed pointers are not reset, so this may run just once per output; the caller
        // deallocates the whole record right after.
        kinetra_records::FreeBlock(set.m_LeafIndexArray, allocator);
        kinetra_records::FreeBlock(set.m_WeightArray, allocator);
        kinetra_records::FreeBlock(set.m_ReverseArray, allocator);
        kinetra_records::FreeBlock(set.m_MirrorArray, allocator);
        kinetra_records::FreeBlock(set.m_CycleOffsetArray, allocator);
    }
    kinetra_records::FreeBlock(output.m_MotionSetOutputArray, allocator);
}

// Workspaces are made per motion set, not per state, so each must fit the biggest tree of the
// machine. Trees of 3, 7 and 5 nodes give 7; a machine without trees gives 0.
uint32_t LargestNodeCount(const StateMachineConstant& stateMachine)
{
    uint32_t largest = 0;
    for (uint32_t s = 0; s < stateMachine.m_StateConstantCount; ++s)
    {
        const StateConstant& state = *stateMachine.m_StateConstantArray[s].Get();
        // The tree array is packed and has no entries for motion sets without a tree, so its own
        // count is the bound here, not m_BlendTreeCount.
        for (uint32_t t = 0; t < state.m_BlendTreeConstantCount; ++t)
            largest = std::max(largest, state.m_BlendTreeConstantArray[t]->m_NodeCount);
    }
    return largest;
}
} // namespace

// Motion sets may lack a tree, so trees are stored packed and found through an index per motion
// set. For blendTrees {A, null, B} the index array becomes {0, -1, 1} and the tree array {A, B},
// with m_BlendTreeCount 3 and m_BlendTreeConstantCount 2.
StateConstant* CreateStateConstant(TransitionConstant* const* transitions, uint32_t transitionCount,
                                   float speed, bool ikOnFeet, bool mirror, float cycleOffset,
                                   BlendTreeConstant* const* blendTrees, uint32_t motionSetCount,
                                   uint32_t nameID, uint32_t pathID, uint32_t tagID, bool loop,
                                   Allocator& allocator)
{
    StateConstant* state = kinetra_records::NewRecord<StateConstant>(allocator);
    if (state == nullptr)
        return nullptr;
    uint32_t treeCount = 0;
    for (uint32_t i = 0; i < motionSetCount; ++i)
        treeCount += blendTrees[i] != nullptr ? 1 : 0;
    // The counts are set before anything is allocated because DestroyStateConstant walks the leaf
    // infos by m_BlendTreeCount when creation fails part way.
    state->m_TransitionConstantCount = transitionCount;
    state->m_BlendTreeCount = motionSetCount;
    state->m_BlendTreeConstantCount = treeCount;
    bool made = NewSlots(state->m_TransitionConstantArray, transitions, transitionCount, allocator) &&
                kinetra_records::NewArray(state->m_BlendTreeConstantIndexArray, motionSetCount, allocator) &&
                kinetra_records::NewArray(state->m_LeafInfoArray, motionSetCount, allocator) &&
                kinetra_records::NewArray(state->m_BlendTreeConstantArray, treeCount, allocator);
    // Position of the next tree in the packed array; it moves on only when a tree is stored, which
    // keeps it in step with the index written for that motion set.
    uint32_t next = 0;
    for (uint32_t i = 0; made && i < motionSetCount; ++i)
    {
        BlendTreeConstant* tree = blendTrees[i];
        state->m_BlendTreeConstantIndexArray[i] = tree == nullptr ? -1 : int32_t(next);
        if (tree == nullptr)
            continue;
        // Leaf infos are indexed by motion set, not by packed tree position. A motion set without
        // a tree keeps its entry as allocated.
        LeafInfoConstant& leafInfo = state->m_LeafInfoArray[i];
        leafInfo.m_Count = GetBlendTreeLeafCount(*tree);
        // A failure here ends the loop through its condition, and the IDs are written only once
        // their array exists.
        made = kinetra_records::NewArray(leafInfo.m_IDArray, leafInfo.m_Count, allocator);
        if (made)
            GetBlendTreeLeafIDs(*tree, leafInfo.m_IDArray.Get());
        state->m_BlendTreeConstantArray[next++].Set(tree);
    }
    if (!made)
    {
        DestroyStateConstant(state, allocator);
        return nullptr;
    }
    // None of these fields is read by DestroyStateConstant, so they can wait until nothing can
    // fail any more.
    state->m_NameID = nameID;
    state->m_PathID = pathID;
    state->m_TagID = tagID;
    state->m_Speed = speed;
    state->m_CycleOffset = cycleOffset;
    state->m_IKOnFeet = ikOnFeet;
    state->m_Loop = loop;
    state->m_Mirror = mirror;
    return state;
}

void DestroyStateConstant(StateConstant* state, Allocator& allocator)
{
    if (state == nullptr)
        return;
    // The leaf info array may be missing although m_BlendTreeCount is already set, when one of the
    // allocations up to it failed. The ID arrays belong to the state and must be freed before the
    // array that leads to them.
    if (!state->m_LeafInfoArray.IsNull())
        for (uint32_t i = 0; i < state->m_BlendTreeCount; ++i)
            kinetra_records::FreeBlock(state->m_LeafInfoArray[i].m_IDArray.Get(), allocator);
    kinetra_records::FreeBlock(state->m_LeafInfoArray.Get(), allocator);
    kinetra_records::FreeBlock(state->m_BlendTreeConstantIndexArray.Get(), allocator);
    kinetra_records::FreeBlock(state->m_BlendTreeConstantArray.Get(), allocator);
    kinetra_records::FreeBlock(state->m_TransitionConstantArray.Get(), allocator);
    allocator.Deallocate(state);
}

StateMachineConstant* CreateStateMachineConstant(StateConstant* const* states, uint32_t stateCount,
                                                 uint32_t defaultState,
                                                 TransitionConstant* const* anyStateTransitions,
                                                 uint32_t anyStateTransitionCount, uint32_t motionSetCount,
                                                 Allocator& allocator)
{
    StateMachineConstant* stateMachine = kinetra_records::NewRecord<StateMachineConstant>(allocator);
    if (stateMachine == nullptr)
        return nullptr;
    stateMachine->m_StateConstantCount = stateCount;
    stateMachine->m_AnyStateTransitionConstantCount = anyStateTransitionCount;
    // An index into states, not an ID: CreateStateMachineMemory copies it into
    // m_CurrentStateIndex. It is stored as given, without a check against stateCount.
    stateMachine->m_DefaultState = defaultState;
    stateMachine->m_MotionSetCount = motionSetCount;
    if (!NewSlots(stateMachine->m_StateConstantArray, states, stateCount, allocator) ||
        !NewSlots(stateMachine->m_AnyStateTransitionConstantArray, anyStateTransitions,
                  anyStateTransitionCount, allocator))
    {
        DestroyStateMachineConstant(stateMachine, allocator);
        return nullptr;
    }
    return stateMachine;
}

void DestroyStateMachineConstant(StateMachineConstant* stateMachine, Allocator& allocator)
{
    if (stateMachine == nullptr)
        return;
    kinetra_records::FreeBlock(stateMachine->m_StateConstantArray.Get(), allocator);
    kinetra_records::FreeBlock(stateMachine->m_AnyStateTransitionConstantArray.Get(), allocator);
    allocator.Deallocate(stateMachine);
}

StateMachineMemory* CreateStateMachineMemory(const StateMachineConstant& stateMachine, Allocator& allocator)
{
    StateMachineMemory* memory = kinetra_records::NewRecord<StateMachineMemory>(allocator);
    if (memory == nullptr)
        return nullptr;
    // This is the last allocation, so on failure the record is the only thing to give back.
    if (!kinetra_records::NewArray(memory->m_MotionSetAutoWeightArray, stateMachine.m_MotionSetCount, allocator))
    {
        allocator.Deallocate(memory);
        return nullptr;
    }
    memory->m_MotionSetCount = stateMachine.m_MotionSetCount;
    // A new memory starts in the default state; the auto weights are left as allocated.
    memory->m_CurrentStateIndex = stateMachine.m_DefaultState;
    return memory;
}

void DestroyStateMachineMemory(StateMachineMemory* memory, Allocator& allocator)
{
    if (memory == nullptr)
        return;
    kinetra_records::FreeBlock(memory->m_MotionSetAutoWeightArray.Get(), allocator);
    allocator.Deallocate(memory);
}

StateMachineWorkspace* CreateStateMachineWorkspace(const StateMachineConstant& stateMachine,
                                                   uint32_t maxBlendedClips, Allocator& allocator)
{
    StateMachineWorkspace* workspace = kinetra_records::NewRecord<StateMachineWorkspace>(allocator);
    if (workspace == nullptr)
        return nullptr;
    const uint32_t count = stateMachine.m_MotionSetCount;
    const uint32_t nodeCount = LargestNodeCount(stateMachine);
    // Set before the arrays are made, since DestroyStateMachineWorkspace takes its loop bound from
    // it.
    workspace->m_MotionSetCount = count;
    bool made = kinetra_records::NewArray(workspace->m_BlendTreeInputArray, count, allocator) &&
                kinetra_records::NewArray(workspace->m_BlendTreeOutputArray, count, allocator) &&
                kinetra_records::NewArray(workspace->m_BlendTreeWorkspaceArray, count, allocator);
    // Each pointer is stored before it is tested, so whatever was made before a failure can be
    // found and destroyed through the workspace.
    for (uint32_t i = 0; made && i < count; ++i)
        made = (workspace->m_BlendTreeInputArray[i] = CreateBlendTreeInput(nullptr, allocator)) != nullptr &&
               (workspace->m_BlendTreeOutputArray[i] = CreateBlendTreeOutput(maxBlendedClips, allocator)) !=
                   nullptr &&
               (workspace->m_BlendTreeWorkspaceArray[i] = CreateBlendTreeWorkspace(nodeCount, allocator)) !=
                   nullptr;
    if (!made)
    {
        DestroyStateMachineWorkspace(workspace, allocator);
        return nullptr;
    }
    return workspace;
}

void DestroyStateMachineWorkspace(StateMachineWorkspace* workspace, Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    // The three arrays are made in turn, so a later one can be null while an earlier one exists;
    // each is tested on its own. The loop also passes entries that creation never reached.
    for (uint32_t i = 0; i < workspace->m_MotionSetCount; ++i)
    {
        if (workspace->m_BlendTreeInputArray != nullptr)
            DestroyBlendTreeInput(workspace->m_BlendTreeInputArray[i], allocator);
        if (workspace->m_BlendTreeOutputArray != nullptr)
            DestroyBlendTreeOutput(workspace->m_BlendTreeOutputArray[i], allocator);
        if (workspace->m_BlendTreeWorkspaceArray != nullptr)
            DestroyBlendTreeWorkspace(workspace->m_BlendTreeWorkspaceArray[i], allocator);
    }
    // m_ValuesConstant and m_TriggerResetArray are not made by the creator and so are not released
    // with the workspace.
    kinetra_records::FreeBlock(workspace->m_BlendTreeInputArray, allocator);
    kinetra_records::FreeBlock(workspace->m_BlendTreeOutputArray, allocator);
    kinetra_records::FreeBlock(workspace->m_BlendTreeWorkspaceArray, allocator);
    allocator.Deallocate(workspace);
}

StateMachineOutput* CreateStateMachineOutput(const StateMachineConstant& stateMachine,
                                             uint32_t maxBlendedClips, Allocator& allocator)
{
    StateMachineOutput* output = kinetra_records::NewRecord<StateMachineOutput>(allocator);
    if (output == nullptr)
        return nullptr;
    // Must come before the outputs are made: with a count still at 0, a failure in the next
    // state's outputs would leave the current state's inner arrays unreleased.
    output->m_MotionSetCount = stateMachine.m_MotionSetCount;
    if (!NewMotionSetOutputs(output->m_CurrentStateOutput, output->m_MotionSetCount, maxBlendedClips,
                             allocator) ||
        !NewMotionSetOutputs(output->m_NextStateOutput, output->m_MotionSetCount, maxBlendedClips, allocator))
    {
        DestroyStateMachineOutput(output, allocator);
        return nullptr;
    }
    return output;
}

void DestroyStateMachineOutput(StateMachineOutput* output, Allocator& allocator)
{
    if (output == nullptr)
        return;
    // Both states were made with the same motion set count, so one stored count serves for
    // releasing either.
    FreeMotionSetOutputs(output->m_CurrentStateOutput, output->m_MotionSetCount, allocator);
    FreeMotionSetOutputs(output->m_NextStateOutput, output->m_MotionSetCount, allocator);
    allocator.Deallocate(output);
}

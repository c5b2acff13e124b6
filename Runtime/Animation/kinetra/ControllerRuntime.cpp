/*
 * Allocates and frees the records an animator evaluates with: controller memory that lasts between
 * frames, scratch workspace, clip outputs and small controller constants. The larger creators
 * carry success in one flag, store each pointer in its owner at once, and on failure hand the
 * half-made record to the matching destroyer. Destroyers walk arrays by the counts in the record,
 * so a count may be set only after its array exists. Memory and workspace must be built from the
 * same controller and avatar, because evaluation uses their arrays side by side.
 */
#include "Runtime/Animation/kinetra/ControllerRuntime.h"

#include <algorithm>

#include "Runtime/Animation/kinetra/AvatarRuntime.h"
#include "Runtime/Animation/kinetra/RecordAllocation.h"
#include "Runtime/Animation/kinetra/ValueArray.h"

using kinetra_records::FreeBlock;
using kinetra_records::NewArray;
using kinetra_records::NewRecord;
using zarvik::memory::Allocator;

namespace
{
// Both the memory and the workspace creator ask this, so they agree on whether motion records
// exist.
bool HasMotion(const AvatarConstant& avatar)
{
    return !avatar.m_Human.IsNull() || AvatarHasRootMotionBone(avatar);
}

// Gives the number of trigger reset flags. Values of type float, bool, trigger and int give 2; a
// null constant gives 0.
uint32_t BoolValueCount(const ValueArrayConstant* values)
{
    uint32_t count = 0;
    for (uint32_t i = 0; values != nullptr && i < values->m_ValueCount; ++i)
    {
        const uint32_t type = values->m_ValueArray[i].m_Type;
        count += type == ValueTypeBool || type == ValueTypeTrigger ? 1u : 0u;
    }
    return count;
}

template <class T> bool Made(T* record)
{
    return record != nullptr;
}
} // namespace

// Layers, state machines and values are referenced, not copied, so they must outlive the
// controller. The call also writes into the given state machines: their states' leaf infos receive
// new offsets.
ControllerConstant* CreateControllerConstant(uint32_t layerCount, LayerConstant* const* layers,
                                             uint32_t stateMachineCount,
                                             StateMachineConstant* const* stateMachines,
                                             ValueArrayConstant* values, ValueArray* defaultValues,
                                             Allocator& allocator)
{
    ControllerConstant* controller = NewRecord<ControllerConstant>(allocator);
    if (controller == nullptr)
        return nullptr;
    // If the second array fails, the first already sits in the record, so the destroyer finds and
    // frees it.
    if (!NewArray(controller->m_LayerArray, layerCount, allocator) ||
        !NewArray(controller->m_StateMachineArray, stateMachineCount, allocator))
    {
        DestroyControllerConstant(controller, allocator);
        return nullptr;
    }
    controller->m_LayerCount = layerCount;
    controller->m_StateMachineCount = stateMachineCount;
    for (uint32_t i = 0; i < layerCount; ++i)
        controller->m_LayerArray[i].Set(layers[i]);
    for (uint32_t i = 0; i < stateMachineCount; ++i)
        controller->m_StateMachineArray[i].Set(stateMachines[i]);
    controller->m_Values.Set(values);
    controller->m_DefaultValues.Set(defaultValues);

    // Each layer gets its own range of leaf indices. If layer 0 plays two states with 2 and 3
    // leaves, their offsets are 0 and 2, and layer 1 starts at 5.
    uint32_t offset = 0;
    for (uint32_t l = 0; l < layerCount; ++l)
    {
        // The lookup goes through the controller, so its arrays and counts have to be filled
        // first. A layer without a machine yields null and takes up no indices.
        const StateMachineConstant* stateMachine = GetLayerStateMachine(*controller, *layers[l]);
        const uint32_t motionSet = layers[l]->m_StateMachineMotionSetIndex;
        for (uint32_t s = 0; stateMachine != nullptr && s < stateMachine->m_StateConstantCount; ++s)
        {
            StateConstant& state = *stateMachine->m_StateConstantArray[s].Get();
            // Leaf infos are indexed by motion set, and the blend tree count bounds that index. A
            // state with no tree for this set is skipped and leaves the total unchanged.
            if (motionSet >= state.m_BlendTreeCount)
                continue;
            LeafInfoConstant& leafInfo = state.m_LeafInfoArray.Get()[motionSet];
            leafInfo.m_IndexOffset = offset;
            offset += leafInfo.m_Count;
        }
    }
    return controller;
}

// Frees what the creator allocated and nothing it was given: layers, machines and values stay with
// the caller.
void DestroyControllerConstant(ControllerConstant* controller, Allocator& allocator)
{
    if (controller == nullptr)
        return;
    FreeBlock(controller->m_LayerArray.Get(), allocator);
    FreeBlock(controller->m_StateMachineArray.Get(), allocator);
    allocator.Deallocate(controller);
}

LayerConstant* CreateLayerConstant(uint32_t stateMachineIndex, uint32_t motionSetIndex, Allocator& allocator)
{
    LayerConstant* layer = NewRecord<LayerConstant>(allocator);
    if (layer == nullptr)
        return nullptr;
    // Fields not assigned here keep the state NewRecord gives them.
    layer->m_StateMachineIndex = stateMachineIndex;
    layer->m_StateMachineMotionSetIndex = motionSetIndex;
    layer->m_Binding = 0;
    // CreateControllerMemory copies this into the layer weights, so the layer starts at weight 0
    // unless the caller changes it before creating the memory.
    layer->m_DefaultWeight = 0.0f;
    return layer;
}

void DestroyLayerConstant(LayerConstant* layer, Allocator& allocator)
{
    FreeBlock(layer, allocator);
}

// Anything that fails clears made, which skips all later steps and leads to the single cleanup at
// the end.
ControllerMemory* CreateControllerMemory(const ControllerConstant& controller, const AvatarConstant& avatar,
                                         const ControllerClipSet&, const ValueArrayConstant& evaluationValues,
                                         Allocator& allocator)
{
    ControllerMemory* memory = NewRecord<ControllerMemory>(allocator);
    if (memory == nullptr)
        return nullptr;
    bool made =
        NewArray(memory->m_StateMachineMemory, controller.m_StateMachineCount, allocator) &&
        NewArray(memory->m_InteruptedTransitionsBlendingStateArray, controller.m_LayerCount, allocator) &&
        NewArray(memory->m_LayerWeights, controller.m_LayerCount, allocator);
    // Counts only once their arrays exist, so that a half-made memory is destroyed safely.
    if (made)
    {
        memory->m_StateMachineCount = controller.m_StateMachineCount;
        memory->m_LayerCount = controller.m_LayerCount;
    }
    // The loop stops at the first failure, yet the destroyer visits every entry up to the count.
    // Entries not reached must therefore be null, which NewArray has to provide.
    for (uint32_t i = 0; made && i < controller.m_StateMachineCount; ++i)
    {
        memory->m_StateMachineMemory.Get()[i].Set(
            CreateStateMachineMemory(*controller.m_StateMachineArray[i].Get(), allocator));
        made = !memory->m_StateMachineMemory.Get()[i].IsNull();
    }
    const bool hasMotion = HasMotion(avatar);
    const bool hasHuman = !avatar.m_Human.IsNull();
    for (uint32_t l = 0; made && l < controller.m_LayerCount; ++l)
    {
        memory->m_LayerWeights.Get()[l] = controller.m_LayerArray[l]->m_DefaultWeight;
        // Each layer owns its blending records, since interrupted transitions on different layers
        // can be blending at the same time.
        BlendingState& blending = memory->m_InteruptedTransitionsBlendingStateArray.Get()[l];
        blending.m_DynamicValuesBlending.Set(CreateValueArray(evaluationValues, allocator));
        blending.m_DynamicValuesBlendingMask.Set(CreateValueArrayMask(evaluationValues, allocator));
        // Null is a valid result here when the avatar has no motion or no human, so the check
        // below counts it as a failure only where the record was wanted.
        blending.m_MotionBlending.Set(hasMotion ? NewRecord<MotionOutput>(allocator) : nullptr);
        blending.m_HumanPoseBlending.Set(hasHuman ? NewRecord<HumanPose>(allocator) : nullptr);
        made = !blending.m_DynamicValuesBlending.IsNull() && !blending.m_DynamicValuesBlendingMask.IsNull() &&
               (!hasMotion || !blending.m_MotionBlending.IsNull()) &&
               (!hasHuman || !blending.m_HumanPoseBlending.IsNull());
    }
    // A controller without parameters keeps m_Values null, and EvaluateController tests for that.
    if (made && !controller.m_Values.IsNull())
    {
        memory->m_Values.Set(CreateValueArray(*controller.m_Values.Get(), allocator));
        made = !memory->m_Values.IsNull();
        // The defaults are copied, so changing a parameter at run time leaves the shared constant
        // untouched.
        if (made && !controller.m_DefaultValues.IsNull())
            ValueArrayCopy(*controller.m_DefaultValues.Get(), *memory->m_Values.Get());
    }
    if (!made)
    {
        DestroyControllerMemory(memory, allocator);
        return nullptr;
    }
    return memory;
}

// Contents go before the arrays that hold their pointers. If the first allocations failed, both
// counts are still 0 and the loops read nothing.
void DestroyControllerMemory(ControllerMemory* memory, Allocator& allocator)
{
    if (memory == nullptr)
        return;
    for (uint32_t i = 0; i < memory->m_StateMachineCount; ++i)
        DestroyStateMachineMemory(memory->m_StateMachineMemory.Get()[i].Get(), allocator);
    for (uint32_t l = 0; l < memory->m_LayerCount; ++l)
    {
        BlendingState& blending = memory->m_InteruptedTransitionsBlendingStateArray.Get()[l];
        DestroyValueArray(blending.m_DynamicValuesBlending.Get(), allocator);
        DestroyValueArrayMask(blending.m_DynamicValuesBlendingMask.Get(), allocator);
        FreeBlock(blending.m_MotionBlending.Get(), allocator);
        FreeBlock(blending.m_HumanPoseBlending.Get(), allocator);
    }
    DestroyValueArray(memory->m_Values.Get(), allocator);
    FreeBlock(memory->m_StateMachineMemory.Get(), allocator);
    FreeBlock(memory->m_InteruptedTransitionsBlendingStateArray.Get(), allocator);
    FreeBlock(memory->m_LayerWeights.Get(), allocator);
    allocator.Deallocate(memory);
}

ControllerWorkspace* CreateControllerWorkspace(const ControllerConstant& controller,
                                               const AvatarConstant& avatar, const ControllerClipSet& clipSet,
                                               const ValueArrayConstant& evaluationValues,
                                               Allocator& allocator)
{
    ControllerWorkspace* workspace = NewRecord<ControllerWorkspace>(allocator);
    if (workspace == nullptr)
        return nullptr;
    const uint32_t machines = controller.m_StateMachineCount;
    const uint32_t capacity = clipSet.m_BlendCapacity;
    const bool hasMotion = HasMotion(avatar);
    const bool hasHuman = !avatar.m_Human.IsNull();
    // One weight buffer serves all machines because they step one after another, so it takes the
    // largest count, not the sum: machines with 1 and 3 motion sets need 3 floats.
    uint32_t motionSets = 0;
    for (uint32_t i = 0; i < machines; ++i)
        motionSets = std::max(motionSets, controller.m_StateMachineArray[i]->m_MotionSetCount);
    // Room for every layer to sample a full set of blend inputs in one frame: 3 layers with a
    // capacity of 8 give 24 records.
    const uint32_t records = controller.m_LayerCount * capacity;
    const uint32_t triggers = BoolValueCount(controller.m_Values.Get());

    // Each count is set once its array exists, so that a half-made workspace is destroyed
    // safely.
    bool made = NewArray(workspace->m_StateMachineWorkspaces, machines, allocator) &&
                NewArray(workspace->m_StateMachineOutputs, machines, allocator);
    if (made)
        workspace->m_StateMachineCount = machines;
    for (uint32_t i = 0; made && i < machines; ++i)
    {
        const StateMachineConstant& stateMachine = *controller.m_StateMachineArray[i].Get();
        // Both results are stored before either is checked, so when only one succeeds the
        // destroyer still finds it.
        workspace->m_StateMachineWorkspaces[i] =
            CreateStateMachineWorkspace(stateMachine, capacity, allocator);
        workspace->m_StateMachineOutputs[i] = CreateStateMachineOutput(stateMachine, capacity, allocator);
        made = Made(workspace->m_StateMachineWorkspaces[i]) && Made(workspace->m_StateMachineOutputs[i]);
    }
    // A count of 0 is a valid request, not a failure: an avatar without a human asks for no poses
    // and goes on.
    made = made && NewArray(workspace->m_MotionSetTimingWeights, motionSets, allocator) &&
           NewArray(workspace->m_BlendValues, capacity, allocator) &&
           NewArray(workspace->m_BlendWeights, capacity, allocator) &&
           NewArray(workspace->m_BlendMotions, hasMotion ? capacity : 0u, allocator) &&
           NewArray(workspace->m_BlendHumanPoses, hasHuman ? capacity : 0u, allocator) &&
           NewArray(workspace->m_BlendHumanPosePointers, hasHuman ? capacity : 0u, allocator);
    // The destroyer walks m_BlendValues by this count, so it waits until that array exists. The
    // value arrays themselves are made just below.
    if (made)
        workspace->m_BlendCapacity = capacity;
    for (uint32_t i = 0; made && i < capacity; ++i)
    {
        workspace->m_BlendValues[i] = CreateValueArray(evaluationValues, allocator);
        made = Made(workspace->m_BlendValues[i]);
        // Points into the m_BlendHumanPoses block, so the single poses are never freed one by one.
        if (hasHuman)
            workspace->m_BlendHumanPosePointers[i] = workspace->m_BlendHumanPoses + i;
    }
    if (made)
    {
        // All eight are attempted and stored before the check, so a failure in the middle loses
        // none of the others. The motion and pose may be null by design, hence their separate
        // conditions.
        workspace->m_LayerValues = CreateValueArray(evaluationValues, allocator);
        workspace->m_LayerMotion = hasMotion ? NewRecord<MotionOutput>(allocator) : nullptr;
        workspace->m_LayerHumanPose = hasHuman ? NewRecord<HumanPose>(allocator) : nullptr;
        workspace->m_LoopStartValues = CreateValueArray(evaluationValues, allocator);
        workspace->m_LoopStopValues = CreateValueArray(evaluationValues, allocator);
        workspace->m_ClipMask = CreateValueArrayMask(evaluationValues, allocator);
        workspace->m_LayerMask = CreateValueArrayMask(evaluationValues, allocator);
        workspace->m_DefaultMask = CreateValueArrayMask(evaluationValues, allocator);
        made = Made(workspace->m_LayerValues) && (!hasMotion || Made(workspace->m_LayerMotion)) &&
               (!hasHuman || Made(workspace->m_LayerHumanPose)) && Made(workspace->m_LoopStartValues) &&
               Made(workspace->m_LoopStopValues) && Made(workspace->m_ClipMask) &&
               Made(workspace->m_LayerMask) && Made(workspace->m_DefaultMask);
    }
    // Sized by the bool and trigger count, while the flags are addressed by m_Index, so those
    // indices have to stay below that count.
    made = made && NewArray(workspace->m_ClipEvaluations, records, allocator) &&
           NewArray(workspace->m_TriggerResets, triggers, allocator);
    if (!made)
    {
        DestroyControllerWorkspace(workspace, allocator);
        return nullptr;
    }
    // The destroyer does not read these two counts, so they can wait until everything has
    // succeeded.
    workspace->m_ClipEvaluationCapacity = records;
    workspace->m_TriggerResetCount = triggers;
    return workspace;
}

void DestroyControllerWorkspace(ControllerWorkspace* workspace, Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    // These loops read pointer arrays that are freed further down, so they have to run first.
    for (uint32_t i = 0; i < workspace->m_StateMachineCount; ++i)
    {
        DestroyStateMachineWorkspace(workspace->m_StateMachineWorkspaces[i], allocator);
        DestroyStateMachineOutput(workspace->m_StateMachineOutputs[i], allocator);
    }
    for (uint32_t i = 0; i < workspace->m_BlendCapacity; ++i)
        DestroyValueArray(workspace->m_BlendValues[i], allocator);
    for (ValueArray* values :
         {workspace->m_LayerValues, workspace->m_LoopStartValues, workspace->m_LoopStopValues})
        DestroyValueArray(values, allocator);
    for (ValueArrayMask* mask : {workspace->m_ClipMask, workspace->m_LayerMask, workspace->m_DefaultMask})
        DestroyValueArrayMask(mask, allocator);
    // What is left are plain blocks, either without owned contents or with contents freed above.
    // The casts give the list one element type. A new array in the workspace needs an entry here,
    // or it leaks.
    for (const void* block : {static_cast<const void*>(workspace->m_StateMachineWorkspaces),
                              static_cast<const void*>(workspace->m_StateMachineOutputs),
                              static_cast<const void*>(workspace->m_MotionSetTimingWeights),
                              static_cast<const void*>(workspace->m_BlendValues),
                              static_cast<const void*>(workspace->m_BlendWeights),
                              static_cast<const void*>(workspace->m_BlendMotions),
                              static_cast<const void*>(workspace->m_BlendHumanPoses),
                              static_cast<const void*>(workspace->m_BlendHumanPosePointers),
                              static_cast<const void*>(workspace->m_LayerMotion),
                              static_cast<const void*>(workspace->m_LayerHumanPose),
                              static_cast<const void*>(workspace->m_ClipEvaluations),
                              static_cast<const void*>(workspace->m_TriggerResets)})
        FreeBlock(block, allocator);
    allocator.Deallocate(workspace);
}

// Clip memories sit at the same index as their record in the clip set, so an index into one works
// for the other.
ClipOutputs* CreateClipOutputs(const ControllerClipSet& clipSet, bool boundCurvesOnly, Allocator& allocator)
{
    ClipOutputs* outputs = NewRecord<ClipOutputs>(allocator);
    if (outputs == nullptr)
        return nullptr;
    bool made = NewArray(outputs->m_ClipMemories, clipSet.m_ClipCount, allocator);
    if (made)
        outputs->m_ClipCount = clipSet.m_ClipCount;
    // Finds the largest curve count, because one output is shared: clips with 10, 40 and 25 curves
    // need room for 40. Sharing also means a clip's sampled values must be used before the next
    // clip is sampled.
    uint32_t most = 0;
    for (uint32_t i = 0; made && i < clipSet.m_ClipCount; ++i)
    {
        const ControllerClipRecord& record = clipSet.m_Clips[i];
        // A record without a clip is not an error. Its slot stays null, so the positions of the
        // others don't shift.
        if (record.m_Clip == nullptr || record.m_Clip->m_Clip.IsNull())
            continue;
        const Clip& clip = *record.m_Clip->m_Clip.Get();
        const uint32_t curves = boundCurvesOnly ? record.m_CurveCount : clip.GetCurveCount();
        outputs->m_ClipMemories[i] = CreateClipMemory(clip, curves, allocator);
        made = Made(outputs->m_ClipMemories[i]);
        most = std::max(most, curves);
    }
    if (made)
    {
        // Made even when no record has a clip, then with room for 0 curves, so a successful result
        // has a non-null m_Output.
        outputs->m_Output = CreateClipOutput(most, allocator);
        made = Made(outputs->m_Output);
    }
    if (!made)
    {
        DestroyClipOutputs(outputs, allocator);
        return nullptr;
    }
    return outputs;
}

void DestroyClipOutputs(ClipOutputs* outputs, Allocator& allocator)
{
    if (outputs == nullptr)
        return;
    // Slots may be null, for records without a clip or after a failed creation. The count is 0 if
    // the array itself was never made.
    for (uint32_t i = 0; i < outputs->m_ClipCount; ++i)
        DestroyClipMemory(outputs->m_ClipMemories[i], allocator);
    FreeBlock(outputs->m_ClipMemories, allocator);
    DestroyClipOutput(outputs->m_Output, allocator);
    allocator.Deallocate(outputs);
}

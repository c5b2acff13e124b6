/*
 * Creates, sizes and destroys the clip set of a controller. Creation takes the counts from the
 * controller constant, allocates the three arrays and fills them with empty entries, and hands a
 * partly built set to the destroy function when an allocation fails. Destruction therefore has to
 * cope with missing arrays. The blend capacity comes from a walk over each layer's state machine,
 * its states and their blend trees.
 */
#include "Runtime/Animation/kinetra/ControllerClipSet.h"

#include <algorithm>
#include <new>

#include "Runtime/Animation/ControllerConstant.h"
#include "Runtime/Animation/kinetra/BlendTree.h"
#include "Runtime/Animation/kinetra/ValueArray.h"

namespace
{
// Null means either a count of 0 or a failed allocation, so callers must check the count to tell
// them apart. Free runs no destructors, so T must not need one.
template <class T> T* NewArray(zarvik::memory::Allocator& allocator, uint32_t count, const T& value)
{
    if (count == 0)
        return nullptr;
    T* elements = static_cast<T*>(allocator.Allocate(sizeof(T) * count, alignof(T)));
    if (elements != nullptr)
        std::uninitialized_fill_n(elements, count, value);
    return elements;
}

void Free(zarvik::memory::Allocator& allocator, void* memory)
{
    if (memory != nullptr)
        allocator.Deallocate(memory);
}
} // namespace

ControllerClipSet* CreateControllerClipSet(const ControllerConstant& constant, uint32_t clipCount,
                                           zarvik::memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(ControllerClipSet), alignof(ControllerClipSet));
    if (memory == nullptr)
        return nullptr;
    // The member defaults leave every pointer null, so the set can be destroyed at any point from
    // here on.
    auto* set = new (memory) ControllerClipSet();
    set->m_BlendCapacity = ComputeControllerBlendCapacity(constant);
    set->m_LayerCount = constant.m_LayerCount;
    set->m_ClipCount = clipCount;
    set->m_ValueCount = constant.m_Values.IsNull() ? 0 : constant.m_Values->m_ValueCount;
    set->m_Clips = NewArray(allocator, clipCount, ControllerClipRecord());
    set->m_ValueIndexMap = NewArray(allocator, set->m_ValueCount, int32_t(-1));
    set->m_LayerMasks = NewArray<ValueArrayMask*>(allocator, set->m_LayerCount, nullptr);
    // All three allocations are attempted before this single check; a null array is a failure only
    // if its count is not 0.
    if ((clipCount != 0 && set->m_Clips == nullptr) ||
        (set->m_ValueCount != 0 && set->m_ValueIndexMap == nullptr) ||
        (set->m_LayerCount != 0 && set->m_LayerMasks == nullptr))
    {
        DestroyControllerClipSet(set, allocator);
        return nullptr;
    }
    return set;
}

void DestroyControllerClipSet(ControllerClipSet* set, zarvik::memory::Allocator& allocator)
{
    if (set == nullptr)
        return;
    // The count is set even when the array could not be allocated, hence the test of the pointer
    // in the loop condition.
    for (uint32_t i = 0; set->m_Clips != nullptr && i < set->m_ClipCount; ++i)
    {
        // Only the index maps belong to the record; its clip and object references are left alone.
        const ControllerClipRecord& clip = set->m_Clips[i];
        for (uint16_t* map : {clip.m_PositionIndices, clip.m_RotationIndices, clip.m_ScaleIndices,
                              clip.m_FloatIndices, clip.m_IntegerIndices})
            Free(allocator, map);
    }
    // The masks go before the array that holds their pointers.
    for (uint32_t i = 0; set->m_LayerMasks != nullptr && i < set->m_LayerCount; ++i)
        DestroyValueArrayMask(set->m_LayerMasks[i], allocator);
    DestroyValueArrayConstant(set->m_Values, allocator);
    Free(allocator, set->m_LayerMasks);
    Free(allocator, set->m_ValueIndexMap);
    Free(allocator, set->m_Clips);
    allocator.Deallocate(set);
}

// Takes the largest tree, not a sum over layers: trees blending at most 3 and 5 clips give 10.
// Layer and state entries must not be null, while a null tree is skipped.
uint32_t ComputeControllerBlendCapacity(const ControllerConstant& controller)
{
    uint32_t most = 0;
    for (uint32_t l = 0; l < controller.m_LayerCount; ++l)
    {
        const StateMachineConstant* stateMachine =
            GetLayerStateMachine(controller, *controller.m_LayerArray[l].Get());
        // A layer without a state machine ends the loop at once and adds nothing.
        for (uint32_t s = 0; stateMachine != nullptr && s < stateMachine->m_StateConstantCount; ++s)
        {
            const StateConstant& state = *stateMachine->m_StateConstantArray[s].Get();
            for (uint32_t t = 0; t < state.m_BlendTreeConstantCount; ++t)
                if (!state.m_BlendTreeConstantArray[t].IsNull())
                    most =
                        std::max(most, GetBlendTreeMaxBlendedClips(*state.m_BlendTreeConstantArray[t].Get()));
        }
    }
    return most == 0 ? 2u : 2u * most;
}

const StateMachineConstant* GetLayerStateMachine(const ControllerConstant& controller,
                                                 const LayerConstant& layer)
{
    if (layer.m_StateMachineIndex >= controller.m_StateMachineCount)
        return nullptr;
    return controller.m_StateMachineArray[layer.m_StateMachineIndex].Get();
}

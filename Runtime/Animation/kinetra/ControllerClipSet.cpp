#include "Runtime/Animation/kinetra/ControllerClipSet.h"

#include <algorithm>
#include <new>

#include "Runtime/Animation/ControllerConstant.h"
#include "Runtime/Animation/kinetra/ValueArray.h"

namespace
{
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
    auto* set = new (memory) ControllerClipSet();
    set->m_LayerCount = constant.m_LayerCount;
    set->m_ClipCount = clipCount;
    set->m_ValueCount = constant.m_Values.IsNull() ? 0 : constant.m_Values->m_ValueCount;
    set->m_Clips = NewArray(allocator, clipCount, ControllerClipRecord());
    set->m_ValueIndexMap = NewArray(allocator, set->m_ValueCount, int32_t(-1));
    set->m_LayerMasks = NewArray<ValueArrayMask*>(allocator, set->m_LayerCount, nullptr);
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
    for (uint32_t i = 0; set->m_Clips != nullptr && i < set->m_ClipCount; ++i)
    {
        const ControllerClipRecord& clip = set->m_Clips[i];
        for (uint16_t* map : {clip.m_PositionIndices, clip.m_RotationIndices, clip.m_ScaleIndices,
                              clip.m_FloatIndices, clip.m_IntegerIndices})
            Free(allocator, map);
    }
    for (uint32_t i = 0; set->m_LayerMasks != nullptr && i < set->m_LayerCount; ++i)
        DestroyValueArrayMask(set->m_LayerMasks[i], allocator);
    DestroyValueArrayConstant(set->m_Values, allocator);
    Free(allocator, set->m_LayerMasks);
    Free(allocator, set->m_ValueIndexMap);
    Free(allocator, set->m_Clips);
    allocator.Deallocate(set);
}

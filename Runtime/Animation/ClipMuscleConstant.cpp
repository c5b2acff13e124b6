/*
 * Decides whether a clip's dense samples can hold the rows they claim, empties a dense part that
 * cannot, and builds arrays of default value constants in memory from the caller's allocator.
 */
#include "Runtime/Animation/ClipMuscleConstant.h"

#include <new>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"

bool DenseClipIsValid(const DenseClip& clip)
{
    if (clip.m_CurveCount == 0)
        return true;
    // Widening before the multiply keeps the product exact: 70000 frames of 70000 curves need
    // 4900000000 samples, which 32 bits would wrap to 605032704.
    return clip.m_FrameCount > 0 && !clip.m_SampleArray.IsNull() &&
           uint64_t(clip.m_SampleArraySize) >= uint64_t(clip.m_FrameCount) * clip.m_CurveCount;
}

bool AcceptLoadedDenseClip(DenseClip& clip)
{
    if (DenseClipIsValid(clip))
        return true;
    ErrorString(
        Format("Animation clip data is malformed: its dense part claims %d frames of %u curves but holds %u "
               "samples; the part is ignored.",
               clip.m_FrameCount, clip.m_CurveCount, clip.m_SampleArraySize));
    // m_CurveCount stays as read, because the constant curves are indexed after the dense ones and
    // would shift otherwise.
    clip.m_FrameCount = 0;
    clip.m_SampleArraySize = 0;
    clip.m_SampleArray.Set(nullptr);
    return false;
}

ValueConstant* CreateValueConstantArray(zarvik::memory::Allocator& allocator, uint32_t count,
                                        size_t alignment)
{
    if (count == 0)
        return nullptr;
    void* memory = allocator.Allocate(size_t(count) * sizeof(ValueConstant), alignment);
    if (memory == nullptr)
        return nullptr;
    ValueConstant* values = static_cast<ValueConstant*>(memory);
    for (uint32_t i = 0; i < count; ++i)
        new (values + i) ValueConstant();
    return values;
}

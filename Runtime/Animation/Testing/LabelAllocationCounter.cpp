/*
 * Counts one label's blocks by registering itself as the observer for its own lifetime.
 * Allocations are filtered by label, frees by whether the block is in the live map. A mutex guards
 * the counts, which allocating threads and the test may touch together.
 */
#include "Runtime/Animation/Testing/LabelAllocationCounter.h"

LabelAllocationCounter::LabelAllocationCounter(MemoryLabel label) : m_Label(label)
{
    SetLabelledAllocationObserver(this);
}

LabelAllocationCounter::~LabelAllocationCounter()
{
    SetLabelledAllocationObserver(nullptr);
}

int32_t LabelAllocationCounter::GetAllocations() const
{
    const std::lock_guard lock(m_Mutex);
    return m_Allocations;
}

int32_t LabelAllocationCounter::GetFrees() const
{
    const std::lock_guard lock(m_Mutex);
    return m_Frees;
}

int32_t LabelAllocationCounter::GetLive() const
{
    const std::lock_guard lock(m_Mutex);
    return static_cast<int32_t>(m_LiveBlocks.size());
}

size_t LabelAllocationCounter::GetLiveBytes() const
{
    const std::lock_guard lock(m_Mutex);
    return m_LiveBytes;
}

void LabelAllocationCounter::FailAllocationAfter(int32_t skip)
{
    const std::lock_guard lock(m_Mutex);
    m_FailAfter = skip;
}

bool LabelAllocationCounter::AllowAllocation(size_t, MemoryLabel label)
{
    if (label != m_Label)
        return true;
    const std::lock_guard lock(m_Mutex);
    if (m_FailAfter < 0)
        return true;
    // Counts down to one refusal: after a skip of 2 the values 2 and 1 allow, 0 refuses and leaves
    // -1, so later allocations pass again.
    return m_FailAfter-- != 0;
}

void LabelAllocationCounter::OnAllocated(void* block, size_t size, MemoryLabel label)
{
    if (label != m_Label)
        return;
    const std::lock_guard lock(m_Mutex);
    ++m_Allocations;
    m_LiveBlocks[block] = size;
    m_LiveBytes += size;
}

void LabelAllocationCounter::OnFreed(void* block, MemoryLabel)
{
    const std::lock_guard lock(m_Mutex);
    const auto found = m_LiveBlocks.find(block);
    // Blocks of other labels, or from before the counter, are unknown here and must not disturb
    // the totals.
    if (found == m_LiveBlocks.end())
        return;
    ++m_Frees;
    m_LiveBytes -= found->second;
    m_LiveBlocks.erase(found);
}

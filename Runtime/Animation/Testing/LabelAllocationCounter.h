#pragma once

// Follows the blocks of one memory label while it lives: how many were allocated and freed
// and how many are still live, and, when asked, makes a chosen later allocation of the
// label fail. Built on the allocation counter's observer; one counter at a time.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "Runtime/Core/Testing/AllocationCounter.h"

class LabelAllocationCounter : public LabelledAllocationObserver
{
public:
    explicit LabelAllocationCounter(MemoryLabel label);
    ~LabelAllocationCounter() override;
    LabelAllocationCounter(const LabelAllocationCounter&) = delete;
    LabelAllocationCounter& operator=(const LabelAllocationCounter&) = delete;

    int32_t GetAllocations() const;
    // Frees of blocks this counter saw allocated.
    int32_t GetFrees() const;
    int32_t GetLive() const;
    size_t GetLiveBytes() const;
    // The allocation of the label after the next skip ones answers null (0: the very next).
    void FailAllocationAfter(int32_t skip);

    bool AllowAllocation(size_t size, MemoryLabel label) override;
    void OnAllocated(void* block, size_t size, MemoryLabel label) override;
    void OnFreed(void* block, MemoryLabel label) override;

private:
    MemoryLabel m_Label;
    mutable std::mutex m_Mutex;
    // Live block -> its size. The map's nodes come from the C heap, which the observer may
    // use.
    std::unordered_map<void*, size_t> m_LiveBlocks;
    size_t m_LiveBytes = 0;
    int32_t m_Allocations = 0;
    int32_t m_Frees = 0;
    int32_t m_FailAfter = -1;
};

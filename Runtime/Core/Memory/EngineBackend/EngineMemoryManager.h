#pragma once

// The engine backend's memory manager: the allocators and the table that maps each label
// to one of them. It builds itself on the first request, in static storage, and serves
// everything from its fallback heap until the main thread's MemoryManagerThreadInitialize
// has created the real allocators; the main thread's MemoryManagerThreadCleanup returns it
// to the fallback for good.
//
// The tables are written only while the manager is built and during the main thread's
// start-up and clean-up, when no other engine thread runs; each allocator guards itself.

#include <atomic>
#include <initializer_list>

#include "Runtime/Core/Memory/MemoryLabels.h"

class BaseAllocator;
class DynamicHeapAllocator;
class TLSAllocator;
class VexelDefaultAllocator;

class MemoryManager
{
public:
    static constexpr int kMaxAllocators = 16;

    MemoryManager();
    MemoryManager(const MemoryManager&) = delete;
    MemoryManager& operator=(const MemoryManager&) = delete;

    // The manager operations behind the labelled entry points.
    friend void* MemoryManagerAllocate(size_t size, size_t align, MemoryLabel label, int options,
                                       const char* file, int line);
    friend void* MemoryManagerReallocate(void* ptr, size_t size, size_t align, MemoryLabel label, int options,
                                         const char* file, int line);
    friend void MemoryManagerDeallocate(void* ptr, MemoryLabel label);

    void ThreadInitialize(size_t stackSize);
    void ThreadCleanup();
    void FrameEnd();

    // Null for labels without an allocator: custom labels (above the fixed ones) have none
    // in this engine.
    BaseAllocator* GetAllocator(MemoryLabel label) const
    {
        return label >= 0 && label < kMemLabelCount ? m_LabelAllocators[label] : nullptr;
    }
    // Registered allocators, in registration order (the order of the overview and totals).
    int GetAllocatorCount() const { return m_AllocatorCount; }
    BaseAllocator* GetAllocatorAt(int index) const { return m_Allocators[index]; }
    BaseAllocator* GetFallbackAllocator() const;
    // Null while the manager is not ready.
    TLSAllocator* GetTemporaryAllocator() const { return m_TemporaryAllocator; }
    bool IsReady() const { return m_Ready.load(std::memory_order_acquire); }

    size_t GetTotalAllocatedMemory() const;
    size_t GetTotalReservedMemory() const;

private:
    void CreateMainAllocators();
    void RegisterAllocator(BaseAllocator* allocator);
    void PointLabelsAt(BaseAllocator* allocator);
    // Points the entry points' fast paths at the labels whose allocator is one of the
    // general heaps (none when the list is empty).
    void FindLabelHeaps(std::initializer_list<VexelDefaultAllocator*> heaps);
    // The first allocator that owns the block: the temporary allocator, the registered
    // ones in order, the fallback heap. Null when none does.
    BaseAllocator* FindOwner(const void* ptr) const;
    void DeallocateUnowned(void* ptr, MemoryLabel label);

    int32_t m_AllocatorCount = 0;
    bool m_MainAllocatorsCreated = false;
    std::atomic<bool> m_Ready{false};
    TLSAllocator* m_TemporaryAllocator = nullptr;
    DynamicHeapAllocator* m_FallbackAllocator;
    BaseAllocator* m_Allocators[kMaxAllocators] = {};
    BaseAllocator* m_LabelAllocators[kMemLabelCount];
};

// The manager operations behind the labelled entry points (Allocation.h), with the entry
// points' arguments: the label's allocator serves, a failure writes the out-of-memory report
// unless the options ask for null alone, and a block of another allocator moves.
void* MemoryManagerAllocate(size_t size, size_t align, MemoryLabel label, int options, const char* file,
                            int line);
void* MemoryManagerReallocate(void* ptr, size_t size, size_t align, MemoryLabel label, int options,
                              const char* file, int line);
void MemoryManagerDeallocate(void* ptr, MemoryLabel label);

// Builds the manager on the first call.
MemoryManager& GetMemoryManager();

#pragma once

// A pooled heap: blocks are carved out of large pools with two-level segregated fit, and
// requests too big for a pool become system blocks of their own ("large allocations").
// The memory manager's fallback allocator is one; it serves everything before the manager
// is ready.

#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/Tlsf.h"
#include "Runtime/Core/Threads/Mutex.h"

class DynamicHeapAllocator : public BaseAllocator
{
public:
    // Rounded requests below splitLimit come from the small-pool list, others from the
    // large-pool list. With useLocking every operation holds the mutex throughout; without
    // it only the pool and large-allocation lists are guarded.
    DynamicHeapAllocator(size_t poolSize, size_t splitLimit, bool useLocking, const char* name);
    ~DynamicHeapAllocator() override;

    void* Allocate(size_t size, size_t align) override;
    void* Reallocate(void* ptr, size_t size, size_t align) override;
    void Deallocate(void* ptr) override;
    bool Contains(const void* ptr) const override;
    // False when a pool's free lists or physical block chain are inconsistent.
    bool CheckIntegrity() override;
    void CollectFreeBlockHistogram(uint32_t* histogram, int buckets) override;
    void CollectUsedBlockHistogram(uint32_t* histogram, int buckets) override;
    size_t GetPtrSize(const void* ptr) const override;
    void* GetRealPointer(void* ptr) const override { return ptr; }

    // The bytes asked of a pool for a request: the raw block, rounded so that the pool's
    // list search cannot overshoot it.
    static size_t PoolRequestSize(size_t size, size_t align);

    // Bookkeeping record of a request too big for a pool.
    struct LargeAllocation
    {
        LargeAllocation* next;
        void* raw;
        void* ptr;
        size_t size;
    };

private:
    struct Pool
    {
        Pool* prev;
        Pool* next;
        tlsf_t tlsf;
        void* memory;
        size_t size;
        int32_t allocationCount;
        size_t allocatedBytes;
    };
    // Circular and doubly linked; the front is the pool that served last.
    struct PoolList
    {
        Pool* front = nullptr;
    };

    static void PushFront(PoolList& list, Pool* pool);
    static void Unlink(PoolList& list, Pool* pool);
    void* AllocateFromPools(PoolList& list, size_t size, size_t request, Pool** served);
    // The console line of a request that no pool and no large allocation can serve.
    static void ReportLargeAllocationFailure();
    Pool* CreatePool(PoolList& list, size_t size);
    void ReleasePool(PoolList& list, Pool* pool);
    void* AllocateLarge(size_t size, size_t align, size_t request);
    Pool* FindPool(const void* ptr, PoolList** list) const;
    template <typename Visit> void ForEachPool(Visit visit) const;

    size_t m_SplitLimit;
    // The lists and the large allocations are guarded by m_Mutex.
    PoolList m_SmallPools;
    PoolList m_LargePools;
    mutable Mutex m_Mutex;
    bool m_UseLocking;
    size_t m_PoolSize;
    LargeAllocation* m_LargeAllocations = nullptr;
};

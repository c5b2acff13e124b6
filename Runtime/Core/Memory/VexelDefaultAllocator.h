#pragma once

// The general heap: system blocks with the heap block header, every handed-out address
// marked in an ownership table. Blocks of up to kCachedSizeMax bytes at the default
// alignment are kept, once freed, in per-thread caches of whichever thread freed them and
// handed out again from there without a lock or a system call; a cached block stays
// marked in the table, and its header's size word reads 0 until it is handed out again.

#include <atomic>

#include "Runtime/Core/Memory/AllocationOwnershipTable.h"
#include "Runtime/Core/Memory/AllocatorThreadSlot.h"
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Threads/Mutex.h"

class VexelDefaultAllocator final : public BaseAllocator
{
public:
    static constexpr size_t kCachedSizeMax = 256;
    // Blocks a thread keeps per size class before it returns them to the system.
    static constexpr int kCacheDepth = 32;

    explicit VexelDefaultAllocator(const char* name);
    ~VexelDefaultAllocator() override;

    void* Allocate(size_t size, size_t align) override;
    void* Reallocate(void* ptr, size_t size, size_t align) override;
    void Deallocate(void* ptr) override;
    bool Contains(const void* ptr) const override;

    // Counters are summed over the threads. The peak is exact while one thread works; with
    // several it is an upper bound that is tightened on every read.
    size_t GetAllocatedBytes() const override;
    size_t GetAllocatedBytesWithOverhead() const override;
    // The live blocks with their bookkeeping, and the freed blocks the caches hold.
    size_t GetReservedBytes() const override;
    size_t GetPeakAllocatedBytes() const override;
    int64_t GetAllocationCount() const override;
    size_t GetPtrSize(const void* ptr) const override;
    void* GetRealPointer(void* ptr) const override { return ptr; }

private:
    static constexpr int kClassCount = kCachedSizeMax / 16;

    // Counters of one thread slot (or, for threads without one, of the allocator under its
    // mutex). Written only by the slot's thread; read by any.
    struct Counters
    {
        std::atomic<int64_t> allocatedBytes{0};
        std::atomic<int64_t> allocationCount{0};
        // Highest allocatedBytes since the peak was last read.
        std::atomic<int64_t> highWater{0};
    };
    struct alignas(64) ThreadCache
    {
        void* freeBlocks[kClassCount] = {};
        // Blocks in each free list; read by any thread for the reserved bytes.
        std::atomic<int32_t> depth[kClassCount] = {};
        Counters counters;
    };

    void* AllocateUncached(size_t size, size_t align, size_t rawSize);
    static void Count(Counters& counters, int64_t bytes, int64_t count);
    // Counts on the calling thread's slot, or on m_Central under the mutex.
    void CountBlock(int64_t bytes, int64_t count);
    template <typename Field> int64_t Sum(Field field) const;

    AllocationOwnershipTable m_Table;
    // Guards m_Central and the peak.
    mutable Mutex m_Mutex;
    Counters m_Central;
    mutable size_t m_Peak = 0;
    ThreadCache m_Caches[kAllocatorThreadSlotCount];
};

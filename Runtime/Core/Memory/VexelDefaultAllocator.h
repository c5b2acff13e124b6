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
#include "Runtime/Core/Memory/HeapBlockHeader.h"
#include "Runtime/Core/Memory/LowLevelAllocator.h"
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

    // The memory manager's hot paths, inlined into its entry points; they make no call. A
    // block at the default alignment from the calling thread's cache, or null. Frees ptr
    // into the calling thread's cache when this allocator owns it and it can be cached;
    // false, and nothing touched, otherwise. Ownership (the table, then the live bit of
    // the size word) is decided before any other part of the header is read.
    void* AllocateFromCache(size_t size);
    bool DeallocateToCache(void* ptr);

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
    static constexpr size_t kCacheAlign = 16;
    static constexpr int kClassCount = kCachedSizeMax / kCacheAlign;
    // Offset of a cached block's handed-out address in its raw block.
    static constexpr size_t kCachedOffset = kCacheAlign - heap_block::kHeaderSize;

    // Counters of one thread slot (or, for threads without one, of the allocator under its
    // mutex). Written only by the slot's thread; read by any.
    struct Counters
    {
        std::atomic<int64_t> allocatedBytes{0};
        std::atomic<int64_t> allocationCount{0};
        // Highest allocatedBytes since the peak was last read.
        std::atomic<int64_t> highWater{0};
    };
    // 256 bytes with its padding, so that a slot's cache is found with a shift.
    struct alignas(64) ThreadCache
    {
        void* freeBlocks[kClassCount] = {};
        // Blocks in each free list; read by any thread for the reserved bytes.
        std::atomic<int32_t> depth[kClassCount] = {};
        Counters counters;
    };

    // 0 to 16 bytes: class 0, 17 to 32: class 1, and so on.
    static size_t SizeClass(size_t size) { return (size - (size != 0)) / kCacheAlign; }
    static constexpr size_t ClassRawSize(size_t sizeClass)
    {
        return heap_block::RawBlockSize((sizeClass + 1) * kCacheAlign, kCacheAlign);
    }
    // The free-list link lives where the block's data would.
    static void*& NextCached(void* raw)
    {
        return *reinterpret_cast<void**>(static_cast<char*>(raw) + kCacheAlign);
    }
    // Whether a block of a live size word has the cached layout: whatever it was allocated
    // as, its raw block is exactly its class's size and the block starts kCacheAlign into
    // it.
    static bool HasCachedLayout(const void* ptr, size_t size)
    {
        return size <= kCachedSizeMax && heap_block::Offset(ptr) == kCachedOffset &&
               LowLevelAllocator::GetSize(heap_block::Raw(ptr)) == ClassRawSize(SizeClass(size));
    }
    // Pushes a live block onto the calling thread's cache; false, nothing touched, when the
    // thread has no slot or the block cannot be cached.
    bool CacheFreedBlock(void* ptr);
    // For counters only their owner writes: a plain load and store, no locked instruction.
    template <typename T> [[gnu::always_inline]] static void Add(std::atomic<T>& counter, T delta)
    {
        counter.store(counter.load(std::memory_order_relaxed) + delta, std::memory_order_relaxed);
    }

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

inline void VexelDefaultAllocator::Count(Counters& counters, int64_t bytes, int64_t count)
{
    const int64_t allocated = counters.allocatedBytes.load(std::memory_order_relaxed) + bytes;
    counters.allocatedBytes.store(allocated, std::memory_order_relaxed);
    Add(counters.allocationCount, count);
    if (allocated > counters.highWater.load(std::memory_order_relaxed))
        counters.highWater.store(allocated, std::memory_order_relaxed);
}

inline void* VexelDefaultAllocator::AllocateFromCache(size_t size)
{
    const int slot = allocator_thread_slot::t_Slot;
    if (size > kCachedSizeMax || slot < 0)
        return nullptr;
    ThreadCache& cache = m_Caches[slot];
    const size_t sizeClass = SizeClass(size);
    void* raw = cache.freeBlocks[sizeClass];
    if (raw == nullptr)
        return nullptr;
    cache.freeBlocks[sizeClass] = NextCached(raw);
    Add(cache.depth[sizeClass], -1);
    // The offset word is still in place; only the size word was cleared.
    void* ptr = static_cast<char*>(raw) + kCacheAlign;
    *heap_block::SizeWord(ptr) = static_cast<uint32_t>(size << 1) | 1u;
    Count(cache.counters, static_cast<int64_t>(size), 1);
    return ptr;
}

inline bool VexelDefaultAllocator::DeallocateToCache(void* ptr)
{
    // Contains, with the table's walk from the root left to the manager's full path.
    if ((reinterpret_cast<uintptr_t>(ptr) & (kCacheAlign - 1)) != 0 || !m_Table.IsMarkedInLastRegion(ptr) ||
        (*heap_block::SizeWord(ptr) & 1u) == 0)
        return false;
    return CacheFreedBlock(ptr);
}

inline bool VexelDefaultAllocator::CacheFreedBlock(void* ptr)
{
    uint32_t* word = heap_block::SizeWord(ptr);
    const size_t size = *word >> 1;
    const int slot = allocator_thread_slot::t_Slot;
    if (slot < 0 || !HasCachedLayout(ptr, size))
        return false;
    ThreadCache& cache = m_Caches[slot];
    const size_t sizeClass = SizeClass(size);
    if (cache.depth[sizeClass].load(std::memory_order_relaxed) >= kCacheDepth)
        return false;
    void* raw = static_cast<char*>(ptr) - kCacheAlign;
    *word = 0;
    NextCached(raw) = cache.freeBlocks[sizeClass];
    cache.freeBlocks[sizeClass] = raw;
    Add(cache.depth[sizeClass], 1);
    // Freeing never raises the high-water mark.
    Add(cache.counters.allocatedBytes, -static_cast<int64_t>(size));
    Add(cache.counters.allocationCount, int64_t(-1));
    return true;
}

/*
 * Serves a request from the front pool of one of two lists, then, if it is below a quarter pool,
 * from the list's other pools or a new pool, and otherwise from a system block with its own
 * record. A header in front of the data leads from the caller's pointer back to the raw address
 * and the size. Frees and resizes find the owning pool by address range, and a pool is released
 * with its last block. Allocate, Deallocate and Reallocate lock m_Mutex again inside their
 * optional outer lock, so the mutex has to be recursive.
 */
#include "Runtime/Core/Memory/DynamicHeapAllocator.h"

#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/HeapBlockHeader.h"
#include "Runtime/Core/Memory/LowLevelAllocator.h"

namespace
{
// Holds the mutex only when the allocator was built with locking.
class OptionalLock
{
public:
    OptionalLock(Mutex& mutex, bool lock) : m_Mutex(lock ? &mutex : nullptr)
    {
        if (m_Mutex)
            m_Mutex->Lock();
    }
    ~OptionalLock()
    {
        if (m_Mutex)
            m_Mutex->Unlock();
    }
    // A copy would unlock the same mutex a second time.
    OptionalLock(const OptionalLock&) = delete;
    OptionalLock& operator=(const OptionalLock&) = delete;

private:
    Mutex* m_Mutex;
};

// The position of the highest set bit: 32 and 48 both give 5. The value must not be zero, for
// which the builtin has no defined result.
int FloorLog2(size_t value)
{
    return 63 - __builtin_clzll(value);
}

struct Histogram
{
    uint32_t* counts;
    int buckets;
    bool used;
};

// Called by the pool walk for each block, free or used; user is the Histogram, whose used flag
// picks the kind to count.
void CountBlock(void*, size_t size, int used, void* user)
{
    Histogram* histogram = static_cast<Histogram*>(user);
    if ((used != 0) != histogram->used)
        return;
    const int bucket = FloorLog2(size);
    // Sizes past the last bucket are gathered in it: 100 bytes belong to bucket 6, but with 4
    // buckets they count in bucket 3.
    histogram->counts[bucket < histogram->buckets - 1 ? bucket : histogram->buckets - 1] += 1;
}
} // namespace

DynamicHeapAllocator::DynamicHeapAllocator(size_t poolSize, size_t splitLimit, bool useLocking,
                                           const char* name)
    : BaseAllocator(name), m_SplitLimit(splitLimit), m_UseLocking(useLocking), m_PoolSize(poolSize)
{
}

// Frees the pools whole, whether or not blocks in them are still live, so every pointer handed out
// becomes invalid.
DynamicHeapAllocator::~DynamicHeapAllocator()
{
    Mutex::AutoLock lock(m_Mutex);
    for (PoolList* list : {&m_SmallPools, &m_LargePools})
    {
        while (list->front != nullptr)
        {
            Pool* pool = list->front;
            Unlink(*list, pool);
            LowLevelAllocator::Free(pool->memory);
            LowLevelAllocator::Free(pool);
        }
    }
    while (m_LargeAllocations != nullptr)
    {
        LargeAllocation* large = m_LargeAllocations;
        // The next link is read before the record that holds it is freed.
        m_LargeAllocations = large->next;
        LowLevelAllocator::Free(large->raw);
        LowLevelAllocator::Free(large);
    }
}

size_t DynamicHeapAllocator::PoolRequestSize(size_t size, size_t align)
{
    size_t request = heap_block::RawBlockSize(size, align);
    if (request > 32)
    {
        // The granule is 1/32 of the power of two at or below the request. A raw size of 1000 has
        // a floor log of 9, so the granule is 16 and the request becomes 1008. From 33 to 63 the
        // granule is 1 and nothing changes.
        const size_t granule = size_t(1) << (FloorLog2(request) - 5);
        request = (request + granule - 1) & ~(granule - 1);
    }
    return request;
}

void DynamicHeapAllocator::PushFront(PoolList& list, Pool* pool)
{
    if (list.front == nullptr)
    {
        pool->prev = pool;
        pool->next = pool;
    }
    else
    {
        // The new pool goes between the back and the old front, which in a ring are neighbours;
        // moving front then makes it first. Pushing C onto A, B gives C, A, B.
        pool->next = list.front;
        pool->prev = list.front->prev;
        pool->prev->next = pool;
        list.front->prev = pool;
    }
    list.front = pool;
}

void DynamicHeapAllocator::Unlink(PoolList& list, Pool* pool)
{
    // A pool that is its own neighbour is the only one, so the list becomes empty. The links of
    // the removed pool are left stale; PushFront sets them anew.
    if (pool->next == pool)
    {
        list.front = nullptr;
        return;
    }
    pool->prev->next = pool->next;
    pool->next->prev = pool->prev;
    if (list.front == pool)
        list.front = pool->next;
}

void* DynamicHeapAllocator::Allocate(size_t size, size_t align)
{
    void* ptr = nullptr;
    // A block header records at most kMaxSize bytes; a larger request fails like a large
    // allocation the system refuses.
    if (size <= heap_block::kMaxSize)
    {
        // Without locking, the counts below are changed outside any mutex, so calls must then come
        // one at a time.
        OptionalLock lock(m_Mutex, m_UseLocking);
        const size_t request = PoolRequestSize(size, align);
        // The rounded request is compared, not the caller's size. A split limit of 0 sends
        // everything to the large-pool list.
        PoolList& list = request < m_SplitLimit ? m_SmallPools : m_LargePools;
        Pool* pool = nullptr;
        void* raw = AllocateFromPools(list, size, request, &pool);
        if (raw != nullptr)
        {
            pool->allocationCount += 1;
            pool->allocatedBytes += size;
            ptr = heap_block::Write(raw, size, align);
        }
        else
        {
            ptr = AllocateLarge(size, align, request);
        }
        // Pool blocks and large allocations are counted alike, with the requested size; Deallocate
        // takes off the same amounts.
        if (ptr != nullptr)
            AddBlockStatistics(size, heap_block::kStatisticsOverhead);
    }
    // Printed outside the lock: the console hooks may allocate.
    if (ptr == nullptr)
        ReportLargeAllocationFailure();
    return ptr;
}

void DynamicHeapAllocator::ReportLargeAllocationFailure()
{
    LogPrintf("DynamicHeapAllocator out of memory - Could not get memory for large allocation");
}

// Returns raw memory without a header and sets served only on success. Null sends the caller on to
// AllocateLarge.
void* DynamicHeapAllocator::AllocateFromPools(PoolList& list, size_t size, size_t request, Pool** served)
{
    Mutex::AutoLock lock(m_Mutex);
    Pool* front = list.front;
    if (front != nullptr)
    {
        // The front pool is tried before the size test, so even a big request may land in it. With
        // pools of 1048576 bytes, one of 300000 is served here if it fits, and otherwise becomes a
        // large allocation.
        if (void* raw = tlsf_malloc(front->tlsf, request))
        {
            *served = front;
            return raw;
        }
    }
    // Requests of a quarter pool or more never search the pools.
    if (size >= m_PoolSize / 4)
        return nullptr;
    if (front != nullptr)
    {
        // Walks from the back, the pool that has gone longest without serving, towards the front,
        // which was already tried.
        for (Pool* pool = front->prev; pool != front; pool = pool->prev)
        {
            if (void* raw = tlsf_malloc(pool->tlsf, request))
            {
                // Moving the pool to the front lets the next request find it at the first try.
                Unlink(list, pool);
                PushFront(list, pool);
                *served = pool;
                return raw;
            }
        }
    }
    Pool* pool = CreatePool(list, size);
    if (pool == nullptr)
        return nullptr;
    void* raw = tlsf_malloc(pool->tlsf, request);
    if (raw != nullptr)
        *served = pool;
    return raw;
}

DynamicHeapAllocator::Pool* DynamicHeapAllocator::CreatePool(PoolList& list, size_t size)
{
    size_t bytes = m_PoolSize;
    void* memory = nullptr;
    // Halves the pool size while the system refuses, but stays above twice the request. For 200000
    // bytes and pools of 1048576 it tries 1048576 and 524288, then gives up, since 262144 is not
    // above 400000.
    while (memory == nullptr && bytes > 2 * size && bytes >= kTlsfPoolSizeMin)
    {
        memory = LowLevelAllocator::Malloc(bytes);
        if (memory == nullptr)
            bytes /= 2;
    }
    if (memory == nullptr)
        return nullptr;
    tlsf_t tlsf = tlsf_create(memory, bytes);
    Pool* pool = tlsf ? static_cast<Pool*>(LowLevelAllocator::Malloc(sizeof(Pool))) : nullptr;
    if (pool == nullptr)
    {
        LowLevelAllocator::Free(memory);
        return nullptr;
    }
    *pool = Pool{nullptr, nullptr, tlsf, memory, bytes, 0, 0};
    // The size really obtained is added, which may be below m_PoolSize; ReleasePool subtracts the
    // same pool->size.
    m_ReservedBytes += bytes;
    PushFront(list, pool);
    return pool;
}

void DynamicHeapAllocator::ReleasePool(PoolList& list, Pool* pool)
{
    // Unlinking comes first because it reads the links in the record freed below.
    Unlink(list, pool);
    m_ReservedBytes -= pool->size;
    LowLevelAllocator::Free(pool->memory);
    LowLevelAllocator::Free(pool);
}

void* DynamicHeapAllocator::AllocateLarge(size_t size, size_t align, size_t request)
{
    Mutex::AutoLock lock(m_Mutex);
    auto* large = static_cast<LargeAllocation*>(LowLevelAllocator::Malloc(sizeof(LargeAllocation)));
    // The record is allocated first, so a system block never exists without one to find it by.
    void* raw = large ? LowLevelAllocator::Malloc(request) : nullptr;
    if (raw == nullptr)
    {
        LowLevelAllocator::Free(large);
        return nullptr;
    }
    void* ptr = heap_block::Write(raw, size, align);
    *large = LargeAllocation{m_LargeAllocations, raw, ptr, size};
    m_LargeAllocations = large;
    // Counts the caller's size, not the rounded request, to match what Deallocate subtracts from
    // the record.
    m_ReservedBytes += size;
    return ptr;
}

// Needs m_Mutex held. The owner is the pool whose half-open range holds the address: for memory at
// 0x1000 with size 0x1000, 0x1fff matches and 0x2000 does not. Large allocations are not searched.
DynamicHeapAllocator::Pool* DynamicHeapAllocator::FindPool(const void* ptr, PoolList** owner) const
{
    const char* address = static_cast<const char*>(ptr);
    for (const PoolList* list : {&m_SmallPools, &m_LargePools})
    {
        Pool* pool = list->front;
        if (pool == nullptr)
            continue;
        do
        {
            const char* memory = static_cast<const char*>(pool->memory);
            if (address >= memory && address < memory + pool->size)
            {
                if (owner)
                    *owner = const_cast<PoolList*>(list);
                return pool;
            }
            pool = pool->next;
        } while (pool != list->front);
    }
    return nullptr;
}

// Needs m_Mutex held for the whole walk. The visitor must not unlink or free the pool, whose next
// link is read after the call.
template <typename Visit> void DynamicHeapAllocator::ForEachPool(Visit visit) const
{
    for (const PoolList* list : {&m_SmallPools, &m_LargePools})
    {
        Pool* pool = list->front;
        if (pool == nullptr)
            continue;
        do
        {
            visit(pool);
            pool = pool->next;
        } while (pool != list->front);
    }
}

void DynamicHeapAllocator::Deallocate(void* ptr)
{
    if (ptr == nullptr)
        return;
    bool owned = true;
    {
        OptionalLock lock(m_Mutex, m_UseLocking);
        Mutex::AutoLock listLock(m_Mutex);
        // The owner is found before anything is counted: a foreign pointer changes nothing.
        PoolList* list = nullptr;
        if (Pool* pool = FindPool(ptr, &list))
        {
            // The header lies inside the block, so the size is read before the block returns to
            // the pool.
            const size_t size = heap_block::Size(ptr);
            RemoveBlockStatistics(size, heap_block::kStatisticsOverhead);
            pool->allocationCount -= 1;
            pool->allocatedBytes -= size;
            tlsf_free(pool->tlsf, heap_block::Raw(ptr));
            if (pool->allocationCount == 0)
                ReleasePool(*list, pool);
        }
        else
        {
            // Link points at the pointer that leads to the current record, so the head and a later
            // record are removed by the same assignment.
            LargeAllocation** link = &m_LargeAllocations;
            while (*link != nullptr && (*link)->ptr != ptr)
                link = &(*link)->next;
            if (LargeAllocation* large = *link)
            {
                RemoveBlockStatistics(large->size, heap_block::kStatisticsOverhead);
                m_ReservedBytes -= large->size;
                *link = large->next;
                LowLevelAllocator::Free(large->raw);
                LowLevelAllocator::Free(large);
            }
            else
            {
                owned = false;
            }
        }
    }
    // Logged outside the lock: the log sink allocates.
    if (!owned)
        ErrorString("Could not find reallocpointer in LargeAllocationlist");
}

void* DynamicHeapAllocator::Reallocate(void* ptr, size_t size, size_t align)
{
    if (ptr == nullptr)
        return Allocate(size, align);
    if (size > heap_block::kMaxSize)
    {
        ReportLargeAllocationFailure();
        return nullptr;
    }
    // Ownership is settled before the header is read, as a foreign pointer has none to trust.
    if (!Contains(ptr))
    {
        ErrorString("Could not find reallocpointer in LargeAllocationlist");
        return nullptr;
    }
    OptionalLock lock(m_Mutex, m_UseLocking);
    // Size and offset are taken now because the resize may move the block and its header.
    const size_t oldSize = heap_block::Size(ptr);
    Pool* pool = nullptr;
    {
        Mutex::AutoLock listLock(m_Mutex);
        pool = FindPool(ptr, nullptr);
    }
    if (pool != nullptr)
    {
        const size_t oldOffset = heap_block::Offset(ptr);
        char* raw = static_cast<char*>(tlsf_realloc(pool->tlsf, heap_block::Raw(ptr),
                                                    heap_block::ResizedRawBlockSize(ptr, size, align)));
        if (raw != nullptr)
        {
            // The pool kept the raw bytes; the data moves when the new raw address needs
            // another alignment offset.
            const size_t newOffset = heap_block::AlignmentOffset(reinterpret_cast<uintptr_t>(raw), align);
            // The two ranges can overlap, hence memmove. The header is written only afterwards:
            // with a larger new offset it would land on data not yet moved.
            if (newOffset != oldOffset)
                std::memmove(raw + newOffset + heap_block::kHeaderSize,
                             raw + oldOffset + heap_block::kHeaderSize, oldSize < size ? oldSize : size);
            // Removing before adding keeps the peak from counting both sizes and leaves the
            // allocation count as it was.
            RemoveBlockStatistics(oldSize, heap_block::kStatisticsOverhead);
            AddBlockStatistics(size, heap_block::kStatisticsOverhead);
            // Shrinking relies on unsigned wrap-around: from 100 to 40 the difference wraps, and
            // adding it takes off 60.
            pool->allocatedBytes += size - oldSize;
            return heap_block::Write(raw, size, align);
        }
    }
    // Reached by large allocations, which are never resized in place, and by pool blocks their own
    // pool could not resize. The new block may come from any pool or from the system.
    return MoveToNewBlock(ptr, oldSize, size, align);
}

bool DynamicHeapAllocator::Contains(const void* ptr) const
{
    Mutex::AutoLock lock(m_Mutex);
    if (FindPool(ptr, nullptr) != nullptr)
        return true;
    for (const LargeAllocation* large = m_LargeAllocations; large != nullptr; large = large->next)
    {
        if (large->ptr == ptr)
            return true;
    }
    return false;
}

bool DynamicHeapAllocator::CheckIntegrity()
{
    Mutex::AutoLock lock(m_Mutex);
    bool consistent = true;
    // The check stands before the flag in the condition, so every pool is checked even after one
    // has failed.
    ForEachPool([&consistent](Pool* pool) { consistent = tlsf_check(pool->tlsf) == 0 && consistent; });
    return consistent;
}

void DynamicHeapAllocator::CollectFreeBlockHistogram(uint32_t* histogram, int buckets)
{
    if (buckets <= 0)
        return;
    Mutex::AutoLock lock(m_Mutex);
    std::memset(histogram, 0, sizeof(uint32_t) * buckets);
    Histogram target{histogram, buckets, false};
    ForEachPool([&target](Pool* pool) { tlsf_walk_pool(pool->tlsf, &CountBlock, &target); });
}

void DynamicHeapAllocator::CollectUsedBlockHistogram(uint32_t* histogram, int buckets)
{
    if (buckets <= 0)
        return;
    Mutex::AutoLock lock(m_Mutex);
    Histogram target{histogram, buckets, true};
    ForEachPool([&target](Pool* pool) { tlsf_walk_pool(pool->tlsf, &CountBlock, &target); });
}

size_t DynamicHeapAllocator::GetPtrSize(const void* ptr) const
{
    // Reads the header without an ownership check, so ptr must be a live block of this allocator.
    return heap_block::Size(ptr);
}

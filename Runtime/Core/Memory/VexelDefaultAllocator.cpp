#include "Runtime/Core/Memory/VexelDefaultAllocator.h"

#include <cstring>

#include "Runtime/Core/Memory/HeapBlockHeader.h"
#include "Runtime/Core/Memory/LowLevelAllocator.h"

// Raw blocks come from the low-level allocator 16-byte aligned, so a live block's
// alignment offset is never 0 and bit 0 of its size word is always set: a word of 0 tells
// a cached block from a live one.

namespace
{
int64_t Positive(int64_t value)
{
    return value > 0 ? value : 0;
}
} // namespace

VexelDefaultAllocator::VexelDefaultAllocator(const char* name) : BaseAllocator(name)
{
    static_assert(sizeof(ThreadCache) == 256);
}

VexelDefaultAllocator::~VexelDefaultAllocator()
{
    for (ThreadCache& cache : m_Caches)
    {
        for (void* raw : cache.freeBlocks)
        {
            while (raw != nullptr)
            {
                void* next = NextCached(raw);
                LowLevelAllocator::Free(raw);
                raw = next;
            }
        }
    }
}

void* VexelDefaultAllocator::Allocate(size_t size, size_t align)
{
    const int slot = GetAllocatorThreadSlot();
    if (align != kCacheAlign || size > kCachedSizeMax || slot < 0)
        return AllocateUncached(size, align, heap_block::RawBlockSize(size, align));
    if (void* ptr = AllocateFromCache(size))
        return ptr;
    // The full class size, so that the block can be cached once it is freed.
    return AllocateUncached(size, align, ClassRawSize(SizeClass(size)));
}

void* VexelDefaultAllocator::AllocateUncached(size_t size, size_t align, size_t rawSize)
{
    if (size > heap_block::kMaxSize)
        return nullptr;
    void* raw = LowLevelAllocator::Malloc(rawSize);
    if (raw == nullptr)
        return nullptr;
    void* ptr = heap_block::Write(raw, size, align);
    if (!m_Table.Mark(ptr))
    {
        LowLevelAllocator::Free(raw);
        return nullptr;
    }
    CountBlock(static_cast<int64_t>(size), 1);
    return ptr;
}

void VexelDefaultAllocator::Deallocate(void* ptr)
{
    if (ptr == nullptr || CacheFreedBlock(ptr))
        return;
    CountBlock(-static_cast<int64_t>(heap_block::Size(ptr)), -1);
    m_Table.Clear(ptr);
    LowLevelAllocator::Free(heap_block::Raw(ptr));
}

void* VexelDefaultAllocator::Reallocate(void* ptr, size_t size, size_t align)
{
    if (ptr == nullptr)
        return Allocate(size, align);
    if (size > heap_block::kMaxSize)
        return nullptr;
    const size_t oldSize = heap_block::Size(ptr);
    if (align == kCacheAlign && size <= kCachedSizeMax && HasCachedLayout(ptr, oldSize) &&
        SizeClass(oldSize) == SizeClass(size))
    {
        heap_block::Write(heap_block::Raw(ptr), size, kCacheAlign);
        CountBlock(static_cast<int64_t>(size) - static_cast<int64_t>(oldSize), 0);
        return ptr;
    }

    const size_t oldOffset = heap_block::Offset(ptr);
    m_Table.Clear(ptr);
    char* raw = static_cast<char*>(
        LowLevelAllocator::Realloc(heap_block::Raw(ptr), heap_block::ResizedRawBlockSize(ptr, size, align)));
    if (raw == nullptr)
    {
        // The old block is untouched; its nodes exist, so marking it again cannot fail.
        m_Table.Mark(ptr);
        return nullptr;
    }
    const size_t newOffset = heap_block::AlignmentOffset(reinterpret_cast<uintptr_t>(raw), align);
    if (newOffset != oldOffset)
        std::memmove(raw + newOffset + heap_block::kHeaderSize, raw + oldOffset + heap_block::kHeaderSize,
                     oldSize < size ? oldSize : size);
    void* moved = heap_block::Write(raw, size, align);
    // Should no node be had for the new address, the block still serves its caller; it is
    // then unowned and its eventual free is refused and logged.
    m_Table.Mark(moved);
    CountBlock(static_cast<int64_t>(size) - static_cast<int64_t>(oldSize), 0);
    return moved;
}

bool VexelDefaultAllocator::Contains(const void* ptr) const
{
    return (reinterpret_cast<uintptr_t>(ptr) & (kCacheAlign - 1)) == 0 && m_Table.IsMarked(ptr) &&
           (*heap_block::SizeWord(ptr) & 1u) != 0;
}

size_t VexelDefaultAllocator::GetPtrSize(const void* ptr) const
{
    return heap_block::Size(ptr);
}

void VexelDefaultAllocator::CountBlock(int64_t bytes, int64_t count)
{
    const int slot = GetAllocatorThreadSlot();
    if (slot >= 0)
    {
        Count(m_Caches[slot].counters, bytes, count);
        return;
    }
    Mutex::AutoLock lock(m_Mutex);
    Count(m_Central, bytes, count);
}

template <typename Field> int64_t VexelDefaultAllocator::Sum(Field field) const
{
    int64_t sum = (m_Central.*field).load(std::memory_order_relaxed);
    for (const ThreadCache& cache : m_Caches)
        sum += (cache.counters.*field).load(std::memory_order_relaxed);
    return sum;
}

size_t VexelDefaultAllocator::GetAllocatedBytes() const
{
    return static_cast<size_t>(Positive(Sum(&Counters::allocatedBytes)));
}

int64_t VexelDefaultAllocator::GetAllocationCount() const
{
    return Positive(Sum(&Counters::allocationCount));
}

size_t VexelDefaultAllocator::GetAllocatedBytesWithOverhead() const
{
    return GetAllocatedBytes() + heap_block::kStatisticsOverhead * GetAllocationCount() +
           m_Table.GetNodeBytes();
}

size_t VexelDefaultAllocator::GetReservedBytes() const
{
    size_t cached = 0;
    for (const ThreadCache& cache : m_Caches)
    {
        for (size_t sizeClass = 0; sizeClass < kClassCount; ++sizeClass)
            cached += cache.depth[sizeClass].load(std::memory_order_relaxed) * ClassRawSize(sizeClass);
    }
    return GetAllocatedBytes() + heap_block::kStatisticsOverhead * GetAllocationCount() + cached;
}

size_t VexelDefaultAllocator::GetPeakAllocatedBytes() const
{
    Mutex::AutoLock lock(m_Mutex);
    // Each counter's high-water mark may come from another moment, so their sum bounds the
    // peak from above; it is exact when only one counter moved since the last read.
    int64_t bound = 0;
    auto visit = [&bound](Counters& counters)
    {
        const int64_t allocated = counters.allocatedBytes.load(std::memory_order_relaxed);
        const int64_t high = counters.highWater.load(std::memory_order_relaxed);
        bound += high > allocated ? high : allocated;
        counters.highWater.store(allocated, std::memory_order_relaxed);
    };
    visit(const_cast<Counters&>(m_Central));
    for (const ThreadCache& cache : m_Caches)
        visit(const_cast<Counters&>(cache.counters));
    const size_t peak = static_cast<size_t>(Positive(bound));
    if (peak > m_Peak)
        m_Peak = peak;
    return m_Peak;
}

/*
 * Supplies do-nothing defaults for the optional parts of the allocator interface, and the block
 * move and statistics that derived allocators share.
 */
#include "Runtime/Core/Memory/BaseAllocator.h"

#include <atomic>
#include <cstring>

namespace
{
// Every allocator gets the next number, whichever thread constructs it.
constinit std::atomic<int32_t> g_NextAllocatorIdentifier{0};
} // namespace

BaseAllocator::BaseAllocator(const char* name)
    : m_Name(name), m_Identifier(g_NextAllocatorIdentifier.fetch_add(1, std::memory_order_relaxed))
{
}

void* BaseAllocator::Reallocate(void*, size_t, size_t)
{
    return nullptr;
}

void BaseAllocator::CollectFreeBlockHistogram(uint32_t*, int) {}

void BaseAllocator::CollectUsedBlockHistogram(uint32_t*, int) {}

size_t BaseAllocator::GetPtrSize(const void*) const
{
    return 0;
}

void* BaseAllocator::GetRealPointer(void*) const
{
    return nullptr;
}

void BaseAllocator::ThreadInitialize(BaseAllocator*) {}

void BaseAllocator::ThreadCleanup() {}

void* BaseAllocator::MoveToNewBlock(void* ptr, size_t oldSize, size_t size, size_t align)
{
    // The new block is had before the old one is freed, so both count towards the peak for a
    // moment.
    void* moved = Allocate(size, align);
    if (moved == nullptr)
        return nullptr;
    // Growing 40 bytes to 100 copies 40, and so does shrinking 100 to 40.
    std::memcpy(moved, ptr, oldSize < size ? oldSize : size);
    Deallocate(ptr);
    return moved;
}

void BaseAllocator::AddBlockStatistics(size_t size, size_t overhead)
{
    m_AllocatedBytes += size;
    m_OverheadBytes += overhead;
    // The peak follows requested bytes only, without overhead.
    if (m_AllocatedBytes > m_PeakAllocatedBytes)
        m_PeakAllocatedBytes = m_AllocatedBytes;
    ++m_AllocationCount;
}

void BaseAllocator::RemoveBlockStatistics(size_t size, size_t overhead)
{
    // The totals are unsigned: size and overhead must equal what was added for the block, or they
    // wrap.
    m_AllocatedBytes -= size;
    m_OverheadBytes -= overhead;
    --m_AllocationCount;
}

/*
 * Handles the slower paths of the thread stack: spilling to the heap, resizing, unwinding and the
 * figures. Buffer and overflow blocks share one chain of headers headed by m_Top, and where a
 * block lies decides how it is resized or released. A resize must therefore keep its header, the
 * link from the block above and the byte total in step.
 */
#include "Runtime/Core/Memory/StackAllocator.h"

#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Memory/LowLevelAllocator.h"

namespace
{
void Store(std::atomic<size_t>& counter, size_t value)
{
    counter.store(value, std::memory_order_relaxed);
}
} // namespace

// If the buffer cannot be had, the capacity becomes 0 and InBuffer is false for every address, so
// all requests go to the heap.
StackAllocator::StackAllocator(size_t capacity, const char* name)
    : BaseAllocator(name), m_Buffer(static_cast<char*>(LowLevelAllocator::Malloc(capacity))),
      m_Capacity(m_Buffer ? capacity : 0)
{
    m_ReservedBytes = m_Capacity;
}

StackAllocator::~StackAllocator()
{
    // The chain is unwound before the buffer goes, because buffer blocks keep their headers in it
    // and PopTop must still return overflow blocks to the heap.
    while (m_Top != nullptr)
        PopTop();
    LowLevelAllocator::Free(m_Buffer);
}

void* StackAllocator::AllocateOverflow(size_t size, size_t align)
{
    align = BlockAlign(align);
    const size_t header = HeaderSpace(align);
    const size_t total = AlignUp(size + header, align);
    char* raw = static_cast<char*>(
        AllocateWithLabelOptions(total, align, kMemTempOverflow, kAllocateOptionNone, __FILE__, __LINE__));
    return raw ? Push(raw, header, size) : nullptr;
}

void StackAllocator::PopFreedBlocks()
{
    while (m_Top != nullptr && (HeaderOf(m_Top).sizeAndFreed & kFreedBit) != 0)
        PopTop();
}

void StackAllocator::FreeOverflow(char* raw)
{
    FreeWithLabel(raw, kMemTempOverflow);
}

void* StackAllocator::Reallocate(void* ptr, size_t size, size_t align)
{
    if (ptr == nullptr)
        return Allocate(size, align);
    align = BlockAlign(align);
    char* block = static_cast<char*>(ptr);
    BlockHeader& header = HeaderOf(block);
    // Copied by value, since resizing the raw space can release the header it lies in.
    const BlockHeader old = header;
    const size_t oldSize = old.sizeAndFreed >> 1;
    const size_t kept = oldSize < size ? oldSize : size;

    // A shrinking block may stay wherever it is, but growing needs the top. With a 1024-byte
    // buffer and one 100-byte block at offset 24, the end 124 aligns to 128, room is 896, and
    // sizes up to 995 fit in place.
    if ((oldSize >= size || block == m_Top) && InBuffer(block) &&
        reinterpret_cast<uintptr_t>(block) % align == 0)
    {
        // For the top block the free position is its own end; it may grow into the room
        // that follows.
        char* freePosition = AlignUp(m_Top + (HeaderOf(m_Top).sizeAndFreed >> 1), align);
        const size_t room = freePosition < m_Buffer + m_Capacity ? m_Buffer + m_Capacity - freePosition : 0;
        if (size < room + oldSize)
        {
            header.sizeAndFreed = (size << 1) | (header.sizeAndFreed & kFreedBit);
            Store(m_ChainedBytes, GetAllocatedBytes() + size - oldSize);
            return block;
        }
    }

    if (InBuffer(block))
        return MoveToNewBlock(block, oldSize, size, align);

    // An overflow block is resized in the heap; the data keeps its distance from the raw
    // start until it is moved behind a header of the new alignment.
    const size_t oldHeader = static_cast<size_t>(block - old.raw);
    const size_t newHeader = HeaderSpace(align);
    const size_t needed = AlignUp(size + newHeader, align);
    // The old data can reach past the new total: 100 bytes going from alignment 64 to 8 end at 64
    // + 100 = 164, while the new layout needs only 128. Asking for the larger keeps them through
    // the resize.
    const size_t stay = oldHeader + kept;
    char* raw =
        static_cast<char*>(ReallocateWithLabel(old.raw, stay > needed ? stay : needed, align,
                                               kMemTempOverflow, kAllocateOptionNone, __FILE__, __LINE__));
    if (raw == nullptr)
        return nullptr;
    // The data moves before the header is written, because the header of a larger alignment can
    // land on the old data.
    if (newHeader != oldHeader)
        std::memmove(raw + newHeader, raw + oldHeader, kept);
    char* moved = raw + newHeader;
    HeaderOf(moved) = BlockHeader{(size << 1) | (old.sizeAndFreed & kFreedBit), old.previous, raw};
    Store(m_ChainedBytes, GetAllocatedBytes() + size - oldSize);

    if (block == m_Top)
    {
        m_Top = moved;
        return moved;
    }
    for (char* above = m_Top; above != nullptr && !InBuffer(above); above = HeaderOf(above).previous)
    {
        if (HeaderOf(above).previous == block)
        {
            HeaderOf(above).previous = moved;
            return moved;
        }
    }
    DebugStringToFile("Allocation no found in temp allocation list", 0, __FILE__, __LINE__, kLogOutOfMemory,
                      0, 0);
    return moved;
}

bool StackAllocator::ContainsOverflow(const void* ptr) const
{
    for (const char* block = m_Top; block != nullptr && !InBuffer(block); block = HeaderOf(block).previous)
    {
        if (block == ptr)
            return true;
    }
    return false;
}

size_t StackAllocator::GetAllocatedBytesWithOverhead() const
{
    // Alignment padding is left out: a block aligned to 16 takes 32 bytes in front of its data but
    // adds 24 here.
    return GetAllocatedBytes() + kBlockHeaderSize * static_cast<size_t>(GetAllocationCount());
}

size_t StackAllocator::GetPtrSize(const void* ptr) const
{
    return HeaderOf(ptr).sizeAndFreed >> 1;
}

#pragma once

// A thread's stack for short-lived blocks: a pointer bump into one buffer, blocks chained
// from the top down. A block freed out of order is only flagged; its space comes back
// once every block above it is gone. Requests that do not fit spill into the heap under
// label TempOverflow and are chained like the others. Used only by its own thread; the
// counters may be read by any.

#include <atomic>
#include <cstdint>

#include "Runtime/Core/Memory/BaseAllocator.h"

class StackAllocator final : public BaseAllocator
{
public:
    // Before each block: its requested size shifted left by one (bit 0: freed out of
    // order), the previous top, and the start of the raw space taken for the block.
    static constexpr size_t kBlockHeaderSize = 24;

    StackAllocator(size_t capacity, const char* name);
    ~StackAllocator() override;

    void* Allocate(size_t size, size_t align) override;
    void* Reallocate(void* ptr, size_t size, size_t align) override;
    void Deallocate(void* ptr) override;
    // The top block, anything inside the buffer while a block is there, or one of the
    // overflow blocks above the highest block in the buffer.
    bool Contains(const void* ptr) const override;

    // The memory manager's TempAlloc hot paths, inlined into its entry points: a block in
    // the buffer, or null when it does not fit; freeing ptr when it is the top block, or
    // false and nothing touched.
    void* AllocateInBuffer(size_t size, size_t align);
    bool DeallocateTop(void* ptr);

    size_t GetAllocatedBytes() const override { return m_ChainedBytes.load(std::memory_order_relaxed); }
    size_t GetAllocatedBytesWithOverhead() const override;
    int64_t GetAllocationCount() const override { return m_ChainedBlocks.load(std::memory_order_relaxed); }
    size_t GetPtrSize(const void* ptr) const override;

private:
    struct BlockHeader
    {
        size_t sizeAndFreed;
        char* previous;
        char* raw;
    };
    static_assert(sizeof(BlockHeader) == kBlockHeaderSize);

    static constexpr size_t kFreedBit = 1;

    static size_t AlignUp(size_t value, size_t align) { return (value + align - 1) & ~(align - 1); }
    static char* AlignUp(char* ptr, size_t align)
    {
        return reinterpret_cast<char*>(AlignUp(reinterpret_cast<uintptr_t>(ptr), align));
    }
    // The header rounded up to the alignment, so that the block after it is aligned.
    static size_t HeaderSpace(size_t align) { return AlignUp(kBlockHeaderSize, align); }
    // Blocks are placed at least at the header's own alignment: a smaller request would put
    // the header's pointers at odd addresses.
    static size_t BlockAlign(size_t align)
    {
        return align < alignof(BlockHeader) ? alignof(BlockHeader) : align;
    }
    static BlockHeader& HeaderOf(const void* ptr)
    {
        return *reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(ptr)) -
                                               kBlockHeaderSize);
    }
    bool InBuffer(const void* ptr) const
    {
        const char* address = static_cast<const char*>(ptr);
        return m_Buffer != nullptr && address >= m_Buffer && address < m_Buffer + m_Capacity;
    }
    // Writes the header of a block whose space starts at raw and puts it on top.
    void* Push(char* raw, size_t header, size_t size);
    // Serves a request that does not fit the buffer from the heap under TempOverflow.
    void* AllocateOverflow(size_t size, size_t align);
    void PopTop();
    // Pops the blocks freed out of order that the top has come down to.
    void PopFreedBlocks();
    void FreeOverflow(char* raw);
    bool ContainsOverflow(const void* ptr) const;

    char* m_Buffer;
    size_t m_Capacity;
    char* m_Top = nullptr;
    // Sums over the chained blocks, freed-out-of-order ones included; written only by the
    // owning thread.
    std::atomic<size_t> m_ChainedBytes{0};
    std::atomic<int64_t> m_ChainedBlocks{0};
};

// The hot paths are inline: the memory manager's TempAlloc entry points compile down to a
// pointer bump and a pop.

inline void* StackAllocator::Push(char* raw, size_t header, size_t size)
{
    char* ptr = raw + header;
    HeaderOf(ptr) = BlockHeader{size << 1, m_Top, raw};
    m_Top = ptr;
    m_ChainedBytes.store(GetAllocatedBytes() + size, std::memory_order_relaxed);
    m_ChainedBlocks.store(GetAllocationCount() + 1, std::memory_order_relaxed);
    return ptr;
}

inline void* StackAllocator::AllocateInBuffer(size_t size, size_t align)
{
    align = BlockAlign(align);
    const size_t header = HeaderSpace(align);
    const size_t total = AlignUp(size + header, align);
    char* freePosition = m_Top ? m_Top + (HeaderOf(m_Top).sizeAndFreed >> 1) : m_Buffer;
    char* start = AlignUp(freePosition, align);
    if (InBuffer(start) && total < static_cast<size_t>(m_Buffer + m_Capacity - start))
        return Push(start, header, size);
    return nullptr;
}

inline void* StackAllocator::Allocate(size_t size, size_t align)
{
    if (void* ptr = AllocateInBuffer(size, align))
        return ptr;
    return AllocateOverflow(size, align);
}

inline void StackAllocator::PopTop()
{
    const BlockHeader& header = HeaderOf(m_Top);
    m_ChainedBytes.store(GetAllocatedBytes() - (header.sizeAndFreed >> 1), std::memory_order_relaxed);
    m_ChainedBlocks.store(GetAllocationCount() - 1, std::memory_order_relaxed);
    char* const top = m_Top;
    m_Top = header.previous;
    if (!InBuffer(top))
        FreeOverflow(header.raw);
}

inline void StackAllocator::Deallocate(void* ptr)
{
    if (ptr == nullptr)
        return;
    if (ptr != m_Top)
    {
        HeaderOf(ptr).sizeAndFreed |= kFreedBit;
        return;
    }
    PopTop();
    PopFreedBlocks();
}

inline bool StackAllocator::DeallocateTop(void* ptr)
{
    if (ptr == nullptr || ptr != m_Top || !InBuffer(ptr))
        return false;
    const BlockHeader& header = HeaderOf(ptr);
    m_ChainedBytes.store(GetAllocatedBytes() - (header.sizeAndFreed >> 1), std::memory_order_relaxed);
    m_ChainedBlocks.store(GetAllocationCount() - 1, std::memory_order_relaxed);
    m_Top = header.previous;
    if (m_Top != nullptr && (HeaderOf(m_Top).sizeAndFreed & kFreedBit) != 0)
        PopFreedBlocks();
    return true;
}

inline bool StackAllocator::Contains(const void* ptr) const
{
    if (ptr == nullptr || m_Top == nullptr)
        return false;
    return ptr == m_Top || InBuffer(ptr) || ContainsOverflow(ptr);
}

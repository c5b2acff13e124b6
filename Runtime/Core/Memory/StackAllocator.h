#pragma once

// A thread's stack for short-lived blocks: a pointer bump into one buffer, blocks chained
// from the top down. A block freed out of order is only flagged; its space comes back
// once every block above it is gone. Requests that do not fit spill into the heap under
// label TempOverflow and are chained like the others. Used only by its own thread; the
// counters may be read by any.

#include <atomic>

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

    static BlockHeader& HeaderOf(const void* ptr);
    bool InBuffer(const void* ptr) const;
    void Chain(char* ptr, size_t size);
    void PopTop();

    char* m_Buffer;
    size_t m_Capacity;
    char* m_Top = nullptr;
    // Sums over the chained blocks, freed-out-of-order ones included; written only by the
    // owning thread.
    std::atomic<size_t> m_ChainedBytes{0};
    std::atomic<int64_t> m_ChainedBlocks{0};
};

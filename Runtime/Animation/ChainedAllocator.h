#pragma once

// The allocators behind the animation system's constant blobs. A blob's memory comes from
// its owner's ChainedAllocator: a chain of large blocks handed out by bumping a cursor,
// never given back piece by piece and freed all at once by Reset (when the owner is
// destroyed or rebuilds its blob). ZarvikAllocator forwards each request to the engine
// memory manager under one label. One thread at a time.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Memory/MemoryLabels.h"

namespace zarvik::memory
{
class Allocator
{
public:
    virtual ~Allocator() = default;
    // Memory of size bytes at a multiple of alignment (a power of two), or null.
    virtual void* Allocate(size_t size, size_t alignment) = 0;
    virtual void Deallocate(void* pointer) = 0;
};

class ZarvikAllocator : public Allocator
{
public:
    explicit ZarvikAllocator(MemoryLabel label) : m_Label(label) {}
    void* Allocate(size_t size, size_t alignment) override;
    void Deallocate(void* pointer) override;
    MemoryLabel GetLabel() const { return m_Label; }

private:
    MemoryLabel m_Label;
};

class ChainedAllocator : public Allocator
{
public:
    // Each block starts with this header; its data begins at the first 16-byte boundary
    // behind it.
    struct Block
    {
        Block* next;
        uint8_t* data;
        size_t capacity;
    };
    // The engine allocation of a block of capacity bytes: the header, the alignment slack
    // and the capacity.
    static constexpr size_t kBlockOverhead = sizeof(Block) + 15;
    static constexpr MemoryLabel kBlockLabel = kMemAnimation;

    explicit ChainedAllocator(size_t blockSize) : m_BlockSize(blockSize) {}
    ~ChainedAllocator() override { Reset(); }
    ChainedAllocator(const ChainedAllocator&) = delete;
    ChainedAllocator& operator=(const ChainedAllocator&) = delete;

    // Bumps the cursor of the current block; when the request does not fit behind it, a new
    // block of max(block size, size) bytes is chained first. Null (the chain unchanged) when
    // a block cannot be had or the request cannot fit in any block.
    void* Allocate(size_t size, size_t alignment) override;
    // Nothing: the memory comes back with Reset.
    void Deallocate(void*) override {}
    // Chains a block of exactly n bytes and makes it current, so that a blob of known size
    // lands in one block. Nothing for 0 or when the block cannot be had.
    void Reserve(size_t n);
    // Frees every block; the next allocation starts a new chain.
    void Reset();

    size_t GetBlockSize() const { return m_BlockSize; }
    void SetBlockSize(size_t blockSize) { m_BlockSize = blockSize; }
    const Block* GetFirstBlock() const { return m_FirstBlock; }
    const Block* GetCurrentBlock() const { return m_CurrentBlock; }
    int32_t GetBlockCount() const;

private:
    static Block* NewBlock(size_t capacity);
    // Appends the block to the chain and moves the cursor to its data.
    void Chain(Block* block);
    bool EnsureFirstBlock();

    Block* m_FirstBlock = nullptr;
    Block* m_CurrentBlock = nullptr;
    uint8_t* m_Cursor = nullptr;
    size_t m_BlockSize;
};
} // namespace zarvik::memory

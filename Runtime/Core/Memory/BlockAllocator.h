#pragma once

// Hands out blocks of one fixed size from large chunks and takes them back onto a free
// list, for code that creates and drops many small records of the same size. Allocation
// and free are one pointer pop or push; the system heap is called once per chunk. Chunks
// are never returned one by one: FreeAllChunks (or destruction) frees them all at once and
// invalidates every block handed out.
//
// Takes no lock: each allocator is used by one thread at a time.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Memory/dynamic_array.h"

class BlockAllocator
{
public:
    // Every free block holds the pointer to the next one, so no block is smaller than that.
    static constexpr int32_t kMinBlockSize = sizeof(void*);

    // blockSize is raised to kMinBlockSize. No chunk is allocated until the first block
    // is asked for.
    BlockAllocator(int32_t blockSize, int32_t chunkSize, MemoryLabel label);
    ~BlockAllocator();
    BlockAllocator(const BlockAllocator&) = delete;
    BlockAllocator& operator=(const BlockAllocator&) = delete;

    // A block, or null (with an error logged) when size exceeds the block size or no chunk
    // could be had. The last block freed is the next one handed out.
    void* Allocate(size_t size);
    void* Allocate() { return Allocate(static_cast<size_t>(m_BlockSize)); }
    // Null is ignored.
    void Deallocate(void* block);
    void FreeAllChunks();

    int32_t GetBlockSize() const { return m_BlockSize; }
    int32_t GetBlocksPerChunk() const { return m_BlocksPerChunk; }
    size_t GetChunkCount() const { return m_Chunks.size(); }

    // Hands the allocator to the shutdown callback of the start-up table, which destroys
    // it. The allocator must have been made with VEXEL_NEW under kMemPoolAlloc. Main thread
    // only, between runtime start-up and shutdown.
    static void RegisterForCleanup(BlockAllocator* allocator);

private:
    void AddChunk();

    int32_t m_BlockSize;
    int32_t m_ChunkSize;
    int32_t m_BlocksPerChunk;
    dynamic_array<void*> m_Chunks;
    void* m_FreeList = nullptr;
    MemoryLabel m_Label;
};

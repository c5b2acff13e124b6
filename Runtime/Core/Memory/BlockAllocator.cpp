#include "Runtime/Core/Memory/BlockAllocator.h"

#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Core/Utilities/InitCleanup.h"

namespace
{
constexpr size_t kChunkAlignment = 16;

using CleanupRegistry = dynamic_array<BlockAllocator*>;

// Exists between the start-up and the shutdown callback below. Main thread only.
CleanupRegistry* g_CleanupRegistry = nullptr;

void CreateCleanupRegistry()
{
    g_CleanupRegistry = VEXEL_NEW(CleanupRegistry, kMemPoolAlloc, kMemPoolAlloc);
}

void DestroyRegisteredAllocators()
{
    if (g_CleanupRegistry == nullptr)
        return;
    for (BlockAllocator* allocator : *g_CleanupRegistry)
        VEXEL_DELETE(allocator, kMemPoolAlloc);
    VEXEL_DELETE(g_CleanupRegistry, kMemPoolAlloc);
    g_CleanupRegistry = nullptr;
}

// Order 0: the registry is there before any later start-up callback makes an allocator,
// and it is torn down after their shutdown callbacks have run.
const bool g_CleanupRegistered = []
{
    RegisterInitCleanupCallbacks(&CreateCleanupRegistry, &DestroyRegisteredAllocators, 0);
    return true;
}();

// A block size that is no multiple of the pointer size leaves links unaligned: they are
// copied bytewise.
void* NextFree(const void* block)
{
    void* next;
    std::memcpy(&next, block, sizeof(next));
    return next;
}

void SetNextFree(void* block, void* next)
{
    std::memcpy(block, &next, sizeof(next));
}
} // namespace

BlockAllocator::BlockAllocator(int32_t blockSize, int32_t chunkSize, MemoryLabel label)
    : m_BlockSize(blockSize < kMinBlockSize ? kMinBlockSize : blockSize), m_ChunkSize(chunkSize),
      m_BlocksPerChunk(chunkSize / m_BlockSize), m_Chunks(label), m_Label(label)
{
    VexelAssert(m_BlocksPerChunk > 0);
}

BlockAllocator::~BlockAllocator()
{
    FreeAllChunks();
}

void* BlockAllocator::Allocate(size_t size)
{
    if (size > static_cast<size_t>(m_BlockSize))
    {
        ErrorString(Format("requested larger amount than block size! requested: %d, blocksize: %d",
                           static_cast<int>(size), m_BlockSize));
        return nullptr;
    }
    if (m_FreeList == nullptr)
        AddChunk();
    if (m_FreeList == nullptr)
        return nullptr;
    void* block = m_FreeList;
    m_FreeList = NextFree(block);
    return block;
}

void BlockAllocator::Deallocate(void* block)
{
    if (block == nullptr)
        return;
    SetNextFree(block, m_FreeList);
    m_FreeList = block;
}

void BlockAllocator::FreeAllChunks()
{
    for (void* chunk : m_Chunks)
        FreeWithLabel(chunk, m_Label);
    m_Chunks.clear();
    m_FreeList = nullptr;
}

void BlockAllocator::AddChunk()
{
    // A chunk too small for one block would be allocated and never used.
    if (m_BlocksPerChunk <= 0)
        return;
    char* chunk = static_cast<char*>(AllocateWithLabelOptions(
        static_cast<size_t>(m_ChunkSize), kChunkAlignment, m_Label, kAllocateOptionNone, __FILE__, __LINE__));
    if (chunk == nullptr)
    {
        ErrorString("out of memory!");
        return;
    }
    m_Chunks.push_back(chunk);

    // Blocks are threaded in address order, so a fresh chunk is handed out front to back.
    char* const last = chunk + static_cast<size_t>(m_BlocksPerChunk - 1) * m_BlockSize;
    for (char* block = chunk; block != last; block += m_BlockSize)
        SetNextFree(block, block + m_BlockSize);
    SetNextFree(last, m_FreeList);
    m_FreeList = chunk;
}

void BlockAllocator::RegisterForCleanup(BlockAllocator* allocator)
{
    if (allocator == nullptr)
        return;
    if (g_CleanupRegistry == nullptr)
    {
        ErrorString("BlockAllocator::RegisterForCleanup: the clean-up registry exists only between runtime "
                    "start-up and shutdown");
        return;
    }
    g_CleanupRegistry->push_back(allocator);
}

/*
 * Stores a written stream in fixed-size blocks that are added as the writer locks them and trimmed
 * to the final length when writing finishes, so the remaining blocks serve the next stream.
 */
#include "Runtime/Core/Objects/Cloning/BlockMemoryCacheWriter.h"

#include "Runtime/Core/Memory/Allocation.h"

BlockMemoryCacheWriter::BlockMemoryCacheWriter(MemoryLabel label, size_t capacity)
    : m_Label(label), m_Blocks(kMemFile)
{
    m_Blocks.reserve(capacity);
}

BlockMemoryCacheWriter::~BlockMemoryCacheWriter()
{
    ResizeBlocks(0);
}

bool BlockMemoryCacheWriter::FinishWriting(size_t byteCount)
{
    m_Length = byteCount;
    // 600 bytes keep 600 / 256 + 1 = 3 blocks; 512 bytes also keep 3, the last one unused, and an
    // empty stream keeps 1.
    ResizeBlocks(byteCount / kBlockSize + 1);
    return true;
}

void BlockMemoryCacheWriter::LockBlock(size_t blockIndex, uint8_t** blockStart, uint8_t** blockEnd)
{
    // Growing may move the list of pointers but not the blocks, so addresses handed out earlier
    // stay valid.
    if (m_Blocks.size() < blockIndex + 1)
        ResizeBlocks(blockIndex + 1);
    *blockStart = m_Blocks[blockIndex];
    *blockEnd = *blockStart + kBlockSize;
    ++m_LockCount;
}

void BlockMemoryCacheWriter::UnlockBlock(size_t)
{
    --m_LockCount;
}

void BlockMemoryCacheWriter::ResizeBlocks(size_t count)
{
    while (m_Blocks.size() > count)
    {
        VEXEL_FREE(m_Label, m_Blocks.back());
        m_Blocks.pop_back();
    }
    if (m_Blocks.size() == count)
        return;
    if (m_Blocks.capacity() < count)
    {
        size_t capacity = m_Blocks.capacity() == 0 ? 1 : m_Blocks.capacity() * 2;
        while (capacity < count)
            capacity *= 2;
        m_Blocks.reserve(capacity);
    }
    while (m_Blocks.size() < count)
        m_Blocks.push_back(static_cast<uint8_t*>(VEXEL_MALLOC_ALIGNED(m_Label, kBlockSize, 16)));
}

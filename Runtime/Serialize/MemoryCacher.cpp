/*
 * Presents memory through the block interfaces of the cached readers and writers. The readers
 * clamp each block to the source length and give a null range past the end, while the writer grows
 * its array whenever a block beyond it is locked. Writing therefore leaves the array a multiple of
 * 256 bytes until FinishWriting sets the real length: 300 bytes written through two blocks occupy
 * 512, then 300.
 */
#include "Runtime/Serialize/MemoryCacher.h"

#include <algorithm>
#include <cstring>

MemoryCacherReadBlocks::MemoryCacherReadBlocks(const uint8_t* const* blocks, size_t sourceLength,
                                               size_t blockSize)
    : m_Blocks(blocks), m_SourceLength(sourceLength), m_BlockSize(blockSize)
{
}

void MemoryCacherReadBlocks::ReadRange(void* destination, size_t position, size_t byteCount)
{
    ReadFromCacher(*this, destination, position, byteCount);
}

void MemoryCacherReadBlocks::LockBlock(size_t blockIndex, const uint8_t** blockStart,
                                       const uint8_t** blockEnd)
{
    const size_t blockPosition = blockIndex * m_BlockSize;
    if (blockPosition >= m_SourceLength)
    {
        *blockStart = *blockEnd = nullptr;
        return;
    }
    *blockStart = m_Blocks[blockIndex];
    *blockEnd = *blockStart + std::min(m_BlockSize, m_SourceLength - blockPosition);
}

const void* MemoryCacherReadBlocks::GetAddressOfMemory()
{
    // Block 0 alone is vouched for by this address, as later blocks have pointers of their own.
    return m_SourceLength > 0 ? m_Blocks[0] : nullptr;
}

void MemoryCacheReader::ReadRange(void* destination, size_t position, size_t byteCount)
{
    // For 1000 bytes, a read of 256 at position 900 copies 100 and zeros 156; a position past the
    // end zeros everything.
    const size_t available = position < m_Data.size() ? m_Data.size() - position : 0;
    const size_t copied = std::min(byteCount, available);
    if (copied > 0)
        std::memcpy(destination, m_Data.data() + position, copied);
    std::memset(static_cast<uint8_t*>(destination) + copied, 0, byteCount - copied);
}

void MemoryCacheReader::LockBlock(size_t blockIndex, const uint8_t** blockStart, const uint8_t** blockEnd)
{
    // Counted even past the end, because UnlockBlock decrements for any index.
    ++m_LockCount;
    const size_t blockPosition = blockIndex * kMemoryCacheBlockSize;
    if (blockPosition >= m_Data.size())
    {
        *blockStart = *blockEnd = nullptr;
        return;
    }
    *blockStart = m_Data.data() + blockPosition;
    *blockEnd = *blockStart + std::min(m_Data.size() - blockPosition, kMemoryCacheBlockSize);
}

bool MemoryCacheWriter::FinishWriting(size_t totalByteCount)
{
    const auto size = static_cast<dynamic_array<uint8_t>::size_type>(totalByteCount);
    // Storage the array doesn't own, or that already fits exactly, is only resized; otherwise the
    // bytes move to an exact-sized array with the same memory label.
    if (!m_Data.owns_data() || m_Data.capacity() == size)
    {
        m_Data.resize_uninitialized(size);
        return true;
    }
    dynamic_array<uint8_t> trimmed(m_Data.get_memory_label());
    trimmed.reserve(size);
    trimmed.resize_uninitialized(size);
    if (size > 0)
        std::memcpy(trimmed.data(), m_Data.data(), std::min<size_t>(size, m_Data.size()));
    m_Data.swap(trimmed);
    return true;
}

void MemoryCacheWriter::LockBlock(size_t blockIndex, uint8_t** blockStart, uint8_t** blockEnd)
{
    ++m_LockCount;
    const size_t blockPosition = blockIndex * kMemoryCacheBlockSize;
    // Taking the larger value keeps a lock on an earlier block from shrinking the array.
    const size_t needed = std::max<size_t>(blockPosition + kMemoryCacheBlockSize, m_Data.size());
    // Capacity at least doubles to keep copying rare: at size and capacity 768, locking block 3
    // needs 1024 and reserves 1536. Growth can move the array, so pointers from earlier locks
    // don't outlive it.
    if (needed > m_Data.capacity())
        m_Data.reserve(
            static_cast<dynamic_array<uint8_t>::size_type>(std::max<size_t>(needed, m_Data.capacity() * 2)));
    m_Data.resize_uninitialized(static_cast<dynamic_array<uint8_t>::size_type>(needed));
    *blockStart = m_Data.data() + blockPosition;
    *blockEnd = *blockStart + kMemoryCacheBlockSize;
}

/*
 * Serves a file's bytes as locked blocks from a bounded cache, or as direct range reads that leave
 * the cache alone. LockBlock finds or loads a block, stamps it from a shared use counter and
 * counts the lock; UnlockBlock drops the count, and EvictOneBlock chooses by those two values.
 * Each LockBlock needs its own UnlockBlock, or the block stays cached until destruction.
 */
#include "Runtime/Serialize/FileCacherRead.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Utilities/Format.h"

FileCacherRead::FileCacherRead(core::string_view path, size_t blockSize, size_t maximumCachedBlocks)
    : m_BlockSize(blockSize), m_MaximumCachedBlocks(maximumCachedBlocks), m_Path(MakeAbsolutePath(path))
{
    // A negative length counts as 0. A failed open resets the length too, so no block then has
    // valid bytes.
    m_SourceLength = static_cast<size_t>(std::max<int64_t>(0, GetFileLength(m_Path)));
    if (!m_File.Open(m_Path, kFileModeRead, kFileOptionSilent))
    {
        ErrorString(Format("Could not open file %s for read", m_Path.c_str()));
        m_SourceLength = 0;
    }
}

FileCacherRead::~FileCacherRead()
{
    for (auto& entry : m_Blocks)
        VEXEL_FREE(kMemFile, entry.second.data);
}

// With 1000 source bytes and 256-byte blocks, block 3 starts at 768 and holds 232; block 4 starts
// at 1024 and holds 0.
size_t FileCacherRead::ValidBytesInBlock(size_t blockIndex) const
{
    const size_t blockPosition = blockIndex * m_BlockSize;
    return blockPosition < m_SourceLength ? std::min(m_BlockSize, m_SourceLength - blockPosition) : 0;
}

void FileCacherRead::ReadFromFile(void* destination, size_t position, size_t byteCount)
{
    size_t read = 0;
    if (byteCount > 0 && m_File.GetHandle() != nullptr)
        read = m_File.ReadAt(static_cast<int64_t>(position), destination, byteCount);
    // After a short read, or with no open file, the unread tail is zeroed.
    std::memset(static_cast<uint8_t*>(destination) + read, 0, byteCount - read);
}

void FileCacherRead::LockBlock(size_t blockIndex, const uint8_t** blockStart, const uint8_t** blockEnd)
{
    auto found = m_Blocks.find(blockIndex);
    if (found == m_Blocks.end())
    {
        if (m_Blocks.size() >= m_MaximumCachedBlocks)
            EvictOneBlock();
        CachedBlock block;
        block.data = static_cast<uint8_t*>(VEXEL_MALLOC(kMemFile, m_BlockSize));
        ReadFromFile(block.data, blockIndex * m_BlockSize, ValidBytesInBlock(blockIndex));
        found = m_Blocks.emplace(blockIndex, block).first;
    }
    CachedBlock& block = found->second;
    block.lastUse = ++m_UseCounter;
    ++block.lockCount;
    *blockStart = block.data;
    *blockEnd = block.data + ValidBytesInBlock(blockIndex);
}

void FileCacherRead::UnlockBlock(size_t blockIndex)
{
    auto found = m_Blocks.find(blockIndex);
    if (found == m_Blocks.end())
        return;
    // With a maximum of 2 and blocks 0, 1 and 2 locked, unlocking 1 frees it at once, as the sole
    // unlocked block.
    if (--found->second.lockCount == 0 && m_Blocks.size() > m_MaximumCachedBlocks)
        EvictOneBlock();
}

void FileCacherRead::EvictOneBlock()
{
    auto oldest = m_Blocks.end();
    for (auto it = m_Blocks.begin(); it != m_Blocks.end(); ++it)
    {
        if (it->second.lockCount == 0 &&
            (oldest == m_Blocks.end() || it->second.lastUse < oldest->second.lastUse))
            oldest = it;
    }
    if (oldest == m_Blocks.end())
        return;
    VEXEL_FREE(kMemFile, oldest->second.data);
    m_Blocks.erase(oldest);
}

void FileCacherRead::ReadRange(void* destination, size_t position, size_t byteCount)
{
    // Testing position first keeps the subtraction from wrapping. The error doesn't stop the read,
    // which still fills the destination.
    if (position > m_SourceLength || m_SourceLength - position < byteCount)
        ErrorString("m_FileSize - position < size");
    ReadFromFile(destination, position, byteCount);
}

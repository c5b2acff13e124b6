/*
 * Stores decoded archive bytes in separately allocated blocks and frees them with their table. The
 * first Append creates the table, and later calls continue at the stored count, filling a partly
 * used block before starting the next.
 */
#include "Runtime/Serialize/ArchiveBlocks.h"

#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"

ArchiveBlocks::~ArchiveBlocks()
{
    uint8_t** table = m_Table.load();
    if (table == nullptr)
        return;
    // Entries that never received a byte are still null here.
    for (uint32_t i = 0; i < m_BlockCount; ++i)
        VEXEL_FREE(kMemFile, table[i]);
    VEXEL_FREE(kMemFile, table);
}

bool ArchiveBlocks::Append(uint32_t totalSize, const uint8_t* bytes, size_t count)
{
    uint8_t** table = m_Table.load(std::memory_order_relaxed);
    if (table == nullptr)
    {
        // The extra entry covers a partial last block: 2.5 blocks of data get 3 entries. Exactly 2
        // blocks also get 3, the last staying null.
        const uint32_t blockCount = totalSize / kArchiveBlockSize + 1;
        table = static_cast<uint8_t**>(VEXEL_MALLOC_NULL(kMemFile, sizeof(uint8_t*) * blockCount));
        if (table == nullptr)
        {
            LogPrintf("Could not allocate decompress buffer blocks array (size %d)\n",
                      static_cast<int>(totalSize));
            return false;
        }
        // Null marks a block as not yet allocated, both for the loop below and for the destructor.
        std::memset(table, 0, sizeof(uint8_t*) * blockCount);
        m_BlockCount = blockCount;
        m_Table.store(table, std::memory_order_release);
    }
    while (count > 0)
    {
        const uint64_t blockIndex = m_Stored / kArchiveBlockSize;
        if (blockIndex >= m_BlockCount)
            return false;
        uint8_t*& block = table[blockIndex];
        if (block == nullptr)
        {
            block = static_cast<uint8_t*>(VEXEL_MALLOC_NULL(kMemFile, kArchiveBlockSize));
            if (block == nullptr)
            {
                LogPrintf("Could not allocate small decompress buffer block (size %d)\n",
                          static_cast<int>(kArchiveBlockSize));
                return false;
            }
        }
        const uint32_t offset = static_cast<uint32_t>(m_Stored % kArchiveBlockSize);
        const size_t piece = count < kArchiveBlockSize - offset ? count : kArchiveBlockSize - offset;
        std::memcpy(block + offset, bytes, piece);
        bytes += piece;
        count -= piece;
        // Counted piece by piece, so bytes copied before a failed block allocation remain stored.
        m_Stored += piece;
    }
    return true;
}

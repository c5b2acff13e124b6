#include "Runtime/Serialize/ArchiveBlocks.h"

#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"

ArchiveBlocks::~ArchiveBlocks()
{
    if (m_Table == nullptr)
        return;
    for (uint32_t i = 0; i < m_BlockCount; ++i)
        VEXEL_FREE(kMemFile, m_Table[i]);
    VEXEL_FREE(kMemFile, m_Table);
}

bool ArchiveBlocks::Append(uint32_t totalSize, const uint8_t* bytes, size_t count)
{
    if (m_Table == nullptr)
    {
        m_BlockCount = totalSize / kArchiveBlockSize + 1;
        m_Table = static_cast<uint8_t**>(VEXEL_MALLOC_NULL(kMemFile, sizeof(uint8_t*) * m_BlockCount));
        if (m_Table == nullptr)
        {
            m_BlockCount = 0;
            LogPrintf("Could not allocate decompress buffer blocks array (size %d)\n",
                      static_cast<int>(totalSize));
            return false;
        }
        std::memset(m_Table, 0, sizeof(uint8_t*) * m_BlockCount);
    }
    while (count > 0)
    {
        const uint64_t blockIndex = m_Stored / kArchiveBlockSize;
        if (blockIndex >= m_BlockCount)
            return false;
        uint8_t*& block = m_Table[blockIndex];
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
        m_Stored += piece;
    }
    return true;
}

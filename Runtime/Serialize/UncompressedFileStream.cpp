#include "Runtime/Serialize/UncompressedFileStream.h"

#include <algorithm>
#include <limits>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"

void UncompressedFileStream::AddFile(const core::string& name, uint32_t start, uint32_t end)
{
    if (end <= m_Stored.load(std::memory_order_acquire))
        AppendEntry(name, start, end, m_Blocks.GetTable());
}

bool UncompressedFileStream::ReadStoredDirectory(bool tentative)
{
    const uint32_t available = std::min(m_Stored.load(std::memory_order_acquire), kArchiveDirectoryLimit);
    // Nothing of the blocks is read before a first byte is stored.
    return ReadDirectory(available != 0 ? m_Blocks.GetTable()[0] : nullptr, available, tentative);
}

void UncompressedFileStream::Finish()
{
    if (ReadStoredDirectory(false))
        CheckCRC();
}

void UncompressedFileStream::FeedData(const uint8_t* bytes, size_t length)
{
    if (length == 0)
        return;
    const uint32_t processed = m_Processed.load(std::memory_order_relaxed);
    const uint64_t advanced = static_cast<uint64_t>(processed) + length;
    if (advanced > m_TotalSize)
    {
        ErrorString(Format("Processing more than expected, %d < %d", static_cast<int>(advanced),
                           static_cast<int>(m_TotalSize)));
        // Saturated: once past the total the count stays there.
        m_Processed.store(
            static_cast<uint32_t>(std::min<uint64_t>(advanced, std::numeric_limits<uint32_t>::max())),
            std::memory_order_release);
        return;
    }
    // After a failed block allocation nothing more is kept: the stored bytes stay a prefix.
    const bool keep = m_Stored.load(std::memory_order_relaxed) == processed;
    if (keep && !m_Blocks.Append(m_TotalSize, bytes, length))
        SetError(kArchiveBlocksOutOfMemoryError);
    else if (keep)
        m_Stored.store(static_cast<uint32_t>(advanced), std::memory_order_release);
    m_Processed.store(static_cast<uint32_t>(advanced), std::memory_order_release);
}

#pragma once

// The archive stream of "VexelRaw" archives, whose data area is stored as is: the bytes are
// kept in ArchiveBlocks. The web stream sets the total size to the archive's complete size
// less its header size.

#include <atomic>
#include <cstdint>

#include "Runtime/Serialize/ArchiveBlocks.h"
#include "Runtime/Serialize/FileStream.h"

class UncompressedFileStream : public FileStream
{
public:
    explicit UncompressedFileStream(uint32_t totalSize) : m_TotalSize(totalSize) {}

    // Only entries whose bytes are all stored, pointing into the blocks.
    void AddFile(const core::string& name, uint32_t start, uint32_t end) override;
    // The final directory read and the CRC check.
    void Finish() override;
    // Advances the processed count; bytes past the total size are logged
    // ("Processing more than expected, %d < %d") and not kept.
    void FeedData(const uint8_t* bytes, size_t length) override;
    int32_t GetKind() const override { return kFileStreamUncompressedMemory; }
    uint32_t GetTotalSize() const override { return m_TotalSize; }
    uint32_t GetProcessedSize() const override { return m_Processed.load(std::memory_order_acquire); }

    // The directory from the bytes stored so far (within the directory limit).
    bool ReadStoredDirectory(bool tentative);

private:
    const uint32_t m_TotalSize;
    std::atomic<uint32_t> m_Processed{0};
    // Bytes really kept; behind the processed count once data past the total arrived.
    std::atomic<uint32_t> m_Stored{0};
    ArchiveBlocks m_Blocks;
};

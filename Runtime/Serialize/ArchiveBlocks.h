#pragma once

// The decoded data area of an archive kept in memory, in blocks of kArchiveBlockSize bytes
// (the block size the serialized-file reader takes): byte k lies in block k / size at
// position k mod size. The table covers the whole declared size at once, but each block is
// allocated only when the first byte for it arrives, so a size claimed by a header costs
// nothing until the data is really there. Bytes are stored in order, from offset 0 on.
//
// Threads: one writer (the web stream's decoding thread); readers on other threads may read
// the bytes below a stored count they acquired (the writer publishes that count after the
// bytes and blocks are in place).

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "Runtime/Serialize/SerializedFile.h"

constexpr uint32_t kArchiveBlockSize = static_cast<uint32_t>(kSerializedFileMemoryBlockSize);

// The error of an archive stream whose blocks could not be allocated.
inline constexpr char kArchiveBlocksOutOfMemoryError[] = "Could not allocate decompress buffer blocks.";

// Calls visit(bytes, count) for the pieces of [start, end) of a block table, block by
// block. The range must lie below the table's stored count.
template <class Visit>
void ForEachArchivePiece(const uint8_t* const* table, uint32_t start, uint32_t end, Visit visit)
{
    while (start < end)
    {
        const uint32_t offset = start % kArchiveBlockSize;
        const uint32_t count =
            end - start < kArchiveBlockSize - offset ? end - start : kArchiveBlockSize - offset;
        visit(table[start / kArchiveBlockSize] + offset, count);
        start += count;
    }
}

class ArchiveBlocks
{
public:
    ArchiveBlocks() = default;
    ~ArchiveBlocks();
    ArchiveBlocks(const ArchiveBlocks&) = delete;
    ArchiveBlocks& operator=(const ArchiveBlocks&) = delete;

    // Stores count bytes after the ones stored so far, within totalSize. On the first call
    // the table for totalSize is allocated. False (and a console message) when the table or
    // a block cannot be had; nothing more is stored then.
    bool Append(uint32_t totalSize, const uint8_t* bytes, size_t count);

    // Null until the first Append.
    const uint8_t* const* GetTable() const { return m_Table.load(std::memory_order_acquire); }

private:
    // Published once, when allocated; the blocks it points to are published by the
    // owner's stored count.
    std::atomic<uint8_t**> m_Table{nullptr};
    uint32_t m_BlockCount = 0;
    // Bytes stored so far; written by the writer only.
    uint64_t m_Stored = 0;
};

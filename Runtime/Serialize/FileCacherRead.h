#pragma once

// A file read through a small cache of blocks. At most `maximumCachedBlocks` blocks stay
// cached; when another is needed the unlocked block used longest ago is freed. While every
// block is locked the cache grows past its maximum and shrinks back as blocks are
// unlocked. Reads of whole blocks bypass the cache (ReadRange). Used by one thread at a
// time; a serialized file's reads are serialised by its owner.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Serialize/CacheReader.h"

class FileCacherRead : public CacheReaderBase
{
public:
    // A file that cannot be opened logs "Could not open file %s for read" and leaves an
    // empty source.
    FileCacherRead(core::string_view path, size_t blockSize, size_t maximumCachedBlocks);
    ~FileCacherRead() override;

    // Bytes the file no longer holds read as zeros.
    void ReadRange(void* destination, size_t position, size_t byteCount) override;
    void LockBlock(size_t blockIndex, const uint8_t** blockStart, const uint8_t** blockEnd) override;
    void UnlockBlock(size_t blockIndex) override;
    size_t GetBlockSize() const override { return m_BlockSize; }
    core::string GetSourceName() const override { return m_Path; }
    // The file's size when it was opened.
    size_t GetSourceLength() const override { return m_SourceLength; }

    // For tests of the eviction order.
    bool IsBlockCached(size_t blockIndex) const { return m_Blocks.count(blockIndex) != 0; }
    size_t GetCachedBlockCount() const { return m_Blocks.size(); }

private:
    struct CachedBlock
    {
        uint8_t* data = nullptr;
        int32_t lockCount = 0;
        uint32_t lastUse = 0;
    };

    // Frees the unlocked block with the oldest stamp (the lowest index among equals).
    void EvictOneBlock();
    // Copies what the file holds of [position, position + byteCount), zeros after it.
    void ReadFromFile(void* destination, size_t position, size_t byteCount);
    size_t ValidBytesInBlock(size_t blockIndex) const;

    core::map<size_t, CachedBlock, kMemFile> m_Blocks;
    size_t m_BlockSize;
    size_t m_MaximumCachedBlocks;
    size_t m_SourceLength = 0;
    uint32_t m_UseCounter = 0;
    core::string m_Path;
    File m_File;
};

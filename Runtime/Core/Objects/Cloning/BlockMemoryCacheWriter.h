#pragma once

// The block sink of cloning: the stream lives in separately allocated 256-byte blocks, so
// one writer is reused for every object of a clone operation without copying and a
// MemoryCacherReadBlocks reads the blocks back in place. Used by one thread at a time.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Serialize/CacheWriter.h"

class BlockMemoryCacheWriter : public CacheWriterBase
{
public:
    static constexpr size_t kBlockSize = 256;

    // Blocks are allocated under the label (16-byte aligned); the block list reserves
    // capacity entries under the label File.
    explicit BlockMemoryCacheWriter(MemoryLabel label, size_t capacity = 0);
    // Frees every block, then the list.
    ~BlockMemoryCacheWriter() override;
    BlockMemoryCacheWriter(const BlockMemoryCacheWriter&) = delete;
    BlockMemoryCacheWriter& operator=(const BlockMemoryCacheWriter&) = delete;

    // The length becomes the byte count and the stream keeps byteCount / 256 + 1 blocks.
    bool FinishWriting(size_t byteCount) override;
    // Creates the blocks up to the index when needed.
    void LockBlock(size_t blockIndex, uint8_t** blockStart, uint8_t** blockEnd) override;
    void UnlockBlock(size_t blockIndex) override;
    size_t GetBlockSize() const override { return kBlockSize; }
    core::string GetSourceName() const override { return "MemoryStream"; }
    size_t GetSourceLength() const override { return m_Length; }
    // GetAddressOfMemory keeps the base's answer: the stream is not contiguous.

    // The blocks, for a MemoryCacherReadBlocks over the written stream.
    const uint8_t* const* GetBlocks() const { return m_Blocks.data(); }
    size_t GetBlockCount() const { return m_Blocks.size(); }
    int32_t GetLockCount() const { return m_LockCount; }

private:
    // Frees the blocks at count and above, last first, or appends fresh ones; the list's
    // capacity at least doubles when it grows.
    void ResizeBlocks(size_t count);

    size_t m_Length = 0;
    int32_t m_LockCount = 0;
    MemoryLabel m_Label;
    dynamic_array<uint8_t*> m_Blocks;
};

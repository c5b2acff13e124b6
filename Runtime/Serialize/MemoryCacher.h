#pragma once

// Block sources and sinks over memory: a set of memory blocks (a serialized file held in
// memory), and one byte array read or written in 256-byte blocks (object round trips).

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Serialize/CacheReader.h"
#include "Runtime/Serialize/CacheWriter.h"

// Blocks already in memory, one pointer per block; neither the pointers nor the blocks are
// owned. Every block but the last holds blockSize bytes.
class MemoryCacherReadBlocks : public CacheReaderBase
{
public:
    MemoryCacherReadBlocks(const uint8_t* const* blocks, size_t sourceLength, size_t blockSize);

    void ReadRange(void* destination, size_t position, size_t byteCount) override;
    void LockBlock(size_t blockIndex, const uint8_t** blockStart, const uint8_t** blockEnd) override;
    void UnlockBlock(size_t) override {}
    size_t GetBlockSize() const override { return m_BlockSize; }
    core::string GetSourceName() const override { return "none"; }
    size_t GetSourceLength() const override { return m_SourceLength; }
    const void* GetAddressOfMemory() override;

private:
    const uint8_t* const* m_Blocks;
    size_t m_SourceLength;
    size_t m_BlockSize;
};

constexpr size_t kMemoryCacheBlockSize = 256;

// One byte array, not owned.
class MemoryCacheReader : public CacheReaderBase
{
public:
    explicit MemoryCacheReader(const dynamic_array<uint8_t>& data) : m_Data(data) {}

    void ReadRange(void* destination, size_t position, size_t byteCount) override;
    void LockBlock(size_t blockIndex, const uint8_t** blockStart, const uint8_t** blockEnd) override;
    void UnlockBlock(size_t) override { --m_LockCount; }
    size_t GetBlockSize() const override { return kMemoryCacheBlockSize; }
    core::string GetSourceName() const override { return "MemoryStream"; }
    size_t GetSourceLength() const override { return m_Data.size(); }
    const void* GetAddressOfMemory() override { return m_Data.data(); }

private:
    const dynamic_array<uint8_t>& m_Data;
    int32_t m_LockCount = 0;
};

// Writes into one byte array, not owned, growing it block by block.
class MemoryCacheWriter : public CacheWriterBase
{
public:
    explicit MemoryCacheWriter(dynamic_array<uint8_t>& data) : m_Data(data) {}

    // Sizes the array to the stream's length and trims storage it owns to it.
    bool FinishWriting(size_t totalByteCount) override;
    void LockBlock(size_t blockIndex, uint8_t** blockStart, uint8_t** blockEnd) override;
    void UnlockBlock(size_t) override { --m_LockCount; }
    size_t GetBlockSize() const override { return kMemoryCacheBlockSize; }
    core::string GetSourceName() const override { return "MemoryStream"; }
    size_t GetSourceLength() const override { return m_Data.size(); }
    void* GetAddressOfMemory() override { return m_Data.data(); }

private:
    dynamic_array<uint8_t>& m_Data;
    int32_t m_LockCount = 0;
};

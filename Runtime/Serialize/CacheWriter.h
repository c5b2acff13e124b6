#pragma once

// Writing through fixed-size blocks: a CacheWriterBase is the sink (a byte array, or the
// block store of cloning); a CachedBlockWriter is the cursor the binary write transfer
// writes through, storing into its current block on the fast path and moving to the next
// block only at block ends. Used by one thread at a time.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Runtime/Core/Utilities/CoreString.h"

class CacheWriterBase
{
public:
    virtual ~CacheWriterBase() = default;

    // Ends the stream at that length; true on success.
    virtual bool FinishWriting(size_t totalByteCount) = 0;
    // Makes the block writable, creating it when needed.
    virtual void LockBlock(size_t blockIndex, uint8_t** blockStart, uint8_t** blockEnd) = 0;
    virtual void UnlockBlock(size_t blockIndex) = 0;
    virtual size_t GetBlockSize() const = 0;
    virtual core::string GetSourceName() const = 0;
    virtual size_t GetSourceLength() const = 0;
    // The base logs an error and returns null.
    virtual void* GetAddressOfMemory();
};

class CachedBlockWriter
{
public:
    CachedBlockWriter() = default;
    // Unlocks the block still held when CompleteWriting was not called.
    ~CachedBlockWriter();
    CachedBlockWriter(const CachedBlockWriter&) = delete;
    CachedBlockWriter& operator=(const CachedBlockWriter&) = delete;

    void InitWrite(CacheWriterBase& sink);
    size_t GetPosition() const
    {
        return static_cast<size_t>(m_Current - m_BlockStart) + m_BlockIndex * m_BlockSize;
    }
    void SetPosition(size_t position);
    // Unlocks the block and ends the sink's stream at the position.
    bool CompleteWriting();

    void Write(const void* source, size_t byteCount)
    {
        if (byteCount < static_cast<size_t>(m_BlockEnd - m_Current))
        {
            std::memcpy(m_Current, source, byteCount);
            m_Current += byteCount;
        }
        else
        {
            WriteLarge(source, byteCount);
        }
    }
    // A write of at most one block that reaches the current block's end; the cursor ends in
    // the next block.
    void WriteSlow(const void* source, size_t byteCount);
    // Zero bytes up to the next multiple of 4.
    void Align4();

    void WriteByte(uint8_t value) { WriteTyped(value); }
    void WriteUInt8(uint8_t value) { WriteTyped(value); }
    void WriteUInt16(uint16_t value) { WriteTyped(value); }
    void WriteSInt16(int16_t value) { WriteTyped(value); }
    void WriteSInt32(int32_t value) { WriteTyped(value); }
    void WriteUInt32(uint32_t value) { WriteTyped(value); }
    void WriteFloat(float value) { WriteTyped(value); }
    void Write8Bytes(uint64_t value) { WriteTyped(value); }
    template <class T> void WriteTyped(const T& value)
    {
        if (sizeof(T) < static_cast<size_t>(m_BlockEnd - m_Current))
        {
            std::memcpy(m_Current, &value, sizeof(T));
            m_Current += sizeof(T);
        }
        else
        {
            WriteSlow(&value, sizeof(T));
        }
    }

private:
    void WriteLarge(const void* source, size_t byteCount);

    static constexpr size_t kNoBlock = ~size_t(0);

    uint8_t* m_Current = nullptr;
    uint8_t* m_BlockStart = nullptr;
    uint8_t* m_BlockEnd = nullptr;
    size_t m_BlockIndex = kNoBlock;
    size_t m_BlockSize = 0;
    CacheWriterBase* m_Sink = nullptr;
};

#pragma once

// Reading through fixed-size blocks. A CacheReaderBase supplies blocks of a source (a file
// through a small block cache, memory blocks, one byte array); a CachedBlockReader is the
// cursor the binary read transfer reads through. The cursor copies from its current block
// on the fast path and falls back to the block-crossing path only at block ends. It carries
// the byte range of the object being read: a read outside it is logged once, reads as zero
// bytes, and stops the cursor, so a corrupt file cannot make a transfer routine read outside
// its object. Readers, writers and sources are used by one thread at a time.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Serialize/ResourceImage.h"

class CacheReaderBase
{
public:
    virtual ~CacheReaderBase() = default;

    // Copies bytes straight from the source, bypassing blocks.
    virtual void ReadRange(void* destination, size_t position, size_t byteCount) = 0;
    // Makes the block's bytes available: its first byte and one past its last valid byte
    // (the last block of a source is shorter; a block past the end is empty).
    virtual void LockBlock(size_t blockIndex, const uint8_t** blockStart, const uint8_t** blockEnd) = 0;
    virtual void UnlockBlock(size_t blockIndex) = 0;
    virtual size_t GetBlockSize() const = 0;
    // Names the source in messages.
    virtual core::string GetSourceName() const = 0;
    virtual size_t GetSourceLength() const = 0;
    // The whole source when it lies in memory. The base logs an error and returns null.
    virtual const void* GetAddressOfMemory();
};

// Reads [position, position + byteCount) of any source block by block. Bytes the source
// does not hold read as zeros.
void ReadFromCacher(CacheReaderBase& source, void* destination, size_t position, size_t byteCount);

class CachedBlockReader
{
public:
    CachedBlockReader() = default;
    // Unlocks the block still held when End was not called.
    ~CachedBlockReader();
    CachedBlockReader(const CachedBlockReader&) = delete;
    CachedBlockReader& operator=(const CachedBlockReader&) = delete;

    // Prepares reading the object that occupies [position, position + size) of the source.
    void InitRead(CacheReaderBase& source, size_t position, size_t size);
    void SetPosition(size_t position);
    size_t GetPosition() const
    {
        if (m_OutOfBounds)
            return m_FrozenPosition;
        return static_cast<size_t>(m_Current - m_BlockStart) + m_BlockIndex * m_BlockSize;
    }
    // Finishes reading: checks and returns the final position, unlocks the block.
    size_t End();

    void Read(void* destination, size_t byteCount)
    {
        if (Available() >= byteCount)
        {
            std::memcpy(destination, m_Current, byteCount);
            m_Current += byteCount;
        }
        else
        {
            ReadLarge(destination, byteCount);
        }
    }
    // A read of at most one block that crosses the current block's end.
    void ReadSlow(void* destination, size_t byteCount);
    void Skip(size_t byteCount);
    // Moves to the next multiple of 4 (blocks are multiples of 4 bytes).
    void Align4();

    uint32_t Read32() { return ReadTyped<uint32_t>(); }
    int32_t ReadInt32() { return ReadTyped<int32_t>(); }
    float ReadFloat() { return ReadTyped<float>(); }
    // Any non-zero byte is true.
    bool ReadBool() { return ReadTyped<uint8_t>() != 0; }
    uint16_t ReadUInt16() { return ReadTyped<uint16_t>(); }
    int16_t ReadSInt16() { return ReadTyped<int16_t>(); }
    template <class T> T ReadTyped()
    {
        T value;
        if (Available() >= sizeof(T))
        {
            std::memcpy(&value, m_Current, sizeof(T));
            m_Current += sizeof(T);
        }
        else
        {
            ReadSlow(&value, sizeof(T));
        }
        return value;
    }

    // False, after logging the corruption message once, when [position, position + count)
    // leaves the object or the source. From then on every read yields zero bytes and the
    // position stays where it is.
    bool CheckBounds(size_t position, size_t byteCount);
    bool IsOutOfBounds() const { return m_OutOfBounds; }
    // Bytes left between the position and the object's end.
    size_t GetBytesLeft() const;

    // The images attached to the file being read, and the one a read routine selects just
    // before reading a field kept in it.
    void SetResourceImageGroup(const ResourceImageGroup& group) { m_ResourceImageGroup = group; }
    const ResourceImageGroup& GetResourceImageGroup() const { return m_ResourceImageGroup; }
    void SetActiveResourceImage(ResourceImageGroup::Index index)
    {
        m_ActiveResourceImage = m_ResourceImageGroup.images[index];
    }
    void ClearActiveResourceImage() { m_ActiveResourceImage = nullptr; }
    const ResourceImage* GetActiveResourceImage() const { return m_ActiveResourceImage; }
    // The address of [offset, offset + size) in the active image; null, with an error,
    // without an active loaded image or when the range leaves the image.
    const uint8_t* GetResourceImageData(uint32_t offset, uint32_t size);

private:
    size_t Available() const { return static_cast<size_t>(m_BlockEnd - m_Current); }
    void ReadLarge(void* destination, size_t byteCount);
    // Copies [position, position + byteCount) through the blocks; the range is in bounds.
    void ReadBlocksAt(uint8_t* destination, size_t position, size_t byteCount);
    void LockCurrentBlock(size_t blockIndex);
    void UnlockCurrentBlock();
    // Stops the cursor where it is and makes every fast path fail.
    void SetOutOfBounds();

    static constexpr size_t kNoBlock = ~size_t(0);

    // The cursor never lies past the block end: the fast paths compare against it.
    const uint8_t* m_Current = nullptr;
    const uint8_t* m_BlockStart = nullptr;
    const uint8_t* m_BlockEnd = nullptr;
    CacheReaderBase* m_Source = nullptr;
    size_t m_BlockIndex = kNoBlock;
    size_t m_BlockSize = 0;
    // The object's bytes as positions in the source: [lower, upper).
    size_t m_LowerLimit = 0;
    size_t m_UpperLimit = 0;
    bool m_OutOfBounds = false;
    // The position once out of bounds.
    size_t m_FrozenPosition = 0;
    const ResourceImage* m_ActiveResourceImage = nullptr;
    ResourceImageGroup m_ResourceImageGroup;
};

/*
 * Moves a cursor over a source's blocks, holding at most one block locked at a time. InitRead sets
 * the object's range and locks the first block, reads that do not fit in the current block come
 * here to cross into the next ones, and End or the destructor releases the last lock. Changes of
 * block go through SetPosition, which checks the range first. The first failed check freezes the
 * cursor, after which reads deliver zeros until the next InitRead.
 */
#include "Runtime/Serialize/CacheReader.h"

#include <algorithm>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"

const void* CacheReaderBase::GetAddressOfMemory()
{
    ErrorString("GetAddressOfMemory called on CacheReaderBase which does not support it");
    return nullptr;
}

void ReadFromCacher(CacheReaderBase& source, void* destination, size_t position, size_t byteCount)
{
    if (byteCount == 0)
        return;
    uint8_t* const out = static_cast<uint8_t*>(destination);
    // Clearing first means that blocks shorter than expected simply leave zeros behind.
    std::memset(out, 0, byteCount);
    const size_t blockSize = source.GetBlockSize();
    const size_t end = position + byteCount;
    // With 256-byte blocks, 20 bytes at position 250 end at 270 and touch blocks 0 and 1. The end
    // - 1 keeps a range that stops exactly on a block boundary from locking the next block; it
    // relies on byteCount not being 0.
    for (size_t block = position / blockSize; block <= (end - 1) / blockSize; ++block)
    {
        const uint8_t* start = nullptr;
        const uint8_t* stop = nullptr;
        source.LockBlock(block, &start, &stop);
        const size_t blockPosition = block * blockSize;
        const size_t from = std::max(position, blockPosition);
        const size_t to = std::min(end, blockPosition + static_cast<size_t>(stop - start));
        if (from < to)
            std::memcpy(out + (from - position), start + (from - blockPosition), to - from);
        source.UnlockBlock(block);
    }
}

CachedBlockReader::~CachedBlockReader()
{
    UnlockCurrentBlock();
}

void CachedBlockReader::InitRead(CacheReaderBase& source, size_t position, size_t size)
{
    // The old block has to be released while m_Source still names the source it was locked in.
    UnlockCurrentBlock();
    m_Source = &source;
    m_BlockSize = source.GetBlockSize();
    m_LowerLimit = position;
    m_UpperLimit = position + size;
    m_OutOfBounds = false;
    m_Current = m_BlockStart = m_BlockEnd = nullptr;
    // This comes last because the bounds check inside uses the source, the limits and the cleared
    // flag set above. If the position is rejected, the three pointers stay null, so nothing is
    // available to the fast paths.
    SetPosition(position);
}

void CachedBlockReader::LockCurrentBlock(size_t blockIndex)
{
    const uint8_t* start = nullptr;
    const uint8_t* end = nullptr;
    m_Source->LockBlock(blockIndex, &start, &end);
    m_BlockIndex = blockIndex;
    // Every block ends at the object's end, so even the fast paths cannot read past it.
    const size_t blockPosition = blockIndex * m_BlockSize;
    // An object ending at 600 leaves 88 bytes of the 256-byte block that starts at 512. The
    // unsigned subtraction relies on SetPosition having checked that the block does not start
    // beyond the upper limit.
    if (m_UpperLimit - blockPosition < static_cast<size_t>(end - start))
        end = start + (m_UpperLimit - blockPosition);
    m_BlockStart = start;
    m_BlockEnd = end;
}

void CachedBlockReader::UnlockCurrentBlock()
{
    // Makes a repeated call harmless, so InitRead, End and the destructor can all call this
    // without unlocking a block twice.
    if (m_BlockIndex == kNoBlock)
        return;
    m_Source->UnlockBlock(m_BlockIndex);
    m_BlockIndex = kNoBlock;
}

void CachedBlockReader::SetPosition(size_t position)
{
    // A count of 0 lets the cursor rest exactly on the object's end, which is where a complete
    // read finishes.
    if (!CheckBounds(position, 0))
        return;
    const size_t blockIndex = position / m_BlockSize;
    if (blockIndex != m_BlockIndex)
    {
        UnlockCurrentBlock();
        LockCurrentBlock(blockIndex);
    }
    m_Current = m_BlockStart + (position - blockIndex * m_BlockSize);
}

size_t CachedBlockReader::End()
{
    const size_t position = GetPosition();
    CheckBounds(position, 0);
    UnlockCurrentBlock();
    return position;
}

void CachedBlockReader::SetOutOfBounds()
{
    // Taken before the flag is set, because GetPosition returns m_FrozenPosition once it is.
    // Without a locked block there is no position to compute, so the lower limit stands in.
    m_FrozenPosition = m_BlockIndex == kNoBlock ? m_LowerLimit : GetPosition();
    m_OutOfBounds = true;
    // Leaves Available() at 0, so the inline reads fall through to the checked paths. The block
    // itself stays locked until End, InitRead or the destructor.
    m_BlockEnd = m_Current;
}

bool CachedBlockReader::CheckBounds(size_t position, size_t byteCount)
{
    // Keeps a reader that has already failed from logging again on each later read.
    if (m_OutOfBounds)
        return false;
    const size_t end = position + byteCount;
    const size_t length = m_Source->GetSourceLength();
    const char* const kMessage =
        "The file '%s' is corrupted! Remove it and launch vexel again!\n[Position out of bounds! %zu %s %zu]";
    bool inBounds = true;
    if (end > length)
    {
        ErrorString(Format(kMessage, m_Source->GetSourceName().c_str(), end, ">", length));
        inBounds = false;
    }
    // For an object at [100, 200), 8 bytes at 196 end at 204 and fail here even if the source goes
    // on.
    if (end > m_UpperLimit)
    {
        ErrorString(Format(kMessage, m_Source->GetSourceName().c_str(), end, ">", m_UpperLimit));
        inBounds = false;
    }
    if (position < m_LowerLimit)
    {
        ErrorString(Format(kMessage, m_Source->GetSourceName().c_str(), position, "<", m_LowerLimit));
        inBounds = false;
    }
    if (!inBounds)
        SetOutOfBounds();
    return inBounds;
}

size_t CachedBlockReader::GetBytesLeft() const
{
    const size_t position = GetPosition();
    return m_OutOfBounds || position >= m_UpperLimit ? 0 : m_UpperLimit - position;
}

void CachedBlockReader::ReadBlocksAt(uint8_t* destination, size_t position, size_t byteCount)
{
    while (byteCount > 0)
    {
        // Moves on to the next block once the previous piece has used up the current one: with
        // 256-byte blocks, 20 bytes at 250 are copied as 6 and then 14.
        SetPosition(position);
        const size_t piece = std::min(byteCount, Available());
        if (piece == 0)
        {
            // A source that holds fewer bytes than it claims.
            std::memset(destination, 0, byteCount);
            return;
        }
        std::memcpy(destination, m_Current, piece);
        m_Current += piece;
        destination += piece;
        position += piece;
        byteCount -= piece;
    }
}

void CachedBlockReader::ReadSlow(void* destination, size_t byteCount)
{
    if (byteCount > m_BlockSize)
    {
        ReadLarge(destination, byteCount);
        return;
    }
    const size_t position = GetPosition();
    if (!CheckBounds(position, byteCount))
    {
        // ReadTyped passes an uninitialized value, so a failed read must still fill the
        // destination.
        std::memset(destination, 0, byteCount);
        return;
    }
    ReadBlocksAt(static_cast<uint8_t*>(destination), position, byteCount);
}

void CachedBlockReader::ReadLarge(void* destination, size_t byteCount)
{
    size_t position = GetPosition();
    // The whole range is checked before any byte is copied, so a read that does not fit yields
    // only zeros, not a partial result.
    if (!CheckBounds(position, byteCount))
    {
        std::memset(destination, 0, byteCount);
        return;
    }
    uint8_t* out = static_cast<uint8_t*>(destination);

    // The rest of the first block through the cache.
    const size_t offsetInBlock = position % m_BlockSize;
    // With 256-byte blocks, 600 bytes at position 250 split into a head of 6, two whole blocks
    // (512 bytes) from 256, and a tail of 82 from 768.
    if (offsetInBlock != 0)
    {
        const size_t head = std::min(byteCount, m_BlockSize - offsetInBlock);
        ReadBlocksAt(out, position, head);
        out += head;
        position += head;
        byteCount -= head;
    }

    // Whole blocks straight from the source, leaving the cache alone.
    const size_t wholeBytes = byteCount / m_BlockSize * m_BlockSize;
    if (wholeBytes > 0)
    {
        m_Source->ReadRange(out, position, wholeBytes);
        out += wholeBytes;
        position += wholeBytes;
        byteCount -= wholeBytes;
    }

    // ReadRange does not move the cursor. The tail copy repositions it; without a tail it has to
    // be moved past the whole blocks explicitly.
    if (byteCount > 0)
        ReadBlocksAt(out, position, byteCount);
    else
        SetPosition(position);
}

void CachedBlockReader::Skip(size_t byteCount)
{
    // A skip within the block needs no check because the block end is already cut to the object's
    // end. A longer one goes through SetPosition, and if it leaves the object the cursor stays put
    // and freezes.
    if (Available() >= byteCount)
        m_Current += byteCount;
    else
        SetPosition(GetPosition() + byteCount);
}

void CachedBlockReader::Align4()
{
    if (m_OutOfBounds)
        return;
    const size_t offset = static_cast<size_t>(m_Current - m_BlockStart);
    // Rounding the offset within the block equals rounding the position only because blocks start
    // at multiples of 4: offset 13 becomes 16. Padding must lie inside the object too; aligning at
    // the end of a 10-byte object at position 0 asks for 12 and goes out of bounds.
    const size_t aligned = (offset + 3) & ~size_t(3);
    if (aligned - offset <= Available())
        m_Current = m_BlockStart + aligned;
    else
        SetPosition(GetPosition() + (aligned - offset));
}

const uint8_t* CachedBlockReader::GetResourceImageData(uint32_t offset, uint32_t size)
{
    const core::string name = m_Source != nullptr ? m_Source->GetSourceName() : core::string();
    const ResourceImage* image = m_ActiveResourceImage;
    if (image == nullptr || image->GetData() == nullptr)
    {
        ErrorString(Format("Resource image for '%s' couldn't be loaded!", name.c_str()));
        return nullptr;
    }
    // The sum is taken in 64 bits: offset 0xFFFFFFF0 plus size 0x20 would wrap to 0x10 in 32 bits
    // and pass.
    if (uint64_t(offset) + size > image->GetSize())
    {
        ErrorString(Format("Resource image for '%s' holds %u bytes, too few for %u bytes at offset %u",
                           name.c_str(), image->GetSize(), size, offset));
        return nullptr;
    }
    return image->GetData() + offset;
}

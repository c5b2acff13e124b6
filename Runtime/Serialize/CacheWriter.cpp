/*
 * Writes a byte stream into a sink through one locked block at a time. InitWrite must come first,
 * as it locks block 0; SetPosition then swaps the held block for another when the position leaves
 * it. WriteLarge cuts a long write into pieces small enough for WriteSlow to split over one block
 * end. CompleteWriting releases the block and gives the sink the final length.
 */
#include "Runtime/Serialize/CacheWriter.h"

#include <algorithm>

#include "Runtime/Core/Logging/LogAssert.h"

void* CacheWriterBase::GetAddressOfMemory()
{
    ErrorString("GetAddressOfMemory called on CacheWriterBase which does not support it");
    return nullptr;
}

CachedBlockWriter::~CachedBlockWriter()
{
    if (m_BlockIndex != kNoBlock)
        m_Sink->UnlockBlock(m_BlockIndex);
}

void CachedBlockWriter::InitWrite(CacheWriterBase& sink)
{
    m_Sink = &sink;
    m_BlockSize = sink.GetBlockSize();
    m_BlockIndex = 0;
    sink.LockBlock(0, &m_BlockStart, &m_BlockEnd);
    m_Current = m_BlockStart;
}

void CachedBlockWriter::SetPosition(size_t position)
{
    const size_t blockIndex = position / m_BlockSize;
    if (blockIndex != m_BlockIndex)
    {
        m_Sink->UnlockBlock(m_BlockIndex);
        m_BlockIndex = blockIndex;
        m_Sink->LockBlock(blockIndex, &m_BlockStart, &m_BlockEnd);
    }
    m_Current = m_BlockStart + (position - blockIndex * m_BlockSize);
}

bool CachedBlockWriter::CompleteWriting()
{
    // Taken first, because GetPosition needs the block index that is cleared below.
    const size_t position = GetPosition();
    m_Sink->UnlockBlock(m_BlockIndex);
    m_BlockIndex = kNoBlock;
    return m_Sink->FinishWriting(position);
}

void CachedBlockWriter::WriteSlow(const void* source, size_t byteCount)
{
    const uint8_t* in = static_cast<const uint8_t*>(source);
    const size_t position = GetPosition();
    const size_t fits = std::min(byteCount, static_cast<size_t>(m_BlockEnd - m_Current));
    std::memcpy(m_Current, in, fits);
    // With 256-byte blocks, 10 bytes at position 250 put 6 here; moving to 260 locks block 1,
    // whose start takes the other 4.
    SetPosition(position + byteCount);
    std::memcpy(m_BlockStart, in + fits, byteCount - fits);
}

void CachedBlockWriter::WriteLarge(const void* source, size_t byteCount)
{
    const uint8_t* in = static_cast<const uint8_t*>(source);
    while (byteCount > 0)
    {
        const size_t piece = std::min(byteCount, m_BlockSize);
        WriteSlow(in, piece);
        in += piece;
        byteCount -= piece;
    }
}

void CachedBlockWriter::Align4()
{
    // Counts from the block start, which matches stream alignment when the block size is a
    // multiple of 4.
    while ((m_Current - m_BlockStart) % 4 != 0)
        WriteByte(0);
}

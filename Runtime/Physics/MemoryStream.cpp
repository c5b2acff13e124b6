/*
 * Serves the kit as a byte stream, either over a caller's data or over a buffer of its own. Reads
 * copy from the read position; writes append at m_WriteSize and call Grow for room, which also
 * moves a stream off given data into an owned buffer.
 */
#include "Runtime/Physics/MemoryStream.h"

#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"

namespace
{
constexpr size_t kStreamAlignment = 16;
constexpr uint32_t kGrowth = 4096;

uint8_t* AllocateStreamBuffer(uint32_t size)
{
    return static_cast<uint8_t*>(AllocateWithLabel(size, kMemFile, kStreamAlignment, __FILE__, __LINE__));
}
} // namespace

// The const_cast does not lead to writes into the caller's data: storeBuffer switches to an owned
// buffer first. The data is not copied here, so it must outlive its use by the stream.
MemoryStream::MemoryStream(const void* data, uint32_t length)
    : m_Capacity(data != nullptr ? length : 0), m_GivenSize(m_Capacity),
      m_Buffer(static_cast<uint8_t*>(const_cast<void*>(data)))
{
}

MemoryStream::MemoryStream(uint32_t capacity)
    : m_OwnsBuffer(true), m_Capacity(capacity), m_Buffer(AllocateStreamBuffer(capacity))
{
}

MemoryStream::~MemoryStream()
{
    if (m_OwnsBuffer)
        FreeWithLabel(m_Buffer, kMemFile);
}

bool MemoryStream::readBuffer(void* destination, uint32_t length)
{
    // Summed in 64 bits so a large length cannot wrap. A read that does not fit copies nothing and
    // leaves the position alone.
    if (uint64_t(m_ReadPosition) + length > GetDataSize())
        return false;
    if (length != 0)
        std::memcpy(destination, m_Buffer + m_ReadPosition, length);
    m_ReadPosition += length;
    return true;
}

bool MemoryStream::Grow(uint32_t length)
{
    // A length of 100 adds 4096 bytes and one of 5000 adds 10000, so the added room always exceeds
    // the length.
    const uint64_t growth = length > kGrowth ? uint64_t(length) * 2 : kGrowth;
    const uint64_t capacity = uint64_t(m_Capacity) + growth;
    if (capacity > UINT32_MAX)
        return false;
    uint8_t* buffer = AllocateStreamBuffer(static_cast<uint32_t>(capacity));
    if (buffer == nullptr)
        return false;
    // Bytes over given data are all kept: they may still be read.
    const uint32_t kept = m_OwnsBuffer ? m_WriteSize : m_Capacity;
    if (kept != 0)
        std::memcpy(buffer, m_Buffer, kept);
    if (m_OwnsBuffer)
        FreeWithLabel(m_Buffer, kMemFile);
    m_Buffer = buffer;
    m_Capacity = static_cast<uint32_t>(capacity);
    m_OwnsBuffer = true;
    return true;
}

PhysKit::Stream& MemoryStream::storeBuffer(const void* source, uint32_t length)
{
    if (uint64_t(m_WriteSize) + length > UINT32_MAX)
    {
        ErrorString("A memory stream cannot hold more than 4 GiB.");
        return *this;
    }
    // The 32-bit sum cannot wrap after the check above. A write that would exactly fill the buffer
    // grows it too: 4000 bytes plus 96 in a capacity of 4096 gives 8192.
    if ((!m_OwnsBuffer || m_WriteSize + length >= m_Capacity) && !Grow(length))
    {
        ErrorString("A memory stream could not grow.");
        return *this;
    }
    if (length != 0)
        std::memcpy(m_Buffer + m_WriteSize, source, length);
    m_WriteSize += length;
    return *this;
}

#include "Runtime/Serialize/BinaryReadTransfer.h"

#include <algorithm>

size_t BinaryReadTransfer::ReadElementCount(size_t minimumElementBytes)
{
    const int32_t count = m_Cache.ReadInt32();
    if (count == 0)
        return 0;
    // Checking the bytes the elements need at least logs a count that cannot fit, negative
    // ones included, with the reader's own corruption message.
    const size_t needed = size_t(uint32_t(count)) * std::max<size_t>(1, minimumElementBytes);
    if (!m_Cache.CheckBounds(m_Cache.GetPosition(), needed))
        return 0;
    return static_cast<size_t>(count);
}

void BinaryReadTransfer::TransferTypelessDataHeader(uint32_t* byteCount, const char*, TransferMetaFlags)
{
    *byteCount = m_Cache.Read32();
    if (*byteCount > 0 && !m_Cache.CheckBounds(m_Cache.GetPosition(), *byteCount))
        *byteCount = 0;
}

void BinaryReadTransfer::TransferTypelessData(uint32_t byteCount, void* data)
{
    if (byteCount == 0)
        return;
    if (data != nullptr)
        m_Cache.Read(data, byteCount);
    else
        m_Cache.Skip(byteCount);
    m_Cache.Align4();
}

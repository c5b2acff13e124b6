/*
 * Packs values into a growing byte buffer bit by bit and unpacks them from the same object. Writes
 * continue at m_BitsUsed and reads at m_ReadBit, so the two positions move independently, and a
 * reader must ask for fields in the order and widths they were written. Integer and float reads go
 * through ReadBits, which checks the remaining length before PeekBits extracts the bits.
 */
#include "Runtime/Network/Peer/BitStream.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"
#include <algorithm>

namespace
{
// The words a write stores and a read loads reach this far past the last byte.
constexpr size_t kPadding = 8;
constexpr size_t kMaxStreamBytes = 0x7FFFFFFF;
} // namespace

BitStream::BitStream() : m_Data(kMemNetwork)
{
    m_Data.resize_initialized(kPadding * 4, 0);
    m_Bytes = m_Data.data();
    m_Capacity = m_Data.size();
}

BitStream::BitStream(const void* data, size_t byteCount) : m_Data(kMemNetwork)
{
    // The storage counts its bytes in 32 bits; no message comes near that.
    if (byteCount > kMaxStreamBytes)
    {
        ErrorString(Format("A network stream of %zu bytes is too long to read.", byteCount));
        byteCount = 0;
    }
    m_Data.resize_initialized(byteCount + kPadding, 0);
    if (byteCount != 0)
        std::memcpy(m_Data.data(), data, byteCount);
    m_BitsUsed = static_cast<uint64_t>(byteCount) * 8;
    m_Bytes = m_Data.data();
    m_Capacity = m_Data.size();
}

// Takes the total bits to hold, not the bits to add. Growth at least doubles, so a run of small
// writes seldom copies the buffer: with 32 bytes held, 256 bits need 32 + 8 = 40 and get 64.
void BitStream::Reserve(uint64_t bits)
{
    const size_t needed = static_cast<size_t>((bits + 7) / 8) + kPadding;
    if (needed <= m_Data.size())
        return;
    m_Data.resize_initialized(std::max<size_t>(needed, size_t{m_Data.size()} * 2), 0);
    // The resize may move the storage, and AppendBits writes through this cached pointer.
    m_Bytes = m_Data.data();
    m_Capacity = m_Data.size();
}

void BitStream::Reset()
{
    // AppendBits ORs the tail into the next word, so old bits left here would corrupt the first
    // byte written.
    m_Tail = 0;
    m_BitsUsed = 0;
    m_ReadBit = 0;
}

void BitStream::WriteFloat(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    WriteUInt32(bits);
}

void BitStream::WriteBytes(const void* data, size_t count)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    // On a byte boundary the tail is zero, and whole bytes keep it zero, so the block copy need
    // not touch m_Tail.
    if ((m_BitsUsed & 7) == 0)
    {
        Reserve(m_BitsUsed + static_cast<uint64_t>(count) * 8);
        if (count != 0)
            std::memcpy(m_Data.data() + (m_BitsUsed >> 3), bytes, count);
        m_BitsUsed += static_cast<uint64_t>(count) * 8;
        return;
    }
    for (size_t i = 0; i < count; ++i)
        AppendBits(bytes[i], 8);
}

void BitStream::WriteString(const char* text, size_t length)
{
    const size_t kept = std::min<size_t>(length, kMaxStringLength);
    WriteBits(kept, kStringLengthBits);
    WriteBytes(text, kept);
}

uint64_t BitStream::PeekBits(uint64_t bit, uint32_t count) const
{
    // count is 1 to 32 (ReadBits splits longer fields), so the field lies within the one word
    // loaded at its first byte.
    const uint64_t word = LoadBigEndian64(m_Data.data() + (bit >> 3));
    // The left shift drops the bits before the field, the right shift those after it: bit 13 with
    // count 8 loads at byte 1 and shifts by 5, then 56. A count of 0 would shift by 64, which is
    // undefined, so ReadBits handles it earlier.
    return (word << (bit & 7)) >> (64 - count);
}

bool BitStream::ReadBits(uint64_t& value, uint32_t count)
{
    if (count > 64 || GetNumberOfUnreadBits() < count)
        return false;
    if (count == 0)
    {
        value = 0;
        return true;
    }
    // Above 32 bits the high part comes first, as WriteBits lays it out: a 40-bit field is 8 high
    // bits, then 32 low ones.
    uint64_t result;
    if (count > 32)
        result = (PeekBits(m_ReadBit, count - 32) << 32) | PeekBits(m_ReadBit + count - 32, 32);
    else
        result = PeekBits(m_ReadBit, count);
    m_ReadBit += count;
    value = result;
    return true;
}

bool BitStream::ReadBit(bool& bit)
{
    uint64_t value;
    if (!ReadBits(value, 1))
        return false;
    bit = value != 0;
    return true;
}

template <typename T> static bool ReadField(BitStream& stream, T& value, uint32_t count)
{
    uint64_t bits;
    if (!stream.ReadBits(bits, count))
        return false;
    value = static_cast<T>(bits);
    return true;
}

bool BitStream::ReadUInt8(uint8_t& value)
{
    return ReadField(*this, value, 8);
}

bool BitStream::ReadUInt16(uint16_t& value)
{
    return ReadField(*this, value, 16);
}

bool BitStream::ReadUInt32(uint32_t& value)
{
    return ReadField(*this, value, 32);
}

bool BitStream::ReadUInt64(uint64_t& value)
{
    return ReadBits(value, 64);
}

bool BitStream::ReadFloat(float& value)
{
    uint32_t bits;
    if (!ReadUInt32(bits))
        return false;
    std::memcpy(&value, &bits, sizeof(value));
    return true;
}

bool BitStream::ReadBytes(void* data, size_t count)
{
    // Dividing the unread bits instead of multiplying count keeps a huge count from overflowing
    // past the check.
    if (GetNumberOfUnreadBits() / 8 < count)
        return false;
    uint8_t* bytes = static_cast<uint8_t*>(data);
    if ((m_ReadBit & 7) == 0)
    {
        if (count != 0)
            std::memcpy(bytes, m_Data.data() + (m_ReadBit >> 3), count);
    }
    else
    {
        for (size_t i = 0; i < count; ++i)
            bytes[i] = static_cast<uint8_t>(PeekBits(m_ReadBit + i * 8, 8));
    }
    m_ReadBit += static_cast<uint64_t>(count) * 8;
    return true;
}

bool BitStream::ReadString(core::string& text)
{
    const uint64_t start = m_ReadBit;
    uint64_t length;
    // Thirteen bits can carry up to 8191, so the length must be checked before it is used on the
    // 4096-byte buffer. A later test can fail with the length already consumed, hence the return
    // to start.
    if (!ReadBits(length, kStringLengthBits) || length > kMaxStringLength ||
        GetNumberOfUnreadBits() / 8 < length)
    {
        m_ReadBit = start;
        return false;
    }
    char buffer[kMaxStringLength];
    ReadBytes(buffer, static_cast<size_t>(length));
    text.assign(buffer, static_cast<size_t>(length));
    return true;
}

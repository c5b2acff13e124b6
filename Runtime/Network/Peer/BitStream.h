#pragma once
// A stream of bits for the network's messages, written and read through one object.
// Bits go most significant first; a field of n bits is the low n bits of its value
// (right-aligned), and the multi-byte integers and floats are big-endian. A stream built
// from a peer's bytes is outside data: every read checks what remains, and a read that does
// not fit fails, leaving the variable unchanged and the read position where it was.
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include <cstddef>
#include <cstdint>
#include <cstring>

class BitStream
{
public:
    // The longest string the string coder carries, in bytes; longer ones are cut.
    static constexpr uint32_t kMaxStringLength = 4096;
    static constexpr uint32_t kStringLengthBits = 13;

    BitStream();
    // A stream to read: a copy of the bytes, all of them unread.
    BitStream(const void* data, size_t byteCount);

    // Field writes: count is 0 to 64; the value's bits above count are ignored.
    void WriteBits(uint64_t value, uint32_t count);
    void Write0() { WriteBits(0, 1); }
    void Write1() { WriteBits(1, 1); }
    void WriteBit(bool bit) { WriteBits(bit ? 1 : 0, 1); }
    void WriteUInt8(uint8_t value) { WriteBits(value, 8); }
    void WriteUInt16(uint16_t value) { WriteBits(value, 16); }
    void WriteUInt32(uint32_t value) { WriteBits(value, 32); }
    void WriteUInt64(uint64_t value) { WriteBits(value, 64); }
    void WriteFloat(float value);
    void WriteBytes(const void* data, size_t count);
    // A 13-bit length (at most kMaxStringLength) and that many UTF-8 bytes.
    void WriteString(const char* text, size_t length);

    // Field reads: false, with the variable and the read position untouched, when fewer
    // bits remain than the field needs.
    bool ReadBits(uint64_t& value, uint32_t count);
    bool ReadBit(bool& bit);
    bool ReadUInt8(uint8_t& value);
    bool ReadUInt16(uint16_t& value);
    bool ReadUInt32(uint32_t& value);
    bool ReadUInt64(uint64_t& value);
    bool ReadFloat(float& value);
    bool ReadBytes(void* data, size_t count);
    // Fails on a length past kMaxStringLength as on a short stream.
    bool ReadString(core::string& text);

    uint64_t GetNumberOfBitsUsed() const { return m_BitsUsed; }
    uint64_t GetNumberOfUnreadBits() const { return m_BitsUsed - m_ReadBit; }
    uint64_t GetReadOffset() const { return m_ReadBit; }
    // Moves the read position; past the end it stops at the end.
    void SetReadOffset(uint64_t bit) { m_ReadBit = bit < m_BitsUsed ? bit : m_BitsUsed; }
    size_t GetNumberOfBytesUsed() const { return static_cast<size_t>((m_BitsUsed + 7) / 8); }
    // The written bytes; the bits of the last byte past the end are zero.
    const uint8_t* GetData() const { return m_Data.data(); }
    // Empties the stream, keeping its storage.
    void Reset();

private:
    // Writes up to 32 bits at the end (WriteBits splits longer fields).
    void AppendBits(uint64_t value, uint32_t count);
    uint64_t PeekBits(uint64_t bit, uint32_t count) const;
    void Reserve(uint64_t bits);

    // Always at least eight bytes past the last written byte, so a write stores a whole
    // 64-bit word and a read loads one. The bits of the last byte past the end are zero;
    // the bytes after it are left over from before a Reset and never read as data.
    dynamic_array<uint8_t> m_Data;
    uint8_t* m_Bytes = nullptr; // m_Data's storage and its size, kept for the writes
    size_t m_Capacity = 0;
    uint64_t m_BitsUsed = 0;
    uint64_t m_ReadBit = 0;
    // The bits of the last, partial byte, at the top of the word (zero when none).
    uint64_t m_Tail = 0;
};

inline uint64_t LoadBigEndian64(const uint8_t* bytes)
{
    uint64_t word;
    std::memcpy(&word, bytes, sizeof(word));
    return __builtin_bswap64(word);
}

inline void BitStream::AppendBits(uint64_t value, uint32_t count)
{
    const uint64_t bitsUsed = m_BitsUsed;
    const uint64_t byte = bitsUsed >> 3;
    const uint32_t offset = static_cast<uint32_t>(bitsUsed & 7);
    if (byte + 8 >= m_Capacity)
        Reserve(bitsUsed + 64);
    uint8_t* at = m_Bytes + byte;
    // The partial byte's bits come from the register, not from memory just stored to; the
    // rest of the word after the new field is zero.
    const uint64_t word = m_Tail | (count == 0 ? 0 : (value << (64 - count)) >> offset);
    // Two 32-bit stores: a store of this type cannot alias the 64-bit and pointer members,
    // so they stay in registers across a run of writes.
    struct __attribute__((packed)) UnalignedWord
    {
        uint32_t value;
    };
    reinterpret_cast<UnalignedWord*>(at)->value = __builtin_bswap32(static_cast<uint32_t>(word >> 32));
    reinterpret_cast<UnalignedWord*>(at + 4)->value = __builtin_bswap32(static_cast<uint32_t>(word));
    // The word holds nothing below the field: shifting out the whole bytes leaves exactly the
    // new partial byte's bits at the top (none when the field ends on a byte).
    const uint32_t end = offset + count; // at most 39
    m_Tail = word << (end & ~7u);
    m_BitsUsed = bitsUsed + count;
}

inline void BitStream::WriteBits(uint64_t value, uint32_t count)
{
    if (count > 32)
    {
        AppendBits(value >> 32, count - 32);
        count = 32;
    }
    AppendBits(value, count);
}

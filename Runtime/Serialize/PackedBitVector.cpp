/*
 * Packs floats, integers and quaternions into bit streams and unpacks them again. The pack methods
 * choose a bit size, let Size allocate a zeroed array and append codes with BitWriter. The unpack
 * methods first test the vector with Fits, because the readers below them do no bounds checks on
 * the item count, and then run ForEachCode or, for quaternions, BitReader. Writer and readers must
 * agree on bit order and on the width of each code.
 */
#include "Runtime/Serialize/PackedBitVector.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"

namespace
{
// Rounds up to whole bytes: 3 items of 5 bits are 15 bits, (15 + 7) / 8 = 2 bytes. The product is
// formed in 64 bits, so a large loaded item count cannot wrap to a small size.
uint64_t BytesFor(uint32_t itemCount, uint32_t bitSize)
{
    return (uint64_t(bitSize) * itemCount + 7) / 8;
}

// 2^bits - 1 as an unsigned 32-bit value (0xFFFFFFFF for 32 bits).
uint32_t Scale(uint32_t bits)
{
    return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1u;
}

// Appends values to a zero-filled stream.
class BitWriter
{
public:
    explicit BitWriter(uint8_t* data) : m_Data(data) {}
    // Splits the value at byte boundaries, low bits first. With m_Bit at 3, a 9-bit value puts its
    // low 5 bits into the top of byte 0 and the other 4 into the bottom of byte 1. Bits are ORed
    // in, so the target bytes must start as zero, and the caller must have sized the array.
    void Write(uint32_t value, uint32_t bits)
    {
        uint64_t v = uint64_t(value) & Scale(bits);
        while (bits != 0)
        {
            const uint32_t shift = m_Bit & 7;
            const uint32_t take = std::min(bits, 8 - shift);
            m_Data[m_Bit >> 3] |= uint8_t((v & ((1u << take) - 1)) << shift);
            v >>= take;
            bits -= take;
            m_Bit += take;
        }
    }

private:
    uint8_t* m_Data;
    uint64_t m_Bit = 0;
};

// Reads values of a stream whose byte count the caller has checked.
class BitReader
{
public:
    BitReader(const uint8_t* data, uint64_t bit) : m_Data(data), m_Bit(bit) {}
    // Mirrors BitWriter::Write: each piece taken from a byte is shifted up by the number of bits
    // already collected.
    uint32_t Read(uint32_t bits)
    {
        uint64_t value = 0;
        uint32_t got = 0;
        while (got < bits)
        {
            const uint32_t shift = m_Bit & 7;
            const uint32_t take = std::min(bits - got, 8 - shift);
            value |= uint64_t((m_Data[m_Bit >> 3] >> shift) & ((1u << take) - 1)) << got;
            got += take;
            m_Bit += take;
        }
        return uint32_t(value);
    }

private:
    const uint8_t* m_Data;
    uint64_t m_Bit;
};

// Reads consecutive codes of one bit size from a stream whose byte count the caller has
// checked: whole bytes for 8 and 16 bits on a byte boundary, else one unaligned 64-bit load
// per code while eight bytes remain, and the bit-by-bit reader for the stream's tail.
class CodeReader
{
public:
    CodeReader(const uint8_t* data, size_t byteCount, uint64_t bit, uint32_t bits)
        : m_Data(data), m_ByteCount(byteCount), m_Bit(bit), m_Bits(bits), m_Mask(Scale(bits))
    {
    }
    uint32_t Read()
    {
        const uint64_t byte = m_Bit >> 3;
        const uint32_t shift = uint32_t(m_Bit & 7);
        uint32_t value;
        // The wide load needs eight whole bytes from the code's first byte on. Nearer to the end
        // it would read past the array, so BitReader takes over and touches only the bytes the
        // code occupies.
        if (byte + 8 <= m_ByteCount)
        {
            uint64_t word;
            std::memcpy(&word, m_Data + byte, sizeof(word));
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
            word = __builtin_bswap64(word);
#endif
            // A code starts at most 7 bits into the word and is at most 32 bits long, so 39 bits
            // are enough and one load holds it whole.
            value = uint32_t((word >> shift) & m_Mask);
        }
        else
            value = BitReader(m_Data, m_Bit).Read(m_Bits);
        m_Bit += m_Bits;
        return value;
    }

private:
    const uint8_t* m_Data;
    size_t m_ByteCount;
    uint64_t m_Bit;
    uint32_t m_Bits;
    uint64_t m_Mask;
};

// Calls write(i, code) for count codes of the given bit size from firstBit on.
template <class Write>
void ForEachCode(const dynamic_array<uint8_t>& data, uint64_t firstBit, uint32_t bits, uint32_t count,
                 Write write)
{
    const uint8_t* bytes = data.data();
    if ((firstBit & 7) == 0 && bits == 8)
    {
        const uint8_t* from = bytes + (firstBit >> 3);
        for (uint32_t i = 0; i < count; ++i)
            write(i, uint32_t(from[i]));
        return;
    }
    if ((firstBit & 7) == 0 && bits == 16)
    {
        const uint8_t* from = bytes + (firstBit >> 3);
        // Low byte first, which is the same value the bit reader would assemble from these 16
        // bits.
        for (uint32_t i = 0; i < count; ++i)
            write(i, uint32_t(from[2 * i]) | uint32_t(from[2 * i + 1]) << 8);
        return;
    }
    CodeReader reader(bytes, data.size(), firstBit, bits);
    for (uint32_t i = 0; i < count; ++i)
        write(i, reader.Read());
}

void Size(dynamic_array<uint8_t>& data, uint32_t itemCount, uint32_t bitSize)
{
    data.resize_initialized(size_t(BytesFor(itemCount, bitSize)), 0);
    // Clears the whole array, including bytes left from an earlier pack, because BitWriter only
    // sets bits.
    if (!data.empty())
        std::memset(data.data(), 0, data.size());
}
// The largest value fixes the width for all items. For 3, 9, 4 the largest is 9, which needs 4
// bits, so 12 bits go into 2 bytes. If every value is 0 the width is 0: the item count is kept and
// no bytes are stored.
template <class T> void PackIntegers(PackedIntVector& vector, const T* values, uint32_t count)
{
    uint32_t largest = 0;
    for (uint32_t i = 0; i < count; ++i)
        largest = std::max<uint32_t>(largest, values[i]);
    const uint32_t bits = uint32_t(PackedBitVector::BitsFor(largest));
    vector.m_NumItems = count;
    vector.m_BitSize = uint8_t(bits);
    Size(vector.m_Data, count, bits);
    if (bits == 0)
        return;
    BitWriter writer(vector.m_Data.data());
    for (uint32_t i = 0; i < count; ++i)
        writer.Write(values[i], bits);
}
} // namespace

bool PackedBitVector::Fits(uint32_t itemCount, uint32_t bitSize, size_t byteCount)
{
    // The limit of 32 is tested first, as Scale and the readers handle no wider code. A bit size
    // of 0 needs no bytes.
    return bitSize <= 32 && BytesFor(itemCount, bitSize) <= byteCount;
}

void RefuseUnfitPackedVector(uint32_t& numItems, uint8_t& bitSize, dynamic_array<uint8_t>& data)
{
    if (PackedBitVector::Fits(numItems, bitSize, data.size()))
        return;
    if (bitSize > 32)
        ErrorString(
            Format("A packed bit vector of %u items has a bit size of %u, more than 32; it is read as "
                   "empty",
                   numItems, unsigned(bitSize)));
    else
        ErrorString(Format("A packed bit vector of %u items of %u bits holds %zu bytes, fewer than the %llu "
                           "they need; it is read as empty",
                           numItems, unsigned(bitSize), size_t(data.size()),
                           static_cast<unsigned long long>(BytesFor(numItems, bitSize))));
    // Count, size and bytes are reset together, so the emptied vector passes Fits in later unpack
    // calls.
    numItems = 0;
    bitSize = 0;
    data.clear();
}

int PackedBitVector::BitsFor(uint32_t largest)
{
    int bits = 0;
    // Largest 0 gives 0 bits, 8 gives 4, 7 gives 3, and 0xFFFFFFFF stops at 32.
    while (bits < 32 && (uint64_t(largest) >> bits) != 0)
        ++bits;
    return bits;
}

// Works in two passes: the first finds the lowest and highest value, the second writes each
// value's place in that range as an integer code. chunkStride is in bytes, so the source can be
// one attribute inside interleaved records.
void PackedBitVector::PackFloats(PackedFloatVector& vector, const float* source, uint32_t itemsPerChunk,
                                 uint32_t chunkStride, uint32_t chunkCount, int bitSize, bool adjust)
{
    const uint8_t* base = reinterpret_cast<const uint8_t*>(source);
    float low = std::numeric_limits<float>::infinity();
    float high = -std::numeric_limits<float>::infinity();
    for (uint32_t k = 0; k < chunkCount; ++k)
    {
        const float* chunk = reinterpret_cast<const float*>(base + size_t(k) * chunkStride);
        for (uint32_t j = 0; j < itemsPerChunk; ++j)
        {
            low = std::min(low, chunk[j]);
            high = std::max(high, chunk[j]);
        }
    }
    const uint32_t count = itemsPerChunk * chunkCount;
    if (count == 0)
        low = high = 0.0f;
    vector.m_Range = high - low;
    vector.m_Start = low;
    // A zero range has nothing to quantise: every value is m_Start, stored as zero codes of the
    // requested size. Only the adjusted size has no answer there (log2(0) is -infinity), so it
    // becomes 0 bits.
    const bool flat = !(vector.m_Range > 0.0f) || !std::isfinite(vector.m_Range);
    // The adjusted size keeps the step between codes about the same whatever the range. With
    // bitSize 5, a range of 100 adds ceil(6.64) = 7 and gives 12 bits; a range of 0.25 adds -2 and
    // gives 3 bits.
    if (adjust)
        bitSize = flat ? 0 : bitSize + int(std::ceil(std::log2(vector.m_Range)));
    bitSize = std::clamp(bitSize, 0, 32);
    vector.m_NumItems = count;
    vector.m_BitSize = uint8_t(bitSize);
    Size(vector.m_Data, count, uint32_t(bitSize));
    // Size has already zeroed the array, so a flat vector holds its zero codes without any write.
    if (bitSize == 0 || flat)
        return;

    const float inverseRange = 1.0f / vector.m_Range;
    const uint32_t scale = Scale(uint32_t(bitSize));
    const float scaleF = float(scale);
    BitWriter writer(vector.m_Data.data());
    for (uint32_t k = 0; k < chunkCount; ++k)
    {
        const float* chunk = reinterpret_cast<const float*>(base + size_t(k) * chunkStride);
        for (uint32_t j = 0; j < itemsPerChunk; ++j)
        {
            // The clamp catches rounding that lands just outside 0 to 1. The product is then cut
            // down, not rounded: with 8 bits over the range 0 to 2, the value 1.0 gives 127.5 and
            // is stored as 127, which unpacks to about 0.996.
            const float t = std::clamp((chunk[j] - vector.m_Start) * inverseRange, 0.0f, 1.0f);
            const float q = t * scaleF;
            // float(0xFFFFFFFF) rounds up to 2^32, which no uint32_t holds.
            writer.Write(q >= 4294967296.0f ? scale : uint32_t(q), uint32_t(bitSize));
        }
    }
}

// firstItem counts single floats, not chunks, while chunkStride is in bytes. Only whole chunks are
// written, and the destination must have room for them.
void PackedBitVector::UnpackFloats(const PackedFloatVector& vector, float* destination,
                                   uint32_t itemsPerChunk, uint32_t chunkStride, uint32_t firstItem,
                                   int chunkCount)
{
    if (itemsPerChunk == 0)
        return;
    const uint32_t bits = vector.m_BitSize;
    uint32_t chunks = chunkCount < 0 ? vector.m_NumItems / itemsPerChunk : uint32_t(chunkCount);
    // Stay inside the stored items whatever the caller asks.
    const uint32_t available = firstItem < vector.m_NumItems ? vector.m_NumItems - firstItem : 0;
    // With 10 items, 3 per chunk and firstItem 4, the default asks for 3 chunks, but the 6 items
    // left allow only 2.
    chunks = std::min(chunks, available / itemsPerChunk);
    if (!Fits(vector.m_NumItems, bits, vector.m_Data.size()))
        return;
    uint8_t* base = reinterpret_cast<uint8_t*>(destination);
    // No code carries information here, so m_Start is written without reading m_Data. This also
    // keeps a zero range out of the division below.
    if (bits == 0 || !(vector.m_Range > 0.0f))
    {
        for (uint32_t k = 0; k < chunks; ++k)
        {
            float* chunk = reinterpret_cast<float*>(base + size_t(k) * chunkStride);
            for (uint32_t j = 0; j < itemsPerChunk; ++j)
                chunk[j] = vector.m_Start;
        }
        return;
    }
    // Dividing a code by this gives code * range / scale, so code 0 returns m_Start and the
    // highest code returns m_Start + m_Range, up to rounding.
    const float divisor = (1.0f / vector.m_Range) * float(Scale(bits));
    const float start = vector.m_Start;
    const uint64_t firstBit = uint64_t(firstItem) * bits;
    if (chunkStride == itemsPerChunk * sizeof(float))
    {
        // Tightly packed output: one run of codes.
        ForEachCode(vector.m_Data, firstBit, bits, chunks * itemsPerChunk,
                    [&](uint32_t i, uint32_t code) { destination[i] = float(code) / divisor + start; });
        return;
    }
    // Every chunk starts at its own bit position, and destination bytes between chunks are left as
    // they were.
    for (uint32_t k = 0; k < chunks; ++k)
    {
        float* chunk = reinterpret_cast<float*>(base + size_t(k) * chunkStride);
        ForEachCode(vector.m_Data, firstBit + uint64_t(k) * itemsPerChunk * bits, bits, itemsPerChunk,
                    [&](uint32_t j, uint32_t code) { chunk[j] = float(code) / divisor + start; });
    }
}

void PackedBitVector::PackInts(PackedIntVector& vector, const uint32_t* values, uint32_t count)
{
    PackIntegers(vector, values, count);
}

uint32_t PackedBitVector::UnpackInts(const PackedIntVector& vector, uint32_t* destination, uint32_t maxCount)
{
    const uint32_t bits = vector.m_BitSize;
    if (!Fits(vector.m_NumItems, bits, vector.m_Data.size()))
        return 0;
    // maxCount protects a destination shorter than the vector; the return value tells how many
    // entries were written.
    const uint32_t count = std::min(vector.m_NumItems, maxCount);
    if (bits == 0)
        std::fill(destination, destination + count, 0u);
    else
        ForEachCode(vector.m_Data, 0, bits, count, [&](uint32_t i, uint32_t code) { destination[i] = code; });
    return count;
}

void PackedBitVector::PackIndices(PackedIntVector& vector, const uint16_t* values, uint32_t count)
{
    PackIntegers(vector, values, count);
}

// Takes no limit, so the destination must hold m_NumItems entries. It is left untouched when the
// vector does not fit, and a code wider than 16 bits keeps its low 16.
void PackedBitVector::UnpackIndices(const PackedIntVector& vector, uint16_t* destination)
{
    const uint32_t bits = vector.m_BitSize;
    if (!Fits(vector.m_NumItems, bits, vector.m_Data.size()))
        return;
    if (bits == 0)
        std::fill(destination, destination + vector.m_NumItems, uint16_t(0));
    else
        ForEachCode(vector.m_Data, 0, bits, vector.m_NumItems,
                    [&](uint32_t i, uint32_t code) { destination[i] = uint16_t(code); });
}

// Each quaternion takes 3 + 9 + 10 + 10 = 32 bits, so Size can use a fixed width.
void PackedBitVector::PackQuaternions(PackedQuatVector& vector, const float* quaternions, uint32_t count)
{
    vector.m_NumItems = count;
    Size(vector.m_Data, count, 32);
    BitWriter writer(vector.m_Data.data());
    for (uint32_t n = 0; n < count; ++n)
    {
        const float* q = quaternions + size_t(n) * 4;
        uint32_t largest = 0;
        for (uint32_t i = 1; i < 4; ++i)
        {
            // The strict comparison keeps the lowest index on a tie.
            if (std::fabs(q[i]) > std::fabs(q[largest]))
                largest = i;
        }
        // Bits 0 and 1 hold the index of the dropped component and bit 2 its sign. For (0, 0, 0,
        // -1) the header is 3 | 4 = 7.
        writer.Write(largest | (q[largest] < 0.0f ? 4u : 0u), 3);
        for (uint32_t i = 0; i < 4; ++i)
        {
            if (i == largest)
                continue;
            // The component after the dropped one, wrapping from 3 to 0, gets 9 bits. Components
            // are still written in index order: if 1 is dropped, the order is 0 with 10 bits, 2
            // with 9 and 3 with 10. UnpackQuaternions repeats this rule, so both must change
            // together.
            const uint32_t width = i == (largest + 1) % 4 ? 9 : 10;
            const float t = std::clamp((q[i] + 1.0f) * 0.5f, 0.0f, 1.0f);
            writer.Write(uint32_t(t * float(Scale(width))), width);
        }
    }
}

void PackedBitVector::UnpackQuaternions(const PackedQuatVector& vector, float* destination)
{
    if (!Fits(vector.m_NumItems, 32, vector.m_Data.size()))
        return;
    BitReader reader(vector.m_Data.data(), 0);
    for (uint32_t n = 0; n < vector.m_NumItems; ++n)
    {
        float* q = destination + size_t(n) * 4;
        const uint32_t header = reader.Read(3);
        const uint32_t largest = header & 3;
        double sum = 0.0;
        for (uint32_t i = 0; i < 4; ++i)
        {
            if (i == largest)
                continue;
            const uint32_t width = i == (largest + 1) % 4 ? 9 : 10;
            // Maps the code back from 0..Scale to -1..1. A stored 0 with 10 bits was written as
            // 511 and returns as 511 / 511.5 - 1, about -0.001.
            q[i] = float(double(reader.Read(width)) / (double(Scale(width)) * 0.5) - 1.0);
            sum += double(q[i]) * q[i];
        }
        // Quantisation can push the others' squares past 1: the dropped component is then 0.
        const float omitted = float(std::sqrt(std::max(0.0, 1.0 - sum)));
        // The magnitude comes from the squares adding up to 1, so only unit quaternions survive
        // the round trip.
        q[largest] = (header & 4) != 0 ? -omitted : omitted;
    }
}

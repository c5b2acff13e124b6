/*
 * Checks the packing of floats, integers and quaternions into tight runs of bits, and the refusal
 * of stored vectors whose counts do not fit their bytes. Most tests pack known values, look at the
 * bit size or raw bytes, and unpack into an array filled with a marker, so that values left
 * unwritten or written too far show up. Code reads one packed value bit by bit and serves as an
 * independent reference for the faster unpacking. Items follow each other without padding, lowest
 * bit first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/PackedBitVector.h"

namespace
{
uint32_t Code(const PackedFloatVector& v, uint32_t i)
{
    uint32_t q = 0;
    for (uint32_t b = 0; b < v.m_BitSize; ++b)
    {
        // Computed in 64 bits so that a large item index times the bit size cannot wrap. With
        // 5-bit items, bit 0 of item 3 is stream bit 15: byte 1, bit 7.
        const uint64_t bit = uint64_t(i) * v.m_BitSize + b;
        q |= uint32_t((v.m_Data[bit / 8] >> (bit % 8)) & 1) << b;
    }
    return q;
}

TEST(PackedBitVectorTest, FloatsQuantiseOverTheirRange)
{
    const float values[3] = {0.0f, 0.5f, 1.0f};
    PackedFloatVector v;
    // The arguments after the source are floats per chunk, bytes from one chunk to the next,
    // number of chunks, and bits per float.
    PackedBitVector::PackFloats(v, values, 1, 4, 3, 8, false);
    EXPECT_EQ(v.m_Start, 0.0f);
    EXPECT_EQ(v.m_Range, 1.0f);
    EXPECT_EQ(v.m_BitSize, 8);
    ASSERT_EQ(v.m_Data.size(), 3u);
    EXPECT_EQ(Code(v, 0), 0u);
    // Codes are cut, not rounded: 0.5 * 255 = 127.5 gives 127, which unpacks to 127 / 255 =
    // 0.498039.
    EXPECT_EQ(Code(v, 1), 127u);
    EXPECT_EQ(Code(v, 2), 255u);
    float out[3] = {};
    PackedBitVector::UnpackFloats(v, out, 1, 4);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_NEAR(out[1], 0.498039f, 1e-6);
    EXPECT_EQ(out[2], 1.0f);
}

// With the last argument true, the base-2 logarithm of the range is added to the 16 bits asked
// for. A range of 4 gives 16 + 2 = 18, and a range of 0.25 gives 16 - 2 = 14. A range of 0 needs
// no bits at all.
TEST(PackedBitVectorTest, AdjustAddsTheRangesBitsAndZeroRangeUnpacksToStart)
{
    struct Case
    {
        float low, high;
        int expectBits;
    };
    for (const Case& c : {Case{1, 5, 18}, Case{1, 1.25f, 14}, Case{3, 3, 0}})
    {
        const float values[4] = {c.low, c.high, c.low, c.high};
        PackedFloatVector v;
        PackedBitVector::PackFloats(v, values, 2, 8, 2, 16, true);
        EXPECT_EQ(v.m_BitSize, c.expectBits) << c.high - c.low;
        float out[4] = {-1, -1, -1, -1};
        PackedBitVector::UnpackFloats(v, out, 2, 8);
        for (int i = 0; i < 4; ++i)
        {
            // With a zero range, scaling would divide by zero. The start value alone has to come
            // back.
            EXPECT_FALSE(std::isnan(out[i]));
            EXPECT_NEAR(out[i], values[i], (c.high - c.low) / 65535.0f + 1e-6f);
        }
    }
}

TEST(PackedBitVectorTest, ChunksAndFirstItemAndThirtyTwoBits)
{
    // Two chunks of 2 in a stride of 12 bytes; the third float of each chunk stays untouched.
    const float source[6] = {-3, 7, 99, 1, 2, 99};
    PackedFloatVector v;
    PackedBitVector::PackFloats(v, source, 2, 12, 2, 32, false);
    EXPECT_EQ(v.m_NumItems, 4u);
    EXPECT_EQ(v.m_Data.size(), 16u);
    float out[6] = {0, 0, -5, 0, 0, -5};
    PackedBitVector::UnpackFloats(v, out, 2, 12);
    // The ends of the range come back exactly, while values between them carry a small rounding
    // error.
    EXPECT_EQ(out[0], -3.0f);
    EXPECT_EQ(out[1], 7.0f);
    EXPECT_EQ(out[2], -5.0f);
    EXPECT_NEAR(out[3], 1.0f, 1e-5);
    EXPECT_NEAR(out[4], 2.0f, 1e-5);
    // From item 2, one chunk; asking past the end writes nothing more.
    float tail[4] = {0, 0, -5, -5};
    // Starts at item 2 and asks for two chunks of two, but just items 2 and 3 remain. The second
    // chunk therefore leaves its markers in place.
    PackedBitVector::UnpackFloats(v, tail, 2, 8, 2, 2);
    EXPECT_NEAR(tail[0], 1.0f, 1e-5);
    EXPECT_EQ(tail[2], -5.0f);
}

TEST(PackedBitVectorTest, IntsTakeTheSmallestBitSize)
{
    struct Case
    {
        std::vector<uint32_t> values;
        int bits;
    };
    // The largest value decides. 16777216 is 2 to the power 24 and needs 25 bits, while 31 fits in
    // 5. All zeros need 0 bits, yet their count is kept.
    const Case cases[] = {
        {{0, 1, 2, 3}, 2}, {{16777216, 5}, 25},   {{0xFFFFFFFFu, 0, 17}, 32}, {{0, 0, 0}, 0},
        {{}, 0},           {{31, 7, 0, 30, 1}, 5}};
    for (const Case& c : cases)
    {
        PackedIntVector v;
        PackedBitVector::PackInts(v, c.values.data(), uint32_t(c.values.size()));
        EXPECT_EQ(v.m_BitSize, c.bits);
        EXPECT_EQ(v.m_NumItems, c.values.size());
        // Rounded up to whole bytes: two values of 25 bits are 50 bits, so 7 bytes.
        EXPECT_EQ(v.m_Data.size(), (c.bits * c.values.size() + 7) / 8);
        // The marker proves that zeros are really written when the bit size is 0 and there is no
        // data to read.
        std::vector<uint32_t> out(c.values.size(), 0xDEAD);
        PackedBitVector::UnpackInts(v, out.data());
        EXPECT_EQ(out, c.values);
    }
    const uint32_t small[4] = {0, 1, 2, 3};
    PackedIntVector v;
    PackedBitVector::PackInts(v, small, 4);
    ASSERT_EQ(v.m_Data.size(), 1u);
    // The values 0, 1, 2, 3 fill the byte from its low end: 3 << 6 | 2 << 4 | 1 << 2 | 0 = 0xE4.
    EXPECT_EQ(v.m_Data[0], 0xE4);

    const uint16_t indices[5] = {0, 65535, 300, 2, 65534};
    PackedBitVector::PackIndices(v, indices, 5);
    EXPECT_EQ(v.m_BitSize, 16);
    uint16_t back[5] = {};
    PackedBitVector::UnpackIndices(v, back);
    EXPECT_EQ(std::vector<uint16_t>(back, back + 5), std::vector<uint16_t>(indices, indices + 5));
}

// Every bit size, whole-byte or not, with runs long enough to reach the stream's last bytes
// (where no 8-byte load fits): values come back exact.
TEST(PackedBitVectorTest, EveryBitSizeRoundTripsThroughTheStreamsTail)
{
    for (uint32_t bits = 1; bits <= 32; ++bits)
    {
        // Shifting a 32-bit value by 32 is undefined, so the full mask is written out.
        const uint32_t top = bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1u;
        for (uint32_t count : {1u, 7u, 37u})
        {
            std::vector<uint32_t> values(count);
            // A fixed seed per case gives the same values on each run. It must not be zero,
            // because the xor and shift steps below would then yield nothing but zeros.
            uint32_t seed = 2463534242u + bits * 31 + count;
            for (uint32_t& value : values)
            {
                seed ^= seed << 13;
                seed ^= seed >> 17;
                seed ^= seed << 5;
                value = seed & top;
            }
            // Forces one value to the maximum. Otherwise the random ones might all be small, and
            // the packer would choose fewer bits than the case is meant to test.
            values[count / 2] = top;
            PackedIntVector v;
            PackedBitVector::PackInts(v, values.data(), count);
            ASSERT_EQ(v.m_BitSize, bits);
            std::vector<uint32_t> out(count, 0xDEAD);
            EXPECT_EQ(PackedBitVector::UnpackInts(v, out.data()), count);
            EXPECT_EQ(out, values) << bits << " bits, " << count << " values";
        }
    }
}

// Float codes read from any item on, tight or strided, match the codes taken bit by bit.
TEST(PackedBitVectorTest, UnpackedFloatsMatchTheirCodesFromAnyItem)
{
    std::vector<float> source(3 * 41);
    // Spreads the values over the range in a scattered but repeatable order, so neighbouring items
    // have unrelated codes.
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = float((i * 7919) % 1009) * 0.37f - 50.0f;
    for (int bits : {5, 8, 13, 16, 24})
    {
        PackedFloatVector v;
        PackedBitVector::PackFloats(v, source.data(), 3, 12, 41, bits, false);
        // The comparisons below are exact, so the order of these float operations matters. An
        // algebraically equal form could differ in the last bit.
        const float divisor = (1.0f / v.m_Range) * float((1u << bits) - 1u);
        // Items 1 and 3 start inside a byte for odd bit sizes: with 13 bits, item 3 starts at bit
        // 39.
        for (uint32_t first : {0u, 1u, 3u})
        {
            const uint32_t items = v.m_NumItems - first;
            std::vector<float> tight(items, -1.0f);
            PackedBitVector::UnpackFloats(v, tight.data(), 1, 4, first);
            std::vector<float> strided(2 * items, -1.0f);
            PackedBitVector::UnpackFloats(v, strided.data(), 1, 8, first);
            for (uint32_t i = 0; i < items; ++i)
            {
                const float expected = float(Code(v, first + i)) / divisor + v.m_Start;
                ASSERT_EQ(tight[i], expected) << bits << " bits from " << first << ", item " << i;
                ASSERT_EQ(strided[2 * i], expected) << bits << " bits from " << first << ", item " << i;
                // The float between two strided items must keep its marker.
                ASSERT_EQ(strided[2 * i + 1], -1.0f);
            }
        }
    }
}

// The low two bits of the header name the dropped component and the third is set when it was
// negative. For (-0.8, 0.6, 0, 0) that is 0 + 4 = 4.
TEST(PackedBitVectorTest, QuaternionsDropTheirLargestComponent)
{
    struct Case
    {
        float q[4];
        uint32_t header;
    };
    // Each case has unit length. On a tie in size the first component is dropped: index 0 for four
    // halves, and index 1 for -0.7 against 0.7, giving 1 + 4 = 5.
    const Case cases[] = {{{0, 0, 0, 1}, 3},
                          {{0, 0, 0, -1}, 7},
                          {{0.5f, 0.5f, 0.5f, 0.5f}, 0},
                          {{-0.8f, 0.6f, 0, 0}, 4},
                          {{0.1f, -0.7f, 0.7f, 0.1f}, 5}};
    for (const Case& c : cases)
    {
        PackedQuatVector v;
        PackedBitVector::PackQuaternions(v, c.q, 1);
        ASSERT_EQ(v.m_Data.size(), 4u);
        EXPECT_EQ(v.m_Data[0] & 7u, c.header);
        float out[4] = {};
        PackedBitVector::UnpackQuaternions(v, out);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(out[i], c.q[i], 0.01f) << c.header << " " << i;
    }
}

// A stored vector is outside data: its counts must fit its bytes.
TEST(PackedBitVectorTest, UnfitStoredVectorsReadAsEmpty)
{
    struct Case
    {
        uint32_t items;
        uint8_t bits;
        size_t bytes;
        const char* message;
    };
    // The first case has bytes enough, but no item may exceed 32 bits. The second needs 9 * 8 / 8
    // = 9 bytes and has 8. The third needs more bytes than 32 bits can count, so a size computed
    // in 32 bits would wrap.
    const Case cases[] = {
        {4, 33, 32, "A packed bit vector of 4 items has a bit size of 33, more than 32; it is read as empty"},
        {9, 8, 8,
         "A packed bit vector of 9 items of 8 bits holds 8 bytes, fewer than the 9 they need; it is read as "
         "empty"},
        {0xFFFFFFFFu, 32, 4,
         "A packed bit vector of 4294967295 items of 32 bits holds 4 bytes, fewer than the 17179869180 they "
         "need; it is read as empty"},
    };
    for (const Case& c : cases)
    {
        PackedIntVector v;
        v.m_NumItems = c.items;
        v.m_BitSize = c.bits;
        v.m_Data.resize_initialized(c.bytes, 0xAB);
        LogCapture log;
        // The count, bit size and data are cleared together, so no later reader sees a count
        // without bytes behind it.
        RefuseUnfitPackedVector(v.m_NumItems, v.m_BitSize, v.m_Data);
        EXPECT_EQ(log.Texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(v.m_NumItems, 0u);
        EXPECT_EQ(v.m_BitSize, 0);
        EXPECT_TRUE(v.m_Data.empty());
    }
    // The limit from the other side: 9 * 7 = 63 bits round up to exactly the 8 bytes present, so
    // the vector stays as it is and nothing is logged.
    PackedIntVector fit;
    fit.m_NumItems = 9;
    fit.m_BitSize = 7;
    fit.m_Data.resize_initialized(8, 0);
    LogCapture log;
    RefuseUnfitPackedVector(fit.m_NumItems, fit.m_BitSize, fit.m_Data);
    EXPECT_TRUE(log.Empty());
    EXPECT_EQ(fit.m_NumItems, 9u);
}
} // namespace

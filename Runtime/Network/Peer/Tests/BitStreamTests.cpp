/*
 * Pins down the bit layout of BitStream and how its reads fail. The tests write known values and
 * compare either the raw bytes or what is read back, and they check that a failed read leaves both
 * the variable and the read position alone.
 */
#include <gtest/gtest.h>

#include "Runtime/Network/Peer/BitStream.h"
#include <string>
#include <vector>

namespace
{
// Includes the last, partly filled byte.
std::vector<uint8_t> Bytes(const BitStream& stream)
{
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}
} // namespace

// The bits 1, 0, 101 and 011 join to 10101011, which is 0xAB. The float 1.0 is 0x3F800000, hence
// the last four bytes.
TEST(BitStream, FieldsGoMostSignificantBitFirstAndIntegersBigEndian)
{
    BitStream stream;
    stream.Write1();
    stream.Write0();
    stream.WriteBits(0x5, 3);
    stream.WriteBits(0x3, 3);
    EXPECT_EQ(Bytes(stream), (std::vector<uint8_t>{0xAB}));

    BitStream integers;
    integers.WriteUInt32(0x01020304);
    integers.WriteUInt16(0x0102);
    integers.WriteFloat(1.0f);
    EXPECT_EQ(Bytes(integers), (std::vector<uint8_t>{1, 2, 3, 4, 1, 2, 0x3F, 0x80, 0, 0}));
}

TEST(BitStream, ValuesAtEveryBitOffsetReadBack)
{
    for (uint32_t offset = 0; offset < 8; ++offset)
    {
        BitStream stream;
        // Shifts the later fields off the byte boundary by 0 to 7 bits; at offset 0 nothing is
        // written.
        stream.WriteBits(0x7F, offset);
        stream.WriteUInt32(0xDEADBEEF);
        stream.WriteUInt64(0x0123456789ABCDEFull);
        stream.WriteBits(0x1FFFFFFFFFull, 37);
        const uint8_t bytes[3] = {1, 2, 0xFF};
        stream.WriteBytes(bytes, sizeof(bytes));
        stream.WriteString("ab", 2);
        // The last two terms are the string: 13 bits of length, then two characters of 8 bits.
        EXPECT_EQ(stream.GetNumberOfBitsUsed(), offset + 32 + 64 + 37 + 24 + 13 + 16);

        uint64_t skipped = 0;
        uint32_t u32 = 0;
        uint64_t u64 = 0;
        uint64_t bits37 = 0;
        uint8_t readBytes[3] = {};
        core::string text;
        ASSERT_TRUE(stream.ReadBits(skipped, offset));
        ASSERT_TRUE(stream.ReadUInt32(u32));
        ASSERT_TRUE(stream.ReadUInt64(u64));
        ASSERT_TRUE(stream.ReadBits(bits37, 37));
        ASSERT_TRUE(stream.ReadBytes(readBytes, 3));
        ASSERT_TRUE(stream.ReadString(text));
        EXPECT_EQ(u32, 0xDEADBEEFu) << offset;
        EXPECT_EQ(u64, 0x0123456789ABCDEFull) << offset;
        EXPECT_EQ(bits37, 0x1FFFFFFFFFull) << offset;
        EXPECT_EQ(readBytes[2], 0xFF) << offset;
        EXPECT_EQ(text, "ab") << offset;
        EXPECT_EQ(stream.GetNumberOfUnreadBits(), 0u);
    }
}

// The stream holds 24 bits. A 32-bit read fails and consumes nothing, so the 16-bit read after it
// still starts at the first byte. That leaves 8 bits: too few for two bytes, enough for 7 and then
// 1.
TEST(BitStream, ReadsPastTheEndFailAndLeaveTheVariable)
{
    const uint8_t data[3] = {0x12, 0x34, 0x56};
    BitStream stream(data, sizeof(data));
    uint32_t value = 7;
    EXPECT_FALSE(stream.ReadUInt32(value));
    EXPECT_EQ(value, 7u);
    EXPECT_EQ(stream.GetReadOffset(), 0u);
    uint16_t half = 0;
    EXPECT_TRUE(stream.ReadUInt16(half));
    EXPECT_EQ(half, 0x1234);
    uint8_t bytes[2] = {9, 9};
    EXPECT_FALSE(stream.ReadBytes(bytes, 2));
    EXPECT_EQ(bytes[0], 9);
    bool bit = false;
    uint64_t wide = 0;
    EXPECT_FALSE(stream.ReadBits(wide, 65));
    EXPECT_TRUE(stream.ReadBits(wide, 7));
    EXPECT_TRUE(stream.ReadBit(bit));
    EXPECT_FALSE(stream.ReadBit(bit));
}

// A string one character over the limit is cut on writing, not refused, so both inputs read back
// as the full one.
TEST(BitStream, StringsCarryAtMostTheLimit)
{
    const std::string full(BitStream::kMaxStringLength, 'a');
    const std::string over = full + "b";
    for (const std::string& text : {full, over})
    {
        BitStream stream;
        stream.WriteString(text.data(), text.size());
        core::string read;
        ASSERT_TRUE(stream.ReadString(read));
        EXPECT_EQ(std::string(read.c_str(), read.size()), full);
    }
}

TEST(BitStream, BadStringLengthsFailWithoutReading)
{
    struct Case
    {
        uint64_t length;
        size_t bytesPresent;
    };
    // 4097 fails although its bytes are all there, which tests the limit itself. 8191 is the
    // largest length 13 bits can hold, and 5 with 4 bytes present is within the limit but runs
    // past the end.
    for (const Case& c : {Case{4097, 4097}, Case{8191, 10}, Case{5, 4}})
    {
        BitStream stream;
        stream.WriteBits(c.length, BitStream::kStringLengthBits);
        const std::vector<uint8_t> filler(c.bytesPresent, 'x');
        stream.WriteBytes(filler.data(), filler.size());
        core::string text = "kept";
        EXPECT_FALSE(stream.ReadString(text)) << c.length;
        EXPECT_EQ(text, "kept");
        EXPECT_EQ(stream.GetReadOffset(), 0u);
    }
}

TEST(BitStream, ResetKeepsNoOldBits)
{
    BitStream stream;
    stream.WriteUInt32(0xFFFFFFFF);
    stream.Reset();
    stream.WriteBits(1, 1);
    // Old bits showing through would make this byte 0xFF.
    EXPECT_EQ(Bytes(stream), (std::vector<uint8_t>{0x80}));
}

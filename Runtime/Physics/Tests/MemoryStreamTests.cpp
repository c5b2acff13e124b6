// The memory stream: its growth rule, reads past the end, and a stream over given bytes that
// never writes into them.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Physics/MemoryStream.h"

namespace
{
TEST(MemoryStream, AStoreThatDoesNotFitGrowsOnceByTheRuleOfItsLength)
{
    struct Case
    {
        uint32_t capacity;
        uint32_t length;
        uint32_t grownCapacity;
    };
    // Below 4096 bytes the growth is 4096, above it twice the length; a store that would
    // exactly fill the buffer grows it too.
    const Case cases[] = {{0, 5000, 10000}, {0, 100, 4096}, {64, 64, 64 + 4096}, {64, 63, 64}};
    for (const Case& c : cases)
    {
        MemoryStream stream(c.capacity);
        const std::vector<uint8_t> bytes(c.length, 0xAB);
        stream.storeBuffer(bytes.data(), c.length);
        EXPECT_EQ(c.grownCapacity, stream.GetCapacity()) << c.capacity << " + " << c.length;
        EXPECT_EQ(c.length, stream.GetWriteSize());
        EXPECT_EQ(0, std::memcmp(stream.GetData(), bytes.data(), c.length));
    }
}

TEST(MemoryStream, TypedValuesReadBackInOrderAndNothingPastTheEnd)
{
    MemoryStream stream(0u);
    stream.storeByte(7).storeWord(0x1234).storeDword(0xDEADBEEFu).storeFloat(1.5f).storeDouble(-2.25);
    MemoryStream reader(stream.GetData(), stream.GetWriteSize());
    EXPECT_EQ(7, reader.readByte());
    EXPECT_EQ(0x1234, reader.readWord());
    EXPECT_EQ(0xDEADBEEFu, reader.readDword());
    EXPECT_EQ(1.5f, reader.readFloat());
    EXPECT_EQ(-2.25, reader.readDouble());
    EXPECT_EQ(0u, reader.readDword());
    EXPECT_EQ(stream.GetWriteSize(), reader.GetReadPosition());
}

TEST(MemoryStream, AWordWithThreeBytesLeftReadsZeroAndStaysPut)
{
    const uint8_t bytes[5] = {1, 2, 3, 4, 5};
    MemoryStream stream(bytes, sizeof(bytes));
    EXPECT_EQ(1, stream.readByte());
    EXPECT_EQ(2, stream.readByte());
    uint32_t kept = 0x55555555u;
    EXPECT_FALSE(stream.readBuffer(&kept, 4));
    EXPECT_EQ(0x55555555u, kept);
    EXPECT_EQ(0u, stream.readDword());
    EXPECT_EQ(2u, stream.GetReadPosition());
}

TEST(MemoryStream, AStoreOverGivenBytesCopiesThemFirstAndLeavesThemAlone)
{
    const uint8_t original[4] = {9, 8, 7, 6};
    uint8_t given[4] = {9, 8, 7, 6};
    MemoryStream stream(given, sizeof(given));
    EXPECT_FALSE(stream.OwnsBuffer());
    stream.storeByte(1);
    EXPECT_TRUE(stream.OwnsBuffer());
    EXPECT_EQ(0, std::memcmp(given, original, sizeof(given)));
    // The bytes not yet overwritten are still there to read.
    EXPECT_EQ(1, stream.readByte());
    EXPECT_EQ(8, stream.readByte());
}
} // namespace

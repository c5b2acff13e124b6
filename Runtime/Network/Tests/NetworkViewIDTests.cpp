/*
 * Checks the packed wire form of view IDs by writing them to a bit stream, counting the bits and
 * reading them back. The first bit chooses between the 16-bit form and the longer ones, and the
 * smallest form that holds the numbers is used. Failure is checked on both sides: a writer given
 * numbers that are too large leaves the stream empty, and a reader given too few bits clears the
 * ID.
 */
#include <gtest/gtest.h>

#include "Runtime/Network/NetworkViewID.h"
#include "Runtime/Network/Peer/BitStream.h"
#include <string>

namespace
{
// Takes the bits off the front of the stream, so the stream is used up by as much as is compared.
std::string LeadingBits(BitStream& stream, uint32_t count)
{
    std::string bits;
    for (uint32_t i = 0; i < count; ++i)
    {
        bool bit = false;
        stream.ReadBit(bit);
        bits += bit ? '1' : '0';
    }
    return bits;
}
} // namespace

TEST(NetworkViewID, PackedFormsTakeTheirBitsAndReadBack)
{
    struct Case
    {
        NetworkViewID id;
        uint32_t bits;
        const char* leading;
    };
    // The short scene form has 2 bits of prefix, 4 for the level and 10 for the number, so level
    // 16 or number 1024 needs the long one: 3 + 15 + 14 bits. Allocated IDs have 14 bits for the
    // number in the short form and 29 in the long.
    const Case cases[] = {
        {NetworkViewID::Unassigned(), 16, "0100000000000000"},
        {NetworkViewID{15, 1023, 1}, 16, "00"},
        {NetworkViewID{16, 5, 1}, 32, "100"},
        {NetworkViewID{0, 1024, 1}, 32, "100"},
        {NetworkViewID{32767, 16383, 1}, 32, "100"},
        {NetworkViewID::Allocated(16383), 16, "01"},
        {NetworkViewID::Allocated(16384), 32, "101"},
        {NetworkViewID::Allocated(536870911), 32, "101"},
    };
    for (const Case& c : cases)
    {
        BitStream stream;
        ASSERT_TRUE(c.id.WritePacked(stream)) << c.id.ToString().c_str();
        EXPECT_EQ(stream.GetNumberOfBitsUsed(), c.bits) << c.id.ToString().c_str();
        // Starts from other values, so that a field the reader left alone would show.
        NetworkViewID read{9, 9, 9};
        ASSERT_TRUE(read.ReadPacked(stream));
        EXPECT_EQ(read, c.id) << c.id.ToString().c_str();
        // ReadPacked has consumed the first stream, so the leading bits come from a second one.
        BitStream again;
        c.id.WritePacked(again);
        EXPECT_EQ(LeadingBits(again, static_cast<uint32_t>(std::string(c.leading).size())), c.leading);
    }
}

TEST(NetworkViewID, NumbersPastThePackedLimitsWriteNothing)
{
    // Each number is one past its field: 2^29 allocated, 2^14 scene, 2^15 level.
    for (const NetworkViewID& id :
         {NetworkViewID::Allocated(536870912), NetworkViewID::Scene(16384), NetworkViewID{32768, 1, 1}})
    {
        BitStream stream;
        EXPECT_FALSE(id.WritePacked(stream));
        EXPECT_EQ(stream.GetNumberOfBitsUsed(), 0u);
    }
}

TEST(NetworkViewID, AllocatedIDsNeverSendTheirLevelPrefix)
{
    BitStream stream;
    // The 7 is lost on the way: the allocated form has no room for a level, and the reader gives
    // 0.
    NetworkViewID{7, 300, 0}.WritePacked(stream);
    NetworkViewID read;
    ASSERT_TRUE(read.ReadPacked(stream));
    EXPECT_EQ(read, NetworkViewID::Allocated(300));
}

TEST(NetworkViewID, ShortStreamsFailWithAnAllZeroID)
{
    struct Case
    {
        uint64_t bits;
        uint32_t count;
        bool succeeds;
    };
    // After its two prefix bits a form needs 14, 30 or 62 more; the failing cases are one bit
    // short of that.
    const Case cases[] = {
        {0x4001 >> 1, 15, false},   // 15 bits
        {0b10ull << 29, 31, false}, // 1, 0 with 29 left
        {0b10ull << 30, 32, true},  // 1, 0 with 30 left
        {0b11ull << 62, 64, true},  // 1, 1 with 62 left: accepted, numbers 0
        {0b11ull << 61, 63, false}, // 1, 1 with 61 left
    };
    for (const Case& c : cases)
    {
        BitStream stream;
        stream.WriteBits(c.bits, c.count);
        NetworkViewID id{1, 2, 3};
        EXPECT_EQ(id.ReadPacked(stream), c.succeeds) << c.count;
        if (!c.succeeds)
        {
            EXPECT_EQ(id, NetworkViewID::Unassigned()) << c.count;
        }
    }
}

TEST(NetworkViewID, PrefixOneOneGivesTheTypeWithNumbersZero)
{
    BitStream stream;
    stream.WriteBits(0b111, 3);
    stream.WriteBits(0, 61);
    NetworkViewID id{1, 2, 3};
    ASSERT_TRUE(id.ReadPacked(stream));
    EXPECT_EQ(id, NetworkViewID::Allocated(0));
    // Just the two prefix bits and the type bit are consumed, though the reader insists on 62 bits
    // after the prefix.
    EXPECT_EQ(stream.GetNumberOfUnreadBits(), 61u);
}

TEST(NetworkViewID, ToStringNamesTheKind)
{
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ((NetworkViewID{16, 5, 1}.ToString()), "SceneID: 5 Level Prefix: 16");
    EXPECT_EQ(NetworkViewID::Allocated(7).ToString(), "AllocatedID: 7");
}

/*
 * Checks how a record whose array and pair sit behind offset pointers is read from and written to
 * a binary stream. Stream builds the expected bytes by hand, and Read passes them through a reader
 * that carries the allocator as user data, then returns the position reached, which tests compare
 * with the stream's length. The marker is stored last, so a field that consumes too few or too
 * many bytes shows up as a wrong marker. The allocator has to outlive the use of the record,
 * because the pointees come from it.
 */
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Animation/BlobSerialize.h"
#include "Runtime/Animation/Testing/LabelAllocationCounter.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Serialize/Testing/TransferTestSupport.h"

namespace
{
struct Pair
{
    uint32_t a = 0;
    float b = 0.0f;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TRANSFER(a);
        TRANSFER(b);
    }
};

struct Record
{
    uint32_t m_XCount = 0;
    OffsetPtr<math::xform> m_X;
    OffsetPtr<Pair> m_Pair;
    staticvector<uint32_t, 4> m_Slots;
    uint32_t m_Marker = 0;

    // The order of these calls is the stream order, and Stream writes the same sequence, so a
    // change here needs the same change there. The count has no line of its own because
    // TransferManualArray carries it together with the array.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferManualArray(transfer, m_XCount, m_X, "m_X");
        TRANSFER(m_Pair);
        TRANSFER(m_Slots);
        TRANSFER(m_Marker);
    }
};

// count xforms with t.x = 1, 2, ...; the pair (7, 0.5); slot counts and values; the marker.
ExpectedBytes Stream(int32_t xCount, int32_t slotCount)
{
    // An xform is twelve floats, 48 bytes, so the length is 4 + 48 * xCount + 8 + 4 + 4 *
    // slotCount + 4: Stream(2, 4) gives 132 bytes.
    ExpectedBytes bytes;
    bytes.Int(xCount);
    for (int32_t i = 0; i < xCount; ++i)
        bytes.Float(float(i + 1))
            .Float(0)
            .Float(0)
            .Float(0)
            .Float(0)
            .Float(0)
            .Float(0)
            .Float(1)
            .Float(1)
            .Float(1)
            .Float(1)
            .Float(1);
    bytes.Int(7).Float(0.5f).Int(slotCount);
    for (int32_t i = 0; i < slotCount; ++i)
        bytes.Int(100 + i);
    bytes.Int(0x5A5A);
    return bytes;
}

// The byte copy and the reader are gone once this returns, so the record's pointers must not lead
// into them. Passing a group switches the array to resource image mode; without one its elements
// are read from the stream itself.
size_t Read(Record& record, const std::vector<uint8_t>& stored, zarvik::memory::Allocator& allocator,
            const ResourceImageGroup* group = nullptr)
{
    dynamic_array<uint8_t> bytes;
    bytes.assign(stored.begin(), stored.end());
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer;
    transfer.SetUserData(&allocator);
    transfer.GetCachedReader().InitRead(source, 0, bytes.size());
    if (group != nullptr)
    {
        transfer.GetCachedReader().SetResourceImageGroup(*group);
        transfer.GetCachedReader().SetActiveResourceImage(ResourceImageGroup::kResourceImageLoaded);
    }
    transfer.Transfer(record, "Base");
    return transfer.GetCachedReader().End();
}
} // namespace

TEST(BlobSerialize, RecordsRoundTripThroughTheOwnersAllocator)
{
    zarvik::memory::ChainedAllocator allocator(4096);
    const ExpectedBytes stored = Stream(2, 4);
    Record record;
    EXPECT_EQ(stored.bytes.size(), Read(record, stored.bytes, allocator));
    // Stops the test here on a wrong count, since m_X[1] below needs two elements.
    ASSERT_EQ(2u, record.m_XCount);
    EXPECT_EQ(2.0f, record.m_X[1].t.x);
    EXPECT_EQ(0.5f, record.m_Pair->b);
    EXPECT_EQ(103u, record.m_Slots[3]);
    EXPECT_EQ(0x5A5Au, record.m_Marker);

    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer writer;
    writer.SetUserData(&allocator);
    writer.GetCachedWriter().InitWrite(sink);
    writer.Transfer(record, "Base");
    writer.GetCachedWriter().CompleteWriting();
    EXPECT_EQ(stored.bytes, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

TEST(BlobSerialize, StaticVectorCountsOutsideTheStorageStayInStep)
{
    struct Case
    {
        const char* name;
        int32_t stored;
        // Slot values really present in the stream, whatever the patched count word claims.
        int32_t following;
        // Expected m_Slots[3]: 100 + 3 when four values were kept, or the initial 0 when fewer
        // were read.
        uint32_t lastKept;
    };
    // A count above 4 keeps 4 and skips the rest; a negative one reads none.
    for (const Case& c : {Case{"six", 6, 6, 103}, Case{"negative", -3, 0, 0}, Case{"two", 2, 2, 0}})
    {
        SCOPED_TRACE(c.name);
        ExpectedBytes stored = Stream(1, c.following);
        // Patch the count word, after the x array (4 + 48) and the pair (8).
        std::memcpy(stored.bytes.data() + 60, &c.stored, 4);
        zarvik::memory::ChainedAllocator allocator(4096);
        Record record;
        EXPECT_EQ(stored.bytes.size(), Read(record, stored.bytes, allocator));
        EXPECT_EQ(c.lastKept, record.m_Slots[3]);
        // With six stored, 104 and 105 must be consumed without being kept; otherwise the marker
        // would read 104.
        EXPECT_EQ(0x5A5Au, record.m_Marker);
    }
}

TEST(BlobSerialize, AFailedAllocationLeavesNullAndStaysInStep)
{
    LabelAllocationCounter counter(kMemAnimation);
    zarvik::memory::ChainedAllocator allocator(4096);
    // Makes the next allocation fail. The chain takes no block before its first request, so the
    // failure hits the xform array.
    counter.FailAllocationAfter(0);
    Record record;
    const ExpectedBytes stored = Stream(2, 4);
    // The 96 bytes of the two xforms must be consumed even with nowhere to put them, or the pair
    // would be read from the array's first bytes.
    EXPECT_EQ(stored.bytes.size(), Read(record, stored.bytes, allocator));
    // The first block failed; the array stays null, the pair came from the next block.
    EXPECT_EQ(0u, record.m_XCount);
    EXPECT_TRUE(record.m_X.IsNull());
    ASSERT_FALSE(record.m_Pair.IsNull());
    EXPECT_EQ(7u, record.m_Pair->a);
    EXPECT_EQ(0x5A5Au, record.m_Marker);
}

TEST(BlobSerialize, ResourceImageModeLeavesArraysUnchanged)
{
    ResourceImage image("absent.resS", true);
    ResourceImageGroup group;
    group.images[ResourceImageGroup::kResourceImageLoaded] = &image;
    ExpectedBytes stored;
    // In this mode the array takes two words, its count and one more, with no elements behind
    // them.
    stored.Int(3).Int(64);
    stored.Int(7).Float(0.5f).Int(0).Int(0x5A5A);
    zarvik::memory::ChainedAllocator allocator(4096);
    Record record;
    EXPECT_EQ(stored.bytes.size(), Read(record, stored.bytes, allocator, &group));
    // The stored 3 is not taken over: a count of 3 beside a null pointer would promise elements
    // that do not exist.
    EXPECT_EQ(0u, record.m_XCount);
    EXPECT_TRUE(record.m_X.IsNull());
    EXPECT_EQ(0x5A5Au, record.m_Marker);
}

TEST(BlobSerialize, BadArrayCountsReadEmpty)
{
    // One count is negative; the other asks for 48000 bytes of xforms where 16 bytes follow.
    for (int32_t count : {-1, 1000})
    {
        SCOPED_TRACE(count);
        // A new capture in each pass makes each count produce a message of its own.
        const LogCapture log;
        ExpectedBytes stored;
        stored.Int(count).Int(7).Float(0.5f).Int(0).Int(0x5A5A);
        zarvik::memory::ChainedAllocator allocator(4096);
        Record record;
        Read(record, stored.bytes, allocator);
        EXPECT_EQ(0u, record.m_XCount);
        EXPECT_TRUE(record.m_X.IsNull());
        EXPECT_FALSE(log.Texts().empty());
    }
}

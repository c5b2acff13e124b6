/*
 * Checks that bytes written through a CachedBlockWriter arrive complete and in order in a
 * dynamic_array. InitWrite attaches the writer to a MemoryCacheWriter, which grows the array in
 * blocks of 256 bytes. While writing, the array can therefore be longer than what was written.
 * CompleteWriting cuts it to the written length, so the contents are compared only after that
 * call.
 */
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Serialize/CacheWriter.h"
#include "Runtime/Serialize/MemoryCacher.h"

TEST(CachedBlockWriter, Align4AfterFiveBytesWritesThreeZeros)
{
    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    CachedBlockWriter writer;
    writer.InitWrite(sink);
    const uint8_t five[5] = {1, 2, 3, 4, 5};
    writer.Write(five, 5);
    writer.Align4();
    EXPECT_EQ(8u, writer.GetPosition());
    ASSERT_TRUE(writer.CompleteWriting());
    EXPECT_EQ((std::vector<uint8_t>{1, 2, 3, 4, 5, 0, 0, 0}),
              std::vector<uint8_t>(bytes.begin(), bytes.end()));
    // The storage is trimmed along with the size, so no unused part of a block remains allocated.
    EXPECT_EQ(8u, bytes.capacity());
}

TEST(CachedBlockWriter, WritesAcrossBlockEndsKeepEveryByte)
{
    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    CachedBlockWriter writer;
    writer.InitWrite(sink);
    std::vector<uint8_t> expected;
    // Typed writes that straddle, end exactly at and start at 256-byte block ends, then a
    // write of several blocks.
    for (int i = 0; i < 200; ++i)
    {
        // One round writes 4 + 2 + 1 + 8 = 15 bytes. As 15 and 256 share no factor, the fields
        // meet the block ends at shifting offsets over the 200 rounds.
        writer.WriteSInt32(i * 1000003);
        writer.WriteUInt16(static_cast<uint16_t>(i));
        writer.WriteByte(static_cast<uint8_t>(i));
        writer.Write8Bytes(0x0102030405060708ull * i);
        const int32_t word = i * 1000003;
        const uint16_t half = static_cast<uint16_t>(i);
        const uint8_t byte = static_cast<uint8_t>(i);
        const uint64_t wide = 0x0102030405060708ull * i;
        // The expected bytes are copied from the value in memory, so the writer must keep the
        // machine's byte order.
        expected.insert(expected.end(), reinterpret_cast<const uint8_t*>(&word),
                        reinterpret_cast<const uint8_t*>(&word) + 4);
        expected.insert(expected.end(), reinterpret_cast<const uint8_t*>(&half),
                        reinterpret_cast<const uint8_t*>(&half) + 2);
        expected.push_back(byte);
        expected.insert(expected.end(), reinterpret_cast<const uint8_t*>(&wide),
                        reinterpret_cast<const uint8_t*>(&wide) + 8);
    }
    std::vector<uint8_t> large(1000);
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<uint8_t>(i * 13);
    // Starts at byte 3000, with 72 bytes left in its block, then fills three whole blocks and 160
    // bytes of another.
    writer.Write(large.data(), large.size());
    expected.insert(expected.end(), large.begin(), large.end());

    EXPECT_EQ(expected.size(), writer.GetPosition());
    ASSERT_TRUE(writer.CompleteWriting());
    EXPECT_EQ(expected, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

TEST(CachedBlockWriter, WriteEndingAtABlockEndMovesToTheNextBlock)
{
    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    CachedBlockWriter writer;
    writer.InitWrite(sink);
    std::vector<uint8_t> block(256, 7);
    writer.Write(block.data(), block.size());
    EXPECT_EQ(256u, writer.GetPosition());
    // The next block is already there although nothing has been written to it, hence two blocks of
    // 256.
    EXPECT_EQ(512u, bytes.size());
    writer.WriteByte(9);
    ASSERT_TRUE(writer.CompleteWriting());
    ASSERT_EQ(257u, bytes.size());
    EXPECT_EQ(9, bytes[256]);
}

TEST(CacheWriterBase, GetAddressOfMemoryIsAnswered)
{
    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    CachedBlockWriter writer;
    writer.InitWrite(sink);
    // Compared after InitWrite, because growing the array can move its storage.
    EXPECT_EQ(bytes.data(), sink.GetAddressOfMemory());
    EXPECT_EQ("MemoryStream", sink.GetSourceName());
}

TEST(MemoryCacheWriter, WritesIntoForeignStorageByCopyingIt)
{
    uint8_t storage[4] = {1, 2, 3, 4};
    dynamic_array<uint8_t> bytes;
    // The array now refers to the caller's storage without owning it.
    bytes.assign_external(storage, storage + 4);
    MemoryCacheWriter sink(bytes);
    CachedBlockWriter writer;
    writer.InitWrite(sink);
    writer.WriteSInt32(-1);
    ASSERT_TRUE(writer.CompleteWriting());
    EXPECT_EQ(4u, bytes.size());
    // The array has moved to memory of its own, so the write of -1, all 0xFF bytes, leaves the
    // caller's storage as it was.
    EXPECT_TRUE(bytes.owns_data());
    EXPECT_EQ(1, storage[0]);
    EXPECT_EQ(0xFF, bytes[0]);
}

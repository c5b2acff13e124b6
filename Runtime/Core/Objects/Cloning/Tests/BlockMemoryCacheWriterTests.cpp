// The 256-byte block writer of cloning.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/Objects/Cloning/BlockMemoryCacheWriter.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Serialize/MemoryCacher.h"

namespace
{
TEST(BlockMemoryCacheWriter, BlocksFollowTheLockedIndexAndTheFinishedLength)
{
    BlockMemoryCacheWriter writer(kMemTempAlloc, 2);
    EXPECT_EQ(0u, writer.GetBlockCount());
    EXPECT_EQ(256u, writer.GetBlockSize());
    EXPECT_EQ("MemoryStream", writer.GetSourceName());

    uint8_t* start = nullptr;
    uint8_t* end = nullptr;
    writer.LockBlock(4, &start, &end);
    EXPECT_EQ(5u, writer.GetBlockCount());
    EXPECT_EQ(256, end - start);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(start) % 16);
    EXPECT_EQ(writer.GetBlocks()[4], start);
    EXPECT_EQ(1, writer.GetLockCount());
    writer.UnlockBlock(4);
    EXPECT_EQ(0, writer.GetLockCount());

    struct Case
    {
        size_t length;
        size_t blocks;
    };
    for (const Case& c : {Case{0, 1}, Case{255, 1}, Case{256, 2}, Case{1000, 4}, Case{2048, 9}})
    {
        EXPECT_TRUE(writer.FinishWriting(c.length));
        EXPECT_EQ(c.length, writer.GetSourceLength());
        EXPECT_EQ(c.blocks, writer.GetBlockCount()) << c.length;
    }

    LogCapture capture;
    EXPECT_EQ(nullptr, writer.GetAddressOfMemory());
    EXPECT_EQ(
        std::vector<std::string>{"GetAddressOfMemory called on CacheWriterBase which does not support it"},
        capture.Texts());
}

TEST(BlockMemoryCacheWriter, AStreamReadsBackThroughItsBlocks)
{
    BlockMemoryCacheWriter writer(kMemTempAlloc);
    std::vector<uint8_t> data(1000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 7);
    // Written twice: the second stream reuses the blocks of the first.
    for (size_t length : {data.size(), size_t(300)})
    {
        CachedBlockWriter cursor;
        cursor.InitWrite(writer);
        cursor.Write(data.data(), length);
        EXPECT_TRUE(cursor.CompleteWriting());
        EXPECT_EQ(length, writer.GetSourceLength());
        EXPECT_EQ(0, writer.GetLockCount());

        MemoryCacherReadBlocks blocks(writer.GetBlocks(), length, BlockMemoryCacheWriter::kBlockSize);
        CachedBlockReader reader;
        reader.InitRead(blocks, 0, length);
        std::vector<uint8_t> read(length);
        reader.Read(read.data(), length);
        EXPECT_EQ(length, reader.End());
        EXPECT_EQ(std::vector<uint8_t>(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(length)),
                  read);
    }
}
} // namespace

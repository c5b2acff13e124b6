/*
 * Checks the block-wise reader and the sources it reads from. A CachedBlockReader is given an
 * object's range in a source by InitRead, locks the block under its position, and hands back the
 * final position from End. The first tests put it over an in-memory source that records its calls,
 * so they can check both the bytes and the way they were fetched. The later ones use memory blocks
 * and a real file, where the block cache, its eviction and its zero filling come into play.
 * Failures are observed through captured log texts, so a LogCapture must exist before the call
 * that logs.
 */
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"
#include "Runtime/Serialize/CacheReader.h"
#include "Runtime/Serialize/FileCacherRead.h"
#include "Runtime/Serialize/MemoryCacher.h"

namespace
{
// Bytes whose value tells their position, so any misplaced copy shows.
std::vector<uint8_t> CountingBytes(size_t size)
{
    std::vector<uint8_t> bytes(size);
    // Seven times the index alone would repeat every 256 bytes, so blocks of that size would look
    // alike. The second term breaks this: byte 0 is 0, while byte 256 is 1792 + 1, which is 1
    // after the cast.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
    return bytes;
}

// A source over a byte vector that records how it was asked for bytes.
class RecordingSource : public CacheReaderBase
{
public:
    // Takes the vector by value and keeps its own copy, so a test can go on comparing against the
    // one it passed in.
    RecordingSource(std::vector<uint8_t> bytes, size_t blockSize)
        : m_Bytes(std::move(bytes)), m_BlockSize(blockSize)
    {
    }

    // The range must lie inside the bytes: unlike LockBlock, nothing is clamped here.
    void ReadRange(void* destination, size_t position, size_t byteCount) override
    {
        ranges.push_back({position, byteCount});
        std::memcpy(destination, m_Bytes.data() + position, byteCount);
    }
    void LockBlock(size_t blockIndex, const uint8_t** start, const uint8_t** end) override
    {
        locked.push_back(blockIndex);
        ++lockCount;
        // Clamping makes a block past the end an empty range instead of a pointer outside the
        // vector. With 1000 bytes in blocks of 256, block 3 starts at 768 and has 232 bytes, and
        // block 4 starts and ends at 1000.
        const size_t position = std::min(blockIndex * m_BlockSize, m_Bytes.size());
        *start = m_Bytes.data() + position;
        *end = *start + std::min(m_BlockSize, m_Bytes.size() - position);
    }
    void UnlockBlock(size_t) override { --lockCount; }
    size_t GetBlockSize() const override { return m_BlockSize; }
    core::string GetSourceName() const override { return "recorded"; }
    size_t GetSourceLength() const override { return m_Bytes.size(); }

    struct Range
    {
        size_t position;
        size_t count;
    };
    std::vector<Range> ranges;
    std::vector<size_t> locked;
    // Locks minus unlocks; zero means that the reader has given back what it locked.
    int lockCount = 0;

private:
    std::vector<uint8_t> m_Bytes;
    size_t m_BlockSize;
};

// Takes the source name, the offending position, the comparison that failed and the limit it was
// compared with.
const char* const kOutOfBounds =
    "The file '%s' is corrupted! Remove it and launch vexel again!\n[Position out of bounds! %zu %s %zu]";

std::string OutOfBoundsMessage(const char* name, size_t a, const char* op, size_t b)
{
    char text[512];
    // Cuts off a text longer than the buffer, so a very long source name would make the comparison
    // with the log fail.
    std::snprintf(text, sizeof(text), kOutOfBounds, name, a, op, b);
    return text;
}
} // namespace

TEST(CachedBlockReader, ReadThatStraddlesABlockBoundaryReturnsBothPartsInOrder)
{
    const std::vector<uint8_t> bytes = CountingBytes(3 * 7168);
    RecordingSource source(bytes, 7168);
    CachedBlockReader reader;
    reader.InitRead(source, 0, bytes.size());
    // Two bytes before the end of block 0, so the read of four takes two bytes from each of blocks
    // 0 and 1.
    reader.SetPosition(7166);

    uint8_t value[4];
    reader.Read(value, 4);

    EXPECT_EQ(0, std::memcmp(value, bytes.data() + 7166, 4));
    EXPECT_EQ(7170u, reader.GetPosition());
    EXPECT_EQ(1u, source.locked.back());
    EXPECT_EQ(7170u, reader.End());
    // Checked after End, which must have released the block the reader still held.
    EXPECT_EQ(0, source.lockCount);
}

TEST(CachedBlockReader, TypedReadsStraddleBlocksToo)
{
    std::vector<uint8_t> bytes(512, 0);
    const uint32_t word = 0xA1B2C3D4;
    const uint16_t half = 0xBEEF;
    // Covers bytes 254 to 257, two on each side of the block boundary at 256.
    std::memcpy(bytes.data() + 254, &word, 4);
    // Covers bytes 510 and 511, so this read ends exactly at the end of both block 1 and the
    // object, which must not count as out of bounds.
    std::memcpy(bytes.data() + 511 - 1, &half, 2);
    RecordingSource source(bytes, 256);
    CachedBlockReader reader;
    reader.InitRead(source, 0, bytes.size());

    reader.SetPosition(254);
    EXPECT_EQ(word, reader.Read32());
    reader.SetPosition(510);
    EXPECT_EQ(half, reader.ReadUInt16());
    EXPECT_EQ(512u, reader.End());
}

TEST(CachedBlockReader, LargeReadGoesThroughTheCacheThenWholeBlocksThenTheCache)
{
    const std::vector<uint8_t> bytes = CountingBytes(4 * 7168);
    RecordingSource source(bytes, 7168);
    CachedBlockReader reader;
    reader.InitRead(source, 0, bytes.size());
    // Leaves 100 bytes in block 0. Of the 20000 bytes read, 19900 remain after those: two whole
    // blocks, 14336 bytes, and a tail of 5564.
    reader.SetPosition(7168 - 100);
    // Forgets the locks taken while positioning, so that the list shows just those of the read.
    source.locked.clear();

    std::vector<uint8_t> out(20000);
    reader.Read(out.data(), out.size());

    EXPECT_EQ(0, std::memcmp(out.data(), bytes.data() + 7068, out.size()));
    // Blocks 1 and 2 are fetched with a single range request straight from the source, not one
    // request per block.
    ASSERT_EQ(1u, source.ranges.size());
    EXPECT_EQ(7168u, source.ranges[0].position);
    EXPECT_EQ(14336u, source.ranges[0].count);
    // The tail (5564 bytes) comes from block 3 through the cache.
    EXPECT_EQ(3u, source.locked.back());
    EXPECT_EQ(7068u + 20000u, reader.GetPosition());
    EXPECT_EQ(7068u + 100u + 14336u + 5564u, reader.End());
}

TEST(CachedBlockReader, ReadPastTheObjectLogsOnceAndReadsZerosFromThenOn)
{
    const std::vector<uint8_t> bytes = CountingBytes(1000);
    RecordingSource source(bytes, 256);
    LogCapture capture;
    CachedBlockReader reader;
    // The object covers bytes 100 to 109 of a much longer source, so it is the object's end at 110
    // that stops the read, not the source's.
    reader.InitRead(source, 100, 10);

    uint8_t out[12];
    std::memset(out, 0xFF, sizeof(out));
    reader.Read(out, sizeof(out));
    // Even the ten bytes that were available are not delivered: a read that fails the check fills
    // the whole destination with zeros.
    for (uint8_t byte : out)
        EXPECT_EQ(0, byte);
    EXPECT_EQ(100u, reader.GetPosition());

    // After the first failure the reader stays at the object's start, gives zeros and logs nothing
    // more, so a corrupted object yields one message and not one per field.
    EXPECT_EQ(0, reader.ReadInt32());
    EXPECT_EQ(0.0f, reader.ReadFloat());
    reader.Skip(3);
    reader.Align4();
    EXPECT_EQ(100u, reader.End());
    EXPECT_EQ(std::vector<std::string>{OutOfBoundsMessage("recorded", 112, ">", 110)}, capture.Texts());
}

TEST(CachedBlockReader, EveryBlockEndsAtTheObjectEnd)
{
    // The object's last bytes lie in the middle of a block: a fast-path read there must not
    // see the bytes after it.
    const std::vector<uint8_t> bytes = CountingBytes(1024);
    RecordingSource source(bytes, 256);
    LogCapture capture;
    CachedBlockReader reader;
    // The object ends at 516, four bytes into block 2, which itself runs to 768. The first read
    // uses up those four bytes, and the second would end at 520.
    reader.InitRead(source, 250, 266);
    reader.SetPosition(512);
    uint32_t expected;
    std::memcpy(&expected, bytes.data() + 512, 4);
    EXPECT_EQ(expected, reader.Read32());
    EXPECT_EQ(0u, reader.Read32());
    EXPECT_EQ(std::vector<std::string>{OutOfBoundsMessage("recorded", 520, ">", 516)}, capture.Texts());
}

TEST(CachedBlockReader, BoundsChecksLogEachFailingTestOnce)
{
    const std::vector<uint8_t> bytes = CountingBytes(100);
    RecordingSource source(bytes, 256);
    LogCapture capture;
    CachedBlockReader reader;
    // The object claims bytes 10 to 209, but the source has only 100.
    reader.InitRead(source, 10, 200);
    // The end, 205, is past the source's length, and the start, 5, is before the object. Both are
    // logged, the source check first; 205 is still below the object's own end of 210.
    EXPECT_FALSE(reader.CheckBounds(5, 200));
    EXPECT_EQ((std::vector<std::string>{OutOfBoundsMessage("recorded", 205, ">", 100),
                                        OutOfBoundsMessage("recorded", 5, "<", 10)}),
              capture.Texts());
    // This range is fine by itself, yet the answer is false because the earlier failure sticks.
    EXPECT_FALSE(reader.CheckBounds(20, 4));
    EXPECT_EQ(2u, capture.Texts().size());
}

TEST(CachedBlockReader, Align4MovesToTheNextMultipleOfFour)
{
    const std::vector<uint8_t> bytes = CountingBytes(64);
    RecordingSource source(bytes, 256);
    CachedBlockReader reader;
    reader.InitRead(source, 0, bytes.size());
    struct Case
    {
        size_t from;
        size_t to;
    };
    // Multiples of four must stay where they are; other positions move up, such as 13 to 16.
    for (const Case& c : {Case{0, 0}, Case{1, 4}, Case{2, 4}, Case{3, 4}, Case{4, 4}, Case{13, 16}})
    {
        reader.SetPosition(c.from);
        reader.Align4();
        EXPECT_EQ(c.to, reader.GetPosition()) << "from " << c.from;
    }
}

TEST(CachedBlockReader, AligningPastTheObjectEndIsOutOfBounds)
{
    const std::vector<uint8_t> bytes = CountingBytes(64);
    RecordingSource source(bytes, 256);
    LogCapture capture;
    CachedBlockReader reader;
    reader.InitRead(source, 0, 5);
    // Standing exactly at the end is allowed. Only the alignment from 5 to 8 leaves the object,
    // although the source has bytes there.
    reader.Skip(5);
    reader.Align4();
    EXPECT_EQ(std::vector<std::string>{OutOfBoundsMessage("recorded", 8, ">", 5)}, capture.Texts());
}

TEST(MemoryCacherReadBlocks, LastBlockIsShorter)
{
    std::vector<uint8_t> bytes = CountingBytes(250000);
    const uint8_t* blocks[3] = {bytes.data(), bytes.data() + 102400, bytes.data() + 204800};
    MemoryCacherReadBlocks source(blocks, bytes.size(), 102400);
    const uint8_t* start = nullptr;
    const uint8_t* end = nullptr;
    source.LockBlock(2, &start, &end);
    EXPECT_EQ(blocks[2], start);
    // 250000 - 2 * 102400 = 45200 bytes are left for the last block.
    EXPECT_EQ(45200, end - start);
    source.LockBlock(3, &start, &end);
    EXPECT_EQ(start, end);
    EXPECT_EQ(bytes.data(), source.GetAddressOfMemory());
    EXPECT_EQ("none", source.GetSourceName());

    uint8_t out[8];
    // Starts four bytes before the end of block 0, so the copy has to go on in block 1.
    ReadFromCacher(source, out, 102396, 8);
    EXPECT_EQ(0, std::memcmp(out, bytes.data() + 102396, 8));
}

TEST(CacheReaderBase, GetAddressOfMemoryIsRefusedByFileSources)
{
    TemporaryFolder folder;
    const std::string path = folder.Child("data");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fputs("abc", file);
    std::fclose(file);
    FileCacherRead source(path, 7168, 2);
    LogCapture capture;
    // A file source has no single address for its contents, so the call gives null and logs.
    EXPECT_EQ(nullptr, source.GetAddressOfMemory());
    EXPECT_TRUE(capture.Has("GetAddressOfMemory called on CacheReaderBase which does not support it"));
}

class FileCacherReadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Three full blocks and a fourth of 50 bytes, so block 3 is the short one in the tests
        // below.
        m_Bytes = CountingBytes(3 * 7168 + 50);
        m_Path = m_Folder.Child("blocks");
        std::FILE* file = std::fopen(m_Path.c_str(), "wb");
        std::fwrite(m_Bytes.data(), 1, m_Bytes.size(), file);
        // Closing writes out buffered bytes, so a source opened afterwards sees the whole file.
        std::fclose(file);
    }

    // Leaves the block cached but unlocked, which makes it the most recently used candidate for
    // eviction.
    void LockAndUnlock(FileCacherRead& source, size_t block)
    {
        const uint8_t* start = nullptr;
        const uint8_t* end = nullptr;
        source.LockBlock(block, &start, &end);
        source.UnlockBlock(block);
    }

    TemporaryFolder m_Folder;
    std::string m_Path;
    std::vector<uint8_t> m_Bytes;
};

TEST_F(FileCacherReadTest, BlocksHoldTheFileBytesAndTheLastIsShorter)
{
    FileCacherRead source(m_Path, 7168, 2);
    EXPECT_EQ(m_Bytes.size(), source.GetSourceLength());
    const uint8_t* start = nullptr;
    const uint8_t* end = nullptr;
    source.LockBlock(3, &start, &end);
    EXPECT_EQ(50, end - start);
    EXPECT_EQ(0, std::memcmp(start, m_Bytes.data() + 3 * 7168, 50));
    source.UnlockBlock(3);
}

TEST_F(FileCacherReadTest, EvictsTheUnlockedBlockUsedLongestAgo)
{
    // Room for two blocks, so bringing in the third must push one out.
    FileCacherRead source(m_Path, 7168, 2);
    LockAndUnlock(source, 0);
    LockAndUnlock(source, 1);
    LockAndUnlock(source, 2);
    EXPECT_FALSE(source.IsBlockCached(0));
    EXPECT_TRUE(source.IsBlockCached(1));
    EXPECT_TRUE(source.IsBlockCached(2));

    // Using block 1 again makes block 2 the oldest.
    LockAndUnlock(source, 1);
    LockAndUnlock(source, 0);
    EXPECT_TRUE(source.IsBlockCached(0));
    EXPECT_TRUE(source.IsBlockCached(1));
    EXPECT_FALSE(source.IsBlockCached(2));
}

TEST_F(FileCacherReadTest, LockedBlocksAreNeverEvicted)
{
    FileCacherRead source(m_Path, 7168, 2);
    const uint8_t* start = nullptr;
    const uint8_t* end = nullptr;
    source.LockBlock(0, &start, &end);
    source.LockBlock(1, &start, &end);
    source.LockBlock(2, &start, &end);
    // With all three locked the cache grows past its maximum of two rather than free memory that a
    // caller still points to.
    EXPECT_EQ(3u, source.GetCachedBlockCount());
    // The only unlocked block while the cache holds more than its maximum goes at once.
    source.UnlockBlock(2);
    EXPECT_EQ(2u, source.GetCachedBlockCount());
    EXPECT_FALSE(source.IsBlockCached(2));
    source.UnlockBlock(0);
    source.UnlockBlock(1);
    // Two blocks fit the maximum, so unlocking them evicts nothing.
    EXPECT_EQ(2u, source.GetCachedBlockCount());
}

TEST_F(FileCacherReadTest, MissingFileLogsAndIsAnEmptySource)
{
    LogCapture capture;
    const std::string missing = m_Folder.Child("missing");
    FileCacherRead source(missing, 7168, 2);
    EXPECT_EQ(std::vector<std::string>{"Could not open file " + missing + " for read"}, capture.Texts());
    EXPECT_EQ(0u, source.GetSourceLength());

    capture.Clear();
    CachedBlockReader reader;
    // The object claims four bytes of an empty source, so the read fails on the source's length: 4
    // > 0.
    reader.InitRead(source, 0, 4);
    EXPECT_EQ(0, reader.ReadInt32());
    EXPECT_EQ(std::vector<std::string>{OutOfBoundsMessage(missing.c_str(), 4, ">", 0)}, capture.Texts());
}

TEST_F(FileCacherReadTest, SourceNameIsTheAbsolutePath)
{
    FileCacherRead source(m_Path, 7168, 2);
    EXPECT_EQ(MakeAbsolutePath(m_Path), source.GetSourceName());
}

TEST_F(FileCacherReadTest, ShortRangeReadsZeroFillTheShortfall)
{
    // The length is taken when the source opens, so it stays at 21554 after the file shrinks to
    // 100 bytes.
    FileCacherRead source(m_Path, 7168, 4);
    // The file shrinks after it was opened.
    std::FILE* file = std::fopen(m_Path.c_str(), "wb");
    std::fwrite(m_Bytes.data(), 1, 100, file);
    std::fclose(file);

    // Filled with 0xFF so that zeros in the result must have been written by ReadRange.
    std::vector<uint8_t> out(2 * 7168, 0xFF);
    source.ReadRange(out.data(), 0, out.size());
    EXPECT_EQ(0, std::memcmp(out.data(), m_Bytes.data(), 100));
    for (size_t i = 100; i < out.size(); ++i)
        ASSERT_EQ(0, out[i]) << i;

    const uint8_t* start = nullptr;
    const uint8_t* end = nullptr;
    // Block 1 now lies wholly past the end of the file, but still has its full size by the
    // remembered length, and reads as zeros.
    source.LockBlock(1, &start, &end);
    EXPECT_EQ(7168, end - start);
    for (const uint8_t* p = start; p != end; ++p)
        ASSERT_EQ(0, *p);
    source.UnlockBlock(1);
}

TEST_F(FileCacherReadTest, RangePastTheEndIsLogged)
{
    FileCacherRead source(m_Path, 7168, 2);
    LogCapture capture;
    std::vector<uint8_t> out(100);
    // Only 10 bytes are left for a request of 100. The mismatch is logged, and those 10 are still
    // copied.
    source.ReadRange(out.data(), m_Bytes.size() - 10, out.size());
    EXPECT_TRUE(capture.Has("m_FileSize - position < size"));
    EXPECT_EQ(0, std::memcmp(out.data(), m_Bytes.data() + m_Bytes.size() - 10, 10));
    EXPECT_EQ(0, out[10]);
}

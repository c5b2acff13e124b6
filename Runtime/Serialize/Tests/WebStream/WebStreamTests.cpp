#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <thread>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Serialize/CompressedFileStream.h"
#include "Runtime/Serialize/DownloadChunkPool.h"
#include "Runtime/Serialize/Tests/WebStream/WebStreamTestSupport.h"
#include "Runtime/Serialize/UncompressedFileStream.h"

namespace
{
// Three files: one small, one spanning several blocks and chunks, one empty.
WebArchiveWriter ThreeFiles(bool compressed)
{
    WebArchiveWriter writer;
    writer.compressed = compressed;
    writer.AddFile("CAB-first", RandomBytes(1000, 1));
    writer.AddFile("CAB-second.resS", RandomBytes(300000, 2));
    writer.AddFile("CAB-empty", RandomBytes(0, 3));
    return writer;
}

std::vector<EntryContent> Expected(const WebArchiveWriter& writer)
{
    std::vector<EntryContent> expected;
    const dynamic_array<uint8_t> area = writer.WriteDataArea();
    const core::vector<uint32_t> offsets = writer.FileOffsets();
    const uint32_t sizes[] = {1000, 300000, 0};
    const char* names[] = {"CAB-first", "CAB-second.resS", "CAB-empty"};
    for (size_t i = 0; i < 3; ++i)
        expected.push_back({names[i], std::vector<uint8_t>(area.begin() + offsets[i],
                                                           area.begin() + offsets[i] + sizes[i])});
    return expected;
}

struct BatchCase
{
    bool compressed;
    size_t batch;
};

class WebStreamBatchTest : public testing::TestWithParam<BatchCase>
{
};

TEST_P(WebStreamBatchTest, DecodesEveryEntryWhateverTheBatches)
{
    LogCapture capture;
    const WebArchiveWriter writer = ThreeFiles(GetParam().compressed);
    const dynamic_array<uint8_t> archive = writer.Write();
    StreamHandle stream(writer.ComputeCRC());
    EXPECT_EQ(stream->GetStreamingProgress(), 0.0f);
    EXPECT_FALSE(stream->IsDone());
    Feed(*stream, archive, GetParam().batch);
    stream->StopAndFinish();

    EXPECT_TRUE(stream->IsDone());
    EXPECT_TRUE(stream->IsFinished());
    EXPECT_FALSE(stream->HasFailed()) << stream->GetError().c_str();
    EXPECT_EQ(stream->GetStreamingProgress(), 1.0f);
    EXPECT_EQ(stream->GetProgressForLevel(0), 1.0f);
    EXPECT_EQ(stream->GetLevelsComplete(), 1);
    EXPECT_EQ(stream->GetArchiveStream()->GetKind(),
              GetParam().compressed ? kFileStreamCompressedMemory : kFileStreamUncompressedMemory);
    EXPECT_EQ(ReadEntries(*stream), Expected(writer));
    EXPECT_TRUE(capture.Empty());
}

INSTANTIATE_TEST_SUITE_P(Batches, WebStreamBatchTest,
                         testing::Values(BatchCase{true, 0}, BatchCase{true, 1}, BatchCase{true, 131071},
                                         BatchCase{true, 131073}, BatchCase{false, 0}, BatchCase{false, 1},
                                         BatchCase{false, 131071}, BatchCase{false, 131073}));

TEST(WebStream, AShortLastChunkWaitsForTheLastBatch)
{
    WebArchiveWriter writer;
    writer.compressed = false;
    writer.AddFile("CAB-data", RandomBytes(200000, 4));
    const dynamic_array<uint8_t> archive = writer.Write();
    StreamHandle stream;
    Feed(*stream, archive, 0, false);
    // The first chunk is full and processed; the short rest waits.
    while (stream->GetArchiveStream() == nullptr || stream->GetArchiveStream()->GetProcessedSize() <
                                                        kDownloadChunkSize - stream->GetHeader().headerSize)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    EXPECT_EQ(stream->GetArchiveStream()->GetProcessedSize(),
              kDownloadChunkSize - stream->GetHeader().headerSize);
    EXPECT_FALSE(stream->IsFinished());

    stream->AppendReceivedData(nullptr, 0, kWebStreamLastBatch);
    stream->StopAndFinish();
    EXPECT_TRUE(stream->IsDone());
    EXPECT_FALSE(stream->HasFailed());
    EXPECT_EQ(stream->GetArchiveStream()->GetProcessedSize(),
              archive.size() - stream->GetHeader().headerSize);
}

TEST(WebStream, KeepsAtMostNineChunksInFlightAndFourSpares)
{
    WebArchiveWriter writer;
    writer.compressionLevel = 0;
    writer.AddFile("CAB-large", RandomBytes(2 << 20, 5));
    const dynamic_array<uint8_t> archive = writer.Write();
    {
        StreamHandle stream;
        int32_t most = 0;
        for (size_t offset = 0; offset < archive.size(); offset += kDownloadChunkSize)
        {
            const size_t count = std::min(kDownloadChunkSize, archive.size() - offset);
            stream->AppendReceivedData(archive.data() + offset, count, kWebStreamReceiving);
            most = std::max(most, stream->GetChunksInFlight());
        }
        stream->AppendReceivedData(nullptr, 0, kWebStreamLastBatch);
        stream->StopAndFinish();
        EXPECT_FALSE(stream->HasFailed());
        // Decoding is far slower than copying, so the producer met the limit.
        EXPECT_EQ(most, kMaximumChunksInFlight);
        EXPECT_EQ(stream->GetChunksInFlight(), 0);
    }
    EXPECT_EQ(GetSpareDownloadChunkCount(), kMaximumSpareDownloadChunks);
}

TEST(WebStream, ANonZeroCRCKeepsItUndoneUntilFinished)
{
    // A stored archive of exactly two chunks: both are processed before the last batch is
    // announced, so every level completes while the stream is not finished.
    WebArchiveWriter probe;
    probe.compressed = false;
    probe.AddFile("CAB-data", RandomBytes(1, 6));
    const uint32_t headerSize = static_cast<uint32_t>(probe.Write().size() - probe.WriteDataArea().size());
    const uint32_t fileSize = 2 * kDownloadChunkSize - headerSize - probe.FileOffsets()[0];
    for (const bool withCRC : {false, true})
    {
        WebArchiveWriter writer;
        writer.compressed = false;
        writer.AddFile("CAB-data", RandomBytes(fileSize, 6));
        const dynamic_array<uint8_t> archive = writer.Write();
        ASSERT_EQ(archive.size(), 2 * kDownloadChunkSize);
        StreamHandle stream(withCRC ? writer.ComputeCRC() : 0);
        Feed(*stream, archive, 0, false);
        while (stream->GetArchiveStream() == nullptr ||
               stream->GetArchiveStream()->GetProcessedSize() < archive.size() - headerSize)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        stream->Update();
        EXPECT_TRUE(stream->IsReady());
        EXPECT_EQ(stream->IsDone(), !withCRC);
        stream->AppendReceivedData(nullptr, 0, kWebStreamLastBatch);
        stream->StopAndFinish();
        EXPECT_TRUE(stream->IsDone());
        EXPECT_FALSE(stream->HasFailed());
    }
}

TEST(WebStream, AnArchiveWithoutFilesFinishesWithAnEmptyDirectory)
{
    WebArchiveWriter writer;
    for (const bool compressed : {true, false})
    {
        writer.compressed = compressed;
        StreamHandle stream;
        Feed(*stream, writer.Write(), 0);
        stream->StopAndFinish();
        EXPECT_TRUE(stream->IsDone());
        EXPECT_FALSE(stream->HasFailed()) << stream->GetError().c_str();
        EXPECT_TRUE(ReadEntries(*stream).empty());
    }
}

TEST(WebStream, AStreamThatEndsBeforeItsLevelsAreCompleteFails)
{
    WebArchiveWriter writer;
    writer.compressed = false;
    writer.AddFile("CAB-only", RandomBytes(1000, 9));
    dynamic_array<uint8_t> archive = writer.Write();
    StreamHandle probe;
    Feed(*probe, archive, 0);
    probe->StopAndFinish();
    ASSERT_TRUE(probe->IsDone());
    ASSERT_FALSE(probe->HasFailed());

    // The header's level table claims one byte more than the archive decodes to.
    const WebArchiveLevel level = probe->GetHeader().levels[0];
    const auto bigEndian = [](uint32_t value)
    {
        return std::array<uint8_t, 4>{uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8),
                                      uint8_t(value)};
    };
    std::array<uint8_t, 8> entry;
    const std::array<uint8_t, 4> stored = bigEndian(level.storedBytes),
                                 decoded = bigEndian(level.decodedBytes);
    std::copy(stored.begin(), stored.end(), entry.begin());
    std::copy(decoded.begin(), decoded.end(), entry.begin() + 4);
    uint8_t* const headerEnd = archive.data() + probe->GetHeader().headerSize;
    uint8_t* const at = std::search(archive.data(), headerEnd, entry.begin(), entry.end());
    ASSERT_NE(at, headerEnd);
    const std::array<uint8_t, 4> claimed = bigEndian(level.decodedBytes + 1);
    std::copy(claimed.begin(), claimed.end(), at + 4);

    StreamHandle stream;
    Feed(*stream, archive, 0);
    stream->StopAndFinish();
    EXPECT_TRUE(stream->IsDone());
    EXPECT_TRUE(stream->HasFailed());
    EXPECT_EQ(stream->GetError(), "The archive ended before all of its levels were complete.");
}

TEST(WebStream, LevelsCompleteInOrderAndOutOfRangeIndexesLog)
{
    WebArchiveWriter writer;
    writer.compressed = false;
    writer.AddFile("CAB-level0", RandomBytes(150000, 7));
    writer.AddFile("CAB-level1", RandomBytes(150000, 8));
    writer.levelFileCounts = {1, 2};
    writer.levelsBeforeStreaming = 1;
    const dynamic_array<uint8_t> archive = writer.Write();
    StreamHandle stream;
    // The first two chunks hold the first level, not the second.
    stream->AppendReceivedData(archive.data(), 2 * kDownloadChunkSize, kWebStreamReceiving);
    while (stream->GetArchiveStream() == nullptr ||
           stream->GetArchiveStream()->GetProcessedSize() <
               2 * kDownloadChunkSize - stream->GetHeader().headerSize)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    UpdateAllWebStreams();
    EXPECT_EQ(stream->GetLevelsComplete(), 1);
    EXPECT_TRUE(stream->IsReady());
    EXPECT_EQ(stream->GetProgressForLevel(0), 1.0f);
    EXPECT_GT(stream->GetProgressForLevel(1), 0.5f);
    EXPECT_LT(stream->GetProgressForLevel(1), 1.0f);
    EXPECT_EQ(stream->GetStreamingProgress(), 1.0f);
    // The tentative directory lists the complete file only.
    ASSERT_EQ(ReadEntries(*stream).size(), 1u);
    EXPECT_EQ(ReadEntries(*stream)[0].name, "CAB-level0");

    stream->AppendReceivedData(archive.data() + 2 * kDownloadChunkSize,
                               archive.size() - 2 * kDownloadChunkSize, kWebStreamLastBatch);
    stream->StopAndFinish();
    EXPECT_EQ(stream->GetLevelsComplete(), 2);
    EXPECT_EQ(ReadEntries(*stream).size(), 2u);

    LogCapture capture;
    EXPECT_EQ(stream->GetProgressForLevel(-1), 0.0f);
    EXPECT_EQ(stream->GetProgressForLevel(2), 0.0f);
    EXPECT_EQ(capture.Count("GetProgressForLevel level index is out of range"), 2);
}

// Refuses every archive as if the download cache were full.
class FullCacheStream : public UncompressedFileStream
{
public:
    FullCacheStream() : UncompressedFileStream(0) {}
    void FeedData(const uint8_t*, size_t) override { SetError("Not enough space in cache to write file."); }
    int32_t GetKind() const override { return kFileStreamUncompressedDiskCache; }
};

TEST(WebStream, FallsBackToMemoryWhenTheCacheCannotTakeTheArchive)
{
    static std::atomic<int> made{0};
    made = 0;
    ScopedHookOverride<WebStreamCacheHooks> cache;
    cache.Entries().createDiskCacheFileStream = [](bool, const core::string&, int32_t,
                                                   uint32_t) -> FileStream*
    {
        ++made;
        return VEXEL_NEW(FullCacheStream, kMemFile);
    };
    const WebArchiveWriter writer = ThreeFiles(false);
    {
        StreamHandle stream(0, "http://example.com/bundle");
        Feed(*stream, writer.Write(), 0);
        stream->StopAndFinish();
        EXPECT_TRUE(stream->IsDone());
        EXPECT_FALSE(stream->HasFailed()) << stream->GetError().c_str();
        EXPECT_EQ(stream->GetArchiveStream()->GetKind(), kFileStreamUncompressedMemory);
        EXPECT_TRUE(stream->GetCacheURL().empty());
        EXPECT_EQ(ReadEntries(*stream), Expected(writer));
    }
    {
        // Without a cache URL the factory is not asked.
        StreamHandle stream;
        Feed(*stream, writer.Write(), 0);
        stream->StopAndFinish();
    }
    EXPECT_EQ(made, 1);
}

TEST(WebStream, UpdatesFromTwoThreadsWhileItDecodes)
{
    const WebArchiveWriter writer = ThreeFiles(true);
    const dynamic_array<uint8_t> archive = writer.Write();
    StreamHandle stream(writer.ComputeCRC());
    std::atomic<bool> stop{false};
    std::thread frames(
        [&]
        {
            while (!stop)
            {
                UpdateAllWebStreams();
                stream->Update();
                stream->GetStreamingProgress();
                stream->IsDone();
            }
        });
    std::thread loading(
        [&]
        {
            Feed(*stream, archive, 4096);
            stream->StopAndFinish();
        });
    loading.join();
    stop = true;
    frames.join();
    EXPECT_TRUE(stream->IsDone());
    EXPECT_FALSE(stream->HasFailed());
    EXPECT_EQ(ReadEntries(*stream), Expected(writer));
}

TEST(WebStream, ReleasingItMidwayStopsItsThread)
{
    WebArchiveWriter writer;
    writer.compressed = false;
    writer.AddFile("CAB-large", RandomBytes(1 << 20, 9));
    const dynamic_array<uint8_t> archive = writer.Write();
    auto* stream = VEXEL_NEW(WebStream, kMemFile, nullptr, 0, 0);
    stream->Retain();
    stream->AppendReceivedData(archive.data(), archive.size() / 2, kWebStreamReceiving);
    stream->Release();
    EXPECT_EQ(GetSpareDownloadChunkCount(), kMaximumSpareDownloadChunks);
}
} // namespace

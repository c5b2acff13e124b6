#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Serialize/Tests/WebStream/WebStreamTestSupport.h"

namespace
{
struct FailureCase
{
    const char* what;
    // Shapes the writer and returns the archive to feed.
    std::function<dynamic_array<uint8_t>(WebArchiveWriter&)> make;
    std::string error;
    // A message the stream logs on the way, or empty.
    std::string logged;
};

dynamic_array<uint8_t> Cut(dynamic_array<uint8_t> bytes, size_t size)
{
    bytes.resize_uninitialized(static_cast<uint32_t>(size));
    return bytes;
}

std::vector<FailureCase> Cases()
{
    const auto headerOf = [](WebArchiveWriter& writer)
    {
        const dynamic_array<uint8_t> whole = writer.Write();
        WebArchiveHeader header;
        ParseWebArchiveHeader(header, whole.data(), whole.data() + whole.size());
        return header.headerSize;
    };
    return {
        {"a wrong signature",
         [](WebArchiveWriter& w)
         {
             w.signature = "VexelZip";
             return w.Write();
         },
         "Invalid Vexel Web File (Can't parse header).", ""},
        {"a header cut short", [](WebArchiveWriter& w) { return Cut(w.Write(), 30); },
         "Invalid Vexel Web File (Can't parse header).", ""},
        {"no bytes at all", [](WebArchiveWriter&) { return dynamic_array<uint8_t>(kMemUtility); },
         "Invalid Vexel Web File (Can't parse header).", ""},
        {"a directory past the first block",
         [](WebArchiveWriter& w)
         {
             w.AddFile(core::string(102400, 'a'), RandomBytes(10, 1));
             return w.Write();
         },
         "Invalid Vexel Web File (Can't read Directory).", ""},
        {"a file count the directory does not hold",
         [](WebArchiveWriter& w)
         {
             w.storedFileCount = 3;
             return w.Write();
         },
         "Invalid Vexel Web File (Can't read Directory).", ""},
        {"an entry ending past the data area",
         [](WebArchiveWriter& w)
         {
             w.AddFile("CAB-extra", RandomBytes(10, 2)).storedSize = 0xFFFFFFF0u;
             return w.Write();
         },
         "Invalid Vexel Web File (Can't read Directory).", ""},
        {"two entries of one name",
         [](WebArchiveWriter& w)
         {
             w.AddFile("cab-ONE", RandomBytes(10, 3));
             return w.Write();
         },
         "Invalid Vexel Web File (Can't read Directory).", ""},
        {"an LZMA header cut short",
         [headerOf](WebArchiveWriter& w) { return Cut(w.Write(), headerOf(w) + 5); },
         "Invalid Vexel Web File (LZMA header to short, got 5, needed 13).", ""},
        {"LZMA properties the decoder refuses",
         [](WebArchiveWriter& w)
         {
             w.storedLzmaProperties = std::array<uint8_t, 5>{0xE1, 0x00, 0x00, 0x10, 0x00};
             return w.Write();
         },
         "Invalid Vexel Web File (Couldn't Decode LZMA Header, Error 4, props: e100001000)", ""},
        {"a dictionary above 64 MiB",
         [](WebArchiveWriter& w)
         {
             w.storedLzmaProperties = std::array<uint8_t, 5>{0x5D, 0x00, 0x00, 0x00, 0x08};
             return w.Write();
         },
         "Invalid Vexel Web File (Couldn't Decode LZMA Header, Error 4, props: 5d00000008)", ""},
        {"an unknown decoded size",
         [](WebArchiveWriter& w)
         {
             w.storedLzmaSize = ~uint64_t(0);
             w.storedLzmaProperties = std::array<uint8_t, 5>{0x5D, 0x00, 0x00, 0x10, 0x00};
             return w.Write();
         },
         "Invalid Vexel Web File (Couldn't Decode LZMA Header, Error 4, props: 5d00001000)", ""},
        {"a decoded size beyond 32 bits",
         [](WebArchiveWriter& w)
         {
             w.storedLzmaSize = uint64_t(1) << 32;
             w.storedLzmaProperties = std::array<uint8_t, 5>{0x5D, 0x00, 0x00, 0x10, 0x00};
             return w.Write();
         },
         "Invalid Vexel Web File (Couldn't Decode LZMA Header, Error 4, props: 5d00001000)", ""},
        {"broken compressed data",
         [](WebArchiveWriter& w)
         {
             w.corruptCompressedData = true;
             return w.Write();
         },
         "Invalid Vexel Web File (Decompression Failure).", ""},
        {"a decoded size larger than the data",
         [](WebArchiveWriter& w)
         {
             w.storedLzmaSize = w.WriteDataArea().size() + 1000;
             return w.Write();
         },
         "Bad file length.", ""},
        {"a stored archive cut short",
         [](WebArchiveWriter& w)
         {
             w.compressed = false;
             const dynamic_array<uint8_t> whole = w.Write();
             return Cut(whole, whole.size() - 3);
         },
         "Bad file length.", ""},
        {"a stored archive of format version 1",
         [](WebArchiveWriter& w)
         {
             w.compressed = false;
             w.formatVersion = 1;
             return w.Write();
         },
         "Bad file length.", "Processing more than expected, 1032 < 0"},
    };
}

class WebStreamFailureTest : public testing::TestWithParam<FailureCase>
{
};

TEST_P(WebStreamFailureTest, FailsWithTheTableText)
{
    WebArchiveWriter writer;
    writer.AddFile("CAB-one", RandomBytes(1000, 4));
    const dynamic_array<uint8_t> archive = GetParam().make(writer);
    LogCapture capture;
    StreamHandle stream;
    Feed(*stream, archive, 0);
    stream->AppendReceivedData(nullptr, 0, kWebStreamLastBatch);
    stream->StopAndFinish();
    EXPECT_TRUE(stream->IsDone());
    EXPECT_TRUE(stream->HasFailed());
    EXPECT_EQ(std::string(stream->GetError().c_str()), GetParam().error);
    if (GetParam().logged.empty())
        EXPECT_TRUE(capture.Empty()) << capture.Texts()[0];
    else
        EXPECT_EQ(capture.Texts(), std::vector<std::string>{GetParam().logged});
    // A failed stream is left with nothing to update.
    stream->Update();
    UpdateAllWebStreams();
}

INSTANTIATE_TEST_SUITE_P(Table, WebStreamFailureTest, testing::ValuesIn(Cases()));

TEST(WebStreamCRC, AMismatchNamesBothValuesAndZeroSkipsTheCheck)
{
    WebArchiveWriter writer;
    writer.AddFile("CAB-one", RandomBytes(1000, 5));
    writer.AddFile("CAB-two", RandomBytes(200000, 6));
    const dynamic_array<uint8_t> archive = writer.Write();
    const uint32_t crc = writer.ComputeCRC();
    for (const uint32_t expected : {0u, crc, crc ^ 1u})
    {
        StreamHandle stream(expected);
        Feed(*stream, archive, 0);
        stream->StopAndFinish();
        EXPECT_TRUE(stream->IsDone());
        const bool mismatch = expected == (crc ^ 1u);
        EXPECT_EQ(stream->HasFailed(), mismatch);
        EXPECT_EQ(std::string(stream->GetError().c_str()),
                  mismatch ? std::string(
                                 Format("CRC Mismatch. Provided %x, calculated %x from downloaded data. Will "
                                        "not load AssetBundle",
                                        expected, crc)
                                     .c_str())
                           : std::string());
    }
}
} // namespace

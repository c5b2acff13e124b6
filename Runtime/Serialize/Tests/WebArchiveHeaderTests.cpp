#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Serialize/WebArchiveHeader.h"
#include "Tools/WebArchiveWriter/WebArchiveWriter.h"

namespace
{
dynamic_array<uint8_t> SmallArchive(WebArchiveWriter writer = WebArchiveWriter())
{
    const uint8_t bytes[] = {1, 2, 3, 4, 5};
    writer.AddFile("CAB-one", bytes, sizeof(bytes));
    return writer.Write();
}

int Parse(const dynamic_array<uint8_t>& bytes, size_t length, WebArchiveHeader& header)
{
    return ParseWebArchiveHeader(header, bytes.data(), bytes.data() + length);
}

int Parse(const dynamic_array<uint8_t>& bytes, size_t length)
{
    WebArchiveHeader header;
    return Parse(bytes, length, header);
}

// Where the level table starts: after the signature, the format version, the two strings,
// the reserved count, the header size and the two level counts.
uint32_t FixedFieldsSize(const WebArchiveWriter& writer)
{
    return 9 + 4 + static_cast<uint32_t>(writer.firstVersion.size() + 1 + writer.secondVersion.size() + 1) +
           4 * 4;
}

TEST(WebArchiveHeader, ReadsEveryFieldOfAWrittenHeader)
{
    WebArchiveWriter writer;
    writer.compressed = false;
    const dynamic_array<uint8_t> bytes = SmallArchive(writer);
    WebArchiveHeader header;
    ASSERT_EQ(Parse(bytes, bytes.size(), header), kWebArchiveHeaderComplete);
    EXPECT_TRUE(header.headerComplete);
    EXPECT_FALSE(header.compressed);
    EXPECT_EQ(header.formatVersion, 3u);
    EXPECT_EQ(std::string(header.firstVersion.c_str()), "1.0");
    EXPECT_EQ(header.secondVersion, writer.secondVersion);
    EXPECT_EQ(header.completeSize, bytes.size());
    EXPECT_EQ(header.levelsBeforeStreaming, 1u);
    ASSERT_EQ(header.levels.size(), 1u);
    EXPECT_EQ(header.levels[0].storedBytes, bytes.size() - header.headerSize);
    // The directory (count, "CAB-one", offset, size) and the file at offset 32.
    EXPECT_EQ(header.levels[0].decodedBytes, 32u + 5u);
    // The fixed fields up to the level count fit the 43 bytes a bundle file's reader reads.
    EXPECT_LE(FixedFieldsSize(writer), 43u);
}

struct CutCase
{
    const char* what;
    size_t length;
    int result;
};

TEST(WebArchiveHeader, CutsAndWrongSignaturesGiveTheirResults)
{
    const dynamic_array<uint8_t> bytes = SmallArchive();
    WebArchiveHeader whole;
    ASSERT_EQ(Parse(bytes, bytes.size(), whole), kWebArchiveHeaderComplete);
    const CutCase cuts[] = {
        {"nothing", 0, kWebArchiveNeedsMoreData},
        {"in the signature", 5, kWebArchiveNeedsMoreData},
        {"in the first string", 14, kWebArchiveNeedsMoreData},
        {"in the second string", 19, kWebArchiveNeedsMoreData},
        {"in the level table", FixedFieldsSize(WebArchiveWriter()) + 4, kWebArchiveNeedsMoreData},
        {"one byte short of the header", whole.headerSize - 1, kWebArchiveNeedsMoreData},
        {"at the header's end", whole.headerSize, kWebArchiveHeaderComplete},
    };
    for (const CutCase& cut : cuts)
        EXPECT_EQ(Parse(bytes, cut.length), cut.result) << cut.what;

    WebArchiveWriter wrong;
    wrong.signature = "VexelZip";
    EXPECT_EQ(Parse(SmallArchive(wrong), 9), kWebArchiveInvalid);
    WebArchiveWriter tooManyLevels;
    tooManyLevels.levelsBeforeStreaming = 2;
    const dynamic_array<uint8_t> inconsistent = SmallArchive(tooManyLevels);
    EXPECT_EQ(Parse(inconsistent, inconsistent.size()), kWebArchiveInvalid);
}

TEST(WebArchiveHeader, FormatVersionsDecideTheTrailingFields)
{
    for (uint32_t version : {1u, 2u, 3u})
    {
        WebArchiveWriter writer;
        writer.formatVersion = version;
        const dynamic_array<uint8_t> bytes = SmallArchive(writer);
        WebArchiveHeader header;
        ASSERT_EQ(Parse(bytes, bytes.size(), header), kWebArchiveHeaderComplete) << version;
        EXPECT_EQ(header.completeSize, version == 1 ? 0u : bytes.size()) << version;
        // The fields end after one level, the complete size (version 2) and one more word
        // (version 3); the writer pads the header to 16.
        const uint32_t fieldsEnd =
            FixedFieldsSize(writer) + 8u + (version >= 2 ? 4u : 0u) + (version >= 3 ? 4u : 0u);
        EXPECT_EQ(header.headerSize, (fieldsEnd + 15u) & ~15u) << version;
    }
    // Other versions are refused as soon as the version is read.
    for (uint32_t version : {0u, 4u, 0xFFFFFFFFu})
    {
        WebArchiveWriter writer;
        writer.formatVersion = version;
        const dynamic_array<uint8_t> bytes = SmallArchive(writer);
        EXPECT_EQ(Parse(bytes, bytes.size()), kWebArchiveInvalid) << version;
        EXPECT_EQ(Parse(bytes, 13), kWebArchiveInvalid) << version;
    }
    // With the header size stated as the end of the complete size, version 2 is complete
    // and version 3 still wants its trailing word.
    for (uint32_t version : {2u, 3u})
    {
        WebArchiveWriter writer;
        writer.formatVersion = version;
        const uint32_t completeSizeEnd = FixedFieldsSize(writer) + 8 + 4;
        writer.storedHeaderSize = completeSizeEnd;
        EXPECT_EQ(Parse(SmallArchive(writer), completeSizeEnd),
                  version == 2 ? kWebArchiveHeaderComplete : kWebArchiveNeedsMoreData)
            << version;
    }
}

TEST(WebArchiveHeader, AHeaderSizePastTheBytesIsNotReadFurther)
{
    WebArchiveWriter writer;
    writer.levelsBeforeStreaming = 5;
    const dynamic_array<uint8_t> valid = SmallArchive(writer);
    // Invalid levels, but the header is not there in full: more bytes are wanted first.
    writer.storedHeaderSize = static_cast<uint32_t>(valid.size()) + 1;
    const dynamic_array<uint8_t> bytes = SmallArchive(writer);
    EXPECT_EQ(Parse(bytes, bytes.size()), kWebArchiveNeedsMoreData);
}

TEST(WebArchiveHeader, ALevelCountBeyondTheBytesIsRefusedBeforeTheTableIsSized)
{
    dynamic_array<uint8_t> bytes = SmallArchive();
    // The level count is the last of the fixed fields.
    const size_t levelCountAt = FixedFieldsSize(WebArchiveWriter()) - 4;
    const uint8_t huge[4] = {0xFF, 0xFF, 0xFF, 0xF0};
    std::memcpy(bytes.data() + levelCountAt, huge, sizeof(huge));
    WebArchiveHeader header;
    EXPECT_EQ(Parse(bytes, bytes.size(), header), kWebArchiveNeedsMoreData);
    EXPECT_EQ(header.levels.capacity(), 0u);
}
} // namespace

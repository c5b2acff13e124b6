#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"

namespace
{
void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class FileTest : public testing::Test
{
protected:
    TemporaryFolder m_Folder;
};

TEST_F(FileTest, OpenFailureLogsThePathOnceUnlessSilent)
{
    const std::string missing = m_Folder.Child("missing.bin");
    LogCapture capture;
    File file;
    EXPECT_FALSE(file.Open(missing, kFileModeRead));
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Failed to open file at path: " + missing});
    capture.Clear();
    EXPECT_FALSE(file.Open(missing, kFileModeRead, kFileOptionSilent));
    EXPECT_TRUE(capture.Empty());
}

TEST_F(FileTest, RetryTriesFiveTimesBeforeGivingUp)
{
    const std::string missing = m_Folder.Child("missing.bin");
    struct Case
    {
        int options;
        int messages;
    };
    for (const Case c : {Case{kFileOptionRetry | kFileOptionSilent, 0}, Case{kFileOptionRetry, 1}})
    {
        LogCapture capture;
        File file;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(file.Open(missing, kFileModeRead, c.options));
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Four waits of 0.2 s between five tries.
        EXPECT_GE(elapsed, 0.79) << c.options;
        EXPECT_LT(elapsed, 10.0) << c.options;
        EXPECT_EQ(capture.Count("Failed to open file at path: " + missing), c.messages) << c.options;
        EXPECT_EQ(capture.Messages().size(), static_cast<size_t>(c.messages)) << c.options;
    }
}

TEST_F(FileTest, RetrySucceedsWhenTheFileAppearsMeanwhile)
{
    const std::string path = m_Folder.Child("late.bin");
    std::thread creator(
        [&]
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            WriteText(path, "late");
        });
    LogCapture capture;
    File file;
    EXPECT_TRUE(file.Open(path, kFileModeRead, kFileOptionRetry));
    creator.join();
    char buffer[4];
    EXPECT_EQ(file.Read(buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "late");
    EXPECT_TRUE(capture.Empty());
}

TEST_F(FileTest, UnopenedFileRefusesEveryTransfer)
{
    LogCapture capture;
    File file;
    char buffer[4] = {};
    EXPECT_EQ(file.Read(buffer, 4), 0u);
    EXPECT_EQ(file.ReadAt(0, buffer, 4), 0u);
    EXPECT_FALSE(file.Write("abcd", 4));
    EXPECT_FALSE(file.WriteAt(0, "abcd", 4));
    EXPECT_TRUE(file.Close());
    const std::vector<std::string> expected = {
        "Reading failed because the file was not opened", "Reading failed because the file was not opened",
        "Writing failed because the file was not opened", "Writing failed because the file was not opened"};
    EXPECT_EQ(capture.Texts(), expected);
}

TEST_F(FileTest, ModesTruncateReadUpdateAndAppend)
{
    const std::string path = m_Folder.Child("modes.bin");
    File file;
    ASSERT_TRUE(file.Open(path, kFileModeWrite));
    EXPECT_TRUE(file.Write("0123456789", 10));
    EXPECT_TRUE(file.Close());

    ASSERT_TRUE(file.Open(path, kFileModeReadWrite));
    EXPECT_TRUE(file.WriteAt(3, "ab", 2));
    char buffer[16] = {};
    EXPECT_EQ(file.ReadAt(8, buffer, 2), 2u);
    EXPECT_EQ(std::string(buffer, 2), "89");
    // Fewer bytes at the end of the file are not an error.
    EXPECT_EQ(file.ReadAt(0, buffer, 16), 10u);
    EXPECT_EQ(std::string(buffer, 10), "012ab56789");
    EXPECT_TRUE(file.Close());

    ASSERT_TRUE(file.Open(path, kFileModeAppend));
    EXPECT_TRUE(file.Write("xy", 2));
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(ReadText(path), "012ab56789xy");

    ASSERT_TRUE(file.Open(path, kFileModeWrite));
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(ReadText(path), "");
}

TEST_F(FileTest, SequentialReadsFollowPositionedOnes)
{
    const std::string path = m_Folder.Child("seq.bin");
    WriteText(path, "abcdefgh");
    File file;
    ASSERT_TRUE(file.Open(path, kFileModeRead));
    char buffer[3] = {};
    EXPECT_EQ(file.ReadAt(2, buffer, 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), "cde");
    EXPECT_EQ(file.Read(buffer, 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), "fgh");
    EXPECT_EQ(file.Read(buffer, 3), 0u);
    EXPECT_EQ(file.ReadAt(0, buffer, 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), "abc");
}

TEST_F(FileTest, ReadErrorsAndFailedSeeksFailQuietly)
{
    const std::string path = m_Folder.Child("quiet.bin");
    LogCapture capture;
    File file;
    ASSERT_TRUE(file.Open(path, kFileModeWrite));
    EXPECT_TRUE(file.Write("abc", 3));
    char buffer[2];
    // A write-only stream fails every read.
    EXPECT_EQ(file.Read(buffer, 2), 0u);
    EXPECT_EQ(file.ReadAt(-1, buffer, 2), 0u);
    EXPECT_FALSE(file.WriteAt(-1, "x", 1));
    // After the failed read the position is found again by seeking.
    EXPECT_TRUE(file.WriteAt(3, "d", 1));
    EXPECT_TRUE(file.Close());
    EXPECT_TRUE(capture.Empty());
    EXPECT_EQ(ReadText(path), "abcd");
}

TEST_F(FileTest, OffsetsPastFourGibibytesDoNotWrap)
{
    const std::string path = m_Folder.Child("sparse.bin");
    const int64_t far = (int64_t(1) << 32) + 5;
    File file;
    ASSERT_TRUE(file.Open(path, kFileModeWrite));
    ASSERT_TRUE(file.WriteAt(far, "xyz", 3));
    ASSERT_TRUE(file.Close());
    EXPECT_EQ(GetFileLength(path), far + 3);

    ASSERT_TRUE(file.Open(path, kFileModeRead));
    char buffer[3] = {};
    EXPECT_EQ(file.ReadAt(far, buffer, 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), "xyz");
    // The low 32 bits of the offset hold zeros, not the data.
    EXPECT_EQ(file.ReadAt(5, buffer, 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), std::string(3, '\0'));
}

TEST_F(FileTest, InvalidModesAreRefused)
{
    const std::string path = m_Folder.Child("x.bin");
    EXPECT_EQ(OpenFileStream(path, 4), nullptr);
    EXPECT_EQ(OpenFileStream(path, -1), nullptr);
    LogCapture capture;
    File file;
    EXPECT_FALSE(file.Open(path, 4, kFileOptionRetry));
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Invalid file open mode 4 for " + path});
}

TEST_F(FileTest, DirectoriesAreNotFiles)
{
    EXPECT_EQ(OpenFileStream(m_Folder.Path(), kFileModeRead), nullptr);
    EXPECT_EQ(GetFileLength(m_Folder.Path()), 0);
    core::string text;
    EXPECT_FALSE(ReadFileToString(&text, m_Folder.Path(), 64));
    LogCapture capture;
    File file;
    EXPECT_FALSE(file.Open(m_Folder.Path(), kFileModeRead));
    EXPECT_TRUE(capture.Has("Failed to open file at path: " + m_Folder.Path()));
}

TEST_F(FileTest, RelativePathsResolveAgainstTheBasePath)
{
    const core::string saved = GetBasePath();
    SetBasePath(m_Folder.Path());
    EXPECT_TRUE(WriteBytesToFile("rel", 3, "sub.txt"));
    FILE* stream = OpenFileStream("sub.txt", kFileModeRead);
    SetBasePath(saved);
    ASSERT_NE(stream, nullptr);
    fclose(stream);
    EXPECT_EQ(ReadText(m_Folder.Child("sub.txt")), "rel");
}

TEST_F(FileTest, WholeFileFunctions)
{
    const std::string path = m_Folder.Child("whole.bin");
    const std::string content("ab\0cd\nef", 8);
    LogCapture capture;
    ASSERT_TRUE(WriteBytesToFile(content.data(), content.size(), path));
    EXPECT_EQ(GetFileLength(path), 8);

    core::string text;
    EXPECT_TRUE(ReadFileToString(&text, path, 64));
    EXPECT_EQ(std::string(text.data(), text.size()), content);

    char buffer[8] = {};
    EXPECT_TRUE(ReadFileExact(path, buffer, 8));
    EXPECT_EQ(std::string(buffer, 8), content);
    EXPECT_TRUE(ReadFileExact(path, buffer, 2));
    char tooMany[9];
    EXPECT_FALSE(ReadFileExact(path, tooMany, 9));

    ASSERT_TRUE(WriteBytesToFile(nullptr, 0, path));
    EXPECT_EQ(GetFileLength(path), 0);
    text = "old";
    EXPECT_TRUE(ReadFileToString(&text, path, 64));
    EXPECT_EQ(text, "");
    EXPECT_TRUE(capture.Empty());
}

TEST_F(FileTest, WholeFileReadsTakeTheCallersLimitAndRegularFilesOnly)
{
    const std::string path = m_Folder.Child("sized.bin");
    ASSERT_TRUE(WriteBytesToFile("12345678", 8, path));
    core::string text = "kept";
    {
        LogCapture capture;
        EXPECT_TRUE(ReadFileToString(&text, path, 8));
        EXPECT_EQ(text, "12345678");
        EXPECT_TRUE(capture.Empty());
    }
    // A file past the limit, and one past 2 GiB with no blocks behind it, are refused
    // before anything is allocated for them.
    const std::string huge = m_Folder.Child("huge.bin");
    std::ofstream(huge).close();
    ASSERT_EQ(truncate(huge.c_str(), (off_t{1} << 31) + 1), 0);
    const struct
    {
        std::string path;
        int64_t limit;
        std::string message;
    } kCases[] = {
        {path, 7, "'" + path + "' is 8 bytes, more than the 7 it may have"},
        {huge, 4 << 20, "'" + huge + "' is 2147483649 bytes, more than the 4194304 it may have"},
        {"/dev/zero", 64, "'/dev/zero' is not a regular file"},
        {"/dev/null", 64, "'/dev/null' is not a regular file"},
    };
    for (const auto& c : kCases)
    {
        LogCapture capture;
        text = "kept";
        EXPECT_FALSE(ReadFileToString(&text, c.path, c.limit)) << c.path;
        EXPECT_EQ(text, "kept") << c.path;
        EXPECT_EQ(capture.Texts(), std::vector<std::string>{c.message});
    }
}

TEST_F(FileTest, ReadersOfMissingFilesFailWithoutMessages)
{
    const std::string missing = m_Folder.Child("missing.bin");
    LogCapture capture;
    EXPECT_EQ(GetFileLength(missing), 0);
    core::string text = "kept";
    EXPECT_FALSE(ReadFileToString(&text, missing, 64));
    EXPECT_EQ(text, "kept");
    char buffer[1];
    EXPECT_FALSE(ReadFileExact(missing, buffer, 1));
    EXPECT_TRUE(capture.Empty());
}

TEST_F(FileTest, WriteBytesToFileLogsWhenTheFileCannotBeCreated)
{
    const std::string path = m_Folder.Child("no/such/folder.bin");
    LogCapture capture;
    EXPECT_FALSE(WriteBytesToFile("a", 1, path));
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Failed to open file at path: " + path});
}

// /dev/full accepts buffered writes and fails the flush, as a full disk does.
TEST_F(FileTest, FullDiskIsReportedWhenTheCloseFlushes)
{
    LogCapture capture;
    EXPECT_FALSE(WriteBytesToFile("a", 1, "/dev/full"));
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Closing file /dev/full"});

    const std::string large(1 << 20, 'x');
    EXPECT_FALSE(WriteBytesToFile(large.data(), large.size(), "/dev/full"));

    File file;
    ASSERT_TRUE(file.Open("/dev/full", kFileModeWrite));
    EXPECT_TRUE(file.Write("a", 1));
    EXPECT_FALSE(file.Close());
}
} // namespace

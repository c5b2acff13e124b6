#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"
#include "Runtime/Loading/AssetBundleCreateRequest.h"
#include "Runtime/Loading/Tests/AssetBundles/BundleTestFixture.h"
#include "Runtime/Loading/WWW.h"
#include "Runtime/Serialize/CRC32.h"
#include "Runtime/Serialize/WebStream.h"

namespace
{
dynamic_array<uint8_t> RandomBytes(size_t count)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    for (size_t i = 0; i < count; ++i)
        bytes.push_back(static_cast<uint8_t>(i * 7919u >> 3));
    return bytes;
}

const char* const kAlreadyLoaded = "The asset bundle '<unknown>' can't be loaded because another asset "
                                   "bundle with the same files are already loaded";
const char* const kWrongBuild = "The asset bundle '<unknown>' can't be loaded because it was not built with "
                                "the right version or build target.";

TEST_F(BundleTest, LoadsFromMemoryCompressedOrNot)
{
    for (const bool compressed : {true, false})
    {
        LogCapture capture;
        AssetBundle* bundle = FromMemory(Archive("CAB-test", compressed));
        ASSERT_NE(bundle, nullptr);
        EXPECT_EQ(bundle->GetInstanceID(), ID("CAB-test", 1));
        EXPECT_NE(bundle->GetWebStream(), nullptr);
        EXPECT_NE(bundle->Load("texture", TestScriptType(ClassID::Texture2D)), nullptr);
        EXPECT_TRUE(capture.Empty());
        UnloadAssetBundle(*bundle, true);
        EXPECT_FALSE(GetPersistentManager().IsFileLoaded("CAB-test"));
    }
}

TEST_F(BundleTest, RefusesBuffersThatAreNoWholeArchiveHeader)
{
    LogCapture capture;
    EXPECT_EQ(LoadAssetBundleFromMemoryImmediate(nullptr, 0, true), nullptr);
    const dynamic_array<uint8_t> archive = Archive();
    EXPECT_EQ(LoadAssetBundleFromMemoryImmediate(archive.data(), 0, true), nullptr);
    EXPECT_TRUE(capture.Empty());
    const uint8_t garbage[] = "not an archive at all";
    EXPECT_EQ(LoadAssetBundleFromMemoryImmediate(garbage, sizeof(garbage), true), nullptr);
    EXPECT_EQ(LoadAssetBundleFromMemoryImmediate(archive.data(), 20, true), nullptr);
    EXPECT_EQ(capture.Texts(),
              (std::vector<std::string>{"Error parsing asset bundle", "Asset bundle is incomplete"}));
}

struct NameCase
{
    std::vector<const char*> names;
    const char* message;
};

TEST_F(BundleTest, AcceptsOnlyBundleFileNames)
{
    const char* notABundle = "The vexel3d file is not a valid asset bundle.";
    const auto reserved = [](const char* file)
    {
        return std::string("The asset bundle '<unknown>' can't be loaded because its file '") + file +
               "' has the name of one of the game's own files.";
    };
    const std::string level = reserved("level3");
    const std::string mainData = reserved("Data/MainData");
    const std::string shared = reserved("sharedassets12.assets");
    const std::string builtin = reserved("Library/vexel default resources");
    const NameCase cases[] = {
        {{"CAB-test"}, nullptr},
        {{"CustomAssetBundle-1"}, nullptr},
        {{"BuildPlayer-level"}, nullptr},
        {{"other", "BuildPlayer-level"}, nullptr},
        {{"other"}, notABundle},
        {{"cab-lower"}, notABundle},
        {{"CAB-test", "level3"}, level.c_str()},
        {{"CAB-test", "Data/MainData"}, mainData.c_str()},
        {{"CAB-test", "sharedassets12.assets"}, shared.c_str()},
        {{"CAB-test", "Library/vexel default resources"}, builtin.c_str()},
        {{"CAB-test", "level3x"}, nullptr},
    };
    const dynamic_array<uint8_t> file = WriteTestBundleFile();
    for (const NameCase& test : cases)
    {
        WebArchiveWriter writer;
        for (const char* name : test.names)
            writer.AddFile(name, file);
        LogCapture capture;
        AssetBundle* bundle = FromMemory(writer.Write(), false);
        EXPECT_EQ(bundle != nullptr, test.message == nullptr) << test.names[0];
        if (test.message != nullptr)
        {
            EXPECT_EQ(capture.Texts(), std::vector<std::string>{test.message});
        }
        if (bundle != nullptr)
            UnloadAssetBundle(*bundle, true);
        for (const char* name : test.names)
            EXPECT_FALSE(GetPersistentManager().IsFileLoaded(name)) << name;
    }
    WebArchiveWriter empty;
    LogCapture capture;
    EXPECT_EQ(FromMemory(empty.Write()), nullptr);
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{notABundle});
}

TEST_F(BundleTest, ASecondBundleWithTheSameFilesIsRefusedAndTheFirstStaysUsable)
{
    AssetBundle* first = FromMemory(Archive());
    ASSERT_NE(first, nullptr);
    LogCapture capture;
    EXPECT_EQ(FromMemory(Archive()), nullptr);
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{kAlreadyLoaded});
    EXPECT_NE(first->Load("material", TestScriptType(ClassID::Material)), nullptr);
    EXPECT_TRUE(GetPersistentManager().IsFileLoaded("CAB-test"));
}

TEST_F(BundleTest, TheSameStreamAnswersTheSameBundle)
{
    const dynamic_array<uint8_t> archive = Archive();
    auto* stream = VEXEL_NEW(WebStream, kMemFile, nullptr, 0, 0);
    stream->Retain();
    stream->AppendReceivedData(archive.data(), archive.size(), kWebStreamLastBatch);
    stream->StopAndFinish();
    AssetBundle* bundle = LoadAssetBundleFromWebStream(stream, "first", true);
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(stream->GetBundleInstanceID(), bundle->GetInstanceID());
    EXPECT_EQ(LoadAssetBundleFromWebStream(stream, "again", true), bundle);
    EXPECT_EQ(LoadAssetBundleFromWebStream(nullptr, "none", true), nullptr);
    stream->Release();
}

TEST_F(BundleTest, AFileThatFailsToRegisterUnregistersTheOnesBeforeIt)
{
    WebArchiveWriter writer;
    writer.AddFile("CAB-good", WriteTestBundleFile());
    const uint8_t junk[64] = {1, 2, 3};
    writer.AddFile("CAB-junk", junk, sizeof(junk));
    LogCapture capture;
    EXPECT_EQ(FromMemory(writer.Write()), nullptr);
    EXPECT_EQ(capture.Texts(),
              (std::vector<std::string>{"Failed to read file 'CAB-junk' because its header is damaged.",
                                        kWrongBuild}));
    EXPECT_FALSE(GetPersistentManager().IsFileLoaded("CAB-good"));
    // Without the junk the same files load.
    EXPECT_NE(FromMemory(Archive("CAB-good")), nullptr);
}

TEST_F(BundleTest, AFailedStreamIsNoBundle)
{
    WebArchiveWriter writer = TestBundleArchive("CAB-test", true);
    const dynamic_array<uint8_t> archive = writer.Write();
    const uint32_t wrong = writer.ComputeCRC() ^ 1u;
    auto* stream = VEXEL_NEW(WebStream, kMemFile, nullptr, 0, wrong);
    stream->Retain();
    stream->AppendReceivedData(archive.data(), archive.size(), kWebStreamLastBatch);
    stream->StopAndFinish();
    LogCapture capture;
    EXPECT_EQ(LoadAssetBundleFromWebStream(stream, "crc", true), nullptr);
    ASSERT_EQ(capture.Texts().size(), 1u);
    EXPECT_EQ(capture.Texts()[0].rfind("CRC Mismatch. Provided ", 0), 0u);
    EXPECT_FALSE(GetPersistentManager().IsFileLoaded("CAB-test"));
    stream->Release();
}

class BundleFileTest : public BundleTest
{
protected:
    std::string Write(const WebArchiveWriter& writer, const char* name = "bundle.vexel3d")
    {
        const std::string path = m_Folder.Child(name);
        EXPECT_TRUE(writer.WriteToFile(path.c_str()));
        return path;
    }
    std::string WriteBytes(const dynamic_array<uint8_t>& bytes, size_t count)
    {
        const std::string path = m_Folder.Child("cut.vexel3d");
        EXPECT_TRUE(WriteBytesToFile(bytes.data(), count, path.c_str()));
        return path;
    }
    TemporaryFolder m_Folder;
};

TEST_F(BundleFileTest, LoadsAnUncompressedBundleFileInPlace)
{
    WebArchiveWriter writer = TestBundleArchive("CAB-test", false);
    TestBundleSettings assetsOnly;
    assetsOnly.withBundleObject = false;
    const dynamic_array<uint8_t> second = WriteTestBundleFile(assetsOnly);
    writer.AddFile("CAB-test-assets", second);
    const std::string path = Write(writer);
    LogCapture capture;
    AssetBundle* bundle = LoadAssetBundleFromFile(path.c_str());
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{});
    ASSERT_NE(bundle, nullptr);
    ASSERT_NE(bundle->GetFileList(), nullptr);
    ASSERT_EQ(bundle->GetFileList()->size(), 2u);
    const core::vector<uint32_t> offsets = writer.FileOffsets();
    const uint32_t headerSize = static_cast<uint32_t>(writer.Write().size() - writer.WriteDataArea().size());
    EXPECT_EQ((*bundle->GetFileList())[0].position, headerSize + offsets[0]);
    EXPECT_EQ((*bundle->GetFileList())[1].name, "CAB-test-assets");
    EXPECT_EQ((*bundle->GetFileList())[1].size, second.size());
    Object* hero = bundle->Load("hero", TestScriptType(kReferencingComponentClassID));
    ASSERT_NE(hero, nullptr);

    EXPECT_EQ(LoadAssetBundleFromFile(path.c_str()), nullptr);
    EXPECT_EQ(capture.Texts(),
              std::vector<std::string>{"The asset bundle '" + path +
                                       "' can't be loaded because another asset bundle with the "
                                       "same files are already loaded."});
    UnloadAssetBundle(*bundle, false);
    EXPECT_FALSE(GetPersistentManager().IsFileLoaded("CAB-test"));
    EXPECT_TRUE(IsLive(hero->GetInstanceID()));
}

TEST_F(BundleFileTest, RefusesFilesThatAreNoUncompressedBundle)
{
    EXPECT_EQ(LoadAssetBundleFromFile(m_Folder.Child("missing").c_str()), nullptr);

    const dynamic_array<uint8_t> raw = TestBundleArchive("CAB-test", false).Write();
    WebArchiveWriter compressed = TestBundleArchive("CAB-test", true);
    WebArchiveWriter longDirectory = TestBundleArchive("CAB-test", false);
    longDirectory.storedDirectoryLength = 1u << 30;
    WebArchiveWriter hugeHeader = TestBundleArchive("CAB-test", false);
    hugeHeader.storedHeaderSize = 0x7FFFFFF0;
    WebArchiveWriter badDirectory = TestBundleArchive("CAB-test", false);
    badDirectory.storedFileCount = 1000;
    WebArchiveWriter pastTheEnd = TestBundleArchive("CAB-test", false);
    pastTheEnd.AddFile("CAB-more", RandomBytes(10)).storedSize = 1u << 20;
    struct Case
    {
        std::string path;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {WriteBytes(raw, 42), {"Error while reading asset bundle header!"}},
        {Write(compressed, "web"),
         {"This asset bundle was not created with UncompressedAssetBundle flag, expected id 'VexelRaw', got "
          "'VexelWeb'"}},
        {Write(longDirectory, "long"), {"Failed to parsed asset bundle header"}},
        {Write(hugeHeader, "huge"), {"Error while reading asset bundle header!"}},
        {Write(badDirectory, "bad"), {"Failed to parsed asset bundle header"}},
        {Write(pastTheEnd, "past"), {"Failed to parsed asset bundle header"}},
    };
    for (const Case& test : cases)
    {
        LogCapture capture;
        EXPECT_EQ(LoadAssetBundleFromFile(test.path.c_str()), nullptr) << test.path;
        EXPECT_EQ(capture.Texts(), test.messages) << test.path;
        EXPECT_FALSE(GetPersistentManager().IsFileLoaded("CAB-test")) << test.path;
    }
}

TEST_F(BundleFileTest, FromAFileAndFromMemoryTheSameHeaderAndDirectoryFieldsAreRefusedAlike)
{
    WebArchiveWriter laterVersion = TestBundleArchive("CAB-test", false);
    laterVersion.formatVersion = 4;
    WebArchiveWriter levelsPastTheCount = TestBundleArchive("CAB-test", false);
    levelsPastTheCount.levelsBeforeStreaming = 2;
    WebArchiveWriter emptyEntry = TestBundleArchive("CAB-test", false);
    TestBundleSettings assetsOnly;
    assetsOnly.withBundleObject = false;
    emptyEntry.AddFile("CAB-test-assets", WriteTestBundleFile(assetsOnly)).storedSize = 0;
    const std::string noHeader = "because it holds 0 bytes, fewer than the 20 of a serialized file's header.";
    struct Case
    {
        const char* what;
        const WebArchiveWriter& writer;
        // Each path's messages; "%s" stands for the bundle's name on that path.
        std::vector<std::string> fromFile;
        std::vector<std::string> fromMemory;
    };
    const std::string wrongBuild = "The asset bundle '%s' can't be loaded because it was not built with the "
                                   "right version or build target.";
    const Case cases[] = {
        {"format version 4", laterVersion, {"Error parsing asset bundle"}, {"Error parsing asset bundle"}},
        {"2 levels before streaming of 1",
         levelsPastTheCount,
         {"Error parsing asset bundle"},
         {"Error parsing asset bundle"}},
        {"a directory entry of size 0",
         emptyEntry,
         {"Failed to read file '%s' " + noHeader, wrongBuild},
         {"Failed to read file 'CAB-test-assets' " + noHeader, wrongBuild}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        const std::string path = Write(test.writer);
        const auto named = [](const std::vector<std::string>& messages, const std::string& name)
        {
            std::vector<std::string> texts;
            for (std::string message : messages)
            {
                if (const size_t at = message.find("%s"); at != std::string::npos)
                    message.replace(at, 2, name);
                texts.push_back(message);
            }
            return texts;
        };
        {
            LogCapture capture;
            EXPECT_EQ(LoadAssetBundleFromFile(path.c_str()), nullptr);
            EXPECT_EQ(capture.Texts(), named(test.fromFile, path));
        }
        {
            LogCapture capture;
            EXPECT_EQ(FromMemory(test.writer.Write()), nullptr);
            EXPECT_EQ(capture.Texts(), named(test.fromMemory, "<unknown>"));
        }
        EXPECT_FALSE(GetPersistentManager().IsFileLoaded("CAB-test"));
        EXPECT_FALSE(GetPersistentManager().IsFileLoaded("CAB-test-assets"));
    }
}

TEST_F(BundleTest, CreatesBundlesAsynchronouslyOnTheLoadingThread)
{
    const dynamic_array<uint8_t> archive = Archive();
    auto* request = new AssetBundleCreateRequest(archive.data(), archive.size());
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(request->GetAssetBundle(), nullptr);
    float last = 0.0f;
    ASSERT_TRUE(FramesUntil(
        [&]
        {
            const float progress = request->GetProgress();
            EXPECT_GE(progress, last);
            last = progress;
            return request->IsDone();
        }));
    EXPECT_EQ(request->GetProgress(), 1.0f);
    AssetBundle* bundle = request->GetAssetBundle();
    ASSERT_NE(bundle, nullptr);
    EXPECT_TRUE(bundle->Contains("hero"));
    request->Release();
    // The bundle keeps the stream it was read from.
    EXPECT_NE(bundle->GetWebStream(), nullptr);

    TestBundleSettings none;
    none.withBundleObject = false;
    const dynamic_array<uint8_t> unchecked = Archive("CAB-other", true, none);
    auto* lenient = new AssetBundleCreateRequest(unchecked.data(), unchecked.size());
    lenient->DisableCompatibilityChecks();
    ASSERT_TRUE(FramesUntil([&] { return lenient->IsDone(); }));
    EXPECT_NE(lenient->GetAssetBundle(), nullptr);
    lenient->Release();

    // With the check, the same kind of bundle is refused and unloaded during the request's
    // main-thread step, while the loading thread waits for that step.
    const dynamic_array<uint8_t> refused = Archive("CAB-refused", true, none);
    auto* strict = new AssetBundleCreateRequest(refused.data(), refused.size());
    LogCapture capture;
    ASSERT_TRUE(FramesUntil([&] { return strict->IsDone(); }));
    EXPECT_EQ(strict->GetAssetBundle(), nullptr);
    EXPECT_EQ(capture.Count(
                  "The asset bundle '<unknown>' could not be loaded because it is not compatible with this "
                  "newer version of the Vexel runtime. Rebuild the AssetBundle to fix this error."),
              1);
    EXPECT_FALSE(GetPersistentManager().IsFileLoaded("CAB-refused"));
    strict->Release();
}

TEST_F(BundleTest, ARefusedBufferGivesAFinishedRequestWithoutBundle)
{
    LogCapture capture;
    const uint8_t garbage[] = "garbage";
    auto* request = new AssetBundleCreateRequest(garbage, sizeof(garbage));
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->GetProgress(), 1.0f);
    EXPECT_EQ(request->GetAssetBundle(), nullptr);
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Error parsing asset bundle"});
    request->Release();
}

// A download from a buffer, handed out in batches, that may end with an error.
class FakeDownload : public WWW
{
public:
    FakeDownload(const char* url, const dynamic_array<uint8_t>& bytes, uint32_t expectedCRC = 0)
        : WWW(false, 0, expectedCRC), m_Url(url), m_Bytes(bytes)
    {
    }

    // Delivers the next batch; the last one completes the download.
    void Deliver(size_t batch, const char* error = nullptr)
    {
        m_Received = std::min<size_t>(m_Received + batch, m_Bytes.size());
        if (error != nullptr)
        {
            SetError(error);
            m_Received = m_Bytes.size();
        }
        FeedWebStream(m_Bytes.data(), m_Received, m_Received == m_Bytes.size());
    }

    const uint8_t* GetData() override { return m_Bytes.data(); }
    const uint8_t* GetPartialData() const override { return m_Bytes.data(); }
    size_t GetSize() override { return m_Received; }
    size_t GetPartialSize() const override { return m_Received; }
    int64_t GetReportedLength() const override { return IsDownloadDone() ? 0 : int64_t(m_Bytes.size()); }
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    void Cancel() override {}
    float GetProgress() const override { return float(m_Received) / float(m_Bytes.size()); }
    float GetUploadProgress() const override { return 1.0f; }
    const char* GetError() override { return m_Error.empty() ? nullptr : m_Error.c_str(); }
    void SetError(const core::string& error) override { m_Error = error; }
    const char* GetUrl() const override { return m_Url.c_str(); }
    const char* GetResponseHeaders() override { return ""; }
    bool IsDataReady() const override { return IsDone() && m_Error.empty(); }
    void BlockUntilDone() override
    {
        if (m_WebStream != nullptr)
            m_WebStream->StopAndFinish();
    }
    int32_t GetKind() const override { return kPlatformDownload; }
    bool IsDownloadDone() const override { return m_Received == m_Bytes.size(); }

private:
    core::string m_Url;
    dynamic_array<uint8_t> m_Bytes;
    size_t m_Received = 0;
};

TEST_F(BundleTest, LoadsTheBundleOfAFinishedDownload)
{
    const dynamic_array<uint8_t> archive = Archive();
    auto* download = new FakeDownload("http://user:secret@example.com/a.vexel3d?key=1", archive,
                                      TestBundleArchive("CAB-test", true).ComputeCRC());
    EXPECT_EQ(GetAssetBundleFromWWW(*download), nullptr);
    download->Deliver(10);
    EXPECT_EQ(download->GetWebStream(), nullptr);
    download->Deliver(200);
    ASSERT_NE(download->GetWebStream(), nullptr);
    EXPECT_FALSE(download->WritesToCache());
    download->Deliver(archive.size());
    download->GetWebStream()->StopAndFinish();
    AssetBundle* bundle = GetAssetBundleFromWWW(*download);
    ASSERT_NE(bundle, nullptr);

    // A second download of the same files names the first in its refusal, without the
    // user name, the password and the query of its URL.
    auto* again = new FakeDownload("http://user:secret@example.com/b.vexel3d?key=2", archive);
    again->Deliver(archive.size());
    again->BlockUntilDone();
    LogCapture capture;
    EXPECT_EQ(GetAssetBundleFromWWW(*again), nullptr);
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{
                                   "The asset bundle 'http://example.com/b.vexel3d' can't be loaded because "
                                   "another asset bundle with the same files are already loaded"});
    again->Release();
    download->Release();
}

TEST_F(BundleTest, ADownloadThatFailedGivesNoBundle)
{
    const dynamic_array<uint8_t> archive = Archive();
    auto* download = new FakeDownload("http://example.com/a", archive);
    download->Deliver(300);
    download->Deliver(0, "Connection reset");
    download->BlockUntilDone();
    EXPECT_TRUE(download->IsDone());
    EXPECT_EQ(GetAssetBundleFromWWW(*download), nullptr);
    download->Release();

    const uint8_t text[] = "<html>not found</html>";
    dynamic_array<uint8_t> page(kMemTempAlloc);
    page.assign(text, text + sizeof(text));
    auto* notAnArchive = new FakeDownload("http://example.com/page", page);
    notAnArchive->Deliver(page.size());
    EXPECT_EQ(notAnArchive->GetWebStream(), nullptr);
    EXPECT_TRUE(notAnArchive->IsDone());
    EXPECT_EQ(GetAssetBundleFromWWW(*notAnArchive), nullptr);
    notAnArchive->Release();
}
} // namespace

// The download cache over a temporary Library folder and a clock of the test's own: keys,
// "__info" files, the start-up scan, expiry and eviction, archives written into the cache
// by web streams, loads from the cache, and the cached download that chooses between the
// cache and the network.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/PlatformServices/LinuxPlatformServices.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"
#include "Runtime/Loading/CachingManager.h"
#include "Runtime/Loading/DiskCacheFileStreams.h"
#include "Runtime/Loading/Tests/AssetBundles/BundleTestFixture.h"
#include "Runtime/Loading/WWWCached.h"
#include "Runtime/Serialize/WebStream.h"

namespace fs = std::filesystem;

namespace
{
// The time the cache reads through TestClock while a test runs. SetUp puts it back to 1700000000,
// and one test compares an "__info" file with that number written out, so a new start value has to
// be changed there too. It is atomic so that a read from another thread is well defined.
std::atomic<int64_t> g_Now{1700000000};
// SetCacheClock is given a plain function, which cannot carry state, so the time has to live in a
// global rather than in the fixture.
int64_t TestClock()
{
    return g_Now.load();
}

// Creates the missing parent folders first, so a test can plant a file at any depth in one call.
// An existing file is truncated. The stream is a temporary, closed at the end of its statement, so
// the text has left its buffer when the function returns.
void WriteText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// A file that cannot be opened reads as an empty string, so a comparison with the expected text
// fails instead of throwing.
std::string ReadText(const fs::path& path)
{
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Counts the direct children only; a folder with ten files in it is one item. A missing folder
// counts as 0, because directory_iterator would throw on it, so "Temp is empty" holds whether or
// not Temp was ever created.
size_t CountItems(const fs::path& folder)
{
    if (!fs::exists(folder))
        return 0;
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// A download the factory makes: it serves the archive registered for its URL at once.
class ServedDownload : public WWW
{
public:
    // The bytes are copied into the member before the body runs, and the member is what gets fed.
    // The array passed in is a local of ServeDownload and is gone once the factory returns.
    ServedDownload(const char* url, const dynamic_array<uint8_t>& bytes, bool caching, int32_t version,
                   uint32_t crc)
        : WWW(caching, version, crc), m_Url(url), m_Bytes(bytes)
    {
        FeedWebStream(m_Bytes.data(), m_Bytes.size(), true);
    }
    const uint8_t* GetData() override { return m_Bytes.data(); }
    const uint8_t* GetPartialData() const override { return m_Bytes.data(); }
    size_t GetSize() override { return m_Bytes.size(); }
    size_t GetPartialSize() const override { return m_Bytes.size(); }
    int64_t GetReportedLength() const override { return 0; }
    // Nothing changes m_Bytes after construction, so readers of the partial data need no lock.
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    void Cancel() override {}
    float GetProgress() const override { return 1.0f; }
    float GetUploadProgress() const override { return 1.0f; }
    // A null result means no error; an empty m_Error must therefore not be returned as an empty
    // string.
    const char* GetError() override { return m_Error.empty() ? nullptr : m_Error.c_str(); }
    void SetError(const core::string& error) override { m_Error = error; }
    const char* GetUrl() const override { return m_Url.c_str(); }
    const char* GetResponseHeaders() override { return ""; }
    bool IsDataReady() const override { return IsDone() && m_Error.empty(); }
    // All bytes were handed over in the constructor, so what may be left to wait for is the web
    // stream's own work on them. There may be no web stream at all, hence the test.
    void BlockUntilDone() override
    {
        if (m_WebStream != nullptr)
            m_WebStream->StopAndFinish();
    }
    int32_t GetKind() const override { return kPlatformDownload; }
    bool IsDownloadDone() const override { return true; }

private:
    core::string m_Url;
    dynamic_array<uint8_t> m_Bytes;
};

// What the fixture and the factory share. A test fills archives by full URL. The factory appends
// its caching flag once per call, so the length of cachingRequests is the number of downloads made
// and each value tells whether that download was to write into the cache.
struct Served
{
    std::map<std::string, dynamic_array<uint8_t>> archives;
    std::vector<bool> cachingRequests;
};
// Points at the running fixture's m_Served between SetUp and TearDown. ServeDownload uses it
// without a test, so downloads may be created only in that span.
Served* g_Served = nullptr;

// Stands in for the network. The call is recorded before the lookup, so requests for unknown URLs
// are counted as well. An unknown URL still yields a download, one of zero bytes, which is how a
// test gets an address that serves no archive.
WWW* ServeDownload(const char* url, const void*, size_t, const WWWHeaders&, bool caching, int32_t version,
                   uint32_t crc)
{
    g_Served->cachingRequests.push_back(caching);
    auto found = g_Served->archives.find(url);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    if (found != g_Served->archives.end())
        bytes = found->second;
    return new ServedDownload(url, bytes, caching, version, crc);
}

// An archive of two serialized files that meet inside one piece.
WebArchiveWriter TwoFileArchive(bool compressed)
{
    WebArchiveWriter writer = TestBundleArchive("CAB-cached", compressed);
    // The second file gets no bundle object, so the archive holds one AssetBundle however many
    // files it has.
    TestBundleSettings second;
    second.withBundleObject = false;
    writer.AddFile("CAB-cached-second", WriteTestBundleFile(second));
    return writer;
}

// An archive larger than several download chunks, of raw files.
WebArchiveWriter LargeArchive()
{
    WebArchiveWriter writer = TestBundleArchive("CAB-large", false);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    // 1 << 20 is 1048576 bytes. The period 251 is prime, so the pattern does not line up with
    // power-of-two piece sizes: the byte at offset 65536 is 25, not 0, and a piece that is lost,
    // repeated or written at the wrong place shows up when the file is compared.
    for (int i = 0; i < 1 << 20; ++i)
        bytes.push_back(static_cast<uint8_t>(i % 251));
    writer.AddFile("CAB-large.resS", bytes);
    return writer;
}

// Gives each test its own home folder, a fixed clock and a download factory that touches no
// network. Tests usually plant files under m_Root first and then call Restart, so that the new
// manager's scan finds them.
class BundleCacheTest : public BundleTest
{
protected:
    TemporaryFolder m_Home{"vexel-bundle-cache"};
    // Where the tests expect the cache root. It has to match the folder the manager derives from
    // the home folder, or planted files would never be seen.
    fs::path m_Root;
    Served m_Served;

    // The home folder and the clock are set before a test creates a manager, because a manager
    // made earlier would start from the real ones. No manager is made here; that is left to
    // Restart.
    void SetUp() override
    {
        BundleTest::SetUp();
        SetPlatformHomeFolder(m_Home.Path());
        m_Root = fs::path(m_Home.Path()) / "Library" / "VexelCache";
        g_Now = 1700000000;
        SetCacheClock(&TestClock);
        g_Served = &m_Served;
        WWW::SetCreateFunction(&ServeDownload);
        InstallDiskCacheFileStreams();
    }

    // The manager is destroyed while the test's clock and home folder are still in force, so
    // whatever it does on its way out stays within the temporary folder. The factory is removed
    // before g_Served is cleared, since it dereferences that pointer.
    void TearDown() override
    {
        BundleTest::TearDown();
        DestroyCachingManager();
        WWW::SetCreateFunction(nullptr);
        g_Served = nullptr;
        SetCacheClock(nullptr);
        SetPlatformHomeFolder("");
    }

    // A fresh manager over the folder as it is now, its scan finished.
    BundleCache& Restart()
    {
        // Without this the call below would hand back the manager that already exists, with no new
        // scan. References obtained from the old manager are dead from here on, including one
        // returned by an earlier Restart.
        DestroyCachingManager();
        BundleCache& cache = GetCachingManager().GetCurrentCache();
        // The wait matters because tests check sizes and deleted folders straight after this
        // returns.
        cache.WaitUntilReady();
        return cache;
    }

    fs::path BundleFolder(const std::string& url, int32_t version)
    {
        return m_Root / "Shared" / ComputeBundleCacheKey(url, version).c_str();
    }

    // A bundle folder as the cache writes it, last used at the time.
    fs::path PlantBundle(const std::string& name, int64_t lastUse, size_t bytes)
    {
        const fs::path folder = m_Root / "Shared" / name;
        WriteText(folder / "data", std::string(bytes, 'x'));
        // The lines are the fixed "-1", the last use, the number of files and their names. With a
        // last use of 1699999900 that is 3 + 11 + 2 + 5 = 21 bytes, which the tests' size sums
        // include.
        WriteText(folder / "__info", "-1\n" + std::to_string(lastUse) + "\n1\ndata\n");
        return folder;
    }

    // Downloads the archive through a web stream that writes into the cache.
    WebStream* CacheThroughStream(const std::string& url, const dynamic_array<uint8_t>& archive,
                                  int32_t version)
    {
        auto* stream = VEXEL_NEW(WebStream, kMemFile, url.c_str(), version, 0);
        // The caller receives this reference and has to give it up with Release.
        stream->Retain();
        stream->AppendReceivedData(archive.data(), archive.size(), kWebStreamLastBatch);
        // Returns once the stream has dealt with the data, so the cache folder can be examined
        // immediately afterwards.
        stream->StopAndFinish();
        return stream;
    }
};

TEST_F(BundleCacheTest, KeysHashTheFileNameWithTheVersion)
{
    struct Case
    {
        const char* url;
        int32_t version;
        const char* hashed;
    } const cases[] = {
        {"http://host/path/bundle.vex?token=1&x=2", 0, "bundle.vex"},
        {"http://host/path/bundle.vex", 3, "bundle.vex@3"},
        {"https://other.example/elsewhere/bundle.vex?q", 3, "bundle.vex@3"},
        {"bundle.vex", -2, "bundle.vex@-2"},
    };
    for (const Case& c : cases)
    {
        const core::string key = ComputeBundleCacheKey(c.url, c.version);
        EXPECT_EQ(key, ComputeBundleCacheKey(c.hashed, 0)) << c.url;
        // A SHA-1 is 20 bytes, written as two lower-case hexadecimal digits each.
        EXPECT_EQ(key.size(), 40u);
        EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), core::string::npos);
    }
    // The SHA-1 of "abc".
    EXPECT_EQ(ComputeBundleCacheKey("http://h/abc", 0), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

// The lines must be "-1", a last use, a count and exactly that many acceptable names. A count of 0
// with no names is valid, while a count of 3 followed by two names is a file cut short. None of
// the named files exist here, so their absence does not affect the result.
TEST_F(BundleCacheTest, BundleInfoFilesAreValidOnlyWhenComplete)
{
    struct Case
    {
        const char* text;
        bool valid;
    } const cases[] = {
        {"-1\n100\n2\na\nb\n", true},  {"-1\n100\n0\n", true},
        {"0\n100\n1\na\n", false},     {"-1\n100\n3\na\nb\n", false},
        {"-1\n100\n1\n../a\n", false}, {"-1\n100\n1\n__lock\n", false},
        {"-1\n100\n1\na\\b\n", false}, {"", false},
    };
    const fs::path folder = m_Root / "Shared" / "bundle";
    for (const Case& c : cases)
    {
        WriteText(folder / "__info", c.text);
        EXPECT_EQ(ReadBundleInfo(folder.c_str(), nullptr, nullptr), c.valid) << c.text;
    }
}

// A link inside the cache would let it read what lies outside: a linked bundle folder,
// "__info", data file or folder on a data file's way makes the entry unreadable, and a cached
// load of it fails as one whose "__info" is unreadable.
TEST_F(BundleCacheTest, LinksInsideTheCacheAreRefused)
{
    // The folder lies beside the cache root and its contents are well formed, so a refusal below
    // can come only from the link and not from a bad "__info".
    const fs::path outside = m_Root.parent_path() / "outside";
    WriteText(outside / "__info", "-1\n100\n1\nCAB-a\n");
    WriteText(outside / "CAB-a", "x");
    WriteText(outside / "dir" / "CAB-a", "x");
    const fs::path shared = m_Root / "Shared";
    fs::create_directories(shared);

    fs::create_directory_symlink(outside, shared / "linked");
    EXPECT_FALSE(ReadBundleInfo((shared / "linked").c_str(), nullptr, nullptr));

    const fs::path info = shared / "info";
    fs::create_directories(info);
    fs::create_symlink(outside / "__info", info / "__info");
    EXPECT_FALSE(ReadBundleInfo(info.c_str(), nullptr, nullptr));

    const fs::path file = shared / "file";
    WriteText(file / "__info", "-1\n100\n1\nCAB-a\n");
    fs::create_symlink(outside / "CAB-a", file / "CAB-a");
    EXPECT_FALSE(ReadBundleInfo(file.c_str(), nullptr, nullptr));
    // With the link gone and the same "__info" in place the entry becomes readable, which shows
    // that the link was the reason for the refusal.
    fs::remove(file / "CAB-a");
    EXPECT_TRUE(ReadBundleInfo(file.c_str(), nullptr, nullptr)) << "a missing file is the load's affair";

    // Here the named file is a regular one and the link is the folder before it, so checking just
    // the last component of "dir/CAB-a" would let it through.
    const fs::path way = shared / "way";
    WriteText(way / "__info", "-1\n100\n1\ndir/CAB-a\n");
    fs::create_directory_symlink(outside / "dir", way / "dir");
    EXPECT_FALSE(ReadBundleInfo(way.c_str(), nullptr, nullptr));

    const std::string url = "http://h/linked.vex";
    // The entry is planted after the scan. Its last use is 1, far beyond the expiration delay, and
    // a start-up scan deletes entries that old.
    Restart();
    WriteText(BundleFolder(url, 0) / "__info", "-1\n1\n1\nCAB-a\n");
    fs::create_symlink(outside / "CAB-a", BundleFolder(url, 0) / "CAB-a");
    AsyncCachedVexelWebStream* load = StartCachedLoad(url, 0, 0);
    ASSERT_TRUE(FramesUntil([&] { return load->IsDone(); }));
    EXPECT_EQ(load->GetAssetBundle(), nullptr);
    EXPECT_EQ(load->GetError(), "Could not read __info file.");
    load->Release();
}

// Names may contain subfolders, but every component has to be a real one: empty parts, "..", a
// leading or trailing slash and backslashes are refused. "__info" and "__lock" are refused because
// they would collide with the cache's own files in the folder.
TEST_F(BundleCacheTest, CachedFileNamesStayInsideTheBundleFolder)
{
    struct Case
    {
        const char* name;
        bool accepted;
    } const cases[] = {
        {"CAB-a", true},   {"dir/CAB-a", true}, {"", false},     {"/abs", false},
        {"a/../b", false}, {"..", false},       {"a//b", false}, {"a\\b", false},
        {"__info", false}, {"__lock", false},   {"a/", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsCacheableFileName(c.name), c.accepted) << c.name;
    // The length is given explicitly because a plain C string would end at the zero byte, and just
    // "a" would be tested.
    EXPECT_FALSE(IsCacheableFileName(core::string_view("a\0b", 3)));
}

TEST_F(BundleCacheTest, TheScanCountsBundlesAndDeletesExpiredOnes)
{
    const fs::path fresh = PlantBundle("fresh", g_Now - 100, 1000);
    // One unit past the longest delay the cache allows, the nearest value that must count as
    // expired.
    const fs::path old = PlantBundle("old", g_Now - kMaximumCacheExpirationDelay - 1, 500);
    BundleCache& cache = Restart();
    EXPECT_TRUE(cache.IsReady());
    EXPECT_TRUE(fs::exists(fresh));
    EXPECT_FALSE(fs::exists(old));
    // The entry's own "__info" counts as well: 1000 + 21 = 1021 bytes. The "__info" of the Shared
    // cache itself is not part of the sum.
    EXPECT_EQ(cache.GetSpaceOccupied(), 1000 + fs::file_size(fresh / "__info"));
    // The cache's "__info": expiration, format 1, the oldest entry's last use.
    EXPECT_EQ(ReadText(m_Root / "Shared" / "__info"), std::to_string(g_Now + kMaximumCacheExpirationDelay) +
                                                          "\n1\n" + std::to_string(g_Now - 100) + "\n");

    // 10 allowed against 1021 in use. An unsigned 10 - 1021 would wrap round to an enormous amount
    // of free space.
    cache.SetMaximumAvailableDiskSpace(10);
    EXPECT_EQ(cache.GetSpaceFree(), 0u) << "saturates below the space in use";
}

TEST_F(BundleCacheTest, TheExpirationDelayIsClampedAndLogged)
{
    BundleCache& cache = Restart();
    LogCapture log;
    // 20000000 is above the limit, so the delay becomes 12960000 and the expiration time
    // 1700000000 + 12960000 = 1712960000. The later call with 60 is within range and is taken as
    // given.
    cache.SetExpirationDelay(20000000);
    EXPECT_EQ(cache.GetExpirationDelay(), 12960000);
    EXPECT_EQ(cache.GetExpirationTime(), g_Now + 12960000);
    EXPECT_EQ(log.Count("Cache expiration may not be higher then 12960000"), 1);
    cache.SetExpirationDelay(60);
    EXPECT_EQ(cache.GetExpirationDelay(), 60);
}

TEST_F(BundleCacheTest, FreeSpaceEvictsTheLeastRecentlyUsedAndSkipsLockedFolders)
{
    const fs::path oldest = PlantBundle("a-oldest", g_Now - 300, 100);
    const fs::path locked = PlantBundle("b-locked", g_Now - 200, 100);
    const fs::path middle = PlantBundle("c-middle", g_Now - 100, 100);
    const fs::path newest = PlantBundle("d-newest", g_Now - 50, 100);
    BundleCache& cache = Restart();
    const uint64_t occupied = cache.GetSpaceOccupied();
    // All four entries have 100 bytes of data and a 21-byte "__info", as their timestamps have
    // equally many digits. So each is 121 and occupied is 484.
    const uint64_t each = occupied / 4;
    // The limit equals the space in use, so nothing is free at first and the amount asked of
    // FreeSpace is the amount that must be evicted.
    cache.SetMaximumAvailableDiskSpace(occupied);

    // An flock belongs to the open file description, so this lock conflicts with one the cache
    // tries to take through its own descriptor, even within one process.
    const int lock = open((locked / "data").c_str(), O_RDONLY);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(flock(lock, LOCK_EX), 0);
    // Asks for 242 bytes. The oldest entry gives 121, the locked one is passed over though it is
    // next in age, and the middle one gives the other 121.
    EXPECT_TRUE(cache.FreeSpace(2 * each));
    close(lock);
    EXPECT_FALSE(fs::exists(oldest));
    EXPECT_TRUE(fs::exists(locked));
    EXPECT_FALSE(fs::exists(middle));
    EXPECT_TRUE(fs::exists(newest));
    EXPECT_EQ(cache.GetSpaceOccupied(), 2 * each);

    // Using the newest makes the locked one (now unlocked) the first to go.
    ASSERT_TRUE(GetCachingManager().MarkAsUsed("http://h/d-newest", 0) == false);
    // Planted folders have plain names instead of keys, so the URL lookup above cannot find this
    // one; it is marked by its folder path.
    cache.MarkEntryUsed(newest.c_str(), g_Now);
    // 484 - 242 = 242 bytes are free and 363 are wanted, so exactly one more entry of 121 has to
    // go.
    EXPECT_TRUE(cache.FreeSpace(3 * each));
    EXPECT_FALSE(fs::exists(locked));
    EXPECT_TRUE(fs::exists(newest));
    // One byte more than the whole limit cannot be made free even by emptying the cache, so the
    // call must report failure.
    EXPECT_FALSE(cache.FreeSpace(occupied + 1));
}

// Four kinds of leftovers: a folder without "__lock", one whose "__lock" nobody holds, a loose
// file, and one whose "__lock" is held. The existence of "__lock" protects nothing; only the held
// lock marks a writer that is still alive.
TEST_F(BundleCacheTest, StartUpDeletesOnlyTempItemsNotBeingWritten)
{
    WriteText(m_Root / "Temp" / "stale" / "CAB-x", "x");
    WriteText(m_Root / "Temp" / "unlocked" / "__lock", "");
    WriteText(m_Root / "Temp" / "loose-file", "");
    WriteText(m_Root / "Temp" / "writing" / "__lock", "");
    const int lock = open((m_Root / "Temp" / "writing" / "__lock").c_str(), O_RDONLY);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(flock(lock, LOCK_EX), 0);
    Restart();
    // The lock has to be held until Restart has finished its scan; closing the descriptor earlier
    // would make this folder stale too.
    close(lock);
    EXPECT_EQ(CountItems(m_Root / "Temp"), 1u);
    EXPECT_TRUE(fs::exists(m_Root / "Temp" / "writing"));
}

TEST_F(BundleCacheTest, NamesFromScriptsAreSingleComponents)
{
    // The file lies in Library, the parent of the cache root. A cache named ".." would resolve to
    // that parent, and cleaning it would take this file along; "" and "." would resolve to the
    // root itself.
    WriteText(m_Home.Path() + std::string("/Library/precious"), "keep");
    for (const char* name : {"..", "../Library", "a/b", "", "."})
    {
        EXPECT_FALSE(GetCachingManager().CleanNamedCache(name)) << name;
        EXPECT_FALSE(GetCachingManager().OpenCache(name, 100)) << name;
    }
    // Recursive deletes stay under the cache root, however the path is spelt.
    LogCapture log;
    // The second path begins with the cache root as text but resolves to Library/precious, so a
    // prefix comparison alone would accept it. The root itself is refused as well as what lies
    // outside it.
    for (const std::string& path :
         {m_Home.Path() + std::string("/Library/precious"), m_Root.string() + "/Shared/../../precious",
          m_Root.string(), std::string("/")})
        EXPECT_FALSE(DeleteCacheFolder(path.c_str())) << path;
    EXPECT_TRUE(fs::exists(m_Home.Path() + std::string("/Library/precious")));
    EXPECT_TRUE(GetCachingManager().OpenCache("Mine", 100));
    EXPECT_EQ(GetCachingManager().GetCurrentCache().GetName(), "Mine");
}

TEST_F(BundleCacheTest, ArchivesAreWrittenIntoTheCacheAndMovedIntoPlace)
{
    // The folder written in the first pass is still there in the second, since Restart makes a new
    // manager but keeps the files. The uncompressed archive thus replaces an entry that the scan
    // has already counted.
    for (const bool compressed : {true, false})
    {
        Restart();
        const WebArchiveWriter writer = TwoFileArchive(compressed);
        const dynamic_array<uint8_t> archive = writer.Write();
        // The credentials and the query must not reach the log. The folder depends on neither, as
        // its key is made from "two.vex@5".
        const std::string url = "http://user:pw@host/dir/two.vex?secret=1";
        LogCapture log;
        WebStream* stream = CacheThroughStream(url, archive, 5);
        EXPECT_FALSE(stream->HasFailed()) << stream->GetError().c_str();
        EXPECT_EQ(stream->GetArchiveStream()->GetKind(),
                  compressed ? kFileStreamCompressedDiskCache : kFileStreamUncompressedDiskCache);
        const fs::path folder = BundleFolder(url, 5);
        EXPECT_EQ(ReadText(folder / "__info"), "-1\n1700000000\n2\nCAB-cached\nCAB-cached-second\n");
        TestBundleSettings second;
        second.withBundleObject = false;
        EXPECT_EQ(fs::file_size(folder / "CAB-cached-second"), WriteTestBundleFile(second).size());
        // The lock file belongs to the writing phase and must not appear in the finished folder,
        // nor in its "__info" or its size.
        EXPECT_FALSE(fs::exists(folder / "__lock"));
        EXPECT_EQ(CountItems(m_Root / "Temp"), 0u);
        EXPECT_TRUE(log.Console().find("http://host/dir/two.vex cached to " + folder.string()) !=
                    std::string::npos)
            << log.Console();
        EXPECT_EQ(log.Console().find("secret"), std::string::npos);
        EXPECT_EQ(GetCachingManager().GetCurrentCache().GetSpaceOccupied(), GetFolderSize(folder.c_str()));
        stream->Release();

        // Caching it again replaces the folder, counted once.
        WriteText(folder / "leftover", "x");
        stream = CacheThroughStream(url, archive, 5);
        EXPECT_FALSE(stream->HasFailed());
        // The planted file tells replacing from overwriting: a merge into the old folder would
        // have kept it.
        EXPECT_FALSE(fs::exists(folder / "leftover"));
        EXPECT_EQ(GetCachingManager().GetCurrentCache().GetEntryFolders().size(), 1u);
        EXPECT_EQ(GetCachingManager().GetCurrentCache().GetSpaceOccupied(), GetFolderSize(folder.c_str()));
        stream->Release();
    }
}

TEST_F(BundleCacheTest, FilesSpanningManyPiecesArriveWhole)
{
    Restart();
    const dynamic_array<uint8_t> archive = LargeArchive().Write();
    // Fed in uneven batches, so pieces end inside files and between them.
    auto* stream = VEXEL_NEW(WebStream, kMemFile, "http://h/large.vex", 0, 0);
    stream->Retain();
    size_t offset = 0;
    // Batches grow by half, rounded down: 70001, 105001, 157501 and so on, so their ends fall at
    // irregular offsets. The last one is cut to what is left.
    for (size_t batch = 70001; offset < archive.size(); batch = batch * 3 / 2)
    {
        const size_t count = std::min(batch, archive.size() - offset);
        // The offset moves before the call so that the same value can tell whether this is the
        // last batch; the data therefore starts at offset - count.
        offset += count;
        stream->AppendReceivedData(archive.data() + offset - count, count,
                                   offset == archive.size() ? kWebStreamLastBatch : kWebStreamReceiving);
    }
    stream->StopAndFinish();
    EXPECT_FALSE(stream->HasFailed()) << stream->GetError().c_str();
    stream->Release();
    const std::string data = ReadText(BundleFolder("http://h/large.vex", 0) / "CAB-large.resS");
    ASSERT_EQ(data.size(), size_t(1) << 20);
    for (size_t i = 0; i < data.size(); ++i)
        ASSERT_EQ(static_cast<uint8_t>(data[i]), i % 251) << i;
    EXPECT_EQ(fs::file_size(BundleFolder("http://h/large.vex", 0) / "CAB-large"),
              WriteTestBundleFile().size());
}

// Refusal by the cache must not fail the download: the stream finishes and keeps its archive in
// memory. The two name cases have a huge limit, so lack of room cannot be what sends them there.
// From Shared/key or Temp/name, "CAB-x/../../../escaped" climbs to the cache root, which is why
// m_Root / "escaped" is checked.
TEST_F(BundleCacheTest, ArchivesTheCacheCannotTakeStayInMemory)
{
    struct Case
    {
        const char* name;
        const char* fileName;
        uint64_t maximum;
    } const cases[] = {
        {"too little room", "CAB-big", 100},
        {"a name leaving the folder", "CAB-x/../../../escaped", UINT64_MAX / 2},
        {"a reserved name", "__info", UINT64_MAX / 2},
    };
    for (const Case& c : cases)
    {
        BundleCache& cache = Restart();
        cache.SetMaximumAvailableDiskSpace(c.maximum);
        const dynamic_array<uint8_t> archive = TestBundleArchive(c.fileName, true).Write();
        WebStream* stream = CacheThroughStream("http://h/big.vex", archive, 1);
        EXPECT_FALSE(stream->HasFailed()) << c.name << ": " << stream->GetError().c_str();
        EXPECT_EQ(stream->GetArchiveStream()->GetKind(), kFileStreamCompressedMemory) << c.name;
        EXPECT_TRUE(stream->IsDone()) << c.name;
        EXPECT_FALSE(fs::exists(BundleFolder("http://h/big.vex", 1))) << c.name;
        EXPECT_EQ(CountItems(m_Root / "Temp"), 0u) << c.name;
        EXPECT_FALSE(fs::exists(fs::path(m_Home.Path()) / "escaped"));
        EXPECT_FALSE(fs::exists(m_Root / "escaped"));
        stream->Release();
    }
}

TEST_F(BundleCacheTest, ACancelledDownloadLeavesTempEmpty)
{
    Restart();
    const dynamic_array<uint8_t> archive = LargeArchive().Write();
    auto* stream = VEXEL_NEW(WebStream, kMemFile, "http://h/cut.vex", 0, 0);
    stream->Retain();
    // The last 100 bytes are held back and the batch is not marked as the last, so the stream
    // cannot complete and its folder has to stay in Temp.
    stream->AppendReceivedData(archive.data(), archive.size() - 100, kWebStreamReceiving);
    // The folder appears some time after the data is handed over, so the test polls, for 2000
    // sleeps at most. The assertion below then reports a writer that never started.
    for (int i = 0; i < 2000 && CountItems(m_Root / "Temp") == 0; ++i)
        Thread::Sleep(0.001);
    ASSERT_EQ(CountItems(m_Root / "Temp"), 1u);
    const std::string name = fs::directory_iterator(m_Root / "Temp")->path().filename().string();
    // A UUID written without dashes has 32 digits, and the digit at index 12 holds its version.
    EXPECT_EQ(name.size(), 32u);
    EXPECT_EQ(name.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(name[12], '4') << "a version-4 UUID";
    // Drops the last reference. The clean-up has to be complete when this returns, as the next
    // line looks at Temp without waiting.
    stream->Release();
    EXPECT_EQ(CountItems(m_Root / "Temp"), 0u);
    EXPECT_FALSE(fs::exists(BundleFolder("http://h/cut.vex", 0)));
}

TEST_F(BundleCacheTest, AWriterKilledBeforeTheMoveLeavesTheCacheValid)
{
    Restart();
    const dynamic_array<uint8_t> archive = LargeArchive().Write();
    // A real second process is needed, because only its death leaves files behind with no
    // destructor run. The manager was made ready before the fork, so the child starts with a
    // finished scan.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        auto* stream = VEXEL_NEW(WebStream, kMemFile, "http://h/killed.vex", 0, 0);
        stream->Retain();
        // Ten bytes are missing, so the child cannot get as far as moving its folder into place.
        stream->AppendReceivedData(archive.data(), archive.size() - 10, kWebStreamReceiving);
        for (int i = 0; i < 5000; ++i)
        {
            const FileStream* written = stream->GetArchiveStream();
            // Waits until at least half of the archive is processed, so that the kill lands in the
            // middle of the writing.
            if (written != nullptr && written->GetProcessedSize() * 2 >= written->GetTotalSize())
                break;
            Thread::Sleep(0.001);
        }
        // SIGKILL cannot be caught, so neither exit handlers nor destructors tidy up after the
        // child.
        raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Makes sure the child died from a signal; a child that ended normally would prove nothing
    // about an interrupted write.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(CountItems(m_Root / "Temp"), 1u) << "the killed writer's folder is left behind";
    // The kernel drops a process's file locks when it dies, so the scan finds the folder unlocked
    // and may delete it.
    BundleCache& cache = Restart();
    EXPECT_EQ(CountItems(m_Root / "Temp"), 0u);
    EXPECT_FALSE(GetCachingManager().IsVersionCached("http://h/killed.vex", 0));
    EXPECT_EQ(cache.GetSpaceOccupied(), 0u);
}

TEST_F(BundleCacheTest, CachedLoadsCheckTheirFiles)
{
    const WebArchiveWriter writer = TwoFileArchive(true);
    const dynamic_array<uint8_t> archive = writer.Write();
    const std::string url = "http://h/loaded.vex";
    Restart();
    // The stream is released at once, since the loads below work from the files on disk.
    CacheThroughStream(url, archive, 2)->Release();

    AsyncCachedVexelWebStream* load = StartCachedLoad(url, 2, writer.ComputeCRC());
    ASSERT_TRUE(FramesUntil([&] { return load->IsDone(); }));
    AssetBundle* bundle = load->GetAssetBundle();
    ASSERT_NE(bundle, nullptr) << load->GetError().c_str();
    EXPECT_EQ(bundle->GetCacheVersion(), 2);
    EXPECT_EQ(bundle->GetInstanceID(), ID("CAB-cached", 1));
    EXPECT_TRUE(IsLive(ID("CAB-cached", kTestBundleTextureID)) || !bundle->m_PreloadTable.empty());

    // The same files once more: they are loaded already.
    AsyncCachedVexelWebStream* again = StartCachedLoad(url, 2, 0);
    // The first bundle is still loaded at this point, so its file names are taken and the second
    // load must fail.
    ASSERT_TRUE(FramesUntil([&] { return again->IsDone(); }));
    EXPECT_TRUE(again->HasFailed());
    EXPECT_EQ(again->GetError(),
              "Cannot load cached AssetBundle. A file of the same name is already loaded from "
              "another AssetBundle.");
    again->Release();
    // Unloading frees the file names. Otherwise the next load would stop at the duplicate name and
    // never show the CRC error.
    UnloadAssetBundle(*bundle, true);
    load->Release();

    // A wrong CRC deletes the folder.
    AsyncCachedVexelWebStream* wrong = StartCachedLoad(url, 2, writer.ComputeCRC() ^ 1);
    ASSERT_TRUE(FramesUntil([&] { return wrong->IsDone(); }));
    EXPECT_EQ(wrong->GetAssetBundle(), nullptr);
    // There is an error text but no failure: HasFailed marks errors that a new download would not
    // cure. A bad copy can be fetched again, and WWWCached does so; a name already in use, as
    // above, fails for good.
    EXPECT_FALSE(wrong->HasFailed());
    EXPECT_NE(wrong->GetError().find("CRC Mismatch. Provided"), core::string::npos);
    EXPECT_NE(wrong->GetError().find("Will not load cached AssetBundle"), core::string::npos);
    EXPECT_FALSE(fs::exists(BundleFolder(url, 2)));
    wrong->Release();

    // The mismatch removed the whole folder, so the same request now stops at the missing
    // "__info".
    AsyncCachedVexelWebStream* missing = StartCachedLoad(url, 2, 0);
    ASSERT_TRUE(FramesUntil([&] { return missing->IsDone(); }));
    EXPECT_EQ(missing->GetError(), "Could not read __info file.");
    missing->Release();
}

// The names of the game's own files are refused by their last component, so
// "sub/sharedassets3.assets" is caught despite its folder. The reserved name comes second in both
// lists, and the check on "CAB-a" shows that the file before it is not left loaded.
TEST_F(BundleCacheTest, CachedLoadsRefuseFilesThatAreNoBundlesOrNameTheGamesOwn)
{
    struct Case
    {
        const char* names;
        const char* error;
    } const cases[] = {
        {"data", "The vexel3d file is not a valid asset bundle."},
        {"CAB-a\nmainData", "The asset bundle 'http://h/planted.vex' can't be loaded because its file "
                            "'mainData' has the name of "
                            "one of the game's own files."},
        {"CAB-a\nsub/sharedassets3.assets", "The asset bundle 'http://h/planted.vex' can't be loaded because "
                                            "its file 'sub/sharedassets3.assets' "
                                            "has the name of one of the game's own files."},
    };
    const std::string url = "http://h/planted.vex";
    for (const Case& c : cases)
    {
        Restart();
        std::string names = c.names;
        // Names are separated by line breaks with none at the end, so "CAB-a\nmainData" has one
        // break and counts as 2. The count must agree with the list, or the load would fail on
        // "__info" before it looks at the names.
        const size_t count = std::count(names.begin(), names.end(), '\n') + 1;
        std::istringstream list(names);
        for (std::string name; std::getline(list, name);)
            WriteText(BundleFolder(url, 0) / name, "x");
        WriteText(BundleFolder(url, 0) / "__info", "-1\n1\n" + std::to_string(count) + "\n" + names + "\n");

        AsyncCachedVexelWebStream* load = StartCachedLoad(url, 0, 0);
        ASSERT_TRUE(FramesUntil([&] { return load->IsDone(); }));
        EXPECT_EQ(load->GetAssetBundle(), nullptr) << c.names;
        EXPECT_TRUE(load->HasFailed()) << "a new download would bring the same names";
        EXPECT_EQ(load->GetError(), c.error);
        EXPECT_FALSE(GetPersistentManager().IsFileLoaded("CAB-a"));
        load->Release();
        // All cases share one URL and so one folder; files of one case must not be there for the
        // next.
        fs::remove_all(BundleFolder(url, 0));
    }
}

TEST_F(BundleCacheTest, TheCacheIndexIsReadOnceAndKeptUntilACleanDeletes)
{
    // A cache's own "__info" holds the expiration time, the format 1 and the oldest last use.
    // These expire 50 after the clock's present time, so the scan keeps both.
    WriteText(m_Root / "Kept" / "__info", std::to_string(g_Now + 50) + "\n1\n7\n");
    WriteText(m_Root / "Gone" / "__info", std::to_string(g_Now + 50) + "\n1\n7\n");
    Restart();
    auto names = []
    {
        std::vector<std::string> listed;
        // Shared is left out because these tests are about the named caches planted beside it.
        for (const CacheIndexEntry& entry : GetCachingManager().GetCacheIndex())
            if (entry.name != "Shared")
                listed.emplace_back(entry.name.c_str());
        return listed;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(names(), (Names{"Gone", "Kept"}));
    WriteText(m_Root / "Later" / "__info", std::to_string(g_Now + 50) + "\n1\n7\n");
    EXPECT_EQ(names(), (Names{"Gone", "Kept"})) << "kept, not read again";
    // A clean that finds nothing to delete leaves the index as it was, so "Later" still does not
    // show. Only the successful clean of "Gone" causes the next call to read the folders afresh.
    EXPECT_FALSE(GetCachingManager().CleanNamedCache("Missing"));
    EXPECT_EQ(names(), (Names{"Gone", "Kept"}));
    EXPECT_TRUE(GetCachingManager().CleanNamedCache("Gone"));
    EXPECT_EQ(names(), (Names{"Kept", "Later"}));
}

TEST_F(BundleCacheTest, ANamedCacheInfoCountsOnlyWhenComplete)
{
    const std::string expired = std::to_string(g_Now - 10);
    struct Case
    {
        std::string text;
        // INT32_MAX: the file did not count, so the cache does not expire.
        int64_t expiration;
    } const cases[] = {
        {std::to_string(g_Now + 50) + "\n1\n7\n", g_Now + 50},
        {expired + "\n1\n0\n", -1},
        {expired + "\n0\n0\n", INT32_MAX},
        {expired + "\n1\n", INT32_MAX},
        {expired + "\n", INT32_MAX},
        // A time past 2038 is written as its 32 bits sign-extended.
        {"18446744071562067968\n1\n0\n", -1},
    };
    // An expired time counts only if the format is 1 and all three lines are present; otherwise
    // the cache is kept with INT32_MAX. The last case is 2^64 - 2147483648, which as a signed
    // 64-bit number is -2147483648, long before the clock's time, so that cache is deleted.
    for (const Case& c : cases)
    {
        WriteText(m_Root / "Other" / "__info", c.text);
        Restart();
        // Stays -1 when the index has no such entry, which is how the table writes a cache that
        // was deleted.
        int64_t found = -1;
        for (const CacheIndexEntry& entry : GetCachingManager().GetCacheIndex())
            if (entry.name == "Other")
                found = entry.expirationTime;
        EXPECT_EQ(found, c.expiration) << c.text;
        EXPECT_EQ(fs::exists(m_Root / "Other"), c.expiration != -1) << "an expired cache is deleted";
    }
}

TEST_F(BundleCacheTest, CachedDownloadsPreferTheCache)
{
    const WebArchiveWriter writer = TwoFileArchive(true);
    const std::string url = "http://h/www.vex";
    m_Served.archives[url] = writer.Write();
    Restart();

    // Not cached yet: downloaded into the cache, then loaded from it.
    LogCapture log;
    // Nothing is cached under this key, so one caching download must be made, and the bundle then
    // comes from the files it wrote.
    auto* first = new WWWCached(url.c_str(), 1, writer.ComputeCRC());
    AssetBundle* bundle = GetAssetBundleFromWWW(*first);
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(m_Served.cachingRequests, std::vector<bool>{true});
    EXPECT_TRUE(GetCachingManager().IsVersionCached(url, 1));
    EXPECT_TRUE(log.Console().find("loading from cache: " + url) != std::string::npos);
    EXPECT_EQ(first->GetData(), nullptr);
    EXPECT_EQ(first->GetSize(), 0u);
    // GetData and GetSize above log the message once each.
    EXPECT_EQ(log.Count("WWWCached data can only be accessed using the assetBundle property!"), 2);
    // Each part unloads its bundle before the next begins, as two bundles with the same file names
    // cannot be loaded together.
    UnloadAssetBundle(*bundle, true);
    first->Release();

    // Cached: the factory is never called.
    auto* second = new WWWCached(url.c_str(), 1, writer.ComputeCRC());
    second->BlockUntilDone();
    EXPECT_EQ(second->GetProgress(), 1.0f);
    bundle = GetAssetBundleFromWWW(*second);
    ASSERT_NE(bundle, nullptr);
    // Still the one request from the first part.
    EXPECT_EQ(m_Served.cachingRequests.size(), 1u);
    // Taken bundles stay loaded after a cancel.
    second->Cancel();
    EXPECT_NE(FindObjectInInstanceIDMap(bundle->GetInstanceID()), nullptr);
    UnloadAssetBundle(*bundle, true);
    second->Release();

    // Cancelling before the bundle is taken unloads it.
    auto* cancelled = new WWWCached(url.c_str(), 1, 0);
    cancelled->Cancel();
    EXPECT_TRUE(cancelled->IsDone());
    dynamic_array<Object*> bundles(kMemTempAlloc);
    // The cancelled object never handed out a bundle, so the test looks through all live objects
    // for one that was left behind.
    FindAllDerivedObjects(ClassID::AssetBundle, &bundles, false);
    EXPECT_TRUE(bundles.empty());
    cancelled->Release();

    // A cached copy failing its CRC is downloaded again.
    const fs::path data = BundleFolder(url, 1) / "CAB-cached-second";
    // The size is remembered to show later that the damaged file was really replaced and not just
    // ignored.
    const uintmax_t size = fs::file_size(data);
    WriteText(data, "corrupted");
    auto* repaired = new WWWCached(url.c_str(), 1, writer.ComputeCRC());
    bundle = GetAssetBundleFromWWW(*repaired);
    ASSERT_NE(bundle, nullptr);
    // The second entry is the repair: the failed CRC led to one more download, again with caching
    // on.
    EXPECT_EQ(m_Served.cachingRequests, (std::vector<bool>{true, true}));
    EXPECT_EQ(fs::file_size(data), size);
    UnloadAssetBundle(*bundle, true);
    repaired->Release();
}

TEST_F(BundleCacheTest, WithTheCacheDisabledThereIsAPlainDownload)
{
    const WebArchiveWriter writer = TwoFileArchive(false);
    const std::string url = "http://h/plain.vex";
    m_Served.archives[url] = writer.Write();
    Restart();
    // Has to come after Restart, which creates a new manager and would lose the setting.
    GetCachingManager().SetEnabled(false);
    auto* download = new WWWCached(url.c_str(), 1, 0);
    ASSERT_NE(download->GetDownload(), nullptr);
    AssetBundle* bundle = GetAssetBundleFromWWW(*download);
    ASSERT_NE(bundle, nullptr);
    // A single request with caching off: the download goes through the same factory but must not
    // write to disk.
    EXPECT_EQ(m_Served.cachingRequests, std::vector<bool>{false});
    EXPECT_FALSE(GetCachingManager().IsVersionCached(url, 1));
    // The bundle reads from the download's own stream, so no cached copy is involved.
    EXPECT_EQ(bundle->GetWebStream(), download->GetDownload()->GetWebStream());
    UnloadAssetBundle(*bundle, true);
    download->Release();

    // An address that serves no archive ends in an error, not a loop.
    GetCachingManager().SetEnabled(true);
    // This URL is not in m_Served, so the factory serves zero bytes. The call below must return
    // null and leave the object done, instead of trying cache and network in turn without end.
    auto* missing = new WWWCached("http://h/nothing.vex", 1, 0);
    LogCapture log;
    EXPECT_EQ(GetAssetBundleFromWWW(*missing), nullptr);
    EXPECT_TRUE(missing->IsDone());
    missing->Release();
}
} // namespace

namespace
{
// The cached copy is good, but the same archive is already loaded from memory and holds the file
// names. Downloading it again would meet the same conflict, so the error is final and the factory
// must not be called.
TEST_F(BundleCacheTest, ACachedBundleWhoseFilesAreLoadedElsewhereFailsWithoutADownload)
{
    const WebArchiveWriter writer = TwoFileArchive(true);
    const dynamic_array<uint8_t> archive = writer.Write();
    const std::string url = "http://h/twice.vex";
    Restart();
    CacheThroughStream(url, archive, 1)->Release();
    AssetBundle* fromMemory = FromMemory(archive);
    ASSERT_NE(fromMemory, nullptr);

    auto* download = new WWWCached(url.c_str(), 1, 0);
    EXPECT_EQ(GetAssetBundleFromWWW(*download), nullptr);
    EXPECT_TRUE(download->IsDone());
    ASSERT_NE(download->GetError(), nullptr);
    EXPECT_STREQ(download->GetError(),
                 "Cannot load cached AssetBundle. A file of the same name is already loaded "
                 "from another AssetBundle.");
    // CacheThroughStream feeds its stream directly and bypasses the factory, so an empty list
    // means that no download was made at all.
    EXPECT_TRUE(m_Served.cachingRequests.empty());
    LogCapture log;
    // Asking a failed download for its data returns false and also logs the error, once per call.
    EXPECT_FALSE(download->IsDataReady());
    EXPECT_EQ(
        log.Count("You are trying to load data from a www stream which had the following error when "
                  "downloading.\nCannot load cached AssetBundle. A file of the same name is already loaded "
                  "from another AssetBundle."),
        1);
    download->Release();
    UnloadAssetBundle(*fromMemory, true);
}
} // namespace

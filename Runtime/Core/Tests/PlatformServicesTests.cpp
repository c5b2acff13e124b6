/*
 * Tests the platform layer twice: first the Linux services against what the system itself reports,
 * then the core's folder functions against a fake installed in their place. Free functions such as
 * GetProcessorCount forward to whichever services are installed, and installing null brings the
 * Linux ones back. The home folder is looked up through an override, then environment variables,
 * and the other folders are built from it. Overrides and installed services are process-wide, so
 * each test undoes what it sets.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Runtime/Core/Files/ApplicationFolders.h"
#include "Runtime/Core/PlatformServices/LinuxPlatformServices.h"
#include "Runtime/Core/PlatformServices/RuntimePlatform.h"
#include "Runtime/Core/Testing/ScopedEnvironment.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"
#include "Runtime/Core/Threads/Thread.h"

namespace fs = std::filesystem;

namespace
{
// Copies by pointer and length, so that results can be compared and printed next to std::string
// values from the file system library.
std::string Std(const core::string& text)
{
    return std::string(text.data(), text.size());
}

TEST(LinuxPlatform, ProcessorCountIsTheOnlineCount)
{
    EXPECT_GT(GetProcessorCount(), 0);
    EXPECT_EQ(GetProcessorCount(), sysconf(_SC_NPROCESSORS_ONLN));
}

TEST(LinuxPlatform, AppBundlePathIsTheExecutablesFolder)
{
    // On Linux this link names the running executable, which gives an answer independent of the
    // code under test.
    const std::string expected = fs::read_symlink("/proc/self/exe").parent_path().string();
    EXPECT_EQ(Std(GetAppBundlePath()), expected);
    EXPECT_EQ(Std(GetDataPath()), expected + "/Data");
    EXPECT_EQ(Std(GetStreamingAssetsPath()), expected + "/Data/Raw");
}

TEST(LinuxPlatform, TestsRunUnderATemporaryHome)
{
    const char* home = getenv(kPlatformHomeVariable);
    // The rest depends on the variable being set before the tests start, so a missing one stops
    // the test here instead of building a string from null.
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(GetPlatformHomeFolder(), home);
    const std::string root(home);
    EXPECT_EQ(Std(GetDocumentsFolderPath()), root + "/Documents");
    EXPECT_EQ(Std(GetLibraryFolderPath()), root + "/Library");
    EXPECT_EQ(Std(GetCachesFolderPath()), root + "/Library/Caches");
}

TEST(LinuxPlatform, HomeFolderOverrideComesFirst)
{
    SetPlatformHomeFolder("/override");
    EXPECT_EQ(GetDocumentsFolderPath(), "/override/Documents");
    EXPECT_EQ(GetCachesFolderPath(), "/override/Library/Caches");
    // An empty override means none, so the lookup returns to the environment variable.
    SetPlatformHomeFolder("");
    EXPECT_EQ(GetPlatformHomeFolder(), getenv(kPlatformHomeVariable));
}

// Walks down the order of sources by taking them away one at a time: an absolute XDG_DATA_HOME
// wins, then .local/share below HOME, then nothing.
TEST(LinuxPlatform, DefaultHomeIsTheUsersDataFolder)
{
    TemporaryFolder user;
    // The platform's own home variable comes before the sources tested here, so it has to be out
    // of the way for the whole test.
    const ScopedEnvironment noHome(kPlatformHomeVariable, nullptr);
    const ScopedEnvironment userHome("HOME", user.Path().c_str());
    {
        const ScopedEnvironment dataHome("XDG_DATA_HOME", "/data");
        EXPECT_EQ(GetPlatformHomeFolder(), "/data/Vexel");
    }
    {
        // Relative data homes are invalid and ignored.
        const ScopedEnvironment dataHome("XDG_DATA_HOME", "relative");
        EXPECT_EQ(Std(GetPlatformHomeFolder()), user.Path() + "/.local/share/Vexel");
    }
    const ScopedEnvironment noDataHome("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(Std(GetDocumentsFolderPath()), user.Path() + "/.local/share/Vexel/Documents");
    const ScopedEnvironment noUserHome("HOME", nullptr);
    // With no source left the home is empty, and the folders derived from it are empty as well,
    // not paths such as "/Documents" at the root.
    EXPECT_EQ(GetPlatformHomeFolder(), "");
    EXPECT_EQ(GetDocumentsFolderPath(), "");
    EXPECT_EQ(GetPersistentDataPath(), "");
}

TEST(LinuxPlatform, TimeSinceStartupIsMonotonic)
{
    const double first = GetTimeSinceStartup();
    EXPECT_GE(first, 0.0);
    // The sleep is in seconds, so the clock has to advance by at least 20 milliseconds.
    Thread::Sleep(0.02);
    const double second = GetTimeSinceStartup();
    EXPECT_GE(second - first, 0.02);
    EXPECT_GE(GetTimeSinceStartup(), second);
}

// Answers with fixed values that are easy to tell from the Linux ones and with folder strings that
// each test fills in. Strings left empty stand for folders the platform does not know.
class FakePlatform : public PlatformServices
{
public:
    int GetProcessorCount() override { return 3; }
    int32_t GetPhysicalMemoryMB() override { return 640; }
    int32_t DeviceGenerationFromModel() override { return 0; }
    bool IsSystemVersionInRange(core::string_view, core::string_view) override { return false; }
    core::string GetAppBundlePath() override { return bundle; }
    core::string GetDocumentsFolderPath() override { return documents; }
    core::string GetCachesFolderPath() override { return caches; }
    core::string GetLibraryFolderPath() override { return ""; }
    double GetTimeSinceStartup() override { return 1.5; }

    core::string bundle;
    core::string documents;
    core::string caches;
};

class ApplicationFoldersTest : public testing::Test
{
protected:
    void SetUp() override { SetPlatformServices(&m_Platform); }
    // Runs before the fixture's members are destroyed, so the fake is uninstalled while it still
    // exists.
    void TearDown() override { SetPlatformServices(nullptr); }

    FakePlatform m_Platform;
    TemporaryFolder m_Folder;
};

TEST_F(ApplicationFoldersTest, InstalledServicesAnswerTheCore)
{
    EXPECT_EQ(GetProcessorCount(), 3);
    EXPECT_EQ(GetPhysicalMemoryMB(), 640);
    EXPECT_EQ(GetTimeSinceStartup(), 1.5);
    // From here the Linux services answer again, which the system's own counts confirm.
    SetPlatformServices(nullptr);
    EXPECT_EQ(GetProcessorCount(), sysconf(_SC_NPROCESSORS_ONLN));
    // Pages times page size, in whole megabytes with the remainder dropped: 4194304 pages of 4096
    // bytes give 16384.
    const int64_t memoryMB =
        static_cast<int64_t>(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGE_SIZE) / (1024 * 1024);
    EXPECT_GT(GetPhysicalMemoryMB(), 0);
    EXPECT_EQ(GetPhysicalMemoryMB(), memoryMB);
}

TEST_F(ApplicationFoldersTest, DataFoldersLieInTheBundle)
{
    // The trailing slash must not be doubled when "Data" is appended.
    m_Platform.bundle = "/app/";
    EXPECT_EQ(GetDataPath(), "/app/Data");
    EXPECT_EQ(GetStreamingAssetsPath(), "/app/Data/Raw");
}

TEST_F(ApplicationFoldersTest, WritableFoldersAreCreatedOnDemand)
{
    m_Platform.documents = m_Folder.Child("home/Documents").c_str();
    m_Platform.caches = m_Folder.Child("home/Library/Caches").c_str();
    // Asking for the path is what creates the folder, including the parents "home" and
    // "home/Library" that are missing at this point.
    EXPECT_EQ(GetPersistentDataPath(), m_Platform.documents);
    EXPECT_EQ(GetTemporaryCachePath(), m_Platform.caches);
    EXPECT_TRUE(fs::is_directory(m_Platform.documents.c_str()));
    EXPECT_TRUE(fs::is_directory(m_Platform.caches.c_str()));
}

TEST_F(ApplicationFoldersTest, UnknownOrBlockedFoldersGiveEmptyPaths)
{
    EXPECT_EQ(GetPersistentDataPath(), "");
    EXPECT_EQ(GetTemporaryCachePath(), "");
    // The temporary stream closes at the end of the statement, so a regular file exists before the
    // folders are asked for.
    std::ofstream(m_Folder.Child("file")) << "x";
    // A folder cannot be created below a regular file, and the caches path names that file itself;
    // both requests give an empty path.
    m_Platform.documents = m_Folder.Child("file/Documents").c_str();
    m_Platform.caches = m_Folder.Child("file").c_str();
    EXPECT_EQ(GetPersistentDataPath(), "");
    EXPECT_EQ(GetTemporaryCachePath(), "");
}
} // namespace

TEST(RuntimePlatform, AnswersAsTheHandheldTouchPlayer)
{
    EXPECT_EQ(GetRuntimePlatform(), 8);
    EXPECT_TRUE(SupportsAccelerometer());
    EXPECT_TRUE(SupportsLocationService());
    EXPECT_EQ(GetDeviceType(), 1);
}

// Parts compare as numbers, so 4.3 is below 4.10 because 3 is less than 10. Missing parts count as
// zero, and "6.1.0-13-amd64" against "6.2" is settled at the second number, before any text is
// reached.
TEST(PlatformServicesVersions, VersionsCompareNumberByNumber)
{
    EXPECT_LT(CompareVersionNumbers("4.3", "4.10"), 0);
    EXPECT_EQ(CompareVersionNumbers("4.3", "4.3.0"), 0);
    EXPECT_GT(CompareVersionNumbers("5.0", "4.3.9"), 0);
    EXPECT_LT(CompareVersionNumbers("6.1.0-13-amd64", "6.2"), 0);
    EXPECT_EQ(CompareVersionNumbers("", "0"), 0);
    // The Linux machine is of no known device generation; its system version is the
    // kernel's, never below 0 nor at 100000.
    SetPlatformServices(nullptr);
    EXPECT_EQ(DeviceGenerationFromModel(), 0);
    EXPECT_TRUE(IsSystemVersionInRange("0", "100000"));
    EXPECT_FALSE(IsSystemVersionInRange("100000", "100001"));
}

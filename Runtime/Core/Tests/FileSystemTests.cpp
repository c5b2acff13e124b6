/*
 * Runs the file system functions against real files in a temporary folder and checks the result
 * with std::filesystem, independently of the code under test. It covers existence tests, creating,
 * listing, deleting and moving, and the test for files in use. Much of the care goes into symbolic
 * links, missing paths and files standing where a folder is expected. Some tests change state of
 * the whole process, such as the working folder and the base path, and have to put it back.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"

namespace fs = std::filesystem;

namespace
{
class FileSystemTest : public testing::Test
{
protected:
    // Creates the missing parent folders first, because opening an output stream does not make
    // them. Returns the full path.
    std::string MakeFile(const std::string& relative, const std::string& text = "x") const
    {
        const std::string path = m_Folder.Child(relative);
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::string MakeFolder(const std::string& relative) const
    {
        const std::string path = m_Folder.Child(relative);
        fs::create_directories(path);
        return path;
    }

    TemporaryFolder m_Folder;
};

// Converts to standard strings so that a result can be compared with a plain set as a whole.
std::set<std::string> ToStd(const core::set<core::string>& entries)
{
    std::set<std::string> result;
    for (const core::string& entry : entries)
        result.emplace(entry.c_str());
    return result;
}

TEST_F(FileSystemTest, ExistenceTestsTellFilesFromFolders)
{
    const std::string file = MakeFile("f");
    const std::string folder = MakeFolder("d");
    fs::create_symlink(file, m_Folder.Child("link"));
    EXPECT_TRUE(IsFileCreated(file));
    EXPECT_FALSE(IsDirectoryCreated(file));
    EXPECT_TRUE(IsDirectoryCreated(folder));
    EXPECT_FALSE(IsFileCreated(folder));
    // A link to a file counts as a file: the test looks at the target.
    EXPECT_TRUE(IsFileCreated(m_Folder.Child("link")));
    EXPECT_FALSE(IsFileCreated(m_Folder.Child("missing")));
    EXPECT_FALSE(IsDirectoryCreated(m_Folder.Child("missing")));
}

TEST_F(FileSystemTest, CreateDirectory)
{
    const std::string file = MakeFile("f");
    // A file of that name is a failure, but a folder that already exists is a success.
    EXPECT_FALSE(CreateDirectory(file));
    EXPECT_TRUE(CreateDirectory(m_Folder.Path()));
    EXPECT_TRUE(CreateDirectory(m_Folder.Child("new")));
    EXPECT_TRUE(fs::is_directory(m_Folder.Child("new")));
    // Makes a single level only, so a missing parent is an error here, unlike in the recursive
    // version.
    EXPECT_FALSE(CreateDirectory(m_Folder.Child("missing/new")));
}

TEST_F(FileSystemTest, CreateDirectoryRecursiveMakesEveryMissingLevel)
{
    MakeFolder("a");
    EXPECT_TRUE(CreateDirectoryRecursive(m_Folder.Child("a/b/c")));
    EXPECT_TRUE(fs::is_directory(m_Folder.Child("a/b")));
    EXPECT_TRUE(fs::is_directory(m_Folder.Child("a/b/c")));
    // Repeating the call on a finished tree succeeds.
    EXPECT_TRUE(CreateDirectoryRecursive(m_Folder.Child("a/b/c")));

    MakeFile("a/file");
    EXPECT_FALSE(CreateDirectoryRecursive(m_Folder.Child("a/file")));
    // A file in the middle of the path stops the call, and nothing may be created below it.
    EXPECT_FALSE(CreateDirectoryRecursive(m_Folder.Child("a/file/x/y")));
    EXPECT_FALSE(fs::exists(m_Folder.Child("a/file/x")));
}

TEST_F(FileSystemTest, ConcurrentCreatorsOfOneTreeAllSucceed)
{
    // Two builds writing into one folder and a folder inside it both make the missing
    // levels; whichever creates a level first, the other finds it made and goes on.
    constexpr int kThreads = 8;
    constexpr int kRounds = 200;
    for (int round = 0; round < kRounds; ++round)
    {
        const std::string base = m_Folder.Child("round" + std::to_string(round));
        // Counts down as the threads start. Each one spins until it reaches zero, so they enter
        // the call at nearly the same moment and really compete for the same levels.
        std::atomic<int> waiting{kThreads};
        std::atomic<int> failures{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
        {
            // The index is captured by value because the loop changes it while the threads run.
            threads.emplace_back(
                [&, t]
                {
                    // Even threads stop at b and odd ones go on to c, so both the shared levels
                    // and the last one are contested.
                    const std::string path = base + (t % 2 == 0 ? "/a/b" : "/a/b/c");
                    waiting.fetch_sub(1);
                    while (waiting.load() > 0)
                    {
                    }
                    if (!CreateDirectoryRecursive(path))
                        failures.fetch_add(1);
                });
        }
        for (std::thread& thread : threads)
            thread.join();
        // Losing the race for a level must not count as a failure. The check has to wait for the
        // joins, when the count is final.
        ASSERT_EQ(0, failures.load()) << "round " << round;
        ASSERT_TRUE(fs::is_directory(base + "/a/b/c"));
    }
}

TEST_F(FileSystemTest, CreateDirectoryRecursiveTakesRelativeAbsoluteAndNestedNames)
{
    // Relative names resolve against the base path, or without one against the working
    // folder (both are the test's folder here); a name without a folder part has the folder
    // they resolve in as its parent.
    struct Case
    {
        std::string name;
        bool withBasePath;
    };
    const Case cases[] = {{"out", false},
                          {"./dot", false},
                          {"nested/a/b", false},
                          {"trailing/", false},
                          {"based", true},
                          {"x/y/z", true},
                          {m_Folder.Child("absolute/a/b"), false}};
    // The base path and the working folder belong to the whole process, so both are saved here and
    // restored after the loop for the tests that follow.
    const core::string savedBase = GetBasePath();
    // With a null buffer getcwd allocates the result itself, which is why it is released with free
    // below.
    char* savedWorking = getcwd(nullptr, 0);
    ASSERT_NE(nullptr, savedWorking);
    ASSERT_EQ(0, chdir(m_Folder.Path().c_str()));
    for (const Case& item : cases)
    {
        if (item.withBasePath)
            SetBasePath(m_Folder.Path());
        else
            ClearBasePath();
        EXPECT_TRUE(CreateDirectoryRecursive(item.name)) << item.name;
        // The second call finds the folder in place and must succeed as well.
        EXPECT_TRUE(CreateDirectoryRecursive(item.name)) << item.name;
        // std::filesystem resolves a relative name against the working folder. That is the same
        // folder as the base path here, so the check holds for both kinds of case.
        EXPECT_TRUE(fs::is_directory(item.name)) << item.name;
    }
    SetBasePath(savedBase);
    EXPECT_EQ(0, chdir(savedWorking));
    std::free(savedWorking);
}

// Ignored are the empty name, names starting with a dot, CVS in upper, lower or mixed case, and
// names ending in a tilde or in .tmp, again whatever the case. The kept names come close to these
// rules: tmp has no dot, a~b has its tilde in the middle, and tm is shorter than the ending.
TEST(FileNames, IgnoredNames)
{
    const char* ignored[] = {"",        ".git",  ".hidden", "CVS",   "cvs", "Cvs",
                             "backup~", "x.TMP", "a.tmp",   "a.Tmp", ".tmp"};
    for (const char* name : ignored)
        EXPECT_TRUE(IsIgnoredFileName(name)) << name;
    const char* kept[] = {"tmp", "TMP", "cvsx", "xcvs", "a.tmpx", "a~b", "a.txt", "tm"};
    for (const char* name : kept)
        EXPECT_FALSE(IsIgnoredFileName(name)) << name;
}

TEST_F(FileSystemTest, ListDirectorySkipsIgnoredEntries)
{
    const std::string folder = MakeFolder("list");
    for (const char* name : {"CVS", ".git", "backup~", "x.TMP"})
        MakeFile(std::string("list/") + name);
    MakeFile("list/tmp");
    MakeFile("list/a.txt");
    MakeFolder("list/sub");

    core::set<core::string> entries;
    EXPECT_TRUE(ListDirectory(folder, &entries));
    // Entries are full paths and include folders as well as files.
    EXPECT_EQ(ToStd(entries), (std::set<std::string>{folder + "/a.txt", folder + "/sub", folder + "/tmp"}));

    // Emptied first, or the entries of the previous call could satisfy the count below.
    entries.clear();
    EXPECT_TRUE(ListDirectory(folder + "/", &entries));
    // A trailing slash on the folder must not lead to a doubled slash in the entries.
    EXPECT_EQ(entries.count(core::string((folder + "/tmp").c_str())), 1u);

    EXPECT_FALSE(ListDirectory(m_Folder.Child("missing"), &entries));
}

TEST_F(FileSystemTest, DeleteRemovesWholeTreesButNeverFollowsLinks)
{
    const std::string outside = MakeFile("outside.txt", "keep");
    const std::string outsideFolder = MakeFolder("outsideFolder");
    MakeFile("outsideFolder/inner.txt");
    MakeFile("tree/a/b/c.txt");
    MakeFile("tree/.hidden");
    // Both links sit inside the tree and point out of it. Deleting the tree must remove the links
    // themselves and leave their targets alone.
    fs::create_symlink(outside, m_Folder.Child("tree/a/fileLink"));
    fs::create_symlink(outsideFolder, m_Folder.Child("tree/folderLink"));

    EXPECT_TRUE(DeleteFileOrDirectory(m_Folder.Child("tree")));
    // symlink_status looks at the name itself; a plain exists would follow a link and report on
    // its target.
    EXPECT_FALSE(fs::exists(fs::symlink_status(m_Folder.Child("tree"))));
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_TRUE(fs::exists(m_Folder.Child("outsideFolder/inner.txt")));

    fs::create_symlink(outside, m_Folder.Child("link"));
    // The same rule holds when the path passed in is itself a link.
    EXPECT_TRUE(DeleteFileOrDirectory(m_Folder.Child("link")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(m_Folder.Child("link"))));
    EXPECT_TRUE(fs::exists(outside));

    // A dangling link is deleted too.
    fs::create_symlink(m_Folder.Child("nothing"), m_Folder.Child("dangling"));
    // Its target does not exist, so a check that follows links would take it for missing and
    // refuse.
    EXPECT_TRUE(DeleteFileOrDirectory(m_Folder.Child("dangling")));

    EXPECT_FALSE(DeleteFileOrDirectory(m_Folder.Child("missing")));
}

TEST_F(FileSystemTest, MoveFileOrDirectory)
{
    const std::string file = MakeFile("from.txt", "moved");
    EXPECT_TRUE(MoveFileOrDirectory(file, m_Folder.Child("to.txt")));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(fs::exists(m_Folder.Child("to.txt")));

    MakeFile("dir/inner.txt");
    // A folder moves together with its contents.
    EXPECT_TRUE(MoveFileOrDirectory(m_Folder.Child("dir"), m_Folder.Child("dir2")));
    EXPECT_TRUE(fs::exists(m_Folder.Child("dir2/inner.txt")));

    EXPECT_FALSE(MoveFileOrDirectory(m_Folder.Child("missing"), m_Folder.Child("x")));
}

TEST_F(FileSystemTest, InUseWhileAnotherDescriptorHoldsAnExclusiveLock)
{
    const std::string file = MakeFile("tree/sub/locked.bin");
    MakeFile("tree/free.bin");
    LogCapture capture;
    EXPECT_FALSE(IsFileOrDirectoryInUse(file));
    EXPECT_FALSE(IsFileOrDirectoryInUse(m_Folder.Child("tree")));

    // A flock lock belongs to the open file description, so a lock taken through this separate
    // open conflicts with other opens even inside one process. Read access is enough for it.
    const int holder = open(file.c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
    EXPECT_TRUE(IsFileOrDirectoryInUse(file));
    // A folder is in use when a file inside it is, here two levels down. The unlocked file beside
    // it is not affected.
    EXPECT_TRUE(IsFileOrDirectoryInUse(m_Folder.Child("tree")));
    EXPECT_FALSE(IsFileOrDirectoryInUse(m_Folder.Child("tree/free.bin")));

    flock(holder, LOCK_UN);
    close(holder);
    EXPECT_FALSE(IsFileOrDirectoryInUse(file));
    EXPECT_FALSE(IsFileOrDirectoryInUse(m_Folder.Child("tree")));
    // The test's own lock and release leave nothing held.
    const int again = open(file.c_str(), O_RDONLY);
    // The non-blocking request fails at once if a lock was left behind, instead of hanging the
    // test.
    EXPECT_EQ(flock(again, LOCK_EX | LOCK_NB), 0);
    close(again);

    // A missing path is simply not in use, and nothing is logged for it.
    EXPECT_FALSE(IsFileOrDirectoryInUse(m_Folder.Child("missing")));
    EXPECT_TRUE(capture.Empty());
}

TEST_F(FileSystemTest, LinksThatLoopDoNotHangTheInUseTest)
{
    MakeFolder("loop/inner");
    // The link points back to its own ancestor, so a walk that followed it would go round without
    // end.
    fs::create_directory_symlink(m_Folder.Child("loop"), m_Folder.Child("loop/inner/back"));
    EXPECT_FALSE(IsFileOrDirectoryInUse(m_Folder.Child("loop")));
}

TEST_F(FileSystemTest, AFileThatCannotBeOpenedCountsAsInUse)
{
    // The permission bits removed below do not stop root from opening the file, so the case cannot
    // be set up for that user.
    if (geteuid() == 0)
        GTEST_SKIP() << "root opens every file";
    const std::string file = MakeFile("unreadable.bin");
    chmod(file.c_str(), 0);
    LogCapture capture;
    // If the file cannot be opened its state cannot be tested, so the answer is the cautious one,
    // with a message. A missing file differs: it counts as free and logs nothing.
    EXPECT_TRUE(IsFileOrDirectoryInUse(file));
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Failed to open file at path: " + file});
}
} // namespace

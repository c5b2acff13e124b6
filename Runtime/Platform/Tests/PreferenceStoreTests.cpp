/*
 * Drives the file-backed preference store through real files in temporary folders and compares the
 * bytes on disk, the names in the folder and the logged messages. A store reads its file when it
 * is constructed, keeps changes in memory and writes them on Sync, so cases prepare the file first
 * and construct a second store to see what was saved. The file is a header line followed by one
 * line per entry: a type letter, the key and the value. One case reaches the store through
 * PlayerPrefs, which uses whichever store is installed.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Platform/PlayerPrefs.h"
#include "Runtime/Platform/PreferenceStore.h"

namespace
{
// Binary mode keeps carriage returns and other bytes as they are, so comparisons are exact. A
// missing file reads as an empty string.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const std::string& path, const std::string& text)
{
    // The temporary stream is closed at the end of this statement, so a store constructed next
    // sees all the bytes. Existing content is replaced.
    std::ofstream(path, std::ios::binary) << text;
}

// Each case has a folder of its own.
class PreferenceStoreTest : public testing::Test
{
protected:
    std::string FilePath() const { return m_Folder.Child(FilePreferenceStore::kFileName); }

    TemporaryFolder m_Folder{"vexel-prefs"};
};

TEST_F(PreferenceStoreTest, KeepsTypedValuesAcrossAReopen)
{
    {
        // The block ends this store's life, so the values checked below can only come from the
        // file.
        FilePreferenceStore store(m_Folder.Path());
        store.SetInt("level", -7);
        store.SetFloat("volume", 0.1f);
        store.SetString("name", "two words\nand a % sign");
        store.SetString("key with spaces/and=slashes", "x");
        store.SetInt("replaced", 1);
        // A key has one entry whatever its type: the text replaces the integer instead of standing
        // beside it.
        store.SetString("replaced", "now text");
        ASSERT_TRUE(store.Sync());
    }
    FilePreferenceStore store(m_Folder.Path());
    int32_t level = 0;
    float volume = 0.0f;
    core::string name;
    EXPECT_TRUE(store.GetInt("level", level));
    EXPECT_EQ(level, -7);
    EXPECT_TRUE(store.GetFloat("volume", volume));
    // Exact equality is meant: the text form of a float must read back as the same float.
    EXPECT_EQ(volume, 0.1f);
    EXPECT_TRUE(store.GetString("name", name));
    EXPECT_EQ(name, "two words\nand a % sign");
    EXPECT_TRUE(store.HasKey("key with spaces/and=slashes"));
    // A value of another type is not given out.
    int32_t replaced = 5;
    EXPECT_FALSE(store.GetInt("replaced", replaced));
    // A failed read leaves the caller's variable untouched, which is how a default can survive it.
    EXPECT_EQ(replaced, 5);
    EXPECT_FALSE(store.GetFloat("level", volume));
    EXPECT_FALSE(store.HasKey("missing"));
}

TEST_F(PreferenceStoreTest, KeysNeverBecomeFileNames)
{
    FilePreferenceStore store(m_Folder.Path());
    store.SetInt("../outside", 1);
    store.SetInt("/etc/passwd", 2);
    ASSERT_TRUE(store.Sync());
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_Folder.Path()))
        names.push_back(entry.path().filename().string());
    // The only file is the store's own, although both keys look like paths.
    EXPECT_EQ(names, std::vector<std::string>{FilePreferenceStore::kFileName});
    EXPECT_EQ(ReadText(FilePath()), "VexelPreferences 1\ni ../outside 1\ni /etc/passwd 2\n");
}

TEST_F(PreferenceStoreTest, WritesOnlyWhenSomethingChanged)
{
    FilePreferenceStore store(m_Folder.Path());
    // A store with no changes has nothing to save, so Sync succeeds without creating a file.
    EXPECT_TRUE(store.Sync());
    EXPECT_FALSE(std::filesystem::exists(FilePath()));
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Sync());
    // With the file gone, a later Sync reveals by its absence or return whether it wrote anything.
    std::filesystem::remove(FilePath());
    EXPECT_TRUE(store.Sync());
    EXPECT_FALSE(std::filesystem::exists(FilePath()));
    // Deleting a key that is not there does not count as a change.
    store.DeleteKey("absent");
    EXPECT_TRUE(store.Sync());
    EXPECT_FALSE(std::filesystem::exists(FilePath()));
    // This does count as a change, and the file it produces is the header alone.
    store.DeleteAll();
    ASSERT_TRUE(store.Sync());
    EXPECT_EQ(ReadText(FilePath()), "VexelPreferences 1\n");
}

TEST_F(PreferenceStoreTest, AFailedWriteIsLoggedLeavesNoTemporaryFileAndIsRetried)
{
    // A folder in the file's place: the rename over it fails.
    std::filesystem::create_directory(FilePath());
    WriteText(FilePath() + "/inside", "x");
    FilePreferenceStore store(m_Folder.Path());
    store.SetInt("a", 1);
    {
        LogCapture capture;
        EXPECT_FALSE(store.Sync());
        ASSERT_EQ(capture.Messages().size(), 1u);
        // rfind with position 0 tests for a prefix; the reason after the colon comes from the
        // system and is not compared.
        EXPECT_EQ(capture.Messages()[0].message.rfind(
                      "Could not save the preferences to '" + FilePath() + "': ", 0),
                  0u)
            << capture.Messages()[0].message;
    }
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_Folder.Path()))
    {
        (void)entry;
        ++entries;
    }
    // The one entry is the blocking folder itself; a temporary file left behind would make two.
    EXPECT_EQ(entries, 1u);
    std::filesystem::remove_all(FilePath());
    // No value is set again here: the change stays pending after the failed save, so this Sync
    // writes it.
    EXPECT_TRUE(store.Sync());
    EXPECT_EQ(ReadText(FilePath()), "VexelPreferences 1\ni a 1\n");
}

TEST_F(PreferenceStoreTest, AFolderThatCannotBeMadeIsLogged)
{
    // A plain file stands where the parent folder would have to be, so "plain/sub" cannot be
    // created.
    WriteText(m_Folder.Child("plain"), "not a folder");
    FilePreferenceStore store(m_Folder.Child("plain/sub"));
    store.SetInt("a", 1);
    LogCapture capture;
    EXPECT_FALSE(store.Sync());
    EXPECT_TRUE(capture.Has("Could not save the preferences to '" +
                            m_Folder.Child("plain/sub/PlayerPreferences") +
                            "': the folder cannot be created"));
}

TEST_F(PreferenceStoreTest, ADamagedFileKeepsItsReadableEntries)
{
    WriteText(FilePath(), "VexelPreferences 1\ni good 3\ni bad 12x\nq what ever\nf float 1.5\ns str a%2\n"
                          "i 99999999999 1\ni big 99999999999\n");
    LogCapture capture;
    FilePreferenceStore store(m_Folder.Path());
    EXPECT_TRUE(capture.Has("The preferences file '" + FilePath() + "' is damaged: line 3 cannot be read"));
    EXPECT_EQ(store.GetEntries().size(), 3u);
    int32_t good = 0;
    EXPECT_TRUE(store.GetInt("good", good));
    EXPECT_EQ(good, 3);
    EXPECT_TRUE(store.HasKey("99999999999"));
    EXPECT_FALSE(store.HasKey("big"));
    EXPECT_FALSE(store.HasKey("str"));
}

// A lost header loses nothing else: its first line is read as an entry like the others.
TEST_F(PreferenceStoreTest, AFileWithoutTheHeaderKeepsWhatItsLinesHold)
{
    WriteText(FilePath(), "i a 1\ni b 2\n");
    LogCapture capture;
    FilePreferenceStore store(m_Folder.Path());
    EXPECT_TRUE(capture.Has("The preferences file '" + FilePath() +
                            "' is damaged: it does not start with the preferences header"));
    int32_t a = 0, b = 0;
    EXPECT_TRUE(store.GetInt("a", a));
    EXPECT_TRUE(store.GetInt("b", b));
    EXPECT_EQ(a + b, 3);
}

// The names in the folder, sorted.
std::vector<std::string> FolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // The directory iterator gives no particular order, so the names are sorted to be comparable
    // with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// A file the store cannot read wholly is never lost: reading it and saving once keeps its
// bytes (aside, or in place when the store may not write over it), and the save's file holds
// what the store could read plus the new entry.
TEST_F(PreferenceStoreTest, AFileItCannotReadKeepsItsBytes)
{
    // One file content with what reading it logs, whether a following save succeeds, and where the
    // original bytes end up.
    struct Case
    {
        const char* name;
        std::string bytes;
        // Logged when the file is read ("" for nothing), "<path>" standing for the file's path.
        std::string readMessage;
        // False only for files of a later version, which the store refuses to write over.
        bool saved;
        // The saved file, or where the original bytes are afterwards.
        std::string savedText;
        // Empty when the file was read wholly and nothing needs keeping. For a refused save it is
        // the preferences file itself.
        std::string keptName;
    };
    const std::string header = "VexelPreferences 1\n";
    // The header is matched without regard to case or trailing white space, and a save writes it
    // back in its plain form. Version 0 is not a later version: it counts as a damaged header, yet
    // the entries below it are still read.
    const Case cases[] = {
        {"a later version", "VexelPreferences 2\ni a 1\n",
         "The preferences file '<path>' was written by a newer version; it is left as it is and no "
         "preferences are saved.",
         false, "", "PlayerPreferences"},
        {"a flipped bit in the header", "VexelPreferencgs 1\ni a 1\n",
         "The preferences file '<path>' is damaged: it does not start with the preferences header", true,
         header + "i a 1\ni b 2\n", "PlayerPreferences.unreadable"},
        {"version 0", "VexelPreferences 0\ni a 1\ni bad x\ns s t\n",
         "The preferences file '<path>' is damaged: it does not start with the preferences header", true,
         header + "i a 1\ni b 2\ns s t\n", "PlayerPreferences.unreadable"},
        {"a header with trailing white space", "VexelPreferences 1 \t\r\ni a 1\n", "", true,
         header + "i a 1\ni b 2\n", ""},
        {"a header in another case", "VEXELpreferences 1\ni a 1\n", "", true, header + "i a 1\ni b 2\n", ""},
        {"a later version in another case", "vexelpreferences 3 \ni a 1\n",
         "The preferences file '<path>' was written by a newer version; it is left as it is and no "
         "preferences are saved.",
         false, "", "PlayerPreferences"},
        {"CRLF line ends", "VexelPreferences 1\r\ni a 1\r\ns s two%20words\r\n", "", true,
         header + "i a 1\ni b 2\ns s two%20words\n", ""},
        {"a damaged line", "VexelPreferences 1\ni a 1\ni bad x\n",
         "The preferences file '<path>' is damaged: line 3 cannot be read", true, header + "i a 1\ni b 2\n",
         "PlayerPreferences.unreadable"},
        {"an empty file", "", "The preferences file '<path>' is damaged: it is empty", true,
         header + "i b 2\n", "PlayerPreferences.unreadable"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder("vexel-prefs");
        const std::string path = folder.Child(FilePreferenceStore::kFileName);
        // Fills in the real path, which differs for each case's folder; 6 is the length of
        // "<path>".
        const auto withPath = [&](std::string text)
        {
            for (size_t at = text.find("<path>"); at != std::string::npos; at = text.find("<path>", at))
                text.replace(at, 6, path);
            return text;
        };
        // The file has to be in place before the store is constructed, since construction reads it
        // and logs.
        WriteText(path, c.bytes);
        LogCapture capture;
        FilePreferenceStore store(folder.Path());
        EXPECT_EQ(capture.Texts(), c.readMessage.empty() ? std::vector<std::string>{}
                                                         : std::vector<std::string>{withPath(c.readMessage)});
        // Drops the messages from reading, so the checks below see only what Sync logs.
        capture.Clear();
        // A new entry makes the store write. It also shows the order of the saved lines: with "a"
        // and "s" read from the file, "b" is saved between them, so entries are sorted by key and
        // not by when they were set.
        store.SetInt("b", 2);
        EXPECT_EQ(store.Sync(), c.saved);
        std::vector<std::string> expectedNames{FilePreferenceStore::kFileName};
        if (!c.saved)
        {
            EXPECT_EQ(capture.Texts(), std::vector<std::string>{withPath(
                                           "Could not save the preferences to '<path>': the file was written "
                                           "by a newer version")});
        }
        else if (!c.keptName.empty())
        {
            EXPECT_EQ(capture.Texts(),
                      std::vector<std::string>{withPath("The preferences file '<path>' could not be read; it "
                                                        "was kept as '<path>.unreadable'.")});
            // The kept name extends the file's own name and so sorts after it, which matches the
            // order of FolderNames.
            expectedNames.push_back(c.keptName);
        }
        else
        {
            EXPECT_TRUE(capture.Texts().empty());
        }
        // The whole list is compared, so a leftover temporary file would show up here too.
        EXPECT_EQ(FolderNames(folder.Path()), expectedNames);
        EXPECT_EQ(ReadText(path), c.saved ? c.savedText : c.bytes);
        if (!c.keptName.empty())
        {
            // For a later version this reads the preferences file itself, which must still hold
            // its original bytes.
            EXPECT_EQ(ReadText(folder.Child(c.keptName)), c.bytes);
        }
    }
}

// A file kept aside before is never written over by the next one, and when no name is free
// nothing is written at all.
TEST_F(PreferenceStoreTest, KeptAsideFilesNeverReplaceEachOther)
{
    // Takes the first kept-aside name, so the file below has to move to the next one, which ends
    // in ".2".
    WriteText(m_Folder.Child("PlayerPreferences.unreadable"), "first");
    WriteText(FilePath(), "second");
    {
        FilePreferenceStore store(m_Folder.Path());
        store.SetInt("a", 1);
        ASSERT_TRUE(store.Sync());
    }
    EXPECT_EQ(ReadText(m_Folder.Child("PlayerPreferences.unreadable")), "first");
    EXPECT_EQ(ReadText(m_Folder.Child("PlayerPreferences.unreadable.2")), "second");

    // Together with the unnumbered name and ".2" from above, this fills all 100 names the store
    // tries.
    for (int i = 3; i <= 100; ++i)
        WriteText(m_Folder.Child(Format("PlayerPreferences.unreadable.%d", i)), "taken");
    WriteText(FilePath(), "third");
    FilePreferenceStore store(m_Folder.Path());
    store.SetInt("a", 1);
    LogCapture capture;
    EXPECT_FALSE(store.Sync());
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Could not save the preferences to '" + FilePath() +
                                                        "': the unreadable file cannot be kept: every "
                                                        "kept-aside name is taken"});
    // The save gives up before touching the file, because writing would destroy the only copy of
    // its bytes.
    EXPECT_EQ(ReadText(FilePath()), "third");
}

TEST_F(PreferenceStoreTest, PlayerPrefsGoThroughTheInstalledStoreWithTransformedKeys)
{
    FilePreferenceStore store(m_Folder.Path());
    SetPreferenceStore(&store);
    EXPECT_EQ(PlayerPrefs::GetInt("user@level", 4), 4);
    EXPECT_TRUE(PlayerPrefs::SetInt("user@level", 9));
    // The "@" becomes "_" on the way to the store, so "user@level" and "user_level" name the same
    // entry.
    EXPECT_TRUE(store.HasKey("user_level"));
    EXPECT_EQ(PlayerPrefs::GetInt("user_level", 4), 9);
    // The entry is an integer, so asking for a float gives the default.
    EXPECT_EQ(PlayerPrefs::GetFloat("user@level", 2.5f), 2.5f);
    PlayerPrefs::SetString("s", "text");
    EXPECT_EQ(PlayerPrefs::GetString("s", "none"), "text");
    PlayerPrefs::DeleteKey("s");
    EXPECT_FALSE(PlayerPrefs::HasKey("s"));
    PlayerPrefs::Sync();
    EXPECT_EQ(ReadText(FilePath()), "VexelPreferences 1\ni user_level 9\n");
    // The installed pointer refers to a local store and must be cleared before that store is
    // destroyed.
    SetPreferenceStore(nullptr);
}

// A writer that dies in the middle of writing the new file (the file-size limit kills it
// with SIGXFSZ) leaves the previous file as it was, and it still reads.
TEST_F(PreferenceStoreTest, AWriterKilledMidwayLeavesThePreviousFileIntact)
{
    {
        FilePreferenceStore store(m_Folder.Path());
        store.SetInt("kept", 1);
        ASSERT_TRUE(store.Sync());
    }
    const std::string before = ReadText(FilePath());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // The child loads the same folder as the parent, so its save would replace the file that
        // the parent compares afterwards.
        FilePreferenceStore store(m_Folder.Path());
        // 1000 values of 100 characters come to more than 100,000 bytes, far past the limit of
        // 4096, so the write is cut off partway.
        for (int i = 0; i < 1000; ++i)
            store.SetString(Format("key%d", i), core::string(100, 'v'));
        const rlimit limit{4096, 4096};
        // The limit applies to the child process alone; the parent's later file access is
        // unaffected.
        setrlimit(RLIMIT_FSIZE, &limit);
        store.Sync();
        // Reached only if the signal did not end the child. The exit is then a normal one, which
        // WIFSIGNALED below reports as a failure. _Exit also skips destructors, so the child does
        // not remove the folder the parent still uses.
        std::_Exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    // Unchanged bytes show that the new content was being written elsewhere and had not yet taken
    // the file's place.
    EXPECT_EQ(ReadText(FilePath()), before);
    FilePreferenceStore store(m_Folder.Path());
    int32_t kept = 0;
    EXPECT_TRUE(store.GetInt("kept", kept));
    EXPECT_EQ(kept, 1);
    EXPECT_FALSE(store.HasKey("key0"));
}

// Every key goes, however many there are.
TEST_F(PreferenceStoreTest, DeleteAllRemovesEveryKey)
{
    FilePreferenceStore store(m_Folder.Path());
    // Enough keys to expose a removal that skips entries while it walks the container.
    for (int i = 0; i < 500; ++i)
        store.SetInt(Format("key%d", i), i);
    store.DeleteAll();
    for (int i = 0; i < 500; ++i)
        EXPECT_FALSE(store.HasKey(Format("key%d", i))) << i;
    EXPECT_TRUE(store.GetEntries().empty());
}
} // namespace

// The OS font index over fixture folders made at test time (copies of the installed DejaVu
// files and empty junk files), the built-in system font table by OS version, and face
// selection that falls through to the index and the fallback families.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"
#include "Runtime/Graphics/Fonts/FreeType/FontEngine.h"
#include "Runtime/Graphics/Fonts/FreeType/FontFaceCache.h"
#include "Runtime/Graphics/Fonts/Testing/FontTestSupport.h"
#include "Runtime/Platform/OSVersionFlags.h"

namespace
{
using Strings = std::vector<std::string>;

// The folder hook is a lambda without captures, which can reach only globals, so the path lives
// here. The pointer it returns stays valid until this string is next assigned.
std::string g_Folder;
// Counts calls of the reader, failed ones included. Only SetUp resets it: restarting the engine
// inside a test keeps the count running.
int g_Reads = 0;

// A face the stub reader answers for a file name and face index.
struct StubFace
{
    const char* family;
    const char* styleName;
    int32_t styleFlags;
    int32_t faceFlags;
    // The stub reports this count for the file even when the face itself fails, and the index uses
    // it to decide how many face indexes to ask for.
    int32_t faces;
};
// Borrowed from a map local to the running test, which has to stay alive while faces are read
// through the stub.
std::map<std::pair<std::string, int32_t>, StubFace>* g_Stubs = nullptr;

// Counts and then passes on to the real FreeType reader, so a test over real files can tell
// whether the index opened them or took its answer from the table.
bool CountedRead(core::string_view path, core::string& family, core::string& styleName, int32_t& styleFlags,
                 int32_t& faceFlags, int32_t faceIndex, int32_t& numberOfFaces)
{
    ++g_Reads;
    return ReadFontFaceWithFreeType(path, family, styleName, styleFlags, faceFlags, faceIndex, numberOfFaces);
}

// A null family stands for a face FreeType opens without one.
bool StubRead(core::string_view path, core::string& family, core::string& styleName, int32_t& styleFlags,
              int32_t& faceFlags, int32_t faceIndex, int32_t& numberOfFaces)
{
    ++g_Reads;
    // Stubs are keyed by bare file name because the temporary folder's path isn't known when the
    // test is written.
    const auto found =
        g_Stubs->find({std::filesystem::path(std::string(path)).filename().string(), faceIndex});
    if (found == g_Stubs->end())
        return false;
    // Written before the family check, so a face that fails for want of a family still tells the
    // caller how many faces the file has.
    numberOfFaces = found->second.faces;
    if (found->second.family == nullptr)
        return false;
    family = found->second.family;
    styleName = found->second.styleName;
    styleFlags = found->second.styleFlags;
    faceFlags = found->second.faceFlags;
    return true;
}

std::vector<SystemFontRow>* g_Rows = nullptr;
// Hands out the vector's own storage, which growing the vector could move. The tests therefore
// finish filling their rows before they inject them.
const SystemFontRow* InjectedRows(size_t& count)
{
    count = g_Rows->size();
    return g_Rows->data();
}

// Each test starts a fresh engine (so the table and the index are made anew) over its own
// folder, with OS version 8.0 unless it says otherwise; the environment's engine comes back
// after it.
class OSFontIndexTest : public testing::Test
{
protected:
    // The running engine is taken down first. The hooks and the OS version are already set when
    // the new one starts, so its table and index can only come from this test's values.
    void SetUp() override
    {
        g_Folder = m_Folder.Path();
        g_Reads = 0;
        m_Hooks.Entries() = OSFontIndexHooks{[] { return g_Folder.c_str(); }, &CountedRead};
        SetOSVersionFlags(ComputeOSVersionFlags("8.0"));
        CleanupFontEngine();
        InitFontEngine();
    }
    // The engine goes down while the test's OS version is still set, and the flags are cleared
    // before the next engine starts, so that one doesn't inherit version 8.0.
    void TearDown() override
    {
        CleanupFontEngine();
        SetOSVersionFlags(OSVersionFlags{});
        InitFontEngine();
        g_Stubs = nullptr;
        g_Rows = nullptr;
    }

    // Writes a single zero byte: enough for a scan that goes by name and file type, but not a font
    // FreeType can open. The temporary stream closes at the end of the statement, so the file is
    // complete on return.
    void Touch(const std::string& name) const { std::ofstream(m_Folder.Child(name)).put('\0'); }
    // copy_file throws when the source is missing or the target already exists, so a test without
    // its font fails here rather than in a puzzling check later.
    void CopyDejaVu(const std::string& name) const
    {
        std::filesystem::copy_file(std::string(kSystemFontFolder) + "/" + name, m_Folder.Child(name));
    }
    void UseFolder(const std::string& path) { g_Folder = path; }
    // Has to come before the first At or Index call, since the index reads its faces just once for
    // each engine.
    void StubFaces(std::map<std::pair<std::string, int32_t>, StubFace>& stubs)
    {
        g_Stubs = &stubs;
        m_Hooks.Entries().readFace = &StubRead;
    }
    // Takes effect although SetUp has already started the engine, because the rows are fetched at
    // the first lookup. After that lookup a new set needs a new engine.
    void InjectRows(std::vector<SystemFontRow>& rows)
    {
        g_Rows = &rows;
        m_Rows.Entries().rowSet = &InjectedRows;
    }
    // Each call asks for a build, but only the first one after an engine start reads files: the
    // stubbed test below comes through here six times and still counts ten reads. Files added
    // later stay unseen until the engine is restarted.
    const OSFontIndex& Index()
    {
        BuildOSFontIndex();
        return *GetFontEngineGlobals()->osFontIndex;
    }
    // "file:face" of a key, "" when the index lacks it.
    std::string At(const char* family, int32_t style)
    {
        // Key styles number bold as 1 and italic as 2, the reverse of FreeType's style flags,
        // where italic is 1 and bold is 2. A row with styleFlags 1 is therefore found here under
        // style 2.
        const OSFontIndex& index = Index();
        const auto found = index.find(FontFaceKey{family, style});
        if (found == index.end())
            return "";
        return std::filesystem::path(found->second.path.c_str()).filename().string() + ":" +
               std::to_string(found->second.faceIndex);
    }

    // Declared before the overrides and so destroyed after them: the folder still exists while the
    // hooks that point at it are being undone.
    TemporaryFolder m_Folder;
    ScopedHookOverride<OSFontIndexHooks> m_Hooks;
    ScopedHookOverride<SystemFontTableHooks> m_Rows;
};

// Drops the folder part but keeps the order, because the order of the list is itself under test.
Strings Names(const FontFileList& paths)
{
    Strings names;
    for (const core::string& path : paths)
        names.push_back(std::filesystem::path(path.c_str()).filename().string());
    return names;
}

TEST_F(OSFontIndexTest, OnlyFontFilesOfTheFolderItselfAreListedInByteOrder)
{
    // a.TTF is expected in the result, so extensions match in either case. .hidden.ttf has a good
    // extension and is left out for its leading dot, and x.ttf.bak shows that only the last
    // extension counts.
    for (const char* name : {"x.ttf.bak", "y.pfb", ".hidden.ttf", "b~", "a.TTF", "c.otf", "d.dfont", "e.ttc"})
        Touch(name);
    std::filesystem::create_directory(m_Folder.Child("sub"));
    Touch("sub/f.ttf");
    // The stale entry shows that a scan replaces the caller's list instead of adding to it.
    FontFileList paths{"stale"};
    FindSystemFontFiles(paths);
    EXPECT_EQ(Names(paths), (Strings{"a.TTF", "c.otf", "d.dfont", "e.ttc"}));
    EXPECT_EQ(paths.front(), core::string(m_Folder.Child("a.TTF").c_str()));

    // Every scan puts the one folder back, whatever was left there.
    GetFontEngineGlobals()->systemFontFolders.push_back("/elsewhere");
    FindSystemFontFiles(paths);
    EXPECT_EQ(GetFontEngineGlobals()->systemFontFolders, FontFileList{core::string(g_Folder.c_str())});
}

// A FIFO, a folder or a device under a font name would block the index's first open.
TEST_F(OSFontIndexTest, OnlyRegularFilesAreListedAndReadWithoutBlocking)
{
    CopyDejaVu("DejaVuSans.ttf");
    ASSERT_EQ(mkfifo(m_Folder.Child("pipe.ttf").c_str(), 0600), 0);
    std::filesystem::create_directory(m_Folder.Child("folder.otf"));
    // Links are followed before the type is judged: this one leads to a regular file and is
    // listed, while zero.ttc leads to a device and is dropped.
    std::filesystem::create_symlink(m_Folder.Child("DejaVuSans.ttf"), m_Folder.Child("linked.ttf"));
    std::filesystem::create_symlink("/dev/zero", m_Folder.Child("zero.ttc"));
    FontFileList paths;
    FindSystemFontFiles(paths);
    EXPECT_EQ(Names(paths), (Strings{"DejaVuSans.ttf", "linked.ttf"}));
    EXPECT_EQ(At("DejaVu Sans", 0), "DejaVuSans.ttf:0");
    // One read for each listed file, both with a single face. They hold the same face, and
    // DejaVuSans.ttf keeps the key because 'D' sorts before 'l'.
    EXPECT_EQ(g_Reads, 2);

    core::string family;
    core::string style;
    int32_t styleFlags = 0;
    int32_t faceFlags = 0;
    // The reader refuses such files by itself, even when called without the scan, and leaves this
    // starting value untouched.
    int32_t faces = -1;
    for (const char* name : {"pipe.ttf", "folder.otf", "zero.ttc"})
        EXPECT_FALSE(
            ReadFontFaceWithFreeType(m_Folder.Child(name), family, style, styleFlags, faceFlags, 0, faces))
            << name;
    EXPECT_EQ(faces, -1);
}

TEST_F(OSFontIndexTest, AFileClaimingThousandsOfFacesIsReadOnlyUpToTheLimit)
{
    constexpr int32_t kScalable = 0x819;
    // Only two of the claimed 20000 faces can be read. A failed face doesn't end the walk, so the
    // reads go on up to the limit instead of stopping after the third.
    std::map<std::pair<std::string, int32_t>, StubFace> stubs{
        {{"many.ttc", 0}, {"Many", "Regular", 0, kScalable, 20000}},
        {{"many.ttc", 1}, {"Many", "Bold", FT_STYLE_FLAG_BOLD, kScalable, 20000}},
    };
    Touch("many.ttc");
    StubFaces(stubs);
    EXPECT_EQ(At("Many", 1), "many.ttc:1");
    EXPECT_EQ(g_Reads, kMaxIndexedFacesPerFile);
}

TEST_F(OSFontIndexTest, AMissingFolderGivesNoFilesAndAnEmptyIndexSilently)
{
    LogCapture log;
    UseFolder(m_Folder.Child("missing"));
    FontFileList paths{"stale"};
    FindSystemFontFiles(paths);
    EXPECT_TRUE(paths.empty());
    // Even without a folder the build leaves an index object behind, which Index needs because it
    // dereferences the pointer unchecked.
    EXPECT_TRUE(Index().empty());
    EXPECT_TRUE(log.Empty());
}

TEST_F(OSFontIndexTest, TheFirstFaceOfAKeyWinsUnlessALaterOneHasTheCanonicalStyleName)
{
    // "Book" and "ExtraLight", both family "DejaVu Sans" style 0: neither is "Regular", so the
    // first in byte order keeps the key ('-' sorts before '.').
    CopyDejaVu("DejaVuSans.ttf");
    CopyDejaVu("DejaVuSans-ExtraLight.ttf");
    EXPECT_EQ(At("DejaVu Sans", 0), "DejaVuSans-ExtraLight.ttf:0");
    EXPECT_EQ(g_Reads, 2);

    // The index doesn't notice new files, so the engine is restarted to pick up the two copies
    // below. The first two files are still in the folder and give the same answer for style 0.
    CleanupFontEngine();
    InitFontEngine();
    CopyDejaVu("DejaVuSans-Bold.ttf");
    CopyDejaVu("DejaVuSans-Oblique.ttf");
    EXPECT_EQ(At("DejaVu Sans", 1), "DejaVuSans-Bold.ttf:0");
    EXPECT_EQ(At("DejaVu Sans", 2), "DejaVuSans-Oblique.ttf:0");
    EXPECT_EQ(At("DejaVu Sans", 0), "DejaVuSans-ExtraLight.ttf:0");
}

TEST_F(OSFontIndexTest, StubbedFacesAreIndexedByTheirFlagsAndCanonicalNames)
{
    // 0x819 and the 0x818 of e.ttc's face 0 differ only in the lowest bit, FreeType's scalable
    // flag, and that bit alone keeps the face out of the index. The rows in later tests write the
    // same 0x819 as 2073.
    constexpr int32_t kScalable = 0x819;
    // a, b and c compete for family "Fam" style 0. "Regular" in b replaces "Book" in a, and c,
    // also "Regular", replaces b in turn, so among canonical names the last one wins. d is filed
    // as bold by its flag, whatever its style name says. Neither f nor g has the canonical name,
    // so the first keeps the key.
    std::map<std::pair<std::string, int32_t>, StubFace> stubs{
        {{"a.ttf", 0}, {"Fam", "Book", 0, kScalable, 1}},
        {{"b.ttf", 0}, {"Fam", "Regular", 0, kScalable, 1}},
        {{"c.ttf", 0}, {"Fam", "Regular", 0, kScalable, 1}},
        {{"d.ttf", 0}, {"Fam", "Light", FT_STYLE_FLAG_BOLD, kScalable, 1}},
        {{"e.ttc", 0}, {"Multi", "Regular", 0, 0x818, 4}},
        {{"e.ttc", 1}, {nullptr, nullptr, 0, 0, 4}},
        {{"e.ttc", 3}, {"Multi", "Italic", FT_STYLE_FLAG_ITALIC, kScalable, 4}},
        {{"f.ttf", 0}, {"Nameless", "Book", 0, kScalable, 1}},
        {{"g.ttf", 0}, {"Nameless", "", 0, kScalable, 1}},
    };
    for (const auto& [file, face] : stubs)
        Touch(file.first);
    StubFaces(stubs);
    EXPECT_EQ(At("Fam", 0), "c.ttf:0");
    EXPECT_EQ(At("Fam", 1), "d.ttf:0");
    // Face 0 is not scalable, face 1 has no family, face 2 cannot be read: only face 3.
    EXPECT_EQ(At("Multi", 0), "");
    EXPECT_EQ(At("Multi", 2), "e.ttc:3");
    EXPECT_EQ(At("Nameless", 0), "f.ttf:0");
    // The four keys are Fam 0, Fam 1, Multi 2 and Nameless 0.
    EXPECT_EQ(Index().size(), 4u);
    // Six files with one face each, plus the four faces of e.ttc, the failed ones included.
    EXPECT_EQ(g_Reads, 6 + 4);
}

TEST_F(OSFontIndexTest, AFaceFreeTypeOpensIsDescribedWithItsFlagsAndFaceCount)
{
    // The outputs start with values this file can't produce, so one that the call left unwritten
    // would show.
    core::string family = "x";
    core::string style = "x";
    int32_t styleFlags = -1;
    int32_t faceFlags = -1;
    int32_t faces = -1;
    const std::string bold = std::string(kSystemFontFolder) + "/DejaVuSans-BoldOblique.ttf";
    ASSERT_TRUE(GetFontFaceInfo(bold, family, style, styleFlags, faceFlags, 0, faces));
    EXPECT_EQ(family, "DejaVu Sans");
    EXPECT_EQ(style, "Bold Oblique");
    EXPECT_EQ(styleFlags, FT_STYLE_FLAG_BOLD | FT_STYLE_FLAG_ITALIC);
    EXPECT_NE(faceFlags & FT_FACE_FLAG_SCALABLE, 0);
    EXPECT_EQ(faces, 1);
    // A face index the file lacks, and a file that is no font: false, nothing written.
    faces = -1;
    EXPECT_FALSE(GetFontFaceInfo(bold, family, style, styleFlags, faceFlags, 1, faces));
    Touch("junk.ttf");
    EXPECT_FALSE(GetFontFaceInfo(m_Folder.Child("junk.ttf"), family, style, styleFlags, faceFlags, 0, faces));
    EXPECT_EQ(faces, -1);
    EXPECT_EQ(family, "DejaVu Sans");
}

// known tells whether the OS version has rows for the base name, exists whether the face index is
// among them. Face 8 of _H_Helvetica is known but doesn't exist, and its face count of 8 is still
// reported. "-" and -1 mark outputs the lookup must leave alone.
struct TableCase
{
    const char* version;
    const char* baseName;
    int32_t face;
    bool known;
    bool exists;
    const char* family;
    const char* style;
    int32_t styleFlags;
    int32_t faceFlags;
    int32_t faces;
};

TEST_F(OSFontIndexTest, TheTableAnswersByOSVersionBaseNameAndFaceIndex)
{
    // Base names are case sensitive, so "arial" is unknown where "Arial" is known. The style flags
    // are FreeType's: 1 for oblique, 2 for bold, 3 for both.
    const TableCase cases[] = {
        {"4.2", "ArialBold", 0, true, true, "Arial", "Bold", 2, 2137, 1},
        {"5.0", "ArialBold", 0, true, true, "Arial", "Bold", 2, 2137, 1},
        {"7.1", "Arial", 0, true, true, "Arial", "Regular", 0, 2137, 1},
        {"8.3", "ArialBold", 0, true, true, "Arial", "Bold", 2, 2137, 1},
        {"8.3", "_H_Helvetica", 0, true, true, "Helvetica", "Regular", 0, 2073, 8},
        {"8.3", "_H_Helvetica", 1, true, true, "Helvetica", "Bold", 2, 2073, 8},
        {"8.3", "_H_Helvetica", 2, true, true, "Helvetica", "Oblique", 1, 2073, 8},
        {"8.3", "_H_Helvetica", 3, true, true, "Helvetica", "Bold Oblique", 3, 2073, 8},
        {"8.3", "_H_Helvetica", 4, true, true, "Helvetica", "Light", 0, 2137, 8},
        {"8.3", "_H_Helvetica", 5, true, true, "Helvetica", "Light Oblique", 1, 2137, 8},
        {"8.3", "_H_Helvetica", 6, true, true, ".Helvetica Light", "Regular", 0, 2137, 8},
        {"8.3", "_H_Helvetica", 7, true, true, ".Helvetica Light", "Oblique", 1, 2137, 8},
        {"8.3", "_H_Helvetica", 8, true, false, "-", "-", -1, -1, 8},
        {"8.3", "arial", 0, false, false, "-", "-", -1, -1, -1},
        {"5.0", "AppleColorEmoji@2x", 0, false, false, "-", "-", -1, -1, -1},
        {"4.1", "Arial", 0, false, false, "-", "-", -1, -1, -1},
    };
    for (const TableCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.version) + " " + c.baseName + " " + std::to_string(c.face));
        // The table is filled once for each engine from the rows of the OS version then set.
        // Without a restart a case would be answered from the version before it.
        CleanupFontEngine();
        SetOSVersionFlags(ComputeOSVersionFlags(c.version));
        InitFontEngine();
        const char* family = "-";
        const char* style = "-";
        int32_t styleFlags = -1;
        int32_t faceFlags = -1;
        int32_t faces = -1;
        bool exists = false;
        // The first pass fills the table; the second has to give the same answers from the filled
        // one.
        for (int lookup = 0; lookup < 2; ++lookup)
        {
            EXPECT_EQ(LookupSystemFontTable(c.baseName, family, style, styleFlags, faceFlags, c.face, faces,
                                            exists),
                      c.known);
            EXPECT_EQ(exists, c.exists);
            EXPECT_STREQ(family, c.family);
            EXPECT_STREQ(style, c.style);
            EXPECT_EQ(styleFlags, c.styleFlags);
            EXPECT_EQ(faceFlags, c.faceFlags);
            EXPECT_EQ(faces, c.faces);
        }
        // The second lookup entered nothing again.
        size_t count = 0;
        GetSystemFontRowSet(count);
        size_t rows = 0;
        for (const auto& [base, faceMap] : *GetFontEngineGlobals()->systemFontTable)
            rows += faceMap.size();
        EXPECT_EQ(rows, count);
    }
}

TEST_F(OSFontIndexTest, FilesTheTableKnowsAreNeverOpened)
{
    // An empty file: opened, it would give nothing.
    Touch("_H_Helvetica.ttc");
    // Face 4, "Light" with style flags 0, has the same key as face 0. Face 0 keeps it because its
    // style name is the canonical "Regular".
    EXPECT_EQ(At("Helvetica", 0), "_H_Helvetica.ttc:0");
    EXPECT_EQ(At("Helvetica", 1), "_H_Helvetica.ttc:1");
    EXPECT_EQ(At(".Helvetica Light", 0), "_H_Helvetica.ttc:6");
    EXPECT_EQ(At(".Helvetica Light", 2), "_H_Helvetica.ttc:7");
    EXPECT_EQ(g_Reads, 0);
    core::string family;
    core::string style;
    int32_t styleFlags = 0;
    int32_t faceFlags = 0;
    int32_t faces = 0;
    EXPECT_FALSE(
        GetFontFaceInfo(m_Folder.Child("_H_Helvetica.ttc"), family, style, styleFlags, faceFlags, 8, faces));
    // One past the last face: the table alone refuses it, yet still supplies the face count.
    EXPECT_EQ(faces, 8);
    EXPECT_EQ(g_Reads, 0);

    // On 5.0 the emoji file of later versions is unknown: it is opened.
    CleanupFontEngine();
    SetOSVersionFlags(ComputeOSVersionFlags("5.0"));
    InitFontEngine();
    Touch("AppleColorEmoji@2x.ttf");
    EXPECT_EQ(At("Helvetica", 0), "");
    // The 5.0 rows lack _H_Helvetica as well, so both files are opened. Each fails at face 0 and
    // gives no face count, which makes one read a file.
    EXPECT_EQ(g_Reads, 2);
}

TEST_F(OSFontIndexTest, AnInjectedSetDescribesItsFilesWithoutOpeningThem)
{
    // All three faces have style flags 0 and so share one key. Face 2 takes it from face 0 because
    // it alone is named "Regular".
    std::vector<SystemFontRow> rows{
        {"_H_SnellRoundhand", 0, {"Snell Roundhand", "Bold", 0, 2073}},
        {"_H_SnellRoundhand", 1, {"Snell Roundhand", "Black", 0, 2073}},
        {"_H_SnellRoundhand", 2, {"Snell Roundhand", "Regular", 0, 2073}},
    };
    for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"})
    {
        CopyDejaVu(name);
        const std::string base = std::filesystem::path(name).stem().string();
        // The row stores a bare pointer and base ends with this iteration, hence the copy. Real
        // fonts are given a false family here, so finding "Injected" proves that the row was used
        // and not the file.
        rows.push_back({strdup(base.c_str()), 0, {"Injected", "Regular", 0, 2073}});
    }
    Touch("_H_SnellRoundhand.ttc");
    InjectRows(rows);
    EXPECT_EQ(At("Snell Roundhand", 0), "_H_SnellRoundhand.ttc:2");
    // Both files claim "Regular", and the later one in byte order wins: '-' sorts before '.', so
    // DejaVuSans.ttf comes after DejaVuSans-Bold.ttf.
    EXPECT_EQ(At("Injected", 0), "DejaVuSans.ttf:0");
    EXPECT_EQ(At("DejaVu Sans", 0), "");
    EXPECT_EQ(g_Reads, 0);
    // The first three rows point at literals; only those from index 3 on own a copied name.
    for (size_t i = 3; i < rows.size(); ++i)
        free(const_cast<char*>(rows[i].baseName));
}

TEST_F(OSFontIndexTest, EveryRowOfEverySetIsWellFormed)
{
    // A row with a flag combination not in this list fails the test, so a new combination has to
    // be entered here too.
    const std::set<int32_t> faceFlagValues{57, 537, 601, 2073, 2075, 2077, 2079, 2105, 2107, 2137, 2139};
    // The sets that hold each base name carried here.
    const std::map<std::string, std::set<int>> sets{
        {"Arial", {4, 5, 6, 7, 8}}, {"ArialBold", {4, 5, 6, 7, 8}}, {"_H_Helvetica", {4, 6, 7, 8}}};
    const std::pair<const char*, int> versions[] = {
        {"4.2", 4}, {"5.0", 5}, {"6.0", 6}, {"7.0", 7}, {"8.0", 8}};
    for (const auto& [version, set] : versions)
    {
        SCOPED_TRACE(version);
        // The row set is chosen by the flags in force at the call, so no engine restart is needed
        // here, unlike for lookups in the filled table.
        SetOSVersionFlags(ComputeOSVersionFlags(version));
        size_t count = 0;
        const SystemFontRow* rows = GetSystemFontRowSet(count);
        ASSERT_GT(count, 0u);
        std::set<std::pair<std::string, int32_t>> seen;
        for (size_t i = 0; i < count; ++i)
        {
            const SystemFontRow& row = rows[i];
            SCOPED_TRACE(std::string(row.baseName) + " " + std::to_string(row.faceIndex));
            // Stops the test on an unknown name, for which the at() below would throw.
            ASSERT_TRUE(sets.count(row.baseName));
            EXPECT_TRUE(sets.at(row.baseName).count(set));
            // insert reports false for a pair already present, which catches a base name and face
            // index entered twice.
            EXPECT_TRUE(seen.insert({row.baseName, row.faceIndex}).second);
            EXPECT_TRUE(faceFlagValues.count(row.record.faceFlags));
            EXPECT_GE(row.record.styleFlags, 0);
            EXPECT_LE(row.record.styleFlags, 3);
            EXPECT_NE(row.record.family, nullptr);
            EXPECT_NE(row.record.styleName, nullptr);
        }
    }
}

TEST_F(OSFontIndexTest, TheFallbackFamiliesAreTheElevenNamesOnce)
{
    // Called once and ignored, so that the second call would show the names twice if they were
    // added again.
    GetFallbackFontFamilies();
    const FontFamilyList& families = GetFallbackFontFamilies();
    EXPECT_EQ(families, (FontFamilyList{"Arial", "Arial Unicode MS", "Microsoft Sans Serif",
                                        "Microsoft YaHei", "Gulim", "MS Gothic", "Hiragino Kaku Gothic ProN",
                                        "Heiti TC", "AppleGothic", ".LastResort", "LastResort"}));
}

TEST_F(OSFontIndexTest, FaceSelectionOpensIndexedFilesOnceAndFallsBackToNull)
{
    CopyDejaVu("DejaVuSans.ttf");
    CopyDejaVu("DejaVuSans-Bold.ttf");
    // The style is part of the name: "DejaVu Sans Bold" asked for with style 0 must find the bold
    // face of family "DejaVu Sans".
    Font* font = LoadStoredFont(DynamicStoredFont({}, {"DejaVu Sans Bold"}));
    FT_Face bold =
        FindFaceForCharacter(font->GetFaceCache(), font->GetFontNames(), font->GetFallbackFonts(), 0, 'A');
    ASSERT_NE(bold, nullptr);
    EXPECT_STREQ(bold->style_name, "Bold");

    // The regular file goes before its first use: its entry stays null, and once recorded it
    // is not tried again even when the file is back.
    std::filesystem::rename(m_Folder.Child("DejaVuSans.ttf"), m_Folder.Child("gone"));
    const FontNameList regular{"DejaVu Sans"};
    // The index was built by the selection above and still lists the moved file, so the face is
    // looked for and fails to open.
    EXPECT_EQ(FindFaceForCharacter(font->GetFaceCache(), regular, font->GetFallbackFonts(), 0, 'A'), nullptr);
    // Find returns a pointer to the entry: a missing entry means the face was never tried, an
    // entry holding null means it was tried and failed. Both levels have to be checked.
    FT_Face const* entry = font->GetFaceCache().Find(FontFaceKey{"DejaVu Sans", 0});
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(*entry, nullptr);
    std::filesystem::rename(m_Folder.Child("gone"), m_Folder.Child("DejaVuSans.ttf"));
    EXPECT_EQ(FindFaceForCharacter(font->GetFaceCache(), regular, font->GetFallbackFonts(), 0, 'A'), nullptr);

    // No family holds U+4E00: the fallback families, indexed at files that cannot be opened,
    // are each tried and give null.
    std::vector<SystemFontRow> rows;
    for (const core::string& family : GetFallbackFontFamilies())
    {
        const std::string base = "Fallback" + std::to_string(rows.size());
        rows.push_back({strdup(base.c_str()), 0, {strdup(family.c_str()), "Regular", 0, 2073}});
    }
    for (const SystemFontRow& row : rows)
        Touch(std::string(row.baseName) + ".ttf");
    // Only a new engine reads the injected rows, since the old one has already filled its table
    // and index.
    CleanupFontEngine();
    InitFontEngine();
    InjectRows(rows);
    EXPECT_EQ(
        FindFaceForCharacter(font->GetFaceCache(), FontNameList{"Nope"}, font->GetFallbackFonts(), 0, 0x4E00),
        nullptr);
    std::set<std::string> tried;
    for (const auto& [key, face] : font->GetFaceCache().GetFaces())
        tried.insert(key.family.c_str());
    // These are the fallback families alone. "Nope" has no indexed file to record, and the DejaVu
    // entries from before the restart are gone.
    EXPECT_EQ(tried.size(), 11u);
    for (const SystemFontRow& row : rows)
    {
        free(const_cast<char*>(row.baseName));
        free(const_cast<char*>(row.record.family));
    }
    DestroyFont(font);
}
TEST_F(OSFontIndexTest, TheFallbackFamiliesAreTriedInOrderUntilOneHoldsTheCharacter)
{
    // The first four families are indexed at files that cannot be opened, the fifth at a bold
    // face and the sixth at a regular one: the bold face answers, and the sixth is never tried.
    const FontFamilyList& families = GetFallbackFontFamilies();
    // All the names are stored before any row takes a pointer to one: a growing vector moves its
    // strings, and a short string may keep its characters inside itself.
    std::vector<std::string> bases;
    for (size_t i = 0; i < families.size(); ++i)
        bases.push_back("Fallback" + std::to_string(i));
    std::vector<SystemFontRow> rows;
    for (size_t i = 0; i < families.size(); ++i)
        rows.push_back({bases[i].c_str(), 0, {families[i].c_str(), "Regular", 0, 2073}});
    for (size_t i = 0; i < families.size(); ++i)
    {
        if (i == 4 || i == 5)
            std::filesystem::copy_file(std::string(kSystemFontFolder) +
                                           (i == 4 ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf"),
                                       m_Folder.Child(bases[i] + ".ttf"));
        else
            Touch(bases[i] + ".ttf");
    }
    InjectRows(rows);
    Font* font = LoadStoredFont(DynamicStoredFont({}, {"Nope"}));
    FT_Face face =
        FindFaceForCharacter(font->GetFaceCache(), font->GetFontNames(), font->GetFallbackFonts(), 0, 'A');
    ASSERT_NE(face, nullptr);
    // The row calls this file "Regular", but style_name comes from the opened font, so "Bold"
    // identifies the fifth family's file and not the sixth's.
    EXPECT_STREQ(face->style_name, "Bold");
    for (size_t i = 0; i < families.size(); ++i)
    {
        // Families before the answering one have an entry holding null, tried without success;
        // those after it have no entry at all.
        FT_Face const* entry = font->GetFaceCache().Find(FontFaceKey{families[i], 0});
        if (i < 4)
        {
            ASSERT_NE(entry, nullptr) << families[i].c_str();
            EXPECT_EQ(*entry, nullptr) << families[i].c_str();
        }
        else if (i > 4)
        {
            EXPECT_EQ(entry, nullptr) << families[i].c_str();
        }
    }
    DestroyFont(font);
}
} // namespace

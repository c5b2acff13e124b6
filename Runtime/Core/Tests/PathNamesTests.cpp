/*
 * Pins the path helpers with tables of inputs and expected results, first the ones that join and
 * split names and then the ones that decide whether a name or path stays within a folder. Most of
 * them work on the text alone, with the slash as separator; MakeAbsolutePath also depends on a
 * process-wide base path, which a fixture saves and puts back. The tables carry the edge cases,
 * such as empty parts, trailing slashes and dots in folder names, so a changed row means changed
 * behaviour for callers.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Core/Files/PathNames.h"

namespace
{
struct UnaryCase
{
    const char* input;
    const char* expected;
};

struct BinaryCase
{
    const char* a;
    const char* b;
    const char* expected;
};

// The seam gains or loses at most one slash. "a" and "b" gain one, "a/" and "/b" lose one, and
// "a//" with "//b" goes from four slashes to three, giving "a///b". An empty part adds no slash,
// so the other part comes back unchanged.
TEST(PathNames, AppendPathNamePutsExactlyOneSlashBetweenParts)
{
    const BinaryCase cases[] = {
        {"a/", "/b", "a/b"}, {"a", "b", "a/b"}, {"", "b", "b"},  {"a", "", "a"},   {"a/", "b", "a/b"},
        {"a", "/b", "a/b"},  {"", "", ""},      {"/", "/", "/"}, {"/", "b", "/b"}, {"a//", "//b", "a///b"},
    };
    for (const BinaryCase& c : cases)
        EXPECT_EQ(AppendPathName(c.a, c.b), c.expected) << c.a << " + " << c.b;
}

// The dot is added whenever the extension is not empty, even after a name that already ends in one
// ("a." and "x" give "a..x"). An empty extension adds no dot.
TEST(PathNames, AppendPathNameExtension)
{
    const BinaryCase cases[] = {{"a", "", "a"}, {"a", "txt", "a.txt"}, {"a.", "x", "a..x"}, {"", "x", ".x"}};
    for (const BinaryCase& c : cases)
        EXPECT_EQ(AppendPathNameExtension(c.a, c.b), c.expected) << c.a << " + " << c.b;
}

// The extension is what follows the last dot after the last slash. In "dir.d/file" the dot belongs
// to the folder and does not count, while ".hidden" is all extension.
TEST(PathNames, GetPathNameExtensionLooksAtTheLastComponentOnly)
{
    const UnaryCase cases[] = {
        {"dir.d/file", ""}, {"a/b.tar.gz", "gz"}, {"file", ""}, {"file.", ""}, {".hidden", "hidden"},
        {"", ""},           {"a.b/c.d", "d"},     {"a.b/", ""},
    };
    for (const UnaryCase& c : cases)
        EXPECT_EQ(GetPathNameExtension(c.input), c.expected) << c.input;
}

// The dot goes together with the extension, so "file." becomes "file" although its extension is
// empty, and ".hidden" becomes an empty string.
TEST(PathNames, DeletePathNameExtensionLeavesFolderDotsAlone)
{
    const UnaryCase cases[] = {
        {"dir.d/file", "dir.d/file"},
        {"a/b.tar.gz", "a/b.tar"},
        {"file", "file"},
        {"file.", "file"},
        {"", ""},
        {".hidden", ""},
    };
    for (const UnaryCase& c : cases)
        EXPECT_EQ(DeletePathNameExtension(c.input), c.expected) << c.input;
}

// The slash before the component is removed too: "/a" gives an empty string, not "/". In "a/" the
// last component is the empty text after the slash, so only the slash goes.
TEST(PathNames, DeleteLastPathNameComponent)
{
    const UnaryCase cases[] = {{"a/b/c", "a/b"}, {"a", ""}, {"/a", ""}, {"a/", "a"}, {"", ""}};
    for (const UnaryCase& c : cases)
        EXPECT_EQ(DeleteLastPathNameComponent(c.input), c.expected) << c.input;
}

TEST(PathNames, GetLastPathNameComponent)
{
    const UnaryCase cases[] = {{"a/b/c", "c"}, {"a", "a"}, {"a/", ""}, {"", ""}, {"/", ""}, {"/x", "x"}};
    for (const UnaryCase& c : cases)
        EXPECT_EQ(GetLastPathNameComponent(c.input), c.expected) << c.input;
}

// The result is a pointer into the text, and the comparisons are between addresses. The slashes
// stand at 2 and 5, so length 8 gives offset 6 and length 4 gives offset 3.
TEST(PathNames, LastComponentOfBufferPointsIntoTheBufferAndHonoursItsLength)
{
    const char text[] = "ab/cd/ef";
    EXPECT_EQ(GetLastPathNameComponentOfBuffer(text, 8), text + 6);
    // Only the first four characters count: "ab/c".
    EXPECT_EQ(GetLastPathNameComponentOfBuffer(text, 4), text + 3);
    // Two characters hold no slash, so the whole buffer is the component; length 0 likewise gives
    // the start.
    EXPECT_EQ(GetLastPathNameComponentOfBuffer(text, 2), text);
    EXPECT_EQ(GetLastPathNameComponentOfBuffer(text, 0), text);
}

// Letter case is ignored and a match must end at a component border: "Assets/TexturesX" is not in
// "Assets/Textures". A path equal to the folder counts as a match, a trailing slash on the folder
// makes no difference, and an empty folder matches every path in the table.
TEST(PathNames, PathStartsWithFolder)
{
    struct Case
    {
        const char* path;
        const char* folder;
        bool expected;
    };
    const Case cases[] = {
        {"Assets/Textures/a", "assets/textures", true},
        {"Assets/TexturesX", "Assets/Textures", false},
        {"Assets/Textures", "Assets/Textures", true},
        {"Assets", "Assets/Textures", false},
        {"Assets/x", "", true},
        {"", "", true},
        {"Assets/x", "Assets/", true},
        {"AssetsX/y", "Assets/", false},
        {"a/b", "A", true},
        {"ab", "a", false},
        {"Assets/x", "Assetz", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PathStartsWithFolder(c.path, c.folder), c.expected) << c.path << " in " << c.folder;
}

TEST(PathNames, IsAbsolutePath)
{
    EXPECT_FALSE(IsAbsolutePath(""));
    EXPECT_FALSE(IsAbsolutePath("a/b"));
    EXPECT_TRUE(IsAbsolutePath("/"));
    EXPECT_TRUE(IsAbsolutePath("/a"));
}

// Only the whole names "." and ".." are refused for their dots; "..a" and "..." are ordinary
// names. A backslash is allowed here, but not in IsConfinedRelativePath.
TEST(PathNames, IsSinglePathComponentRejectsEverythingThatCouldLeaveTheFolder)
{
    const std::string accepted[] = {"a", "a.b", "..a", "a..b", "...", "a b", "a\\b"};
    for (const std::string& name : accepted)
        EXPECT_TRUE(IsSinglePathComponent(name)) << name;
    // The explicit length keeps the zero byte in the string. Without it the constructor would stop
    // there and produce "a", which is an accepted name.
    const std::string rejected[] = {"", ".", "..", "a/b", "/a", "a/", "../a", std::string("a\0b", 3)};
    for (const std::string& name : rejected)
        EXPECT_FALSE(IsSinglePathComponent(name)) << name;
}

// Each component between slashes has to pass, so "a//b" and "a/" fail on an empty one and "a/../b"
// fails although it would resolve to a place inside.
TEST(PathNames, IsConfinedRelativePathKeepsEveryComponentInsideTheFolder)
{
    const std::string accepted[] = {"a", "a/b", "sharedassets0.assets", "Managed/a.dll", "..a/b.."};
    for (const std::string& name : accepted)
        EXPECT_TRUE(IsConfinedRelativePath(name)) << name;
    const std::string rejected[] = {
        "", "/a", "a/../b", "..", "./a", "a//b", "a/", "a\\b", std::string("a\0b", 3)};
    for (const std::string& name : rejected)
        EXPECT_FALSE(IsConfinedRelativePath(name)) << name;
}

// Unlike PathStartsWithFolder this compares letter case and refuses the folder itself, with or
// without a trailing slash. Dot components are refused without being resolved, so even "/data/./a"
// fails. An empty folder accepts relative paths only.
TEST(PathNames, IsPathInsideFolderTakesOnlyEntriesBelowTheFolder)
{
    struct Case
    {
        const char* path;
        const char* folder;
        bool inside;
    };
    const Case cases[] = {
        {"/data/a", "/data", true},
        {"/data/sub/a", "/data", true},
        {"/data/a", "/data/", true},
        {"a/b", "", true},
        {"/data", "/data", false},
        {"/data/", "/data", false},
        {"/database/a", "/data", false},
        {"/Data/a", "/data", false},
        {"/data/../etc/passwd", "/data", false},
        {"/data/sub/../../x", "/data", false},
        {"/data/./a", "/data", false},
        {"/etc/passwd", "/data", false},
        {"/a", "", false},
        {"../a", "", false},
        {"data/a", "/data", false},
    };
    for (const Case& item : cases)
        EXPECT_EQ(item.inside, IsPathInsideFolder(item.path, item.folder))
            << item.path << " in " << item.folder;
}

class BasePathTest : public testing::Test
{
protected:
    // The base path is shared by the whole process, so the value found here is put back after the
    // test.
    void SetUp() override { m_Saved = GetBasePath(); }
    void TearDown() override { SetBasePath(m_Saved); }

private:
    core::string m_Saved;
};

TEST_F(BasePathTest, RelativePathsResolveAgainstTheBasePath)
{
    SetBasePath("/base/");
    EXPECT_EQ(GetBasePath(), "/base/");
    EXPECT_EQ(MakeAbsolutePath("x/y"), "/base/x/y");
    EXPECT_EQ(MakeAbsolutePath("/abs"), "/abs");
    // An empty path resolves to the base path itself, while an absolute one ignores it.
    EXPECT_EQ(MakeAbsolutePath(""), "/base/");
    ClearBasePath();
    EXPECT_EQ(GetBasePath(), "");
    // With no base path a relative path comes back as it was given.
    EXPECT_EQ(MakeAbsolutePath("x/y"), "x/y");
}
} // namespace

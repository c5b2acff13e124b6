/*
 * Checks that ParseDataDescription turns description text into a DataDescription tree of files,
 * objects and assignments. One test parses a single text that mixes many forms of the syntax and
 * walks the resulting tree; a table of short bad texts then pins the exact message and line number
 * of each refusal; the last test generates its nested input by code. The tests share no state,
 * since each parse gets a description and an error string of its own.
 */
#include <gtest/gtest.h>

#include <string>

#include "Tools/DataBuilder/DataDescription.h"

namespace
{
TEST(DataDescription, ReadsFilesObjectsPathsAndValues)
{
    const char* text = "# comment\n"
                       "file \"mainData\"\n"
                       "external \"sharedassets0.assets\"\n"
                       "object BuildSettings build\n"
                       "  levels = [\"A.scene\",\n"
                       "            \"B.scene\",]   # a trailing comma\n"
                       "  m_Levels[1].\"odd name\" = -0x10\n"
                       "object Transform @9\n"
                       "  m_Father = &\"level0\":root\n"
                       "  m_GameObject = &3\n"
                       "  m_Local = { x = 1.5e-3, y = -inf, z = nan }\n"
                       "object GameObject\n"
                       "  m_Name = \"a\\\"b\\\\c\\x41\\n\"\n"
                       "  m_IsActive = true\n"
                       "  m_Tag = null\n";
    DataDescription description;
    std::string error;
    core::string coreError;
    // The ASSERT forms, here and on the sizes below, end the test at once, because the lines after
    // them index into vectors that would otherwise be too short.
    ASSERT_TRUE(ParseDataDescription(text, "test.vdesc", description, coreError)) << coreError;
    EXPECT_EQ(description.sourceName, "test.vdesc");
    ASSERT_EQ(description.files.size(), 1u);
    const DescribedFile& file = description.files[0];
    EXPECT_EQ(file.name, "mainData");
    EXPECT_EQ(file.line, 2);
    ASSERT_EQ(file.externals.size(), 1u);
    EXPECT_EQ(file.externals[0].name, "sharedassets0.assets");
    EXPECT_EQ(file.externals[0].line, 3);
    ASSERT_EQ(file.objects.size(), 3u);

    const DescribedObject& build = file.objects[0];
    EXPECT_EQ(build.className, "BuildSettings");
    EXPECT_EQ(build.label, "build");
    // No '@' is given for this object, so numbering starts at 1.
    EXPECT_EQ(build.pathID, 1);
    ASSERT_EQ(build.assignments.size(), 2u);
    const DescriptionValue& levels = build.assignments[0].value;
    ASSERT_EQ(levels.kind, DescriptionValue::kArray);
    // The comma after "B.scene" closes the list without adding a third, empty element.
    ASSERT_EQ(levels.elements.size(), 2u);
    EXPECT_EQ(levels.elements[1].text, "B.scene");
    EXPECT_EQ(levels.elements[1].line, 6);
    // Quotes let a field name contain a space. The formatted path drops them but keeps the
    // brackets around the index.
    EXPECT_EQ(FormatDescriptionPath(build.assignments[1].path), "m_Levels[1].odd name");
    // Numbers stay as written in the source; the parser does not turn this one into -16.
    EXPECT_EQ(build.assignments[1].value.text, "-0x10");
    EXPECT_EQ(build.assignments[1].line, 7);

    const DescribedObject& transform = file.objects[1];
    EXPECT_TRUE(transform.label.empty());
    EXPECT_EQ(transform.pathID, 9);
    const DescriptionValue& father = transform.assignments[0].value;
    EXPECT_EQ(father.kind, DescriptionValue::kReference);
    // The text neither describes "level0" nor holds an object with path ID 3, yet it parses.
    // References are therefore only recorded here, not resolved.
    EXPECT_EQ(father.referenceFile, "level0");
    EXPECT_EQ(father.text, "root");
    EXPECT_EQ(transform.assignments[1].value.referencePathID, 3);
    const DescriptionValue& local = transform.assignments[2].value;
    ASSERT_EQ(local.kind, DescriptionValue::kStruct);
    ASSERT_EQ(local.elements.size(), 3u);
    EXPECT_EQ(local.elements[0].name, "x");
    EXPECT_EQ(local.elements[0].text, "1.5e-3");
    EXPECT_EQ(local.elements[1].text, "-inf");
    EXPECT_EQ(local.elements[2].text, "nan");

    const DescribedObject& gameObject = file.objects[2];
    // Path IDs go on after the last one given.
    EXPECT_EQ(gameObject.pathID, 10);
    // After the C++ compiler has removed its own level of escaping, the parser still sees \", \\,
    // \x41 and \n. It turns them into a quote, a backslash, 'A' and a newline, which gives seven
    // characters in all.
    EXPECT_EQ(std::string(gameObject.assignments[0].value.text), "a\"b\\cA\n");
    EXPECT_EQ(gameObject.assignments[1].value.kind, DescriptionValue::kBool);
    EXPECT_TRUE(gameObject.assignments[1].value.boolValue);
    EXPECT_EQ(gameObject.assignments[2].value.kind, DescriptionValue::kNull);
}

TEST(DataDescription, RefusesBadTextNamingTheLine)
{
    struct Case
    {
        // The error is the whole message, compared for equality: the source name "d" passed to the
        // parser, the line, then the reason.
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"object GameObject\n", "d:1: \"object\" before the first \"file\""},
        {"file \"a\"\nm_Name = 1\n", "d:2: a field is set before the first \"object\""},
        {"file a\n", "d:1: expected the file's name in double quotes"},
        {"file \"a\"\nfile \"a\"\n", "d:2: the file \"a\" is described twice"},
        {"file \"a\"\nexternal \"a\"\n", "d:2: a file cannot be its own external file"},
        // Each file has its own externals: only the second listing within "b" is refused.
        {"file \"a\"\nexternal \"x\"\nfile \"b\"\nexternal \"x\"\nexternal \"x\"\n",
         "d:5: the external file \"x\" is listed twice"},
        {"file \"a\"\nobject X x\nobject Y x\n", "d:3: the label 'x' is used twice in \"a\""},
        {"file \"a\"\nobject X @2\nobject Y @2\n", "d:3: the path ID 2 is used twice in \"a\""},
        {"file \"a\"\nobject X @0\n", "d:2: expected a path ID from 1 to 2147483647 after '@'"},
        {"file \"a\"\nobject X @2147483648\n", "d:2: expected a path ID from 1 to 2147483647 after '@'"},
        {"file \"a\"\nobject X @2147483647\nobject Y\n", "d:3: too many objects: the path IDs run out"},
        {"file \"a\"\nobject X\n  f = \"open\n", "d:3: unterminated string"},
        {"file \"a\"\nobject X\n  f = \"\\q\"\n", "d:3: unknown escape '\\q' in a string"},
        {"file \"a\"\nobject X\n  f = \"\\x4\"\n", "d:3: \\x needs two hexadecimal digits"},
        {"file \"a\"\nobject X\n  f = [1, 2\n", "d:4: expected ',' or ']' in an array"},
        {"file \"a\"\nobject X\n  f = {a = 1 b = 2}\n", "d:3: expected ',' or '}' in a structure"},
        {"file \"a\"\nobject X\n  f = yes\n", "d:3: unknown value 'yes' (references start with '&')"},
        {"file \"a\"\nobject X\n  f 1\n", "d:3: expected '=' after the field name"},
        {"file \"a\"\nobject X\n  f = 1 2\n", "d:3: expected the end of the line"},
        {"file \"a\"\nobject X\n  f[x] = 1\n", "d:3: expected an element index"},
        {"file \"a\"\nobject X\n  f = &\"b\" 1\n", "d:3: expected ':' after the referenced file's name"},
        {"file \"a\"\nobject X\n  f = &-1\n", "d:3: expected a label or a path ID after '&'"},
        {"file \"a\"\nobject X\n  f = $\n", "d:3: unexpected character '$'"},
        {"file \"a\"\nobject X\n  f = \x01\n", "d:3: unexpected byte 0x01"},
        {"file \"a\"\nobject X\n  f =\n", "d:3: expected a value"},
    };
    for (const Case& c : cases)
    {
        DataDescription description;
        core::string error;
        // The rows have no names, so the text itself is printed on failure. EXPECT lets the
        // remaining rows run after one fails.
        EXPECT_FALSE(ParseDataDescription(c.text, "d", description, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(DataDescription, RefusesNestingBeyondItsLimit)
{
    std::string deep = "file \"a\"\nobject X\n  f = ";
    // The brackets balance, so depth is the only reason to refuse this text. A depth of 100 lies
    // beyond the limit, but the test does not pin the limit itself.
    deep += std::string(100, '[') + std::string(100, ']') + "\n";
    DataDescription description;
    core::string error;
    EXPECT_FALSE(ParseDataDescription(deep, "d", description, error));
    EXPECT_EQ(error, "d:3: values are nested too deeply");
}
} // namespace

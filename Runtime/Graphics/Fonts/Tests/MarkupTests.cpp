// The markup of rich text: which tags are recognised, the values they carry and when a text
// keeps its tags as plain characters.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Fonts/RichText.h"

namespace
{
// Each char becomes one 16-bit unit. The texts below are ASCII, so a character's place in the
// literal is also the place the parser reports.
std::vector<uint16_t> Units(const std::string& text)
{
    return std::vector<uint16_t>(text.begin(), text.end());
}

RichTextTagList Parse(const std::string& text, float scale = 1.0f)
{
    const std::vector<uint16_t> units = Units(text);
    RichTextTagList tags;
    ParseMarkup(units.data(), static_cast<int32_t>(units.size()), scale, tags);
    return tags;
}

// Red sits in the lowest byte and alpha in the highest: Rgba(16, 32, 48, 64) gives 0x40302010.
uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    return r | (g << 8) | (b << 16) | (a << 24);
}

TEST(Markup, BalancedTagsBecomeRecordsAndUnbalancedOnesNone)
{
    // start counts from the first unit of the text and length takes in both angle brackets: the
    // opening tag covers units 1 to 3, the closing one units 5 to 8.
    const RichTextTagList bold = Parse("a<b>b</b>c");
    ASSERT_EQ(bold.size(), 2u);
    EXPECT_EQ(bold[0].start, 1);
    EXPECT_EQ(bold[0].length, 3);
    EXPECT_EQ(bold[0].flags, RichTextTag::kBold);
    EXPECT_EQ(bold[1].start, 5);
    EXPECT_EQ(bold[1].length, 4);
    EXPECT_EQ(bold[1].flags, RichTextTag::kBold | RichTextTag::kClosing);

    struct Case
    {
        const char* text;
        size_t records;
    };
    // Each balanced pair gives two records, so the nested pair gives four. In the crossed text
    // both names are opened and closed, but </b> arrives while <i> is the innermost open tag, and
    // the whole text then yields no records.
    const Case cases[] = {
        {"a<b>b", 0},           // never closed
        {"<b>x</i>", 0},        // closed by the wrong name
        {"</b>x", 0},           // closes nothing
        {"<B><I>x</i></B>", 4}, // names ignore case
        {"<b><i>x</b></i>", 0}, // crossed
        {"<bold>x</bold>", 0},  // not a tag name
        {"<color=red>x</color>", 2},
        {"x<", 0},             // '<' last
        {"<b", 0},             // no '>'
        {"<quad width=1>", 2}, // the quad and its ending record
    };
    for (const Case& c : cases)
        EXPECT_EQ(Parse(c.text).size(), c.records) << c.text;
}

TEST(Markup, ColourValues)
{
    struct Case
    {
        const char* text;
        uint32_t color;
    };
    // A short form doubles each digit, so the 8 of #0f08 becomes 0x88, which is 136, and a missing
    // alpha means 255. A value that can't be read, such as #12 or chartreuse, still makes a colour
    // tag, with opaque white.
    const Case cases[] = {
        {"<color=#f00>x</color>", Rgba(255, 0, 0, 255)},
        {"<color=#0f08>x</color>", Rgba(0, 255, 0, 136)},
        {"<color=Navy>x</color>", Rgba(0, 0, 128, 255)},
        {"<color=#12>x</color>", Rgba(255, 255, 255, 255)},
        {"<color=#102030>x</color>", Rgba(16, 32, 48, 255)},
        {"<color=#10203040>x</color>", Rgba(16, 32, 48, 64)},
        {"<color=\"lightblue\">x</color>", Rgba(0xad, 0xd8, 0xe6, 255)},
        {"<color='#00ff00'>x</color>", Rgba(0, 255, 0, 255)},
        {"<color=#gg0000>x</color>", Rgba(255, 255, 255, 255)},
        {"<color=chartreuse>x</color>", Rgba(255, 255, 255, 255)},
    };
    for (const Case& c : cases)
    {
        const RichTextTagList tags = Parse(c.text);
        // This must be an ASSERT: the checks below index the first record, which an empty list
        // doesn't have.
        ASSERT_EQ(tags.size(), 2u) << c.text;
        EXPECT_EQ(tags[0].flags, RichTextTag::kColor) << c.text;
        EXPECT_EQ(tags[0].format.color, c.color) << c.text;
    }
}

TEST(Markup, SizesAreScaledAndKeptWithinBounds)
{
    struct Case
    {
        const char* text;
        float scale;
        int32_t size;
        int warnings;
    };
    const Case cases[] = {
        {"<size=10>x</size>", 2.0f, 20, 0},
        {"<size=7>x</size>", 1.5f, 11, 0}, // 10.5 rounds up
        {"<size=0>x</size>", 1.0f, 0, 0},  // 0 keeps the size below
        {"<size=-5>x</size>", 1.0f, 0, 0},
        {"<size=100000>x</size>", 1.0f, kMaxRichTextSize, 1},
        {"<size=2000><size=3000>x</size></size>", 1.0f, kMaxRichTextSize, 1}, // one warning a text
    };
    for (const Case& c : cases)
    {
        // Made inside the loop, so each case counts just the messages of its own parse.
        LogCapture log;
        const RichTextTagList tags = Parse(c.text, c.scale);
        ASSERT_GE(tags.size(), 2u) << c.text;
        EXPECT_EQ(tags[0].format.size, c.size) << c.text;
        EXPECT_EQ(static_cast<int>(log.Messages().size()), c.warnings) << c.text;
    }

    // A size of 0 or less leaves the size in force.
    RichTextFormatStack stack{RichTextFormat{}};
    stack.back().size = 16;
    // Only the opening record is applied, so the check sees the format in force inside the tag:
    // the 16 set above, not the 0 the tag carries.
    ApplyRichTextTag(stack, Parse("<size=0>x</size>")[0]);
    EXPECT_EQ(stack.back().size, 16);
}

TEST(Markup, QuadAttributesAndMaterials)
{
    const RichTextTagList tags = Parse("a<quad material=2 size=12 x=0.5 y=0.25 width=0.5 height=0.75>b");
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags[0].start, 1);
    // Only material and size raise a flag of their own. The position and extent attributes go
    // straight into extra, in the order x, y, width, height.
    EXPECT_EQ(tags[0].flags, RichTextTag::kQuad | RichTextTag::kMaterial | RichTextTag::kSize);
    EXPECT_EQ(tags[0].format.material, 2);
    EXPECT_EQ(tags[0].format.size, 12);
    EXPECT_FLOAT_EQ(tags[0].format.extra[0], 0.5f);
    EXPECT_FLOAT_EQ(tags[0].format.extra[1], 0.25f);
    EXPECT_FLOAT_EQ(tags[0].format.extra[2], 0.5f);
    EXPECT_FLOAT_EQ(tags[0].format.extra[3], 0.75f);
    // A quad has no closing tag in the text, so the parser adds the ending record itself: same
    // start, length 0, and the opening flags plus kClosing.
    EXPECT_EQ(tags[1].start, 1);
    EXPECT_EQ(tags[1].length, 0);
    EXPECT_EQ(tags[1].flags, tags[0].flags | RichTextTag::kClosing);

    // With no attributes given, width and height default to 1.
    const RichTextTagList plain = Parse("<quad>");
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_FLOAT_EQ(plain[0].format.extra[2], 1.0f);
    EXPECT_FLOAT_EQ(plain[0].format.extra[3], 1.0f);

    const RichTextTagList material = Parse("<material=9>x</material>");
    ASSERT_EQ(material.size(), 2u);
    EXPECT_EQ(material[0].format.material, 9); // the layout limits it
}
} // namespace

// The text layout over a static font whose printable characters are all one box: tab stops,
// wrapping, alignment, kerning, pixel snapping, the character cap and the markup's quads.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Fonts/Testing/FontTestSupport.h"
#include "Runtime/Graphics/Fonts/TextMeshGenerators.h"

namespace
{
constexpr float kBoxLineHeight = 12.0f;

// Every code 32..126 advances by advance with the box (inset, 0, advance - inset, 9).
Font* LayoutBoxFont(float advance, float inset)
{
    StoredFont stored;
    stored.fontSize = 10.0f;
    stored.lineSpacing = kBoxLineHeight;
    stored.ascent = 8.0f;
    // The codes stop at 126, so tab and newline have no character in the font and get their width
    // and line break from the layout itself.
    for (uint32_t code = 32; code < 127; ++code)
    {
        StoredCharacter character;
        character.index = code;
        character.uv = Rectf{0.0f, 0.0f, 0.1f, 0.1f};
        character.vert = Rectf{inset, 0.0f, advance - inset, 9.0f};
        character.width = advance;
        stored.characters.push_back(character);
    }
    // Kerning pairs are ordered: V after A moves 2 to the left, while A after V stays put.
    stored.kerningPairs.push_back(StoredKerning{'A', 'V', -2.0f});
    return LoadStoredFont(stored);
}

std::vector<uint16_t> LayoutUnits(const std::string& text)
{
    return std::vector<uint16_t>(text.begin(), text.end());
}

class TextLayoutTest : public testing::Test
{
protected:
    void SetUp() override { m_Font = LayoutBoxFont(5.0f, 0.0f); }
    void TearDown() override { DestroyFont(m_Font); }

    // The layout is built over a pointer to the units, so both are kept in members. The next call
    // replaces them, which ends the life of a layout reference returned earlier.
    TextLayout& Lay(const std::string& text, TextLayout::Settings settings = {})
    {
        m_Units = LayoutUnits(text);
        m_Layout = std::make_unique<TextLayout>(m_Units.data(), static_cast<int32_t>(m_Units.size()), *m_Font,
                                                settings);
        m_Layout->Run();
        return *m_Layout;
    }

    Font* m_Font = nullptr;
    std::vector<uint16_t> m_Units;
    std::unique_ptr<TextLayout> m_Layout;
};

TEST_F(TextLayoutTest, TabStopsAndTheirLineBreaks)
{
    struct Case
    {
        int32_t tabSize;
        float wrapWidth;
        Vector2f afterTab;
    };
    // Stops lie every 4 units from the start of the line. From pen 10 the next is at 12; with a
    // wrap width of 11 that is too far, so the tab moves to the second line and runs from 0 to the
    // stop at 4.
    const Case cases[] = {
        {4, 0.0f, Vector2f(12.0f, 0.0f)},           // pen 10 to the next stop
        {4, 11.0f, Vector2f(4.0f, kBoxLineHeight)}, // the stop lies past the wrap width
        {0, 0.0f, Vector2f(10.0f, 0.0f)},           // no stops: the tab takes no room
        {-3, 0.0f, Vector2f(10.0f, 0.0f)},
    };
    for (const Case& c : cases)
    {
        TextLayout::Settings settings;
        settings.tabSize = c.tabSize;
        settings.wrapWidth = c.wrapWidth;
        const TextLayout& layout = Lay("aa\tb", settings);
        // Position 3 is the pen in front of b, after two letters and the tab.
        EXPECT_EQ(layout.GetCursorPositions()[3].x, c.afterTab.x) << c.tabSize << " " << c.wrapWidth;
        EXPECT_EQ(layout.GetCursorPositions()[3].y, c.afterTab.y) << c.tabSize << " " << c.wrapWidth;
    }
}

TEST_F(TextLayoutTest, WrappingBreaksLongWordsAndMovesOrdinaryOnes)
{
    struct Case
    {
        const char* text;
        float wrapWidth;
        std::vector<int32_t> lineStarts;
    };
    // With a width of 12 two letters end at 10 and a third would end at 15, so the break comes at
    // index 2. With 17 the second word would end at 25, so the line breaks at its first letter,
    // index 3. After a newline the next line starts one past it.
    const Case cases[] = {
        {"aaaa", 12.0f, {0, 2}},  // longer than the width: broken before the overflow
        {"aa aa", 17.0f, {0, 3}}, // the second word moves whole
        {"aa aa", 0.0f, {0}},     // no wrapping
        {"aa\naa", 100.0f, {0, 3}},
    };
    for (const Case& c : cases)
    {
        TextLayout::Settings settings;
        settings.wrapWidth = c.wrapWidth;
        const TextLayout& layout = Lay(c.text, settings);
        EXPECT_EQ(layout.GetLineStarts(), c.lineStarts) << c.text;
    }
    TextLayout::Settings settings;
    settings.wrapWidth = 17.0f;
    const TextLayout& moved = Lay("aa aa", settings);
    EXPECT_EQ(moved.GetCursorPositions()[3].x, 0.0f);
    EXPECT_EQ(moved.GetCursorPositions()[3].y, kBoxLineHeight);
    EXPECT_EQ(moved.GetCursorPositions()[4].x, 5.0f);
}

// The box font is 10 pixels with lines of 12: a size's line is 1.2 times the size.
TEST_F(TextLayoutTest, FontSizesAreHeldToTheSizeTagsLimit)
{
    struct Case
    {
        int32_t fontSize;
        float scale;
        float lineHeight;
    } const cases[] = {
        {20, 1.0f, 24.0f},           {1000, 1.0f, 1200.0f},      {1001, 1.0f, 1200.0f},
        {2147483647, 1.0f, 1200.0f}, {10, 1e30f, 1200.0f},       {10, 2.0f, 24.0f},
        {2147483647, 0.5f, 1200.0f}, {-2147483647, 1.0f, 12.0f}, {10, NAN, 12.0f},
    };
    // The limit applies to size times scale: 2147483647 x 0.5 still gives a line of 1200, where
    // limiting the size first would give 600. A negative size and a NaN scale both end at 12, the
    // line of the font's own size 10.
    for (const Case& c : cases)
    {
        TextLayout::Settings settings;
        settings.fontSize = c.fontSize;
        settings.scale = c.scale;
        EXPECT_EQ(Lay("A", settings).GetDefaultLineHeight(), c.lineHeight) << c.fontSize << " x " << c.scale;
    }
}

TEST_F(TextLayoutTest, EmptyTextIsOneLineWithOneDegenerateQuad)
{
    const TextLayout& layout = Lay("");
    // The four vertices all lie at the origin and no index uses them, so nothing is drawn, while
    // the bounds still have the height of a line.
    ASSERT_EQ(layout.GetVertices().size(), 4u);
    for (const TextVertex& vertex : layout.GetVertices())
        EXPECT_EQ(vertex.position, Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(layout.GetLineHeights(), std::vector<float>{kBoxLineHeight});
    EXPECT_EQ(layout.GetBounds().height, kBoxLineHeight);
    EXPECT_TRUE(layout.GetIndices(0).empty());
}

TEST_F(TextLayoutTest, IndicesAlignmentAndKerning)
{
    const TextLayout& plain = Lay("ab");
    // Each quad is two triangles over its own four vertices, 1 2 0 and 2 3 0. The second quad
    // repeats the pattern with 4 added.
    EXPECT_EQ(plain.GetIndices(0), (std::vector<uint16_t>{1, 2, 0, 2, 3, 0, 5, 6, 4, 6, 7, 4}));
    EXPECT_EQ(plain.GetVertices()[4].position, Vector3f(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(plain.GetVertices()[6].position, Vector3f(10.0f, -9.0f, 0.0f));

    struct Case
    {
        const char* text;
        int32_t alignment;
        float secondX;
    };
    // The second letter normally starts at 5. Kerning makes that 5 - 2 = 3, centring -8 + 5 = -3,
    // and right alignment -15 + 5 = -10.
    const Case cases[] = {
        {"AV", 0, 3.0f},   // the pair's offset
        {"VA", 0, 5.0f},   // no pair that way round
        {"aaa", 1, -3.0f}, // centred: -round(15 / 2) = -8
        {"aaa", 2, -10.0f},
    };
    for (const Case& c : cases)
    {
        TextLayout::Settings settings;
        settings.alignment = c.alignment;
        const TextLayout& layout = Lay(c.text, settings);
        EXPECT_EQ(layout.GetVertices()[4].position.x, c.secondX) << c.text << " " << c.alignment;
    }
}

TEST_F(TextLayoutTest, PixelCorrectLeavesEveryCoordinateWhole)
{
    // An advance of 3.4 and an inset of 0.3 put letters between pixels unless they are snapped.
    // The text also takes the snapping through a space, a tab, a line break and the kerned pair.
    Font* fractional = LayoutBoxFont(3.4f, 0.3f);
    const std::vector<uint16_t> text = LayoutUnits("ab c\td\nefg AV");
    TextLayout::Settings settings;
    settings.pixelCorrect = true;
    settings.alignment = 1;
    TextLayout layout(text.data(), static_cast<int32_t>(text.size()), *fractional, settings);
    layout.Run();
    for (const TextVertex& vertex : layout.GetVertices())
    {
        EXPECT_EQ(vertex.position.x, std::floor(vertex.position.x));
        EXPECT_EQ(vertex.position.y, std::floor(vertex.position.y));
    }
    for (const Vector2f& pen : layout.GetCursorPositions())
        EXPECT_EQ(pen.x, std::floor(pen.x));
    DestroyFont(fractional);
}

TEST_F(TextLayoutTest, LongTextsAreCutToWhatSixteenBitIndicesReach)
{
    const TextLayout& layout = Lay(std::string(20000, 'a'));
    EXPECT_EQ(layout.GetCount(), TextLayout::kMaxCharacters);
    EXPECT_LE(layout.GetVertices().size(), 65532u);
    // 20000 letters would need 80000 vertices, more than the 65536 a 16-bit index can tell apart.
    // A quad's last index is its vertex 0, so the final one is four times the last character's
    // number.
    EXPECT_EQ(layout.GetIndices(0).back(), 4 * (TextLayout::kMaxCharacters - 1));
}

TEST_F(TextLayoutTest, MarkupTagsBecomeDegenerateQuadsUnlessUnbalanced)
{
    TextLayout::Settings rich;
    rich.richText = true;
    // Each text unit has its own quad, tag characters included, so the vertices of unit i start at
    // 4 * i and caret positions stay in step with the text.
    const TextLayout& bold = Lay("a<b>b</b>c", rich);
    // The tag characters sit at the pen after 'a' and draw nothing.
    for (int32_t i = 1; i <= 3; ++i)
        for (int32_t k = 0; k < 4; ++k)
            EXPECT_EQ(bold.GetVertices()[4 * i + k].position, Vector3f(5.0f, 0.0f, 0.0f)) << i;
    EXPECT_EQ(bold.GetIndices(0).size(), 18u);        // a, b, c
    EXPECT_EQ(bold.GetCursorPositions()[9].x, 10.0f); // before c
    EXPECT_EQ(bold.GetCursorPositions()[10].x, 15.0f);

    const TextLayout& unclosed = Lay("a<b>b", rich);
    EXPECT_EQ(unclosed.GetIndices(0).size(), 30u); // every unit drawn
    EXPECT_EQ(unclosed.GetCursorPositions()[5].x, 25.0f);

    LogCapture log;
    const TextLayout& material = Lay("<material=9>x</material>", rich);
    // Material 9 is out of range, so it is reported once and the letter is drawn with material 0,
    // the only one counted.
    EXPECT_EQ(log.Count("Only 8 materials are allowed per TextMesh."), 1);
    EXPECT_EQ(material.GetMaterialCount(), 1);
    EXPECT_EQ(material.GetIndices(0).size(), 6u);

    const TextLayout& twoMaterials = Lay("a<material=2>b</material>", rich);
    // The count is the highest material in use plus one: material 1 is counted although no letter
    // has it.
    EXPECT_EQ(twoMaterials.GetMaterialCount(), 3);
    EXPECT_EQ(twoMaterials.GetIndices(0).size(), 6u);
    EXPECT_EQ(twoMaterials.GetIndices(2).size(), 6u);
}

TEST_F(TextLayoutTest, AQuadIsAnImageOfTheAscentsHeight)
{
    TextLayout::Settings rich;
    rich.richText = true;
    const TextLayout& layout = Lay("a<quad width=1 height=1>b", rich);
    // The image is the tag's last quad: ascent 8 at size 10 of 10, square.
    const int32_t last = 23;
    const std::vector<TextVertex>& v = layout.GetVertices();
    EXPECT_EQ(v[4 * last + 0].position, Vector3f(5.0f, 0.0f, 0.0f));
    // The square is 8 on each side, starting at the pen: 5 + 8 = 13.
    EXPECT_EQ(v[4 * last + 2].position, Vector3f(13.0f, 8.0f, 0.0f));
    EXPECT_EQ(v[4 * last + 0].uv, Vector2f(0.0f, 1.0f));
    EXPECT_EQ(v[4 * last + 2].uv, Vector2f(1.0f, 0.0f));
    // The next character follows the image.
    EXPECT_EQ(layout.GetCursorPositions()[last + 1].x, 13.0f);
}
TEST_F(TextLayoutTest, GeneratorCursorsClampAndFindTheNearestCaret)
{
    ClearTextMeshGenerators();
    ColorRGBA32 white;
    white.rgba = ~0u;
    TextMeshGenerator* generator = GetTextMeshGenerator(UTF16String("ab\ncd"), m_Font, 0, 0, 0.0f, 4.0f, 1.0f,
                                                        false, false, white, 0, 0);
    ASSERT_NE(generator, nullptr);
    const Rectf rect{100.0f, 50.0f, 200.0f, 100.0f};
    // Indexes outside the text are held to its ends, and the corner of the rect is added: 99
    // becomes caret 5 after d, at 100 + 10 and one line down.
    EXPECT_EQ(generator->GetCursorPosition(rect, -3), Vector2f(100.0f, 50.0f));
    EXPECT_EQ(generator->GetCursorPosition(rect, 1), Vector2f(105.0f, 50.0f));
    EXPECT_EQ(generator->GetCursorPosition(rect, 99), Vector2f(110.0f, 50.0f + kBoxLineHeight));

    struct Case
    {
        Vector2f point;
        int32_t index;
    };
    // Points are taken relative to the rect: 103 is 3 along, nearer the caret at 5 than the one at
    // 0, while 102 is 2 along. Right of the first line the answer is 2, in front of the newline,
    // since index 3 belongs to the next line. Above the text it is 0 wherever x lies.
    const Case cases[] = {
        {Vector2f(40.0f, 55.0f), 0},                                // left of the first line
        {Vector2f(103.0f, 55.0f), 1},                               // nearer the caret after a
        {Vector2f(102.0f, 55.0f), 0}, {Vector2f(500.0f, 55.0f), 2}, // right of the first line: its last caret
        {Vector2f(40.0f, 65.0f), 3},  // left of the second line: its first index
        {Vector2f(500.0f, 65.0f), 5}, // past the end
        {Vector2f(104.0f, 0.0f), 0},  // above the text
    };
    for (const Case& c : cases)
        EXPECT_EQ(generator->GetCursorIndexAt(rect, c.point), c.index) << c.point.x << "," << c.point.y;
    // Cleared before TearDown destroys the font this generator was made with.
    ClearTextMeshGenerators();
}
} // namespace

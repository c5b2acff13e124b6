// A font's character lookup, metrics and set-up: the table and the sorted list, the override
// rule of static fonts, case conversion, stored records, frame stamps, line spacing, the
// legacy pixel scale, a dynamic font's names, and which loads rebuild text meshes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Fonts/FontContext.h"
#include "Runtime/Graphics/Fonts/Testing/FontTestSupport.h"
#include "Runtime/Graphics/Fonts/TextMesh.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Textures/Texture2D.h"

namespace
{
// Checks which record a font picks for a character code, size and style, and the advance,
// rectangles and line metrics that follow. Each test describes a StoredFont, loads it, queries it
// and destroys it. Static fonts answer from their stored records, dynamic ones from records added
// with AppendCharacterRect. Character gives a record a recognisable x, and UvX reads it back, so
// the number returned tells which record answered.
constexpr const char* kOverrideMessage =
    "Font size and style overrides are only supported for dynamic fonts.";

StoredCharacter Character(uint32_t index, float width, float x = 0.0f)
{
    StoredCharacter character;
    character.index = index;
    character.width = width;
    // The same x goes into both rectangles to mark the record. The width argument is the advance
    // and is separate from the 8 units of the vertex rectangle.
    character.uv = Rectf{x, 0.5f, 0.25f, -0.25f};
    character.vert = Rectf{x, -1.0f, 8.0f, -10.0f};
    return character;
}

// A static font of size 16 with a record for 'a' (97) and one for 'A' (65).
StoredFont LetterFont()
{
    StoredFont font;
    font.fontSize = 16.0f;
    font.characters = {Character('a', 7.0f, 1.0f), Character('A', 9.0f, 2.0f)};
    return font;
}

// Size 0 and style 0 stand for the font's own. A code without a record gives 0, so records that
// must be told from a miss carry another x.
float UvX(const Font& font, int32_t code, int32_t size = 0, int32_t style = 0)
{
    Rectf vert;
    Rectf uv;
    bool flipped = true;
    font.GetCharacterInfo(code, size, style, vert, uv, flipped);
    return uv.x;
}

TEST(FontLookupTest, TheFontsOwnSizeIsNoOverride)
{
    Font* font = LoadStoredFont(LetterFont());
    LogCapture log;
    // Size 16 equals the font's own size, so it is treated as size 0 and no message is logged.
    EXPECT_EQ(UvX(*font, 'a', 16, 0), 1.0f);
    EXPECT_TRUE(log.Empty());
    DestroyFont(font);
}

TEST(FontLookupTest, AStaticFontAnswersOverridesForSizeZeroAndStyleZeroLoggingEachTime)
{
    Font* font = LoadStoredFont(LetterFont());
    LogCapture log;
    EXPECT_EQ(font->GetCharacterAdvance('a', 0, 1), 7.0f);
    EXPECT_EQ(font->GetCharacterAdvance('a', 0, 1), 7.0f);
    EXPECT_EQ(UvX(*font, 'a', 20, 0), 1.0f);
    EXPECT_TRUE(font->IsCharacterCached('a', 0, 2));
    // Four queries, four messages: the repeated advance query logs again. Each still got the
    // answer for size 0 and style 0.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>(4, kOverrideMessage)));
    DestroyFont(font);
}

TEST(FontLookupTest, CaseConversionChangesOnlyAsciiLetters)
{
    struct Case
    {
        // 1 converts to upper case, 2 to lower case, and 0 leaves the code as it is.
        int32_t convertCase;
        int32_t code;
        uint32_t index;
    };
    // 0x161 ends in 0x61, which is 'a', and 0x141 in 0x41, which is 'A', so a conversion looking
    // at the low byte alone would change them. '[' is the code right after 'Z'.
    const Case cases[] = {
        {2, 'A', 'a'},
        {1, 'a', 'A'},
        {2, 'a', 'a'},
        {1, 'A', 'A'},
        {0, 'A', 'A'},
        // No low-byte cut: codes outside the letters pass unchanged.
        {1, 0x161, 0x161},
        {2, 0x141, 0x141},
        {1, 233, 233},
        {2, '[', '['},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.code);
        StoredFont stored;
        stored.convertCase = c.convertCase;
        Font* font = LoadStoredFont(stored);
        EXPECT_EQ(font->CharacterToIndex(c.code), c.index);
        DestroyFont(font);
    }
    StoredFont offset;
    offset.asciiStartOffset = 32;
    Font* font = LoadStoredFont(offset);
    // The offset is subtracted from the code: 65 - 32 = 33.
    EXPECT_EQ(font->CharacterToIndex('A'), 33u);
    DestroyFont(font);

    StoredFont upper = LetterFont();
    upper.convertCase = 1;
    font = LoadStoredFont(upper);
    // The lookup uses the converted code, so 'a' finds the record of 'A', whose x is 2.
    EXPECT_EQ(UvX(*font, 'a'), 2.0f);
    EXPECT_EQ(font->GetCharacterAdvance(0x161, 0, 0), 0.0f);
    DestroyFont(font);
}

TEST(FontLookupTest, StoredRecordsEnterTheTableAndTheList)
{
    StoredFont stored;
    // The five positions 0 to 3 and 7 are filled in below; 4 to 6 keep their defaults.
    stored.characters.resize(8);
    // At position 7 with the unused index: it takes its position.
    stored.characters[7] = Character(kUnusedCharacterIndex, 3.0f, 7.0f);
    // Two records of index 40: the later one is in the table.
    stored.characters[0] = Character(40, 1.0f, 0.5f);
    stored.characters[1] = Character(40, 2.0f, 0.75f);
    // Two of index 300 (key (300, 0, 0)): the earlier one stays in the list.
    stored.characters[2] = Character(300, 4.0f, 3.0f);
    stored.characters[3] = Character(300, 5.0f, 4.0f);
    Font* font = LoadStoredFont(stored);
    // The position is written into the record itself, not only used for the lookup.
    EXPECT_EQ(font->GetCharacterRects()[7].index, 7u);
    EXPECT_EQ(font->GetCharacterAdvance(7, 0, 0), 3.0f);
    EXPECT_EQ(UvX(*font, 40), 0.75f);
    EXPECT_EQ(UvX(*font, 300), 3.0f);
    EXPECT_EQ(font->GetCharacterAdvance(300, 0, 0), 4.0f);
    DestroyFont(font);
}

TEST(FontLookupTest, ATableSlotWithoutAdvanceIsNotCachedButStillAnswersItsRectangles)
{
    StoredFont stored;
    stored.characters = {Character('x', 0.0f, 5.0f)};
    Font* font = LoadStoredFont(stored);
    // A slot counts as filled by its advance, so the zero width makes both checks fail although
    // the record exists.
    EXPECT_FALSE(font->IsCharacterCached('x', 0, 0));
    EXPECT_FALSE(font->HasCharacter('x'));
    EXPECT_EQ(UvX(*font, 'x'), 5.0f);
    // An unused slot: zero rectangles, not flipped.
    Rectf vert{1, 1, 1, 1};
    Rectf uv{1, 1, 1, 1};
    // The outputs start at ones and true, to show that the unused slot overwrites them.
    bool flipped = true;
    font->GetCharacterInfo('y', 0, 0, vert, uv, flipped);
    EXPECT_EQ(vert.width, 0.0f);
    EXPECT_EQ(uv.x, 0.0f);
    EXPECT_FALSE(flipped);
    DestroyFont(font);
}

TEST(FontLookupTest, TheAdvanceIsTheWidthTimesTheKerning)
{
    StoredFont stored;
    stored.kerning = 1.5f;
    stored.characters = {Character('k', 10.0f)};
    Font* font = LoadStoredFont(stored);
    // 10 * 1.5 = 15. A code without a record gives 0, whatever the kerning.
    EXPECT_EQ(font->GetCharacterAdvance('k', 0, 0), 15.0f);
    EXPECT_EQ(font->GetCharacterAdvance(1000, 0, 0), 0.0f);
    DestroyFont(font);
}

TEST(FontLookupTest, ADynamicFontKeepsRecordsPerSizeAndStyle)
{
    Font* font = LoadStoredFont(DynamicStoredFont({}, {"Nothing"}));
    font->AppendCharacterRect(Rectf{0.1f, 0, 0, 0}, Rectf{}, 6.0f, 'A', false, 16, 0);
    font->AppendCharacterRect(Rectf{0.2f, 0, 0, 0}, Rectf{}, 8.0f, 'A', false, 24, 1);
    // The same key as the record before it: code 'A', size 24, style 1. The first one keeps
    // answering, hence 0.2 and 8 below.
    font->AppendCharacterRect(Rectf{0.3f, 0, 0, 0}, Rectf{}, 9.0f, 'A', false, 24, 1);
    LogCapture log;
    // Size 16 is the font's own: stored as size 0.
    EXPECT_EQ(font->GetCharacterRects()[0].size, 0);
    EXPECT_EQ(UvX(*font, 'A', 0, 0), 0.1f);
    EXPECT_EQ(UvX(*font, 'A', 24, 1), 0.2f);
    EXPECT_EQ(font->GetCharacterAdvance('A', 24, 1), 8.0f);
    // A dynamic font does not fall back to another style's record, and it logs nothing for the
    // override.
    EXPECT_FALSE(font->IsCharacterCached('A', 24, 2));
    // No record exists for 32; a dynamic font answers by the code alone, from 32 up.
    EXPECT_TRUE(font->HasCharacter(32));
    EXPECT_FALSE(font->HasCharacter(31));
    EXPECT_TRUE(log.Empty());
    DestroyFont(font);
}

TEST(FontLookupTest, AHitStampsItsRecordWithTheFrame)
{
    Font* font = LoadStoredFont(DynamicStoredFont({}, {"Nothing"}));
    font->AppendCharacterRect(Rectf{}, Rectf{}, 6.0f, 'A', false, 0, 0);
    font->AppendCharacterRect(Rectf{}, Rectf{}, 6.0f, 'B', false, 30, 0);
    font->AppendCharacterRect(Rectf{}, Rectf{}, 6.0f, 'C', false, 0, 0);
    FontContext& context = GetFontContext();
    // The counter is shared by all fonts, so it is saved and put back after the two hits.
    const int32_t frame = context.frameCounter;
    context.frameCounter = 77;
    EXPECT_TRUE(font->IsCharacterCached('A', 0, 0));
    EXPECT_TRUE(font->IsCharacterCached('B', 30, 0));
    context.frameCounter = frame;
    std::vector<int32_t> stamps;
    for (const CharacterInfo& record : font->GetCharacterRects())
        stamps.push_back(record.lastUsedFrame);
    // 'A' is found at the font's own size and 'B' at size 30, and both take 77. 'C' was not asked
    // for and keeps the frame in which it was added.
    EXPECT_EQ(stamps, (std::vector<int32_t>{77, 77, frame}));
    DestroyFont(font);
}

TEST(FontLookupTest, LineSpacingScalesWithTheSize)
{
    StoredFont stored;
    stored.fontSize = 12.0f;
    stored.lineSpacing = 14.0f;
    Font* font = LoadStoredFont(stored);
    // 14 * 24 / 12 = 28. Size 0 gives the stored spacing, and GetSizeForLineHeight goes the other
    // way: 28 * 12 / 14 = 24.
    EXPECT_EQ(font->GetLineSpacing(24), 28.0f);
    EXPECT_EQ(font->GetLineSpacing(0), 14.0f);
    EXPECT_EQ(font->GetSizeForLineHeight(28.0f), 24.0f);
    DestroyFont(font);

    stored.fontSize = 0.0f;
    font = LoadStoredFont(stored);
    // With a font size of 0 there is nothing to scale by, so the stored spacing comes back
    // unchanged.
    EXPECT_EQ(font->GetLineSpacing(24), 14.0f);
    DestroyFont(font);

    // Without a line spacing the font's own size, not an infinity.
    stored.fontSize = 12.0f;
    stored.lineSpacing = 0.0f;
    font = LoadStoredFont(stored);
    EXPECT_EQ(font->GetSizeForLineHeight(28.0f), 12.0f);
    DestroyFont(font);
}
} // namespace

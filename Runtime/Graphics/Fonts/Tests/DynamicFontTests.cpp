// Glyphs rendered by the font back end: the bitmap and placement of a letter in each
// rendering mode, synthesised styles, empty glyphs, the default size and refused sizes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Fonts/FreeType/DynamicFont.h"
#include "Runtime/Graphics/Fonts/Testing/FontTestSupport.h"

namespace
{
// Renders single characters of DejaVu Sans through DynamicFont::AddCharacter and checks the
// bitmap, rectangle and advance that come back. MakeFont builds a dynamic font with a chosen
// rendering mode and size, Render asks the back end for one character and copies the result into a
// Glyph, and the tests compare those copies. The outputs in a Glyph start at 99, so a test can
// tell a value that was written from one that was left alone. Each test makes and destroys its own
// fonts.
struct Glyph
{
    bool rendered = false;
    uint32_t width = 99;
    uint32_t height = 99;
    int32_t pitch = 99;
    Rectf rect{99, 99, 99, 99};
    float advance = 99.0f;
    // The columns of each row, without the padding after them.
    std::vector<uint8_t> pixels;
};

Glyph Render(Font& font, int32_t code, int32_t size = 16, int32_t style = 0)
{
    Glyph glyph;
    const uint8_t* bytes = DynamicFont::AddCharacter(font, glyph.width, glyph.height, glyph.pitch, glyph.rect,
                                                     glyph.advance, code, size, style);
    glyph.rendered = bytes != nullptr;
    // Rows start pitch bytes apart, which can be more than width. With 11 columns and a pitch of
    // 12, row 1 is read from byte 12 and the padding byte at 11 is dropped, so glyphs compare by
    // their columns alone.
    if (bytes != nullptr)
        for (uint32_t row = 0; row < glyph.height; ++row)
            glyph.pixels.insert(glyph.pixels.end(), bytes + row * glyph.pitch,
                                bytes + row * glyph.pitch + glyph.width);
    return glyph;
}

class DynamicFontTest : public testing::Test
{
protected:
    static Font* MakeFont(int32_t renderingMode, float fontSize = 16.0f)
    {
        StoredFont stored = DynamicStoredFont(ReadDejaVuFile("DejaVuSans.ttf"), {"DejaVu Sans"});
        stored.renderingMode = renderingMode;
        stored.fontSize = fontSize;
        return LoadStoredFont(stored);
    }
};

TEST_F(DynamicFontTest, ALetterComesWithItsBitmapAndPlacement)
{
    Font* font = MakeFont(0);
    const Glyph glyph = Render(*font, 'A');
    ASSERT_TRUE(glyph.rendered);
    EXPECT_EQ(glyph.width, 11u);
    EXPECT_EQ(glyph.height, 12u);
    EXPECT_EQ(glyph.pitch, 11);
    EXPECT_EQ(glyph.rect.x, 0.0f);
    // The height is negative: the rectangle runs from y -3 to -15, with the same 11 by 12 extent
    // as the bitmap.
    EXPECT_EQ(glyph.rect.y, -3.0f);
    EXPECT_EQ(glyph.rect.width, 11.0f);
    EXPECT_EQ(glyph.rect.height, -12.0f);
    EXPECT_EQ(glyph.advance, 11.0f);
    // Anti-aliased: some coverage between none and full.
    int partial = 0;
    for (uint8_t pixel : glyph.pixels)
        partial += pixel > 0 && pixel < 255 ? 1 : 0;
    EXPECT_GT(partial, 0);

    // Synthesised bold and italic widen the bitmap, not the advance.
    const Glyph styled = Render(*font, 'A', 16, 3);
    // Style 3 is bold (1) and italic (2) together. The bitmap grows from 11 to 14 columns while
    // the 12 rows stay.
    EXPECT_EQ(styled.width, 14u);
    EXPECT_EQ(styled.height, 12u);
    EXPECT_EQ(styled.advance, 11.0f);

    // Size 0 is the font's own.
    const Glyph defaultSize = Render(*font, 'A', 0);
    EXPECT_EQ(defaultSize.pixels, glyph.pixels);
    DestroyFont(font);
}

TEST_F(DynamicFontTest, ASpaceHasNoBitmapButItsPlacementIsWritten)
{
    for (int32_t mode : {0, 1})
    {
        SCOPED_TRACE(mode);
        Font* font = MakeFont(mode);
        const Glyph space = Render(*font, ' ');
        // A null bitmap is not a refusal here: the starting 99s are replaced by a zero size and a
        // real advance of 5.
        EXPECT_FALSE(space.rendered);
        EXPECT_EQ(space.width, 0u);
        EXPECT_EQ(space.height, 0u);
        EXPECT_EQ(space.rect.width, 0.0f);
        EXPECT_EQ(space.advance, 5.0f);
        DestroyFont(font);
    }
}

TEST_F(DynamicFontTest, MonochromeGlyphsAreConvertedToNoneAndFullCoverage)
{
    Font* font = MakeFont(2);
    for (int32_t code : {'A', 'g', '@', ' '})
    {
        SCOPED_TRACE(code);
        const Glyph glyph = Render(*font, code);
        // In mode 2 the space counts as rendered too, unlike in modes 0 and 1.
        ASSERT_TRUE(glyph.rendered);
        // Rows are padded to a multiple of four bytes, so the pitch can differ from the width.
        EXPECT_EQ(glyph.pitch % 4, 0);
        for (uint8_t pixel : glyph.pixels)
            EXPECT_TRUE(pixel == 0 || pixel == 255) << int(pixel);
    }
    const Glyph space = Render(*font, ' ');
    // The space comes as a bitmap of one pixel, not as an empty one.
    EXPECT_EQ(space.width, 1u);
    EXPECT_EQ(space.height, 1u);
    DestroyFont(font);
}

TEST_F(DynamicFontTest, AnUnknownRenderingModeLogsForEachGlyphAndRendersAsModeZero)
{
    Font* plain = MakeFont(0);
    Font* unknown = MakeFont(7);
    LogCapture log;
    const Glyph a = Render(*unknown, 'A');
    const Glyph b = Render(*unknown, 'B');
    // Two glyphs give two messages. This is checked before the plain font renders, and the capture
    // began after both fonts had loaded.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>(2, "Unknown font rendering mode.")));
    EXPECT_EQ(a.pixels, Render(*plain, 'A').pixels);
    EXPECT_EQ(b.pixels, Render(*plain, 'B').pixels);
    DestroyFont(unknown);
    DestroyFont(plain);
}

TEST_F(DynamicFontTest, SizesOutsideOneTo4096AndMissingCharactersLeaveTheOutputsAlone)
{
    Font* sized = MakeFont(0);
    Font* sizeless = MakeFont(0, 0.0f);
    const struct
    {
        Font* font;
        int32_t code;
        // In turn: size 0 on a font whose own size is also 0, a negative size, one above the upper
        // limit, and a valid size with a character DejaVu Sans lacks.
        int32_t size;
    } cases[] = {{sizeless, 'A', 0}, {sized, 'A', -3}, {sized, 'A', 4097}, {sized, 0x4E00, 16}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.size);
        const Glyph glyph = Render(*c.font, c.code, c.size);
        EXPECT_FALSE(glyph.rendered);
        EXPECT_EQ(glyph.width, 99u);
        EXPECT_EQ(glyph.advance, 99.0f);
    }
    // The upper limit itself is accepted.
    EXPECT_TRUE(Render(*sized, 'A', 4096).rendered);
    // This check takes only the code, no font: codes from 32 up pass, whatever a face holds.
    EXPECT_FALSE(DynamicFont::HasCharacter(31));
    EXPECT_TRUE(DynamicFont::HasCharacter(32));
    DestroyFont(sizeless);
    DestroyFont(sized);
}
} // namespace

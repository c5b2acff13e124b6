// The dynamic glyph texture: the corner packer, the shaping and records of placed glyphs,
// the requests with their rich-text formats, the refill that keeps this frame's glyphs and
// the growth up to the device's limit. Glyph bitmaps of chosen shapes come from a stand-in
// renderer; the device records the sub-image uploads.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Fonts/FontContext.h"
#include "Runtime/Graphics/Fonts/FreeType/DynamicFont.h"
#include "Runtime/Graphics/Fonts/Testing/FontTestSupport.h"
#include "Runtime/Graphics/Fonts/TextMesh.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/Texture2D.h"

namespace
{
struct FakeGlyph
{
    uint32_t width = 0;
    uint32_t height = 0;
    int32_t pitch = 0;
    float advance = 0.0f;
    // Byte (column i, row j) is i + 16 j + 1 unless empty (a space).
    bool empty = false;
};

// The arguments of one render call, kept in call order so that tests can check what was rendered,
// how often and in which style.
struct AskedGlyph
{
    int32_t code;
    int32_t size;
    int32_t style;
};

// These are globals because the hook is a plain function pointer and cannot carry a fixture. SetUp
// clears the shapes and the call list before each test.
std::map<int32_t, FakeGlyph> g_Glyphs;
std::vector<AskedGlyph> g_Asked;
std::vector<uint8_t> g_Bitmap;

// Gives neighbouring pixels different values, so a shifted or reflected copy shows: (2, 1) is 2 +
// 16 + 1 = 19. Values are distinct for glyphs up to 15 rows and 16 columns; (15, 15) reaches 256
// and wraps to 0.
uint8_t FakeByte(uint32_t i, uint32_t j)
{
    return static_cast<uint8_t>(i + 16 * j + 1);
}

// Stands in for the FreeType renderer. A code without an entry is 8 x 12 with advance 9, which is
// why the tests can place 'a' or 'b' without describing them. The returned pointer refers to the
// shared bitmap, so the next call overwrites what it points to.
const uint8_t* FakeAddCharacter(Font&, uint32_t& width, uint32_t& height, int32_t& pitch, Rectf& rect,
                                float& advance, int32_t code, int32_t size, int32_t style)
{
    g_Asked.push_back(AskedGlyph{code, size, style});
    const auto found = g_Glyphs.find(code);
    const FakeGlyph glyph = found != g_Glyphs.end() ? found->second : FakeGlyph{8, 12, 8, 9.0f, false};
    width = glyph.width;
    height = glyph.height;
    pitch = glyph.pitch;
    advance = glyph.advance;
    rect = Rectf{1.0f, 2.0f, static_cast<float>(glyph.width), -static_cast<float>(glyph.height)};
    // The metrics are already filled in at this point, so a glyph without pixels still has its
    // advance.
    if (glyph.empty)
        return nullptr;
    // Bytes beyond the width keep the filler 0xEE (238). The 11 x 12 glyph of the repacking test
    // reaches at most 10 + 176 + 1 = 187, so a copied filler byte cannot pass for a pixel there.
    g_Bitmap.assign(static_cast<size_t>(glyph.pitch) * glyph.height, 0xEE);
    for (uint32_t j = 0; j < glyph.height; ++j)
        for (uint32_t i = 0; i < glyph.width; ++i)
            g_Bitmap[j * glyph.pitch + i] = FakeByte(i, j);
    return g_Bitmap.data();
}

// One recorded upload. It holds its own copy of the bytes, so it stays readable after the caller's
// buffer is reused.
struct SubUpload
{
    int32_t x, y, width, height;
    std::vector<uint8_t> bytes;
};

class SubUploadDevice : public NullGfxDevice
{
public:
    // Passes the call on to the null device first, then checks the format and records the upload.
    // Every glyph upload and every clearing upload of these tests goes through the Alpha8 check.
    void UploadTextureSubData2D(TextureID texture, const uint8_t* srcData, size_t srcSize, int32_t mipLevel,
                                int32_t x, int32_t y, int32_t width, int32_t height, TextureFormat format,
                                int32_t colorSpace) override
    {
        NullGfxDevice::UploadTextureSubData2D(texture, srcData, srcSize, mipLevel, x, y, width, height,
                                              format, colorSpace);
        EXPECT_EQ(format, kTexFormatAlpha8);
        uploads.push_back(SubUpload{x, y, width, height, std::vector<uint8_t>(srcData, srcData + srcSize)});
    }
    std::vector<SubUpload> uploads;
};

// Widens each char to one UTF-16 unit, which is correct for ASCII text.
std::u16string Text(const char* ascii)
{
    std::u16string text;
    for (const char* c = ascii; *c != 0; ++c)
        text.push_back(static_cast<char16_t>(*c));
    return text;
}

class GlyphTextureTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The graphics caps are global and tests lower the texture limit, so they are saved here
        // and put back in TearDown.
        m_SavedCaps = GetGraphicsCaps();
        GetGraphicsCaps().maxTextureSize = 8192;
        // The device is installed before the texture is created, so whatever the texture does on
        // the device reaches the recorder.
        SetGfxDevice(&device);
        g_Glyphs.clear();
        g_Asked.clear();
        texture = static_cast<Texture2D*>(
            CreateObjectOfClass(ClassID::Texture2D, 0, kMemTexture, kCreateObjectDefault));
        texture->Reset();
    }
    void TearDown() override
    {
        // A test that destroys its font inside a loop sets the pointer to null, which keeps this
        // from destroying it twice. The font goes before its texture, and the device is
        // uninstalled last because it is a member of the fixture.
        if (font != nullptr)
            DestroyFont(font);
        DeleteObject(texture);
        SetGfxDevice(nullptr);
        GetGraphicsCaps() = m_SavedCaps;
    }

    // A dynamic font on the texture; m_FontSize 16, padding 0, spacing 1 unless changed.
    Font* MakeFont(float fontSize = 16.0f, int32_t padding = 0, uint32_t defaultStyle = 0)
    {
        StoredFont stored = DynamicStoredFont(ReadDejaVuFile("DejaVuSans.ttf"), {"DejaVu Sans"});
        stored.texture = texture->GetInstanceID();
        stored.fontSize = fontSize;
        stored.characterPadding = padding;
        stored.characterSpacing = 1;
        stored.defaultStyle = defaultStyle;
        font = LoadStoredFont(stored);
        // Drops the uploads made while the font loaded, so tests count from zero.
        device.uploads.clear();
        return font;
    }

    // Size 0 stands for the font's own size. The result is false when the text could not be
    // placed.
    bool Request(const std::u16string& text, int32_t size = 0, int32_t style = 0,
                 const RichTextTagList& tags = RichTextTagList())
    {
        return font->RequestCharactersForText(reinterpret_cast<const uint16_t*>(text.data()),
                                              static_cast<int32_t>(text.size()), size, style, tags);
    }

    SubUploadDevice device;
    Texture2D* texture = nullptr;
    Font* font = nullptr;
    ScopedHookOverride<GlyphRenderHooks> hooks{GlyphRenderHooks{&FakeAddCharacter}};

private:
    GraphicsCaps m_SavedCaps;
};

TEST_F(GlyphTextureTest, RectanglesAreFreeInsideTheCellAndAwayFromPlacedOnes)
{
    MakeFont();
    font->SetPackingForTests(128, 0, 1);
    // The 9 x 9 glyph grows by one texel of spacing to 10 x 10 and covers columns and rows 0 to 9.
    g_Glyphs['a'] = FakeGlyph{9, 9, 9, 1.0f, false};
    ASSERT_TRUE(font->PlaceCharacterInTexture('a', 0, 0)); // (0, 0) as 10 x 10
    struct Case
    {
        int32_t x, y, w, h;
        bool free;
    };
    // Touching edges do not count as overlap. The last two cases break the cell's bounds in the
    // other ways: 119 + 10 = 129 rows, and a negative x.
    const Case cases[] = {
        {10, 0, 5, 5, true},     // touches the placed one on its right
        {0, 10, 5, 5, true},     // touches it below
        {9, 9, 5, 5, false},     // overlaps its corner texel
        {118, 20, 10, 5, true},  // x + w = cell
        {119, 20, 10, 5, false}, // x + w = cell + 1
        {20, 119, 5, 10, false}, {-1, 20, 5, 5, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << ", " << c.w << " x " << c.h);
        EXPECT_EQ(font->IsPackingRectFree(c.x, c.y, c.w, c.h), c.free);
    }
}

TEST_F(GlyphTextureTest, GlyphsFillACellFromItsCornerAlongTheDiagonal)
{
    MakeFont();
    ASSERT_EQ(font->GetCellSize(), 128u);
    // The default 8 x 12 glyph takes 9 x 13 with its spacing. The corner it used is replaced by
    // two: one to its right at (9, 0) and one below it at (0, 13).
    ASSERT_TRUE(font->PlaceCharacterInTexture('a', 0, 0));
    ASSERT_EQ(font->GetPlacedRects().size(), 1u);
    EXPECT_EQ(font->GetPlacedRects()[0].x, 0);
    EXPECT_EQ(font->GetPlacedRects()[0].y, 0);
    EXPECT_EQ(font->GetPlacedRects()[0].width, 9);
    EXPECT_EQ(font->GetPlacedRects()[0].height, 13);
    const auto& corners = font->GetFreeCorners();
    ASSERT_EQ(corners.size(), 2u);
    EXPECT_EQ(corners[0].x, 9);
    EXPECT_EQ(corners[0].y, 0);
    EXPECT_EQ(corners[1].x, 0);
    EXPECT_EQ(corners[1].y, 13);

    // The next glyph takes (9, 0), the first of the two corners and the one with the smaller x +
    // y: 9 against 13.
    ASSERT_TRUE(font->PlaceCharacterInTexture('b', 0, 0));
    EXPECT_EQ(font->GetPlacedRects()[1].x, 9);
    EXPECT_EQ(font->GetPlacedRects()[1].y, 0);
}

TEST_F(GlyphTextureTest, AFoundCornerSlidesTowardsTheOriginButStopsAtColumnAndRowOne)
{
    MakeFont();
    struct Case
    {
        Font::PackPoint found, placed;
    };
    // A coordinate of 0 stays 0, and a larger one moves down to 1. The cell is empty, so it is the
    // rule itself that stops the slide at 1 and not another glyph.
    const Case cases[] = {{{5, 3}, {1, 1}}, {{0, 7}, {0, 1}}, {{6, 0}, {1, 0}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.found.x << ", " << c.found.y);
        // The reset removes the previous case's glyph, which would otherwise block the slide. The
        // found point is then the one corner on offer.
        font->ResetCellPacking();
        font->SetFreeCornersForTests({c.found});
        ASSERT_TRUE(font->PlaceCharacterInTexture('a', 0, 0));
        EXPECT_EQ(font->GetPlacedRects().back().x, c.placed.x);
        EXPECT_EQ(font->GetPlacedRects().back().y, c.placed.y);
    }
}

TEST_F(GlyphTextureTest, CellsRunRowByRowAndAFullLastCellRefusesTheGlyph)
{
    MakeFont();
    // 127 plus one texel of spacing is 128, so each glyph fills a whole cell and the 256 x 256
    // texture holds four.
    g_Glyphs['a'] = FakeGlyph{127, 127, 127, 1.0f, false};
    const int32_t origins[][2] = {{0, 0}, {128, 0}, {0, 128}, {128, 128}};
    for (const auto& origin : origins)
    {
        ASSERT_TRUE(font->PlaceCharacterInTexture('a', 0, 0));
        ASSERT_FALSE(device.uploads.empty());
        EXPECT_EQ(device.uploads.back().x, origin[0]);
        EXPECT_EQ(device.uploads.back().y, origin[1]);
    }
    // The fourth glyph sits in the last cell, index 3. The fifth finds neither room there nor a
    // cell to move on to, so it is refused.
    EXPECT_EQ(font->GetCellIndex(), 3u);
    EXPECT_FALSE(font->PlaceCharacterInTexture('a', 0, 0));
}

TEST_F(GlyphTextureTest, TheRebuildSizesTheCellFromTheFontSize)
{
    const struct
    {
        float fontSize;
        uint32_t cell;
    } cases[] = {{16.0f, 128u}, {0.0f, 1u}, {100.0f, 256u}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fontSize);
        // Loading the font is enough to size the cell, with no explicit rebuild. A font size of 0
        // gives a cell of 1 texel, in which the default glyph does not fit.
        MakeFont(c.fontSize);
        EXPECT_EQ(font->GetCellSize(), c.cell);
        EXPECT_EQ(texture->GetDataWidth(), 256);
        EXPECT_EQ(texture->GetTextureFormat(), kTexFormatAlpha8);
        DestroyFont(font);
        // Cleared so that TearDown does not destroy the font again.
        font = nullptr;
    }
}

TEST_F(GlyphTextureTest, TheRebuildClearsTheWholeTextureInOneUpload)
{
    MakeFont();
    // MakeFont emptied the list, so the single upload comes from this call. It covers the full 256
    // x 256 area and all of its 65536 bytes are zero.
    ASSERT_TRUE(font->RebuildDynamicTexture());
    ASSERT_EQ(device.uploads.size(), 1u);
    EXPECT_EQ(device.uploads[0].width, 256);
    EXPECT_EQ(device.uploads[0].height, 256);
    EXPECT_EQ(std::count(device.uploads[0].bytes.begin(), device.uploads[0].bytes.end(), 0), 256 * 256);
    EXPECT_FALSE(texture->GetIsReadable());
}

TEST_F(GlyphTextureTest, EnlargementsDoubleTheShorterSide)
{
    MakeFont();
    // Equal sides grow in height first, so the texture is either square or twice as tall as wide.
    const uint32_t sizes[][2] = {{256, 512}, {512, 512}, {512, 1024}, {1024, 1024}};
    for (const auto& size : sizes)
    {
        font->EnlargeDynamicTexture(16);
        EXPECT_EQ(font->GetGlyphTextureWidth(), size[0]);
        EXPECT_EQ(font->GetGlyphTextureHeight(), size[1]);
        EXPECT_EQ(font->GetCellSize(), 128u);
    }
    // The enlargements are checked on the font's own sizes; the texture object is checked once the
    // rebuild has applied them.
    ASSERT_TRUE(font->RebuildDynamicTexture());
    EXPECT_EQ(texture->GetDataWidth(), 1024);
    EXPECT_EQ(texture->GetDataHeight(), 1024);
}

TEST_F(GlyphTextureTest, ASizeBeyondTheLimitIsClampedAndTheTextureIsStillRebuiltAtTheLimit)
{
    GetGraphicsCaps().maxTextureSize = 2048;
    MakeFont();
    // The sides run 256 x 512, 512 x 512, 512 x 1024, 1024 x 1024, 1024 x 2048, 2048 x 2048 and
    // 2048 x 4096. The seventh step is the first one past the limit of 2048.
    for (int i = 0; i < 7; ++i)
        font->EnlargeDynamicTexture(16); // 2048 x 4096
    // Gives the failing rebuild a glyph to discard, so the empty lists checked below mean
    // something.
    ASSERT_TRUE(font->PlaceCharacterInTexture('a', 0, 0));
    LogCapture log;
    // The rebuild reports failure and still leaves the font usable: the size is clamped, the
    // texture matches it and the packing starts over.
    EXPECT_FALSE(font->RebuildDynamicTexture());
    EXPECT_TRUE(
        log.Has("Failed to generate dynamic font texture, because all the needed characters do not fit "
                "onto a single texture. Try using less text or a smaller font size."));
    EXPECT_EQ(font->GetGlyphTextureWidth(), 2048u);
    EXPECT_EQ(font->GetGlyphTextureHeight(), 2048u);
    // The next request packs into a texture of the size the packer believes in.
    EXPECT_EQ(texture->GetDataWidth(), 2048);
    EXPECT_EQ(texture->GetDataHeight(), 2048);
    EXPECT_TRUE(font->GetPlacedRects().empty());
    EXPECT_EQ(font->GetCellIndex(), 0u);
    EXPECT_TRUE(font->GetCharacterRects().empty());
}

TEST_F(GlyphTextureTest, AWideGlyphIsStoredReflectedAcrossItsAntiDiagonal)
{
    MakeFont();
    g_Glyphs['w'] = FakeGlyph{10, 6, 10, 11.0f, false};
    ASSERT_TRUE(font->PlaceCharacterInTexture('w', 0, 0));
    ASSERT_EQ(device.uploads.size(), 1u);
    const SubUpload& upload = device.uploads[0];
    EXPECT_EQ(upload.width, 6);
    EXPECT_EQ(upload.height, 10);
    // Column and row swap places and both run backwards. Pixel (0, 0), value 1, ends up last at
    // index 9 * 6 + 5 = 59, while pixel (9, 5), value 90, comes first at index 0.
    for (uint32_t j = 0; j < 6; ++j)
        for (uint32_t i = 0; i < 10; ++i)
            EXPECT_EQ(upload.bytes[(9 - i) * 6 + (5 - j)], FakeByte(i, j)) << i << ", " << j;
    const CharacterInfo& record = font->GetCharacterRects().back();
    EXPECT_TRUE(record.flipped);
    // The texture rectangle has the stored shape, 6 x 10, not the rendered one of 10 x 6. Its
    // height is negative, as for an upright glyph.
    EXPECT_EQ(record.uv.width, 6.0f / 256.0f);
    EXPECT_EQ(record.uv.height, -10.0f / 256.0f);
}

TEST_F(GlyphTextureTest, RowsWiderThanTheGlyphAreRepackedAndPaddingCentresTheGlyph)
{
    // Padding moves the upload but is part of the record. With padding 2 the 11 x 12 bitmap is
    // uploaded at (2, 2), while the record covers 15 x 16 from the origin. The quad grows by the
    // same border: x goes from 1 to -1 and y from 2 to 4.
    const struct
    {
        int32_t padding;
        int32_t x, y;
        Rectf uv, vert;
    } cases[] = {
        {0, 0, 0, {0.0f, 12.0f / 256, 11.0f / 256, -12.0f / 256}, {1.0f, 2.0f, 11.0f, -12.0f}},
        {2, 2, 2, {0.0f, 16.0f / 256, 15.0f / 256, -16.0f / 256}, {-1.0f, 4.0f, 15.0f, -16.0f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.padding);
        MakeFont(16.0f, c.padding);
        // Width 11 with pitch 12 leaves one filler byte per row. The upload must hold 132 bytes,
        // not 144.
        g_Glyphs['g'] = FakeGlyph{11, 12, 12, 11.0f, false};
        ASSERT_TRUE(font->PlaceCharacterInTexture('g', 0, 0));
        ASSERT_EQ(device.uploads.size(), 1u);
        const SubUpload& upload = device.uploads[0];
        EXPECT_EQ(upload.x, c.x);
        EXPECT_EQ(upload.y, c.y);
        EXPECT_EQ(upload.width, 11);
        ASSERT_EQ(upload.bytes.size(), 11u * 12u);
        for (uint32_t j = 0; j < 12; ++j)
            for (uint32_t i = 0; i < 11; ++i)
                ASSERT_EQ(upload.bytes[j * 11 + i], FakeByte(i, j));
        const CharacterInfo& record = font->GetCharacterRects().back();
        EXPECT_FALSE(record.flipped);
        EXPECT_EQ(record.uv.x, c.uv.x);
        EXPECT_EQ(record.uv.y, c.uv.y);
        EXPECT_EQ(record.uv.width, c.uv.width);
        EXPECT_EQ(record.uv.height, c.uv.height);
        EXPECT_EQ(record.vert.x, c.vert.x);
        EXPECT_EQ(record.vert.y, c.vert.y);
        EXPECT_EQ(record.vert.width, c.vert.width);
        EXPECT_EQ(record.vert.height, c.vert.height);
        DestroyFont(font);
        font = nullptr;
    }
}

TEST_F(GlyphTextureTest, ASpaceUploadsNothingButReservesItsSquare)
{
    MakeFont(16.0f, 2);
    g_Glyphs[' '] = FakeGlyph{0, 0, 0, 5.0f, true};
    ASSERT_TRUE(Request(Text(" ")));
    EXPECT_TRUE(device.uploads.empty());
    ASSERT_EQ(font->GetPlacedRects().size(), 1u);
    // Two texels of padding on either side plus one of spacing: 0 + 2 * 2 + 1 = 5.
    EXPECT_EQ(font->GetPlacedRects()[0].width, 5);
    EXPECT_EQ(font->GetPlacedRects()[0].height, 5);
    EXPECT_EQ(font->GetCharacterAdvance(' ', 0, 0), 5.0f);
}

TEST_F(GlyphTextureTest, RequestsRecordEachKeyOnceAndNeverPlaceControlCodes)
{
    MakeFont(16.0f, 0, 1);
    ASSERT_TRUE(Request(Text("A")));
    // Size 16 is the font's own size, so this is the same key as size 0 above and needs neither a
    // second record nor a second render.
    ASSERT_TRUE(Request(Text("A"), 16));
    std::u16string controls;
    for (char16_t code = 0; code < 32; ++code)
        controls.push_back(code);
    // The text begins with code 0, which does not end it because the length is passed along.
    ASSERT_TRUE(Request(controls));
    ASSERT_EQ(font->GetCharacterRects().size(), 1u);
    EXPECT_EQ(font->GetCharacterRects()[0].size, 0);
    // The default style renders bold; the record keeps the style asked for.
    EXPECT_EQ(font->GetCharacterRects()[0].style, 0);
    ASSERT_EQ(g_Asked.size(), 1u);
    EXPECT_EQ(g_Asked[0].style, 1);
}

TEST_F(GlyphTextureTest, TagsSkipTheirOwnUnitsAndSetTheStylesOfTheRest)
{
    MakeFont();
    RichTextTag bold;
    bold.flags = RichTextTag::kBold;
    bold.start = 0;
    bold.length = 3;
    RichTextTag closing;
    closing.flags = RichTextTag::kClosing;
    closing.start = 5;
    closing.length = 4;
    RichTextTag extraClosing = closing;
    extraClosing.start = 10;
    extraClosing.length = -3; // counts as none
    // "<b>ab</b>cd": 'a', 'b' bold, then 'c', 'd' plain; the extra closing tag at 10 ("d")
    // leaves the base format.
    ASSERT_TRUE(Request(Text("<b>ab</b>cd"), 0, 0, RichTextTagList{bold, closing, extraClosing}));
    // The tags cover units 0 to 2 and 5 to 8, so the letters sit at 3, 4, 9 and 10. The extra
    // closing tag starts on 'd' itself; with a length of none it skips nothing and 'd' is still
    // rendered.
    std::string asked;
    for (const AskedGlyph& glyph : g_Asked)
        asked += std::string(1, static_cast<char>(glyph.code)) + std::to_string(glyph.style);
    EXPECT_EQ(asked, "a1b1c0d0");
}

TEST_F(GlyphTextureTest, ATagLongerThanTheTextEndsIt)
{
    MakeFont();
    RichTextTag size;
    size.flags = RichTextTag::kSize;
    size.start = 1;
    size.length = 1000;
    // The tag starts at unit 1 and reaches far past the end, so 'b' is swallowed and 'a' is the
    // one character rendered.
    ASSERT_TRUE(Request(Text("ab"), 0, 0, RichTextTagList{size}));
    ASSERT_EQ(g_Asked.size(), 1u);
    EXPECT_EQ(g_Asked[0].code, 'a');
}

class GlyphTextureRefillTest : public GlyphTextureTest
{
protected:
    // Four glyphs that each fill a 128 cell of the 256 x 256 texture.
    void UseCellSizedGlyphs()
    {
        for (char code = 'a'; code <= 'z'; ++code)
            g_Glyphs[code] = FakeGlyph{127, 127, 127, 1.0f, false};
    }
    // Lists the records in the font's order. A record's index is the character code less the ASCII
    // start offset, so the offset is added back to get letters.
    std::string RecordCodes(int32_t offset = 0) const
    {
        std::string codes;
        for (const CharacterInfo& record : font->GetCharacterRects())
            codes.push_back(static_cast<char>(record.index + offset));
        return codes;
    }
};

TEST_F(GlyphTextureRefillTest, AFullTextureIsRefilledWithThisFramesGlyphsAndTheTextMeshesAreRebuilt)
{
    // Both offsets have to give the same letters. With 32, a refill that took the stored index for
    // a character code would render the wrong ones.
    for (int32_t offset : {0, 32})
    {
        SCOPED_TRACE(offset);
        MakeFont();
        font->SetAsciiStartOffset(offset);
        UseCellSizedGlyphs();
        TextMesh* textMesh = static_cast<TextMesh*>(
            CreateObjectOfClass(ClassID::TextMesh, 0, kMemBaseObject, kCreateObjectDefault));
        // Fills all four cells in the first frame, so the later request for 'e' finds no room.
        ASSERT_TRUE(Request(Text("abcd")));
        AdvanceFontFrameCounter();
        ASSERT_TRUE(Request(Text("bc"))); // cached: stamped in this frame
        const int32_t rebuilds = Font::GetDynamicTextureRebuildCount();
        const int32_t meshes = TextMesh::GetApplyToMeshCount();
        g_Asked.clear();
        ASSERT_TRUE(Request(Text("e")));
        EXPECT_EQ(Font::GetDynamicTextureRebuildCount(), rebuilds + 1);
        EXPECT_EQ(TextMesh::GetApplyToMeshCount(), meshes + 1);
        // 'a' and 'd' were last used in the previous frame and are dropped. The requested 'e'
        // comes first, followed by 'b' and 'c', which this frame used.
        EXPECT_EQ(RecordCodes(offset), "ebc");
        // The refill renders the same characters, whatever the ASCII start offset.
        std::string asked;
        for (const AskedGlyph& glyph : g_Asked)
            asked.push_back(static_cast<char>(glyph.code));
        // The first 'e' is the attempt that found the texture full. The refill then renders 'e'
        // again, followed by 'b' and 'c'.
        EXPECT_EQ(asked, "eebc");
        // Three glyphs fit into four cells after the refill, so the texture does not grow.
        EXPECT_EQ(font->GetGlyphTextureWidth(), 256u);
        DeleteObject(textMesh);
        DestroyFont(font);
        font = nullptr;
    }
}

TEST_F(GlyphTextureRefillTest, ATextThatDoesNotFitAfterARefillGrowsTheTexture)
{
    MakeFont();
    UseCellSizedGlyphs();
    const int32_t rebuilds = Font::GetDynamicTextureRebuildCount();
    // All five glyphs belong to this frame, so a refill cannot drop any and four cells are still
    // too few. Doubling the height gives eight cells.
    ASSERT_TRUE(Request(Text("abcde")));
    // The refill, then one enlargement to 256 x 512.
    EXPECT_EQ(Font::GetDynamicTextureRebuildCount(), rebuilds + 2);
    EXPECT_EQ(font->GetGlyphTextureWidth(), 256u);
    EXPECT_EQ(font->GetGlyphTextureHeight(), 512u);
    EXPECT_EQ(texture->GetDataHeight(), 512);
    EXPECT_EQ(RecordCodes(), "abcde");
}

TEST_F(GlyphTextureRefillTest, ATextBeyondTheLimitFailsAfterTheError)
{
    // With the limit at the initial size there is no room to grow, so the fifth glyph cannot be
    // placed. The limit is set before the font is loaded.
    GetGraphicsCaps().maxTextureSize = 256;
    MakeFont();
    UseCellSizedGlyphs();
    LogCapture log;
    EXPECT_FALSE(Request(Text("abcde")));
    EXPECT_EQ(
        log.Count("Failed to generate dynamic font texture, because all the needed characters do not fit "
                  "onto a single texture. Try using less text or a smaller font size."),
        1);
    EXPECT_EQ(font->GetGlyphTextureWidth(), 256u);
    EXPECT_EQ(font->GetGlyphTextureHeight(), 256u);
    // The texture is usable again at the limit.
    EXPECT_TRUE(Request(Text("a")));
}

TEST_F(GlyphTextureRefillTest, ASizeTagSetsTheCellOfTheNextEnlargement)
{
    MakeFont(0.0f); // cell 1: nothing fits until an enlargement
    ASSERT_EQ(font->GetCellSize(), 1u);
    RichTextTag size;
    size.flags = RichTextTag::kSize;
    size.format.size = 24;
    // The cell grows to 128 although the font's own size is 0, so the enlargement worked from the
    // tag's size of 24. The record keeps that size too.
    ASSERT_TRUE(Request(Text("a"), 0, 0, RichTextTagList{size}));
    EXPECT_EQ(font->GetCellSize(), 128u);
    EXPECT_EQ(font->GetCharacterRects().size(), 1u);
    EXPECT_EQ(font->GetCharacterRects()[0].size, 24);
}

TEST(RichTextTagTest, ClosingTagsRestoreTheFormatBelowAndNeverTheBase)
{
    RichTextFormatStack stack;
    // The bottom entry is the base format, which the caller pushes before applying tags.
    stack.push_back(RichTextFormat{});
    RichTextTag tag;
    tag.flags = RichTextTag::kBold | RichTextTag::kItalic | RichTextTag::kColor | RichTextTag::kSize;
    tag.format.color = 0x11223344u;
    tag.format.size = 24;
    tag.format.material = 7; // not flagged: kept from below
    // An opening tag pushes a copy of the top entry with the flagged fields replaced. Bold and
    // italic combine to style 3, and the material stays 0.
    ApplyRichTextTag(stack, tag);
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(stack.back().style, 3);
    EXPECT_EQ(stack.back().color, 0x11223344u);
    EXPECT_EQ(stack.back().size, 24);
    EXPECT_EQ(stack.back().material, 0);
    RichTextTag closing;
    closing.flags = RichTextTag::kClosing;
    ApplyRichTextTag(stack, closing);
    // The first closing tag removes the pushed format. The second finds the base alone and leaves
    // it, so the stack does not run empty.
    ApplyRichTextTag(stack, closing);
    ASSERT_EQ(stack.size(), 1u);
    EXPECT_EQ(stack.back().style, 0);
}
} // namespace

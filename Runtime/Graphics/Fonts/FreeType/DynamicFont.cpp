/*
 * Turns a character code into coverage bytes and a placement. A request passes a size check and a
 * face lookup, then sets a transform and a pixel size on the face found, loads and rasterises the
 * glyph, and converts the result when it is not 8-bit gray. Faces and the conversion bitmap
 * outlive the call, so whatever one request sets on them is still there for the next.
 */
#include "Runtime/Graphics/Fonts/FreeType/DynamicFont.h"

#include <cmath>

#include "Runtime/Graphics/Fonts/Font.h"
#include "Runtime/Graphics/Fonts/FreeType/FontEngine.h"
#include "Runtime/Loading/BuiltinResources.h"

namespace
{
// Beyond this a glyph could not fit the largest glyph texture anyway.
constexpr int32_t kLargestGlyphSize = 4096;

constexpr FT_Fixed kFixedOne = 0x10000;
// Synthesised bold widens by a quarter, synthesised italic slants right by a quarter of the
// height; neither changes the advance.
constexpr FT_Fixed kSynthesisedBoldWidth = 0x14000;
constexpr FT_Fixed kSynthesisedItalicSlant = 0x4000;

FT_Matrix SynthesisTransform(FT_Face face, int32_t style)
{
    // Only what the face lacks is synthesised: bold and italic asked of a face flagged italic
    // gives the widening without the slant, so the italic is not slanted twice.
    const bool bold = (style & kFontStyleBold) != 0 && (face->style_flags & FT_STYLE_FLAG_BOLD) == 0;
    const bool italic = (style & kFontStyleItalic) != 0 && (face->style_flags & FT_STYLE_FLAG_ITALIC) == 0;
    // With both effects the point (8, 12) moves to x = 8 * 1.25 + 12 * 0.25 = 13 and keeps y = 12;
    // points on the baseline are never slanted.
    return FT_Matrix{bold ? kSynthesisedBoldWidth : kFixedOne, italic ? kSynthesisedItalicSlant : 0, 0,
                     kFixedOne};
}

// The last resort: the built-in "Arial.ttf" font's faces, for the requesting font's names.
FT_Face FindFaceInBuiltinFont(const Font& font, int32_t style, uint32_t code)
{
    Object* object = GetBuiltinResourceTable().GetResource(ClassID::Font, "Arial.ttf");
    if (object == nullptr)
        return nullptr;
    Font& builtin = static_cast<Font&>(*object);
    // Only the names come from the requesting font; the cache and the fallbacks are the built-in
    // font's.
    return FindFaceForCharacter(builtin.GetFaceCache(), font.GetFontNames(), builtin.GetFallbackFonts(),
                                style, code);
}

// The bitmap in 8 bits per pixel, rows padded to 4 bytes, coverage 0 to 255; null when it
// cannot be converted.
const FT_Bitmap* ConvertToGray(const FT_Bitmap& source)
{
    FontEngineGlobals* globals = GetFontEngineGlobals();
    if (globals == nullptr)
        return nullptr;
    FT_Bitmap& converted = globals->conversionBitmap;
    if (!globals->conversionBitmapInitialised)
    {
        // Done once per engine run: a second init would zero the descriptor and lose the buffer
        // that earlier conversions left in it.
        FT_Bitmap_Init(&converted);
        globals->conversionBitmapInitialised = true;
    }
    if (FT_Bitmap_Convert(globals->library, &source, &converted, 4) != 0)
        return nullptr;
    // Converted pixels hold levels from 0 to num_grays - 1. A 1-bit source has 2 levels and scale
    // 255; with 4 levels the scale is 85 and level 2 becomes 170. The lower bound keeps the
    // divisor from being zero.
    if (converted.num_grays != 256 && converted.num_grays >= 2)
    {
        const float scale = (1.0f / static_cast<float>(converted.num_grays - 1)) * 255.0f;
        // Only the columns of each row: the padding after them is left as the conversion left it.
        for (unsigned row = 0; row < converted.rows; ++row)
        {
            unsigned char* pixel =
                converted.buffer + static_cast<size_t>(row) * static_cast<size_t>(converted.pitch);
            for (unsigned column = 0; column < converted.width; ++column)
                pixel[column] = static_cast<unsigned char>(static_cast<float>(pixel[column]) * scale);
        }
    }
    return &converted;
}
} // namespace

int32_t GetFontRenderModeFlags(int32_t mode)
{
    switch (mode)
    {
    case 0:
    case 3:
        return FT_LOAD_NO_HINTING;
    case 1:
        return FT_LOAD_DEFAULT;
    // The render target sits in bits 16 to 19 of the flags, so this value selects both the hinting
    // and, in AddCharacter, the 1-bit rasteriser.
    case 2:
        return FT_LOAD_TARGET_MONO;
    default:
        LogFontEngineError("Unknown font rendering mode.");
        return FT_LOAD_NO_HINTING;
    }
}

const uint8_t* DynamicFont::AddCharacter(Font& font, uint32_t& width, uint32_t& height, int32_t& pitch,
                                         Rectf& rect, float& advance, int32_t code, int32_t size,
                                         int32_t style)
{
    // Replaced before the range check, so a font whose own size is out of range is refused as
    // well.
    if (size == 0)
        size = font.GetFontSize();
    if (size < 1 || size > kLargestGlyphSize)
        return nullptr;
    const auto character = static_cast<uint32_t>(code);
    FT_Face face = FindFaceForCharacter(font.GetFaceCache(), font.GetFontNames(), font.GetFallbackFonts(),
                                        style, character);
    if (face == nullptr)
        face = FindFaceInBuiltinFont(font, style, character);
    if (face == nullptr)
        return nullptr;

    FT_Matrix transform = SynthesisTransform(face, style);
    // The transform stays on the face after the call, so the identity is set too; otherwise a
    // plain glyph would inherit the slant of an earlier italic one.
    FT_Set_Transform(face, &transform, nullptr);
    // Sizes are in 1/64 point, and at 72 dpi a point is a pixel: size 16 is passed as 1024. Width
    // 0 means the same as the height.
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(static_cast<float>(size) * 64.0f), 72, 72);
    const FT_UInt glyph = FT_Get_Char_Index(face, character);
    // Index 0 is the face's missing-glyph shape, which must not be drawn as if it were the
    // character.
    if (glyph == 0)
        return nullptr;
    const int32_t flags = GetFontRenderModeFlags(font.GetFontRenderingMode());
    if (FT_Load_Glyph(face, glyph, flags) != 0)
        return nullptr;
    FT_GlyphSlot slot = face->glyph;
    // Glyphs stored as bitmaps arrive ready and skip rasterising. For the others the mode comes
    // back out of the flags: 0x20000 gives 2, monochrome, and the other modes' flags give 0,
    // normal gray.
    if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
        FT_Render_Glyph(slot, static_cast<FT_Render_Mode>((flags >> 16) & 15)) != 0)
        return nullptr;
    const FT_Bitmap* bitmap = &slot->bitmap;
    if (bitmap->pixel_mode != FT_PIXEL_MODE_GRAY)
        bitmap = ConvertToGray(*bitmap);
    if (bitmap == nullptr)
        return nullptr;

    width = bitmap->width;
    height = bitmap->rows;
    pitch = bitmap->pitch;
    // The height is negative because the rect runs down from its top edge: top 12, ascent 14 and
    // 10 rows give y = -2 and height -10, so the bottom is at -12.
    rect =
        Rectf{static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top) - font.GetAscent(),
              static_cast<float>(bitmap->width), -static_cast<float>(bitmap->rows)};
    // Taken from the metrics, which FT_Set_Transform leaves alone, unlike slot->advance. In 1/64
    // pixel, 600 is 9.375 and gives 9, while 608 is 9.5 and gives 10.
    advance = std::floor(static_cast<float>(slot->metrics.horiAdvance) / 64.0f + 0.5f);
    // Multiplied in 64 bits so that a large bitmap cannot wrap to 0 and pass for an empty one.
    return static_cast<uint64_t>(bitmap->width) * bitmap->rows != 0 ? bitmap->buffer : nullptr;
}

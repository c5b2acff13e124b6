/*
 * Paints the interface sprites pixel by pixel into one RGBA atlas, adds a bitmap font rendered
 * with FreeType, and encodes pixels as PNG with libpng. BuildGameArt walks the recipe table, lets
 * ShelfPacker find a place for each sprite and calls the recipe's painter for its pixels; the
 * glyphs are packed into a block of their own, which goes into the atlas last. Painters see
 * coordinates local to their sprite, with y growing downwards, and the atlas keeps its top row
 * first; TextureBytes gives the same pixels bottom row first. Failures come back as false, from
 * the building steps with a message.
 */
#include "Tools/GameData/GameArt.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <cmath>

namespace gamedata
{
namespace
{
constexpr int kAtlasSize = 512;
// Clear pixels kept on each side of a rectangle, so neighbours are two apart and filtered sampling
// at one's edge does not pick up the other's colour.
constexpr int kPadding = 1;

// Colour is not multiplied by alpha: a panel's rounded corner keeps its full colour and fades in a
// alone.
struct Colour
{
    uint8_t r, g, b, a;
};

// Places rectangles left to right in rows of the tallest so far.
class ShelfPacker
{
public:
    explicit ShelfPacker(int size) : m_Size(size) {}

    // Gives the position of the rectangle itself, inside its padding; x and y are untouched on
    // failure. In the 512 atlas the first eight recipes take 500 columns and the title makes their
    // row 74 high, so LevelIcon1, which needs 46, starts the next row at (1, 75). Space left at
    // the end of a row is not used again.
    bool Place(int width, int height, int& x, int& y)
    {
        // Without this test a rectangle wider than the area would open a new row and then be
        // placed past the right edge.
        if (width + 2 * kPadding > m_Size)
            return false;
        if (m_X + width + 2 * kPadding > m_Size)
        {
            m_X = 0;
            m_Y += m_RowHeight;
            m_RowHeight = 0;
        }
        // The row change above stays in force when this fails, so a lower rectangle may still fit
        // afterwards.
        if (m_Y + height + 2 * kPadding > m_Size)
            return false;
        x = m_X + kPadding;
        y = m_Y + kPadding;
        m_X += width + 2 * kPadding;
        // The row height includes the padding, so the next row can start right below it.
        m_RowHeight = std::max(m_RowHeight, height + 2 * kPadding);
        return true;
    }

private:
    int m_Size;
    int m_X = 0;
    int m_Y = 0;
    int m_RowHeight = 0;
};

// Overwrites the pixel without blending or a bounds check; the coordinates must come from a
// rectangle that Place accepted. Pixel (2, 1) of a 512 wide atlas starts at byte (512 + 2) * 4 =
// 2056.
void Put(GameArt& art, int x, int y, Colour c)
{
    uint8_t* p = &art.pixels[(static_cast<size_t>(y) * art.width + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

// Expects t in 0..1, where 0 gives a exactly and 1 gives b. The difference is computed as int, so
// falling ranges work too: Mix(230, 40, 0.5) is 135.
uint8_t Mix(uint8_t a, uint8_t b, float t)
{
    return static_cast<uint8_t>(std::lround(a + (b - a) * t));
}

// Coverage of a rounded rectangle's corner at the pixel centre, 0..1.
float RoundedCoverage(int px, int py, int w, int h, float radius)
{
    // The pixel centre is clamped to the rectangle shrunk by the radius; the distance to that
    // point exceeds what the straight sides give only in the corners. Both sides must be at least
    // twice the radius, or the clamp's bounds cross.
    const float cx = std::clamp(px + 0.5f, radius, w - radius);
    const float cy = std::clamp(py + 0.5f, radius, h - radius);
    const float dx = px + 0.5f - cx;
    const float dy = py + 0.5f - cy;
    const float d = std::sqrt(dx * dx + dy * dy);
    // The half added makes the edge a ramp one pixel wide. In a 32 by 32 panel of radius 8, pixel
    // (2, 2) lies 7.78 from the corner's centre and gets 0.72, an alpha of 184; pixel (0, 0) gets
    // 0.
    return std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
}

using Painter = Colour (*)(int x, int y, int w, int h);

Colour PaintWhite(int, int, int, int)
{
    return {255, 255, 255, 255};
}

Colour PaintBackdrop(int, int y, int, int h)
{
    // Dusk sky: deep blue at the top to warm violet at the bottom.
    const float t = static_cast<float>(y) / static_cast<float>(h - 1);
    // Dividing by h - 1 makes the last row reach the second colour exactly, but needs a sprite at
    // least two rows high.
    return {Mix(24, 92, t), Mix(36, 54, t), Mix(88, 110, t), 255};
}

Colour PaintPanel(int x, int y, int w, int h)
{
    const float cover = RoundedCoverage(x, y, w, h, 8.0f);
    // The same shape moved in by two pixels, with its radius reduced by two so that the rim keeps
    // its width around the corners. Where body is 0 the light rim colour shows, where it is 1 the
    // dark middle.
    const float inner = RoundedCoverage(x - 2, y - 2, w - 4, h - 4, 6.0f);
    const bool inside = x >= 2 && y >= 2 && x < w - 2 && y < h - 2;
    const float body = inside ? inner : 0.0f;
    return {Mix(230, 40, body), Mix(210, 44, body), Mix(160, 64, body),
            static_cast<uint8_t>(std::lround(cover * 255))};
}

Colour PaintButton(int x, int y, int w, int h)
{
    // Alpha comes from the shape and colour from the row alone, so the middle can be stretched
    // sideways without a visible seam.
    const float cover = RoundedCoverage(x, y, w, h, 10.0f);
    const float t = static_cast<float>(y) / static_cast<float>(h - 1);
    return {Mix(255, 220, t), Mix(214, 140, t), Mix(90, 30, t),
            static_cast<uint8_t>(std::lround(cover * 255))};
}

Colour PaintTitle(int x, int y, int w, int h)
{
    // A banner: a gold band with a darker rim and a lighter central stripe.
    const float cover = RoundedCoverage(x, y, w, h, 12.0f);
    const float rim = RoundedCoverage(x - 4, y - 4, w - 8, h - 8, 8.0f);
    const bool inside = x >= 4 && y >= 4 && x < w - 4 && y < h - 4;
    const float body = inside ? rim : 0.0f;
    // For the 72 high title this holds for |y - 36| < 9, which is rows 28 to 44.
    const bool stripe = std::abs(y - h / 2) < h / 8;
    const Colour core = stripe ? Colour{255, 244, 190, 255} : Colour{246, 196, 64, 255};
    return {Mix(120, core.r, body), Mix(60, core.g, body), Mix(20, core.b, body),
            static_cast<uint8_t>(std::lround(cover * 255))};
}

Colour PaintGaugeFrame(int x, int y, int w, int h)
{
    // The edge is one pixel wide and opaque; the inside keeps an alpha of 220, so what lies behind
    // shows through a little.
    const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
    return edge ? Colour{250, 250, 250, 255} : Colour{20, 20, 24, 220};
}

Colour PaintGaugeHealth(int, int y, int, int h)
{
    // The split is hard: in the 6 high sprite rows 0 to 2 are light and rows 3 to 5 dark.
    const bool light = y < h / 2;
    return light ? Colour{240, 80, 70, 255} : Colour{200, 40, 40, 255};
}

Colour PaintGaugeTrail(int, int y, int, int h)
{
    const bool light = y < h / 2;
    return light ? Colour{255, 230, 120, 255} : Colour{230, 190, 60, 255};
}

// A bar the widget's colour tints: white, a light grey below, so that the colour shows as it is.
Colour PaintGaugeFill(int, int y, int, int h)
{
    const bool light = y < h / 2;
    return light ? Colour{255, 255, 255, 255} : Colour{225, 225, 225, 255};
}

// Coverage of a disc of the radius around the sprite's centre at the pixel centre, 0..1.
float DiscCoverage(int x, int y, int w, int h, float radius)
{
    const float dx = x + 0.5f - w * 0.5f;
    const float dy = y + 0.5f - h * 0.5f;
    return std::clamp(radius - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
}

// Mixes all four channels in a straight line, alpha included, rather than compositing by over's
// alpha. Painters that must keep their outline pass the alpha of the colour below, and PaintLock
// passes 255 to make clear pixels solid.
Colour Blend(Colour under, Colour over, float t)
{
    return {Mix(under.r, over.r, t), Mix(under.g, over.g, t), Mix(under.b, over.b, t),
            Mix(under.a, over.a, t)};
}

// A gold coin: a dark rim, a lighter face with an inner ring and a shine at the top left.
Colour PaintCoin(int x, int y, int w, int h)
{
    // The discs shrink from radius 15 to 12.5, 9 and 7.5 in the 32 pixel coin. Each covers the
    // middle of the one before, which leaves the rim, the face, a thin darker ring from 9 to 7.5
    // and the inner face.
    const float r = w * 0.5f - 1.0f;
    Colour c = {170, 110, 20, static_cast<uint8_t>(std::lround(DiscCoverage(x, y, w, h, r) * 255))};
    c = Blend(c, {250, 200, 60, c.a}, DiscCoverage(x, y, w, h, r - 2.5f));
    c = Blend(c, {215, 150, 35, c.a}, DiscCoverage(x, y, w, h, r - 6.0f));
    c = Blend(c, {255, 214, 80, c.a}, DiscCoverage(x, y, w, h, r - 7.5f));
    const float sx = x + 0.5f - w * 0.36f;
    const float sy = y + 0.5f - h * 0.34f;
    // The spot is full up to 2 pixels from its centre and gone at 3; at 0.9 some of the gold still
    // shows through.
    const float shine = std::clamp(3.0f - std::sqrt(sx * sx + sy * sy), 0.0f, 1.0f);
    return Blend(c, {255, 250, 220, c.a}, shine * 0.9f);
}

// A padlock: a grey shackle over a gold body with a dark keyhole.
Colour PaintLock(int x, int y, int w, int h)
{
    const int bodyTop = h * 2 / 5;
    Colour c = {0, 0, 0, 0};
    // The shackle: a ring's upper half above the body, its legs down to it.
    const float cx = w * 0.5f;
    // In the 34 high lock bodyTop is 13 and this centre 14, so the shackle reaches into row 13,
    // where the body is painted over it and leaves no gap between them.
    const float cy = bodyTop + 1.0f;
    const float dx = x + 0.5f - cx;
    const float dy = y + 0.5f - cy;
    const float outer = w * 0.36f;
    // The smaller of the distances to the outer and the inner edge gives a ring 4 pixels thick
    // with both edges softened, here from radius 6.08 to 10.08.
    const float ring = std::clamp(
        std::min(outer - std::hypot(dx, dy), std::hypot(dx, dy) - (outer - 4.0f)) + 0.5f, 0.0f, 1.0f);
    if (y + 0.5f <= cy)
        c = {150, 156, 168, static_cast<uint8_t>(std::lround(ring * 255))};
    const float body = RoundedCoverage(x, y - bodyTop, w, h - bodyTop, 4.0f);
    if (y >= bodyTop)
        c = Blend(c, {236, 176, 48, 255}, body);
    // The keyhole is a disc 2.5 in radius at 0.4 of the body's height, y = 21.4 in the 34 high
    // lock. The slot below it covers columns 13 and 14 in rows 22 to 28.
    const float hole =
        std::clamp(2.5f - std::hypot(x + 0.5f - cx, y + 0.5f - (bodyTop + (h - bodyTop) * 0.4f)), 0.0f, 1.0f);
    const bool slot = std::abs(x + 0.5f - cx) < 1.2f && y >= bodyTop + (h - bodyTop) * 0.4f &&
                      y < bodyTop + (h - bodyTop) * 0.75f;
    // Multiplying by body keeps the keyhole from colouring pixels outside the body.
    return Blend(c, {60, 36, 16, 255}, std::max(hole, slot ? 1.0f : 0.0f) * body);
}

// A five-pointed star's coverage at the pixel centre: inside when the radius there is below
// the star's outline, which runs between the outer and the inner radius.
float StarCoverage(int x, int y, int w, int h, float outer, float inner)
{
    const float dx = x + 0.5f - w * 0.5f;
    // Turned so that up is positive; the added 0.04 h puts the star's centre a little below the
    // sprite's, which balances its single upper point.
    const float dy = h * 0.5f - (y + 0.5f) + h * 0.04f;
    // With dx given first, angle 0 points straight up, so one of the star's points does too.
    const float angle = std::atan2(dx, dy);
    const float sector = 2.0f * 3.14159265f / 5.0f;
    // The full turn added makes the angle positive, since fmod keeps the sign of its argument. The
    // result is the position within a 72 degree sector, 0..1, and the next line folds it to 1 at
    // the points and 0 halfway between them.
    float a = std::fmod(angle + 2.0f * 3.14159265f, sector) / sector;
    a = std::abs(a - 0.5f) * 2.0f;
    // Squaring pulls the sides inwards and makes the points slender. With outer 18.48 and inner
    // 7.92, 18 degrees from a point a is 0.5 and the edge lies at 10.56, where a straight mix
    // would give 13.2.
    const float edge = inner + (outer - inner) * a * a;
    return std::clamp(edge - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
}

// The level bands' badges: a star on a round plate, bronze, silver, gold, green and red.
template <int Band> Colour PaintLevelIcon(int x, int y, int w, int h)
{
    // Band indexes this table from 0 while the sprite names count from 1: PaintLevelIcon<0> paints
    // LevelIcon1. A further band needs a colour here first.
    constexpr Colour kStars[] = {{214, 140, 80, 255},
                                 {225, 230, 240, 255},
                                 {255, 214, 64, 255},
                                 {110, 230, 120, 255},
                                 {255, 96, 96, 255}};
    const float plate = DiscCoverage(x, y, w, h, w * 0.5f - 1.0f);
    Colour c = {40, 44, 70, static_cast<uint8_t>(std::lround(plate * 255))};
    // The plate less a disc two pixels smaller leaves a white ring, between radius 19 and 21 in
    // the 44 pixel icon.
    c = Blend(c, {250, 250, 250, c.a},
              std::clamp(plate - DiscCoverage(x, y, w, h, w * 0.5f - 3.0f), 0.0f, 1.0f));
    return Blend(c, kStars[Band], StarCoverage(x, y, w, h, w * 0.42f, w * 0.18f));
}

// The skill button: a round face with a lightning bolt, dim while not ready, orange half
// charged, red and glowing when full.
float BoltCoverage(int x, int y, int w, int h)
{
    // The bolt as two slanted bars meeting in the middle, in units of the sprite's size.
    const float u = (x + 0.5f) / w;
    const float v = (y + 0.5f) / h;
    // Each bar reaches 0.1 to either side of a centre line that moves left as v grows. The lower
    // bar starts again further right, which makes the bolt's kink. At v = 0.5 the upper covers u
    // from 0.288 to 0.488 and the lower from 0.456 to 0.656, so they overlap and the bolt has no
    // gap.
    const bool upper = v >= 0.18f && v <= 0.54f && u >= 0.58f - (v - 0.18f) * 0.6f - 0.1f &&
                       u <= 0.58f - (v - 0.18f) * 0.6f + 0.1f;
    const bool lower = v >= 0.46f && v <= 0.84f && u >= 0.52f - (v - 0.46f) * 0.6f - 0.1f + 0.06f &&
                       u <= 0.52f - (v - 0.46f) * 0.6f + 0.1f + 0.06f;
    return upper || lower ? 1.0f : 0.0f;
}

// The colours are template arguments so that each variant is a plain function that fits the
// Painter pointer in the recipe table.
template <uint8_t R, uint8_t G, uint8_t B, uint8_t BoltShade>
Colour PaintSkillIcon(int x, int y, int w, int h)
{
    const float face = DiscCoverage(x, y, w, h, w * 0.5f - 1.0f);
    const float t = static_cast<float>(y) / static_cast<float>(h - 1);
    // The face darkens to half its colour at the bottom, in whole numbers: 255 ends at 127.
    Colour c = {Mix(R, R / 2, t), Mix(G, G / 2, t), Mix(B, B / 2, t),
                static_cast<uint8_t>(std::lround(face * 255))};
    c = Blend(c, {250, 250, 250, c.a},
              std::clamp(face - DiscCoverage(x, y, w, h, w * 0.5f - 3.0f), 0.0f, 1.0f));
    return Blend(c, {255, 255, BoltShade, c.a}, BoltCoverage(x, y, w, h));
}

// The wave sections' pictures: the meadow by day, at dusk and at night, each a sky over a
// hill.
template <int Section> Colour PaintWaveSection(int x, int y, int w, int h)
{
    constexpr Colour kSkies[] = {{120, 190, 250, 255}, {250, 150, 80, 255}, {30, 36, 90, 255}};
    constexpr Colour kHills[] = {{80, 170, 70, 255}, {70, 110, 50, 255}, {30, 70, 50, 255}};
    const float fx = (x + 0.5f) / w;
    // The hill's edge is measured from the top, so a smaller value is higher ground. It starts
    // near 0.73 h at the left and peaks at 0.37 h about 71 percent across; in the 28 high picture
    // that is from row 20 to row 10.
    const float hill = h * (0.55f + 0.18f * std::cos(fx * 3.14159265f * 1.4f));
    const bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
    if (border)
        return {250, 250, 250, 255};
    if (Section == 2 && std::hypot(x + 0.5f - w * 0.75f, y + 0.5f - h * 0.28f) < h * 0.14f)
        return {245, 240, 200, 255};
    if (Section == 0 && std::hypot(x + 0.5f - w * 0.22f, y + 0.5f - h * 0.26f) < h * 0.14f)
        return {255, 236, 110, 255};
    return y + 0.5f > hill ? kHills[Section] : kSkies[Section];
}

// One sprite to paint: its atlas name, its size in pixels, the border copied to all its sides and
// the function called once for each pixel. For the panel the border of 10 takes in the whole
// corner of radius 8, so stretching the middle leaves the corners alone.
struct SpriteRecipe
{
    const char* name;
    int width;
    int height;
    int border;
    Painter paint;
};

// The order here is the packing order and the order in GameArt's sprite list. A new entry in the
// middle moves the sprites after it, while one at the end moves only the font block. Names must
// differ, because FindSprite stops at the first match.
const SpriteRecipe kRecipes[] = {
    {kWhiteSprite, 4, 4, 0, PaintWhite},
    {kBackdropSprite, 64, 64, 0, PaintBackdrop},
    {kPanelSprite, 32, 32, 10, PaintPanel},
    {kButtonSprite, 40, 40, 12, PaintButton},
    {kTitleSprite, 256, 72, 0, PaintTitle},
    {kGaugeFrameSprite, 32, 10, 2, PaintGaugeFrame},
    {kGaugeHealthSprite, 28, 6, 0, PaintGaugeHealth},
    {kGaugeTrailSprite, 28, 6, 0, PaintGaugeTrail},
    // The battle screens' looks: level bands, skill charge, wave sections, option rows.
    {"LevelIcon1", 44, 44, 0, PaintLevelIcon<0>},
    {"LevelIcon2", 44, 44, 0, PaintLevelIcon<1>},
    {"LevelIcon3", 44, 44, 0, PaintLevelIcon<2>},
    {"LevelIcon4", 44, 44, 0, PaintLevelIcon<3>},
    {"LevelIcon5", 44, 44, 0, PaintLevelIcon<4>},
    {"SkillNotReady", 80, 80, 0, PaintSkillIcon<90, 96, 120, 170>},
    {"SkillHalf", 80, 80, 0, PaintSkillIcon<255, 150, 40, 210>},
    {"SkillFull", 80, 80, 0, PaintSkillIcon<250, 60, 50, 120>},
    {"WaveSection1", 40, 28, 0, PaintWaveSection<0>},
    {"WaveSection2", 40, 28, 0, PaintWaveSection<1>},
    {"WaveSection3", 40, 28, 0, PaintWaveSection<2>},
    {kCoinSprite, 32, 32, 0, PaintCoin},
    {kLockSprite, 28, 34, 0, PaintLock},
    {"OptionOn", 32, 24, 8, PaintButton},
    {"OptionOff", 32, 24, 8, PaintGaugeFrame},
    {kGaugeFillSprite, 28, 6, 0, PaintGaugeFill},
};

// A glyph's metrics with its own copy of the bitmap: one byte per pixel, rows packed without gaps,
// empty for a character with no ink such as the space.
struct RenderedGlyph
{
    FontGlyph glyph;
    std::vector<uint8_t> coverage;
};

// Renders the printable ASCII characters, 32 to 126, at one size. A single character that fails
// makes the whole font fail, and out may then hold the glyphs before it.
bool RenderFont(const std::string& fontPath, int pixelSize, std::vector<RenderedGlyph>& out, int& lineHeight,
                int& baseline, std::string& error)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
    {
        error = "FreeType failed to start";
        return false;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, fontPath.c_str(), 0, &face) != 0)
    {
        error = "cannot read the font " + fontPath;
        // The library is already running here, so this early return has to release it.
        FT_Done_FreeType(library);
        return false;
    }
    // A width of 0 means the same as the height. On failure the loop is skipped by ok and control
    // still reaches the clean-up at the end.
    bool ok = FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) == 0;
    if (!ok)
        error = "the font " + fontPath + " has no size " + std::to_string(pixelSize);
    // FreeType gives these metrics in 64ths of a pixel, so the shift drops the fraction: 1200 / 64
    // = 18.75 becomes 18.
    lineHeight = static_cast<int>(face->size->metrics.height >> 6);
    baseline = static_cast<int>(face->size->metrics.ascender >> 6);
    for (int code = 32; ok && code < 127; ++code)
    {
        if (FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0)
        {
            error = "the font " + fontPath + " cannot render character " + std::to_string(code);
            ok = false;
            break;
        }
        // The slot belongs to the face and is overwritten by the next FT_Load_Char, so the bitmap
        // is copied out within this pass.
        const FT_GlyphSlot slot = face->glyph;
        RenderedGlyph rendered;
        rendered.glyph.code = code;
        rendered.glyph.width = static_cast<int>(slot->bitmap.width);
        rendered.glyph.height = static_cast<int>(slot->bitmap.rows);
        rendered.glyph.offsetX = slot->bitmap_left;
        // bitmap_top counts upwards from the baseline, while the stored offset counts down from
        // the top of the line: baseline 15 and top 12 give 3. A glyph rising above the ascender
        // gets a negative offset.
        rendered.glyph.offsetY = baseline - slot->bitmap_top;
        rendered.glyph.advance = static_cast<int>(slot->advance.x >> 6);
        rendered.coverage.resize(static_cast<size_t>(rendered.glyph.width) * rendered.glyph.height);
        // Rows in FreeType's bitmap are pitch bytes apart, which can be more than the width, so
        // they are copied by pitch into packed rows.
        for (int row = 0; row < rendered.glyph.height; ++row)
            for (int col = 0; col < rendered.glyph.width; ++col)
                rendered.coverage[static_cast<size_t>(row) * rendered.glyph.width + col] =
                    slot->bitmap.buffer[row * slot->bitmap.pitch + col];
        out.push_back(std::move(rendered));
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return ok;
}
} // namespace

// A linear search that gives null for a code the font lacks. The pointer leads into glyphs and is
// good only while that vector is unchanged.
const FontGlyph* BitmapFont::Find(int code) const
{
    for (const FontGlyph& glyph : glyphs)
        if (glyph.code == code)
            return &glyph;
    return nullptr;
}

const AtlasSprite* GameArt::FindSprite(const std::string& name) const
{
    for (const AtlasSprite& sprite : sprites)
        if (sprite.name == name)
            return &sprite;
    return nullptr;
}

// Output row 0 is the atlas's last row: at a height of 512 it is copied from row 511. Sprite
// positions count from the top and do not match these bytes without the same flip.
std::vector<uint8_t> GameArt::TextureBytes() const
{
    std::vector<uint8_t> bytes(pixels.size());
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    for (int row = 0; row < height; ++row)
        std::copy_n(&pixels[static_cast<size_t>(height - 1 - row) * rowBytes], rowBytes,
                    &bytes[row * rowBytes]);
    return bytes;
}

// Resets out first, so nothing of an earlier build remains. After a false return out may hold part
// of the sprites and is not a usable atlas.
bool BuildGameArt(const std::string& fontPath, int pixelSize, GameArt& out, std::string& error)
{
    out = GameArt();
    out.width = kAtlasSize;
    out.height = kAtlasSize;
    // Starts fully transparent, which is what keeps the padding between sprites clear.
    out.pixels.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize * 4, 0);
    ShelfPacker packer(kAtlasSize);

    for (const SpriteRecipe& recipe : kRecipes)
    {
        AtlasSprite sprite;
        sprite.name = recipe.name;
        sprite.width = recipe.width;
        sprite.height = recipe.height;
        std::fill(std::begin(sprite.border), std::end(sprite.border), recipe.border);
        if (!packer.Place(sprite.width, sprite.height, sprite.x, sprite.y))
        {
            error = "the atlas has no room for the sprite " + sprite.name;
            return false;
        }
        for (int y = 0; y < sprite.height; ++y)
            for (int x = 0; x < sprite.width; ++x)
                Put(out, sprite.x + x, sprite.y + y, recipe.paint(x, y, sprite.width, sprite.height));
        out.sprites.push_back(sprite);
    }

    std::vector<RenderedGlyph> glyphs;
    int lineHeight = 0;
    int baseline = 0;
    if (!RenderFont(fontPath, pixelSize, glyphs, lineHeight, baseline, error))
        return false;

    // The glyphs go into one block of the atlas, the font's own sprite; the block is laid
    // out with its own packer and then placed as a whole.
    constexpr int kBlockWidth = 256;
    ShelfPacker glyphPacker(kBlockWidth);
    int blockHeight = 0;
    for (RenderedGlyph& rendered : glyphs)
    {
        // A space has an empty bitmap, so it is packed as one pixel to get a valid place; its
        // stored size stays 0 and nothing is drawn for it. The positions are relative to the font
        // block, which can be at most 256 high as well as wide.
        if (!glyphPacker.Place(std::max(rendered.glyph.width, 1), std::max(rendered.glyph.height, 1),
                               rendered.glyph.x, rendered.glyph.y))
        {
            error = "the font block has no room for character " + std::to_string(rendered.glyph.code);
            return false;
        }
        // Grows to the lowest glyph's bottom edge plus its padding, so the block takes only the
        // height it needs.
        blockHeight = std::max(blockHeight, rendered.glyph.y + std::max(rendered.glyph.height, 1) + kPadding);
    }
    AtlasSprite fontSprite;
    fontSprite.name = kLabelFontSprite;
    fontSprite.width = kBlockWidth;
    fontSprite.height = blockHeight;
    // The block can be placed only now, because its height is known once all the glyphs are
    // packed.
    if (!packer.Place(fontSprite.width, fontSprite.height, fontSprite.x, fontSprite.y))
    {
        error = "the atlas has no room for the label font";
        return false;
    }
    for (const RenderedGlyph& rendered : glyphs)
    {
        for (int row = 0; row < rendered.glyph.height; ++row)
            for (int col = 0; col < rendered.glyph.width; ++col)
            {
                const uint8_t a = rendered.coverage[static_cast<size_t>(row) * rendered.glyph.width + col];
                // The block's position is added for drawing alone; the glyph stored below keeps
                // its place relative to the font sprite. The text is white with its coverage in
                // alpha, so a tint gives it its colour.
                Put(out, fontSprite.x + rendered.glyph.x + col, fontSprite.y + rendered.glyph.y + row,
                    {255, 255, 255, a});
            }
        out.labelFont.glyphs.push_back(rendered.glyph);
    }
    out.sprites.push_back(fontSprite);
    out.labelFont.spriteName = kLabelFontSprite;
    // The size kept is the font's line height in pixels, not the pixelSize that was asked for.
    out.labelFont.size = lineHeight;
    out.labelFont.baseline = baseline;
    return true;
}

// Writes 8-bit RGBA to out, replacing what was there; out is empty after a false return.
// bottomFirst says that the first row of pixels is the image's lowest.
bool EncodeRGBAPNG(const std::vector<uint8_t>& pixels, int width, int height, bool bottomFirst,
                   std::string& out)
{
    out.clear();
    // The exact size check is what keeps the row pointers below inside the buffer.
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height * 4)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this setjmp, so the branch serves both a missing
    // info structure and a failure in the calls below. The jump skips destructors, so no local
    // that owns memory should be added after this line.
    if (info == nullptr || setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        out.clear();
        return false;
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t length) {
            // Appends each piece libpng produces to the string passed as its io pointer, so out
            // must outlive the write.
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), length);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int row = 0; row < height; ++row)
    {
        // PNG stores the top row first, so a bottom-first image is read from its end: with a
        // height of 4, row 0 comes from row 3.
        const int source = bottomFirst ? height - 1 - row : row;
        png_write_row(png, const_cast<png_bytep>(&pixels[static_cast<size_t>(source) * width * 4]));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool EncodeArtPNG(const GameArt& art, std::string& out)
{
    // The atlas already has its top row first, so it goes in without a flip, unlike the bytes from
    // TextureBytes.
    return EncodeRGBAPNG(art.pixels, art.width, art.height, false, out);
}
} // namespace gamedata

/*
 * Paints the game's scenery, effect frames and damage digits into RGBA buffers, then describes
 * such sheets as asset text with raw and PNG files. BuildGameSheets makes the list of sheets, and
 * DescribeGameSheets turns a list into text, files and resource paths without drawing. A drawing
 * function takes a transparent buffer from NewSheet and paints it through a SheetCanvas from back
 * to front, because later shapes cover earlier ones. SheetPacker and CutFrames pick a sprite's
 * rectangle, record it in the sheet and move the canvas view there, so this must happen before the
 * sprite is painted in its own coordinates.
 */
#include "Tools/GameData/GameSheets.h"

#include "Tools/GameData/GameArt.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace gamedata
{
namespace
{
constexpr double kSheetPi = 3.14159265358979323846;

// Channels are meant to run from 0 to 1. A mix can leave that range when its factor does, and
// Blend clamps the result before storing bytes.
struct SheetRgb
{
    double r, g, b;
};

// Linear mix: t = 0 gives a, t = 1 gives b. t is not clamped, so values outside 0 to 1 carry the
// line on past either colour.
SheetRgb MixRgb(SheetRgb a, SheetRgb b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// A colour of the hue circle (0..1) at full saturation, lightened towards white by `light`.
SheetRgb Hue(double hue, double light)
{
    // Taking off the floor wraps any hue into one turn, and the factor 6 splits the turn into
    // sectors. In a sector one channel is full, one is zero and x is the ramp between them. Hue
    // 0.6 gives h = 3.6 and x = 1 - |1.6 - 1| = 0.4, so the colour is {0, 0.4, 1}, a blue.
    const double h = (hue - std::floor(hue)) * 6.0;
    const double x = 1.0 - std::fabs(std::fmod(h, 2.0) - 1.0);
    SheetRgb c = h < 1   ? SheetRgb{1, x, 0}
                 : h < 2 ? SheetRgb{x, 1, 0}
                 : h < 3 ? SheetRgb{0, 1, x}
                 : h < 4 ? SheetRgb{0, x, 1}
                 : h < 5 ? SheetRgb{x, 0, 1}
                         : SheetRgb{1, 0, x};
    return MixRgb(c, {1, 1, 1}, light);
}

// Draws into a sheet through a view (a rectangle of it); coordinates are the view's, y up.
class SheetCanvas
{
public:
    // Keeps a reference, so the sheet must outlive the canvas, and its pixels must already be
    // sized. The view starts as the whole sheet.
    explicit SheetCanvas(Sheet& sheet) : m_Sheet(sheet) { SetView(0, 0, sheet.width, sheet.height); }

    // The rectangle is taken as given. Blend clips against the view and not against the sheet, so
    // a view must lie wholly inside the sheet.
    void SetView(int x, int y, int width, int height)
    {
        m_X = x;
        m_Y = y;
        m_W = width;
        m_H = height;
    }
    int Width() const { return m_W; }
    int Height() const { return m_H; }

    // Straight-alpha "over" of the colour at coverage alpha.
    void Blend(int x, int y, SheetRgb c, double alpha)
    {
        // Clipping to the view keeps a shape that overhangs its sprite from marking the
        // neighbouring sprite or frame.
        if (x < 0 || y < 0 || x >= m_W || y >= m_H || alpha <= 0)
            return;
        alpha = std::min(alpha, 1.0);
        // Rows are stored bottom first, four bytes a pixel. The cast to size_t makes the index
        // arithmetic wide before the multiplication.
        uint8_t* p = &m_Sheet.pixels[(static_cast<size_t>(m_Y + y) * m_Sheet.width + (m_X + x)) * 4];
        const double below = p[3] / 255.0;
        const double out = alpha + below * (1 - alpha);
        const double src[3] = {c.r, c.g, c.b};
        for (int i = 0; i < 3; ++i)
        {
            // Dividing by the resulting alpha keeps the stored colour free of the black in empty
            // pixels: white at 0.5 over a transparent pixel stores white with alpha 0.5, not grey.
            // Over an opaque pixel the result stays opaque and this is a plain mix.
            const double mixed = out > 0 ? (src[i] * alpha + p[i] / 255.0 * below * (1 - alpha)) / out : 0;
            p[i] = static_cast<uint8_t>(std::lround(std::clamp(mixed, 0.0, 1.0) * 255));
        }
        p[3] = static_cast<uint8_t>(std::lround(std::clamp(out, 0.0, 1.0) * 255));
    }

    // Fills the shape `inside` holds within the box, 4 x 4 samples a pixel.
    void Fill(double x0, double y0, double x1, double y1, SheetRgb c, double alpha,
              const std::function<bool(double, double)>& inside)
    {
        // The box just limits which pixels are tested, while `inside` decides the shape. The box
        // must therefore enclose the shape, or the part outside it is cut off. Clamping to the
        // view skips samples that Blend would drop anyway.
        const int ix0 = std::max(0, static_cast<int>(std::floor(x0)));
        const int iy0 = std::max(0, static_cast<int>(std::floor(y0)));
        const int ix1 = std::min(m_W - 1, static_cast<int>(std::ceil(x1)));
        const int iy1 = std::min(m_H - 1, static_cast<int>(std::ceil(y1)));
        for (int y = iy0; y <= iy1; ++y)
            for (int x = ix0; x <= ix1; ++x)
            {
                int hits = 0;
                // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel on both axes, so edges
                // on whole coordinates come out sharp.
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx)
                        hits += inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4) ? 1 : 0;
                // A pixel is blended once per shape with its share of hits: 8 hits of 16 at alpha
                // 0.8 give 0.4. Blending per sample instead would build up the wrong opacity.
                if (hits > 0)
                    Blend(x, y, c, alpha * hits / 16.0);
            }
    }

    void Ellipse(double cx, double cy, double rx, double ry, SheetRgb c, double alpha = 1)
    {
        Fill(cx - rx, cy - ry, cx + rx, cy + ry, c, alpha,
             [=](double x, double y)
             {
                 const double dx = (x - cx) / rx;
                 const double dy = (y - cy) / ry;
                 return dx * dx + dy * dy <= 1;
             });
    }
    void Circle(double cx, double cy, double r, SheetRgb c, double alpha = 1)
    {
        Ellipse(cx, cy, r, r, c, alpha);
    }

    void Rect(double x0, double y0, double x1, double y1, SheetRgb c, double alpha = 1)
    {
        // The upper edges are exclusive, so two rectangles that share an edge do not both claim a
        // sample lying on it.
        Fill(x0, y0, x1, y1, c, alpha,
             [=](double x, double y) { return x >= x0 && x < x1 && y >= y0 && y < y1; });
    }

    // The outline closes itself from the last point to the first, and either winding works.
    // Filling is even-odd, so a region the outline encloses twice stays empty. An empty list draws
    // nothing, because its box is inside out and Fill visits no pixel.
    void Polygon(const std::vector<std::pair<double, double>>& points, SheetRgb c, double alpha = 1)
    {
        double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
        for (const auto& [x, y] : points)
        {
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
        Fill(x0, y0, x1, y1, c, alpha,
             [&](double x, double y)
             {
                 bool in = false;
                 for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
                 {
                     const auto& [xi, yi] = points[i];
                     const auto& [xj, yj] = points[j];
                     // Counts the edges crossed by a ray going right from the sample; an odd count
                     // means inside. The first test takes only edges with ends on different sides
                     // of y, so a horizontal edge is skipped and yj - yi cannot be zero in the
                     // division.
                     if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
                         in = !in;
                 }
                 return in;
             });
    }

    // Every column below height(x) (anti-aliased at the top), coloured by colour(x, y).
    void Ridge(const std::function<double(double)>& height, const std::function<SheetRgb(int, int)>& colour,
               double alpha = 1)
    {
        for (int x = 0; x < m_W; ++x)
        {
            // The height is taken at the column's centre. With top = 10.3, rows 0 to 9 are fully
            // covered and row 10 gets 0.3; the extra row the loop may visit clamps to 0, which
            // Blend ignores.
            const double top = height(x + 0.5);
            for (int y = 0; y < m_H && y < top + 1; ++y)
                Blend(x, y, colour(x, y), alpha * std::clamp(top - y, 0.0, 1.0));
        }
    }

private:
    Sheet& m_Sheet;
    // The view: its lower left corner in sheet pixels, then its size.
    int m_X = 0;
    int m_Y = 0;
    int m_W = 0;
    int m_H = 0;
};

// Gives a zeroed buffer, so whatever is not painted stays fully transparent. The path becomes the
// resource path, while the name goes into file and object names and must be unique among the
// sheets. pixelsToUnits is later a divisor and must not be zero.
Sheet NewSheet(const std::string& path, const std::string& name, int width, int height, bool repeat,
               float pixelsToUnits)
{
    Sheet sheet;
    sheet.resourcePath = path;
    sheet.name = name;
    sheet.width = width;
    sheet.height = height;
    sheet.repeat = repeat;
    sheet.pixelsToUnits = pixelsToUnits;
    sheet.pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    return sheet;
}

// A periodic wave over a width: whole periods only, so a repeating texture shows no seam.
double PeriodicWave(double x, double width, std::initializer_list<std::pair<int, double>> terms,
                    double phase = 0)
{
    double sum = 0;
    int k = 0;
    // Each term turns a whole number of times over the width, so x = 0 and x = width give the same
    // height. The 1.3 step shifts the terms against each other so their crests do not line up at x
    // = 0. The sum stays within the total of the amplitudes: {2, 16} and {5, 7} give at most 23
    // either way.
    for (const auto& [periods, amplitude] : terms)
        sum += amplitude * std::sin(2 * kSheetPi * periods * x / width + phase + 1.3 * k++);
    return sum;
}

// Dividing by height - 1 makes the last row exactly `top`, and the max avoids dividing by zero for
// a height of 1. Rows past the height are allowed and extend the gradient: row 134 with height 130
// gives 134 / 129, about 1.04.
SheetRgb VerticalBlend(SheetRgb bottom, SheetRgb top, int y, int height)
{
    return MixRgb(bottom, top, static_cast<double>(y) / std::max(1, height - 1));
}

// ---- The home scenery -------------------------------------------------------------------

Sheet HomeBackdrop()
{
    // The gradient is painted over every pixel at alpha 1 first, so the sheet stays opaque
    // whatever is blended on top.
    Sheet sheet = NewSheet("Scenery/home_backdrop", "home_backdrop", 512, 256, false, 1);
    SheetCanvas c(sheet);
    const int w = c.Width(), h = c.Height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            c.Blend(x, y, VerticalBlend({0.99, 0.86, 0.62}, {0.42, 0.66, 0.93}, y, h), 1);
    // A faint wide disc under a smaller solid one makes the glow around the sun.
    c.Circle(384, 186, 40, {1.0, 0.95, 0.7}, 0.35);
    c.Circle(384, 186, 24, {1.0, 0.93, 0.55});
    c.Ridge(
        [&](double x) {
            return 118 + PeriodicWave(x, w, {{2, 16}, {5, 7}});
        },
        [&](int, int y) {
            return VerticalBlend({0.55, 0.68, 0.62}, {0.62, 0.74, 0.72}, y, 140);
        });
    c.Ridge(
        [&](double x) {
            return 84 + PeriodicWave(x, w, {{1, 14}, {3, 9}}, 2);
        },
        [&](int, int y) {
            return VerticalBlend({0.35, 0.58, 0.3}, {0.47, 0.68, 0.36}, y, 100);
        });
    // A cottage on the far hill: walls, roof, door.
    c.Rect(96, 96, 136, 124, {0.93, 0.88, 0.78});
    c.Polygon({{90, 124}, {142, 124}, {116, 146}}, {0.72, 0.28, 0.22});
    c.Rect(110, 96, 120, 112, {0.45, 0.3, 0.2});
    return sheet;
}

// Nothing is painted behind the scene, so the area above the grass and between the fence parts
// stays transparent.
Sheet HomeOverlay()
{
    Sheet sheet = NewSheet("Scenery/home_overlay", "home_overlay", 512, 256, false, 1);
    SheetCanvas c(sheet);
    const int w = c.Width();
    c.Ridge(
        [&](double x) {
            return 46 + PeriodicWave(x, w, {{3, 5}, {11, 2}});
        },
        [&](int, int y) {
            return VerticalBlend({0.22, 0.45, 0.18}, {0.36, 0.6, 0.26}, y, 50);
        });
    // The path to the front, widening downwards.
    c.Polygon({{236, 48}, {276, 48}, {330, 0}, {182, 0}}, {0.86, 0.76, 0.56});
    // Fence posts and rails on both sides of the path.
    for (int side = 0; side < 2; ++side)
    {
        // Posts stand at 12 to 212 on the left and 300 to 500 on the right, 40 apart. The rails
        // overhang them and end at 224 and start again at 296, which leaves the upper end of the
        // path, 236 to 276, open.
        const double from = side == 0 ? 12 : 300;
        const double to = side == 0 ? 212 : 500;
        for (double x = from; x <= to; x += 40)
            c.Rect(x, 40, x + 8, 82, {0.6, 0.42, 0.26});
        c.Rect(from - 4, 56, to + 12, 62, {0.66, 0.47, 0.3});
        c.Rect(from - 4, 72, to + 12, 78, {0.66, 0.47, 0.3});
    }
    // Tufts of grass along the bottom, beside the path.
    for (int i = 0; i < 24; ++i)
    {
        const double x = 10 + i * 21.0;
        // Drops the tufts that would grow on the path, which spans 182 to 330 at the bottom. With
        // a step of 21 that leaves out those from x = 178 to x = 325.
        if (x > 176 && x < 330)
            continue;
        // The remainder varies the height from 20 to 30 in a fixed pattern, so each run draws the
        // same picture.
        c.Polygon({{x, 0}, {x + 10, 0}, {x + 4, 20 + (i * 7) % 11}}, {0.2, 0.4, 0.16});
    }
    return sheet;
}

// Places sprites left to right in rows from the bottom of the sheet.
class SheetPacker
{
public:
    explicit SheetPacker(Sheet& sheet) : m_Sheet(sheet) {}

    // The view of the new sprite's rectangle; false when the sheet is full.
    bool Add(SheetCanvas& canvas, const std::string& name, int width, int height)
    {
        // One pixel stays free on each side of a sprite, so neighbours are two pixels apart and
        // filtering at an edge does not pick up the next picture.
        constexpr int kPad = 2;
        // A sprite too wide for the rest of the row opens a new row above the tallest sprite of
        // the current one. In HomeSheet the first three sprites fill up to x = 454; the bush needs
        // 142 more, so it starts a row at y = 202, the tree's 200 plus padding.
        if (m_X + width + kPad > m_Sheet.width)
        {
            m_X = 0;
            m_Y += m_Row;
            m_Row = 0;
        }
        // On false no sprite is recorded and the canvas keeps its previous view. A sprite wider
        // than the sheet is refused here, since a new row cannot help it.
        if (m_Y + height + kPad > m_Sheet.height || width + kPad > m_Sheet.width)
            return false;
        // The recorded rectangle leaves out the padding and equals the view, so the drawing and
        // the later sprite data use the same pixels.
        SheetSprite sprite{name, m_X + kPad / 2, m_Y + kPad / 2, width, height};
        m_Sheet.sprites.push_back(sprite);
        canvas.SetView(sprite.x, sprite.y, width, height);
        m_X += width + kPad;
        m_Row = std::max(m_Row, height + kPad);
        return true;
    }

private:
    Sheet& m_Sheet;
    // The lower left corner of the next free slot, then the height of the tallest sprite in the
    // current row, padding included.
    int m_X = 0;
    int m_Y = 0;
    int m_Row = 0;
};

// Both states share the same post, foot and cap, so swapping the sprites changes only the light.
// The glow is painted before the lantern parts so that they stay crisp on top; its radius of 24
// just reaches the sides and top of the 48 x 140 view.
void DrawLamp(SheetCanvas& c, bool on)
{
    const SheetRgb post{0.25, 0.24, 0.28};
    c.Rect(20, 0, 28, 104, post);
    c.Rect(12, 0, 36, 8, post);
    if (on)
        c.Circle(24, 116, 24, {1.0, 0.9, 0.45}, 0.35);
    c.Rect(12, 102, 36, 106, post);
    c.Rect(14, 106, 34, 128, on ? SheetRgb{1.0, 0.88, 0.4} : SheetRgb{0.55, 0.62, 0.7});
    c.Polygon({{10, 128}, {38, 128}, {24, 140}}, post);
}

// Sizes are fractions of the view, so one drawing serves both clouds. The round puffs take their
// radius from the height alone, which keeps them circles in a wide view.
void DrawCloud(SheetCanvas& c)
{
    const double w = c.Width(), h = c.Height();
    c.Ellipse(w * 0.5, h * 0.38, w * 0.48, h * 0.3, {0.98, 0.98, 1.0}, 0.95);
    c.Circle(w * 0.35, h * 0.55, h * 0.32, {1, 1, 1}, 0.95);
    c.Circle(w * 0.6, h * 0.6, h * 0.38, {1, 1, 1}, 0.95);
}

// Each Add moves the view to a new slot, so the shapes after it belong to that sprite until the
// next Add.
Sheet HomeSheet()
{
    Sheet sheet = NewSheet("Scenery/home_sheet", "home_sheet", 512, 512, false, 100);
    SheetCanvas c(sheet);
    SheetPacker pack(sheet);
    const SheetRgb leaf{0.26, 0.55, 0.24}, leafLight{0.4, 0.7, 0.32}, stone{0.6, 0.6, 0.62};
    pack.Add(c, "home_tree", 200, 200);
    c.Rect(88, 0, 112, 90, {0.47, 0.32, 0.2});
    c.Circle(100, 120, 62, leaf);
    c.Circle(58, 100, 42, leaf);
    c.Circle(142, 100, 42, leaf);
    c.Circle(84, 138, 26, leafLight, 0.8);

    pack.Add(c, "home_well", 128, 128);
    c.Rect(20, 0, 108, 44, stone);
    for (int row = 0; row < 3; ++row)
        c.Rect(20, 14.0 * row + 12, 108, 14.0 * row + 14, {0.45, 0.45, 0.48});
    c.Rect(26, 44, 32, 96, {0.5, 0.34, 0.22});
    c.Rect(96, 44, 102, 96, {0.5, 0.34, 0.22});
    c.Polygon({{10, 92}, {118, 92}, {64, 126}}, {0.72, 0.28, 0.22});
    c.Rect(60, 52, 68, 70, {0.4, 0.4, 0.45});

    pack.Add(c, "home_rock", 120, 80);
    c.Ellipse(60, 34, 56, 32, stone);
    c.Ellipse(46, 46, 22, 12, {0.75, 0.75, 0.78}, 0.8);

    pack.Add(c, "home_bush", 140, 90);
    c.Circle(40, 36, 34, leaf);
    c.Circle(100, 36, 34, leaf);
    c.Circle(70, 52, 38, leaf);
    c.Circle(60, 62, 14, leafLight, 0.8);

    pack.Add(c, "home_lamp_off", 48, 140);
    DrawLamp(c, false);
    pack.Add(c, "home_lamp_on", 48, 140);
    DrawLamp(c, true);
    pack.Add(c, "home_cloud_a", 200, 80);
    DrawCloud(c);
    pack.Add(c, "home_cloud_b", 160, 64);
    DrawCloud(c);
    return sheet;
}

// ---- The battle scenery -----------------------------------------------------------------

Sheet BattleLayer(const char* name, int height, int kind)
{
    Sheet sheet = NewSheet(std::string("Scenery/") + name, name, 512, height, true, 1);
    SheetCanvas c(sheet);
    const int w = c.Width(), h = c.Height();
    switch (kind)
    {
    case 0: // back: the sky and far mountains, opaque
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                c.Blend(x, y, VerticalBlend({0.8, 0.88, 0.95}, {0.38, 0.62, 0.9}, y, h), 1);
        c.Ridge(
            [&](double x) {
                return 86 + PeriodicWave(x, w, {{2, 30}, {5, 14}, {9, 5}});
            },
            [&](int, int y) {
                return VerticalBlend({0.5, 0.58, 0.72}, {0.62, 0.68, 0.8}, y, 130);
            });
        break;
    case 1: // far: rolling hills with round trees on the ridge
    {
        auto ridge = [&](double x) { return 130 + PeriodicWave(x, w, {{3, 22}, {7, 8}}); };
        c.Ridge(ridge,
                [&](int, int y) {
                    return VerticalBlend({0.3, 0.52, 0.45}, {0.42, 0.64, 0.5}, y, 160);
                });
        for (int i = 0; i < 16; ++i)
        {
            const double x = i * w / 16.0 + 8;
            // Drawing each tree also one width to the left and right wraps those that cross an
            // edge. The first, at x = 8 with radius 10, reaches -2; its copy at 520 paints the
            // missing columns 510 and 511. ridge(x) serves the copies too, because the ridge has
            // the same period.
            for (double copy : {x - w, x, x + w})
                c.Circle(copy, ridge(x) + 6, 10 + (i * 5) % 7, {0.24, 0.44, 0.36});
        }
        break;
    }
    case 2: // near: the field the monsters walk on, bushes along its top
    {
        auto ridge = [&](double x) { return 200 + PeriodicWave(x, w, {{2, 6}, {8, 3}}); };
        // The bushes come before the field, so the field covers their lower halves and they seem
        // to grow behind its edge.
        for (int i = 0; i < 12; ++i)
        {
            const double x = i * w / 12.0 + 20;
            for (double copy : {x - w, x, x + w})
                c.Circle(copy, ridge(x), 18 + (i * 7) % 10, {0.22, 0.46, 0.2});
        }
        c.Ridge(ridge,
                [&](int x, int y) {
                    // Shifting the row by 0 to 6 from column to column roughens the gradient, so
                    // it does not show as flat bands.
                    return VerticalBlend({0.5, 0.4, 0.24}, {0.38, 0.62, 0.26}, y + ((x * 13) % 7), h);
                });
        // These stones keep clear of both sides, from about 18 to 503, so they need no wrapped
        // copies. Their heights stay below the lowest point of the ridge.
        for (int i = 0; i < 10; ++i)
            c.Ellipse(i * w / 10.0 + 30, 40.0 + (i * 37) % 120, 12, 6, {0.55, 0.5, 0.42}, 0.8);
        break;
    }
    default: // front: a strip of grass blades
        c.Ridge(
            [&](double x) {
                return 22 + PeriodicWave(x, w, {{4, 3}});
            },
            [&](int, int y) {
                return VerticalBlend({0.12, 0.3, 0.1}, {0.2, 0.42, 0.16}, y, 30);
            });
        for (int i = 0; i < 64; ++i)
        {
            const double x = i * w / 64.0;
            const double top = 30 + (i * 11) % 28;
            // Each blade stays within its own 8 pixels, tip included, and the last ends exactly at
            // 512, so no blade crosses the seam.
            c.Polygon({{x, 0}, {x + 8, 0}, {x + 3 + (i % 3), top}}, {0.16, 0.38, 0.14});
        }
        break;
    }
    return sheet;
}

Sheet BattleSheet()
{
    Sheet sheet = NewSheet("Scenery/battle_sheet", "battle_sheet", 512, 256, false, 100);
    SheetCanvas c(sheet);
    SheetPacker pack(sheet);
    // The hanging drifters come first (0 to 2), the streak last, in name order.
    pack.Add(c, "battle_0_lantern", 40, 96);
    c.Rect(19, 60, 21, 96, {0.3, 0.25, 0.2});
    c.Ellipse(20, 36, 18, 26, {0.95, 0.45, 0.25});
    c.Ellipse(20, 36, 10, 18, {1.0, 0.8, 0.4}, 0.8);
    c.Rect(12, 6, 28, 12, {0.3, 0.25, 0.2});
    pack.Add(c, "battle_1_banner", 56, 120);
    c.Rect(4, 112, 52, 118, {0.5, 0.35, 0.2});
    c.Polygon({{8, 112}, {48, 112}, {48, 10}, {28, 26}, {8, 10}}, {0.3, 0.42, 0.8});
    c.Circle(28, 72, 10, {0.98, 0.85, 0.35});
    pack.Add(c, "battle_2_vine", 32, 160);
    c.Rect(14, 0, 18, 160, {0.25, 0.45, 0.2});
    // Leaves alternate left and right of the stem, 21 pixels apart.
    for (int i = 0; i < 7; ++i)
        c.Ellipse(i % 2 == 0 ? 9 : 23, 12 + i * 21.0, 8, 5, {0.3, 0.58, 0.26});
    pack.Add(c, "battle_3_streak", 256, 8);
    // The opacity rises from left to right and falls off from the middle rows: at x = 255 it is
    // 0.875 in row 3 and 0.125 in row 0. Column 0 has alpha 0 and stays empty.
    for (int x = 0; x < 256; ++x)
        for (int y = 0; y < 8; ++y)
            c.Blend(x, y, {1, 1, 1}, (x / 255.0) * (1 - std::fabs(y - 3.5) / 4));
    return sheet;
}

// ---- The effects ------------------------------------------------------------------------

// A row of square frames cut into sprites frame_00, frame_01, ... (name order is play order).
void CutFrames(Sheet& sheet, int frameSize, int count, const std::function<void(SheetCanvas&, int)>& draw)
{
    SheetCanvas c(sheet);
    for (int frame = 0; frame < count; ++frame)
    {
        char name[24];
        // Two padded digits keep name order equal to play order up to frame 99.
        std::snprintf(name, sizeof name, "frame_%02d", frame);
        // Frames fill a row from the left, then go on in the row above: at 64 pixels in a sheet
        // 1024 wide, frame 16 would start at x = 0, y = 64. The width must be a multiple of the
        // frame size and the sheet high enough for the count, as neither is checked.
        const int x = (frame * frameSize) % sheet.width;
        const int y = (frame * frameSize) / sheet.width * frameSize;
        sheet.sprites.push_back({name, x, y, frameSize, frameSize});
        c.SetView(x, y, frameSize, frameSize);
        draw(c, frame);
    }
}

// The skill strike of a level: a star of spikes that flares and fades, hotter at higher levels.
Sheet StrikeCSheet(int level)
{
    Sheet sheet = NewSheet("Effects/skill_strike_" + std::to_string(level),
                           "skill_strike_" + std::to_string(level), 512, 64, false, 1);
    // Runs from 0.6, blue, at level 1 down to 0, red, at the top level. The formula needs more
    // than one level.
    const double hue = 0.6 - 0.6 * (level - 1) / (kSkillLevels - 1.0);
    // Gives 5 to 8 spikes, changing with each level: level 3 has 8, level 4 is back to 5.
    const int spikes = 5 + level % 4;
    CutFrames(sheet, 64, kStrikeCFrames,
              [&](SheetCanvas& c, int frame)
              {
                  // The star grows over the first four frames, its outer radius going from 15 to
                  // 30, which still fits around the centre of a 64 pixel frame. From frame 4 it
                  // keeps its size and fades by a fifth each frame: 0.8 at frame 4, 0.2 at frame
                  // 7.
                  const double grow = std::min(1.0, (frame + 1) / 4.0);
                  const double fade = frame < 4 ? 1.0 : 1.0 - (frame - 3) / 5.0;
                  const double outer = 10 + 20 * grow;
                  std::vector<std::pair<double, double>> star;
                  for (int i = 0; i < spikes * 2; ++i)
                  {
                      // Tips and notches alternate half a spike apart, hence twice as many points
                      // as spikes. The frame term turns the whole star by 0.2 radians a frame.
                      const double r = i % 2 == 0 ? outer : outer * 0.42;
                      const double a = kSheetPi * i / spikes + frame * 0.2;
                      star.emplace_back(32 + r * std::cos(a), 32 + r * std::sin(a));
                  }
                  c.Circle(32, 32, outer * 0.9, Hue(hue, 0.2), 0.3 * fade);
                  c.Polygon(star, Hue(hue, 0.35), fade);
                  c.Circle(32, 32, outer * 0.3, {1, 1, 1}, fade);
              });
    return sheet;
}

// Dust kicked up behind the running character.
Sheet RunOverlaySheet()
{
    Sheet sheet = NewSheet("Effects/RunOverlay", "run_overlay", 1024, 64, false, 1);
    CutFrames(sheet, 64, kRunOverlayFrames,
              [&](SheetCanvas& c, int frame)
              {
                  // Runs from 0 to 1 inclusive, so the last frame matches the first once the ages
                  // wrap.
                  const double t = frame / (kRunOverlayFrames - 1.0);
                  for (int puff = 0; puff < 3; ++puff)
                  {
                      // The puffs live the same cycle a third apart, so there is always dust of
                      // different ages. With age a puff drifts left, rises, grows and fades: at
                      // age 1/3 its centre is at about x = 36.7, its radius 8 and its alpha 0.5.
                      const double age = std::fmod(t + puff / 3.0, 1.0);
                      c.Circle(50 - 40 * age, 10 + 10 * age + 4 * puff, 5 + 9 * age, {0.85, 0.8, 0.7},
                               0.75 * (1 - age));
                  }
              });
    return sheet;
}

// The aura of the first skill, one sheet per skill level: a pulsing ring with sparks.
Sheet SkillOverlaySheet(int level)
{
    Sheet sheet = NewSheet("Effects/SkillOverlay" + std::to_string(level),
                           "skill_overlay_" + std::to_string(level), 1024, 64, false, 1);
    // Integer division groups levels by five: the hue moves on with each group and the lightness
    // climbs within it. Level 7 gives hue 0.16 and lightness 0.27.
    const SheetRgb colour = Hue(0.12 + 0.04 * ((level - 1) / 5), 0.25 + 0.02 * ((level - 1) % 5));
    CutFrames(sheet, 64, kSkillOverlayFrames,
              [&](SheetCanvas& c, int frame)
              {
                  // Divides by the frame count, not the count less one, so the frame after the
                  // last would equal the first and the loop plays without a doubled frame.
                  const double t = frame / static_cast<double>(kSkillOverlayFrames);
                  // The radius swings between 8 and 28. Sparks circle 4 pixels further out, so at
                  // the widest they touch the frame's edge, where the view clips them.
                  const double radius = 18 + 10 * std::sin(2 * kSheetPi * t);
                  c.Fill(0, 0, 64, 64, colour, 0.85,
                         [&](double x, double y)
                         {
                             const double d = std::hypot(x - 32, y - 32);
                             return d < radius && d > radius - 4;
                         });
                  // Spark count grows by one at levels 5, 10 and so on. The angle divides by the
                  // same count, which spaces them evenly, and t takes them round once per loop.
                  for (int spark = 0; spark < 4 + level / 5; ++spark)
                  {
                      const double a = 2 * kSheetPi * (spark / (4.0 + level / 5) + t);
                      c.Circle(32 + (radius + 4) * std::cos(a), 32 + (radius + 4) * std::sin(a), 2.5,
                               {1, 1, 1}, 0.9);
                  }
              });
    return sheet;
}

// The digits 0 to 9 from the font, white with a dark rim, sprites digit_0 to digit_9.
bool DigitSheet(const std::string& fontPath, Sheet& sheet, std::string& error)
{
    sheet = NewSheet("Effects/damage_digits", "damage_digits", 512, 64, false, 1);
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
    {
        error = "FreeType failed to start";
        return false;
    }
    FT_Face face = nullptr;
    // The width of 0 lets FreeType take it from the height of 48. If only the size call fails the
    // face is already open, so it is closed below; in both cases the library goes after it.
    if (FT_New_Face(library, fontPath.c_str(), 0, &face) != 0 || FT_Set_Pixel_Sizes(face, 0, 48) != 0)
    {
        error = "cannot read the font " + fontPath + " for the digits";
        if (face != nullptr)
            FT_Done_Face(face);
        FT_Done_FreeType(library);
        return false;
    }
    constexpr int kCell = 48;
    constexpr int kRim = 3;
    SheetCanvas c(sheet);
    bool ok = true;
    for (int digit = 0; digit < 10 && ok; ++digit)
    {
        if (FT_Load_Char(face, static_cast<FT_ULong>('0' + digit), FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) !=
            0)
        {
            error = "the font " + fontPath + " cannot render the digit " + std::to_string(digit);
            ok = false;
            // Leaves the loop rather than the function, so the face and library are still released
            // below. The sheet is then incomplete and the result is false.
            break;
        }
        // The glyph slot belongs to the face and is overwritten by the next FT_Load_Char, so a
        // digit must be fully painted before the next is loaded.
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        const int gw = static_cast<int>(bitmap.width), gh = static_cast<int>(bitmap.rows);
        sheet.sprites.push_back({"digit_" + std::to_string(digit), digit * kCell, 0, kCell, 64});
        c.SetView(digit * kCell, 0, kCell, 64);
        // Each digit is centred in its cell by its own bitmap size, not by baseline or advance. A
        // glyph 25 wide starts at column 11 of 48.
        const int left = (kCell - gw) / 2;
        const int bottom = (64 - gh) / 2;
        // Coverage at a view pixel (rows of the bitmap run top down).
        auto cover = [&](int x, int y) -> double
        {
            const int col = x - left;
            // Flips the rows: the view's row `bottom` reads the last bitmap row. Outside the
            // bitmap the coverage is 0, which lets the rim search probe beyond the glyph.
            const int row = gh - 1 - (y - bottom);
            if (col < 0 || row < 0 || col >= gw || row >= gh)
                return 0;
            // Steps by the pitch, since a bitmap row can take more bytes than its width.
            return bitmap.buffer[row * bitmap.pitch + col] / 255.0;
        };
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < kCell; ++x)
            {
                double rim = 0;
                for (int dy = -kRim; dy <= kRim; ++dy)
                    for (int dx = -kRim; dx <= kRim; ++dx)
                        if (dx * dx + dy * dy <= kRim * kRim)
                            rim = std::max(rim, cover(x + dx, y + dy));
                // The rim also fills the area under the digit, so the white goes on second and
                // leaves dark just what lies around it.
                c.Blend(x, y, {0.18, 0.08, 0.06}, rim);
                c.Blend(x, y, {1, 1, 1}, cover(x, y));
            }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return ok;
}

// Adds the quotes without escaping, so the text must not contain a quote itself.
std::string SheetQuote(const std::string& text)
{
    return "\"" + text + "\"";
}

// Changes only the ASCII letters A to Z, so the result does not depend on the locale.
std::string SheetLower(std::string text)
{
    for (char& ch : text)
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    return text;
}

// Nine significant digits are enough to restore a 32-bit float exactly, and %g drops trailing
// zeros, so 24.0 becomes 24.
std::string SheetNumber(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}
} // namespace

// On failure the list is empty and error holds the reason. On success the sheets keep the order
// below, which is also the order DescribeGameSheets writes them in.
bool BuildGameSheets(const std::string& fontPath, std::vector<Sheet>& out, std::string& error)
{
    out.clear();
    // The font first: without it nothing else is drawn.
    Sheet digits;
    if (!DigitSheet(fontPath, digits, error))
        return false;
    out.push_back(std::move(digits));
    out.push_back(HomeBackdrop());
    out.push_back(HomeOverlay());
    out.push_back(BattleLayer("layer_front", 64, 3));
    out.push_back(BattleLayer("layer_near", 256, 2));
    out.push_back(BattleLayer("layer_far", 256, 1));
    out.push_back(BattleLayer("layer_back", 256, 0));
    out.push_back(HomeSheet());
    out.push_back(BattleSheet());
    for (int level = 1; level <= kSkillLevels; ++level)
        out.push_back(StrikeCSheet(level));
    out.push_back(RunOverlaySheet());
    for (int level = 1; level <= kSkillLevels; ++level)
        out.push_back(SkillOverlaySheet(level));
    return true;
}

bool DescribeGameSheets(const std::vector<Sheet>& sheets, GeneratedAssets& out, std::string& error)
{
    // Earlier contents are dropped first. If a sheet cannot be encoded, out still holds what was
    // written for the sheets before it, so it is of use only when the result is true.
    out = GeneratedAssets();
    std::string& text = out.assets;
    text += "# The game's pictures: scenery, props, effects and digits. Written by VexelGameData; do\n";
    text += "# not edit.\nfile " + SheetQuote(kGameSheetsFile) + "\n\n";
    const std::string fileRef = "&" + SheetQuote(kGameSheetsFile) + ":";
    for (const Sheet& sheet : sheets)
    {
        const std::string base = std::string(kSheetFilesFolder) + "/" + sheet.name;
        std::string png;
        if (!EncodeRGBAPNG(sheet.pixels, sheet.width, sheet.height, true, png))
        {
            error = "cannot encode the sheet " + sheet.name;
            return false;
        }
        // The raw bytes are what the texture's image data points to; the PNG of the same picture
        // is added alongside.
        out.files.emplace_back(base + ".rgba", std::string(sheet.pixels.begin(), sheet.pixels.end()));
        out.files.emplace_back(base + ".png", png);
        const std::string texture = "tex_" + sheet.name;
        text += "object Texture2D " + texture + "\n";
        text += "    m_Name = " + SheetQuote(sheet.name) + "\n";
        text += "    m_Width = " + std::to_string(sheet.width) + "\n";
        text += "    m_Height = " + std::to_string(sheet.height) + "\n";
        text += "    m_CompleteImageSize = " + std::to_string(sheet.pixels.size()) + "\n";
        text += "    m_TextureFormat = 4\n    m_ImageCount = 1\n    m_TextureDimension = 2\n";
        // Layers that scroll get 0 and repeat; the others get 1, which keeps one edge from
        // bleeding into the opposite one.
        text += "    m_TextureSettings.m_WrapMode = " + std::string(sheet.repeat ? "0" : "1") + "\n";
        text += "    \"image data\" = file " + SheetQuote(base + ".rgba") + "\n\n";
        // A sheet without sprites is found by its own path as a texture. Otherwise the path leads
        // to its sprites, such as scenery/home_sheet/home_tree, and the texture gets no entry.
        if (sheet.sprites.empty())
            out.resources.emplace_back(SheetLower(sheet.resourcePath), fileRef + texture);
        const double ppu = sheet.pixelsToUnits;
        for (const SheetSprite& sprite : sheet.sprites)
        {
            // Sprite names such as frame_00 recur in many sheets, so the object name carries the
            // sheet's name to stay unique. m_Name keeps the short one.
            const std::string label = sheet.name + "_" + sprite.name;
            const std::string rect = "{ x = " + std::to_string(sprite.x) +
                                     ", y = " + std::to_string(sprite.y) +
                                     ", width = " + std::to_string(sprite.width) +
                                     ", height = " + std::to_string(sprite.height) + " }";
            // Half the size in units, so the quad is centred on its origin. The tree, 200 pixels
            // at 100 a unit, runs from -1 to 1; a digit, 48 wide at 1 a unit, from -24 to 24.
            const std::string hx = SheetNumber(sprite.width / 2.0 / ppu);
            const std::string hy = SheetNumber(sprite.height / 2.0 / ppu);
            auto vertex = [](const std::string& x, const std::string& y)
            { return "{ pos = { x = " + x + ", y = " + y + ", z = 0 } }"; };
            text += "object Sprite " + label + "\n";
            text += "    m_Name = " + SheetQuote(sprite.name) + "\n";
            text += "    m_Rect = " + rect + "\n";
            text += "    m_PixelsToUnits = " + SheetNumber(ppu) + "\n";
            text += "    m_RD = { texture = &" + texture + ",\n";
            // Corner order is bottom left, bottom right, top left, top right. The indices depend
            // on it: 0, 2, 1 and 2, 3, 1 both run clockwise and together cover the quad.
            text += "             vertices = [" + vertex("-" + hx, "-" + hy) + ", " + vertex(hx, "-" + hy) +
                    ", " + vertex("-" + hx, hy) + ", " + vertex(hx, hy) + "],\n";
            text += "             indices = [0, 2, 1, 2, 3, 1],\n";
            text += "             textureRect = " + rect + ",\n";
            text += "             settingsRaw = 128,\n";
            // Scale and offset that take a vertex back to sheet pixels: position times ppu plus
            // the sprite's centre. The tree starts at x = 1 and has its centre at 101, so its left
            // corner gives -1 * 100 + 101 = 1. These must change together with the vertices.
            text += "             uvTransform = { x = " + SheetNumber(ppu) +
                    ", y = " + SheetNumber(sprite.x + sprite.width / 2.0) + ", z = " + SheetNumber(ppu) +
                    ", w = " + SheetNumber(sprite.y + sprite.height / 2.0) + " } }\n\n";
            out.resources.emplace_back(SheetLower(sheet.resourcePath + "/" + sprite.name), fileRef + label);
        }
    }
    return true;
}
} // namespace gamedata

#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The game's UI art, drawn from code: one RGBA atlas holding the interface's sprites and the
// glyphs of the label font, rendered with FreeType. Pixel coordinates have their origin at the
// top-left corner of the atlas, as the kit's sprite records keep them.
namespace gamedata
{
struct AtlasSprite
{
    std::string name;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // Nine-slice borders (left, right, top, bottom); zero for plain sprites.
    int border[4] = {0, 0, 0, 0};
};

struct FontGlyph
{
    int code = 0;
    // Relative to the font's sprite in the atlas.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int offsetX = 0;
    int offsetY = 0;
    int advance = 0;
};

struct BitmapFont
{
    std::string spriteName;
    int size = 0;
    int baseline = 0;
    std::vector<FontGlyph> glyphs;

    const FontGlyph* Find(int code) const;
};

struct GameArt
{
    int width = 0;
    int height = 0;
    // Rows top-down, 4 bytes per pixel.
    std::vector<uint8_t> pixels;
    std::vector<AtlasSprite> sprites;
    BitmapFont labelFont;

    const AtlasSprite* FindSprite(const std::string& name) const;
    // The pixels bottom row first, as a texture stores them.
    std::vector<uint8_t> TextureBytes() const;
};

// The sprite names the prefabs use.
inline constexpr const char* kWhiteSprite = "White";
inline constexpr const char* kBackdropSprite = "Backdrop";
inline constexpr const char* kPanelSprite = "Panel";
inline constexpr const char* kButtonSprite = "Button";
inline constexpr const char* kTitleSprite = "Title";
inline constexpr const char* kGaugeFrameSprite = "GaugeFrame";
inline constexpr const char* kGaugeHealthSprite = "GaugeHealth";
inline constexpr const char* kGaugeTrailSprite = "GaugeTrail";
inline constexpr const char* kGaugeFillSprite = "GaugeFill";
inline constexpr const char* kLabelFontSprite = "LabelFont";
inline constexpr const char* kCoinSprite = "Coin";
inline constexpr const char* kLockSprite = "Lock";

// Draws the atlas. The font is rendered from fontPath at pixelSize for the printable ASCII
// characters. False with error set when the font cannot be read or the atlas is too small.
bool BuildGameArt(const std::string& fontPath, int pixelSize, GameArt& out, std::string& error);

// An RGBA image as a PNG; rows top first unless bottomFirst. False when encoding fails.
bool EncodeRGBAPNG(const std::vector<uint8_t>& pixels, int width, int height, bool bottomFirst,
                   std::string& out);
// The atlas as a PNG file. False when encoding fails.
bool EncodeArtPNG(const GameArt& art, std::string& out);
} // namespace gamedata

#pragma once

#include "Tools/GameData/GameArt.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The game's pictures drawn from code: the home backdrop and overlay, the four battle layers
// (power-of-two sizes, repeating), the home and battle prop sheets, the skill strike sheets of
// every skill level, the character's run and skill overlays and the damage digits (rendered
// with FreeType). Each sheet is one texture; its sprites are cut from it and listed under the
// folder the scripts load, or the texture itself is the resource.
namespace gamedata
{
// Assets of a generated file for the data builder: its description, the resource-list entries
// (lower-case path, reference) and the data files it names (path in the files folder, bytes).
struct GeneratedAssets
{
    std::string assets;
    std::vector<std::pair<std::string, std::string>> resources;
    std::vector<std::pair<std::string, std::string>> files;
};

struct SheetSprite
{
    std::string name;
    // Pixels, the origin at the bottom-left corner of the texture.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct Sheet
{
    // The texture's resource path when it has no sprites, else the folder of its sprites.
    std::string resourcePath;
    std::string name;
    int width = 0;
    int height = 0;
    bool repeat = false;
    float pixelsToUnits = 1.0f;
    // Rows bottom first, 4 bytes per pixel, as a texture stores them.
    std::vector<uint8_t> pixels;
    std::vector<SheetSprite> sprites;
};

inline constexpr const char* kGameSheetsFile = "GameSheets.assets";
inline constexpr const char* kSheetFilesFolder = "Game/Sheets";
inline constexpr int kSkillLevels = 25;
inline constexpr int kStrikeCFrames = 8;
inline constexpr int kRunOverlayFrames = 10;
inline constexpr int kSkillOverlayFrames = 14;

// Draws every sheet; the digits are rendered from fontPath. False with error set when the font
// cannot be read.
bool BuildGameSheets(const std::string& fontPath, std::vector<Sheet>& out, std::string& error);

// The textures and sprites of the sheets in "GameSheets.assets", the raw texture bytes and a
// PNG of each sheet under Game/Sheets/. False with error set when a PNG cannot be encoded.
bool DescribeGameSheets(const std::vector<Sheet>& sheets, GeneratedAssets& out, std::string& error);

} // namespace gamedata

#pragma once

// Fonts for the tests and benchmarks, made from their stored form: StoredFont holds every
// stored field, EncodeStoredFont lays it out byte by byte in the documented order of
// FontTransfer.cpp (the fixture the writer is checked against), and LoadStoredFont reads such
// bytes into a new font. Also the DejaVu files of Debian's font packages, read whole, and the
// classes fonts need.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/EngineSubsystem.h"
#include "Runtime/Graphics/Fonts/Font.h"

using Bytes = std::vector<uint8_t>;

struct StoredCharacter
{
    uint32_t index = 0;
    Rectf uv;
    Rectf vert;
    float width = 0.0f;
    bool flipped = false;
};

struct StoredKerning
{
    uint16_t left = 0;
    uint16_t right = 0;
    float value = 0.0f;
};

struct StoredFont
{
    std::string name;
    int32_t asciiStartOffset = 0;
    float kerning = 1.0f;
    float lineSpacing = 0.1f;
    int32_t characterSpacing = 1;
    int32_t characterPadding = 0;
    int32_t convertCase = 0;
    int32_t defaultMaterial = 0;
    std::vector<StoredCharacter> characters;
    int32_t texture = 0;
    std::vector<StoredKerning> kerningPairs;
    float pixelScale = 0.1f;
    Bytes fontData;
    float fontSize = 0.0f;
    float ascent = 0.0f;
    uint32_t defaultStyle = 0;
    std::vector<std::string> fontNames;
    std::vector<int32_t> fallbackFonts;
    int32_t renderingMode = 0;
};

void AppendStored32(Bytes& bytes, uint32_t value);
void AppendStoredFloat(Bytes& bytes, float value);
// Instance IDs stand for references: the tests read and write without file references.
Bytes EncodeStoredFont(const StoredFont& font);
Bytes WriteStoredFont(Font& font);
// A new font read from the bytes, not post-loaded.
Font* ReadStoredFont(const Bytes& bytes);
// A new font read from the stored font and post-loaded with mode (1: read from a file).
Font* LoadStoredFont(const StoredFont& font, int32_t mode = 1);
void DestroyFont(Font* font);

// The bytes of a file of the DejaVu folder ("DejaVuSans.ttf").
Bytes ReadDejaVuFile(const char* name);
// A dynamic font of size 16 with the file embedded and the names given.
StoredFont DynamicStoredFont(const Bytes& fontData, std::vector<std::string> names);

// The row of the scene start-up for fonts: the player's managers, the texture, material,
// mesh and font rows (the fonts' class init starts the font engine).
extern const EngineSubsystem kFontTestSubsystem;
inline constexpr const EngineSubsystem* kFontTestRows[] = {&kFontTestSubsystem};

#pragma once

// Test and benchmark support: PNG and JPEG files made and read with the plain libraries, for
// fixtures the engine's own encoders cannot make (palettes, 16-bit samples, gamma chunks,
// interlacing, grey and CMYK JPEG files) and for checking what the engine's encoders wrote.
// Never linked into the engine.

#include <cstddef>
#include <cstdint>
#include <vector>

struct PNGFixture
{
    int width = 0;
    int height = 0;
    // A PNG colour type (0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA).
    int colorType = 0;
    int bitDepth = 8;
    bool interlaced = false;
    // The file's rows, top first, packed as the file stores them (16-bit samples big-endian).
    std::vector<uint8_t> rows;
    // Palette entries as R, G, B triples, and their alpha values (a tRNS chunk when present).
    std::vector<uint8_t> palette;
    std::vector<uint8_t> transparency;
    // A gAMA chunk with this file gamma; none for 0.
    double gamma = 0.0;
};

// Empty when the library refuses the description.
std::vector<uint8_t> WritePNGFixture(const PNGFixture& fixture);

// A decoded file: its rows top first, 8-bit samples as the file holds them (a PNG's colour
// type's channels, a JPEG's components).
struct DecodedImageFile
{
    int width = 0;
    int height = 0;
    // The PNG colour type; for JPEG files, the component count.
    int format = 0;
    int channels = 0;
    std::vector<uint8_t> rows;
};

// Empty (width 0) when the library cannot read the data; 8-bit PNG files only.
DecodedImageFile ReadPNGWithLibpng(const std::vector<uint8_t>& file);
DecodedImageFile ReadJPEGWithLibjpeg(const std::vector<uint8_t>& file);

enum class JPEGFixtureColors
{
    kGrey,
    kRGB,
    kCMYK,
};

// A baseline JPEG file of the rows (top first, 1, 3 or 4 bytes a pixel by the colours).
std::vector<uint8_t> WriteJPEGFixture(int width, int height, JPEGFixtureColors colors,
                                      const std::vector<uint8_t>& rows, int quality);

/*
 * Checks pixel conversion, scaling, clearing, clipping and flipping on images of a few pixels. The
 * table-driven tests copy a source, prefill a destination, run BlitImage and compare the whole
 * destination, so a missing write fails as well as a wrong one. The last argument of BlitImage is
 * 0 where source and destination have the same size, 1 for point sampling and 2 for bilinear. Each
 * test owns its buffers, so the order in which they run does not matter.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Textures/Image/BlitSurface.h"
#include "Runtime/Graphics/Textures/Image/ImageReference.h"
#include "Runtime/Graphics/Textures/Image/Tests/BlitSurfaceTestSupport.h"

namespace
{
using Bytes = std::vector<uint8_t>;

// A one-pixel conversion from one format to another.
struct ConversionCase
{
    const char* name;
    TextureFormat sourceFormat;
    Bytes source;
    TextureFormat destinationFormat;
    Bytes expected;
};

TEST(BlitterTests, Conversions)
{
    // Multi-byte pixels are listed low byte first. RGBA32 {0xFF, 0x83, 0x0F} to RGB565 drops the
    // low bits: 0xFF >> 3 = 31, 0x83 >> 2 = 32, 0x0F >> 3 = 1, packed as 31 << 11 | 32 << 5 | 1 =
    // 0xFC01, hence the bytes 0x01, 0xFC. The two ARGB4444 cases pin a difference between
    // destinations: alpha nibble 0xF becomes 0xFF in BGRA32 but 0xF0 in RGBA32.
    const ConversionCase cases[] = {
        {"RGB24 to Alpha8 is opaque", kTexFormatRGB24, {1, 2, 3}, kTexFormatAlpha8, {0xFF}},
        {"RGBA32 to Alpha8 copies alpha", kTexFormatRGBA32, {1, 2, 3, 0x7B}, kTexFormatAlpha8, {0x7B}},
        {"Alpha8 to RGBA32", kTexFormatAlpha8, {0x7B}, kTexFormatRGBA32, {0, 0, 0, 0x7B}},
        {"ARGB4444 to BGRA32 replicates alpha",
         kTexFormatARGB4444,
         {0x00, 0xF0},
         kTexFormatBGRA32,
         {0, 0, 0, 0xFF}},
        {"ARGB4444 to RGBA32 widens with zeros",
         kTexFormatARGB4444,
         {0x00, 0xF0},
         kTexFormatRGBA32,
         {0, 0, 0, 0xF0}},
        {"RGB565 white to RGBA32 widens with zeros",
         kTexFormatRGB565,
         {0xFF, 0xFF},
         kTexFormatRGBA32,
         {0xF8, 0xFC, 0xF8, 0xFF}},
        {"RGBA32 to RGB565 truncates",
         kTexFormatRGBA32,
         {0xFF, 0x83, 0x0F, 0},
         kTexFormatRGB565,
         {0x01, 0xFC}},
        {"ARGB32 to BGR24", kTexFormatARGB32, {9, 1, 2, 3}, kTexFormatBGR24, {3, 2, 1}},
    };
    for (const ConversionCase& c : cases)
    {
        Bytes source = c.source;
        // 0x55 occurs in none of the expected results, so a byte the blit leaves alone fails the
        // comparison.
        Bytes destination(c.expected.size(), 0x55);
        // With one pixel per image the row size is simply the number of bytes in the pixel.
        BlitImage(ImageReference(1, 1, static_cast<int>(destination.size()), c.destinationFormat,
                                 destination.data()),
                  ImageReference(1, 1, static_cast<int>(source.size()), c.sourceFormat, source.data()), 0);
        EXPECT_EQ(destination, c.expected) << c.name;
    }
}

// Full white gives 254 rather than 255 in the intensity layout, and the blit and the clear must
// agree on that.
TEST(BlitterTests, IntensityOfWhiteIs254)
{
    uint8_t white[3] = {255, 255, 255};
    uint8_t intensity = 0;
    const PixelLayout& i8 = GetKnownPixelLayout(kLayoutI8);
    BlitSurfaces(Surface(1, 1, i8, &intensity),
                 Surface(1, 1, TextureFormatToPixelLayout(kTexFormatRGB24), white), 0);
    EXPECT_EQ(intensity, 254);
    // Reset so that the clear cannot pass on the value left by the blit.
    intensity = 0;
    ClearSurface(Surface(1, 1, i8, &intensity), 0xFFFFFFFF, kClearColor | kClearAlpha);
    EXPECT_EQ(intensity, 254);
}

TEST(BlitterTests, ClearWritesTheChosenChannels)
{
    uint8_t pixels[8] = {1, 2, 3, 4, 1, 2, 3, 4};
    ImageReference image(2, 1, 8, kTexFormatRGBA32, pixels);
    image.ClearImage({0x80402010}, kClearColor);
    // The packed colour 0x80402010 holds red in its low byte: red 0x10, green 0x20, blue 0x40,
    // alpha 0x80. A colour-only clear must keep the old alpha of 4.
    const uint8_t colour[8] = {0x10, 0x20, 0x40, 4, 0x10, 0x20, 0x40, 4};
    EXPECT_EQ(memcmp(pixels, colour, 8), 0);
    image.ClearImage({0x80402010}, kClearAlpha);
    EXPECT_EQ(pixels[7], 0x80);

    // This format has no alpha bits, yet a clear with both flags must still fill all 16 bits for
    // white.
    uint16_t rgb565 = 0;
    ImageReference(1, 1, 2, kTexFormatRGB565, &rgb565).ClearImage({0xFFFFFFFF}, kClearColor | kClearAlpha);
    EXPECT_EQ(rgb565, 0xFFFF);
}

TEST(BlitterTests, FloatImagesAreCopiedButNeverConverted)
{
    float source[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    float copy[8] = {};
    // A row is 2 pixels of 4 floats, 32 bytes. Format and size match on both sides, which is the
    // float case that works.
    BlitImage(ImageReference(2, 1, 32, kTexFormatARGBFloat, copy),
              ImageReference(2, 1, 32, kTexFormatARGBFloat, source), 0);
    EXPECT_EQ(memcmp(copy, source, sizeof(source)), 0);

    // The capture starts after the successful copy, so the three texts expected below belong to
    // the three refused calls, in order.
    LogCapture log;
    uint8_t canary[8] = {0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5};
    BlitImage(ImageReference(2, 1, 8, kTexFormatRGBA32, canary),
              ImageReference(2, 1, 32, kTexFormatARGBFloat, source), 0);
    // The same float format on both sides is still refused when the size changes. The destination
    // is the earlier copy, so the last check of this test also shows that nothing was written
    // here.
    BlitImage(ImageReference(1, 1, 16, kTexFormatARGBFloat, copy),
              ImageReference(2, 1, 32, kTexFormatARGBFloat, source), 2);
    ImageReference(2, 1, 32, kTexFormatARGBFloat, copy).ClearImage({0}, kClearColor);
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{"Float blitting is not supported in the standalone player",
                                        "Float blitting is not supported in the standalone player",
                                        "Clearing float images not supported in player"}));
    EXPECT_EQ(Bytes(canary, canary + 8), Bytes(8, 0xA5));
    EXPECT_EQ(memcmp(copy, source, sizeof(source)), 0);
}

// One Alpha8 row or column scaled: the source values, the destination size, the result.
struct ScaleCase
{
    const char* name;
    int sourceWidth, sourceHeight;
    Bytes source;
    int destinationWidth, destinationHeight;
    // 1 samples the nearest point, 2 is bilinear.
    int scaling;
    Bytes expected;
};

TEST(BlitterTests, Scaling)
{
    // Positions advance in steps of 1/65536 of a source pixel and results are cut, not rounded.
    // From 2 to 4 pixels the step is 65536 / 3 = 21845, so the last sample sits at 65535 and 255
    // becomes 254. From 2 to 5 the step is 16384, the last sample lands exactly on 65536 and
    // yields 255. When shrinking 4 to 2, each sample falls midway between two pixels: (0 + 100) /
    // 2 = 50 and (200 + 40) / 2 = 120.
    const ScaleCase cases[] = {
        {"point 4x4 to 2x2 samples columns and rows 1 and 3",
         4,
         4,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
         2,
         2,
         1,
         {5, 7, 13, 15}},
        {"bilinear 2x2 to 3x3 lands on the corners (step 32768)",
         2,
         2,
         {0, 255, 0, 255},
         3,
         3,
         2,
         {0, 127, 255, 0, 127, 255, 0, 127, 255}},
        {"bilinear 2x2 to 4x4 steps 21845, the last column at 65535",
         2,
         2,
         {0, 255, 0, 255},
         4,
         4,
         2,
         {0, 84, 169, 254, 0, 84, 169, 254, 0, 84, 169, 254, 0, 84, 169, 254}},
        {"bilinear 1x2 to 1x5 steps 0 across", 1, 2, {0, 255}, 1, 5, 2, {0, 63, 127, 191, 255}},
        {"bilinear 4x1 to 2x1 centres the samples", 4, 1, {0, 100, 200, 40}, 2, 1, 2, {50, 120}},
    };
    for (const ScaleCase& c : cases)
    {
        Bytes source = c.source;
        Bytes destination(c.expected.size(), 0x55);
        // Alpha8 takes one byte per pixel, so the width doubles as the row size.
        BlitImage(
            ImageReference(c.destinationWidth, c.destinationHeight, c.destinationWidth, kTexFormatAlpha8,
                           destination.data()),
            ImageReference(c.sourceWidth, c.sourceHeight, c.sourceWidth, kTexFormatAlpha8, source.data()),
            c.scaling);
        EXPECT_EQ(destination, c.expected) << c.name;
    }
}

TEST(BlitterTests, BilinearScalingAcrossLayoutsPointSamples)
{
    Bytes source(4 * 4 * 3);
    std::iota(source.begin(), source.end(), uint8_t{0});
    // The two buffers start with different values, so they cannot compare equal unless the blits
    // write them.
    Bytes bilinear(2 * 2 * 4, 0), point(2 * 2 * 4, 1);
    const ImageReference from(4, 4, 12, kTexFormatRGB24, source.data());
    BlitImage(ImageReference(2, 2, 8, kTexFormatRGBA32, bilinear.data()), from, 2);
    BlitImage(ImageReference(2, 2, 8, kTexFormatRGBA32, point.data()), from, 1);
    EXPECT_EQ(bilinear, point);
    // The first sample is source pixel (1, 1), whose red byte is at (4 + 1) * 3 = 15.
    EXPECT_EQ(bilinear[0], source[(1 * 4 + 1) * 3]);
}

TEST(BlitterTests, BlitAtClipsToTheDestination)
{
    const Bytes source = {0, 1, 2, 3, 4, 5};
    Bytes destination(4, 0xEE);
    const ImageReference from(6, 1, 6, kTexFormatAlpha8, const_cast<uint8_t*>(source.data()));
    // At x = -3 the source pixels 0 to 2 fall left of the destination. Pixels 3 to 5 land in
    // columns 0 to 2, and column 3 keeps its fill.
    BlitImageAt(ImageReference(4, 1, 4, kTexFormatAlpha8, destination.data()), -3, 0, from);
    EXPECT_EQ(destination, (Bytes{3, 4, 5, 0xEE}));
    Bytes untouched(4, 0xEE);
    // An offset equal to the width or the height is already fully outside.
    BlitImageAt(ImageReference(4, 1, 4, kTexFormatAlpha8, untouched.data()), 4, 0, from);
    BlitImageAt(ImageReference(4, 1, 4, kTexFormatAlpha8, untouched.data()), 0, 1, from);
    EXPECT_EQ(untouched, Bytes(4, 0xEE));

    PixelRect a, b, overlap;
    // Rectangles exclude their far edge: a covers columns 0 to 3, so b starting at 3 shares one
    // column and b starting at 4 shares none.
    MakePixelRect(a, 0, 0, 4, 4);
    MakePixelRect(b, 3, 3, 4, 4);
    ASSERT_TRUE(IntersectPixelRects(overlap, a, b));
    EXPECT_EQ(overlap.width, 1);
    MakePixelRect(b, 4, 0, 4, 4);
    EXPECT_FALSE(IntersectPixelRects(overlap, a, b));
}

TEST(BlitterTests, FlipSwapsRows)
{
    Bytes pixels = {1, 2, 3, 4, 5, 6};
    // Three rows of one 2-byte pixel: the outer rows trade places, the middle one stays, and the
    // two bytes within a pixel keep their order.
    ImageReference(1, 3, 2, kTexFormatRGB565, pixels.data()).FlipImageY();
    EXPECT_EQ(pixels, (Bytes{5, 6, 3, 4, 1, 2}));
}
} // namespace

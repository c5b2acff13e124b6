/*
 * Pins the sizes, format classes and pixel layouts that the texture format functions report,
 * mostly as tables of input and expected value. The cases sit on boundaries: sides that are no
 * multiple of a block, codes on both sides of a gap in the numbering, and sizes beyond 32 bits.
 * Plain numbers such as 39 or 59 stand in the tables beside named codes, so a renumbered constant
 * shows up as a failure. Failure messages print the format code, because one loop covers many
 * formats.
 */
#include <gtest/gtest.h>

#include "Runtime/Graphics/Textures/Image/PixelLayout.h"
#include "Runtime/Graphics/Textures/Image/TextureFormat.h"

namespace
{
struct SizeCase
{
    int width, height;
    TextureFormat format;
    int bytes;
};

TEST(TextureFormatTests, ImageSizes)
{
    // Small sides show the rounding: 5x5 DXT5 is 2x2 blocks of 16 bytes, so 64, while 2x2
    // PVRTC_RGB4 is counted as 8x8 pixels of 4 bits, so 32. Code 59 has a 12x12 footprint, which
    // makes 13x13 four blocks. Codes 39 and 37 expect 0, the first as a reserved code and the
    // second as an invalid one.
    const SizeCase cases[] = {{1, 1, kTexFormatDXT1, 8},
                              {5, 5, kTexFormatDXT5, 64},
                              {1, 1, kTexFormatPVRTC_RGBA2, 32},
                              {2, 2, kTexFormatPVRTC_RGB4, 32},
                              {8, 8, kTexFormatPVRTC_RGB4, 32},
                              {3, 3, kTexFormatETC2_RGBA8, 16},
                              {2, 2, kTexFormatETC_RGB4, 8},
                              {6, 6, kTexFormatETC2_RGB, 32},
                              {6, 10, kTexFormatEAC_RG, 96},
                              {13, 13, 59, 64},
                              {64, 64, 39, 0},
                              {3, 2, kTexFormatRGB24, 18},
                              {4, 4, 37, 0}};
    for (const SizeCase& c : cases)
        EXPECT_EQ(CalculateImageSize(c.width, c.height, c.format), c.bytes)
            << c.width << "x" << c.height << " " << c.format;
}

TEST(TextureFormatTests, SizesAbove32BitsAreReportedWithoutOverflow)
{
    // The product is 2 to the power of 34. Starting it from an int64_t keeps the expected value
    // itself from overflowing int.
    EXPECT_EQ(CalculateImageSize64(32768, 32768, kTexFormatARGBFloat), int64_t{32768} * 32768 * 16);
    EXPECT_EQ(CalculateImageSize(32768, 32768, kTexFormatARGBFloat), INT32_MAX);
    // The first level alone passes the limit, so the chain total is clamped as well.
    EXPECT_EQ(CalculateImageMipMapSize(32768, 32768, kTexFormatARGBFloat), INT32_MAX);
}

TEST(TextureFormatTests, MipMaps)
{
    EXPECT_EQ(CalculateMipMapCount3D(0, 0, 0), 0);
    EXPECT_EQ(CalculateMipMapCount3D(1, 1, 1), 1);
    // The largest side decides: 256 has bit 8 set, which gives 9 levels however small the other
    // sides are.
    EXPECT_EQ(CalculateMipMapCount3D(256, 1, 1), 9);
    EXPECT_EQ(CalculateMipMapCount3D(1024, 768, 1), 11);
    EXPECT_EQ(CalculateMipMapCount3D(4, 4, 16), 5);
    // 4x2, 2x1, 1x1.
    EXPECT_EQ(CalculateImageMipMapSize(4, 2, kTexFormatRGBA32), 44);
    // The offset of level 2 is the 32 bytes of 4x2 plus the 8 bytes of 2x1. The full chain above
    // adds the last 4 bytes.
    EXPECT_EQ(CalculateMipMapOffset(4, 2, kTexFormatRGBA32, 2), 40);
    EXPECT_EQ(CalculateMipMapOffset(4, 2, kTexFormatRGBA32, 0), 0);
    // A zero side gives offset 0 at any level, instead of being raised to one pixel.
    EXPECT_EQ(CalculateMipMapOffset(0, 2, kTexFormatRGBA32, 2), 0);
}

struct QueryCase
{
    TextureFormat format;
    int value;
};

TEST(TextureFormatTests, FormatClasses)
{
    // Only the first element names its type; the list's element type is deduced from it and the
    // other braces convert to it. The codes sit at the edges of the valid ranges 1-14, 30-36 and
    // 38-59.
    for (const QueryCase c :
         {QueryCase{0, 0}, {14, 1}, {15, 0}, {29, 0}, {30, 1}, {36, 1}, {37, 0}, {38, 1}, {59, 1}, {60, 0}})
        EXPECT_EQ(IsValidTextureFormat(c.format), c.value != 0) << c.format;
    for (const QueryCase c : {QueryCase{9, 0}, {10, 1}, {37, 0}, {38, 1}, {60, 0}})
        EXPECT_EQ(IsCompressedTextureFormat(c.format), c.value != 0) << c.format;
    for (const QueryCase c : {QueryCase{10, 4}, {30, 1}, {34, 4}, {47, 4}, {48, 1}})
        EXPECT_EQ(GetSizeRoundingMultiple(c.format), c.value) << c.format;
    for (const QueryCase c : {QueryCase{30, 16}, {32, 8}, {45, 4}, {4, 1}})
        EXPECT_EQ(GetMinimumDecodeSize(c.format), c.value) << c.format;
    // Code 9 has a pixel size although HasPixelLayout excludes it. The negative code checks that
    // the table is not read before its start.
    for (const QueryCase c : {QueryCase{6, 16}, {9, 2}, {13, 2}, {14, 4}, {15, 0}, {59, 0}, {-1, 0}})
        EXPECT_EQ(GetBytesPerPixel(c.format), c.value) << c.format;
    EXPECT_TRUE(IsDepthRTFormat(3));
    EXPECT_FALSE(IsDepthRTFormat(2));
    EXPECT_TRUE(RTFormatNeedsPointFilter(15));
    EXPECT_FALSE(RTFormatNeedsPointFilter(0));
}

TEST(TextureFormatTests, PixelLayouts)
{
    const PixelLayout alpha8 = TextureFormatToPixelLayout(kTexFormatAlpha8);
    EXPECT_EQ(alpha8.kind, 0x88000008u);
    EXPECT_EQ(alpha8.alphaMask, 0xFFu);
    EXPECT_EQ(alpha8.blueMask, 0u);

    const PixelLayout rgb565 = TextureFormatToPixelLayout(kTexFormatRGB565);
    EXPECT_EQ(rgb565.kind, 0x90000010u);
    // Green has six bits and red ends at bit 15. A channel the format lacks reports 0xFF as its
    // top bit, as alpha does here.
    EXPECT_EQ(rgb565.widths[kPixelChannelGreen], 6);
    EXPECT_EQ(rgb565.topBits[kPixelChannelRed], 15);
    EXPECT_EQ(rgb565.topBits[kPixelChannelAlpha], 0xFF);

    EXPECT_EQ(TextureFormatToPixelLayout(kTexFormatARGBFloat).kind, 0x30000080u);
    EXPECT_EQ(TextureFormatToPixelLayout(kTexFormatDXT1).kind, 0u);

    // Texture formats and known layouts spell their channels in different orders: BGR24 matches
    // kLayoutR8G8B8 and BGRA32 matches kLayoutA8R8G8B8.
    EXPECT_EQ(FindKnownPixelLayout(TextureFormatToPixelLayout(kTexFormatARGB4444)), kLayoutA4R4G4B4);
    EXPECT_EQ(FindKnownPixelLayout(TextureFormatToPixelLayout(kTexFormatRGB565)), kLayoutR5G6B5);
    EXPECT_EQ(FindKnownPixelLayout(TextureFormatToPixelLayout(kTexFormatBGR24)), kLayoutR8G8B8);
    EXPECT_EQ(FindKnownPixelLayout(TextureFormatToPixelLayout(kTexFormatBGRA32)), kLayoutA8R8G8B8);
    for (TextureFormat unlisted :
         {kTexFormatAlpha8, kTexFormatRGB24, kTexFormatRGBA32, kTexFormatARGB32, kTexFormatRGBA4444})
        EXPECT_EQ(FindKnownPixelLayout(TextureFormatToPixelLayout(unlisted)), kLayoutUnlisted) << unlisted;
    EXPECT_EQ(GetKnownPixelLayout(kLayoutI8).kind, 0x88000008u);
    // An empty mask has no highest bit and answers -1. 0x7E0 covers bits 5 to 10, hence a count of
    // 6.
    EXPECT_EQ(MaskBitRange(0).highest, -1);
    EXPECT_EQ(MaskBitRange(0x7E0).count, 6);
}
} // namespace

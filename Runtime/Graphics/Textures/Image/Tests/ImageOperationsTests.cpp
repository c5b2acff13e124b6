/*
 * Runs image operations on small byte buffers and compares whole results with bytes worked out by
 * hand or rebuilt through a second call. Padding changes the image in place, and the mip tests
 * keep the levels one after another in a single buffer, the base first. The tests share no state.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

#include "Runtime/Graphics/Textures/Image/ImageOperations.h"

namespace
{
TEST(ImageOperationsTests, PadImageBorderStretchesTheUsedEdges)
{
    // A 4x4 Alpha8 image whose top-left 2x2 is used: 1 2 / 3 4.
    std::vector<uint8_t> pixels(16, 0);
    pixels[0] = 1, pixels[1] = 2, pixels[4] = 3, pixels[5] = 4;
    // Each used row repeats its last used pixel to the right, then the last used row repeats
    // downwards. The corner outside both edges therefore takes pixel 4.
    PadImageBorder(ImageReference(4, 4, 4, kTexFormatAlpha8, pixels.data()), 2, 2);
    const std::vector<uint8_t> expected = {1, 2, 2, 2, 3, 4, 4, 4, 3, 4, 4, 4, 3, 4, 4, 4};
    EXPECT_EQ(pixels, expected);
}

TEST(ImageOperationsTests, MipLevelsAreTheBilinearHalf)
{
    // A 4x4 RGBA32 chain: 64 + 16 + 4 bytes.
    std::vector<uint8_t> chain(84, 0);
    // Distinct byte values make a pixel or channel taken from the wrong place show up in the
    // comparison.
    std::iota(chain.begin(), chain.begin() + 64, uint8_t{0});
    CreateMipMaps(chain.data(), 4, 4, 1, kTexFormatRGBA32);
    std::vector<uint8_t> half(16, 0);
    BlitImage(ImageReference(2, 2, 8, kTexFormatRGBA32, half.data()),
              ImageReference(4, 4, 16, kTexFormatRGBA32, chain.data()), 2);
    EXPECT_EQ(std::vector<uint8_t>(chain.begin() + 64, chain.begin() + 80), half);
    std::vector<uint8_t> last(4, 0);
    // The source is the 2x2 result, not the 4x4 base, so the last level has to be a halving of the
    // level before it.
    BlitImage(ImageReference(1, 1, 4, kTexFormatRGBA32, last.data()),
              ImageReference(2, 2, 8, kTexFormatRGBA32, half.data()), 2);
    EXPECT_EQ(std::vector<uint8_t>(chain.begin() + 80, chain.end()), last);
}

TEST(ImageOperationsTests, VolumeMipLevelsAverageSlicePairs)
{
    // 1x1x2 Alpha8: slices 3 and 4, then one level of (3 + 4) >> 1.
    uint8_t chain[3] = {3, 4, 0};
    // Width and height are already 1, so only the depth halves; 7 >> 1 drops the remainder and
    // gives 3.
    CreateMipMaps(chain, 1, 1, 2, kTexFormatAlpha8);
    EXPECT_EQ(chain[2], 3);
}

TEST(ImageOperationsTests, CopyCompressedImageBlocksClearsTheRest)
{
    // 8x8 DXT1 (2x2 blocks of 8 bytes) into 16x16 (4x4 blocks).
    std::vector<uint8_t> source(32);
    std::iota(source.begin(), source.end(), uint8_t{1});
    std::vector<uint8_t> destination(128, 0xEE);
    // A source row is 2 * 8 = 16 bytes and a destination row 4 * 8 = 32, so the second source row
    // lands at byte 32. The 0xEE fill exposes bytes that were neither copied nor cleared.
    CopyCompressedImageBlocks(kTexFormatDXT1, source.data(), 8, 8, destination.data(), 16, 16, true);
    std::vector<uint8_t> expected(128, 0);
    memcpy(expected.data(), source.data(), 16);
    memcpy(expected.data() + 32, source.data() + 16, 16);
    EXPECT_EQ(destination, expected);

    std::vector<uint8_t> kept(128, 0xEE);
    CopyCompressedImageBlocks(kTexFormatDXT1, source.data(), 8, 8, kept.data(), 16, 16, false);
    // Byte 16 is the first one right of the copied blocks and byte 127 the last of the image;
    // without clearing both keep their fill.
    EXPECT_EQ(kept[16], 0xEE);
    EXPECT_EQ(kept[127], 0xEE);
    // A source of zero height leaves the destination alone, even with clearing on.
    CopyCompressedImageBlocks(kTexFormatDXT1, source.data(), 8, 0, kept.data(), 16, 16, true);
    EXPECT_EQ(kept[127], 0xEE);
}

TEST(ImageOperationsTests, ExpandDXT1BlocksToDXT5)
{
    // One row of two DXT1 blocks into a row of three DXT5 blocks.
    std::vector<uint8_t> source(16);
    std::iota(source.begin(), source.end(), uint8_t{1});
    std::vector<uint8_t> destination(48, 0);
    ExpandDXT1BlocksToDXT5(source.data(), 8, 4, destination.data(), 12);
    std::vector<uint8_t> expected(48, 0);
    for (int block = 0; block < 2; ++block)
    {
        // A DXT5 block holds 8 alpha bytes, then 8 colour bytes. All ones in the alpha half decode
        // to opaque, and the colour half is the DXT1 block unchanged. The third destination block
        // stays zero.
        memset(expected.data() + 16 * block, 0xFF, 8);
        memcpy(expected.data() + 16 * block + 8, source.data() + 8 * block, 8);
    }
    EXPECT_EQ(destination, expected);
}
} // namespace

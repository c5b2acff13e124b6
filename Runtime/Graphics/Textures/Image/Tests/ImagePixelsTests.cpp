// Rectangle reads and writes of float colours and bilinear samples: the refusals and their
// messages, each readable layout's channels, the wrap of the samples, and no allocation.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Textures/Image/ImagePixels.h"

namespace
{
using Strings = std::vector<std::string>;
using Colors = std::vector<ColorRGBAf>;
// Expected word for word. The text does not list RGB565, yet GetImagePixels reads it;
// GetImagePixelBilinear refuses it with this message.
const char* const kReadFormatError =
    "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8 or DXT";
// Shorter than the read message: BGRA32 and DXT can be named in a read but not in a write.
const char* const kWriteFormatError =
    "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8";

// EXPECT_FLOAT_EQ allows a few units in the last place, so 51 / 255 matches 0.2f. It does not stop
// the test, so one failure can report several channels.
void ExpectColor(const ColorRGBAf& actual, const ColorRGBAf& expected)
{
    EXPECT_FLOAT_EQ(actual.r, expected.r);
    EXPECT_FLOAT_EQ(actual.g, expected.g);
    EXPECT_FLOAT_EQ(actual.b, expected.b);
    EXPECT_FLOAT_EQ(actual.a, expected.a);
}

struct RectangleCase
{
    int x, y, width, height;
    const char* message;
};

TEST(ImagePixels, ARectangleOutsideTheImageIsRefusedWithTheLastMessageThatApplies)
{
    uint8_t pixels[4 * 4 * 4] = {};
    // Where several checks fail, the last one gives the message: for {2, 3, 3, 2} both 2 + 3 and 3
    // + 2 exceed 4, and the vertical text is logged. The case at 2147483647 needs a sum wider than
    // 32 bits, as a wrapped one would be negative and pass the check against 4.
    const RectangleCase cases[] = {
        {0, 0, 0, 1, "Width and height must be positive"},
        {0, 0, 1, -1, "Width and height must be positive"},
        {-1, 0, 1, 1, "Texture rectangle is out of bounds (-1 < 0)"},
        {0, -1, 1, 1, "Texture rectangle is out of bounds (-1 < 0)"},
        {-1, 0, 6, 1, "Texture rectangle is out of bounds (-1 + 6 > 4)"},
        {2, 3, 3, 2, "Texture rectangle is out of bounds (3 + 2 > 4)"},
        {2147483647, 0, 1, 1, "Texture rectangle is out of bounds (2147483647 + 1 > 4)"},
    };
    for (const RectangleCase& c : cases)
    {
        SCOPED_TRACE(c.message);
        // The 0.5 fill shows whether a refused read touches the caller's colours; no channel of
        // the zeroed image would read as 0.5.
        Colors colors(8, ColorRGBAf{0.5f, 0.5f, 0.5f, 0.5f});
        LogCapture log;
        EXPECT_FALSE(
            GetImagePixels(pixels, 4, 4, kTexFormatRGBA32, c.x, c.y, c.width, c.height, colors.data()));
        EXPECT_EQ(log.Texts(), Strings{c.message});
        ExpectColor(colors[0], {0.5f, 0.5f, 0.5f, 0.5f});
    }
}

// The raw bytes of one pixel in memory order and the colour they must give. The length of pixel
// also serves as the bytes per pixel of the format.
struct ReadCase
{
    TextureFormat format;
    std::vector<uint8_t> pixel;
    ColorRGBAf expected;
};

TEST(ImagePixels, EachReadableLayoutGivesItsChannelsOverTheRowStride)
{
    // The 8 and 24 bit and 32 bit cases use 51 / 255 = 0.2 and 102 / 255 = 0.4 to tell the
    // channels apart. RGB565 is stored low byte first, so {0x1F, 0x00} is 0x001F, the five blue
    // bits. A missing alpha reads as 1, and missing colour channels as white.
    const ReadCase cases[] = {
        {kTexFormatAlpha8, {51}, {1, 1, 1, 0.2f}},
        {kTexFormatRGB24, {255, 0, 51}, {1, 0, 0.2f, 1}},
        {kTexFormatRGBA32, {255, 0, 51, 102}, {1, 0, 0.2f, 0.4f}},
        {kTexFormatARGB32, {102, 255, 0, 51}, {1, 0, 0.2f, 0.4f}},
        {kTexFormatBGRA32, {51, 0, 255, 102}, {1, 0, 0.2f, 0.4f}},
        {kTexFormatRGB565, {0xFF, 0xFF}, {1, 1, 1, 1}},
        {kTexFormatRGB565, {0x1F, 0x00}, {0, 0, 1, 1}},
    };
    for (const ReadCase& c : cases)
    {
        SCOPED_TRACE(c.format);
        // A 3 x 2 image of zeros with the pixel at (1, 1) and (2, 1): the rectangle (1, 1, 2, 1)
        // reads only those, from the second row.
        const size_t bytes = c.pixel.size();
        std::vector<uint8_t> pixels(3 * 2 * bytes, 0);
        // Pixel (1, 1) has index 1 * 3 + 1 = 4 and its right neighbour index 5. A wrong row stride
        // would read zeros instead.
        std::copy(c.pixel.begin(), c.pixel.end(), pixels.begin() + 4 * bytes);
        std::copy(c.pixel.begin(), c.pixel.end(), pixels.begin() + 5 * bytes);
        Colors colors(2);
        LogCapture log;
        EXPECT_TRUE(GetImagePixels(pixels.data(), 3, 2, c.format, 1, 1, 2, 1, colors.data()));
        ExpectColor(colors[0], c.expected);
        ExpectColor(colors[1], c.expected);
        EXPECT_TRUE(log.Texts().empty());
    }
}

TEST(ImagePixels, DXTFillsWhiteAndAnswersFalseSilentlyWhileOtherFormatsAreRefused)
{
    uint8_t blocks[2 * 16] = {};
    Colors colors(4);
    {
        LogCapture log;
        // False here does not mean that the output was left alone: the four colours are filled
        // with white and nothing is logged. The refusals for bad rectangles keep the output as it
        // was.
        EXPECT_FALSE(GetImagePixels(blocks, 8, 4, kTexFormatDXT5, 3, 1, 2, 2, colors.data()));
        EXPECT_TRUE(log.Texts().empty());
        for (const ColorRGBAf& color : colors)
            ExpectColor(color, {1, 1, 1, 1});
        ExpectColor(GetImagePixelBilinear(blocks, 8, 4, kTexFormatDXT1, false, 0.5f, 0.5f), {1, 1, 1, 1});
        EXPECT_TRUE(log.Texts().empty());
    }
    for (TextureFormat format :
         {kTexFormatARGB4444, kTexFormatRGBA4444, kTexFormatETC2_RGB, kTexFormatPVRTC_RGB4})
    {
        SCOPED_TRACE(format);
        LogCapture log;
        EXPECT_FALSE(GetImagePixels(blocks, 4, 4, format, 0, 0, 1, 1, colors.data()));
        ExpectColor(GetImagePixelBilinear(blocks, 4, 4, format, false, 0, 0), {1, 1, 1, 1});
        // One message from each of the two calls. The sampler still returns white, so its result
        // alone does not reveal the refusal.
        EXPECT_EQ(log.Texts(), (Strings{kReadFormatError, kReadFormatError}));
    }
    LogCapture log;
    // The sampler takes fewer formats than the rectangle read, which accepts RGB565.
    ExpectColor(GetImagePixelBilinear(blocks, 4, 4, kTexFormatRGB565, false, 0, 0), {1, 1, 1, 1});
    EXPECT_EQ(log.Texts(), Strings{kReadFormatError});
}

// arraySize is the number of colours the caller claims to pass, which the write checks against
// width * height.
struct WriteCase
{
    TextureFormat format;
    int x, y, width, height, arraySize;
    const char* message;
};

TEST(ImagePixels, ARefusedWriteWritesNothing)
{
    // Each size case breaks a single rule: 2 * 2 = 4 colours are needed but 3 claimed, while the
    // 4x1 rectangle has its 4 colours and fails because 1 + 4 = 5 > 4.
    const WriteCase cases[] = {
        {kTexFormatDXT1, 0, 0, 1, 1, 1, kWriteFormatError},
        {kTexFormatETC2_RGB, 0, 0, 1, 1, 1, kWriteFormatError},
        {kTexFormatRGBA32, 0, 0, 0, 1, 1, "Width and height must be positive"},
        {kTexFormatRGBA32, 0, 0, 2, 2, 3, "Array size must be at least width*height"},
        {kTexFormatRGBA32, 1, 0, 4, 1, 4, "Texture rectangle is out of bounds"},
        {kTexFormatRGBA32, 0, -1, 1, 1, 1, "Texture rectangle is out of bounds"},
        {kTexFormatBGRA32, 0, 0, 1, 1, 1, kWriteFormatError},
        {kTexFormatARGB4444, 0, 0, 1, 1, 1, kWriteFormatError},
    };
    const Colors colors(16, ColorRGBAf{1, 1, 1, 1});
    for (const WriteCase& c : cases)
    {
        SCOPED_TRACE(c.message);
        // A fresh buffer for each case, filled with a value that the white colours would not
        // produce, so a partial write before the refusal would show.
        std::vector<uint8_t> pixels(4 * 4 * 4, 0xCD);
        LogCapture log;
        EXPECT_FALSE(SetImagePixels(pixels.data(), 4, 4, c.format, c.x, c.y, c.width, c.height, c.arraySize,
                                    colors.data()));
        EXPECT_EQ(log.Texts(), Strings{c.message});
        EXPECT_EQ(pixels, std::vector<uint8_t>(4 * 4 * 4, 0xCD));
    }
}

TEST(ImagePixels, WritesQuantiseEachLayoutsChannelsIntoTheRectangleOnly)
{
    // Clamped, NaN to 0, times the channel's largest value plus one half, truncated.
    const ColorRGBAf color{2.0f, 0.5f, std::nanf(""), 0.2f};
    struct Case
    {
        TextureFormat format;
        std::vector<uint8_t> written;
    };
    // For RGB565 green is 0.5 * 63 + 0.5 = 32, so the value is 31 << 11 | 32 << 5 = 0xFC00, stored
    // low byte first.
    const Case cases[] = {
        {kTexFormatAlpha8, {51}},
        {kTexFormatRGB24, {255, 128, 0}},
        {kTexFormatRGBA32, {255, 128, 0, 51}},
        {kTexFormatARGB32, {51, 255, 128, 0}},
        // r 31, g 32, b 0.
        {kTexFormatRGB565, {0x00, 0xFC}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format);
        const size_t bytes = c.written.size();
        std::vector<uint8_t> pixels(3 * 2 * bytes, 0xCD);
        const Colors colors(2, color);
        // The rectangle is column 2 over both rows, pixels 2 and 5 of the 3x2 image. That is why
        // the loop below expects the colour where pixel % 3 is 2 and the untouched fill elsewhere.
        EXPECT_TRUE(SetImagePixels(pixels.data(), 3, 2, c.format, 2, 0, 1, 2, 2, colors.data()));
        for (size_t pixel = 0; pixel < 6; ++pixel)
        {
            const std::vector<uint8_t> actual(pixels.begin() + pixel * bytes,
                                              pixels.begin() + (pixel + 1) * bytes);
            EXPECT_EQ(actual, pixel % 3 == 2 ? c.written : std::vector<uint8_t>(bytes, 0xCD))
                << "pixel " << pixel;
        }
    }
}

TEST(ImagePixels, BilinearSamplesBlendTheFourNearestTexelsAndWrapOrClamp)
{
    // 2 x 2 RGBA32: red 0, 255 (row 0), 51, 102 (row 1); green marks the row.
    uint8_t pixels[] = {0, 0, 0, 255, 255, 0, 0, 255, 51, 255, 0, 255, 102, 255, 0, 255};
    // Positions are the coordinate times the size, without a half texel offset: u = 0.5 gives 0.5
    // * 2 = 1, texel 1 itself, and u = 0.25 gives 0.5, an equal blend of texels 0 and 1.
    const auto red = [&](bool clamp, float u, float v)
    { return GetImagePixelBilinear(pixels, 2, 2, kTexFormatRGBA32, clamp, u, v).r; };
    // u = v = 0.5 is exactly texel (1, 1).
    ExpectColor(GetImagePixelBilinear(pixels, 2, 2, kTexFormatRGBA32, false, 0.5f, 0.5f), {0.4f, 1, 0, 1});
    // u = 0.25 lies halfway between the centres of columns 0 and 1.
    EXPECT_FLOAT_EQ(red(true, 0.25f, 0.0f), 0.5f);
    // u = -0.25 repeats: halfway between column 1 and column 0 (wrapped from 2); clamped it is
    // column 0 twice.
    EXPECT_FLOAT_EQ(red(false, -0.25f, 0.0f), 0.5f);
    // The position is -0.25 * 2 = -0.5, between columns -1 and 0; clamping turns both into column
    // 0, whose red is 0.
    EXPECT_FLOAT_EQ(red(true, -0.25f, 0.0f), 0.0f);
    // Rows blend alike: v = 0.25 in column 1 is halfway between 255 and 102.
    EXPECT_FLOAT_EQ(red(true, 0.5f, 0.25f), (1.0f + 0.4f) / 2.0f);
    // Far outside and not a number stay defined.
    EXPECT_FLOAT_EQ(red(true, 1e30f, -1e30f), 1.0f);
    // NaN has to end up at a real texel: a NaN result would fail here, because it compares equal
    // to nothing.
    EXPECT_FLOAT_EQ(red(false, std::nanf(""), 0.0f), 0.0f);
    // The same bytes seen as a 4x1 Alpha8 image. Texel 0 is the first byte, 0, so the result is
    // white with no alpha.
    const ColorRGBAf alpha = GetImagePixelBilinear(pixels, 4, 1, kTexFormatAlpha8, true, 0.0f, 0.0f);
    ExpectColor(alpha, {1, 1, 1, 0});
}

TEST(ImagePixels, UncompressedReadsAndWritesAllocateNothing)
{
    if (!AllocationCountingAvailable())
        GTEST_SKIP() << "allocation counting unavailable";
    // Four bytes per pixel is the largest size used below, so one buffer serves all the formats.
    // Both vectors are created before the first count, which keeps their own allocations out of
    // it.
    std::vector<uint8_t> pixels(16 * 16 * 4, 7);
    Colors colors(16 * 16);
    const uint64_t before = GetAllocationCount();
    for (TextureFormat format :
         {kTexFormatAlpha8, kTexFormatRGB24, kTexFormatRGBA32, kTexFormatARGB32, kTexFormatRGB565})
    {
        EXPECT_TRUE(GetImagePixels(pixels.data(), 16, 16, format, 0, 0, 16, 16, colors.data()));
        EXPECT_TRUE(SetImagePixels(pixels.data(), 16, 16, format, 0, 0, 16, 16, 256, colors.data()));
        // The sampler refuses RGB565 and logs a message, so BGRA32 takes its place to keep this a
        // successful sample.
        GetImagePixelBilinear(pixels.data(), 16, 16, format == kTexFormatRGB565 ? kTexFormatBGRA32 : format,
                              false, 0.3f, 0.7f);
    }
    // The loop's own code is counted too, so adding a container or string inside it would break
    // this check.
    EXPECT_EQ(GetAllocationCount(), before);
}
} // namespace

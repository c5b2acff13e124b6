// Rectangles of float colours over raw pixels: the checks in their order and messages, the
// formats each direction takes, and a write read back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Textures/Image/ImagePixels.h"

namespace
{
using Strings = std::vector<std::string>;

// One call that must fail and the exact text it must log. The text also labels the case in a
// failure trace.
struct RefusedRectangle
{
    TextureFormat format;
    int x, y, width, height;
    const char* message;
};

TEST(ImagePixelRectanglesTest, ReadsRefuseEmptyOutsideAndUnsupportedRectangles)
{
    // With x = -1 and width 6 both horizontal checks fail, as -1 < 0 and -1 + 6 = 5 > 4, and only
    // the later one is reported. The ARGB4444 rectangle lies inside the image, so its format alone
    // causes the refusal.
    const RefusedRectangle cases[] = {
        {kTexFormatRGBA32, 0, 0, 0, 1, "Width and height must be positive"},
        // The last of the bounds messages that applies.
        {kTexFormatRGBA32, -1, 0, 6, 1, "Texture rectangle is out of bounds (-1 + 6 > 4)"},
        {kTexFormatRGBA32, 0, -1, 1, 1, "Texture rectangle is out of bounds (-1 < 0)"},
        {kTexFormatARGB4444, 0, 0, 1, 1,
         "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8 or DXT"},
    };
    uint8_t pixels[4 * 4 * 4] = {};
    ColorRGBAf colors[16];
    for (const RefusedRectangle& c : cases)
    {
        SCOPED_TRACE(c.message);
        LogCapture log;
        EXPECT_FALSE(GetImagePixels(pixels, 4, 4, c.format, c.x, c.y, c.width, c.height, colors));
        // Comparing the whole list also fails on a second message, so a refusal has to log exactly
        // once.
        EXPECT_EQ(log.Texts(), Strings{c.message});
    }
}

TEST(ImagePixelRectanglesTest, WritesRefuseCompressedShortOutsideAndUnsupportedRectangles)
{
    const char* unsupported = "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8";
    // The DXT1 case has an empty rectangle too, which shows that the compressed format is refused
    // before the size is looked at. A 3x2 rectangle needs 6 colours but 5 are passed; the 2x1 one
    // has enough colours and fails on 3 + 2 = 5 > 4.
    const RefusedRectangle cases[] = {
        {kTexFormatDXT1, 0, 0, 0, 0, unsupported},
        {kTexFormatRGBA32, 0, 0, 1, 0, "Width and height must be positive"},
        {kTexFormatRGBA32, 0, 0, 3, 2, "Array size must be at least width*height"},
        {kTexFormatRGBA32, 3, 0, 2, 1, "Texture rectangle is out of bounds"},
        {kTexFormatBGRA32, 0, 0, 1, 1, unsupported},
    };
    uint8_t pixels[4 * 4 * 4] = {};
    const ColorRGBAf colors[5] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
    for (const RefusedRectangle& c : cases)
    {
        SCOPED_TRACE(c.message);
        LogCapture log;
        EXPECT_FALSE(SetImagePixels(pixels, 4, 4, c.format, c.x, c.y, c.width, c.height, 5, colors));
        EXPECT_EQ(log.Texts(), Strings{c.message});
    }
    // Checked once after all the cases: white colours written by one of them would have left
    // nonzero bytes.
    EXPECT_EQ(std::vector<uint8_t>(pixels, pixels + sizeof(pixels)), std::vector<uint8_t>(sizeof(pixels), 0));
}

TEST(ImagePixelRectanglesTest, AWrittenRectangleReadsBack)
{
    uint8_t pixels[4 * 2 * 2] = {};
    // The channels compared below are 0 or 1, which 5 and 6 bits hold exactly. The blue of 0.5
    // would come back rounded, so it is not compared.
    const ColorRGBAf written[2] = {{1.0f, 0.0f, 0.5f, 0.25f}, {0.0f, 1.0f, 1.0f, 1.0f}};
    ASSERT_TRUE(SetImagePixels(pixels, 4, 2, kTexFormatRGB565, 1, 1, 2, 1, 2, written));
    ColorRGBAf read[2];
    ASSERT_TRUE(GetImagePixels(pixels, 4, 2, kTexFormatRGB565, 1, 1, 2, 1, read));
    EXPECT_FLOAT_EQ(read[0].r, 1.0f);
    // RGB565 stores no alpha, so the written 0.25 is lost and reads back as 1.
    EXPECT_FLOAT_EQ(read[0].a, 1.0f);
    EXPECT_FLOAT_EQ(read[1].g, 1.0f);
    EXPECT_FLOAT_EQ(read[1].r, 0.0f);
    // Alpha8 reads white with its alpha.
    const uint8_t alpha[1] = {51};
    ASSERT_TRUE(GetImagePixels(alpha, 1, 1, kTexFormatAlpha8, 0, 0, 1, 1, read));
    EXPECT_FLOAT_EQ(read[0].r, 1.0f);
    // 51 / 255 = 0.2.
    EXPECT_FLOAT_EQ(read[0].a, 0.2f);
}
} // namespace

/*
 * Tests image descriptions over memory that the caller owns, and buffers that allocate their own.
 * A format or size that cannot be used leaves a null data pointer instead of raising an error, and
 * later calls on such a description do nothing. Single pixels are read through a static call on
 * raw bytes and written through a description. Where messages matter, the LogCapture is created
 * before the call that should log.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Textures/Image/ImageReference.h"

namespace
{
const char* const kGetPixelError =
    "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8 or DXT";
const char* const kSetPixelError = "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8";

// Packs red into the lowest byte and alpha into the highest, the order of the rgba value that
// GetPixel returns: Rgba(1, 2, 3, 4) is 0x04030201. Unsigned arguments keep a << 24 well defined
// for alpha above 127.
uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    return r | g << 8 | b << 16 | a << 24;
}

TEST(ImageReferenceTests, OnlyLayoutFormatsCarryPixels)
{
    uint8_t pixels[64] = {};
    EXPECT_EQ(ImageReference(4, 4, 16, kTexFormatDXT5, pixels).GetImageData(), nullptr);
    ImageReference alpha16(4, 4, 8, kTexFormatAlpha16, pixels);
    EXPECT_EQ(alpha16.GetImageData(), nullptr);
    // Operations on an empty description do nothing.
    alpha16.ClearImage({0x12345678}, 3);
    alpha16.FlipImageY();
    alpha16.SetPixel(0, 0, true, {1, 1, 1, 1});
    // Both the clear value and the white pixel have nonzero bytes, so a write by one of the three
    // calls would show.
    EXPECT_EQ(std::vector<uint8_t>(pixels, pixels + 64), std::vector<uint8_t>(64, 0));
    // A zero width empties the description even though the format and the pointer are usable.
    EXPECT_EQ(ImageReference(0, 4, 16, kTexFormatRGBA32, pixels).GetImageData(), nullptr);
    EXPECT_EQ(ImageReference(4, 4, 16, kTexFormatRGBA32, pixels).GetImageData(), pixels);
}

TEST(ImageReferenceTests, BuffersAllocateOnlyForPixels)
{
    const ImageBuffer empty(0, 5, kTexFormatRGBA32);
    EXPECT_EQ(empty.GetImageData(), nullptr);
    EXPECT_EQ(ImageBuffer(4, 4, kTexFormatDXT1).GetImageData(), nullptr);
    const ImageBuffer buffer(3, 2, kTexFormatRGB24);
    ASSERT_NE(buffer.GetImageData(), nullptr);
    // 3 pixels * 3 bytes = 9: rows are packed without padding, although the start of the memory is
    // aligned to 16 bytes.
    EXPECT_EQ(buffer.GetRowBytes(), 9);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer.GetImageData()) % 16, 0u);
}

TEST(ImageReferenceTests, BuffersAbove2GBAreRefused)
{
    LogCapture log;
    // Four floats are 16 bytes per pixel, so the image needs 2^14 * 2^14 * 2^4 = 2^32 bytes. In 32
    // bits that product wraps to 0, so the size has to be worked out in a wider type before it is
    // compared with the limit.
    const ImageBuffer huge(16384, 16384, kTexFormatARGBFloat);
    EXPECT_EQ(huge.GetImageData(), nullptr);
    EXPECT_EQ(huge.GetWidth(), 0);
    EXPECT_EQ(log.Texts(),
              std::vector<std::string>{"Image of 16384 x 16384 pixels in format 6 is too large"});
}

TEST(ImageReferenceTests, SetSizeReusesMemory)
{
    ImageBuffer buffer(8, 8, kTexFormatRGBA32);
    uint8_t* const original = buffer.GetImageData();
    // With false as the last argument the smaller image stays in the larger block: 4 * 4 * 4 = 64
    // bytes of the 256 allocated. Only the description changes.
    buffer.SetSize(4, 4, kTexFormatRGBA32, false);
    EXPECT_EQ(buffer.GetImageData(), original);
    EXPECT_EQ(buffer.GetRowBytes(), 16);
    // The size and format are already these, so even true keeps the block.
    buffer.SetSize(4, 4, kTexFormatRGBA32, true);
    EXPECT_EQ(buffer.GetImageData(), original);
    buffer.SetSize(2, 2, kTexFormatRGBA32, true);
    // The address is not compared with the original, since a new allocation may land anywhere.
    EXPECT_NE(buffer.GetImageData(), nullptr);
    // A format without a pixel layout takes the data pointer away, even from a buffer that had
    // pixels.
    buffer.SetSize(4, 4, kTexFormatDXT1, false);
    EXPECT_EQ(buffer.GetImageData(), nullptr);
}

TEST(ImageReferenceTests, ReformatImageConverts)
{
    ImageBuffer buffer(2, 1, kTexFormatRGB24);
    const uint8_t rgb[] = {1, 2, 3, 4, 5, 6};
    memcpy(buffer.GetImageData(), rgb, sizeof(rgb));
    // The image grows from 6 to 8 bytes, so the old pixels must still be readable while the new
    // ones are written. RGB24 has no alpha, and the conversion fills in 255.
    buffer.ReformatImage(2, 1, kTexFormatRGBA32, 0);
    ASSERT_EQ(buffer.GetFormat(), kTexFormatRGBA32);
    const uint8_t expected[] = {1, 2, 3, 255, 4, 5, 6, 255};
    EXPECT_EQ(memcmp(buffer.GetImageData(), expected, sizeof(expected)), 0);
}

// The requested rectangle, then the one expected. The result's position is checked through its
// data pointer.
struct ClipCase
{
    int x, y, width, height;
    int resultX, resultY, resultWidth, resultHeight;
};

TEST(ImageReferenceTests, ClipImage)
{
    // Left uninitialised because only addresses are compared, never the pixels.
    uint8_t pixels[10 * 10];
    const ImageReference image(10, 10, 10, kTexFormatAlpha8, pixels);
    // A negative x moves to 0 but the width stays 4; it does not shrink to the 2 columns that
    // overlap. At the far edge the size is cut, 10 - 8 = 2. A start beyond the image, x = 12,
    // gives an empty description.
    const ClipCase cases[] = {{-2, 0, 4, 4, 0, 0, 4, 4}, {8, 8, 5, 5, 8, 8, 2, 2}, {12, 0, 3, 3, 0, 0, 0, 0}};
    for (const ClipCase& c : cases)
    {
        const ImageReference clipped = image.ClipImage(c.x, c.y, c.width, c.height);
        EXPECT_EQ(clipped.GetWidth(), c.resultWidth) << c.x;
        if (c.resultWidth == 0)
        {
            EXPECT_EQ(clipped.GetImageData(), nullptr);
            continue;
        }
        EXPECT_EQ(clipped.GetHeight(), c.resultHeight) << c.x;
        // The clipped image points into the same memory: (8, 8) starts at byte 8 * 10 + 8 = 88.
        EXPECT_EQ(clipped.GetImageData(), pixels + c.resultY * 10 + c.resultX);
    }
    EXPECT_EQ(ImageReference().ClipImage(0, 0, 1, 1).GetWidth(), 0);
}

struct GetPixelCase
{
    TextureFormat format;
    std::vector<uint8_t> bytes;
    uint32_t expected;
};

TEST(ImageReferenceTests, GetPixelFormats)
{
    // RGB565 {0x10, 0x84} is 0x8410, so red and blue are 16 and green is 32. The top bits are
    // repeated below when widening: 16 << 3 | 16 >> 2 = 0x84 and 32 << 2 | 32 >> 4 = 0x82. The
    // 4444 cases read {0x21, 0x43} as 0x4321, and the nibble 3 becomes 3 * 17 = 0x33.
    const GetPixelCase cases[] = {
        {kTexFormatAlpha8, {0x80}, Rgba(255, 255, 255, 128)},
        {kTexFormatRGB24, {1, 2, 3}, Rgba(1, 2, 3, 255)},
        {kTexFormatRGBA32, {1, 2, 3, 4}, Rgba(1, 2, 3, 4)},
        {kTexFormatARGB32, {4, 1, 2, 3}, Rgba(1, 2, 3, 4)},
        {kTexFormatBGRA32, {3, 2, 1, 4}, Rgba(1, 2, 3, 4)},
        {kTexFormatRGB565, {0xFF, 0xFF}, 0xFFFFFFFF},
        {kTexFormatRGB565, {0x10, 0x84}, Rgba(0x84, 0x82, 0x84, 255)},
        // Every nibble widens as x 17, wherever it sits in its byte.
        {kTexFormatARGB4444, {0xFF, 0xFF}, 0xFFFFFFFF},
        {kTexFormatARGB4444, {0x21, 0x43}, Rgba(0x33, 0x22, 0x11, 0x44)},
        {kTexFormatRGBA4444, {0xFF, 0xFF}, 0xFFFFFFFF},
        {kTexFormatRGBA4444, {0x21, 0x43}, Rgba(0x44, 0x33, 0x22, 0x11)},
        // No DXT decoder: white, without a message.
        {kTexFormatDXT1, std::vector<uint8_t>(8, 0), 0xFFFFFFFF},
    };
    LogCapture log;
    for (const GetPixelCase& c : cases)
        EXPECT_EQ(ImageReference::GetPixel(c.bytes.data(), 1, 1, c.format, true, 0, 0).rgba, c.expected)
            << c.format;
    EXPECT_TRUE(log.Empty());
}

TEST(ImageReferenceTests, GetPixelUnsupportedFormatsGiveWhite)
{
    const uint8_t bytes[16] = {};
    for (TextureFormat format :
         {kTexFormatBGR24, kTexFormatARGBFloat, kTexFormatAlpha16, kTexFormatPVRTC_RGB4, 37})
    {
        // A new capture for each format, so that exactly one message is required from each read.
        LogCapture log;
        EXPECT_EQ(ImageReference::GetPixel(bytes, 1, 1, format, true, 0, 0).rgba, 0xFFFFFFFFu) << format;
        EXPECT_EQ(log.Texts(), std::vector<std::string>{kGetPixelError});
    }
}

struct WrapCase
{
    int x;
    bool clamp;
    int column;
};

TEST(ImageReferenceTests, CoordinatesWrap)
{
    // Each texel holds its own column number, so the alpha that comes back names the column that
    // was read.
    const uint8_t row[] = {0, 1, 2, 3};
    // Repeating -5 over 4 columns must give 3, while the C++ remainder -5 % 4 is -1 and would
    // point before the row. Clamping sends 9 to the last column, 3; repeating sends it to 1.
    const WrapCase cases[] = {{-1, false, 3}, {-1, true, 0}, {-5, false, 3},
                              {9, true, 3},   {9, false, 1}, {4, false, 0}};
    for (const WrapCase& c : cases)
        EXPECT_EQ(ImageReference::GetPixel(row, 4, 1, kTexFormatAlpha8, c.clamp, c.x, 0).rgba >> 24,
                  static_cast<uint32_t>(c.column))
            << c.x << " " << c.clamp;
}

struct SetPixelCase
{
    TextureFormat format;
    ColorRGBAf color;
    std::vector<uint8_t> expected;
};

TEST(ImageReferenceTests, SetPixelFormats)
{
    // Values are clamped and rounded: 1.5 gives 255, -0.2 gives 0, and 0.5 * 255 + 0.5 = 128.
    // RGB24 drops alpha and Alpha8 drops colour.
    const SetPixelCase cases[] = {
        {kTexFormatRGBA32, {1.5f, -0.2f, 0.5f, 1.0f}, {255, 0, 128, 255}},
        {kTexFormatARGB32, {1.0f, 0.0f, 0.2f, 0.4f}, {102, 255, 0, 51}},
        {kTexFormatRGB24, {0.0f, 1.0f, 0.0f, 0.0f}, {0, 255, 0}},
        {kTexFormatAlpha8, {0.0f, 0.0f, 0.0f, 0.5f}, {128}},
        {kTexFormatRGB565, {1.0f, 0.5f, 0.0f, 1.0f}, {0x00, 0xFC}},
    };
    for (const SetPixelCase& c : cases)
    {
        std::vector<uint8_t> pixel(c.expected.size(), 0xAA);
        // The image is one pixel wide, so the expected byte count is also its row size.
        ImageReference image(1, 1, static_cast<int>(pixel.size()), c.format, pixel.data());
        image.SetPixel(0, 0, true, c.color);
        EXPECT_EQ(pixel, c.expected) << c.format;
    }
}

TEST(ImageReferenceTests, SetPixelWrapsAndRefusesOtherFormats)
{
    uint8_t row[4] = {};
    ImageReference image(4, 1, 4, kTexFormatAlpha8, row);
    // Without clamping, column -1 repeats to column 3.
    image.SetPixel(-1, 0, false, {0, 0, 0, 1});
    EXPECT_EQ(row[3], 255);

    uint8_t pixel[2] = {0xAA, 0xAA};
    ImageReference rgba4444(1, 1, 2, kTexFormatRGBA4444, pixel);
    LogCapture log;
    // GetPixel reads RGBA4444, but SetPixel refuses it with a message and leaves both bytes as
    // they were.
    rgba4444.SetPixel(0, 0, true, {1, 1, 1, 1});
    EXPECT_EQ(log.Texts(), std::vector<std::string>{kSetPixelError});
    EXPECT_EQ(pixel[0], 0xAA);
    EXPECT_EQ(pixel[1], 0xAA);
}
} // namespace

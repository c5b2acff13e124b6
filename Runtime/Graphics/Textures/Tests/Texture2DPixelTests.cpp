// Texture2D's pixel access on the recording null device: the refusals and their messages,
// wrap modes, the level checks, whole levels of 32-bit colours (decoded for compressed
// formats) and the rectangle ReadPixels hands to the device.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Graphics/Textures/Image/ImageDecompression.h"
#include "Runtime/Graphics/Textures/Tests/TextureTestSupport.h"
#include "Runtime/Graphics/Textures/TextureReadbackHooks.h"

namespace
{
using Strings = std::vector<std::string>;
using Colors32 = std::vector<ColorRGBA32>;

// Drives the pixel accessors of small textures and compares the logged texts, in call order,
// together with the colours or bytes that come back. A refused access shows itself in two ways: by
// its message, and by a white colour, a false result or untouched memory. The ReadPixels cases
// look at the calls the device recorded instead, with the window rectangle supplied by a hook.
// Device capabilities are set before a texture is made, and the tests destroy their textures
// themselves.
class Texture2DPixelTest : public TextureDeviceTest
{
};

// Compares with a tolerance of a few float steps, since colours pass through 8-bit channels or a
// blend before they come back.
void ExpectColor(const ColorRGBAf& actual, const ColorRGBAf& expected)
{
    EXPECT_FLOAT_EQ(actual.r, expected.r);
    EXPECT_FLOAT_EQ(actual.g, expected.g);
    EXPECT_FLOAT_EQ(actual.b, expected.b);
    EXPECT_FLOAT_EQ(actual.a, expected.a);
}

const ColorRGBAf kWhite{1, 1, 1, 1};

// Bytes 0, 1, 2, ... over the whole image block.
void FillCounting(Texture2D& texture)
{
    // The values run 3, 10, 17 and so on. 7 shares no factor with 256, so a value returns only
    // after 256 bytes and a read from a wrong nearby offset shows.
    for (int32_t i = 0; i < texture.GetImageDataSize(); ++i)
        texture.GetRawImageData()[i] = static_cast<uint8_t>(i * 7 + 3);
}

// Two reasons are told apart: a texture that never got pixels "has no data", while one marked
// unreadable gets the import settings message, although it still has no pixels. The readable check
// therefore has to come first.
TEST_F(Texture2DPixelTest, WithoutPixelsEveryAccessIsRefusedWithTheReason)
{
    Texture2D* texture = NewTexture2D();
    texture->SetName("T");
    ColorRGBAf colors[4];
    {
        // Lives in its own block so that its capture ends before the second one starts.
        LogCapture log;
        ExpectColor(texture->GetPixel(0, 0, 0), kWhite);
        EXPECT_FALSE(texture->GetPixels(0, 0, 1, 1, 0, colors, 0));
        EXPECT_EQ(log.Texts(), (Strings{"Texture 'T' has no data", "Texture 'T' has no data"}));
    }
    texture->SetIsReadable(false);
    LogCapture log;
    ExpectColor(texture->GetPixelBilinear(0, 0.5f, 0.5f), kWhite);
    // An empty rectangle answers before any check.
    EXPECT_TRUE(texture->GetPixels(0, 0, 0, 4, 0, colors, 0));
    // Height 0 makes this rectangle empty as well, so the bilinear read above is the only call
    // that logs.
    texture->SetPixels(0, 0, 4, 0, 0, colors, 0, 0);
    EXPECT_EQ(log.Texts(),
              Strings{"Texture 'T' is not readable, the texture memory can not be accessed from "
                      "scripts. You can make the texture readable in the Texture Import Settings."});
    DestroyTexture(texture);
}

// The level and the image sit at different places in the two calls: GetPixels takes the level
// before the colours and the image after them, SetPixels takes the level and then the image after
// the colours.
TEST_F(Texture2DPixelTest, AnImageOrLevelOutsideTheTextureIsNamedInTheMessage)
{
    Texture2D* texture = NewTexture2D(4, 4, kTexFormatRGBA32, true);
    ColorRGBAf colors[16] = {};
    LogCapture log;
    ExpectColor(texture->GetPixel(1, 0, 0), kWhite);
    ExpectColor(texture->GetPixelBilinear(-1, 0, 0), kWhite);
    texture->SetPixel(1, 0, 0, colors[0]);
    EXPECT_FALSE(texture->GetPixels(0, 0, 1, 1, 0, colors, 1));
    texture->SetPixels(0, 0, 1, 1, 1, colors, 0, 1);
    // A 4x4 texture has levels 0 to 2 (4x4, 2x2, 1x1), and its device size adds none, so 3 is the
    // first invalid one.
    EXPECT_FALSE(texture->GetPixels(0, 0, 1, 1, 3, colors, 0));
    texture->SetPixels(0, 0, 1, 1, 1, colors, -1, 0);
    EXPECT_EQ(log.Texts(), (Strings{"GetPixel called on an undefined image (valid values are 0 - 0",
                                    "GetPixelBilinear called on an undefined image (valid values are 0 - 0",
                                    "SetPixel called on an undefined image (valid values are 0 - 0",
                                    "GetPixels called on an undefined image (valid values are 0 - 0",
                                    "SetPixels called on an undefined image (valid values are 0 - 0",
                                    "Invalid mip level", "Invalid mip level"}));
    DestroyTexture(texture);
}

TEST_F(Texture2DPixelTest, RectanglesReachEveryLevelOfTheDeviceSize)
{
    // Restricted support makes the mip-mapped 100x60 texture 128x64 on the device, which is where
    // the eighth level comes from.
    caps.npotSupport = 1;
    // 100x60 with mip maps: 7 data levels, 8 on the device (128x64); the 1x1 eighth lies in
    // the pixel of slack.
    Texture2D* texture = NewTexture2D(100, 60, kTexFormatRGB24, true);
    const ColorRGBAf red{1, 0, 0, 1};
    texture->SetPixels(0, 0, 1, 1, 1, &red, 7, 0);
    ColorRGBAf read;
    LogCapture log;
    // Reading the red pixel back proves that level 7 has storage of its own and is not merely let
    // through by the check.
    EXPECT_TRUE(texture->GetPixels(0, 0, 1, 1, 7, &read, 0));
    ExpectColor(read, red);
    EXPECT_FALSE(texture->GetPixels(0, 0, 1, 1, 8, &read, 0));
    EXPECT_EQ(log.Texts(), Strings{"Invalid mip level"});
    DestroyTexture(texture);
}

// Column -1 means column 3 under repeat and column 0 under clamp. Red in column 3 and green in
// column 0 tell the two apart.
TEST_F(Texture2DPixelTest, SinglePixelsFollowTheWrapMode)
{
    Texture2D* texture = NewTexture2D(4, 4, kTexFormatARGB32);
    texture->SetPixel(0, 3, 0, ColorRGBAf{1, 0, 0, 1});
    texture->SetPixel(0, 0, 0, ColorRGBAf{0, 1, 0, 1});
    ExpectColor(texture->GetPixel(0, -1, 0), {1, 0, 0, 1});
    // Repeat: 0.25 below the left edge blends column 3 (wrapped) with column 0.
    ExpectColor(texture->GetPixelBilinear(0, -0.125f, 0), {0.5f, 0.5f, 0, 1});
    texture->SetWrapMode(kTexWrapClamp);
    ExpectColor(texture->GetPixel(0, -1, 0), {0, 1, 0, 1});
    // Writes follow the wrap mode too: column 9 clamps to 3 and blue replaces the red there.
    texture->SetPixel(0, 9, 0, ColorRGBAf{0, 0, 1, 1});
    ExpectColor(texture->GetPixel(0, 3, 0), {0, 0, 1, 1});

    Texture2D* compressed = NewTexture2D(4, 4, kTexFormatETC2_RGB);
    LogCapture log;
    compressed->SetPixel(0, 0, 0, kWhite);
    EXPECT_EQ(log.Texts(),
              Strings{"Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8"});
    DestroyTexture(texture);
    DestroyTexture(compressed);
}

TEST_F(Texture2DPixelTest, WholeLevelsOf32BitColoursRefuseALevelPastTheDataAndAShortArray)
{
    // The levels are 4x2, 2x1 and 1x1, so 2 is the last valid level and level 0 needs exactly 8
    // colours.
    Texture2D* texture = NewTexture2D(4, 2, kTexFormatARGB32, true);
    FillCounting(*texture);
    Colors32 colors(8, ColorRGBA32{0x11111111u});
    LogCapture log;
    EXPECT_FALSE(texture->GetPixels32(3, colors.data(), 8));
    EXPECT_FALSE(texture->GetPixels32(-1, colors.data(), 8));
    EXPECT_FALSE(texture->GetPixels32(0, colors.data(), 7));
    EXPECT_EQ(log.Texts(), (Strings{"Invalid mip level", "Invalid mip level",
                                    "Array size must be at least width*height"}));
    // The refused reads left the caller's array as it was.
    EXPECT_EQ(colors[0].rgba, 0x11111111u);
    // Level 1 (2x1) as RGBA32: ARGB32 bytes a, r, g, b become r, g, b, a.
    ASSERT_TRUE(texture->GetPixels32(1, colors.data(), 2));
    // Level 0 takes 4 x 2 pixels of 4 bytes, so level 1 starts at byte 32. The fill put 227, 234,
    // 241, 248 there (a, r, g, b), which must come back as 234, 241, 248, 227.
    const uint8_t* level1 = texture->GetRawImageData() + 4 * 2 * 4;
    uint32_t expected = 0;
    const uint8_t rgba[4] = {level1[1], level1[2], level1[3], level1[0]};
    // Copying the bytes, rather than shifting them together, makes the comparison independent of
    // the machine's byte order.
    std::memcpy(&expected, rgba, 4);
    EXPECT_EQ(colors[0].rgba, expected);

    // Written back only when the array holds exactly the level.
    Colors32 written(2, ColorRGBA32{0x44332211u});
    // Three colours for a level of two are refused without a message: the byte keeps its 234 and
    // the log still holds three texts at the end.
    texture->SetPixels32(1, written.data(), 3);
    EXPECT_NE(level1[1], 0x11);
    // 0x44332211 lies in memory as 11 22 33 44 on a little-endian machine, that is r, g, b, a.
    // Stored as ARGB32 it becomes 44 11 22 33.
    texture->SetPixels32(1, written.data(), 2);
    EXPECT_EQ((std::vector<uint8_t>(level1, level1 + 8)),
              (std::vector<uint8_t>{0x44, 0x11, 0x22, 0x33, 0x44, 0x11, 0x22, 0x33}));
    EXPECT_EQ(log.Texts().size(), 3u);
    DestroyTexture(texture);
}

struct DecodeCase
{
    int32_t width, height;
    TextureFormat format;
    bool mipMaps;
    int32_t level;
    // The decoded size: at least the format's minimum decode size.
    int32_t decodedWidth, decodedHeight;
};

// The expected colours come from running the decoder directly on the same bytes, so this checks
// which bytes, which size and which buffer GetPixels32 uses, not the decoder itself.
TEST_F(Texture2DPixelTest, CompressedLevelsAre32BitColoursOfTheirDecode)
{
    const DecodeCase cases[] = {
        {16, 16, kTexFormatPVRTC_RGBA4, true, 3, 8, 8}, // 2x2 decoded at 8x8
        {16, 16, kTexFormatPVRTC_RGB2, true, 0, 16, 16},
        {8, 8, kTexFormatETC2_RGB, false, 0, 8, 8},
        {6, 6, kTexFormatETC2_RGBA8, false, 0, 6, 6}, // through a buffer of whole blocks
    };
    for (const DecodeCase& c : cases)
    {
        SCOPED_TRACE(c.format);
        Texture2D* texture = NewTexture2D(c.width, c.height, c.format, c.mipMaps);
        FillCounting(*texture);
        int32_t width = 0;
        int32_t height = 0;
        // The caller has to size its array by this call. Level 3 of the 16x16 PVRTC texture is
        // 2x2, yet it needs 64 colours because it decodes at 8x8.
        ASSERT_TRUE(texture->GetPixels32Size(c.level, width, height));
        EXPECT_EQ(width, c.decodedWidth);
        EXPECT_EQ(height, c.decodedHeight);
        const size_t count = static_cast<size_t>(width * height);
        Colors32 colors(count);
        ASSERT_TRUE(texture->GetPixels32(c.level, colors.data(), static_cast<int32_t>(count)));
        const size_t offset =
            static_cast<size_t>(CalculateMipMapOffset(c.width, c.height, c.format, c.level));
        Colors32 decoded(count);
        // The decoder is told how many bytes remain from the level's start to the end of the image
        // data, not the size of the level alone.
        ASSERT_TRUE(DecompressImage(c.format, width, height, texture->GetRawImageData() + offset,
                                    static_cast<size_t>(texture->GetImageDataSize()) - offset, width, height,
                                    reinterpret_cast<uint8_t*>(decoded.data())));
        for (size_t i = 0; i < count; ++i)
            ASSERT_EQ(colors[i].rgba, decoded[i].rgba) << "pixel " << i;
        DestroyTexture(texture);
    }
    // Nothing decodes DXT: white, and false.
    Texture2D* dxt = NewTexture2D(4, 4, kTexFormatDXT1);
    Colors32 colors(16);
    // Unlike the refusals for a bad level or a short array, this failure does write to the array.
    EXPECT_FALSE(dxt->GetPixels32(0, colors.data(), 16));
    for (const ColorRGBA32& color : colors)
        EXPECT_EQ(color.rgba, 0xFFFFFFFFu);
    DestroyTexture(dxt);
}

struct ReadCase
{
    const char* name;
    TextureFormat format;
    int32_t x, y, width, height, destX, destY, image;
    bool insideFrame;
    // Null when nothing may be logged. A message does not rule out a read: outside a frame both
    // are expected.
    const char* message;
    // The rectangle the device is asked to read, or null when it is not asked.
    const char* read;
};

class Texture2DReadPixelsTest : public TextureDeviceTest, public testing::WithParamInterface<ReadCase>
{
};

// The texture is 128x16 with one image. Each case checks the log and the recorded device call
// together, so a refusal must also leave the device unasked.
TEST_P(Texture2DReadPixelsTest, RefusesOrClipsTheRectangleHandedToTheDevice)
{
    const ReadCase& c = GetParam();
    Texture2D* texture = NewTexture2D(128, 16, c.format);
    // The back buffer is read moved by the window's origin.
    TextureReadbackHooks hooks;
    hooks.getWindowRect = [](Rectf& rect)
    {
        // The fractional 3.75 shows how the origin is rounded. It is added to y first and the sum
        // is cut towards zero: 0 + 3.75 gives 3, and -6 + 3.75 = -2.25 gives -2.
        rect = Rectf{2.0f, 3.75f, 100.0f, 100.0f};
        return true;
    };
    // Declared after hooks, so the override ends before the hooks object goes away.
    ScopedHookOverride<TextureReadbackHooks> window(hooks);
    if (c.insideFrame)
        device.BeginFrame();
    device.ClearRecordedCalls();
    LogCapture log;
    texture->ReadPixels(c.image, c.x, c.y, c.width, c.height, c.destX, c.destY, false, false);
    EXPECT_EQ(log.Texts(), c.message != nullptr ? Strings{c.message} : Strings{});
    EXPECT_EQ(Calls("ReadbackImage"), c.read != nullptr ? Strings{c.read} : Strings{});
    if (c.insideFrame)
        device.EndFrame();
    DestroyTexture(texture);
}

constexpr const char* kNotInsideFrame =
    "ReadPixels was called to read pixels from system frame buffer, while not inside drawing frame.";

// In the first case 128 - 100 leaves room for 28 of the 64 columns. In the second the corner moves
// to (-3, -2), so 10x10 shrinks to 7x8 while the destination stays at 0, 0. Destination column 128
// is refused because the last column is 127.
INSTANTIATE_TEST_SUITE_P(
    Cases, Texture2DReadPixelsTest,
    testing::Values(ReadCase{"OnlyTheColumnsThatFit", kTexFormatARGB32, 0, 0, 64, 4, 100, 0, 0, true, nullptr,
                             "ReadbackImage(2, 3, 28, 4, 100, 0)"},
                    ReadCase{"NegativeCornerShortens", kTexFormatRGB24, -5, -6, 10, 10, 0, 0, 0, true,
                             nullptr, "ReadbackImage(0, 0, 7, 8, 0, 0)"},
                    ReadCase{"OutsideFrameGoesOn", kTexFormatRGB24, 0, 0, 4, 4, 0, 0, 0, false,
                             kNotInsideFrame, "ReadbackImage(2, 3, 4, 4, 0, 0)"},
                    ReadCase{"RGBA32", kTexFormatRGBA32, 0, 0, 4, 4, 0, 0, 0, true,
                             "Unsupported image format - the texture needs to be ARGB32 or RGB24", nullptr},
                    ReadCase{"DestinationPastTheRight", kTexFormatRGB24, 0, 0, 4, 4, 128, 0, 0, true,
                             "Trying to read pixels out of bounds", nullptr},
                    ReadCase{"NegativeDestination", kTexFormatRGB24, 0, 0, 4, 4, 0, -1, 0, true,
                             "Trying to read pixels out of bounds", nullptr},
                    ReadCase{"NegativeHeight", kTexFormatRGB24, 0, 0, 4, -1, 0, 0, 0, true,
                             "Negative read pixels rectangle width|height", nullptr},
                    ReadCase{"UndefinedImage", kTexFormatRGB24, 0, 0, 4, 4, 0, 0, 1, true,
                             "ReadPixels called on undefined image 1 (valid values are 0 - 0", nullptr}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });
} // namespace

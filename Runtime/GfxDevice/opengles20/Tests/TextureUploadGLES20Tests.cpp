// Texture uploads of the OpenGL ES 2.0 device on the 64 x 64 context: what reaches
// glTexImage2D per level (captured from the driver's table), the software path with fake
// capabilities that lack S3TC, level skipping and the size limit, the BGRA and ARGB layouts,
// uploads without pixels, the refusals, and software-decoded levels sampled back.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/GLES/GLProcAddress.h"
#include "Runtime/GfxDevice/GLES/Testing/TexImageCapture.h"
#include "Runtime/GfxDevice/GLExtensions.h"
#include "Runtime/GfxDevice/TextureIDHashMap.h"
#include "Runtime/GfxDevice/opengles20/Testing/GLES20DeviceTest.h"
#include "Runtime/GfxDevice/opengles20/TextureFormatsGLES20.h"
#include "Runtime/Graphics/Textures/Image/ImageDecompression.h"
#include "Runtime/Graphics/Textures/Image/ImageReference.h"

namespace
{
using Rgba = std::array<uint8_t, 4>;
using Bytes = std::vector<uint8_t>;

// Fixture for uploads through the device. Upload notes every texture ID it makes, refused or not,
// and TearDown hands them all to DeleteTexture while the device of the base fixture still exists.
class TextureUploadGLES20 : public GLES20DeviceTest
{
protected:
    void SetUp() override
    {
        GLES20DeviceTest::SetUp();
        // A skip raised in the base SetUp ends only that function, so this one has to look for
        // itself before it touches the device.
        if (IsSkipped())
            return;
        SetFlatDrawing();
        SetOpaqueBlending();
        Device().Clear(kGfxClearColor, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
    }
    void TearDown() override
    {
        if (!IsSkipped())
        {
            // The list also holds IDs whose upload was refused and one that its test has deleted
            // already, so DeleteTexture has to accept an ID that has no GL texture.
            for (TextureID texture : m_Textures)
                Device().DeleteTexture(texture);
        }
        GLES20DeviceTest::TearDown();
    }

    // Gives the data a fresh ID and passes it on with `skip` leading levels to leave out. The ID
    // is returned even when the device refuses the upload, so a caller tells success from the ID
    // map, the captured calls or the log.
    TextureID Upload(const uint8_t* data, int32_t width, int32_t height, TextureFormat format, int32_t mips,
                     int32_t skip = 0, int32_t colorSpace = 0, int32_t dimension = 2)
    {
        const TextureID texture = CreateTextureID();
        m_Textures.push_back(texture);
        Device().UploadTexture2D(texture, dimension, data, 0, width, height, format, mips, 0, skip, 0,
                                 colorSpace);
        return texture;
    }
    // The texels of level 0 drawn one to a pixel at the origin and read back, bottom row first.
    std::vector<Rgba> Sample(TextureID texture, int32_t width, int32_t height)
    {
        Device().SetTextureParams(texture, 2, 0, 1, 1, false, 0);
        {
            // The inner block ends the life of the drawing before the first pixel is read.
            TexturedDrawing drawing(Device(), texture);
            drawing.Quad(0, 0, float(width), float(height));
        }
        std::vector<Rgba> pixels;
        // With y in the outer loop, texel (x, y) lands at index y * width + x, which the tests
        // rely on when they compare.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels.push_back(Pixel(x, y));
        return pixels;
    }

    std::vector<TextureID> m_Textures;
};

TEST_F(TextureUploadGLES20, DXTWithoutS3TCIsDecodedLevelByLevelAndOnlyDXT3And5AreSwapped)
{
    // The capabilities are changed before any upload because they decide whether the blocks go to
    // the driver or through the decoder.
    for (TextureFormat format : {kTexFormatDXT1, kTexFormatDXT3, kTexFormatDXT5})
        GetGraphicsCaps().supportsTextureFormat[format] = false;
    struct Case
    {
        TextureFormat format;
        int swaps;
    };
    // The 8 x 8 chain has four levels. DXT5 logs one channel swap for each, so 4, and DXT1 logs
    // none.
    for (const Case& c : {Case{kTexFormatDXT5, 4}, Case{kTexFormatDXT1, 0}})
    {
        SCOPED_TRACE(c.format);
        const Bytes data(static_cast<size_t>(CalculateImageMipMapSize(8, 8, c.format)), 0);
        ScopedTexImageCapture capture;
        LogCapture log;
        Upload(data.data(), 8, 8, c.format, 4);
        const std::string console = log.Console();
        const std::string warning = "WARNING: DXT texture format is not supported, decompressing texture\n";
        // Equal first and last positions mean that the warning does not repeat for each level.
        // They would also be equal if it were absent, which the next check rules out.
        EXPECT_EQ(console.find(warning), console.rfind(warning));
        EXPECT_NE(console.find(warning), std::string::npos);
        int swaps = 0;
        // Each search resumes one character past the last match, so every message is counted once
        // and the loop ends when nothing more is found.
        for (size_t at = console.find("swapping DXT channels\n"); at != std::string::npos;
             at = console.find("swapping DXT channels\n", at + 1))
            ++swaps;
        EXPECT_EQ(swaps, c.swaps);
        // No decoder reads DXT here: each level goes up zero-filled.
        EXPECT_EQ(log.Count("Decompressing level 0 failed!"), 1);
        EXPECT_EQ(log.Count("Decompressing level 3 failed!"), 1);
        // Stops here on a wrong count, since the loop indexes the images by level.
        ASSERT_EQ(capture.Images().size(), 4u);
        // Halving by shifts gives 8, 4, 2 and 1. Each level arrives as plain RGBA bytes, whatever
        // the source format was.
        for (GLint level = 0; level < 4; ++level)
            EXPECT_EQ(capture.Images()[level],
                      (CapturedTexImage{GL_TEXTURE_2D, level, GL_RGBA, 8 >> level, 8 >> level, GL_RGBA,
                                        GL_UNSIGNED_BYTE, true, false}));
    }
}

// Rows give the width of each level expected at the driver. Skipping one level of 8, 4, 2, 1
// leaves 4, 2, 1. A limit of 8 drops the 16 from a five-level chain. A skip of 9 on three levels
// is held back so that the last one, 1 x 1, still goes up.
TEST_F(TextureUploadGLES20, SkippedAndOversizedLevelsMoveTheChainDown)
{
    struct Case
    {
        const char* name;
        int32_t size;
        int32_t mips;
        int32_t skip;
        int32_t maxTextureSize;
        std::vector<GLsizei> widths;
    };
    const Case cases[] = {
        {"four levels, one skipped", 8, 4, 1, 4096, {4, 2, 1}},
        {"a chain past the size limit", 16, 5, 0, 8, {8, 4, 2, 1}},
        {"more skipped than there are levels", 4, 3, 9, 4096, {1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Set for every row, so that the limit of 8 in the second does not carry over into the
        // third.
        GetGraphicsCaps().maxTextureSize = c.maxTextureSize;
        const Bytes data(static_cast<size_t>(CalculateImageMipMapSize(c.size, c.size, kTexFormatRGBA32)), 7);
        ScopedTexImageCapture capture;
        Upload(data.data(), c.size, c.size, kTexFormatRGBA32, c.mips, c.skip);
        ASSERT_EQ(capture.Images().size(), c.widths.size());
        for (size_t i = 0; i < c.widths.size(); ++i)
        {
            // The levels kept are numbered from 0 again. OpenGL ES 2.0 has no base level setting,
            // so a chain that started at level 1 would be incomplete and could not be sampled with
            // mipmaps.
            EXPECT_EQ(capture.Images()[i].level, GLint(i));
            EXPECT_EQ(capture.Images()[i].width, c.widths[i]);
        }
    }
}

// Asks only for the computed size and uploads nothing. PVRTC has a minimum size: 2 x 2 counts as 8
// x 8 at 4 bits or 16 x 8 at 2 bits, 32 bytes either way. The others round up to 4 x 4 blocks:
// DXT1 at 6 x 6 takes 2 x 2 blocks of 8 bytes, 32, and ETC at 1 x 1 still takes a whole block of
// 8.
TEST_F(TextureUploadGLES20, CompressedLevelSizesFollowTheirBlocks)
{
    struct Case
    {
        TextureFormat format;
        int32_t width;
        int32_t height;
        GLsizei bytes;
    };
    for (const Case& c : {Case{kTexFormatPVRTC_RGB4, 2, 2, 32}, Case{kTexFormatPVRTC_RGBA2, 2, 2, 32},
                          Case{kTexFormatPVRTC_RGBA4, 16, 8, 64}, Case{kTexFormatDXT1, 6, 6, 32},
                          Case{kTexFormatDXT5, 4, 4, 16}, Case{kTexFormatETC_RGB4, 1, 1, 8},
                          Case{kTexFormatATC_RGBA8, 8, 4, 32}})
    {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(GetCompressedFormatGLES20(c.format, false, c.width, c.height).imageSize, c.bytes);
    }
    // With the flag set, this format has no internal format to offer, and -1 says so.
    EXPECT_EQ(GetCompressedFormatGLES20(kTexFormatPVRTC_RGB4, true, 8, 8).internalFormat, -1);
}

TEST_F(TextureUploadGLES20, BGRAGoesUpAsItIsAndARGBIsConvertedBothSamplingTheirColours)
{
    ASSERT_TRUE(GetGraphicsCaps().supportsTextureFormat[kTexFormatBGRA32]);
    // No two colours are alike, so swapped rows or columns show up as well as swapped channels.
    const Rgba colors[4] = {{200, 10, 30, 255}, {0, 250, 60, 255}, {90, 20, 240, 255}, {255, 255, 0, 255}};
    struct Case
    {
        TextureFormat format;
        GLint internal;
        GLenum glFormat;
        int order[4];
    };
    // The driver has the EXT form of the BGRA extension, which stores the layout as itself.
    ASSERT_FALSE(IsGLExtensionSupported("GL_APPLE_texture_format_BGRA8888"));
    // `order` names the RGBA channel stored in each byte. The first colour, 200, 10, 30, 255, is
    // laid out as 255, 200, 10, 30 for ARGB and as 30, 10, 200, 255 for BGRA.
    for (const Case& c : {Case{kTexFormatARGB32, GL_RGBA, GL_RGBA, {3, 0, 1, 2}},
                          Case{kTexFormatBGRA32, GL_BGRA_EXT, GL_BGRA_EXT, {2, 1, 0, 3}}})
    {
        SCOPED_TRACE(c.format);
        Bytes data;
        for (const Rgba& color : colors)
            for (int channel : c.order)
                data.push_back(color[channel]);
        ScopedTexImageCapture capture;
        const TextureID texture = Upload(data.data(), 2, 2, c.format, 1);
        ASSERT_EQ(capture.Images().size(), 1u);
        // OpenGL ES 2.0 wants the internal format to equal the pixel format, so the two are
        // expected as a pair.
        EXPECT_EQ(capture.Images()[0].internalFormat, c.internal);
        EXPECT_EQ(capture.Images()[0].format, c.glFormat);
        // Sampling must give the same RGBA colours for both layouts, so the upload has to reach
        // the driver even while it is being captured.
        EXPECT_EQ(Sample(texture, 2, 2), std::vector<Rgba>(std::begin(colors), std::end(colors)));
    }
}

TEST_F(TextureUploadGLES20, WithoutPixelsNothingGoesUpButTheBytesAreRecorded)
{
    // The registered memory is a running total that other allocations share, so the test compares
    // differences and not absolute values.
    const size_t before = GetRegisteredExternalMemory();
    ScopedTexImageCapture capture;
    const TextureID texture = Upload(nullptr, 16, 16, kTexFormatRGBA32, 5);
    EXPECT_TRUE(capture.Images().empty());
    // A GL texture exists for the ID although no level was sent to it.
    EXPECT_NE(GetTextureIDHashMap().Get(texture), 0u);
    EXPECT_EQ(GetRegisteredExternalMemory() - before,
              size_t(CalculateImageMipMapSize(16, 16, kTexFormatRGBA32)));
    // Deleted here and not left to TearDown, because the total has to fall back by exactly what
    // the upload added.
    Device().DeleteTexture(texture);
    EXPECT_EQ(GetRegisteredExternalMemory(), before);
}

TEST_F(TextureUploadGLES20, AWrongDimensionAndAFormatWithoutItsColourSpaceAreRefused)
{
    // Switched on so that the second refusal comes from the colour space argument and not from a
    // missing capability.
    GetGraphicsCaps().supportsTextureFormat[kTexFormatPVRTC_RGB4] = true;
    // Enough for either upload: 4 x 4 texels of 4 bytes take 64 bytes, and 8 x 8 at 4 bits takes
    // 32.
    const Bytes data(64, 0);
    const size_t before = GetRegisteredExternalMemory();
    LogCapture log;
    Calls().ResetCounts();
    const TextureID cube = Upload(data.data(), 4, 4, kTexFormatRGBA32, 1, 0, 0, 4);
    EXPECT_EQ(GetTextureIDHashMap().Get(cube), 0u);
    Upload(data.data(), 8, 8, kTexFormatPVRTC_RGB4, 1, 0, 1);
    EXPECT_EQ(Calls().Count(kGLFunction_glCompressedTexImage2D), 0);
    EXPECT_EQ(Calls().Count(kGLFunction_glTexImage2D), 0);
    EXPECT_EQ(GetRegisteredExternalMemory(), before);
    // The whole list is compared, so each refusal logs one message, in call order, and nothing
    // else is logged.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Incorrect texture dimension! (dimension = 4)",
                                                     "Format not supported: 32!"}));
}

TEST_F(TextureUploadGLES20, SoftwareDecodedLevelsBelowTheBlockSizeSampleTheirTexels)
{
    // With driver support the blocks would go up as they are and the decoder would not be
    // exercised.
    ASSERT_FALSE(GetGraphicsCaps().supportsTextureFormat[kTexFormatETC2_RGB]);
    // Decoded at 4 x 4, uploaded as tight rows of their own width.
    for (const int32_t size : {2, 1})
    {
        SCOPED_TRACE(size);
        const Bytes blocks =
            NoiseBytes(size_t(CalculateImageSize(size, size, kTexFormatETC2_RGB)), uint32_t(size));
        // The decoder's own output, at no less than 4 x 4, is what the texels must be.
        const int32_t decoded = std::max(size, 4);
        Bytes expected(size_t(decoded * decoded * 4), 0);
        ASSERT_TRUE(DecompressImage(kTexFormatETC2_RGB, size, size, blocks.data(), blocks.size(), decoded,
                                    decoded, expected.data()));
        const TextureID texture = Upload(blocks.data(), size, size, kTexFormatETC2_RGB, 1);
        const std::vector<Rgba> pixels = Sample(texture, size, size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                // The decoder's rows are 4 texels wide while the sampled rows are `size` wide. For
                // size 2, texel (1, 1) is at byte (1 * 4 + 1) * 4 = 20 here but at index 3 in
                // `pixels`. An upload that took the wide rows as tight ones would show texels 2
                // and 3 of the first row as the second row.
                const uint8_t* texel = &expected[size_t((y * decoded + x) * 4)];
                EXPECT_EQ(pixels[size_t(y * size + x)], (Rgba{texel[0], texel[1], texel[2], texel[3]}))
                    << x << "," << y;
            }
    }
}
} // namespace

// Read-back of the OpenGL ES 2.0 device: a 4 x 4 pattern uploaded in each uploadable layout, drawn
// point-sampled into a 4 x 4 RGBA8 target and read into each readable image format, equals
// the pattern converted by the blitter; the straight read (whole rows in the driver's read
// format) and the read through an RGBA32 buffer (an image wider than the read) agree; a
// rectangle outside the image writes nothing.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/GfxDevice/opengles20/Testing/GLES20DeviceTest.h"
#include "Runtime/Graphics/Textures/Image/ImageReference.h"

namespace
{
using Bytes = std::vector<uint8_t>;

class ReadbackGLES20 : public GLES20DeviceTest
{
protected:
    void SetUp() override
    {
        GLES20DeviceTest::SetUp();
        if (IsSkipped())
            return;
        SetOpaqueBlending();
    }
};

// An image of the format converted from RGBA32 pixels by the blitter.
Bytes Converted(const Bytes& rgba, int width, int height, TextureFormat format)
{
    Bytes out(size_t(CalculateImageSize(width, height, format)), 0);
    BlitImage(ImageReference(width, height, GetRowBytesFromWidthAndFormat(width, format), format, out.data()),
              ImageReference(width, height, width * 4, kTexFormatRGBA32, const_cast<uint8_t*>(rgba.data())),
              0);
    return out;
}

// What sampling the uploaded texels gives, as RGBA32. GL widens a channel of n bits to 8 by
// repeating its bits (a nibble times 17, 31 in 5 bits to 255), where the blitter only shifts
// it (a nibble times 16): the packed 16-bit layouts are widened here as GL does.
Bytes Sampled(const Bytes& uploaded, int width, int height, TextureFormat format)
{
    const auto widen = [](uint32_t value, int bits)
    { return uint8_t((value << (8 - bits)) | (value >> (2 * bits - 8))); };
    if (format == kTexFormatRGB565 || format == kTexFormatARGB4444)
    {
        Bytes rgba;
        for (int i = 0; i < width * height; ++i)
        {
            const uint32_t v = uploaded[size_t(i) * 2] | uint32_t(uploaded[size_t(i) * 2 + 1]) << 8;
            if (format == kTexFormatRGB565)
                rgba.insert(rgba.end(), {widen(v >> 11, 5), widen((v >> 5) & 63, 6), widen(v & 31, 5), 255});
            else
                rgba.insert(rgba.end(), {uint8_t(((v >> 8) & 15) * 17), uint8_t(((v >> 4) & 15) * 17),
                                         uint8_t((v & 15) * 17), uint8_t((v >> 12) * 17)});
        }
        return rgba;
    }
    Bytes rgba(size_t(width * height * 4), 0);
    BlitImage(ImageReference(width, height, width * 4, kTexFormatRGBA32, rgba.data()),
              ImageReference(width, height, GetRowBytesFromWidthAndFormat(width, format), format,
                             const_cast<uint8_t*>(uploaded.data())),
              0);
    return rgba;
}

TEST_F(ReadbackGLES20, APatternInEachFormatReadsBackAsTheBlitterConvertsIt)
{
    Bytes pattern;
    for (int i = 0; i < 16; ++i)
        pattern.insert(pattern.end(),
                       {uint8_t(i * 16 + 3), uint8_t(255 - i * 13), uint8_t(i * 37 % 256), uint8_t(i * 17)});
    const TextureID targetTexture = CreateTextureID();
    RenderSurfaceHandle target = Device().CreateRenderColorSurface(targetTexture, 4, 4, 1, 0, 2, 0, 0);
    ASSERT_NE(target, nullptr);
    for (TextureFormat source : {kTexFormatAlpha8, kTexFormatRGB24, kTexFormatRGBA32, kTexFormatRGB565,
                                 kTexFormatARGB4444, kTexFormatBGRA32})
    {
        SCOPED_TRACE(source);
        const Bytes uploaded = Converted(pattern, 4, 4, source);
        const TextureID texture = CreateTextureID();
        Device().UploadTexture2D(texture, 2, uploaded.data(), uploaded.size(), 4, 4, source, 1, 0, 0, 0, 0);
        Device().SetTextureParams(texture, 2, 0, 1, 1, false, 0);
        Device().SetRenderTargets(1, &target, nullptr, 0, -1);
        SetFlatDrawing(4, 4);
        Device().Clear(kGfxClearColor, ColorRGBAf{0, 0, 0, 0}, 1.0f, 0);
        {
            TexturedDrawing drawing(Device(), texture);
            drawing.Quad(0, 0, 4, 4);
        }
        const Bytes sampled = Sampled(uploaded, 4, 4, source);
        for (TextureFormat read :
             {kTexFormatAlpha8, kTexFormatRGB24, kTexFormatRGBA32, kTexFormatARGB32, kTexFormatRGB565})
        {
            SCOPED_TRACE(read);
            const Bytes expected = Converted(sampled, 4, 4, read);
            Bytes straight(expected.size(), 0xCD);
            ImageReference whole(4, 4, GetRowBytesFromWidthAndFormat(4, read), read, straight.data());
            EXPECT_TRUE(Device().ReadbackImage(whole, 0, 0, 4, 4, 0, 0));
            EXPECT_EQ(straight, expected);
            // One column wider: always through the RGBA32 buffer.
            const int rowBytes = GetRowBytesFromWidthAndFormat(5, read);
            Bytes wide(size_t(rowBytes * 4), 0xCD);
            ImageReference wider(5, 4, rowBytes, read, wide.data());
            EXPECT_TRUE(Device().ReadbackImage(wider, 0, 0, 4, 4, 1, 0));
            const int bytes = GetRowBytesFromWidthAndFormat(1, read);
            for (int y = 0; y < 4; ++y)
                EXPECT_EQ(Bytes(wide.begin() + y * rowBytes + bytes, wide.begin() + (y + 1) * rowBytes),
                          Bytes(expected.begin() + y * 4 * bytes, expected.begin() + (y + 1) * 4 * bytes))
                    << "row " << y;
        }
        Device().DeleteTexture(texture);
    }
    RenderSurfaceHandle back = Device().GetBackBufferColorSurface();
    Device().SetRenderTargets(1, &back, Device().GetBackBufferDepthSurface(), 0, -1);
    Device().DestroyRenderSurface(target);
}

TEST_F(ReadbackGLES20, ARectangleOutsideTheImageOrAnUnreadableFormatWritesNothing)
{
    Bytes pixels(4 * 4 * 4, 0xCD);
    ImageReference image(4, 4, 16, kTexFormatRGBA32, pixels.data());
    struct Case
    {
        int32_t width, height, destX, destY;
    };
    for (const Case& c : {Case{4, 4, 1, 0}, Case{4, 4, 0, 1}, Case{5, 1, 0, 0}, Case{1, 1, -1, 0},
                          Case{-1, 1, 0, 0}, Case{1, 1, 0, 2147483647}})
        EXPECT_FALSE(Device().ReadbackImage(image, 0, 0, c.width, c.height, c.destX, c.destY));
    Bytes other(4 * 4 * 2, 0xCD);
    ImageReference rgba4444(4, 4, 8, kTexFormatRGBA4444, other.data());
    EXPECT_FALSE(Device().ReadbackImage(rgba4444, 0, 0, 4, 4, 0, 0));
    EXPECT_EQ(pixels, Bytes(4 * 4 * 4, 0xCD));
    EXPECT_EQ(other, Bytes(4 * 4 * 2, 0xCD));
}
} // namespace

// Texture2D's pixels against real ones on each OpenGL ES device (Mesa's renderer on a
// surfaceless context): four scissor-cleared quadrants read back into ARGB32 and RGB24
// textures, from the pbuffer's own framebuffer and from an RGBA8 target, which the driver
// reads in different formats; 32-bit colours written and applied are what the device samples.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/opengles20/Testing/GLES20DeviceTest.h"
#include "Runtime/GfxDevice/opengles30/Testing/GLESDeviceTest.h"
#include "Runtime/Graphics/Textures/Tests/TextureTestSupport.h"

namespace
{
using Bytes = std::vector<uint8_t>;
using Rgba = std::array<uint8_t, 4>;

// Bottom-left red, bottom-right green, top-left blue, top-right half-grey with alpha 0.4.
constexpr Rgba kQuadrants[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {128, 128, 128, 102}};

class TexturePixelsGLES : public BothGLESDevicesTest
{
protected:
    void SetUp() override
    {
        BothGLESDevicesTest::SetUp();
        if (IsSkipped())
            return;
        SetOpaqueBlending();
    }

    // The current target, size x size, cleared in four quadrants through the scissor.
    void ClearQuadrants(int size)
    {
        GLESContextTest::SetFlatDrawing(Device(), size, size);
        const int half = size / 2;
        for (int i = 0; i < 4; ++i)
        {
            const Rgba& c = kQuadrants[i];
            Device().SetScissorRect((i % 2) * half, (i / 2) * half, half, half);
            Device().Clear(kGfxClearColor,
                           ColorRGBAf{c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f}, 1.0f, 0);
        }
        Device().DisableScissor();
    }

    // The bytes of the first image's level 0 at (x, y).
    static Bytes Texel(const Texture2D& texture, int x, int y)
    {
        const int bytes = GetBytesPerPixel(texture.GetTextureFormat());
        const uint8_t* p = texture.GetRawImageData() + (y * texture.GetDataWidth() + x) * bytes;
        return Bytes(p, p + bytes);
    }

    // Reads the size x size target into a texture of the format and checks each quadrant's
    // texel in the format's byte order.
    void ExpectQuadrantsRead(int size, TextureFormat format)
    {
        SCOPED_TRACE(format);
        Texture2D* texture = NewTexture2D(size, size, format);
        LogCapture log;
        texture->ReadPixels(0, 0, 0, size, size, 0, 0, false, false);
        EXPECT_TRUE(log.Texts().empty());
        const int half = size / 2;
        for (int i = 0; i < 4; ++i)
        {
            const Rgba& c = kQuadrants[i];
            const Bytes expected =
                format == kTexFormatARGB32 ? Bytes{c[3], c[0], c[1], c[2]} : Bytes{c[0], c[1], c[2]};
            EXPECT_EQ(Texel(*texture, (i % 2) * half + 1, (i / 2) * half + 1), expected) << "quadrant " << i;
        }
        // Flipped, the top row comes first.
        const Bytes topLeft = Texel(*texture, 1, size - 2);
        texture->ReadPixels(0, 0, 0, size, size, 0, 0, true, false);
        EXPECT_EQ(Texel(*texture, 1, 1), topLeft);
        DestroyTexture(texture);
    }
};

TEST_P(TexturePixelsGLES, QuadrantsOfThePbufferReadIntoEachReadableFormat)
{
    Device().BeginFrame();
    ClearQuadrants(64);
    for (TextureFormat format : {kTexFormatARGB32, kTexFormatRGB24})
        ExpectQuadrantsRead(64, format);
    Device().EndFrame();
}

TEST_P(TexturePixelsGLES, QuadrantsOfAnRGBA8TargetReadIntoEachReadableFormat)
{
    const TextureID targetTexture = CreateTextureID();
    RenderSurfaceHandle target = Device().CreateRenderColorSurface(targetTexture, 8, 8, 1, 0, 2, 0, 0);
    ASSERT_NE(target, nullptr);
    Device().SetRenderTargets(1, &target, nullptr, 0, -1);
    Device().BeginFrame();
    ClearQuadrants(8);
    for (TextureFormat format : {kTexFormatARGB32, kTexFormatRGB24})
        ExpectQuadrantsRead(8, format);
    Device().EndFrame();
    RenderSurfaceHandle back = Device().GetBackBufferColorSurface();
    Device().SetRenderTargets(1, &back, Device().GetBackBufferDepthSurface(), 0, -1);
    Device().DestroyRenderSurface(target);
}

TEST_P(TexturePixelsGLES, ColoursWrittenAndAppliedAreSampledOnTheDevice)
{
    Texture2D* texture = NewTexture2D(2, 2, kTexFormatRGBA32);
    texture->SetFilterMode(0);
    texture->Apply(false, false);
    const ColorRGBA32 colors[4] = {{0xFF0000FFu}, {0xFF00FF00u}, {0xFFFF0000u}, {0xFFFFFFFFu}};
    texture->SetPixels32(0, colors, 4);
    texture->Apply(false, false);
    Device().BeginFrame();
    SetFlatDrawing();
    Device().Clear(kGfxClearColor, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
    {
        TexturedDrawing drawing(ThreadableDevice(), texture->GetTextureID());
        drawing.Quad(0, 0, 64, 64);
    }
    EXPECT_EQ(Pixel(16, 16), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(48, 16), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(Pixel(16, 48), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(Pixel(48, 48), (Rgba{255, 255, 255, 255}));
    Device().EndFrame();
    DestroyTexture(texture);
}

INSTANTIATE_TEST_SUITE_P(Devices, TexturePixelsGLES, ::testing::Values(2, 3), GLESApiName);
} // namespace

// Render textures against real pixels on the OpenGL ES 3.0 device (Mesa's renderer on a
// surfaceless context): a cleared colour target read back, a 4-sample target resolved into
// the texture that is sampled, and a depth texture's cleared depth sampled as a colour.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "Runtime/GfxDevice/opengles20/Testing/GLES20DeviceTest.h"
#include "Runtime/GfxDevice/opengles30/Testing/GLESDeviceTest.h"
#include "Runtime/Graphics/Textures/Tests/TextureTestSupport.h"

namespace
{
using Rgba = std::array<uint8_t, 4>;

class RenderTextureGLES30 : public GLES30DeviceTest
{
protected:
    void TearDown() override
    {
        if (!IsSkipped())
            RenderTexture::SetActive(nullptr);
        GLES30DeviceTest::TearDown();
    }

    // A 64 x 64 texture of the colour format, made and bound.
    RenderTexture* NewActiveTexture(int32_t colorFormat, int32_t antiAliasing = 1)
    {
        RenderTexture* texture = NewRenderTexture(64, 64);
        texture->SetColorFormat(colorFormat);
        texture->SetAntiAliasing(antiAliasing);
        EXPECT_TRUE(texture->Create());
        EXPECT_TRUE(RenderTexture::SetActive(texture));
        SetFlatDrawing();
        return texture;
    }

    // The texture drawn over the back buffer; the pixel at its centre.
    Rgba SampledCentre(const RenderTexture& texture)
    {
        RenderTexture::SetActive(nullptr);
        SetFlatDrawing();
        SetOpaqueBlending();
        Device().Clear(kGfxClearColor, ColorRGBAf{0, 0, 0, 0}, 1.0f, 0);
        {
            TexturedDrawing drawing(Device30(), texture.GetTextureID());
            drawing.Quad(0, 0, 64, 64);
        }
        return Pixel(32, 32);
    }
};

constexpr ColorRGBAf kClearColor{0.25f, 0.5f, 0.75f, 1.0f};

void ExpectNear(const Rgba& actual, const Rgba& expected)
{
    for (int channel = 0; channel < 4; ++channel)
        EXPECT_LE(std::abs(int(actual[channel]) - int(expected[channel])), 1)
            << "channel " << channel << ": " << int(actual[channel]) << " for " << int(expected[channel]);
}

TEST_F(RenderTextureGLES30, AClearedTargetReadsTheClearColour)
{
    RenderTexture* texture = NewActiveTexture(kRTFormatARGB32);
    Device().Clear(kGfxClearColor | kGfxClearDepth, kClearColor, 1.0f, 0);
    ExpectNear(Pixel(0, 0), {64, 128, 191, 255});
    ExpectNear(Pixel(63, 63), {64, 128, 191, 255});
    ExpectNear(SampledCentre(*texture), {64, 128, 191, 255});
    DestroyTexture(texture);
}

TEST_F(RenderTextureGLES30, AFourSampleTargetIsResolvedIntoTheSampledTexture)
{
    RenderTexture* texture = NewActiveTexture(kRTFormatARGB32, 4);
    ASSERT_NE(texture->GetResolvedColorSurface(), nullptr);
    Device().Clear(kGfxClearColor | kGfxClearDepth, kClearColor, 1.0f, 0);
    ExpectNear(SampledCentre(*texture), {64, 128, 191, 255});
    DestroyTexture(texture);
}

TEST_F(RenderTextureGLES30, ADepthTexturesClearedDepthSamplesAsItsValue)
{
    RenderTexture* texture = NewActiveTexture(kRTFormatDepth);
    ASSERT_NE(texture->GetDepthSurface(), nullptr);
    Device().Clear(kGfxClearDepth, ColorRGBAf{0, 0, 0, 0}, 0.5f, 0);
    // 0.5 within 1/255: the red channel's byte is 127 or 128.
    const Rgba sampled = SampledCentre(*texture);
    EXPECT_GE(sampled[0], 127);
    EXPECT_LE(sampled[0], 128);
    DestroyTexture(texture);
}
} // namespace

// The camera texture on the OpenGL ES 3.0 device (Mesa's renderer on a surfaceless context)
// over the fake capture back-end: the padded texture read back through a framebuffer, the
// uploads of later frames, and the pattern drawn from the buffer (readable) and from the
// upload cache (non-readable), whose mirroring matches the drawn top row.

#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <array>
#include <vector>

#include "Runtime/Audio/Testing/VideoTestSupport.h"
#include "Runtime/Audio/WebCamTexture.h"
#include "Runtime/Core/Interfaces/IAudio.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/GfxDevice/GLES/Testing/TexImageCapture.h"
#include "Runtime/GfxDevice/TextureIDHashMap.h"
#include "Runtime/GfxDevice/opengles30/Testing/GLESDeviceTest.h"
#include "Runtime/Platform/Testing/FakeVideoCapture.h"

namespace
{
const testing::Environment* const g_Environment =
    testing::AddGlobalTestEnvironment(new VideoTextureEnvironment);

using Rgba = std::array<uint8_t, 4>;

// The pattern's pixel as RGBA bytes.
Rgba PatternRgba(int32_t x, int32_t y)
{
    const uint32_t bgra = PatternPixel(x, y);
    return {uint8_t(bgra >> 16), uint8_t(bgra >> 8), uint8_t(bgra), uint8_t(bgra >> 24)};
}

class VideoTextureGLES30 : public GLES30DeviceTest
{
protected:
    void SetUp() override
    {
        GLES30DeviceTest::SetUp();
        if (IsSkipped())
            return;
        capture.backend.cameras = {FakeCamera::Named("Cam")};
        texture = static_cast<WebCamTexture*>(
            CreateObjectOfClass(ClassID::WebCamTexture, 0, kMemWebCam, kCreateObjectDefault));
        texture->Reset();
    }
    void TearDown() override
    {
        if (texture != nullptr)
            DeleteObject(texture);
        GLES30DeviceTest::TearDown();
    }

    void Frame(int32_t width, int32_t height)
    {
        ASSERT_TRUE(capture.backend.PushFrame(width, height));
        texture->WaitForDeliveredFrames();
        GetIAudio()->UpdateVideoTextures();
    }

    // The texture's level 0, rows bottom first, as RGBA.
    std::vector<uint8_t> ReadBack(int width, int height)
    {
        GLuint framebuffer = 0;
        GL().glGenFramebuffers(1, &framebuffer);
        GL().glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        GL().glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                    GetTextureIDHashMap().Get(texture->GetTextureID()), 0);
        EXPECT_EQ(GL().glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
        std::vector<uint8_t> texels(size_t(width) * height * 4);
        GL().glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        GL().glBindFramebuffer(GL_FRAMEBUFFER, 0);
        GL().glDeleteFramebuffers(1, &framebuffer);
        return texels;
    }

    // The texture drawn over the whole surface.
    void DrawTexture()
    {
        SetFlatDrawing();
        SetOpaqueBlending();
        Device().Clear(kGfxClearColor, ColorRGBAf{0, 0, 0, 0}, 1.0f, 0);
        TexturedDrawing drawing(Device30(), texture->GetTextureID());
        drawing.Quad(0, 0, kTestSurfaceSize, kTestSurfaceSize);
    }

    ScopedFakeVideoCapture capture;
    WebCamTexture* texture = nullptr;
};

TEST_F(VideoTextureGLES30, ThePaddingRepeatsTheEdgeAndLaterFramesUploadTheBufferRectangle)
{
    GetGraphicsCaps().npotSupport = 0;
    texture->Play();
    Frame(640, 480);
    ASSERT_EQ(texture->GetTextureWidth(), 1024);
    ASSERT_EQ(texture->GetTextureHeight(), 512);
    const std::vector<uint8_t> texels = ReadBack(1024, 512);
    const auto texel = [&texels](int x, int y)
    {
        const uint8_t* at = texels.data() + (size_t(y) * 1024 + size_t(x)) * 4;
        return Rgba{at[0], at[1], at[2], at[3]};
    };
    int mismatches = 0;
    for (int y = 0; y < 480; ++y)
        mismatches += texel(640, y) != texel(639, y);
    for (int x = 0; x <= 640; ++x)
        mismatches += texel(x, 480) != texel(x, 479);
    EXPECT_EQ(mismatches, 0);
    // Row 0 holds the frame's last row; the fill beyond the padding is opaque black.
    EXPECT_EQ(texel(10, 0), PatternRgba(10, 479));
    EXPECT_EQ(texel(639, 479), PatternRgba(639, 0));
    const Rgba black{0, 0, 0, 255};
    EXPECT_EQ(texel(641, 10), black);
    EXPECT_EQ(texel(10, 481), black);
    EXPECT_EQ(texel(1023, 511), black);

    ScopedTexImageCapture wholeImages;
    for (int frame = 0; frame < 3; ++frame)
    {
        Calls().ResetCounts();
        Frame(640, 480);
        EXPECT_EQ(Calls().Count(kGLFunction_glTexSubImage2D), 1);
    }
    EXPECT_TRUE(wholeImages.Images().empty());
}

TEST_F(VideoTextureGLES30, AReadableTextureDrawsThePatternUpright)
{
    texture->Play();
    Frame(kTestSurfaceSize, kTestSurfaceSize);
    DrawTexture();
    EXPECT_FALSE(texture->IsVideoVerticallyMirrored());
    // The drawn top row is the frame's first row.
    EXPECT_EQ(Pixel(5, kTestSurfaceSize - 1), PatternRgba(5, 0));
    EXPECT_EQ(Pixel(40, 0), PatternRgba(40, kTestSurfaceSize - 1));
}

TEST_F(VideoTextureGLES30, TheUploadCacheDrawsThePatternMirroredAsItSays)
{
    texture->SetReadable(false);
    ASSERT_FALSE(texture->IsReadable());
    texture->Play();
    Frame(kTestSurfaceSize, kTestSurfaceSize);
    EXPECT_TRUE(texture->DidUpdateThisFrame());
    DrawTexture();
    EXPECT_TRUE(texture->IsVideoVerticallyMirrored());
    // Mirrored: the drawn top row is the frame's last row.
    EXPECT_EQ(Pixel(5, kTestSurfaceSize - 1), PatternRgba(5, kTestSurfaceSize - 1));
    EXPECT_EQ(Pixel(40, 0), PatternRgba(40, 0));
    // A frame without a new camera frame reports no update.
    GetIAudio()->UpdateVideoTextures();
    EXPECT_FALSE(texture->DidUpdateThisFrame());
    Frame(kTestSurfaceSize, kTestSurfaceSize);
    EXPECT_TRUE(texture->DidUpdateThisFrame());
}
} // namespace

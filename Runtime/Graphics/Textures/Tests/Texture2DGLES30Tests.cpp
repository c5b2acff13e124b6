// Texture2D uploaded to the OpenGL ES 3.0 device (Mesa's renderer on a surfaceless context)
// and read back level by level through a framebuffer.

#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <vector>

#include "Runtime/GfxDevice/TextureIDHashMap.h"
#include "Runtime/GfxDevice/opengles30/Testing/GLESDeviceTest.h"
#include "Runtime/Graphics/Textures/Tests/TextureTestSupport.h"

namespace
{
// Compares the mip levels a real GL driver holds with the levels the texture built in memory. The
// test fills level 0, lets Apply build the smaller levels and upload them, then attaches the GL
// texture's levels in turn to one framebuffer and reads them back. The levels in memory serve as
// the expected values, so the texture has to keep its pixels after the upload.
class Texture2DGLES30 : public GLES30DeviceTest
{
};

TEST_F(Texture2DGLES30, EveryUploadedMipLevelReadsBackAsTheBuiltOne)
{
    constexpr int kWidth = 100, kHeight = 60;
    Texture2D* texture = NewTexture2D(kWidth, kHeight, kTexFormatRGB24, true);
    // 100x60, 50x30, 25x15, 12x7, 6x3, 3x1 and 1x1: odd sizes round down and a side stops at 1.
    ASSERT_EQ(texture->CountDataMipmaps(), 7);
    uint8_t* texels = texture->GetRawImageData();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            uint8_t* texel = texels + (y * kWidth + x) * 3;
            texel[0] = uint8_t(x * 255 / (kWidth - 1));
            texel[1] = uint8_t(y * 255 / (kHeight - 1));
            texel[2] = uint8_t((x + y) & 0xFF);
        }
    // The levels below 0 are built from level 0 before the upload.
    texture->Apply(true, false);
    ASSERT_TRUE(texture->IsUploaded());
    // A padded upload would have a power-of-two size, and its levels would not line up with the
    // 100x60 chain compared below.
    ASSERT_FALSE(texture->IsPaddedUploaded());

    const GLuint name = GetTextureIDHashMap().Get(texture->GetTextureID());
    ASSERT_NE(name, 0u);
    GLuint framebuffer = 0;
    GL().glGenFramebuffers(1, &framebuffer);
    GL().glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    for (int level = 0; level < texture->CountDataMipmaps(); ++level)
    {
        ImageReference built;
        ASSERT_TRUE(texture->GetImageReference(&built, 0, level));
        const int width = built.GetWidth(), height = built.GetHeight();
        GL().glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, level);
        ASSERT_EQ(GL().glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE))
            << "level " << level;
        // Four bytes per pixel keep each row a multiple of GL's default pack alignment of 4, so
        // rows follow without gaps even at width 25.
        std::vector<uint8_t> read(size_t(width) * height * 4);
        GL().glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
        int mismatches = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const uint8_t* expected = built.GetImageData() + y * built.GetRowBytes() + x * 3;
                const uint8_t* actual = read.data() + (y * width + x) * 4;
                // An RGB attachment stores no alpha and GL reads it back as 1, hence 255.
                mismatches += expected[0] != actual[0] || expected[1] != actual[1] ||
                              expected[2] != actual[2] || actual[3] != 255;
            }
        EXPECT_EQ(mismatches, 0) << "level " << level << " (" << width << " x " << height << ")";
    }
    GL().glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GL().glDeleteFramebuffers(1, &framebuffer);
    DestroyTexture(texture);
}
} // namespace

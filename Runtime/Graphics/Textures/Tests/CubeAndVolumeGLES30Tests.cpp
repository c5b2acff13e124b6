// Cube maps and volume textures uploaded to the OpenGL ES 3.0 device (Mesa's renderer on a
// surfaceless context) and read back: six solid faces sampled along the six axes into an
// RGBA8 target, and each slice of a volume attached to a framebuffer as a layer.

#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <array>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/GfxDevice/GLES/GLProcAddress.h"
#include "Runtime/GfxDevice/TextureIDHashMap.h"
#include "Runtime/GfxDevice/opengles20/Testing/GLES20DeviceTest.h"
#include "Runtime/GfxDevice/opengles30/Testing/GLESDeviceTest.h"
#include "Runtime/Graphics/Textures/Cubemap.h"
#include "Runtime/Graphics/Textures/Tests/TextureTestSupport.h"
#include "Runtime/Graphics/Textures/Texture3D.h"

namespace
{
using Rgba = std::array<uint8_t, 4>;

class CubeAndVolumeGLES30 : public GLES30DeviceTest
{
};

// The target is 6 x 1, one pixel per axis. Since the six colours differ, a swapped pair of faces
// or a flipped axis shows up as the wrong colour in a known pixel.
TEST_F(CubeAndVolumeGLES30, SolidCubeFacesAreSampledAlongTheirAxes)
{
    // One colour per face, in the faces' order +X, -X, +Y, -Y, +Z, -Z.
    constexpr Rgba kFaces[6] = {{255, 0, 0, 255},   {0, 255, 0, 255},   {0, 0, 255, 255},
                                {255, 255, 0, 255}, {0, 255, 255, 255}, {255, 0, 255, 255}};
    const Vector3f kAxes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    // Created without an image, because InitTexture below sets the size and the six faces.
    auto* cubemap = static_cast<Cubemap*>(NewTexture2D(0, 0, 0, false, ClassID::Cubemap));
    ASSERT_TRUE(cubemap->InitTexture(4, 4, kTexFormatRGBA32, 0, 6));
    for (int face = 0; face < 6; ++face)
    {
        // The faces lie one after another, each GetImageDataSize bytes long: 4 * 4 * 4 = 64 here,
        // so face 2 starts at byte 128.
        uint8_t* texels = cubemap->GetRawImageData() + size_t(face) * cubemap->GetImageDataSize();
        for (int texel = 0; texel < 16; ++texel)
            std::copy(kFaces[face].begin(), kFaces[face].end(), texels + texel * 4);
    }
    cubemap->SetFilterMode(0);
    // Until now the colours are only in the cubemap's own memory; this has to come before the draw
    // that samples them.
    cubemap->Apply(false, false);

    const TextureID targetTexture = CreateTextureID();
    RenderSurfaceHandle target = Device().CreateRenderColorSurface(targetTexture, 6, 1, 1, 0, 2, 0, 0);
    ASSERT_NE(target, nullptr);
    Device().SetRenderTargets(1, &target, nullptr, 0, -1);
    GLESContextTest::SetFlatDrawing(Device(), 6, 1);
    {
        // The block ends the drawing object's life before the pixels are read. Each quad covers x
        // from axis to axis + 1, exactly one pixel, with one direction for the whole quad.
        TexturedDrawing drawing(Device30(), cubemap->GetTextureID(), kTexDimCube);
        for (int axis = 0; axis < 6; ++axis)
            drawing.QuadAlong(float(axis), 0, float(axis + 1), 1, kAxes[axis]);
    }
    std::vector<uint8_t> row(6 * 4);
    GL().glReadPixels(0, 0, 6, 1, GL_RGBA, GL_UNSIGNED_BYTE, row.data());
    // The channels are only 0 or 255, which an RGBA8 target keeps exactly, so no tolerance is
    // needed.
    for (int axis = 0; axis < 6; ++axis)
        EXPECT_EQ((Rgba{row[axis * 4], row[axis * 4 + 1], row[axis * 4 + 2], row[axis * 4 + 3]}),
                  kFaces[axis])
            << "axis " << axis;

    // The back buffer is bound again first, so that the target is no longer the current one when
    // it is destroyed.
    RenderSurfaceHandle back = Device().GetBackBufferColorSurface();
    Device().SetRenderTargets(1, &back, Device().GetBackBufferDepthSurface(), 0, -1);
    Device().DestroyRenderSurface(target);
    DestroyTexture(cubemap);
}

TEST_F(CubeAndVolumeGLES30, EachVolumeSliceReadsBackThroughItsLayer)
{
    constexpr int kWidth = 4, kHeight = 4, kDepth = 16;
    auto* volume = static_cast<Texture3D*>(
        CreateObjectOfClass(ClassID::Texture3D, 0, kMemTexture, kCreateObjectDefault));
    volume->Reset();
    volume->PostLoad(kPostLoadCreatedAtRunTime);
    ASSERT_TRUE(volume->InitTexture(kWidth, kHeight, kDepth, kTexFormatRGBA32, false));
    // Slice z holds (16 z, x, y, 255) at (x, y): every texel distinct, every byte exact.
    std::vector<ColorRGBAf> colors;
    // x runs fastest, then y, then z, so the colour of (x, y, z) is at (z * 4 + y) * 4 + x. Texel
    // (1, 2, 3) is entry 57 and holds (48, 1, 2, 255). The largest z gives 15 * 16 = 240, which
    // still fits a byte.
    for (int z = 0; z < kDepth; ++z)
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                colors.push_back(ColorRGBAf{z * 16 / 255.0f, x / 255.0f, y / 255.0f, 1.0f});
    ASSERT_TRUE(volume->SetPixels(int32_t(colors.size()), colors.data(), 0));
    volume->Apply(false);
    ASSERT_TRUE(volume->IsUploaded());

    // The GL calls below need the driver's texture name, not the engine's id; 0 would mean that no
    // texture is registered.
    const GLuint name = GetTextureIDHashMap().Get(volume->GetTextureID());
    ASSERT_NE(name, 0u);
    // The entry point is fetched by name, and checked before the first call through it.
    const auto framebufferTextureLayer =
        reinterpret_cast<PFNGLFRAMEBUFFERTEXTURELAYERPROC>(GetGLProcAddress("glFramebufferTextureLayer"));
    ASSERT_NE(framebufferTextureLayer, nullptr);
    GLuint framebuffer = 0;
    GL().glGenFramebuffers(1, &framebuffer);
    GL().glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    for (int z = 0; z < kDepth; ++z)
    {
        // Attaches level 0 of layer z in place of the previous slice, so one framebuffer serves
        // all 16. Completeness is checked each time, since reading from an incomplete framebuffer
        // is a GL error.
        framebufferTextureLayer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, name, 0, z);
        ASSERT_EQ(GL().glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE))
            << "slice " << z;
        std::vector<uint8_t> slice(kWidth * kHeight * 4);
        GL().glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, slice.data());
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
            {
                const uint8_t* texel = slice.data() + (y * kWidth + x) * 4;
                EXPECT_EQ((Rgba{texel[0], texel[1], texel[2], texel[3]}),
                          (Rgba{uint8_t(z * 16), uint8_t(x), uint8_t(y), 255}))
                    << "slice " << z << " at " << x << ", " << y;
            }
    }
    // The framebuffer still has the last slice attached, so it is unbound and deleted before the
    // texture goes.
    GL().glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GL().glDeleteFramebuffers(1, &framebuffer);
    DestroyTexture(volume);
}
} // namespace

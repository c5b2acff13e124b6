// Filters that run after the opaque queue on the OpenGL ES 2.0 device: the scene goes into a
// temporary, the filter's output takes the transparent queue on top, and the camera copies
// the result to the back buffer with "Hidden/BlitCopy". Its own executable: the copy
// material is made once per process, on the shader of the first test that copies.

#include "Runtime/Graphics/Camera/RenderPaths/CameraFrame.h"
#include "Runtime/Graphics/Camera/RenderPaths/ImageFilters.h"
#include "Runtime/Graphics/Camera/Tests/Device/ForwardLoopTestSupport.h"

namespace
{
Material* g_Invert = nullptr;
int32_t g_SourceFormat = -1;
int32_t g_DestinationFormat = -1;

void InvertFilter(Component*, RenderTexture* source, RenderTexture* destination)
{
    g_SourceFormat = source != nullptr ? source->GetColorFormat() : -1;
    g_DestinationFormat = destination != nullptr ? destination->GetColorFormat() : -1;
    DrawBlit(source, destination, *g_Invert, -1, true);
}

// An HDR camera's after-opaque filter inverts the background only: the transparent quad
// drawn after it keeps its colour and is still hidden by opaque geometry in front of it, and the scene
// reaches the back buffer through the copy shader although no filter runs after everything. The filter writes
// a low dynamic range texture when it says it transforms to LDR, else one of the scene's HDR format.
TEST_F(ForwardLoopTest, AnAfterOpaqueFilterRunsBeforeTheTransparentQueue)
{
    // See ForwardLoopTest.ImageFiltersRunAfterTheSceneAndSkipAFilterRemovedMidChain.
    GetGraphicsCaps().hasSampledDepthBuffer = false;
    const RenderTextureFormat hdrFormat = Device().GetDefaultHDRRTFormat();
    if (!GetGraphicsCaps().supportsRenderTextureFormat[hdrFormat])
        GTEST_SKIP() << "no HDR render textures on this driver";
    CreateRenderTexturePool();
    m_Mapper->GetShaders().Add(MakeShader(TexturePassShader("Copy", "t")).GetInstanceID(), "Hidden/BlitCopy");
    g_Invert = &MakeMaterial(MakeShader(TexturePassShader("Invert", "vec4(1.0 - t.rgb, 1.0)")), {1, 1, 1, 1});
    Shader& top = MakeShader(FlatShader("Top", "\"Queue\"=\"Transparent\"", "ZWrite Off"));
    AddQuad("Green", Vector3f(0, 0, 1), MakeMaterial(top, ColorRGBAf{0, 1, 0, 1}));
    m_Camera->SetBackgroundColor(ColorRGBAf{49 / 255.0f, 77 / 255.0f, 121 / 255.0f, 1});
    m_Camera->SetHDR(true);
    ASSERT_TRUE(m_Camera->CalculateUsingHDR());

    const struct
    {
        bool transformsToLDR;
        int32_t destinationFormat;
    } cases[] = {{false, hdrFormat}, {true, Device().GetDefaultRTFormat()}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.transformsToLDR);
        const ImageFilter invert{m_Camera, &InvertFilter, c.transformsToLDR, true};
        GetCameraImageFilters(*m_Camera).AddImageFilter(invert);
        g_SourceFormat = g_DestinationFormat = -1;
        ExpectColor(Render(), {0, 255, 0});
        ExpectColor(Pixel(4, 4), {206, 178, 134});
        EXPECT_EQ(g_SourceFormat, hdrFormat);
        EXPECT_EQ(g_DestinationFormat, c.destinationFormat);
        GetCameraImageFilters(*m_Camera).RemoveImageFilter(invert);
    }

    // The filter's output keeps the scene's depth: an opaque quad in front of the
    // transparent one hides it, inverted with the background.
    Shader& front = MakeShader(FlatShader("Front", "\"Queue\"=\"Geometry\"", ""));
    AddQuad("Blue", Vector3f(0, 0, 0.5f), MakeMaterial(front, ColorRGBAf{0, 0, 1, 1}));
    const ImageFilter invert{m_Camera, &InvertFilter, false, true};
    GetCameraImageFilters(*m_Camera).AddImageFilter(invert);
    ExpectColor(Render(), {255, 255, 0});
    ExpectColor(Pixel(4, 4), {206, 178, 134});
    GetCameraImageFilters(*m_Camera).RemoveImageFilter(invert);
    DestroyRenderTexturePool();
}
} // namespace

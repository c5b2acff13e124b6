// Filters after everything over a camera whose clear keeps the pixels, on the OpenGL ES 2.0
// device. Its own executable: the copy material is made once per process, on the shader of
// the first test that copies.

#include "Runtime/Graphics/Camera/RenderPaths/CameraFrame.h"
#include "Runtime/Graphics/Camera/RenderPaths/ImageFilters.h"
#include "Runtime/Graphics/Camera/Tests/Device/ForwardLoopTestSupport.h"

namespace
{
Material* g_Invert = nullptr;

void InvertFilter(Component*, RenderTexture* source, RenderTexture* destination)
{
    DrawBlit(source, destination, *g_Invert, -1, true);
}

// A camera whose clear keeps the pixels (depth only) hands them to its filters: on the back
// buffer the scene draws there directly and is grabbed into the filters' texture; with a
// target texture the target is copied into the intermediate before the scene. Either way
// the invert filter turns the red that was there into cyan.
TEST_F(ForwardLoopTest, AClearThatKeepsThePixelsHandsThemToTheFilters)
{
    GetGraphicsCaps().hasSampledDepthBuffer = false;
    CreateRenderTexturePool();
    m_Mapper->GetShaders().Add(MakeShader(TexturePassShader("Copy", "t")).GetInstanceID(), "Hidden/BlitCopy");
    g_Invert = &MakeMaterial(MakeShader(TexturePassShader("Invert", "vec4(1.0 - t.rgb, 1.0)")), {1, 1, 1, 1});
    auto* target = static_cast<RenderTexture*>(
        CreateObjectOfClass(ClassID::RenderTexture, 0, kMemTexture, kCreateObjectDefault));
    target->Reset();
    target->SetWidth(64);
    target->SetHeight(64);
    target->SetDepthFormat(0);
    target->PostLoad(kPostLoadCreatedAtRunTime);
    ASSERT_TRUE(target->Create());
    m_Camera->SetClearFlags(Camera::kDepthOnly);
    const ImageFilter invert{m_Camera, &InvertFilter, false, false};
    GetCameraImageFilters(*m_Camera).AddImageFilter(invert);
    for (RenderTexture* texture : {static_cast<RenderTexture*>(nullptr), target})
    {
        SCOPED_TRACE(texture != nullptr ? "target texture" : "back buffer");
        RenderTexture::SetActive(texture);
        Device().Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf{1, 0, 0, 1}, 1.0f, 0);
        m_Camera->SetTargetTexture(texture);
        EXPECT_EQ(m_Camera->IsBackBufferDirect(CameraNeedsIntermediateTexture(*m_Camera)),
                  texture == nullptr);
        ExpectColor(Render(), {0, 255, 255});
        EXPECT_EQ(RenderTexture::GetActive(), texture);
        m_Camera->SetTargetTexture(nullptr);
    }
    GetCameraImageFilters(*m_Camera).RemoveImageFilter(invert);
    RenderTexture::SetActive(nullptr);
    DeleteObject(target);
    DestroyRenderTexturePool();
}
} // namespace

// Filters whose render function changes the camera's filter list while the chain runs, as a
// script's "OnRenderImage" does when it disables an effect or adds one, on the OpenGL ES 2.0
// device. Its own executable: the copy material is made once per process, on the shader of
// the first test that copies.

#include "Runtime/Graphics/Camera/RenderPaths/CameraFrame.h"
#include "Runtime/Graphics/Camera/RenderPaths/ImageFilters.h"
#include "Runtime/Graphics/Camera/Tests/Device/ForwardLoopTestSupport.h"

namespace
{
Camera* g_Camera = nullptr;
Component* g_Meddler = nullptr;
void (*g_Meddle)() = nullptr;

void AddedInvertFilter(Component*, RenderTexture* source, RenderTexture* destination)
{
    FilterLog().push_back("added");
    DrawBlit(source, destination, *g_InvertMaterial, -1, true);
}

// Copies, after doing what the case asks of the list.
void MeddlingFilter(Component*, RenderTexture* source, RenderTexture* destination);

const ImageFilter kInvert{nullptr, &LoggingInvertFilter};
const ImageFilter kCopy{nullptr, &LoggingCopyFilter};

ImageFilter OnCamera(ImageFilter filter)
{
    filter.component = g_Camera;
    return filter;
}

ImageFilter Meddler()
{
    return ImageFilter{g_Meddler, &MeddlingFilter};
}

void MeddlingFilter(Component*, RenderTexture* source, RenderTexture* destination)
{
    FilterLog().push_back("meddle");
    if (g_Meddle != nullptr)
        g_Meddle();
    g_Meddle = nullptr;
    DrawBlit(source, destination, *g_CopyMaterial, -1, true);
}

// The chain is the meddler (on the transform, so it runs first), then invert and copy (on
// the camera). A filter taken out mid-chain is skipped at its turn, the last one included:
// the chain still ends in the back buffer. One added runs from the next render. Two renders
// each; the second's pixel shows how many inversions the scene went through.
TEST_F(ForwardLoopTest, AFilterChangingTheListMidChainTakesEffectAtOnceOrFromTheNextRender)
{
    GetGraphicsCaps().hasSampledDepthBuffer = false;
    CreateRenderTexturePool();
    m_Mapper->GetShaders().Add(MakeShader(TexturePassShader("BlitCopy", "t")).GetInstanceID(),
                               "Hidden/BlitCopy");
    g_InvertMaterial =
        &MakeMaterial(MakeShader(TexturePassShader("Invert", "vec4(1.0 - t.rgb, 1.0)")), {1, 1, 1, 1});
    g_CopyMaterial = &MakeMaterial(MakeShader(TexturePassShader("Copy", "t")), {1, 1, 1, 1});
    g_Camera = m_Camera;
    g_Meddler = m_Camera->GetGameObject().GetTransform();
    m_Camera->SetBackgroundColor(ColorRGBAf{49 / 255.0f, 77 / 255.0f, 121 / 255.0f, 1});
    using Log = std::vector<std::string>;
    const std::array<int, 3> background{49, 77, 121};
    const std::array<int, 3> inverted{206, 178, 134};
    const struct
    {
        const char* what;
        void (*meddle)();
        Log first, second;
        std::array<int, 3> pixel;
    } cases[] = {
        {"nothing", [] {}, {"meddle", "invert", "copy"}, {"meddle", "invert", "copy"}, inverted},
        {"disables the next",
         [] { GetCameraImageFilters(*g_Camera).RemoveImageFilter(OnCamera(kInvert)); },
         {"meddle", "copy"},
         {"meddle", "copy"},
         background},
        {"disables the last",
         [] { GetCameraImageFilters(*g_Camera).RemoveImageFilter(OnCamera(kCopy)); },
         {"meddle", "invert"},
         {"meddle", "invert"},
         inverted},
        {"disables itself",
         [] { GetCameraImageFilters(*g_Camera).RemoveImageFilter(Meddler()); },
         {"meddle", "invert", "copy"},
         {"invert", "copy"},
         inverted},
        {"adds an effect",
         [] {
             GetCameraImageFilters(*g_Camera).AddImageFilter(
                 OnCamera(ImageFilter{nullptr, &AddedInvertFilter}));
         },
         {"meddle", "invert", "copy"},
         {"meddle", "invert", "copy", "added"},
         background},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        for (const ImageFilter& filter : {Meddler(), OnCamera(kInvert), OnCamera(kCopy)})
            GetCameraImageFilters(*m_Camera).AddImageFilter(filter);
        g_Meddle = c.meddle;
        FilterLog().clear();
        Render();
        EXPECT_EQ(FilterLog(), c.first);
        FilterLog().clear();
        ExpectColor(Render(), c.pixel);
        EXPECT_EQ(FilterLog(), c.second);
        for (const ImageFilter& filter : {Meddler(), OnCamera(kInvert), OnCamera(kCopy),
                                          OnCamera(ImageFilter{nullptr, &AddedInvertFilter})})
            GetCameraImageFilters(*m_Camera).RemoveImageFilter(filter);
    }
    DestroyRenderTexturePool();
}
} // namespace

// Cameras rendering culled quads through the forward path on the OpenGL ES 2.0 device of the
// test's own context (Mesa's llvmpipe, 64 x 64): the draw order by queue, sorting layer and
// distance shows in blended pixels, the render manager's renderables run between the
// queues, and equal consecutive draws reach the batcher together.

#include "Runtime/Graphics/Camera/RenderPaths/CameraFrame.h"
#include "Runtime/Graphics/Camera/RenderPaths/ImageFilters.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraRendering.h"
#include "Runtime/Graphics/Camera/Tests/Device/ForwardLoopTestSupport.h"

namespace
{
constexpr const char kBlended[] = "ZWrite Off Blend SrcAlpha OneMinusSrcAlpha";

// Transparent quads blend farthest first; a higher sorting layer draws after, whatever its
// distance.
TEST_F(ForwardLoopTest, TransparentQuadsBlendFarthestFirstAndByLayer)
{
    Shader& shader = MakeShader(FlatShader("Blended", "\"Queue\"=\"Transparent\"", kBlended));
    Material& red = MakeMaterial(shader, ColorRGBAf{1, 0, 0, 0.5f});
    Material& green = MakeMaterial(shader, ColorRGBAf{0, 1, 0, 0.5f});
    QuadRenderer& far = AddQuad("Red", Vector3f(0, 0, 5), red);
    AddQuad("Green", Vector3f(0, 0, 1), green);
    ExpectColor(Render(), {64, 128, 0});
    EXPECT_EQ(DrawLog(), (std::vector<std::string>{"Red", "Green"}));

    far.SetSortingKey(1);
    DrawLog().clear();
    ExpectColor(Render(), {128, 64, 0});
    EXPECT_EQ(DrawLog(), (std::vector<std::string>{"Green", "Red"}));
}

class LoggingRenderable : public Renderable
{
public:
    explicit LoggingRenderable(const char* name) : m_Name(name) {}
    void RenderRenderable(const RenderableContext&) override { DrawLog().push_back(m_Name); }

private:
    std::string m_Name;
};

// A renderable runs before the first record of its queue or later, once per render, and at
// the end of its list's run when no such record exists.
TEST_F(ForwardLoopTest, RenderablesRunBetweenTheQueues)
{
    Shader& opaque = MakeShader(FlatShader("Opaque", "\"Queue\"=\"Geometry\"", ""));
    Shader& early = MakeShader(FlatShader("Early", "\"Queue\"=\"Transparent-100\"", kBlended));
    Shader& late = MakeShader(FlatShader("Late", "\"Queue\"=\"Transparent+1\"", kBlended));
    AddQuad("Geometry", Vector3f(0, 0, 1), MakeMaterial(opaque, ColorRGBAf{1, 1, 1, 1}));
    AddQuad("2900", Vector3f(0, 0, 1), MakeMaterial(early, ColorRGBAf{1, 1, 1, 1}));
    AddQuad("3001", Vector3f(0, 0, 1), MakeMaterial(late, ColorRGBAf{1, 1, 1, 1}));
    LoggingRenderable atTransparent("renderable 3000");
    LoggingRenderable atOverlay("renderable 4000");
    RenderManager& manager = *GetRenderManager();
    manager.AddCameraRenderable(atTransparent, 3000);
    manager.AddCameraRenderable(atOverlay, 4000);
    Render();
    manager.RemoveCameraRenderable(atTransparent);
    manager.RemoveCameraRenderable(atOverlay);
    EXPECT_EQ(DrawLog(),
              (std::vector<std::string>{"Geometry", "2900", "renderable 3000", "3001", "renderable 4000"}));
}

// Quads of one material whose LOD fades differ by less than 0.0625 share a batch; a wider gap
// breaks it.
TEST_F(ForwardLoopTest, LODFadesWithinTheToleranceShareABatch)
{
    Shader& shader = MakeShader(FlatShader("Opaque", "\"Queue\"=\"Geometry\"", ""));
    Material& material = MakeMaterial(shader, ColorRGBAf{1, 1, 1, 1});
    AddQuad("A", Vector3f(-0.5f, 0, 1), material);
    AddQuad("B", Vector3f(0.5f, 0, 1), material);
    static std::vector<int> batches;
    QuadRenderer::s_LoneDraw = [] { batches.push_back(1); };
    QuadRenderer::s_BatchRender = [](const DrawBatchEntry*, int32_t count, const VertexChannelMap&)
    { batches.push_back(count); };
    struct Restore
    {
        ~Restore()
        {
            QuadRenderer::s_LoneDraw = nullptr;
            QuadRenderer::s_BatchRender = nullptr;
        }
    } restore;

    const struct
    {
        float second;
        std::vector<int> batches;
    } cases[] = {{0.55f, {2}}, {0.60f, {1, 1}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.second);
        batches.clear();
        CullResults results;
        Cull(results);
        results.visibleNodes[0].lodFade = 0.5f;
        results.visibleNodes[1].lodFade = c.second;
        RenderCamera(*m_Camera, results, kRenderFlagSetRenderTarget);
        EXPECT_EQ(batches, c.batches);
    }
}
// Two important point lights on a lit quad: one base pass and one additive pass per light,
// each additive pass inside its light's scissor rectangle.
TEST_F(ForwardLoopTest, EachPixelLightAddsAPassWithinItsScissor)
{
    Shader& shader = MakeShader(ShaderOf("Lit", "\"Queue\"=\"Geometry\"",
                                         FlatPass("Tags { \"LightMode\"=\"ForwardBase\" }", "_Color") +
                                             FlatPass("Tags { \"LightMode\"=\"ForwardAdd\" } ZWrite Off "
                                                      "Blend One One",
                                                      "_LightColor0")));
    AddQuad("Lit", Vector3f(0, 0, 1), MakeMaterial(shader, ColorRGBAf{0.25f, 0.25f, 0.25f, 1}));
    const struct
    {
        ColorRGBAf color;
        Rectf screenRect;
    } lights[] = {{{0.5f, 0, 0, 1}, {0, 0, 0.5f, 1}}, {{0, 0.5f, 0, 1}, {0, 0, 1, 1}}};
    CullResults results;
    Cull(results);
    for (const auto& l : lights)
    {
        CulledLight& culled = results.lights.lights.emplace_back();
        culled.light = &AddPointLight(l.color);
        culled.type = Light::kPoint;
        culled.renderMode = Light::kRenderImportant;
        culled.onScreen = true;
        culled.screenRect = l.screenRect;
        CulledLightTerms& terms = results.lights.terms.emplace_back();
        terms.squaredRange = 100.0f;
        terms.importance = 1.0f;
        terms.type = Light::kPoint;
    }
    results.perObjectLightIndices.push_back(0);
    results.perObjectLightIndices.push_back(1);
    results.perObjectLightOffsets.push_back(0);
    results.perObjectLightOffsets.push_back(2);
    RenderCamera(*m_Camera, results, kRenderFlagSetRenderTarget);
    EXPECT_EQ(DrawLog(), (std::vector<std::string>{"Lit", "Lit", "Lit"}));
    // Left: grey, the red and the green light; right: the red light's scissor spares it.
    ExpectColor(Pixel(24, 32), {192, 192, 64});
    ExpectColor(Pixel(40, 32), {64, 192, 64});
}

// A pass that requires soft vegetation draws only while the quality level has it on.
TEST_F(ForwardLoopTest, ASoftVegetationPassDrawsOnlyWithSoftVegetationOn)
{
    auto* quality = static_cast<QualitySettings*>(
        CreateObjectOfClass(ClassID::QualitySettings, 0, kMemDefault, kCreateObjectDefault));
    SetManagerPtrInContext(kQualitySettingsIndex, quality);
    Shader& shader = MakeShader(ShaderOf("Vegetation", "\"Queue\"=\"Geometry\"",
                                         FlatPass("Tags { \"LightMode\"=\"ForwardBase\" }", "_Color") +
                                             FlatPass("Tags { \"LightMode\"=\"ForwardBase\" "
                                                      "\"RequireOptions\"=\"SoftVegetation\" } ZTest Always",
                                                      "_LightColor0")));
    AddQuad("Plant", Vector3f(0, 0, 1), MakeMaterial(shader, ColorRGBAf{1, 0, 0, 1}));
    const struct
    {
        bool softVegetation;
        size_t draws;
        std::array<int, 3> pixel;
    } cases[] = {{false, 1, {255, 0, 0}}, {true, 2, {0, 0, 0}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.softVegetation);
        quality->SetSoftVegetation(c.softVegetation);
        DrawLog().clear();
        // Without lights the base pass's light colour is black.
        ExpectColor(Render(), c.pixel);
        EXPECT_EQ(DrawLog().size(), c.draws);
    }
    SetManagerPtrInContext(kQualitySettingsIndex, nullptr);
    DeleteObject(quality);
}

// The chain test's camera and the filter its first filter removes.
ImageFilter g_Removed;
Camera* g_FilteredCamera = nullptr;
void InvertAndRemoveFilter(Component* owner, RenderTexture* source, RenderTexture* destination)
{
    GetCameraImageFilters(*g_FilteredCamera).RemoveImageFilter(g_Removed);
    LoggingInvertFilter(owner, source, destination);
}

// The scene renders into a temporary and the filters run after it into the back buffer; a
// filter removed by an earlier one in the same chain is skipped, so one inversion remains.
TEST_F(ForwardLoopTest, ImageFiltersRunAfterTheSceneAndSkipAFilterRemovedMidChain)
{
    // A depth buffer sampled as a texture leaves the OpenGL ES 2.0 device's framebuffer
    // incomplete on this driver: the scene's target takes a depth renderbuffer (the fixture
    // restores the caps).
    GetGraphicsCaps().hasSampledDepthBuffer = false;
    CreateRenderTexturePool();
    g_InvertMaterial =
        &MakeMaterial(MakeShader(TexturePassShader("Invert", "vec4(1.0 - t.rgb, 1.0)")), {1, 1, 1, 1});
    g_CopyMaterial = &MakeMaterial(MakeShader(TexturePassShader("Copy", "t")), {1, 1, 1, 1});
    m_Camera->SetBackgroundColor(ColorRGBAf{49 / 255.0f, 77 / 255.0f, 121 / 255.0f, 1});
    g_FilteredCamera = m_Camera;
    Component* transform = m_Camera->GetGameObject().GetTransform();
    // The transform's filters run before the camera's, which keep the order they were added in.
    g_Removed = ImageFilter{m_Camera, &LoggingInvertFilter, false, false};
    GetCameraImageFilters(*m_Camera).AddImageFilter(g_Removed);
    GetCameraImageFilters(*m_Camera).AddImageFilter(ImageFilter{m_Camera, &LoggingCopyFilter, false, false});
    GetCameraImageFilters(*m_Camera).AddImageFilter(
        ImageFilter{transform, &InvertAndRemoveFilter, false, false});
    FilterLog().clear();
    ExpectColor(Render(), {206, 178, 134});
    EXPECT_EQ(FilterLog(), (std::vector<std::string>{"invert", "copy"}));
    EXPECT_EQ(GetCameraImageFilters(*m_Camera).GetAfterEverything().size(), 2u);

    GetCameraImageFilters(*m_Camera).RemoveImageFilter(
        ImageFilter{transform, &InvertAndRemoveFilter, false, false});
    GetCameraImageFilters(*m_Camera).RemoveImageFilter(
        ImageFilter{m_Camera, &LoggingCopyFilter, false, false});
    DestroyRenderTexturePool();
}
// Without render textures the filters cannot run: the scene draws straight into the back
// buffer, the filter is left out and the reason is logged once in the process.
TEST_F(ForwardLoopTest, WithoutRenderTexturesTheFiltersAreLeftOutWithOneMessage)
{
    CreateRenderTexturePool();
    g_InvertMaterial =
        &MakeMaterial(MakeShader(TexturePassShader("Invert", "vec4(1.0 - t.rgb, 1.0)")), {1, 1, 1, 1});
    m_Camera->SetBackgroundColor(ColorRGBAf{49 / 255.0f, 77 / 255.0f, 121 / 255.0f, 1});
    const ImageFilter invert{m_Camera, &LoggingInvertFilter, false, false};
    GetCameraImageFilters(*m_Camera).AddImageFilter(invert);
    RenderTexture::SetEnabled(false);
    FilterLog().clear();
    LogCapture log;
    for (int frame = 0; frame < 2; ++frame)
        ExpectColor(Render(), {49, 77, 121});
    EXPECT_EQ(log.Texts(),
              std::vector<std::string>{
                  "can't use image filters (npot-RT are not supported or RT are disabled completely)"});
    EXPECT_TRUE(FilterLog().empty());
    RenderTexture::SetEnabled(true);
    GetCameraImageFilters(*m_Camera).RemoveImageFilter(invert);
    DestroyRenderTexturePool();
}
// A camera's clear by its clear mode and viewport, over what an earlier red render left: a
// solid colour with its alpha inside the viewport only, the old pixels kept by depth-only and
// by no clear.
TEST_F(ForwardLoopTest, ClearsFollowTheModeAndTheViewport)
{
    using Rgba = std::array<uint8_t, 4>;
    const Rgba blue{49, 77, 121, 5};
    const Rgba red{255, 0, 0, 255};
    const struct
    {
        const char* what;
        uint32_t mode;
        Rectf rect;
        Rgba upperRight, lowerLeft;
    } cases[] = {
        {"solid colour", Camera::kSolidColor, {0, 0, 1, 1}, blue, blue},
        {"solid colour, upper right quarter", Camera::kSolidColor, {0.5f, 0.5f, 1, 1}, blue, red},
        {"solid colour, left half", Camera::kSolidColor, {0, 0, 0.5f, 1}, red, blue},
        {"skybox without a skybox material", Camera::kSkybox, {0, 0, 1, 1}, blue, blue},
        {"depth only", Camera::kDepthOnly, {0, 0, 1, 1}, red, red},
        {"no clear", Camera::kDontClear, {0, 0, 1, 1}, red, red},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_Camera->SetNormalizedViewportRect(Rectf{0, 0, 1, 1});
        m_Camera->SetClearFlags(Camera::kSolidColor);
        m_Camera->SetBackgroundColor(ColorRGBAf{1, 0, 0, 1});
        Render();
        m_Camera->SetNormalizedViewportRect(c.rect);
        m_Camera->SetClearFlags(c.mode);
        m_Camera->SetBackgroundColor(ColorRGBAf{49 / 255.0f, 77 / 255.0f, 121 / 255.0f, 5 / 255.0f});
        Render();
        EXPECT_EQ(Pixel(48, 48), c.upperRight);
        EXPECT_EQ(Pixel(16, 16), c.lowerLeft);
    }
}
// In linear colour space the background is cleared as its linear value: grey 0.5 is byte 55
// in the back buffer, which writes no sRGB.
TEST_F(ForwardLoopTest, ALinearProjectClearsTheBackgroundsLinearValue)
{
    LinearProject project;
    m_Camera->SetBackgroundColor(ColorRGBAf{0.5f, 0.5f, 0.5f, 1});
    ExpectColor(Render(), {55, 55, 55});
}
// The main directional light reaches the base pass: white at intensity 0.5, 60 degrees off
// the quad's normal, lights a Lambert pass (twice the light times the cosine) to 0.5.
TEST_F(ForwardLoopTest, TheMainDirectionalLightLightsTheBasePass)
{
    Shader& shader = MakeShader(
        ShaderOf("Lambert", "\"Queue\"=\"Geometry\"",
                 ProgramPass("Tags { \"LightMode\"=\"ForwardBase\" }",
                             "uniform lowp vec4 _LightColor0;\nuniform highp vec4 _WorldSpaceLightPos0;\n",
                             "vec4(2.0 * _LightColor0.rgb * max(0.0, dot(vec3(0.0, 0.0, -1.0), "
                             "_WorldSpaceLightPos0.xyz)), 1.0)")));
    AddQuad("Plane", Vector3f(0, 0, 1), MakeMaterial(shader, ColorRGBAf{1, 1, 1, 1}));
    GameObject& gameObject = m_Scene.CreateGameObject("Sun");
    gameObject.GetTransform()->SetLocalEulerAngles(Vector3f(60, 0, 0));
    Light& sun = m_Scene.AddComponent<Light>(gameObject, ClassID::Light);
    sun.SetType(Light::kDirectional);
    sun.SetColor(ColorRGBAf{1, 1, 1, 1});
    sun.SetIntensity(0.5f);
    sun.SetEnabled(true);
    CullResults results;
    Cull(results);
    CulledLight& culled = results.lights.lights.emplace_back();
    culled.light = &sun;
    culled.type = Light::kDirectional;
    culled.cullingMask = ~0u;
    culled.onScreen = true;
    CulledLightTerms& terms = results.lights.terms.emplace_back();
    terms.type = Light::kDirectional;
    terms.importance = 0.5f;
    results.lights.hasMainLight = true;
    results.lights.directionalCount = 1;
    results.perObjectLightIndices.push_back(0);
    results.perObjectLightOffsets.push_back(0);
    results.perObjectLightOffsets.push_back(1);
    RenderCamera(*m_Camera, results, kRenderFlagSetRenderTarget);
    ExpectColor(Pixel(32, 32), {128, 128, 128});
}
} // namespace

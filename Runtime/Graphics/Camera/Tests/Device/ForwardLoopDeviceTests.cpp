// Cameras rendering culled quads through the forward path on the OpenGL ES 2.0 device of the
// test's own context (Mesa's llvmpipe, 64 x 64): the draw order by queue, sorting layer and
// distance shows in blended pixels, the render manager's renderables run between the
// queues, and equal consecutive draws reach the batcher together.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/GfxDevice/DrawBatcher.h"
#include "Runtime/Graphics/Camera/Blit.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/CullResults.h"
#include "Runtime/Graphics/Camera/Light.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Camera/Testing/CameraDrawingScene.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/Tests/MaterialTestSupport.h"
#include "Runtime/Graphics/Shaders/Assets/Tests/ShaderPixelTestSupport.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/RenderTexturePool.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Player/QualitySettings.h"

namespace
{
// What the quads drew and the renderables ran, in order.
std::vector<std::string>& DrawLog()
{
    static std::vector<std::string> log;
    return log;
}

// A unit quad around its transform's position, facing the camera, installed as
// MeshRenderer.
class QuadRenderer : public Renderer
{
public:
    explicit QuadRenderer(MemoryLabel label) : Renderer(kRendererMesh, label) {}
    int32_t GetClassID() const override { return ClassID::MeshRenderer; }

    void Render(int32_t, const VertexChannelMap&) override
    {
        DrawLog().push_back(GetGameObject().GetName());
        GfxDevice& device = *GetGfxDevice();
        device.ImmediateBegin(kPrimitiveQuads);
        const float corners[4][2] = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
        for (const auto& corner : corners)
            device.ImmediateVertex(corner[0], corner[1], 0.0f);
        device.ImmediateEnd();
    }
    void UpdateTransformInfo() override
    {
        const Transform* transform = GetGameObject().QueryComponent<Transform>();
        TransformInfo& info = GetTransformInfoForUpdate();
        info.worldMatrix = transform->GetLocalToWorldMatrix();
        info.localAABB = AABB(Vector3f::zero, Vector3f(0.5f, 0.5f, 0.01f));
        info.worldAABB = AABB(transform->GetPosition(), Vector3f(0.5f, 0.5f, 0.01f));
    }
    int32_t GetLayer() const override { return 0; }
};

void InstallForwardLoopClasses()
{
    InstallCameraDrawingClasses();
    InstallClassImplementation(ClassID::MeshRenderer, LabelConstructedClass<QuadRenderer>());
}

// The classes' start-up creates the render manager; the cameras see a 64 x 64 screen.
class ForwardLoopEnvironment : public testing::Environment
{
public:
    void SetUp() override { StartCameraDrawingScene(&InstallForwardLoopClasses, 64.0f, 64.0f); }
    void TearDown() override { StopCameraDrawingScene(); }
};

const testing::Environment* const g_Environment =
    testing::AddGlobalTestEnvironment(new ForwardLoopEnvironment);

// A pass whose fragment colour is `expression` over the uniforms `declarations`; `state` goes
// into the pass's text.
std::string ProgramPass(const char* state, const std::string& declarations, const std::string& expression)
{
    return std::string("Pass { Cull Off ") + state +
           "\nProgram \"vp\" { SubProgram \"gles \" { \"!!GLES\n#ifdef VERTEX\n"
           "uniform highp mat4 glstate_matrix_mvp;\n"
           "attribute highp vec4 _glesVertex;\n"
           "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
           "#endif\n#ifdef FRAGMENT\n" +
           declarations + "void main() { gl_FragColor = " + expression +
           "; }\n#endif\" } }\n"
           "Program \"fp\" { SubProgram \"gles \" { \"!!GLES\" } } }\n";
}

// A pass drawing the uniform `colour` (a vec4) flat.
std::string FlatPass(const char* state, const char* colour)
{
    return ProgramPass(state, std::string("uniform lowp vec4 ") + colour + ";\n", colour);
}

std::string ShaderOf(const char* name, const char* tags, const std::string& passes)
{
    return std::string("Shader \"") + name +
           "\" {\nProperties { _Color (\"Color\", Color) = (1, 1, 1, 1) }\n"
           "SubShader { Tags { " +
           tags + " } " + passes + "}\nFallback Off }";
}

// One pass of the material's `_Color`.
std::string FlatShader(const char* name, const char* tags, const char* state)
{
    return ShaderOf(name, tags, FlatPass(state, "_Color"));
}

// The renderer families install the batcher's hooks; here every draw goes to its renderer.
DrawBatcherHooks UnbatchedDraws()
{
    DrawBatcherHooks hooks;
    hooks.renderSubset = [](Renderer& renderer, int32_t subset, const VertexChannelMap& channels)
    { renderer.Render(subset, channels); };
    return hooks;
}

class ForwardLoopTest : public ShaderPixelTest
{
protected:
    void SetUp() override
    {
        ShaderPixelTest::SetUp();
        if (IsSkipped())
            return;
        CreateBuiltinResourceTables();
        DrawLog().clear();
        GameObject& gameObject = m_Scene.CreateGameObject("Camera");
        gameObject.GetTransform()->SetPosition(Vector3f(0, 0, -10));
        m_Camera = &m_Scene.AddComponent<Camera>(gameObject, ClassID::Camera);
        m_Camera->SetOrthographic(true);
        m_Camera->SetOrthographicSize(1.0f);
        m_Camera->SetClearFlags(Camera::kSolidColor);
        m_Camera->SetBackgroundColor(ColorRGBAf{0, 0, 0, 1});
        m_Camera->SetEnabled(true);
    }
    void TearDown() override
    {
        if (!IsSkipped())
        {
            DestroyObjectChecked(m_Camera);
            for (Material* material : m_Materials)
                DeleteObject(material);
            for (Shader* shader : m_Shaders)
                DeleteObject(shader);
            DestroyBuiltinResourceTables();
        }
        ShaderPixelTest::TearDown();
    }

    Shader& MakeShader(const std::string& text)
    {
        auto* shader =
            static_cast<Shader*>(CreateObjectOfClass(ClassID::Shader, 0, kMemShader, kCreateObjectDefault));
        shader->SetScript(core::string(text.c_str()));
        m_Shaders.push_back(shader);
        EXPECT_TRUE(shader->IsSupported());
        return *shader;
    }
    Material& MakeMaterial(Shader& shader, const ColorRGBAf& color)
    {
        Material* material = Material::CreateMaterial(&shader, 0);
        material->SetColor(Name("_Color"), color);
        m_Materials.push_back(material);
        return *material;
    }
    QuadRenderer& AddQuad(const char* name, const Vector3f& position, Material& material)
    {
        GameObject& gameObject = m_Scene.CreateGameObject(name);
        gameObject.GetTransform()->SetPosition(position);
        QuadRenderer& renderer = m_Scene.AddComponent<QuadRenderer>(gameObject, ClassID::MeshRenderer);
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(material.GetInstanceID(), 0);
        m_Quads.push_back(&renderer);
        return renderer;
    }

    // Culls by hand: every quad is visible.
    void Cull(CullResults& results)
    {
        for (QuadRenderer* quad : m_Quads)
        {
            quad->UpdateTransformInfo();
            VisibleNode& node = results.visibleNodes.emplace_back();
            node.SetTransformInfo(quad->GetTransformInfo());
            node.renderer = quad;
        }
        results.isCulled = true;
    }
    Light& AddPointLight(const ColorRGBAf& color)
    {
        GameObject& gameObject = m_Scene.CreateGameObject("Light");
        Light& light = m_Scene.AddComponent<Light>(gameObject, ClassID::Light);
        light.SetType(Light::kPoint);
        light.SetColor(color);
        light.SetIntensity(1.0f);
        light.SetRange(10.0f);
        light.SetEnabled(true);
        return light;
    }
    // Renders the camera; the centre pixel.
    std::array<uint8_t, 4> Render()
    {
        CullResults results;
        Cull(results);
        m_Camera->Render(results, kRenderFlagSetRenderTarget);
        return Pixel(32, 32);
    }

    static void ExpectColor(std::array<uint8_t, 4> actual, std::array<int, 3> expected)
    {
        for (int c = 0; c < 3; ++c)
            EXPECT_LE(std::abs(int(actual[c]) - expected[c]), 1) << "channel " << c << ": " << int(actual[c]);
    }

    ScopedHookOverride<DrawBatcherHooks> m_Draws{UnbatchedDraws()};
    SceneBuilder m_Scene;
    Camera* m_Camera = nullptr;
    std::vector<QuadRenderer*> m_Quads;
    std::vector<Shader*> m_Shaders;
    std::vector<Material*> m_Materials;
};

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
    void RenderRenderable() override { DrawLog().push_back(m_Name); }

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
    DrawBatcherHooks hooks;
    hooks.getRendererType = [](const Renderer&) { return int32_t{kBatchRendererMesh}; };
    hooks.renderSubset = [](Renderer&, int32_t, const VertexChannelMap&) { batches.push_back(1); };
    hooks.batchRenderMeshRenderers = [](const DrawBatchEntry*, int32_t count, const VertexChannelMap&)
    { batches.push_back(count); };
    ScopedHookOverride<DrawBatcherHooks> installed(hooks);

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
        m_Camera->Render(results, kRenderFlagSetRenderTarget);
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
    m_Camera->Render(results, kRenderFlagSetRenderTarget);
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
// `expression` of the source texel `t` drawn over the unit square.
std::string TexturePassShader(const char* name, const char* expression)
{
    return std::string("Shader \"") + name +
           "\" { Properties { _MainTex (\"T\", 2D) = \"white\" {} }\n"
           "SubShader { Pass { ZTest Always Cull Off ZWrite Off\n"
           "Program \"vp\" { SubProgram \"gles \" { \"!!GLES\n#ifdef VERTEX\n"
           "uniform highp mat4 glstate_matrix_mvp;\nattribute highp vec4 _glesVertex;\n"
           "attribute mediump vec4 _glesMultiTexCoord0;\nvarying mediump vec2 uv;\n"
           "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; uv = _glesMultiTexCoord0.xy; }\n"
           "#endif\n#ifdef FRAGMENT\nuniform sampler2D _MainTex;\nvarying mediump vec2 uv;\n"
           "void main() { lowp vec4 t = texture2D(_MainTex, uv); gl_FragColor = " +
           expression +
           "; }\n#endif\" } }\nProgram \"fp\" { SubProgram \"gles \" { \"!!GLES\" } } } }\nFallback Off }";
}

// The filters of the chain test: what they blit with, and the filter the first one removes.
Material* g_Invert = nullptr;
Material* g_Copy = nullptr;
ImageFilter g_Removed;
Camera* g_FilteredCamera = nullptr;
std::vector<std::string>& FilterLog()
{
    static std::vector<std::string> log;
    return log;
}

void InvertFilter(Component*, RenderTexture* source, RenderTexture* destination)
{
    FilterLog().push_back("invert");
    DrawBlit(source, destination, *g_Invert, -1, true);
}

void InvertAndRemoveFilter(Component* owner, RenderTexture* source, RenderTexture* destination)
{
    g_FilteredCamera->RemoveImageFilter(g_Removed);
    InvertFilter(owner, source, destination);
}

void CopyFilter(Component*, RenderTexture* source, RenderTexture* destination)
{
    FilterLog().push_back("copy");
    DrawBlit(source, destination, *g_Copy, -1, true);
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
    g_Invert = &MakeMaterial(MakeShader(TexturePassShader("Invert", "vec4(1.0 - t.rgb, 1.0)")), {1, 1, 1, 1});
    g_Copy = &MakeMaterial(MakeShader(TexturePassShader("Copy", "t")), {1, 1, 1, 1});
    m_Camera->SetBackgroundColor(ColorRGBAf{49 / 255.0f, 77 / 255.0f, 121 / 255.0f, 1});
    g_FilteredCamera = m_Camera;
    Component* transform = m_Camera->GetGameObject().GetTransform();
    // The transform's filters run before the camera's, which keep the order they were added in.
    g_Removed = ImageFilter{m_Camera, &InvertFilter, false, false};
    m_Camera->AddImageFilter(g_Removed);
    m_Camera->AddImageFilter(ImageFilter{m_Camera, &CopyFilter, false, false});
    m_Camera->AddImageFilter(ImageFilter{transform, &InvertAndRemoveFilter, false, false});
    FilterLog().clear();
    ExpectColor(Render(), {206, 178, 134});
    EXPECT_EQ(FilterLog(), (std::vector<std::string>{"invert", "copy"}));
    EXPECT_EQ(m_Camera->GetImageFilters().GetAfterEverything().size(), 2u);

    m_Camera->RemoveImageFilter(ImageFilter{transform, &InvertAndRemoveFilter, false, false});
    m_Camera->RemoveImageFilter(ImageFilter{m_Camera, &CopyFilter, false, false});
    DestroyRenderTexturePool();
}
// Without render textures the filters cannot run: the scene draws straight into the back
// buffer, the filter is left out and the reason is logged once in the process.
TEST_F(ForwardLoopTest, WithoutRenderTexturesTheFiltersAreLeftOutWithOneMessage)
{
    CreateRenderTexturePool();
    g_Invert = &MakeMaterial(MakeShader(TexturePassShader("Invert", "vec4(1.0 - t.rgb, 1.0)")), {1, 1, 1, 1});
    m_Camera->SetBackgroundColor(ColorRGBAf{49 / 255.0f, 77 / 255.0f, 121 / 255.0f, 1});
    const ImageFilter invert{m_Camera, &InvertFilter, false, false};
    m_Camera->AddImageFilter(invert);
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
    m_Camera->RemoveImageFilter(invert);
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
    m_Camera->Render(results, kRenderFlagSetRenderTarget);
    ExpectColor(Pixel(32, 32), {128, 128, 128});
}
} // namespace

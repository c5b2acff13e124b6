// Canvases drawn on the OpenGL ES 3.0 device of the test's own context (64 x 64, RGBA8, depth
// 24, stencil 8; Mesa's llvmpipe, no display server) with a canvas shader of our own: colour
// times texture, stencil from "_Stencil"/"_StencilOp"/"_StencilComp", colour mask from
// "_ColorMask", depth compare from "vexel_GUIZTestMode".

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/GfxDevice/opengles30/Testing/GLESDeviceTest.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraRendering.h"
#include "Runtime/Graphics/Camera/RenderPaths/RenderPathsClasses.h"
#include "Runtime/Graphics/Camera/Testing/CameraDrawingScene.h"
#include "Runtime/Graphics/Camera/Testing/UnitCubeMesh.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Graphics/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasProperties.h"
#include "Runtime/UI/Tests/UITestSupport.h"
#include "Runtime/UI/UIModule.h"

namespace
{
constexpr float kSide = 64.0f;
// The camera test draws a mesh through the render paths, so those two start along with the UI.
constexpr const EngineSubsystem* kUIPixelRows[] = {&kMeshesSubsystem, &kRenderPathsSubsystem, &kUISubsystem};

// Started once before the first test and stopped after the last, so the tests share the engine's
// subsystems.
class UIPixelEnvironment : public testing::Environment
{
public:
    void SetUp() override { StartCameraDrawingScene(kUIPixelRows, nullptr, kSide, kSide); }
    void TearDown() override { StopCameraDrawingScene(); }
};

// Registered during static initialisation, ahead of the test run. GoogleTest takes ownership and
// deletes the object, so nothing here may.
const testing::Environment* const g_Environment = testing::AddGlobalTestEnvironment(new UIPixelEnvironment);

// The bracketed states are filled in from properties. The stencil and colour-mask ones have
// defaults in Properties; vexel_GUIZTestMode has none there and comes from the global sheet, where
// the canvas hooks set it. There is no Blend and no depth write, so a later quad replaces what it
// covers and the draw order decides.
const char kCanvasPixelShader[] =
    "Shader \"Tests/CanvasPixels\" {\n"
    "Properties { _MainTex (\"Base\", 2D) = \"white\" {} _Stencil (\"Stencil\", Float) = 0\n"
    "_StencilOp (\"Stencil operation\", Float) = 0 _StencilComp (\"Stencil compare\", Float) = 8\n"
    "_ColorMask (\"Colour mask\", Float) = 15 }\n"
    "SubShader { Tags { \"Queue\" = \"Transparent\" } Pass { Cull Off ZWrite Off ZTest [vexel_GUIZTestMode]\n"
    "Stencil { Ref [_Stencil] Comp [_StencilComp] Pass [_StencilOp] ReadMask 255 WriteMask 255 }\n"
    "ColorMask [_ColorMask]\n"
    "Program \"vp\" { SubProgram \"gles3 \" { \"!!GLES3#version 300 es\n"
    "#ifdef VERTEX\nuniform highp mat4 glstate_matrix_mvp;\nin highp vec4 _glesVertex;\n"
    "in lowp vec4 _glesColor;\nin highp vec4 _glesMultiTexCoord0;\nout lowp vec4 c;\nout highp vec2 uv;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; c = _glesColor; uv = "
    "_glesMultiTexCoord0.xy; }\n"
    "#endif\n#ifdef FRAGMENT\nuniform lowp sampler2D _MainTex;\nin lowp vec4 c;\nin highp vec2 uv;\n"
    "out lowp vec4 _glesFragColor;\nvoid main() { _glesFragColor = c * texture(_MainTex, uv); }\n"
    "#endif\" } }\n"
    "Program \"fp\" { SubProgram \"gles3 \" { \"!!GLES3\" SetTexture 0 [_MainTex] 2D 0 } } } }\n"
    "Fallback Off }";

// An opaque green that writes depth: the scene in front of a camera canvas.
const char kOpaqueShader[] =
    "Shader \"Tests/OpaqueGreen\" {\n"
    "SubShader { Pass { Cull Off ZWrite On ZTest LEqual\n"
    "Program \"vp\" { SubProgram \"gles3 \" { \"!!GLES3#version 300 es\n"
    "#ifdef VERTEX\nuniform highp mat4 glstate_matrix_mvp;\nin highp vec4 _glesVertex;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
    "#endif\n#ifdef FRAGMENT\nout lowp vec4 _glesFragColor;\n"
    "void main() { _glesFragColor = vec4(0.0, 1.0, 0.0, 1.0); }\n#endif\" } }\n"
    "Program \"fp\" { SubProgram \"gles3 \" { \"!!GLES3\" } } } }\nFallback Off }";

using Rgba = std::array<uint8_t, 4>;
// Bytes in the order red, green, blue, alpha, whereas the vertex colours below pack red lowest:
// 0xFF0000FF is kRed and 0xFFFF0000 is kBlue.
constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
// Device compare functions and stencil operations.
constexpr float kCompareEqual = 3.0f;

// Gives each test its own property sheet, script mapper and canvas scene, and puts the graphics
// caps back afterwards. The scene adopts the shaders and materials the helpers make, so callers
// must not delete them.
class UIPixelTest : public GLES30DeviceTest
{
protected:
    void SetUp() override
    {
        GLES30DeviceTest::SetUp();
        // The base class may have skipped the test. Nothing below may be created then, as TearDown
        // releases it only for a test that ran.
        if (IsSkipped())
            return;
        m_SavedCaps = GetGraphicsCaps();
        CreateBuiltinResourceTables();
        ShaderKit::CreateGlobalPropertySheet();
        m_Mapper = CreateObjectOfClass(ClassID::ScriptMapper, 0, kMemShader, kCreateObjectDefault);
        SetManagerPtrInContext(kScriptMapperIndex, m_Mapper);
        m_Scene = std::make_unique<CanvasScene>();
        m_White = &NewTestTexture(m_Scene->Builder());
        // White texels multiply by 1, so a pixel shows the quad's vertex colour unchanged.
        std::vector<ColorRGBA32> white(16, ColorRGBA32{0xFFFFFFFFu});
        m_White->SetPixels32(0, white.data(), 16);
        m_White->Apply(false, false);
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown for skipped tests as well, and those have nothing to release.
        if (!IsSkipped())
        {
            // Goes first, as its objects were made on top of what is released below. The mapper
            // likewise leaves the context before it is deleted, so no dead pointer stays there.
            m_Scene.reset();
            SetManagerPtrInContext(kScriptMapperIndex, nullptr);
            DeleteObject(m_Mapper);
            Shader::DestroyErrorShaderForm();
            ShaderKit::ReleaseGlobalPropertySheet();
            DestroyBuiltinResourceTables();
            GetGraphicsCaps() = m_SavedCaps;
        }
        GLES30DeviceTest::TearDown();
    }

    Shader& NewShader(const char* text)
    {
        auto* shader =
            static_cast<Shader*>(CreateObjectOfClass(ClassID::Shader, 0, kMemShader, kCreateObjectDefault));
        shader->SetScript(text);
        EXPECT_TRUE(shader->IsSupported());
        m_Scene->Builder().Adopt(*shader);
        return *shader;
    }
    Material& NewMaterial(const char* shaderText = kCanvasPixelShader)
    {
        // Each call makes a new material with a shader of its own, so quads from two calls cannot
        // share a batch.
        Material* material = Material::CreateMaterial(&NewShader(shaderText), 0);
        m_Scene->Builder().Adopt(*material);
        return *material;
    }
    UI::UIRenderer& AddQuad(GameObject& parent, const Rectf& quad, uint32_t rgba, Material& material,
                            bool isMask = false)
    {
        UI::UIRenderer& renderer = m_Scene->AddRenderer("Quad", parent, quad, nullptr, isMask);
        const std::vector<UIVertex> vertices = MakeQuad(quad.x, quad.y, quad.width, quad.height, rgba);
        renderer.SetVertices(vertices.data(), 4);
        renderer.SetMaterial(&material, m_White);
        return renderer;
    }
    void Clear()
    {
        // The stencil has to start at 0, or the mask test could pass where no mask was drawn.
        Device().Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
    }
    // The overlay canvases laid out over the screen and drawn, as the frame does after the cameras.
    void DrawOverlays()
    {
        // Drawing uses the size and place the layout gives, so the layout comes first.
        UI::UpdateLayouts();
        UI::DrawOverlayCanvases();
    }
    // An orthographic camera over the screen, world x and y its pixel coordinates, looking
    // along +z from z = -10.
    Camera& AddCamera()
    {
        GameObject& gameObject = m_Scene->Builder().CreateGameObject("Camera");
        gameObject.GetTransform()->SetPosition(Vector3f(kSide / 2.0f, kSide / 2.0f, -10.0f));
        auto& camera = m_Scene->Builder().AddComponent<Camera>(gameObject, ClassID::Camera);
        camera.SetOrthographic(true);
        // The orthographic size is half the height: 32 units up and down from y = 32 cover 0 to
        // 64, one unit per pixel.
        camera.SetOrthographicSize(kSide / 2.0f);
        camera.SetClearFlags(Camera::kSolidColor);
        camera.SetBackgroundColor(ColorRGBAf{0, 0, 0, 1});
        camera.SetEnabled(true);
        return camera;
    }

    // Held by pointer so that SetUp can make it after the managers and TearDown can drop it before
    // them.
    std::unique_ptr<CanvasScene> m_Scene;
    Texture2D* m_White = nullptr;
    Object* m_Mapper = nullptr;
    GraphicsCaps m_SavedCaps;
};

TEST_F(UIPixelTest, ALaterQuadOfAnotherMaterialDrawsOverTheOverlap)
{
    UI::Canvas& canvas = m_Scene->AddCanvas("Canvas");
    // The canvas space is centred on the screen.
    AddQuad(canvas.GetGameObject(), Rectf{-32, -32, 40, 40}, 0xFF0000FFu, NewMaterial());
    AddQuad(canvas.GetGameObject(), Rectf{-16, -16, 48, 48}, 0xFFFF0000u, NewMaterial());
    Clear();
    DrawOverlays();
    // Canvas coordinates plus 32 give pixels: red covers 0 to 40 and blue 16 to 64. So (24, 24) is
    // in the overlap, (60, 60) in blue alone and (60, 4) in neither.
    EXPECT_EQ(canvas.GetGeometry().GetBatchCount(), 2);
    EXPECT_EQ(Pixel(4, 4), kRed);
    EXPECT_EQ(Pixel(24, 24), kBlue);
    EXPECT_EQ(Pixel(60, 60), kBlue);
    EXPECT_EQ(Pixel(60, 4), kBlack);
}

TEST_F(UIPixelTest, AMasksChildLeavesNoPixelOutsideTheMask)
{
    UI::Canvas& canvas = m_Scene->AddCanvas("Canvas");
    Material& inside = NewMaterial();
    const UI::CanvasProperties& names = UI::GetCanvasProperties();
    FastPropertyName comp;
    comp.Init("_StencilComp");
    // The child draws only where the stencil holds 1. The buffer is cleared to 0, so just the
    // pixels that the mask has marked before can pass.
    inside.SetFloat(names.stencil, 1.0f);
    inside.SetFloat(comp, kCompareEqual);
    UI::UIRenderer& mask =
        AddQuad(canvas.GetGameObject(), Rectf{-16, -16, 32, 32}, 0xFF00FF00u, NewMaterial(), true);
    AddQuad(mask.GetGameObject(), Rectf{-32, -32, 64, 64}, 0xFF0000FFu, inside);
    Clear();
    DrawOverlays();
    EXPECT_EQ(m_Scene->DescribeEntries(canvas),
              (std::vector<std::string>{"Quad(open)", "Quad", "Quad(close)"}));
    EXPECT_EQ(Pixel(32, 32), kRed);
    // The mask covers pixels 16 to 48: (17, 17) is just inside, (14, 32) and (32, 50) are just
    // outside.
    EXPECT_EQ(Pixel(17, 17), kRed);
    for (const auto& [x, y] : {std::pair{4, 4}, std::pair{60, 60}, std::pair{14, 32}, std::pair{32, 50}})
        EXPECT_EQ(Pixel(x, y), kBlack) << x << ", " << y;
}

TEST_F(UIPixelTest, ACameraCanvasBehindTheSceneIsHiddenAndAnOverlayShows)
{
    Material& opaque = NewMaterial(kOpaqueShader);
    // The cube, scaled to 64 x 64 x 1 around z = 0, fills the screen with its near face at z =
    // -0.5.
    AddMeshRenderer(m_Scene->Builder(), MakeUnitCubeMesh(m_Scene->Builder()), opaque,
                    Vector3f(kSide / 2.0f, kSide / 2.0f, 0.0f), Vector3f(kSide, kSide, 1.0f));
    AddCamera();
    UI::Canvas& canvas = m_Scene->AddCanvas("Canvas", nullptr, UI::kRenderModeCamera);
    // With the camera at z = -10 looking along +z, 5 lies behind the cube and the -5 used later
    // lies before it.
    canvas.GetGameObject().GetTransform()->SetPosition(Vector3f(0, 0, 5));
    AddQuad(canvas.GetGameObject(), Rectf{8, 8, 48, 48}, 0xFF0000FFu, NewMaterial());

    // The cube has to be in the scene, and the canvas submitted, before the cameras render, since
    // they draw what has been queued by then.
    Renderer::ProcessPendingSceneUpdates();
    UI::SubmitCameraCanvases();
    RenderScreenCameras();
    // The overlay pass has to leave a camera canvas out, or it would paint red over the green.
    DrawOverlays();
    EXPECT_EQ(Pixel(50, 50), kGreen);

    // In front of the scene the same camera canvas shows: it was queued, and lost the depth test.
    canvas.GetGameObject().GetTransform()->SetPosition(Vector3f(0, 0, -5));
    UI::SubmitCameraCanvases();
    RenderScreenCameras();
    EXPECT_EQ(Pixel(50, 50), kRed);
    EXPECT_EQ(Pixel(4, 4), kGreen);

    // The mode is switched while the canvas is disabled, so that enabling it brings it in under
    // the new mode.
    canvas.SetEnabled(false);
    canvas.SetRenderMode(UI::kRenderModeScreenOverlay);
    canvas.SetEnabled(true);
    Renderer::ProcessPendingSceneUpdates();
    UI::SubmitCameraCanvases();
    RenderScreenCameras();
    // Centring moves the quad from 8 to 56 on to pixels 40 to 88, so (50, 50) still lies in it.
    DrawOverlays();
    // Laid out over the screen, the canvas space is centred on it.
    EXPECT_EQ(Pixel(50, 50), kRed);
}
} // namespace

// A text mesh drawn by an orthographic camera through its mesh renderer on the OpenGL ES 3.0
// device (Mesa's llvmpipe, no display server) over a 64 x 32 screen: the glyphs rendered
// from the embedded DejaVu Sans light exactly the pixels inside the mesh's bounds as the
// camera projects them (within a pixel), and every other pixel keeps the clear colour.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/GfxDevice/opengles30/Testing/GLESDeviceTest.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraRendering.h"
#include "Runtime/Graphics/Camera/Testing/CameraDrawingScene.h"
#include "Runtime/Graphics/Fonts/FontClasses.h"
#include "Runtime/Graphics/Fonts/Testing/FontTestSupport.h"
#include "Runtime/Graphics/Fonts/TextMesh.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Meshes/MeshRenderer.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Loading/BuiltinResources.h"

namespace
{
constexpr int kWidth = 64;
constexpr int kHeight = 32;

constexpr const EngineSubsystem* kTextMeshPixelRows[] = {&kMeshesSubsystem, &kFontsSubsystem};

class TextMeshPixelEnvironment : public testing::Environment
{
public:
    void SetUp() override { StartCameraDrawingScene(kTextMeshPixelRows, nullptr, kWidth, kHeight); }
    void TearDown() override { StopCameraDrawingScene(); }
};

const testing::Environment* const g_Environment =
    testing::AddGlobalTestEnvironment(new TextMeshPixelEnvironment);

// Each pixel white in the proportion of the glyph texel's coverage (the font texture is
// alpha only), opaque.
const char kGlyphCoverageShader[] =
    "Shader \"Glyph Coverage\" {\n"
    "Properties { _MainTex (\"Glyphs\", 2D) = \"white\" {} }\n"
    "SubShader { Pass { Cull Off ZTest Always ZWrite Off\n"
    "Program \"vp\" { SubProgram \"gles3 \" { \"!!GLES3#version 300 es\n"
    "#ifdef VERTEX\nuniform highp mat4 glstate_matrix_mvp;\nin highp vec4 _glesVertex;\n"
    "in highp vec4 _glesMultiTexCoord0;\nout highp vec2 uv;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; uv = _glesMultiTexCoord0.xy; }\n"
    "#endif\n#ifdef FRAGMENT\nuniform lowp sampler2D _MainTex;\nin highp vec2 uv;\n"
    "out lowp vec4 _glesFragColor;\n"
    "void main() { lowp float a = texture(_MainTex, uv).a; _glesFragColor = vec4(a, a, a, 1.0); }\n"
    "#endif\" } }\n"
    "Program \"fp\" { SubProgram \"gles3 \" { \"!!GLES3\" SetTexture 0 [_MainTex] 2D 0 } } } }\n"
    "Fallback Off }";

class TextMeshPixelTest : public GLES30DeviceTest
{
protected:
    void SetUp() override
    {
        GLES30DeviceTest::SetUp();
        if (IsSkipped())
            return;
        CreateBuiltinResourceTables();
        ShaderKit::CreateGlobalPropertySheet();
        m_Mapper = CreateObjectOfClass(ClassID::ScriptMapper, 0, kMemShader, kCreateObjectDefault);
        SetManagerPtrInContext(kScriptMapperIndex, m_Mapper);
    }
    void TearDown() override
    {
        if (!IsSkipped())
        {
            m_Scene.reset();
            if (m_Font != nullptr)
                DestroyFont(m_Font);
            for (Object* object : m_Objects)
                DeleteObject(object);
            SetManagerPtrInContext(kScriptMapperIndex, nullptr);
            DeleteObject(m_Mapper);
            DestroyBuiltinResourceTables();
        }
        GLES30DeviceTest::TearDown();
    }

    // The embedded DejaVu Sans at size 16, one texel a world unit.
    Font& MakeFont()
    {
        auto* texture = static_cast<Texture2D*>(
            CreateObjectOfClass(ClassID::Texture2D, 0, kMemTexture, kCreateObjectDefault));
        texture->Reset();
        m_Objects.push_back(texture);
        m_FontTexture = texture;
        StoredFont stored = DynamicStoredFont(ReadDejaVuFile("DejaVuSans.ttf"), {"DejaVu Sans"});
        stored.texture = texture->GetInstanceID();
        stored.fontSize = 16.0f;
        stored.pixelScale = 1.0f;
        m_Font = LoadStoredFont(stored);
        return *m_Font;
    }
    // The font texture's coverage.
    Material& MakeGlyphMaterial()
    {
        auto* shader =
            static_cast<Shader*>(CreateObjectOfClass(ClassID::Shader, 0, kMemShader, kCreateObjectDefault));
        shader->SetScript(kGlyphCoverageShader);
        EXPECT_TRUE(shader->IsSupported());
        m_Objects.push_back(shader);
        Material* material = Material::CreateMaterial(shader, 0);
        m_Objects.push_back(material);
        FastPropertyName mainTex;
        mainTex.Init("_MainTex");
        material->SetTexture(mainTex, m_FontTexture);
        return *material;
    }
    // An orthographic camera over the whole screen, world x and y its pixel coordinates.
    Camera& MakeCamera()
    {
        GameObject& gameObject = m_Scene->CreateGameObject("Camera");
        gameObject.GetTransform()->SetPosition(Vector3f(kWidth / 2.0f, kHeight / 2.0f, -10.0f));
        auto& camera = m_Scene->AddComponent<Camera>(gameObject, ClassID::Camera);
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(kHeight / 2.0f);
        camera.SetClearFlags(Camera::kSolidColor);
        camera.SetBackgroundColor(ColorRGBAf{0, 0, 0, 1});
        camera.SetEnabled(true);
        return camera;
    }

    std::unique_ptr<SceneBuilder> m_Scene = std::make_unique<SceneBuilder>();
    std::vector<Object*> m_Objects;
    Object* m_Mapper = nullptr;
    Font* m_Font = nullptr;
    Texture2D* m_FontTexture = nullptr;
};

TEST_F(TextMeshPixelTest, TheLitPixelsFillTheProjectedBoundsOfTheTextMesh)
{
    Font& font = MakeFont();
    Material& material = MakeGlyphMaterial();
    Camera& camera = MakeCamera();

    GameObject& text = m_Scene->CreateGameObject("Text");
    text.GetTransform()->SetPosition(Vector3f(21.0f, 25.0f, 0.0f));
    auto& renderer = m_Scene->AddComponent<MeshRenderer>(text, ClassID::MeshRenderer);
    renderer.SetMaterialCount(1);
    renderer.SetMaterial(material.GetInstanceID(), 0);
    auto& textMesh = m_Scene->AddComponent<TextMesh>(text, ClassID::TextMesh);
    textMesh.SetFont(font.GetInstanceID());
    textMesh.SetText("Hi");
    ASSERT_GT(textMesh.GetMesh()->GetVertexCount(), 0);

    // The mesh's bounds in world space, then on the screen.
    const AABB& local = textMesh.GetMesh()->GetLocalAABB();
    const Matrix4x4f toWorld = text.GetTransform()->GetLocalToWorldMatrix();
    float minX = kWidth, minY = kHeight, maxX = 0, maxY = 0;
    for (int corner = 0; corner < 8; ++corner)
    {
        const Vector3f extent = local.m_Extent;
        const Vector3f point =
            local.m_Center + Vector3f(corner & 1 ? extent.x : -extent.x, corner & 2 ? extent.y : -extent.y,
                                      corner & 4 ? extent.z : -extent.z);
        const Vector3f screen = camera.WorldToScreenPoint(toWorld.MultiplyPoint3(point));
        minX = std::min(minX, screen.x);
        maxX = std::max(maxX, screen.x);
        minY = std::min(minY, screen.y);
        maxY = std::max(maxY, screen.y);
    }
    // Two letters of a 16-pixel font: a box well inside the screen, not a point.
    ASSERT_GT(maxX - minX, 8.0f);
    ASSERT_GT(maxY - minY, 8.0f);
    ASSERT_GE(minX, 1.0f);
    ASSERT_LE(maxX, kWidth - 1.0f);

    Renderer::ProcessPendingSceneUpdates();
    RenderScreenCameras();
    GL().glFinish();

    int litX0 = kWidth, litY0 = kHeight, litX1 = -1, litY1 = -1;
    int stray = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            const std::array<uint8_t, 4> pixel = Pixel(x, y);
            if (pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0)
            {
                EXPECT_EQ(pixel[3], 255) << x << ", " << y;
                continue;
            }
            // Grey only: anything else is not the glyphs' coverage.
            if (pixel[0] != pixel[1] || pixel[1] != pixel[2])
                ++stray;
            litX0 = std::min(litX0, x);
            litX1 = std::max(litX1, x);
            litY0 = std::min(litY0, y);
            litY1 = std::max(litY1, y);
        }
    EXPECT_EQ(stray, 0);
    ASSERT_GE(litX1, 0) << "nothing was drawn";
    // The lit box's edges are pixel edges: left and bottom at the first lit pixel, right and
    // top one past the last.
    EXPECT_NEAR(litX0, minX, 1.0f);
    EXPECT_NEAR(litX1 + 1, maxX, 1.0f);
    EXPECT_NEAR(litY0, minY, 1.0f);
    EXPECT_NEAR(litY1 + 1, maxY, 1.0f);
}
} // namespace

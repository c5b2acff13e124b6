/*
 * Renders small lit scenes through the screen cameras on an OpenGL ES device and checks the pixels
 * that reach the back buffer. A process-wide environment keeps the drawing scene and the render
 * texture pool alive across tests, while the fixture makes and destroys the managers, meshes,
 * shaders and materials of a single test. The text functions nest: vertex and fragment text go
 * into a variant, variants into a pass, in either GLSL ES dialect. SetUpLitScene must run before
 * the object makers, and RenderFrame before pixels are read.
 */
#include "Runtime/Graphics/Camera/Tests/Device/LitMeshDeviceTest.h"

#include <cstdlib>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraRendering.h"
#include "Runtime/Graphics/Camera/Testing/BorrowedTemporaries.h"
#include "Runtime/Graphics/Camera/Testing/CameraDrawingScene.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/RenderTexturePool.h"
#include "Runtime/Loading/BuiltinResources.h"

namespace
{
constexpr int kSize = 64;
constexpr const EngineSubsystem* kLitMeshRows[] = {&kMeshesSubsystem};

// The pool is made only if starting the scene left none, and m_OwnPool remembers that, so TearDown
// destroys just the pool made here. It does so before the scene stops.
class LitMeshEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        StartCameraDrawingScene(kLitMeshRows, nullptr, kSize, kSize);
        if (GetRenderTexturePool() == nullptr)
        {
            CreateRenderTexturePool();
            m_OwnPool = true;
        }
    }
    void TearDown() override
    {
        if (m_OwnPool)
            DestroyRenderTexturePool();
        StopCameraDrawingScene();
    }

private:
    bool m_OwnPool = false;
};

const testing::Environment* const g_Environment = testing::AddGlobalTestEnvironment(new LitMeshEnvironment);
} // namespace

// Both stages share one string, told apart by VERTEX and FRAGMENT. Each stage's text must end in a
// newline, because the #endif is appended directly, and must hold no double quote, because nothing
// escapes it. A keyword list of SHADOWS_CUBE alone comes out as Keywords { "SHADOWS_CUBE" }; an
// empty list leaves the clause out.
std::string ShaderSubProgram(bool es3, const ShaderVariant& variant)
{
    std::string keywords;
    for (const std::string& keyword : variant.keywords)
        keywords += " \"" + keyword + "\"";
    // GLSL ES 3.00 wants its version directive ahead of everything else, so it follows the marker
    // without a line break.
    std::string text = es3 ? "!!GLES3#version 300 es\n" : "!!GLES\n";
    text += "#ifdef VERTEX\n" + variant.vertex + "#endif\n#ifdef FRAGMENT\n" + variant.fragment + "#endif";
    return std::string("SubProgram \"") + (es3 ? "gles3 " : "gles ") + "\" {" +
           (keywords.empty() ? "" : " Keywords {" + keywords + " }") + " \"" + text + "\" }\n";
}

// The "vp" block carries every variant with both of its stages; the "fp" block is only a bare
// marker for the same API.
std::string ShaderPass(const std::string& state, bool es3, const std::vector<ShaderVariant>& variants)
{
    std::string programs;
    for (const ShaderVariant& variant : variants)
        programs += ShaderSubProgram(es3, variant);
    return "Pass { " + state + "\nProgram \"vp\" {\n" + programs + "}\nProgram \"fp\" { SubProgram \"" +
           (es3 ? "gles3 \" { \"!!GLES3\" } } }\n" : "gles \" { \"!!GLES\" } } }\n");
}

// Supplies declarations only: `body` must define main and write worldPosition and worldNormal. The
// two outputs must keep the names and types that FragmentText declares as inputs, or the program
// will not link.
std::string VertexText(bool es3, const std::string& body)
{
    const std::string in = es3 ? "in" : "attribute";
    const std::string out = es3 ? "out" : "varying";
    return "uniform highp mat4 glstate_matrix_mvp;\nuniform highp mat4 _Object2World;\n" + in +
           " highp vec4 _glesVertex;\n" + in + " highp vec3 _glesNormal;\n" + out +
           " highp vec3 worldPosition;\n" + out + " highp vec3 worldNormal;\n" + body;
}

// `body` writes FRAGMENT_COLOUR and samples with texture2D or textureCube in both dialects.
// `declarations` lands before those macros are defined, so a helper function placed there cannot
// use them on ES 3.
std::string FragmentText(bool es3, const std::string& declarations, const std::string& body)
{
    const std::string in = es3 ? "in" : "varying";
    std::string text = "precision highp float;\n" + std::string(in) + " highp vec3 worldPosition;\n" + in +
                       " highp vec3 worldNormal;\n" + declarations;
    if (es3)
        text += "out lowp vec4 _glesFragColor;\n#define FRAGMENT_COLOUR _glesFragColor\n"
                "#define texture2D texture\n#define textureCube texture\n";
    else
        text += "#define FRAGMENT_COLOUR gl_FragColor\n";
    return text + body;
}

const char* const kPointDistanceCoding =
    "vec4 EncodeDistance(float v) {\n"
    "    vec4 e = fract(vec4(1.0, 255.0, 65025.0, 16581375.0) * v);\n"
    "    return e - e.yzww * vec4(1.0 / 255.0, 1.0 / 255.0, 1.0 / 255.0, 0.0);\n}\n"
    "float DecodeDistance(vec4 e) { return dot(e, vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0)); "
    "}\n";

std::string ShadowCasterPass(bool es3)
{
    const std::string position = "    worldPosition = (_Object2World * _glesVertex).xyz;\n"
                                 "    worldNormal = _glesNormal;\n";
    // The bias is multiplied by w so that, after the perspective divide, it shifts depth by the
    // same amount at any distance.
    const std::string depth =
        VertexText(es3, "uniform highp vec4 vexel_LightShadowBias;\n"
                        "void main() {\n"
                        "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
                        "    gl_Position.z += vexel_LightShadowBias.x * gl_Position.w;\n" +
                            position + "}\n");
    // No depth bias here, since this variant's result is the distance written as a colour.
    const std::string cube = VertexText(
        es3, "void main() {\n    gl_Position = glstate_matrix_mvp * _glesVertex;\n" + position + "}\n");
    const std::string distance =
        std::string("uniform highp vec4 _LightPositionRange;\n") + kPointDistanceCoding;
    // The cap at 0.999 keeps far points from wrapping to 0 in the encoding. With a w of 0.1, a
    // distance of 5 is stored as 0.5, and anything from 9.99 on as 0.999.
    return ShaderPass("Tags { \"LIGHTMODE\"=\"SHADOWCASTER\" }", es3,
                      {{{}, depth, FragmentText(es3, "", "void main() { FRAGMENT_COLOUR = vec4(1.0); }\n")},
                       {{"SHADOWS_CUBE"},
                        cube,
                        FragmentText(es3, distance,
                                     "void main() { FRAGMENT_COLOUR = EncodeDistance(min(0.999, "
                                     "length(worldPosition - _LightPositionRange.xyz) * "
                                     "_LightPositionRange.w)); }\n")}});
}

void LitMeshDeviceTest::SetUpLitScene(int api)
{
    GLESContextTest::SetUp();
    MakeDevice(api);
    // A skipped test has none of the objects below; TearDown tests the same condition before
    // releasing them.
    if (IsSkipped())
        return;
    CreateBuiltinResourceTables();
    ShaderKit::CreateGlobalPropertySheet();
    m_Mapper = static_cast<ScriptMapper*>(
        CreateObjectOfClass(ClassID::ScriptMapper, 0, kMemShader, kCreateObjectDefault));
    SetManagerPtrInContext(kScriptMapperIndex, m_Mapper);
    m_Quality = static_cast<QualitySettings*>(
        CreateObjectOfClass(ClassID::QualitySettings, 0, kMemBaseObject, kCreateObjectDefault));
    m_Quality->Reset();
    SetManagerPtrInContext(kQualitySettingsIndex, m_Quality);
    // Set after Reset, so these values stand whatever the defaults are.
    QualitySetting& level = Level();
    level.shadows = 0;
    level.shadowResolution = 3;
    level.shadowProjection = 0;
    level.shadowCascades = 1;
    level.shadowDistance = 50.0f;
    level.pixelLightCount = 4;
}

void LitMeshDeviceTest::TearDown()
{
    if (!IsSkipped())
    {
        // The blits of a test leave their target active, and the pooled textures hold surfaces
        // of this test's device.
        RenderTexture::SetActive(nullptr);
        GetRenderTexturePool()->Cleanup();
        // Renderers refer to meshes and materials by instance ID, so the scene goes before the
        // objects it draws with.
        m_Scene.reset();
        // Newest first, so a material is deleted before the shader it was created from.
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DeleteObject(*it);
        m_Objects.clear();
        ReleaseLoaded();
        // Each manager leaves the context before it is deleted, so no lookup can return a dead
        // pointer.
        SetManagerPtrInContext(kQualitySettingsIndex, nullptr);
        DeleteObject(m_Quality);
        SetManagerPtrInContext(kScriptMapperIndex, nullptr);
        DeleteObject(m_Mapper);
        Shader::DestroyErrorShaderForm();
        ShaderKit::ReleaseGlobalPropertySheet();
        DestroyBuiltinResourceTables();
    }
    GLESDeviceTest::TearDown();
}

// Positions and normals pair up by index, and `triangles` holds three vertex indices per triangle.
// The mesh belongs to m_Objects and lives until TearDown.
Mesh& LitMeshDeviceTest::MakeMesh(const std::vector<Vector3f>& positions,
                                  const std::vector<Vector3f>& normals,
                                  const std::vector<uint32_t>& triangles)
{
    auto* mesh =
        static_cast<Mesh*>(CreateObjectOfClass(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->Reset();
    m_Objects.push_back(mesh);
    mesh->SetVertices(positions.data(), static_cast<uint32_t>(positions.size()));
    mesh->SetNormals(normals.data(), static_cast<uint32_t>(normals.size()));
    mesh->SetSubMeshIndices(0, triangles.data(), static_cast<uint32_t>(triangles.size()), kPrimitiveTriangles,
                            0);
    mesh->RecalculateBounds();
    return *mesh;
}

// `name` only labels the failure message. An unsupported shader fails the test but still yields a
// material, so the caller carries on.
Material& LitMeshDeviceTest::MakeShaderMaterial(const char* name, const std::string& shaderText)
{
    auto* shader =
        static_cast<Shader*>(CreateObjectOfClass(ClassID::Shader, 0, kMemShader, kCreateObjectDefault));
    shader->SetScript(core::string(shaderText.c_str()));
    m_Objects.push_back(shader);
    EXPECT_TRUE(shader->IsSupported()) << name;
    Material* material = Material::CreateMaterial(shader, 0);
    m_Objects.push_back(material);
    return *material;
}

// Bits 0, 1 and 2 of the index pick the signs of x, y and z: corner 5 is (1, -1, 1). The corners
// double as normals, so these point diagonally outwards with length √3, and a shader has to
// normalize them.
Mesh& LitMeshDeviceTest::MakeCube()
{
    std::vector<Vector3f> corners;
    for (int i = 0; i < 8; ++i)
        corners.emplace_back((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
    // Two triangles a face, in the order -z, +z, -y, +y, -x, +x. All wind the same way seen from
    // outside, which back-face culling depends on.
    const std::vector<uint32_t> faces = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                         2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    return MakeMesh(corners, corners, faces);
}

MeshRenderer& LitMeshDeviceTest::AddRenderer(const char* name, const Vector3f& position, Mesh& mesh,
                                             Material& material)
{
    GameObject& gameObject = m_Scene->CreateGameObject(name);
    gameObject.GetTransform()->SetPosition(position);
    auto& renderer = m_Scene->AddComponent<MeshRenderer>(gameObject, ClassID::MeshRenderer);
    renderer.SetSharedMesh(mesh.GetInstanceID());
    // The slot has to exist before a material can be put at index 0.
    renderer.SetMaterialCount(1);
    renderer.SetMaterial(material.GetInstanceID(), 0);
    return renderer;
}

// Every light gets the kLookDown rotation, which matters for directional and spot lights; a point
// light shines the same whichever way it is turned.
Light& LitMeshDeviceTest::AddLight(int32_t type, const Vector3f& position, const ColorRGBAf& color,
                                   float range, float spotAngle)
{
    GameObject& gameObject = m_Scene->CreateGameObject("Light");
    gameObject.GetTransform()->SetPosition(position);
    gameObject.GetTransform()->SetRotation(kLookDown);
    Light& light = m_Scene->AddComponent<Light>(gameObject, ClassID::Light);
    light.SetType(type);
    light.SetColor(color);
    light.SetIntensity(1.0f);
    light.SetRange(range);
    light.SetSpotAngle(spotAngle);
    light.SetEnabled(true);
    return light;
}

// Changes queued on renderers are applied first, so the frame draws the scene as the test left it.
// The borrowed list is taken before rendering, so textures a test already holds are not counted as
// kept by the frame.
void LitMeshDeviceTest::RenderFrame()
{
    Renderer::ProcessPendingSceneUpdates();
    const std::vector<int32_t> borrowed = BorrowedTemporaries();
    RenderScreenCameras();
    EXPECT_EQ(TemporariesKeptSince(borrowed), "") << "textures the frame kept from the pool";
    // Read from anywhere else, the pixels would be a texture's that never reached the screen.
    EXPECT_EQ(Device().GetActiveRenderColorSurface(0), Device().GetBackBufferColorSurface())
        << "the frame ends on a render texture";
    GL().glFinish();
}

Rgb LitMeshDeviceTest::At(int x, int y)
{
    const std::array<uint8_t, 4> pixel = Pixel(x, y);
    return Rgb{pixel[0], pixel[1], pixel[2]};
}

// All three channels are held to the one `expected` value, so this suits greys: 128 with a
// tolerance of 2 accepts 126 to 130.
void LitMeshDeviceTest::ExpectNear(const Rgb& actual, int expected, const char* what, int tolerance)
{
    for (int c = 0; c < 3; ++c)
        EXPECT_LE(std::abs(actual[static_cast<size_t>(c)] - expected), tolerance)
            << what << " channel " << c << ": " << actual[static_cast<size_t>(c)] << ", expected "
            << expected;
}

// Shadows drawn by the forward path on both OpenGL ES devices of the test's context (Mesa's
// llvmpipe, surfaceless, 64 x 64): a cube above a lit plane, seen from straight above by an
// orthographic camera, throws its shadow onto the plane. The cube draws into the shadow maps
// only (its shader has a shadow-caster pass and nothing else), so the plane under it shows.
// OpenGL ES 2.0 samples a depth texture and compares in the program; 3.0 compares in the
// sampler; a point light's map is a cube of distances in RGBA8 on both.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/GfxDevice/opengles30/Testing/GLESDeviceTest.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/Light.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Camera/Testing/BorrowedTemporaries.h"
#include "Runtime/Graphics/Camera/Testing/CameraDrawingScene.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Meshes/MeshRenderer.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Textures/RenderTexturePool.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Player/QualitySettings.h"

namespace
{
constexpr int kSize = 64;
constexpr const EngineSubsystem* kShadowPixelRows[] = {&kMeshesSubsystem};

class ShadowPixelEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        StartCameraDrawingScene(kShadowPixelRows, nullptr, kSize, kSize);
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

const testing::Environment* const g_Environment =
    testing::AddGlobalTestEnvironment(new ShadowPixelEnvironment);

// One program text of the API: vertex and fragment parts, the keywords of the variant.
struct Variant
{
    std::vector<std::string> keywords;
    std::string vertex;
    std::string fragment;
};

std::string SubProgram(bool es3, const Variant& variant)
{
    std::string keywords;
    for (const std::string& keyword : variant.keywords)
        keywords += " \"" + keyword + "\"";
    std::string text = es3 ? "!!GLES3#version 300 es\n" : "!!GLES\n";
    text += "#ifdef VERTEX\n" + variant.vertex + "#endif\n#ifdef FRAGMENT\n" + variant.fragment + "#endif";
    return std::string("SubProgram \"") + (es3 ? "gles3 " : "gles ") + "\" {" +
           (keywords.empty() ? "" : " Keywords {" + keywords + " }") + " \"" + text + "\" }\n";
}

std::string Pass(const char* state, bool es3, const std::vector<Variant>& variants)
{
    std::string programs;
    for (const Variant& variant : variants)
        programs += SubProgram(es3, variant);
    return std::string("Pass { ") + state + "\nProgram \"vp\" {\n" + programs +
           "}\nProgram \"fp\" { SubProgram \"" +
           (es3 ? "gles3 \" { \"!!GLES3\" } } }\n" : "gles \" { \"!!GLES\" } } }\n");
}

// GLSL of either version from one text: `in`/`out` of the vertex stage, the fragment output.
std::string Vertex(bool es3, const std::string& body)
{
    const std::string in = es3 ? "in" : "attribute";
    const std::string out = es3 ? "out" : "varying";
    return "uniform highp mat4 glstate_matrix_mvp;\nuniform highp mat4 _Object2World;\n" + in +
           " highp vec4 _glesVertex;\n" + in + " highp vec3 _glesNormal;\n" + out +
           " highp vec3 worldPosition;\n" + out + " highp vec3 worldNormal;\n" + body;
}

std::string Fragment(bool es3, const std::string& declarations, const std::string& body)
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

const char* const kVertexBody = "void main() {\n"
                                "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
                                "    worldPosition = (_Object2World * _glesVertex).xyz;\n"
                                "    worldNormal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;\n}\n";

// The light's share, the same in every variant, times `attenuation`.
std::string LambertBody(const std::string& attenuation, const char* base)
{
    return "void main() {\n"
           "    vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition * "
           "_WorldSpaceLightPos0.w);\n"
           "    float lambert = max(0.0, dot(normalize(worldNormal), toLight));\n"
           "    float attenuation = 1.0;\n" +
           attenuation + "    FRAGMENT_COLOUR = vec4(" + base +
           " + _LightColor0.rgb * lambert * attenuation, 1.0);\n}\n";
}

const char* const kLightDeclarations =
    "uniform vec4 _WorldSpaceLightPos0;\nuniform vec4 _LightColor0;\n"
    "uniform vec4 _Ambient;\nuniform highp mat4 _World2Shadow;\n"
    "uniform vec4 _LightShadowData;\nuniform highp vec4 _LightPositionRange;\n";

// Distances to a point light, 0 to 1 of its range, kept in the four bytes of a texel.
const char* const kDistanceCoding =
    "vec4 EncodeDistance(float v) {\n"
    "    vec4 e = fract(vec4(1.0, 255.0, 65025.0, 16581375.0) * v);\n"
    "    return e - e.yzww * vec4(1.0 / 255.0, 1.0 / 255.0, 1.0 / 255.0, 0.0);\n}\n"
    "float DecodeDistance(vec4 e) { return dot(e, vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0)); "
    "}\n";

// A depth map, compared here: lit where the receiver is no farther than what the map holds.
const char* const kCompareDepth = "    vec4 coord = _World2Shadow * vec4(worldPosition, 1.0);\n"
                                  "    coord.xyz /= coord.w;\n"
                                  "    float stored = texture2D(_ShadowMapTexture, coord.xy).r;\n"
                                  "    attenuation = mix(_LightShadowData.x, 1.0, step(coord.z, stored));\n";
// A shadow map compared by the sampler.
const char* const kCompareNative =
    "    vec4 coord = _World2Shadow * vec4(worldPosition, 1.0);\n"
    "    coord.xyz /= coord.w;\n"
    "    attenuation = mix(_LightShadowData.x, 1.0, texture(_ShadowMapTexture, coord.xyz));\n";
const char* const kCompareCube = "    vec3 away = worldPosition - _LightPositionRange.xyz;\n"
                                 "    float stored = DecodeDistance(textureCube(_ShadowMapTexture, away));\n"
                                 "    attenuation = mix(_LightShadowData.x, 1.0, step(length(away) * "
                                 "_LightPositionRange.w, stored + 0.01));\n";

// The receiving passes: the base pass (ambient and the main light) and the additive pass of
// each further light, with the shadow variants the device's keywords pick.
std::string ReceiverPasses(bool es3)
{
    const std::string vertex = Vertex(es3, kVertexBody);
    const std::string depthSampler = "uniform highp sampler2D _ShadowMapTexture;\n";
    const std::string nativeSampler = "uniform highp sampler2DShadow _ShadowMapTexture;\n";
    const std::string cubeSampler =
        std::string("uniform highp samplerCube _ShadowMapTexture;\n") + kDistanceCoding;
    const std::string light = kLightDeclarations;
    std::vector<Variant> base = {{{}, vertex, Fragment(es3, light, LambertBody("", "_Ambient.rgb"))}};
    std::vector<Variant> additive = {{{}, vertex, Fragment(es3, light, LambertBody("", "vec3(0.0)"))}};
    // The main light reads its map as the screen-space keyword says; the native variant
    // compares in the sampler.
    if (es3)
    {
        base.push_back({{"SHADOWS_SCREEN", "SHADOWS_NATIVE"},
                        vertex,
                        Fragment(es3, light + nativeSampler, LambertBody(kCompareNative, "_Ambient.rgb"))});
        additive.push_back({{"SHADOWS_DEPTH", "SHADOWS_NATIVE"},
                            vertex,
                            Fragment(es3, light + nativeSampler, LambertBody(kCompareNative, "vec3(0.0)"))});
    }
    else
    {
        base.push_back({{"SHADOWS_SCREEN"},
                        vertex,
                        Fragment(es3, light + depthSampler, LambertBody(kCompareDepth, "_Ambient.rgb"))});
        additive.push_back({{"SHADOWS_DEPTH"},
                            vertex,
                            Fragment(es3, light + depthSampler, LambertBody(kCompareDepth, "vec3(0.0)"))});
    }
    additive.push_back({{"SHADOWS_CUBE"},
                        vertex,
                        Fragment(es3, light + cubeSampler, LambertBody(kCompareCube, "vec3(0.0)"))});
    return Pass("Tags { \"LIGHTMODE\"=\"FORWARDBASE\" }", es3, base) +
           Pass("Tags { \"LIGHTMODE\"=\"FORWARDADD\" } Blend One One ZWrite Off", es3, additive);
}

// Depth for the depth maps, pushed back by the light's bias; the distance to a point light for
// its cube (the bias value then belongs to whichever light drew last, so it is not read).
std::string CasterPass(bool es3)
{
    const std::string position = "    worldPosition = (_Object2World * _glesVertex).xyz;\n"
                                 "    worldNormal = _glesNormal;\n";
    const std::string depth = Vertex(es3, "uniform highp vec4 vexel_LightShadowBias;\n"
                                          "void main() {\n"
                                          "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
                                          "    gl_Position.z += vexel_LightShadowBias.x * gl_Position.w;\n" +
                                              position + "}\n");
    const std::string cube = Vertex(
        es3, "void main() {\n    gl_Position = glstate_matrix_mvp * _glesVertex;\n" + position + "}\n");
    const std::string distance = std::string("uniform highp vec4 _LightPositionRange;\n") + kDistanceCoding;
    return Pass("Tags { \"LIGHTMODE\"=\"SHADOWCASTER\" }", es3,
                {{{}, depth, Fragment(es3, "", "void main() { FRAGMENT_COLOUR = vec4(1.0); }\n")},
                 {{"SHADOWS_CUBE"},
                  cube,
                  Fragment(es3, distance,
                           "void main() { FRAGMENT_COLOUR = EncodeDistance(min(0.999, length(worldPosition - "
                           "_LightPositionRange.xyz) * _LightPositionRange.w)); }\n")}});
}

std::string ShaderText(const char* name, const std::string& passes)
{
    return std::string("Shader \"") + name +
           "\" {\nProperties { _Ambient (\"Ambient\", Color) = (0.2, 0.2, 0.2, 1) }\n"
           "SubShader { Cull Off\n" +
           passes + "}\nFallback Off }";
}

using Rgb = std::array<int, 3>;

enum class Caster
{
    kCasts,
    kNoShadows
};

class ShadowPixelTest : public GLESDeviceTest, public testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        GLESContextTest::SetUp();
        MakeDevice(GetParam());
        if (IsSkipped())
            return;
        CreateBuiltinResourceTables();
        ShaderKit::CreateGlobalPropertySheet();
        m_Mapper = CreateObjectOfClass(ClassID::ScriptMapper, 0, kMemShader, kCreateObjectDefault);
        SetManagerPtrInContext(kScriptMapperIndex, m_Mapper);
        m_Quality = static_cast<QualitySettings*>(
            CreateObjectOfClass(ClassID::QualitySettings, 0, kMemBaseObject, kCreateObjectDefault));
        m_Quality->Reset();
        SetManagerPtrInContext(kQualitySettingsIndex, m_Quality);
        QualitySetting& level = const_cast<QualitySetting&>(m_Quality->GetCurrent());
        level.shadows = 1;
        level.shadowResolution = 3;
        level.shadowProjection = 0;
        level.shadowCascades = 1;
        level.shadowDistance = 50.0f;
        level.pixelLightCount = 4;
        MakeScene();
    }
    void TearDown() override
    {
        if (!IsSkipped())
        {
            // The pooled maps hold surfaces of this test's device.
            GetRenderTexturePool()->Cleanup();
            m_Scene.reset();
            for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
                DeleteObject(*it);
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

    Mesh& MakeMesh(const std::vector<Vector3f>& positions, const std::vector<Vector3f>& normals,
                   const std::vector<uint32_t>& triangles)
    {
        auto* mesh =
            static_cast<Mesh*>(CreateObjectOfClass(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->Reset();
        m_Objects.push_back(mesh);
        mesh->SetVertices(positions.data(), static_cast<uint32_t>(positions.size()));
        mesh->SetNormals(normals.data(), static_cast<uint32_t>(normals.size()));
        mesh->SetSubMeshIndices(0, triangles.data(), static_cast<uint32_t>(triangles.size()),
                                kPrimitiveTriangles, 0);
        mesh->RecalculateBounds();
        return *mesh;
    }
    Material& MakeMaterial(const char* name, const std::string& passes)
    {
        auto* shader =
            static_cast<Shader*>(CreateObjectOfClass(ClassID::Shader, 0, kMemShader, kCreateObjectDefault));
        shader->SetScript(core::string(ShaderText(name, passes).c_str()));
        m_Objects.push_back(shader);
        EXPECT_TRUE(shader->IsSupported()) << name;
        Material* material = Material::CreateMaterial(shader, 0);
        m_Objects.push_back(material);
        return *material;
    }
    MeshRenderer& AddRenderer(const char* name, const Vector3f& position, Mesh& mesh, Material& material)
    {
        GameObject& gameObject = m_Scene->CreateGameObject(name);
        gameObject.GetTransform()->SetPosition(position);
        auto& renderer = m_Scene->AddComponent<MeshRenderer>(gameObject, ClassID::MeshRenderer);
        renderer.SetSharedMesh(mesh.GetInstanceID());
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(material.GetInstanceID(), 0);
        return renderer;
    }

    // A 20 x 20 plane at y = 0 facing up, and a 2 x 2 x 2 cube from y = 1 to 3 above its centre;
    // the camera looks straight down over 8 x 8 units: screen x is world x, screen y world z.
    void MakeScene()
    {
        const bool es3 = GetParam() == 3;
        Mesh& plane = MakeMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}},
                               {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}}, {0, 1, 2, 0, 2, 3});
        std::vector<Vector3f> corners;
        for (int i = 0; i < 8; ++i)
            corners.emplace_back((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        const std::vector<uint32_t> faces = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                             2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
        Mesh& cube = MakeMesh(corners, corners, faces);
        m_Plane = &AddRenderer("Plane", Vector3f::zero, plane, MakeMaterial("Lambert", ReceiverPasses(es3)));
        m_Plane->SetCastShadows(false);
        m_Cube = &AddRenderer("Cube", Vector3f(0, 2, 0), cube, MakeMaterial("Caster", CasterPass(es3)));

        GameObject& cameraObject = m_Scene->CreateGameObject("Camera");
        cameraObject.GetTransform()->SetPosition(Vector3f(0, 10, 0));
        cameraObject.GetTransform()->SetRotation(kLookDown);
        auto& camera = m_Scene->AddComponent<Camera>(cameraObject, ClassID::Camera);
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(4.0f);
        camera.SetClearFlags(Camera::kSolidColor);
        camera.SetBackgroundColor(ColorRGBAf{0, 0, 0, 1});
        camera.SetEnabled(true);
    }
    Light& AddLight(int32_t type, const Vector3f& position, int32_t shadows, float strength)
    {
        GameObject& gameObject = m_Scene->CreateGameObject("Light");
        gameObject.GetTransform()->SetPosition(position);
        gameObject.GetTransform()->SetRotation(kLookDown);
        Light& light = m_Scene->AddComponent<Light>(gameObject, ClassID::Light);
        light.SetType(type);
        light.SetColor(ColorRGBAf{0.6f, 0.6f, 0.6f, 1.0f});
        light.SetIntensity(1.0f);
        light.SetRange(20.0f);
        light.SetSpotAngle(120.0f);
        light.SetShadows(shadows);
        light.SetShadowStrength(strength);
        light.SetEnabled(true);
        return light;
    }

    // The pixels under the cube's centre and in the open (three units off), after a frame that
    // gives every temporary texture back.
    std::array<Rgb, 2> Render()
    {
        Renderer::ProcessPendingSceneUpdates();
        const std::vector<int32_t> borrowed = BorrowedTemporaries();
        GetRenderManager()->RenderCameras();
        EXPECT_EQ(TemporariesKeptSince(borrowed), "") << "textures the frame kept from the pool";
        GL().glFinish();
        const auto rgb = [this](int x, int y)
        {
            const std::array<uint8_t, 4> pixel = Pixel(x, y);
            return Rgb{pixel[0], pixel[1], pixel[2]};
        };
        return {rgb(32, 32), rgb(8, 32)};
    }

    static void ExpectNear(const Rgb& actual, int expected, const char* what)
    {
        for (int c = 0; c < 3; ++c)
            EXPECT_LE(std::abs(actual[static_cast<size_t>(c)] - expected), 2)
                << what << " channel " << c << ": " << actual[static_cast<size_t>(c)] << ", expected "
                << expected;
    }

    static inline const Quaternionf kLookDown = AxisAngleToQuaternion(Vector3f(1, 0, 0), 1.5707963f);
    std::unique_ptr<SceneBuilder> m_Scene = std::make_unique<SceneBuilder>();
    std::vector<Object*> m_Objects;
    Object* m_Mapper = nullptr;
    QualitySettings* m_Quality = nullptr;
    MeshRenderer* m_Plane = nullptr;
    MeshRenderer* m_Cube = nullptr;
};

// 0.2 ambient, and 0.6 of light where it falls straight down on the plane.
constexpr int kAmbient = 51;
constexpr int kLitFromAbove = 204;
// In the open, three units off the centre, a light six units above falls at a slant:
// cos = 6 / |(2.9375, 6, 0.0625)|.
const int kLitAtSlant = static_cast<int>(
    std::lround(255.0 * (0.2 + 0.6 * 6.0 / std::sqrt(2.9375 * 2.9375 + 36.0 + 0.0625 * 0.0625))));

TEST_P(ShadowPixelTest, ADirectionalLightDownShadowsThePlaneUnderTheCube)
{
    struct Case
    {
        float strength;
        int under;
    };
    const Case cases[] = {{1.0f, kAmbient}, {0.5f, (kAmbient + kLitFromAbove) / 2}};
    Light& light = AddLight(Light::kDirectional, Vector3f(0, 20, 0), 1, 1.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.strength);
        light.SetShadowStrength(c.strength);
        const std::array<Rgb, 2> pixels = Render();
        ExpectNear(pixels[0], c.under, "under the cube");
        ExpectNear(pixels[1], kLitFromAbove, "in the open");
    }
}

TEST_P(ShadowPixelTest, SpotAndPointLightsAboveShadowThePlaneUnderTheCube)
{
    for (const int32_t type : {Light::kSpot, Light::kPoint})
    {
        SCOPED_TRACE(type);
        Light& light = AddLight(type, Vector3f(0, 6, 0), 1, 1.0f);
        const std::array<Rgb, 2> pixels = Render();
        ExpectNear(pixels[0], kAmbient, "under the cube");
        ExpectNear(pixels[1], kLitAtSlant, "in the open");
        light.SetEnabled(false);
    }
}

TEST_P(ShadowPixelTest, NothingShadowsWithoutACasterOrWithShadowsOffInTheQualityLevel)
{
    AddLight(Light::kDirectional, Vector3f(0, 20, 0), 1, 1.0f);
    m_Cube->SetCastShadows(false);
    std::array<Rgb, 2> pixels = Render();
    ExpectNear(pixels[0], kLitFromAbove, "under a cube that casts no shadow");

    m_Cube->SetCastShadows(true);
    const_cast<QualitySetting&>(m_Quality->GetCurrent()).shadows = 0;
    pixels = Render();
    ExpectNear(pixels[0], kLitFromAbove, "under the cube, shadows off");
    ExpectNear(pixels[1], kLitFromAbove, "in the open, shadows off");
}

INSTANTIATE_TEST_SUITE_P(Devices, ShadowPixelTest, testing::Values(2, 3), GLESApiName);
} // namespace

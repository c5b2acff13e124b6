// The deferred-lighting path on the OpenGL ES 3.0 device of the test's context (Mesa's
// llvmpipe, surfaceless, 64 x 64), with the built-in shaders and light volumes of the
// resources file the data builder made: a perspective camera ten units above looks straight
// down at quads on the ground (screen x is world x, screen y world z). The quads' shader has
// pre-pass passes (normals out, the light buffer read back) and a forward base pass that
// lights the same way, so a deferred frame can be held against a forward one.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/GfxDevice/opengles30/Testing/GLESDeviceTest.h"
#include "Runtime/Graphics/Camera/Blit.h"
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
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/BuiltinTextures.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/RenderTexturePool.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
constexpr int kSize = 64;
constexpr const EngineSubsystem* kDeferredRows[] = {&kMeshesSubsystem};

class DeferredPixelEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        StartCameraDrawingScene(kDeferredRows, nullptr, kSize, kSize);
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
    testing::AddGlobalTestEnvironment(new DeferredPixelEnvironment);

int32_t InstanceIDInResourceFile(const core::string& path, int32_t localID)
{
    return GetPersistentManager().PathAndLocalIDToInstanceID(path.c_str(), localID);
}

// One OpenGL ES 3.0 program text of a pass, with the keywords of its variant.
std::string SubProgram(const std::string& keywords, const std::string& vertex, const std::string& fragment)
{
    return "SubProgram \"gles3 \" {" + (keywords.empty() ? std::string() : " Keywords { " + keywords + " }") +
           " \"!!GLES3#version 300 es\n#ifdef VERTEX\n" + vertex + "#endif\n#ifdef FRAGMENT\n" + fragment +
           "#endif\" }\n";
}

std::string Pass(const std::string& state, const std::string& programs)
{
    return "Pass { " + state + "\nProgram \"vp\" {\n" + programs +
           "}\nProgram \"fp\" { SubProgram \"gles3 \" { \"!!GLES3\" } } }\n";
}

const char* const kVertex = "uniform highp mat4 glstate_matrix_mvp;\nuniform highp mat4 _Object2World;\n"
                            "in highp vec4 _glesVertex;\nin highp vec3 _glesNormal;\n"
                            "out highp vec3 worldNormal;\nout highp vec3 worldPosition;\n"
                            "void main() {\n    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
                            "    worldNormal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;\n"
                            "    worldPosition = (_Object2World * _glesVertex).xyz;\n}\n";
const char* const kFragmentHead =
    "precision highp float;\nin highp vec3 worldNormal;\nin highp vec3 worldPosition;\n"
    "out lowp vec4 _glesFragColor;\nuniform vec4 _Ambient;\n";

// The light buffer read at the pixel: exp2(-light) in LDR, the light itself in HDR.
std::string FinalFragment(bool hdr)
{
    return std::string(kFragmentHead) +
           "uniform highp sampler2D _LightBuffer;\nuniform highp vec4 _ScreenParams;\n"
           "void main() {\n    vec4 light = texture(_LightBuffer, gl_FragCoord.xy * (_ScreenParams.zw - "
           "1.0));\n" +
           (hdr ? "" : "    light = -log2(light);\n") +
           "    _glesFragColor = vec4(_Ambient.rgb + light.rgb, 1.0);\n}\n";
}

// The forward base pass lights as the pre-pass does: twice the light's colour, by Lambert.
const std::string kForwardBase = Pass(
    "Tags { \"LIGHTMODE\"=\"FORWARDBASE\" }",
    SubProgram("", kVertex,
               std::string(kFragmentHead) +
                   "uniform vec4 _WorldSpaceLightPos0;\nuniform vec4 _LightColor0;\n"
                   "void main() {\n    vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition * "
                   "_WorldSpaceLightPos0.w);\n"
                   "    float lambert = max(0.0, dot(normalize(worldNormal), toLight));\n"
                   "    _glesFragColor = vec4(_Ambient.rgb + 2.0 * _LightColor0.rgb * lambert, 1.0);\n}\n"));

const std::string kPrePassPasses =
    Pass(
        "Tags { \"LIGHTMODE\"=\"PREPASSBASE\" }",
        SubProgram("", kVertex,
                   std::string(kFragmentHead) +
                       "void main() { _glesFragColor = vec4(normalize(worldNormal) * 0.5 + 0.5, 0.0); }\n")) +
    Pass("Tags { \"LIGHTMODE\"=\"PREPASSFINAL\" } ZWrite Off",
         SubProgram("", kVertex, FinalFragment(false)) +
             SubProgram("\"HDR_LIGHT_PREPASS_ON\"", kVertex, FinalFragment(true)));

// A pass that draws red over the pixels the base pass tagged, unless the stencil was cleared.
const std::string kStencilProbe = Pass(
    "Tags { \"LIGHTMODE\"=\"FORWARDBASE\" } ZTest Always ZWrite Off Stencil { Ref 128 ReadMask 128 Comp "
    "Equal }",
    SubProgram("", kVertex,
               std::string(kFragmentHead) + "void main() { _glesFragColor = vec4(1.0, 0.0, 0.0, 1.0); }\n"));

std::string ShaderText(const char* name, const std::string& tags, const std::string& passes)
{
    return std::string("Shader \"") + name +
           "\" {\nProperties { _Ambient (\"Ambient\", Color) = (0.2, 0.2, 0.2, 1) }\nSubShader { " + tags +
           "\n" + passes + "}\nFallback Off }";
}

using Rgb = std::array<int, 3>;

// The built-in resources the path draws with, by file name and the name the mapper knows.
constexpr const char* kBuiltinShaders[][2] = {
    {"Internal-PrePassLighting.shader", "Hidden/Internal-PrePassLighting"},
    {"Internal-PrePassCollectShadows.shader", "Hidden/Internal-PrePassCollectShadows"},
    {"Internal-CombineDepthNormals.shader", "Hidden/Internal-CombineDepthNormals"},
    {"Camera-DepthTexture.shader", "Hidden/Camera-DepthTexture"},
    {"Camera-DepthNormalTexture.shader", "Hidden/Camera-DepthNormalTexture"},
    {"Shadow-ScreenBlur.shader", "Hidden/Shadow-ScreenBlur"},
    {"Shadow-ScreenBlurRotated.shader", "Hidden/Shadow-ScreenBlurRotated"},
};
constexpr const char* kLightVolumes[] = {"icosphere.fbx", "icosahedron.fbx", "pyramid.fbx"};

class DeferredPixelTest : public GLESDeviceTest
{
protected:
    void SetUp() override
    {
        GLESContextTest::SetUp();
        MakeDevice(3);
        if (IsSkipped())
            return;
        // As the engine's device set-up completes the record.
        GetGraphicsCaps().UpdateDeferredLightingSupport();
        CreateBuiltinResourceTables();
        ShaderKit::CreateGlobalPropertySheet();
        CreatePathNamePersistentManager();
        GetPersistentManager().SetPathRemap("library/vexel default resources",
                                            VEXEL_BUILTIN_RESOURCES_FOLDER "/vexel default resources");
        GetBuiltinResourceTable().RegisterResources(&InstanceIDInResourceFile);
        InitializeBuiltinTextures();
        m_Mapper = static_cast<ScriptMapper*>(
            CreateObjectOfClass(ClassID::ScriptMapper, 0, kMemShader, kCreateObjectDefault));
        SetManagerPtrInContext(kScriptMapperIndex, m_Mapper);
        for (const auto& [file, name] : kBuiltinShaders)
        {
            auto* shader = static_cast<Shader*>(
                InstanceIDToObject(GetBuiltinResourceTable().GetResourceInstanceID(ClassID::Shader, file)));
            ASSERT_NE(shader, nullptr) << file;
            EXPECT_TRUE(shader->IsSupported()) << name;
            m_Mapper->GetShaders().Add(shader->GetInstanceID(), name);
            m_Loaded.push_back(shader);
        }
        m_Quality = static_cast<QualitySettings*>(
            CreateObjectOfClass(ClassID::QualitySettings, 0, kMemBaseObject, kCreateObjectDefault));
        m_Quality->Reset();
        SetManagerPtrInContext(kQualitySettingsIndex, m_Quality);
        QualitySetting& level = Level();
        level.shadows = 0;
        level.shadowResolution = 3;
        level.shadowProjection = 0;
        level.shadowCascades = 1;
        level.shadowDistance = 50.0f;
        level.pixelLightCount = 4;
        m_Lit = &MakeMaterial("Lit", "", kPrePassPasses + kForwardBase);
        MakeCamera();
    }
    void TearDown() override
    {
        if (!IsSkipped())
        {
            // The blits of a test leave their target active.
            RenderTexture::SetActive(nullptr);
            GetRenderTexturePool()->Cleanup();
            m_Scene.reset();
            for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
                DeleteObject(*it);
            for (const char* mesh : kLightVolumes)
                if (Object* loaded = InstanceIDToObject(
                        GetBuiltinResourceTable().GetResourceInstanceID(ClassID::Mesh, mesh)))
                    DeleteObject(loaded);
            for (Object* shader : m_Loaded)
                DeleteObject(shader);
            SetManagerPtrInContext(kQualitySettingsIndex, nullptr);
            DeleteObject(m_Quality);
            SetManagerPtrInContext(kScriptMapperIndex, nullptr);
            DeleteObject(m_Mapper);
            CleanupBuiltinTextures();
            Shader::DestroyErrorShaderForm();
            ShaderKit::ReleaseGlobalPropertySheet();
            DestroyBuiltinResourceTables();
        }
        GLESDeviceTest::TearDown();
        if (!IsSkipped())
            DestroyPersistentManager();
    }

    QualitySetting& Level() { return const_cast<QualitySetting&>(m_Quality->GetCurrent()); }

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
    Material& MakeMaterial(const char* name, const std::string& tags, const std::string& passes)
    {
        auto* shader =
            static_cast<Shader*>(CreateObjectOfClass(ClassID::Shader, 0, kMemShader, kCreateObjectDefault));
        shader->SetScript(core::string(ShaderText(name, tags, passes).c_str()));
        m_Objects.push_back(shader);
        EXPECT_TRUE(shader->IsSupported()) << name;
        Material* material = Material::CreateMaterial(shader, 0);
        m_Objects.push_back(material);
        return *material;
    }
    // A square of the side on the ground (facing up) around the position.
    MeshRenderer& AddSquare(const char* name, const Vector3f& position, float side, Material& material,
                            int32_t layer = 0)
    {
        const float h = side * 0.5f;
        Mesh& mesh = MakeMesh({{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}},
                              {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}}, {0, 2, 1, 0, 3, 2});
        GameObject& gameObject = m_Scene->CreateGameObject(name);
        gameObject.SetLayer(layer);
        gameObject.GetTransform()->SetPosition(position);
        auto& renderer = m_Scene->AddComponent<MeshRenderer>(gameObject, ClassID::MeshRenderer);
        renderer.SetSharedMesh(mesh.GetInstanceID());
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(material.GetInstanceID(), 0);
        return renderer;
    }
    void MakeCamera()
    {
        GameObject& cameraObject = m_Scene->CreateGameObject("Camera");
        cameraObject.GetTransform()->SetPosition(Vector3f(0, 10, 0));
        cameraObject.GetTransform()->SetRotation(kLookDown);
        m_Camera = &m_Scene->AddComponent<Camera>(cameraObject, ClassID::Camera);
        m_Camera->SetFieldOfView(60.0f);
        m_Camera->SetNear(0.3f);
        m_Camera->SetFar(50.0f);
        m_Camera->SetClearFlags(Camera::kSolidColor);
        m_Camera->SetBackgroundColor(ColorRGBAf{0, 0, 0, 1});
        m_Camera->SetRenderingPath(Camera::kRenderPathPrePass);
        m_Camera->SetEnabled(true);
    }
    Light& AddLight(int32_t type, const Vector3f& position, float range = 20.0f)
    {
        GameObject& gameObject = m_Scene->CreateGameObject("Light");
        gameObject.GetTransform()->SetPosition(position);
        gameObject.GetTransform()->SetRotation(kLookDown);
        Light& light = m_Scene->AddComponent<Light>(gameObject, ClassID::Light);
        light.SetType(type);
        light.SetColor(ColorRGBAf{0.3f, 0.3f, 0.3f, 1.0f});
        light.SetIntensity(1.0f);
        light.SetRange(range);
        light.SetSpotAngle(60.0f);
        light.SetEnabled(true);
        return light;
    }

    // The frame, which must give every temporary texture back.
    void Render()
    {
        Renderer::ProcessPendingSceneUpdates();
        const std::vector<int32_t> borrowed = BorrowedTemporaries();
        GetRenderManager()->RenderCameras();
        EXPECT_EQ(TemporariesKeptSince(borrowed), "") << "textures the frame kept from the pool";
        GL().glFinish();
    }
    Rgb At(int x, int y)
    {
        const std::array<uint8_t, 4> pixel = Pixel(x, y);
        return Rgb{pixel[0], pixel[1], pixel[2]};
    }
    // The screen pixel over a point of the ground.
    static int ScreenX(float worldX)
    {
        return static_cast<int>(std::lround(32.0 + worldX * 32.0 / (10.0 * kTan30)));
    }

    static void ExpectGrey(const Rgb& actual, int expected, const char* what)
    {
        for (int c = 0; c < 3; ++c)
            EXPECT_LE(std::abs(actual[static_cast<size_t>(c)] - expected), 2)
                << what << " channel " << c << ": " << actual[static_cast<size_t>(c)] << ", expected "
                << expected;
    }

    static constexpr double kTan30 = 0.57735026918962576;
    static inline const Quaternionf kLookDown = AxisAngleToQuaternion(Vector3f(1, 0, 0), 1.5707963f);
    std::unique_ptr<SceneBuilder> m_Scene = std::make_unique<SceneBuilder>();
    std::vector<Object*> m_Objects;
    std::vector<Object*> m_Loaded;
    ScriptMapper* m_Mapper = nullptr;
    QualitySettings* m_Quality = nullptr;
    Material* m_Lit = nullptr;
    Camera* m_Camera = nullptr;
};

// 0.2 ambient, and twice 0.3 of light falling straight down.
constexpr int kAmbient = 51;
constexpr int kLitFromAbove = 204;

TEST_F(DeferredPixelTest, TheDeviceDrawsTheDeferredPath)
{
    EXPECT_TRUE(GetGraphicsCaps().supportsDeferredLighting);
    EXPECT_EQ(m_Camera->CalculateRenderingPath(), Camera::kRenderPathPrePass);
}

TEST_F(DeferredPixelTest, ADirectionalLightLightsAsTheForwardPathDoes)
{
    AddSquare("Ground", Vector3f::zero, 20.0f, *m_Lit);
    AddLight(Light::kDirectional, Vector3f(0, 20, 0));
    m_Camera->SetRenderingPath(Camera::kRenderPathForward);
    Render();
    const Rgb forward = At(32, 32);
    ExpectGrey(forward, kLitFromAbove, "forward");
    m_Camera->SetRenderingPath(Camera::kRenderPathPrePass);
    Render();
    ExpectGrey(At(32, 32), forward[0], "deferred");
}

TEST_F(DeferredPixelTest, WithoutLightsTheLightBufferAddsNothing)
{
    AddSquare("Ground", Vector3f::zero, 20.0f, *m_Lit);
    {
        Render();
        ExpectGrey(At(32, 32), kAmbient, "the ground");
        // The light buffer the final pass read: a 16 x 16 texture, none of the screen's size.
        FastPropertyName name;
        name.Init("_LightBuffer");
        const ShaderKit::PropertySheet::TextureProperty* buffer =
            ShaderKit::GetGlobalPropertySheet()->FindTextureProperty(name);
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(buffer->texelSizeValue->z, 16.0f);
        EXPECT_EQ(buffer->texelSizeValue->w, 16.0f);
    }
}

// The light leaves layers out through the base pass's stencil bits: a layer that has one is
// unlit; a fifth excluded layer has none left and is lit all the same.
TEST_F(DeferredPixelTest, ALightsCullingMaskLeavesItsLayersUnlitUpToFourOfThem)
{
    const struct
    {
        const char* what;
        uint32_t cullingMask;
        int32_t leftLayer;
        int32_t rightLayer;
        int left;
        int right;
    } cases[] = {
        {"layer 5 excluded", ~(1u << 5), 0, 5, kLitFromAbove, kAmbient},
        {"layers 1 to 5 excluded", ~0x3Eu, 4, 5, kAmbient, kLitFromAbove},
    };
    Light& light = AddLight(Light::kDirectional, Vector3f(0, 20, 0));
    MeshRenderer& left = AddSquare("Left", Vector3f(-3, 0, 0), 4.0f, *m_Lit);
    MeshRenderer& right = AddSquare("Right", Vector3f(3, 0, 0), 4.0f, *m_Lit);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        light.SetCullingMask(c.cullingMask);
        left.GetGameObject().SetLayer(c.leftLayer);
        right.GetGameObject().SetLayer(c.rightLayer);
        Render();
        ExpectGrey(At(ScreenX(-3), 32), c.left, "left");
        ExpectGrey(At(ScreenX(3), 32), c.right, "right");
    }
}

// A point light around the camera, out beyond the far plane, is drawn as a quad and lights
// the ground under it and five units off.
TEST_F(DeferredPixelTest, APointLightAroundTheCameraLightsAsAQuad)
{
    AddSquare("Ground", Vector3f::zero, 20.0f, *m_Lit);
    AddLight(Light::kPoint, Vector3f(0, 10, 0), 200.0f);
    Render();
    EXPECT_GT(At(32, 32)[0], kAmbient + 20) << "under the light";
    EXPECT_GT(At(ScreenX(5), 32)[0], kAmbient + 5) << "five units off";
}

// A shader without pre-pass passes is drawn by the forward path in a deferred camera, and
// still shows in the depth-normals texture: a normal facing the camera and a depth of 10 of
// the far plane's 50.
TEST_F(DeferredPixelTest, AnObjectWithoutPrePassPassesDrawsForwardAndJoinsTheDepthNormals)
{
    Material& forwardOnly = MakeMaterial("ForwardOnly", "Tags { \"RenderType\"=\"Opaque\" }", kForwardBase);
    AddSquare("Ground", Vector3f::zero, 20.0f, forwardOnly);
    AddLight(Light::kDirectional, Vector3f(0, 20, 0));
    m_Camera->SetDepthTextureMode(2);
    Render();
    ExpectGrey(At(32, 32), kLitFromAbove, "the forward object");

    Material& show = MakeMaterial(
        "ShowDepthNormals", "",
        Pass("ZTest Always Cull Off ZWrite Off",
             SubProgram("",
                        "uniform highp mat4 glstate_matrix_mvp;\nin highp vec4 _glesVertex;\n"
                        "in mediump vec4 _glesMultiTexCoord0;\nout mediump vec2 uv;\n"
                        "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; uv = "
                        "_glesMultiTexCoord0.xy; }\n",
                        "uniform highp sampler2D _CameraDepthNormalsTexture;\nin mediump vec2 uv;\n"
                        "out lowp vec4 _glesFragColor;\n"
                        "void main() { _glesFragColor = texture(_CameraDepthNormalsTexture, uv); }\n")));
    RenderTexture::SetActive(nullptr);
    DrawBlit(nullptr, nullptr, show, -1, true);
    GL().glFinish();
    const std::array<uint8_t, 4> encoded = Pixel(32, 32);
    EXPECT_NEAR(encoded[0], 128, 2);
    EXPECT_NEAR(encoded[1], 128, 2);
    const double depth = encoded[2] / 255.0 + encoded[3] / (255.0 * 255.0);
    EXPECT_NEAR(depth, 10.0 / 50.0, 0.01);
}

// A transparent pass that tests the base pass's tag draws over the tagged pixels, unless the
// camera clears the stencil after the lights.
TEST_F(DeferredPixelTest, ClearingTheStencilAfterTheLightsLeavesNoTagsForLaterDraws)
{
    AddSquare("Ground", Vector3f::zero, 20.0f, *m_Lit);
    AddLight(Light::kDirectional, Vector3f(0, 20, 0));
    Material& probe = MakeMaterial("StencilProbe", "Tags { \"Queue\"=\"Transparent\" }", kStencilProbe);
    AddSquare("Probe", Vector3f(0, 1, 0), 20.0f, probe);
    for (const bool clear : {false, true})
    {
        SCOPED_TRACE(clear ? "cleared" : "kept");
        m_Camera->SetClearStencilAfterLightingPass(clear);
        Render();
        const Rgb pixel = At(32, 32);
        if (clear)
            ExpectGrey(pixel, kLitFromAbove, "the ground");
        else
            EXPECT_EQ(pixel, (Rgb{255, 0, 0}));
    }
}

// On a device that copies the base pass's depth, a depth texture mode of 1 draws no depth
// pass of its own: the same draws as without it.
TEST_F(DeferredPixelTest, TheDepthTextureComesFromThePrePassWithoutADepthPass)
{
    ASSERT_TRUE(GetGraphicsCaps().copiesDeferredDepth);
    AddSquare("Ground", Vector3f::zero, 20.0f, *m_Lit);
    AddLight(Light::kDirectional, Vector3f(0, 20, 0));
    Render();
    Device().ResetFrameStats();
    Render();
    const int32_t plain = Device().GetFrameStats().frame.drawCalls;
    m_Camera->SetDepthTextureMode(1);
    Device().ResetFrameStats();
    Render();
    EXPECT_EQ(Device().GetFrameStats().frame.drawCalls, plain);
}
} // namespace

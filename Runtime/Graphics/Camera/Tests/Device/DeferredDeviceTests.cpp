// The deferred-lighting path on the OpenGL ES 3.0 device of the test's context (Mesa's
// llvmpipe, surfaceless, 64 x 64), with the built-in shaders and light volumes of the
// resources file the data builder made: a perspective camera ten units above looks straight
// down at quads on the ground (screen x is world x, screen y world z). The quads' shader has
// pre-pass passes (normals out, the light buffer read back) and a forward base pass that
// lights the same way, so a deferred frame can be held against a forward one.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/Light.h"
#include "Runtime/Graphics/Camera/LightmapSettings.h"
#include "Runtime/Graphics/Camera/RenderPaths/Blit.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraFrame.h"
#include "Runtime/Graphics/Camera/RenderPaths/ImageFilters.h"
#include "Runtime/Graphics/Camera/RenderPaths/RenderLoop.h"
#include "Runtime/Graphics/Camera/Testing/PrePassResources.h"
#include "Runtime/Graphics/Camera/Tests/Device/LitMeshDeviceTest.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/MeshRenderer.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/BuiltinTextures.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
std::string Pass(const std::string& state, const std::vector<ShaderVariant>& variants)
{
    return ShaderPass(state, true, variants);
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
const std::string kForwardBase =
    Pass("Tags { \"LIGHTMODE\"=\"FORWARDBASE\" }",
         {{{},
           kVertex,
           std::string(kFragmentHead) +
               "uniform vec4 _WorldSpaceLightPos0;\nuniform vec4 _LightColor0;\n"
               "void main() {\n    vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition * "
               "_WorldSpaceLightPos0.w);\n"
               "    float lambert = max(0.0, dot(normalize(worldNormal), toLight));\n"
               "    _glesFragColor = vec4(_Ambient.rgb + 2.0 * _LightColor0.rgb * lambert, 1.0);\n}\n"}});

const std::string kPrePassPasses =
    Pass("Tags { \"LIGHTMODE\"=\"PREPASSBASE\" }",
         {{{},
           kVertex,
           std::string(kFragmentHead) +
               "void main() { _glesFragColor = vec4(normalize(worldNormal) * 0.5 + 0.5, 0.0); }\n"}}) +
    Pass("Tags { \"LIGHTMODE\"=\"PREPASSFINAL\" } ZWrite Off",
         {{{}, kVertex, FinalFragment(false)}, {{"HDR_LIGHT_PREPASS_ON"}, kVertex, FinalFragment(true)}});

// A pass that draws red over the pixels the base pass tagged, unless the stencil was cleared.
const std::string kStencilProbe =
    Pass("Tags { \"LIGHTMODE\"=\"FORWARDBASE\" } ZTest Always ZWrite Off Stencil { Ref 128 ReadMask 128 Comp "
         "Equal }",
         {{{},
           kVertex,
           std::string(kFragmentHead) + "void main() { _glesFragColor = vec4(1.0, 0.0, 0.0, 1.0); }\n"}});

std::string ShaderText(const char* name, const std::string& tags, const std::string& passes)
{
    return std::string("Shader \"") + name +
           "\" {\nProperties { _Ambient (\"Ambient\", Color) = (0.2, 0.2, 0.2, 1) }\nSubShader { " + tags +
           "\n" + passes + "}\nFallback Off }";
}

// The built-in meshes the path draws its lights' volumes with.
constexpr const char* kLightVolumes[] = {"icosphere.fbx", "icosahedron.fbx", "pyramid.fbx"};

// Light falls in this colour, so the pre-pass's two times it is 0.6.
const ColorRGBAf kLightColor{0.3f, 0.3f, 0.3f, 1.0f};

class DeferredPixelTest : public LitMeshDeviceTest
{
protected:
    void SetUp() override
    {
        SetUpLitScene(3);
        if (IsSkipped())
            return;
        // As the engine's device set-up completes the record.
        GetGraphicsCaps().UpdateDeferredLightingSupport();
        OpenBuiltinResourcesFile(VEXEL_BUILTIN_RESOURCES_FOLDER);
        InitializeBuiltinTextures();
        ASSERT_EQ(AddPrePassBuiltinShaders(*m_Mapper, m_Loaded), "");
        m_Lit = &MakeMaterial("Lit", "", kPrePassPasses + kForwardBase);
        MakeCamera();
    }
    void TearDown() override
    {
        const bool skipped = IsSkipped();
        LitMeshDeviceTest::TearDown();
        if (!skipped)
            DestroyPersistentManager();
    }
    void ReleaseLoaded() override
    {
        // The light volumes are marked with the default material, which draws with the built-in
        // error shader, whose programs go with this test's device: the next test loads both
        // again.
        DeleteObject(Material::GetDefaultDiffuseMaterial());
        if (Object* error = InstanceIDToObject(GetBuiltinResourceTable().GetResourceInstanceID(
                ClassID::Shader, "Internal-ErrorShader.shader")))
            DeleteObject(error);
        for (const char* mesh : kLightVolumes)
            if (Object* loaded = LightVolume(mesh))
                DeleteObject(loaded);
        for (Object* shader : m_Loaded)
            DeleteObject(shader);
        m_Loaded.clear();
        CleanupBuiltinTextures();
    }

    static Mesh* LightVolume(const char* name)
    {
        return static_cast<Mesh*>(
            InstanceIDToObject(GetBuiltinResourceTable().GetResourceInstanceID(ClassID::Mesh, name)));
    }

    Material& MakeMaterial(const char* name, const std::string& tags, const std::string& passes)
    {
        return MakeShaderMaterial(name, ShaderText(name, tags, passes));
    }
    // A square of the side on the ground (facing up) around the position.
    MeshRenderer& AddSquare(const char* name, const Vector3f& position, float side, Material& material,
                            int32_t layer = 0)
    {
        const float h = side * 0.5f;
        Mesh& mesh = MakeMesh({{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}},
                              {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}}, {0, 2, 1, 0, 3, 2});
        MeshRenderer& renderer = AddRenderer(name, position, mesh, material);
        renderer.GetGameObject().SetLayer(layer);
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
        return LitMeshDeviceTest::AddLight(type, position, kLightColor, range, 60.0f);
    }

    // Draws the global texture over the screen with a program that reads it.
    void ShowGlobalTexture(const char* property)
    {
        const std::string name = std::string("Show") + property;
        Material& show =
            MakeMaterial(name.c_str(), "",
                         Pass("ZTest Always Cull Off ZWrite Off",
                              {{{},
                                "uniform highp mat4 glstate_matrix_mvp;\nin highp vec4 _glesVertex;\n"
                                "in mediump vec4 _glesMultiTexCoord0;\nout mediump vec2 uv;\n"
                                "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; uv = "
                                "_glesMultiTexCoord0.xy; }\n",
                                std::string("uniform highp sampler2D ") + property +
                                    ";\nin mediump vec2 uv;\nout lowp vec4 _glesFragColor;\n"
                                    "void main() { _glesFragColor = texture(" +
                                    property + ", uv); }\n"}}));
        RenderTexture::SetActive(nullptr);
        DrawBlit(nullptr, nullptr, show, -1, true);
        GL().glFinish();
    }
    // The triangles one frame draws.
    int32_t FrameTriangles()
    {
        Device().ResetFrameStats();
        RenderFrame();
        return Device().GetFrameStats().frame.triangles;
    }

    // The screen pixel over a point of the ground.
    static int ScreenX(float worldX)
    {
        return static_cast<int>(std::lround(32.0 + worldX * 32.0 / (10.0 * kTan30)));
    }
    // The point of the ground under a pixel's centre.
    static Vector3f GroundUnder(int x, int y)
    {
        const auto along = [](int pixel)
        { return static_cast<float>(((pixel + 0.5) / 32.0 - 1.0) * 10.0 * kTan30); };
        return Vector3f(along(x), 0.0f, along(y));
    }
    // What the ground shows at the pixel under point lights of the test's colour: ambient and
    // each light's Lambert term by its attenuation.
    static int LitByPointLights(int x, int y, const std::vector<std::pair<Vector3f, float>>& lights)
    {
        const Vector3f ground = GroundUnder(x, y);
        double value = 0.2;
        for (const auto& [position, range] : lights)
        {
            const Vector3f toLight = position - ground;
            const float squared = SqrMagnitude(toLight);
            const double lambert = std::max(0.0f, toLight.y / std::sqrt(squared));
            value += 2.0 * kLightColor.r * lambert * LightAttenuation(squared / (range * range));
        }
        return static_cast<int>(std::lround(255.0 * std::min(value, 1.0)));
    }

    static constexpr double kTan30 = 0.57735026918962576;
    std::vector<Object*> m_Loaded;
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
    for (const bool hdr : {false, true})
    {
        SCOPED_TRACE(hdr ? "HDR" : "LDR");
        m_Camera->SetHDR(hdr);
        ASSERT_EQ(m_Camera->CalculateUsingHDR(), hdr);
        m_Camera->SetRenderingPath(Camera::kRenderPathForward);
        RenderFrame();
        const Rgb forward = At(32, 32);
        ExpectNear(forward, kLitFromAbove, "forward");
        m_Camera->SetRenderingPath(Camera::kRenderPathPrePass);
        RenderFrame();
        ExpectNear(At(32, 32), forward[0], "deferred");
    }
}

TEST_F(DeferredPixelTest, WithoutLightsTheLightBufferAddsNothing)
{
    AddSquare("Ground", Vector3f::zero, 20.0f, *m_Lit);
    for (const bool hdr : {false, true})
    {
        SCOPED_TRACE(hdr ? "HDR" : "LDR");
        m_Camera->SetHDR(hdr);
        RenderFrame();
        ExpectNear(At(32, 32), kAmbient, "the ground");
        // The light buffer the final pass read: a 16 x 16 texture, none of the screen's size,
        // white where it holds exp2(-light), black where it holds the light.
        FastPropertyName name;
        name.Init("_LightBuffer");
        const ShaderKit::PropertySheet::TextureProperty* buffer =
            ShaderKit::GetGlobalPropertySheet()->FindTextureProperty(name);
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(buffer->texelSizeValue->z, 16.0f);
        EXPECT_EQ(buffer->texelSizeValue->w, 16.0f);
        ShowGlobalTexture("_LightBuffer");
        ExpectNear(At(32, 32), hdr ? 0 : 255, "the light buffer");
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
        RenderFrame();
        ExpectNear(At(ScreenX(-3), 32), c.left, "left");
        ExpectNear(At(ScreenX(3), 32), c.right, "right");
    }
}

// A point light around the camera, out beyond the far plane, is drawn as a quad and lights
// the ground under it and five units off.
TEST_F(DeferredPixelTest, APointLightAroundTheCameraLightsAsAQuad)
{
    AddSquare("Ground", Vector3f::zero, 20.0f, *m_Lit);
    AddLight(Light::kPoint, Vector3f(0, 10, 0), 200.0f);
    RenderFrame();
    EXPECT_GT(At(32, 32)[0], kAmbient + 20) << "under the light";
    EXPECT_GT(At(ScreenX(5), 32)[0], kAmbient + 5) << "five units off";
}

// A point light half a unit above the ground, its sphere 0.3 or 0.2 of the screen high (the
// projected box of its range, 9.5 units from the camera), is drawn as the finer or the coarser
// sphere: once to mark the ground inside it, once to light it. The ground lights by Lambert and
// the attenuation inside, and stays at the ambient outside.
TEST_F(DeferredPixelTest, APointLightInFrontOfTheCameraLightsThroughItsSphere)
{
    const struct
    {
        const char* what;
        float screenHeight;
        const char* mesh;
    } cases[] = {
        {"0.3 of the screen", 0.3f, "icosphere.fbx"},
        {"0.2 of the screen", 0.2f, "icosahedron.fbx"},
    };
    AddSquare("Ground", Vector3f::zero, 20.0f, *m_Lit);
    const int32_t withoutLight = FrameTriangles();
    for (const bool hdr : {false, true})
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(c.what) + (hdr ? ", HDR" : ", LDR"));
            m_Camera->SetHDR(hdr);
            const auto spread = static_cast<float>(c.screenHeight * kTan30);
            const float range = 9.5f * spread / (1.0f + spread);
            const Vector3f position(0, 0.5f, 0);
            Light& light = AddLight(Light::kPoint, position, range);
            const int32_t triangles = FrameTriangles();
            const Mesh* volume = LightVolume(c.mesh);
            ASSERT_NE(volume, nullptr);
            EXPECT_EQ(triangles - withoutLight, 2 * static_cast<int32_t>(volume->GetPrimitiveCount()));
            ExpectNear(At(32, 32), LitByPointLights(32, 32, {{position, range}}), "under the light");
            ExpectNear(At(35, 30), LitByPointLights(35, 30, {{position, range}}), "off centre");
            ExpectNear(At(ScreenX(range + 0.5f), 32), kAmbient, "beyond its range");
            light.SetEnabled(false);
        }
}

// A volume whose mark cannot be drawn (the default material, which marks, draws with the
// built-in error shader, here without its programs) lights all the same, unmarked.
TEST_F(DeferredPixelTest, APointLightWhoseVolumeCannotBeMarkedStillLights)
{
    AddSquare("Ground", Vector3f::zero, 20.0f, *m_Lit);
    const int32_t withoutLight = FrameTriangles();
    Shader::DestroyErrorShaderForm();
    ASSERT_EQ(Material::GetDefaultDiffuseMaterial()->SetPass(0), nullptr);
    const Vector3f position(0, 0.5f, 0);
    AddLight(Light::kPoint, position, 1.4f);
    EXPECT_EQ(FrameTriangles() - withoutLight,
              static_cast<int32_t>(LightVolume("icosphere.fbx")->GetPrimitiveCount()))
        << "the light's draw alone";
    ExpectNear(At(32, 32), LitByPointLights(32, 32, {{position, 1.4f}}), "under the light");
}

// Two spheres over each other: where both reach the ground, both light it, so the first one
// drawn leaves the base pass's tags for the second as it clears its own mark.
TEST_F(DeferredPixelTest, OverlappingPointLightsBothLightWhereTheyMeet)
{
    AddSquare("Ground", Vector3f::zero, 20.0f, *m_Lit);
    const std::vector<std::pair<Vector3f, float>> lights = {{Vector3f(-1.5f, 1, 0), 3.0f},
                                                            {Vector3f(1.5f, 1, 0), 3.0f}};
    for (const auto& [position, range] : lights)
        AddLight(Light::kPoint, position, range);
    RenderFrame();
    for (const int x : {ScreenX(-3), 31, 32, ScreenX(3)})
    {
        SCOPED_TRACE(x);
        ExpectNear(At(x, 32), LitByPointLights(x, 32, lights), "the ground");
    }
}

// A sphere that reaches past the far plane (but not the near one) is drawn with its back cut
// away: it lights the ground through its front faces, unmarked.
TEST_F(DeferredPixelTest, APointLightReachingPastTheFarPlaneStillLights)
{
    AddSquare("Ground", Vector3f::zero, 20.0f, *m_Lit);
    m_Camera->SetFar(11.0f);
    const Vector3f position(0, 0.5f, 0);
    AddLight(Light::kPoint, position, 3.0f);
    RenderFrame();
    ExpectNear(At(32, 32), LitByPointLights(32, 32, {{position, 3.0f}}), "under the light");
    ExpectNear(At(ScreenX(2), 32), LitByPointLights(ScreenX(2), 32, {{position, 3.0f}}), "two units off");
}

// A spot light three units up, its cone of 60 degrees reaching the ground, is drawn as the
// pyramid: lit inside the cone, the ambient outside.
TEST_F(DeferredPixelTest, ASpotLightLightsThroughItsPyramid)
{
    AddSquare("Ground", Vector3f::zero, 20.0f, *m_Lit);
    const int32_t withoutLight = FrameTriangles();
    AddLight(Light::kSpot, Vector3f(0, 3, 0), 5.0f);
    const int32_t triangles = FrameTriangles();
    const Mesh* pyramid = LightVolume("pyramid.fbx");
    ASSERT_NE(pyramid, nullptr);
    EXPECT_EQ(triangles - withoutLight, 2 * static_cast<int32_t>(pyramid->GetPrimitiveCount()));
    EXPECT_GT(At(32, 32)[0], kAmbient + 4) << "under the light";
    ExpectNear(At(ScreenX(2.5f), 32), kAmbient, "outside the cone");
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
    RenderFrame();
    ExpectNear(At(32, 32), kLitFromAbove, "the forward object");

    ShowGlobalTexture("_CameraDepthNormalsTexture");
    const std::array<uint8_t, 4> encoded = Pixel(32, 32);
    EXPECT_NEAR(encoded[0], 128, 2);
    EXPECT_NEAR(encoded[1], 128, 2);
    const double depth = encoded[2] / 255.0 + encoded[3] / (255.0 * 255.0);
    EXPECT_NEAR(depth, 10.0 / 50.0, 0.01);
}

// With dual lightmaps a light of lightmapping kind 1 (baked for far away, realtime near)
// draws two passes: one over the objects drawn without lightmaps, one over the lightmapped
// ones within the shadow distance. With single lightmaps only the first.
TEST_F(DeferredPixelTest, AnAutomaticLightTakesTwoPassesWithDualLightmaps)
{
    auto* lightmaps = static_cast<LightmapSettings*>(
        CreateObjectOfClass(ClassID::LightmapSettings, 0, kMemBaseObject, kCreateObjectDefault));
    m_Objects.push_back(lightmaps);
    SetManagerPtrInContext(kLightmapSettingsIndex, lightmaps);
    AddSquare("Plain", Vector3f(-3, 0, 0), 4.0f, *m_Lit);
    AddSquare("Lightmapped", Vector3f(3, 0, 0), 4.0f, *m_Lit).SetLightmapIndex(0);
    const struct
    {
        const char* what;
        int32_t mode;
        int32_t lightDraws;
        int lightmapped;
    } cases[] = {
        {"dual", LightmapSettings::kDualLightmaps, 2, kLitFromAbove},
        {"single", LightmapSettings::kSingleLightmaps, 1, kAmbient},
    };
    RenderFrame();
    Device().ResetFrameStats();
    RenderFrame();
    const int32_t unlit = Device().GetFrameStats().frame.drawCalls;
    Light& light = AddLight(Light::kDirectional, Vector3f(0, 20, 0));
    light.SetLightmapping(Light::kLightmappingAuto);
    light.SetActuallyLightmapped(true);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        lightmaps->SetLightmapsMode(c.mode);
        Device().ResetFrameStats();
        RenderFrame();
        EXPECT_EQ(Device().GetFrameStats().frame.drawCalls - unlit, c.lightDraws);
        ExpectNear(At(ScreenX(-3), 32), kLitFromAbove, "without a lightmap");
        ExpectNear(At(ScreenX(3), 32), c.lightmapped, "lightmapped");
    }
    SetManagerPtrInContext(kLightmapSettingsIndex, nullptr);
}

// A cube above the ground casts the directional light's shadow, which the pre-pass collects
// in screen space from the camera's depth texture: hard, the ground is either in the shadow or
// lit; soft, the collected shadow is blurred and its edges pass through the shades between.
TEST_F(DeferredPixelTest, ASoftDirectionalShadowIsBlurred)
{
    AddSquare("Ground", Vector3f::zero, 20.0f, *m_Lit);
    AddRenderer("Cube", Vector3f(0, 2, 0), MakeCube(),
                MakeMaterial("Caster", "Cull Off", ShadowCasterPass(true)));
    Light& light = AddLight(Light::kDirectional, Vector3f(0, 20, 0));
    light.SetShadowStrength(1.0f);
    Level().shadows = 2;
    const struct
    {
        const char* what;
        int32_t shadows;
        bool blurred;
    } cases[] = {{"hard", 1, false}, {"soft", 2, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        light.SetShadows(c.shadows);
        RenderFrame();
        ExpectNear(At(32, 32), kAmbient, "under the cube");
        ExpectNear(At(12, 32), kLitFromAbove, "in the open, left");
        ExpectNear(At(52, 32), kLitFromAbove, "in the open, right");
        // The shades between the shadow and the light along the row, on each side.
        int between[2] = {};
        for (int x = 12; x < 52; ++x)
        {
            const int value = At(x, 32)[0];
            if (value > kAmbient + 5 && value < kLitFromAbove - 5)
                ++between[x < 32 ? 0 : 1];
        }
        for (const int count : between)
        {
            if (c.blurred)
                EXPECT_GE(count, 3);
            else
                EXPECT_EQ(count, 0);
        }
    }
}

// A camera that asks for the depth-normals texture, with a shadowed main light, has the
// pre-pass hand its render loop five textures to keep until it finishes (normals, depth, main
// light's screen-space shadows, light buffer, depth-normals); the frame gives all of them back.
TEST_F(DeferredPixelTest, ThePrePassHandsAtMostFiveTexturesToTheLoop)
{
    AddSquare("Ground", Vector3f::zero, 20.0f, *m_Lit);
    AddRenderer("Cube", Vector3f(0, 2, 0), MakeCube(),
                MakeMaterial("Caster", "Cull Off", ShadowCasterPass(true)));
    Light& light = AddLight(Light::kDirectional, Vector3f(0, 20, 0));
    Level().shadows = 2;
    light.SetShadows(2);
    m_Camera->SetDepthTextureMode(2);
    // Runs after everything, while the loop still keeps what the render handed it.
    static int32_t s_Kept = -1;
    s_Kept = -1;
    GetCameraImageFilters(*m_Camera).AddImageFilter(ImageFilter{
        m_Camera, [](Component* camera, RenderTexture* source, RenderTexture* destination)
        {
            s_Kept = GetCameraRenderLoop(*static_cast<Camera*>(camera)).GetTemporaryTextureCount();
            BlitWithCopyShader(source, destination);
        }});
    RenderFrame();
    EXPECT_EQ(s_Kept, 5);
    ExpectNear(At(32, 32), kAmbient, "under the cube");
    ExpectNear(At(12, 32), kLitFromAbove, "in the open");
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
        RenderFrame();
        const Rgb pixel = At(32, 32);
        if (clear)
            ExpectNear(pixel, kLitFromAbove, "the ground");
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
    RenderFrame();
    Device().ResetFrameStats();
    RenderFrame();
    const int32_t plain = Device().GetFrameStats().frame.drawCalls;
    m_Camera->SetDepthTextureMode(1);
    Device().ResetFrameStats();
    RenderFrame();
    EXPECT_EQ(Device().GetFrameStats().frame.drawCalls, plain);
}
} // namespace

// Shadows drawn by the forward path on both OpenGL ES devices of the test's context (Mesa's
// llvmpipe, surfaceless, 64 x 64): a cube above a lit plane, seen from straight above by an
// orthographic camera, throws its shadow onto the plane. The cube draws into the shadow maps
// only (its shader has a shadow-caster pass and nothing else), so the plane under it shows.
// OpenGL ES 2.0 samples a depth texture and compares in the program; 3.0 compares in the
// sampler; a point light's map is a cube of distances in RGBA8 on both.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/Light.h"
#include "Runtime/Graphics/Camera/Tests/Device/LitMeshDeviceTest.h"
#include "Runtime/Graphics/Meshes/MeshRenderer.h"

namespace
{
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
    const std::string vertex = VertexText(es3, kVertexBody);
    const std::string depthSampler = "uniform highp sampler2D _ShadowMapTexture;\n";
    const std::string nativeSampler = "uniform highp sampler2DShadow _ShadowMapTexture;\n";
    const std::string cubeSampler =
        std::string("uniform highp samplerCube _ShadowMapTexture;\n") + kPointDistanceCoding;
    const std::string light = kLightDeclarations;
    std::vector<ShaderVariant> base = {
        {{}, vertex, FragmentText(es3, light, LambertBody("", "_Ambient.rgb"))}};
    std::vector<ShaderVariant> additive = {
        {{}, vertex, FragmentText(es3, light, LambertBody("", "vec3(0.0)"))}};
    // The main light reads its map as the screen-space keyword says; the native variant
    // compares in the sampler.
    if (es3)
    {
        base.push_back(
            {{"SHADOWS_SCREEN", "SHADOWS_NATIVE"},
             vertex,
             FragmentText(es3, light + nativeSampler, LambertBody(kCompareNative, "_Ambient.rgb"))});
        additive.push_back(
            {{"SHADOWS_DEPTH", "SHADOWS_NATIVE"},
             vertex,
             FragmentText(es3, light + nativeSampler, LambertBody(kCompareNative, "vec3(0.0)"))});
    }
    else
    {
        base.push_back({{"SHADOWS_SCREEN"},
                        vertex,
                        FragmentText(es3, light + depthSampler, LambertBody(kCompareDepth, "_Ambient.rgb"))});
        additive.push_back(
            {{"SHADOWS_DEPTH"},
             vertex,
             FragmentText(es3, light + depthSampler, LambertBody(kCompareDepth, "vec3(0.0)"))});
    }
    additive.push_back({{"SHADOWS_CUBE"},
                        vertex,
                        FragmentText(es3, light + cubeSampler, LambertBody(kCompareCube, "vec3(0.0)"))});
    return ShaderPass("Tags { \"LIGHTMODE\"=\"FORWARDBASE\" }", es3, base) +
           ShaderPass("Tags { \"LIGHTMODE\"=\"FORWARDADD\" } Blend One One ZWrite Off", es3, additive);
}

std::string ShaderText(const char* name, const std::string& passes)
{
    return std::string("Shader \"") + name +
           "\" {\nProperties { _Ambient (\"Ambient\", Color) = (0.2, 0.2, 0.2, 1) }\n"
           "SubShader { Cull Off\n" +
           passes + "}\nFallback Off }";
}

class ShadowPixelTest : public LitMeshDeviceTest, public testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        SetUpLitScene(GetParam());
        if (IsSkipped())
            return;
        Level().shadows = 1;
        MakeScene();
    }

    Material& MakeMaterial(const char* name, const std::string& passes)
    {
        return MakeShaderMaterial(name, ShaderText(name, passes));
    }

    // A 20 x 20 plane at y = 0 facing up, and a 2 x 2 x 2 cube from y = 1 to 3 above its centre;
    // the camera looks straight down over 8 x 8 units: screen x is world x, screen y world z.
    void MakeScene()
    {
        const bool es3 = GetParam() == 3;
        Mesh& plane = MakeMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}},
                               {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}}, {0, 1, 2, 0, 2, 3});
        Mesh& cube = MakeCube();
        m_Plane = &AddRenderer("Plane", Vector3f::zero, plane, MakeMaterial("Lambert", ReceiverPasses(es3)));
        m_Plane->SetCastShadows(false);
        m_Cube = &AddRenderer("Cube", Vector3f(0, 2, 0), cube, MakeMaterial("Caster", ShadowCasterPass(es3)));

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
        Light& light =
            LitMeshDeviceTest::AddLight(type, position, ColorRGBAf{0.6f, 0.6f, 0.6f, 1.0f}, 20.0f, 120.0f);
        light.SetShadows(shadows);
        light.SetShadowStrength(strength);
        return light;
    }

    // The pixels under the cube's centre and in the open (three units off), after a frame that
    // gives every temporary texture back.
    std::array<Rgb, 2> Render()
    {
        RenderFrame();
        return {At(32, 32), At(8, 32)};
    }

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

// Lights on both OpenGL ES devices of a real context (Mesa's llvmpipe on the surfaceless EGL
// platform): the fixed-function lights and the base pass's four vertex lights reach a
// program's uniforms.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/GfxDevice/opengles30/Testing/GLESDeviceTest.h"
#include "Runtime/Graphics/Camera/Light.h"
#include "Runtime/Graphics/Camera/RenderPaths/LightCulling.h"
#include "Runtime/Graphics/Camera/RenderPaths/PerObjectLighting.h"
#include "Runtime/Graphics/Camera/SceneLightingClasses.h"
#include "Runtime/Graphics/Camera/Tests/SceneLightingDevice/BuiltinValueDrawing.h"

namespace
{
constexpr const EngineSubsystem* kLightDeviceTestsRows[] = {&kSceneLightingSubsystem};

// Lights are components: the object model runs for the whole executable.
class SceneEnvironment : public testing::Environment
{
public:
    void SetUp() override { StartSceneRuntime(kLightDeviceTestsRows); }
    void TearDown() override { StopSceneRuntime(); }
};

const testing::Environment* const g_Environment = testing::AddGlobalTestEnvironment(new SceneEnvironment);

const char* const kLightUniforms = "uniform lowp vec4 vexel_LightColor0;\n"
                                   "uniform lowp vec4 vexel_LightColor1;\n"
                                   "uniform lowp vec4 vexel_LightColor2;\n"
                                   "uniform lowp vec4 vexel_LightColor3;\n"
                                   "uniform highp vec4 vexel_4LightAtten0;\n";

class LightDeviceTest : public BothGLESDevicesTest
{
protected:
    Light& AddLight(const ColorRGBAf& color, float intensity, float range)
    {
        GameObject& gameObject = m_Scene.CreateGameObject("Light");
        Light& light = m_Scene.AddComponent<Light>(gameObject, ClassID::Light);
        light.SetEnabled(true);
        light.SetColor(color);
        light.SetIntensity(intensity);
        light.SetRange(range);
        return light;
    }

    SceneBuilder m_Scene;
};

TEST_P(LightDeviceTest, EachVertexLightReachesItsColourUniform)
{
    Light& light = AddLight(ColorRGBAf{0.8f, 0.4f, 0.2f, 1.0f}, 1.0f, 10.0f);
    for (int32_t i = 0; i < 4; ++i)
        light.ApplyVertexLight(i, 0.25f * static_cast<float>(i + 1));
    const char* const colours[] = {"vexel_LightColor0", "vexel_LightColor1", "vexel_LightColor2",
                                   "vexel_LightColor3"};
    for (int32_t i = 0; i < 4; ++i)
    {
        const float m = 0.25f * static_cast<float>(i + 1);
        ExpectColor(DrawBuiltinValues(kLightUniforms, colours[i]), {0.8f * m, 0.4f * m, 0.2f * m, 1.0f});
    }
}

TEST_P(LightDeviceTest, TheBasePassesVertexLightsReachTheirAttenuationAndColourUniforms)
{
    // 25 / range^2: 0.01, 0.25, 0.5 and 0.75.
    const float ranges[] = {50.0f, 10.0f, 7.0710678f, 5.7735027f};
    CulledLightSet set;
    for (const float range : ranges)
    {
        CulledLight culled;
        culled.light = &AddLight(ColorRGBAf{0.8f, 0.4f, 1.0f, 1.0f}, 0.25f, range);
        set.lights.push_back(culled);
    }
    struct
    {
        PerObjectLighting head;
        int32_t lights[4] = {0, 1, 2, 3};
    } record;
    record.head.vertexLightCount = 4;
    ApplyBaseLighting(record.head, set);
    ExpectColor(DrawBuiltinValues(kLightUniforms, "vexel_4LightAtten0"), {0.01f, 0.25f, 0.5f, 0.75f});
    // Each vertex light is twice as bright as its intensity: 0.5 x the colour.
    ExpectColor(DrawBuiltinValues(kLightUniforms, "vexel_LightColor0"), {0.4f, 0.2f, 0.5f, 0.5f});
}

INSTANTIATE_TEST_SUITE_P(Devices, LightDeviceTest, ::testing::Values(2, 3), GLESApiName);
} // namespace

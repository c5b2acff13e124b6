#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/GfxDevice/GLES/Testing/GLESTestFixture.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles30/GfxDeviceGLES30.h"
#include "Runtime/Graphics/Camera/RenderSettings.h"
#include "Runtime/Graphics/Camera/Tests/SceneLightingDevice/BuiltinValueDrawing.h"

namespace
{
const char* const kFogUniforms = "uniform highp vec4 vexel_FogStart;\n"
                                 "uniform highp vec4 vexel_FogEnd;\n"
                                 "uniform highp vec4 vexel_FogDensity;\n"
                                 "uniform lowp vec4 vexel_FogColor;\n"
                                 "uniform lowp vec4 glstate_lightmodel_ambient;\n";

class RenderSettingsDeviceTest : public GLESContextTest
{
protected:
    void SetUp() override
    {
        GLESContextTest::SetUp();
        m_Device = CreateGfxDeviceGLES30();
        SetGfxDevice(m_Device);
    }
    void TearDown() override
    {
        SetGfxDevice(nullptr);
        VEXEL_DELETE(m_Device, kMemGfxDevice);
        GLESContextTest::TearDown();
    }

    static std::vector<int> Draw(const char* expression)
    {
        return DrawBuiltinValues(kFogUniforms, expression);
    }

    GfxDevice* m_Device = nullptr;
};

TEST_F(RenderSettingsDeviceTest, FogAndAmbientReachTheProgram)
{
    RenderSettings settings(kMemDefault);
    settings.SetFogColor(ColorRGBAf{0.2f, 0.4f, 0.6f, 0.8f});
    settings.SetAmbientLight(ColorRGBAf{0.5f, 0.3f, 0.1f, 1.0f});
    settings.SetLinearFogStart(5000.0f);
    settings.SetLinearFogEnd(10000.0f);
    settings.SetFogDensity(0.25f);
    settings.SetFogMode(1);
    settings.PushAmbientToDevice();

    const char* const kFogValues =
        "vec4(vexel_FogStart.x / 10000.0, vexel_FogEnd.y / 20000.0, vexel_FogDensity.z, 1.0)";
    // Fog off: the far defaults and no density.
    ExpectColor(Draw(kFogValues), {1.0f, 1.0f, 0.0f, 1.0f});
    settings.SetUseFog(true);
    ExpectColor(Draw(kFogValues), {0.5f, 0.5f, 0.25f, 1.0f});
    ExpectColor(Draw("vexel_FogColor"), {0.2f, 0.4f, 0.6f, 0.8f});
    ExpectColor(Draw("glstate_lightmodel_ambient"), {0.25f, 0.15f, 0.05f, 0.5f});
}
} // namespace

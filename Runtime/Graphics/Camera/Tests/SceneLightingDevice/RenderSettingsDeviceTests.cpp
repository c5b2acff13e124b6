#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES/Testing/GLESTestFixture.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GpuProgramValueSource.h"
#include "Runtime/GfxDevice/opengles30/GfxDeviceGLES30.h"
#include "Runtime/Graphics/Camera/RenderSettings.h"

namespace
{
// A full-screen program whose colour is `expression` over the device's built-in fog and
// ambient values.
std::string ProgramShowing(const char* expression)
{
    return std::string("#ifdef VERTEX\n"
                       "attribute vec4 _glesVertex;\n"
                       "void main()\n"
                       "{\n"
                       "    gl_Position = _glesVertex;\n"
                       "}\n"
                       "#endif\n"
                       "#ifdef FRAGMENT\n"
                       "uniform highp vec4 vexel_FogStart;\n"
                       "uniform highp vec4 vexel_FogEnd;\n"
                       "uniform highp vec4 vexel_FogDensity;\n"
                       "uniform lowp vec4 vexel_FogColor;\n"
                       "uniform lowp vec4 glstate_lightmodel_ambient;\n"
                       "void main()\n"
                       "{\n"
                       "    gl_FragColor = ") +
           expression +
           ";\n"
           "}\n"
           "#endif\n";
}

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

    // Draws the program over the whole target and reads the centre pixel.
    std::vector<int> Draw(const char* expression)
    {
        GpuProgramCreationRecord record;
        GlslGpuProgramGLES program(ProgramShowing(expression).c_str(), record);
        EXPECT_TRUE(program.IsSupported()) << expression;
        GpuProgramParameters& params = *record.GetParameters();
        params.MakeReady();
        std::vector<uint8_t> values(static_cast<size_t>(params.GetValuesSize()) + 16, 0);
        const ShaderKit::PropertySheet sheet;
        params.PrepareValues(PropertySheetValueSource(sheet), values.data(), values.data(),
                             values.data() + values.size(), nullptr, nullptr);

        const GLFunctions& gl = GL();
        static const float kPositions[] = {-1, -1, 0, 1, 1, -1, 0, 1, -1, 1, 0, 1, 1, 1, 0, 1};
        gl.glViewport(0, 0, 64, 64);
        gl.glClearColor(0, 0, 0, 0);
        gl.glClear(GL_COLOR_BUFFER_BIT);
        gl.glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, kPositions);
        gl.glEnableVertexAttribArray(0);
        program.ApplyGpuProgram(params, values.data());
        gl.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        gl.glDisableVertexAttribArray(0);
        uint8_t pixel[4] = {};
        gl.glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        return {pixel[0], pixel[1], pixel[2], pixel[3]};
    }

    static void ExpectColor(const std::vector<int>& pixel, const std::vector<float>& expected)
    {
        ASSERT_EQ(pixel.size(), 4u);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_LE(std::abs(pixel[i] - expected[i] * 255.0f), 1.0f) << i << ": " << pixel[i];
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

#pragma once

// Shared by the device tests of the scene's lighting: a full-screen program whose colour is
// an expression over uniforms the program declares, drawn with the values of the current
// device's built-in shader parameters, and the centre pixel read back.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES/Testing/GLESTestFixture.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GpuProgramValueSource.h"
#include "Runtime/Graphics/Shaders/PropertySheet.h"

inline std::string ProgramShowing(const char* uniforms, const char* expression)
{
    return std::string("#ifdef VERTEX\n"
                       "attribute vec4 _glesVertex;\n"
                       "void main()\n"
                       "{\n"
                       "    gl_Position = _glesVertex;\n"
                       "}\n"
                       "#endif\n"
                       "#ifdef FRAGMENT\n") +
           uniforms +
           "void main()\n"
           "{\n"
           "    gl_FragColor = " +
           expression +
           ";\n"
           "}\n"
           "#endif\n";
}

// Draws the program over the 64 x 64 target and reads the centre pixel.
inline std::vector<int> DrawBuiltinValues(const char* uniforms, const char* expression)
{
    GpuProgramCreationRecord record;
    GlslGpuProgramGLES program(ProgramShowing(uniforms, expression).c_str(), record);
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
    const std::array<uint8_t, 4> pixel = GLESContextTest::Pixel(32, 32);
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

// Each channel within 1/255 of the expected value.
inline void ExpectColor(const std::vector<int>& pixel, const std::vector<float>& expected)
{
    ASSERT_EQ(pixel.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_LE(std::abs(pixel[i] - expected[i] * 255.0f), 1.0f) << i << ": " << pixel[i];
}

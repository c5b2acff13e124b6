/*
 * Builds small GLSL programs through GlslGpuProgramGLES on the fixture's GL context and checks
 * what the constructor leaves behind: the support flag, the parameters and channel map in the
 * creation record, and the log. Tests that need a limit change the global graphics caps before
 * constructing, because the verdict is already there when the constructor returns. One test goes a
 * level lower and drives UniformCache directly, counting the GL calls that get through.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES/ShaderBinaryCache.h"
#include "Runtime/GfxDevice/GLES/Testing/GLESTestFixture.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"
#include "Runtime/Graphics/Shaders/CurrentShaderName.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"

namespace
{
// Each attribute and uniform here feeds gl_Position or v_color, so the linker keeps them active. A
// uniform that did not affect the output could be dropped, and its location would then be -1.
const char* const kColorsProgram = "#ifdef VERTEX\n"
                                   "attribute vec4 _glesVertex;\n"
                                   "attribute vec4 _glesMultiTexCoord0;\n"
                                   "uniform vec4 colors[4];\n"
                                   "uniform vec4 tint;\n"
                                   "varying lowp vec4 v_color;\n"
                                   "void main()\n"
                                   "{\n"
                                   "    gl_Position = _glesVertex;\n"
                                   "    v_color = colors[0] + colors[1] + colors[2] + colors[3] + tint + "
                                   "_glesMultiTexCoord0;\n"
                                   "}\n"
                                   "#endif\n"
                                   "#ifdef FRAGMENT\n"
                                   "varying lowp vec4 v_color;\n"
                                   "void main() { gl_FragColor = v_color; }\n"
                                   "#endif\n";

// The argument is pasted right after "uv = _glesVertex.xy", so it must be empty or continue that
// expression. Sampler a is declared in both stages but is one uniform of the linked program, so
// the program has two samplers, a and b.
std::string TwoSamplerProgram(const char* vertexSampling)
{
    return std::string("#ifdef VERTEX\n"
                       "attribute vec4 _glesVertex;\n"
                       "uniform sampler2D a;\n"
                       "varying mediump vec2 uv;\n"
                       "void main() { gl_Position = _glesVertex; uv = _glesVertex.xy") +
           vertexSampling +
           "; }\n"
           "#endif\n"
           "#ifdef FRAGMENT\n"
           "uniform sampler2D a;\n"
           "uniform sampler2D b;\n"
           "varying mediump vec2 uv;\n"
           "void main() { gl_FragColor = texture2D(a, uv) + texture2D(b, uv); }\n"
           "#endif\n";
}

class GlslGpuProgramTest : public GLESContextTest
{
protected:
    void SetUp() override
    {
        GLESContextTest::SetUp();
        // The "Test/Shader" in the expected log texts comes from this global; TearDown clears it
        // so that it does not reach the next test.
        gCurrentShaderName = "Test/Shader";
    }
    void TearDown() override
    {
        gCurrentShaderName.clear();
        GLESContextTest::TearDown();
    }

    static int32_t Name(const char* name)
    {
        FastPropertyName property;
        return property.Init(name);
    }
};

TEST_F(GlslGpuProgramTest, AUniformArrayRegistersEachElementAtItsLocation)
{
    GpuProgramCreationRecord record;
    GlslGpuProgramGLES program(kColorsProgram, record);
    ASSERT_TRUE(program.IsSupported());
    const GLuint name = program.GetGLProgram(0);
    ASSERT_NE(name, 0u);
    const GpuProgramParameters& params = *record.GetParameters();
    for (int element = 0; element < 4; ++element)
    {
        // GL and the engine spell an element differently: element 2 is colors[2] to GL and colors2
        // in the parameters.
        const std::string glslName = "colors[" + std::to_string(element) + "]";
        const std::string engineName = "colors" + std::to_string(element);
        const GpuProgramParameters::ValueParameter* param =
            params.FindParam(Name(engineName.c_str()), nullptr);
        ASSERT_NE(param, nullptr) << engineName;
        EXPECT_EQ(param->index, GL().glGetUniformLocation(name, glslName.c_str()));
        EXPECT_EQ(param->columnCount, 4);
    }
    // The attributes sit at their convention locations, their channels in the map.
    EXPECT_EQ(GL().glGetAttribLocation(name, "_glesVertex"), 0);
    EXPECT_EQ(GL().glGetAttribLocation(name, "_glesMultiTexCoord0"), 3);
    const VertexChannelMap& map = *record.GetChannelMap();
    EXPECT_EQ(map.channelOfTarget[1], 0);
    EXPECT_EQ(map.channelOfTarget[5], 3);
}

TEST_F(GlslGpuProgramTest, TheCacheSendsAValueOnceAndSkipsTheFilledPattern)
{
    GpuProgramCreationRecord record;
    GlslGpuProgramGLES program(kColorsProgram, record);
    const GLint tint = GL().glGetUniformLocation(program.GetGLProgram(0), "tint");
    ASSERT_GE(tint, 0);
    UniformCache cache;
    // Slots run from 0 to tint, which makes tint the last location this cache can remember.
    cache.Allocate(tint + 1);
    // glUniform4fv writes to the program in use, so the program is bound first. The counts are
    // reset after that, leaving the cache's own calls to be counted.
    UseProgram(program.GetGLProgram(0));
    Calls().ResetCounts();

    const float value[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    cache.SetUniformByDimension(false, tint, value, 4);
    cache.SetUniformByDimension(false, tint, value, 4);
    EXPECT_EQ(Calls().Count(kGLFunction_glUniform4fv), 1);

    uint8_t filled[16];
    // A fresh slot holds 0xFF bytes, so these 16 bytes look already sent and the count stays at 1.
    // Read as floats they are NaN, which is unequal to itself, so the skip depends on comparing
    // bytes rather than numbers.
    std::memset(filled, 0xFF, sizeof(filled));
    UniformCache fresh;
    fresh.Allocate(tint + 1);
    fresh.SetUniformByDimension(false, tint, filled, 4);
    EXPECT_EQ(Calls().Count(kGLFunction_glUniform4fv), 1);

    // A location past the slots is sent every time.
    UniformCache small;
    // Slots 0 to tint - 1 leave no room for tint, so the repeat is not recognised and both calls
    // go out: 1 + 2 = 3.
    small.Allocate(tint);
    small.SetUniformByDimension(false, tint, value, 4);
    small.SetUniformByDimension(false, tint, value, 4);
    EXPECT_EQ(Calls().Count(kGLFunction_glUniform4fv), 3);
}

TEST_F(GlslGpuProgramTest, VertexTexturesAreRefusedWithoutVertexTextureUnits)
{
    GetGraphicsCaps().gles.maxVertexTextureUnits = 0;
    LogCapture log;
    GpuProgramCreationRecord record;
    GlslGpuProgramGLES program(TwoSamplerProgram(" + texture2D(a, _glesVertex.xy).xy").c_str(), record);
    EXPECT_FALSE(program.IsSupported());
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{"GLES20: Test/Shader:\n",
                                        "GLES20: vprog textures are used, but not supported.\n"}));
    EXPECT_NE(log.Console().find("Warning: Creation of shader 'Test/Shader' failed."), std::string::npos);
}

TEST_F(GlslGpuProgramTest, MoreSamplersThanTextureUnitsMarkTheProgramUnsupported)
{
    GetGraphicsCaps().maxTexUnits = 1;
    LogCapture log;
    GpuProgramCreationRecord record;
    GlslGpuProgramGLES program(TwoSamplerProgram("").c_str(), record);
    EXPECT_FALSE(program.IsSupported());
    // The parameters are collected even though the program is refused: a and b are both listed.
    EXPECT_EQ(record.GetParameters()->GetTextureParams().size(), 2u);
    EXPECT_EQ(
        log.Console(),
        "Warning: Shader 'Test/Shader' exceeds the number of texture image units, marking as unsupported.");

    // Two samplers on two units fit, so the limit itself is allowed. A new record keeps the
    // refused program's parameters out of this build.
    GetGraphicsCaps().maxTexUnits = 2;
    GpuProgramCreationRecord fitting;
    EXPECT_TRUE(GlslGpuProgramGLES(TwoSamplerProgram("").c_str(), fitting).IsSupported());
}

TEST_F(GlslGpuProgramTest, ACompileErrorPrintsTheSourceAndTheDriversLog)
{
    LogCapture log;
    GpuProgramCreationRecord record;
    GlslGpuProgramGLES program("#ifdef VERTEX\nvoid main() { gl_Position = undefinedThing; }\n#endif\n"
                               "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0); }\n#endif\n",
                               record);
    EXPECT_FALSE(program.IsSupported());
    const std::vector<std::string> texts = log.Texts();
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[0], "-------- Test/Shader\n");
    EXPECT_EQ(texts[1], "-------- failed compiling vertex program:\n");
    // rfind from position 0 is a prefix test; what follows the prefix is the driver's own wording.
    EXPECT_EQ(texts[2].rfind("-------- GLSL error: ", 0), 0u);
}
} // namespace

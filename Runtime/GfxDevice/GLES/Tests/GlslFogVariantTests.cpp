/*
 * Draws a textured quad with a GLSL program while fog is switched on and off in the current
 * device, and checks which variant of the program is used. The fixture installs a NullGfxDevice
 * that only holds the fog state, while the drawing itself goes straight to GL. GetFogVariant makes
 * the fogged variant, ApplyGpuProgram picks a variant from the device's fog and returns its mode,
 * and the pixel read back shows the result.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES/Testing/GLESTestFixture.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"

namespace
{
const char* const kTexturedProgram = "#ifdef VERTEX\n"
                                     "attribute vec4 _glesVertex;\n"
                                     "attribute vec4 _glesMultiTexCoord0;\n"
                                     "varying mediump vec2 uv;\n"
                                     "void main()\n"
                                     "{\n"
                                     "    gl_Position = _glesVertex;\n"
                                     "    uv = _glesMultiTexCoord0.xy;\n"
                                     "}\n"
                                     "#endif\n"
                                     "#ifdef FRAGMENT\n"
                                     "uniform sampler2D _MainTex;\n"
                                     "varying mediump vec2 uv;\n"
                                     "void main()\n"
                                     "{\n"
                                     "    gl_FragColor = texture2D(_MainTex, uv);\n"
                                     "}\n"
                                     "#endif\n";

class GlslFogVariantTest : public GLESContextTest
{
protected:
    void SetUp() override
    {
        GLESContextTest::SetUp();
        SetGfxDevice(&m_Device);
    }
    void TearDown() override
    {
        // Undone in reverse order of SetUp: the texture has to be deleted while the context of the
        // base fixture still exists.
        SetGfxDevice(nullptr);
        if (m_Texture != 0)
            GL().glDeleteTextures(1, &m_Texture);
        GLESContextTest::TearDown();
    }

    void EnableLinearFog()
    {
        GfxFogParams fog;
        fog.mode = kGfxFogLinear;
        fog.color = ColorRGBAf{1.0f, 0.0f, 0.0f, 1.0f};
        // The quad lies at 0.9, past the end at 0.5: (0.5 - 0.9) / (0.5 - 0) = -0.8, so none of
        // the texture's green is left and the pixel is the pure fog colour.
        fog.start = 0.0f;
        fog.end = 0.5f;
        m_Device.EnableFog(fog);
    }

    // Draws a full-screen quad at depth 0.9 with a green texture and reads the centre.
    uint32_t DrawAndRead(GlslGpuProgramGLES& program, const GpuProgramParameters& params, int expectedFogMode)
    {
        const GLFunctions& gl = GL();
        // Made on the first draw and kept for later ones; 0 means not made yet.
        if (m_Texture == 0)
        {
            const uint8_t green[4] = {0, 255, 0, 255};
            gl.glGenTextures(1, &m_Texture);
            gl.glBindTexture(GL_TEXTURE_2D, m_Texture);
            // The default minifying filter wants mipmaps. With only level 0 the texture would be
            // incomplete and sample as black.
            gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, green);
        }
        static const float kPositions[] = {-1, -1, 0.9f, 1, 1, -1, 0.9f, 1, -1, 1, 0.9f, 1, 1, 1, 0.9f, 1};
        static const float kTexCoords[] = {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1};
        gl.glViewport(0, 0, 64, 64);
        gl.glClearColor(0, 0, 0, 1);
        gl.glClear(GL_COLOR_BUFFER_BIT);
        gl.glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, kPositions);
        // Locations 0 and 3 are where the program is expected to have _glesVertex and
        // _glesMultiTexCoord0; the test never asks GL for them.
        gl.glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, 0, kTexCoords);
        gl.glEnableVertexAttribArray(0);
        gl.glEnableVertexAttribArray(3);
        // Sized at each draw from what params reports at that moment, rather than kept between
        // draws.
        std::vector<uint8_t> values(static_cast<size_t>(params.GetValuesSize()), 0);
        // Has to run before the draw, as it makes the chosen variant current. The texture is bound
        // after it, on unit 0, so that nothing done here can displace it.
        EXPECT_EQ(program.ApplyGpuProgram(params, values.data()), expectedFogMode);
        gl.glActiveTexture(GL_TEXTURE0);
        gl.glBindTexture(GL_TEXTURE_2D, m_Texture);
        gl.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        gl.glDisableVertexAttribArray(0);
        gl.glDisableVertexAttribArray(3);
        const std::array<uint8_t, 4> pixel = Pixel(32, 32);
        // Packs the pixel as 0xRRGGBBAA, so opaque green reads 0x00FF00FF and opaque red
        // 0xFF0000FF.
        return uint32_t{pixel[0]} << 24 | uint32_t{pixel[1]} << 16 | uint32_t{pixel[2]} << 8 | pixel[3];
    }

    NullGfxDevice m_Device;
    GLuint m_Texture = 0;
};

TEST_F(GlslFogVariantTest, TheLinearVariantShowsTheFogColourAtFarDepth)
{
    GpuProgramCreationRecord record;
    GlslGpuProgramGLES program(kTexturedProgram, record);
    ASSERT_TRUE(program.IsSupported());
    GpuProgramParameters& params = *record.GetParameters();
    EXPECT_EQ(DrawAndRead(program, params, 0), 0x00FF00FFu);

    EnableLinearFog();
    // Asserted because the following checks mean nothing without the variant. A return value equal
    // to the requested mode means it could be made.
    ASSERT_EQ(program.GetFogVariant(kGfxFogLinear, params), kGfxFogLinear);
    EXPECT_NE(program.GetGLProgram(kGfxFogLinear), 0u);
    EXPECT_EQ(DrawAndRead(program, params, kGfxFogLinear), 0xFF0000FFu);

    // The same program goes back to its plain variant, which shows that making the fogged one left
    // the first intact.
    m_Device.DisableFog();
    EXPECT_EQ(DrawAndRead(program, params, 0), 0x00FF00FFu);
}

TEST_F(GlslFogVariantTest, ATextThatCannotTakeFogIsNeverTriedAgain)
{
    // A fragment program that writes no colour has no output to fog.
    std::string text = kTexturedProgram;
    const std::string write = "gl_FragColor = texture2D(_MainTex, uv);";
    // The text searched for must match the line in kTexturedProgram exactly: if it is not found,
    // replace throws out_of_range.
    text.replace(text.find(write), write.size(), "if (uv.x < 0.0) discard;");
    GpuProgramCreationRecord record;
    GlslGpuProgramGLES program(text.c_str(), record);
    ASSERT_TRUE(program.IsSupported());
    LogCapture log;
    EXPECT_EQ(program.GetFogVariant(kGfxFogLinear, *record.GetParameters()), 0);
    // The second request gives the same answer without another attempt: the console below holds
    // the message once, not twice.
    EXPECT_EQ(program.GetFogVariant(kGfxFogLinear, *record.GetParameters()), 0);
    EXPECT_EQ(log.Console(), "failed to patch fog code into shader");
    EXPECT_EQ(program.GetGLProgram(kGfxFogLinear), 0u);
    // Mode 0 asks for no fog, so it still works after the failure.
    EXPECT_EQ(program.GetFogVariant(0, *record.GetParameters()), 0);
}
} // namespace

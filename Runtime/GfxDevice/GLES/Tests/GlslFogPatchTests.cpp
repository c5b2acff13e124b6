/*
 * Runs the fog patch over a minimal shader pair, lets the driver compile and link the result,
 * draws one quad and compares the centre pixel with a computed colour. DrawFogged does this for
 * one combination of language version, fog mode and per-vertex or per-pixel form, with Compile as
 * its helper. The test walks all twelve combinations.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/Testing/GLESTestFixture.h"
#include "Runtime/Graphics/Shaders/ShaderFogPatch.h"

// Fog patched into texts of both language versions, compiled by the driver and drawn: a red
// quad at depth 0.5 under blue fog whose parameters (1, 2, -1, 1) give the factor 0.5 in the
// linear and exponential modes and 2^-0.25 in the exponential squared mode.
namespace
{
struct Texts
{
    const char* vertex;
    const char* fragment;
};

const Texts kES100 = {"attribute vec4 pos;\n"
                      "void main()\n"
                      "{\n"
                      "  gl_Position = pos;\n"
                      "}\n",
                      "precision mediump float;\n"
                      "void main()\n"
                      "{\n"
                      "  gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0);\n"
                      "}\n"};
// Here the closing brace of main shares a line with the last statement, unlike in kES100, so the
// patch cannot count on finding it on a line of its own.
const Texts kES300 = {"#version 300 es\n"
                      "in vec4 pos;\n"
                      "void main()\n"
                      "{\n"
                      "  gl_Position = pos;\n"
                      "}\n",
                      "#version 300 es\n"
                      "precision mediump float;\n"
                      "out lowp vec4 _glesFragColor;\n"
                      "void main()\n"
                      "{\n"
                      "  _glesFragColor = vec4(1.0, 0.0, 0.0, 1.0);}\n"};

struct Expected
{
    int fogMode;
    uint8_t rgba[4];
};
// The pixel is factor * red + (1 - factor) * blue. A factor of 0.5 gives 127.5 in both channels,
// written as 128; 2^-0.25 is about 0.841, giving 214 red and 41 blue.
const Expected kExpected[] = {{1, {128, 0, 128, 255}}, {2, {128, 0, 128, 255}}, {3, {214, 0, 41, 255}}};

class GlslFogPatchTest : public GLESContextTest
{
protected:
    GLuint Compile(GLenum kind, const core::string& text)
    {
        const GLFunctions& gl = GL();
        const GLuint shader = gl.glCreateShader(kind);
        const char* source = text.c_str();
        gl.glShaderSource(shader, 1, &source, nullptr);
        gl.glCompileShader(shader);
        GLint ok = 0;
        gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        // Reports the driver's log with the patched text, then still returns the shader, so the
        // caller goes on and its link check fails as well.
        if (!ok)
        {
            char log[1024] = {};
            gl.glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
            ADD_FAILURE() << log << "\n" << text;
        }
        return shader;
    }

    // Patches, links and draws; the centre pixel.
    void DrawFogged(const Texts& texts, int fogMode, bool perVertex, uint8_t pixel[4])
    {
        // Copies, because the patch rewrites both texts in place and the constants serve several
        // draws.
        core::string vertex = texts.vertex;
        core::string fragment = texts.fragment;
        // A failed assertion leaves only this function. The caller's pixel then stays zero, so its
        // comparison fails too.
        ASSERT_TRUE(PatchFogIntoGLSLProgram(vertex, fragment, fogMode, perVertex));
        const GLFunctions& gl = GL();
        const GLuint program = gl.glCreateProgram();
        const GLuint vs = Compile(GL_VERTEX_SHADER, vertex);
        const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment);
        gl.glAttachShader(program, vs);
        gl.glAttachShader(program, fs);
        // Attribute locations take effect at link time, so this has to come before glLinkProgram;
        // the draw relies on pos being 0.
        gl.glBindAttribLocation(program, 0, "pos");
        gl.glLinkProgram(program);
        GLint linked = 0;
        gl.glGetProgramiv(program, GL_LINK_STATUS, &linked);
        EXPECT_TRUE(linked);
        // glUniform4f writes to the program in use, so it must be current before the fog values
        // are set.
        gl.glUseProgram(program);
        // At depth 0.5 these give 0.5 * -1 + 1 = 0.5 for linear, 2^-(2 * 0.5) = 0.5 for
        // exponential and 2^-((1 * 0.5)^2) = 2^-0.25 for exponential squared.
        gl.glUniform4f(gl.glGetUniformLocation(program, "_vexel_FogParams"), 1.0f, 2.0f, -1.0f, 1.0f);
        gl.glUniform4f(gl.glGetUniformLocation(program, "_vexel_FogColor"), 0.0f, 0.0f, 1.0f, 1.0f);

        static const float kQuad[] = {-1, -1, 0.5f, 1, 1, -1, 0.5f, 1, -1, 1, 0.5f, 1, 1, 1, 0.5f, 1};
        gl.glViewport(0, 0, 64, 64);
        gl.glClearColor(0, 0, 0, 1);
        gl.glClear(GL_COLOR_BUFFER_BIT);
        gl.glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, kQuad);
        gl.glEnableVertexAttribArray(0);
        gl.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        gl.glDisableVertexAttribArray(0);
        gl.glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        gl.glUseProgram(0);
        gl.glDeleteProgram(program);
        gl.glDeleteShader(vs);
        gl.glDeleteShader(fs);
    }
};

TEST_F(GlslFogPatchTest, EveryModeFogsInBothFormsAndBothVersions)
{
    for (const Texts* texts : {&kES100, &kES300})
    {
        for (bool perVertex : {false, true})
        {
            for (const Expected& expected : kExpected)
            {
                SCOPED_TRACE(testing::Message()
                             << (texts == &kES100 ? "ES 1.00" : "ES 3.00") << " per-vertex " << perVertex
                             << " mode " << expected.fogMode);
                uint8_t pixel[4] = {};
                DrawFogged(*texts, expected.fogMode, perVertex, pixel);
                // One step of tolerance, since a driver may round 127.5 either way.
                for (int c = 0; c < 4; ++c)
                    EXPECT_LE(std::abs(pixel[c] - expected.rgba[c]), 1) << "channel " << c;
            }
        }
    }
}
} // namespace

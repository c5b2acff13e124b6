/*
 * Checks the functions that add fog to finished GLSL text. PatchFogIntoGLSLProgram edits a vertex
 * and a fragment string in place: it adds fog output to the vertex text, hands it over in varyings
 * and sends the fragment's colour through a temporary that is fogged at the end of main. Its last
 * argument chooses whether the fragment mixes in the fog colour itself or receives it already
 * multiplied. The smaller text helpers are tested by themselves first.
 */
#include <gtest/gtest.h>

#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Shaders/ShaderFogPatch.h"

namespace
{
const char* const kVertex = "#define X 1\n"
                            "attribute vec4 _glesVertex;\n"
                            "void main()\n"
                            "{\n"
                            "  gl_Position = _glesVertex;\n"
                            "}\n";
const char* const kFragment = "void main()\n"
                              "{\n"
                              "  gl_FragColor = vec4(1.0);\n"
                              "}\n";

TEST(ShaderFogPatchTest, TheTextOperationsFindVersionsCodeAndStatements)
{
    // Just the first directive is looked at, so a version after a #define counts as none, which is
    // 0. Blanks around the # are accepted, but the control character 0x0e is not a blank.
    EXPECT_EQ(GetGLSLVersion("  #  version 300 es\nvoid"), 300);
    EXPECT_EQ(GetGLSLVersion("#define A\n#version 100\n"), 0);
    EXPECT_EQ(GetGLSLVersion("void main"), 0);
    EXPECT_EQ(GetGLSLVersion("\x0e#version 300"), 0);

    EXPECT_EQ(FindGLSLCodeStart(" \n#version 300 es\r\n#define A\nvoid"),
              core::string_view(" \n#version 300 es\r\n#define A\n").size());
    // Blank lines and directives are skipped, comments are not. A directive with no line end runs
    // to the end of the text, here 5.
    EXPECT_EQ(FindGLSLCodeStart("// comment\n"), 0u);
    EXPECT_EQ(FindGLSLCodeStart("#only"), 5u);

    size_t position = 0;
    // The position moves past the semicolon and both line ends to the c at 8. With nothing left
    // after the statement the call fails, though the position has still moved to the end.
    EXPECT_TRUE(SkipPastStatement("a = b;\n\nc", position));
    EXPECT_EQ(position, 8u);
    position = 0;
    EXPECT_FALSE(SkipPastStatement("a = b;\n", position));
    EXPECT_EQ(position, 7u);

    core::string text = "aa aa aa";
    // From offset 3 the two later words are replaced, and the scan goes on behind each
    // replacement; looking again at the new aaa would find aa without end.
    ReplaceAllFrom(text, "aa", "aaa", 3);
    EXPECT_EQ(text, "aa aaa aaa");
    ReplaceAllFrom(text, "", "x", 0);
    EXPECT_EQ(text, "aa aaa aaa");
}

TEST(ShaderFogPatchTest, ThePerFragmentFormDeclaresAfterDirectivesAndFogsTheOutput)
{
    core::string vertex = kVertex;
    core::string fragment = kFragment;
    // With 1 as the third argument the factor is z * depth + w, clamped to 0..1: at 1 the mix
    // keeps the fragment's colour, at 0 it gives the fog colour.
    ASSERT_TRUE(PatchFogIntoGLSLProgram(vertex, fragment, 1, false));
    EXPECT_EQ(vertex,
              "#define X 1\n"
              "uniform highp vec4 _vexel_FogParams;\nvarying lowp float _vexel_FogVar;\n"
              "attribute vec4 _glesVertex;\n"
              "void main()\n"
              "{\n"
              "  gl_Position = _glesVertex;\n"
              "  _vexel_FogVar = clamp (_vexel_FogParams.z * gl_Position.z + _vexel_FogParams.w, 0.0, 1.0);\n"
              "}\n");
    EXPECT_EQ(fragment,
              "uniform lowp vec4 _vexel_FogColor;\nvarying lowp float _vexel_FogVar;\n"
              "void main()\n"
              "{\nlowp vec4 _patchFragColor;\n\n"
              "  _patchFragColor = vec4(1.0);\n"
              "\n  _patchFragColor.rgb = mix (_vexel_FogColor.rgb, _patchFragColor.rgb, _vexel_FogVar); "
              "gl_FragColor = _patchFragColor;\n"
              "}\n");
}

TEST(ShaderFogPatchTest, OutputsAreChosenInOrderAndEveryWriteIsRedirected)
{
    core::string vertex = kVertex;
    core::string fragment = "void main(){ gl_FragColor = vec4(0.0); gl_FragColor += vec4(1.0);}";
    ASSERT_TRUE(PatchFogIntoGLSLProgram(vertex, fragment, 2, true));
    EXPECT_EQ(fragment, "varying lowp vec4 _vexel_FogColorPreMul;\nvarying lowp vec4 _vexel_FogVar;\n"
                        "void main(){\nlowp vec4 _patchFragColor;\n _patchFragColor = vec4(0.0); "
                        "_patchFragColor += vec4(1.0);"
                        "\n  gl_FragColor = _patchFragColor * _vexel_FogVar + _vexel_FogColorPreMul;\n}");

    vertex = kVertex;
    // gl_FragData[0] is preferred to gl_FragColor when both are written, so only its write goes to
    // the temporary.
    fragment = "void main() { gl_FragColor = vec4(0.0); gl_FragData[0] = vec4(1.0); }";
    ASSERT_TRUE(PatchFogIntoGLSLProgram(vertex, fragment, 3, false));
    EXPECT_NE(fragment.find("gl_FragColor = vec4(0.0); _patchFragColor = vec4(1.0);"), core::string::npos);
    EXPECT_NE(fragment.find("gl_FragData[0] = _patchFragColor;\n}"), core::string::npos);
}

TEST(ShaderFogPatchTest, TheVersionChoosesInAndOutDeclarations)
{
    core::string vertex = core::string("#version 300 es\n") + kVertex;
    core::string fragment = core::string("#version 300 es\nout lowp vec4 _glesFragColor;\n") +
                            "void main()\n{\n  _glesFragColor = vec4(1.0);\n}\n";
    ASSERT_TRUE(PatchFogIntoGLSLProgram(vertex, fragment, 1, true));
    // GLSL wants the version line ahead of other code, so the declarations go in after it.
    EXPECT_EQ(vertex.rfind("#version 300 es\n", 0), 0u);
    EXPECT_NE(vertex.find("out lowp vec4 _vexel_FogColorPreMul;\nout lowp vec4 _vexel_FogVar;\n"),
              core::string::npos);
    EXPECT_NE(fragment.find("\nin lowp vec4 _vexel_FogColorPreMul;\nin lowp vec4 _vexel_FogVar;\n"),
              core::string::npos);

    // The per-fragment form reads the version from the fragment text.
    vertex = core::string("#version 300 es\n") + kVertex;
    fragment = kFragment;
    ASSERT_TRUE(PatchFogIntoGLSLProgram(vertex, fragment, 1, false));
    EXPECT_NE(vertex.find("varying lowp float _vexel_FogVar;"), core::string::npos);
}

TEST(ShaderFogPatchTest, TextsThatCannotTakeFogFail)
{
    struct Case
    {
        const char* vertex;
        const char* fragment;
    };
    const Case cases[] = {
        {"void main() { }\n", kFragment},                         // no gl_Position
        {"void main() { gl_Position = vec4(0.0);\n", kFragment},  // nothing after it
        {kVertex, "void main() { discard; }\n"},                  // no output
        {kVertex, "void remain() { gl_FragColor = vec4(1.0); }"}, // no main
        {kVertex, "gl_FragColor; void main ()"},                  // no body
    };
    for (const Case& c : cases)
    {
        core::string vertex = c.vertex;
        core::string fragment = c.fragment;
        EXPECT_FALSE(PatchFogIntoGLSLProgram(vertex, fragment, 1, false)) << c.vertex << c.fragment;
    }
    // "main" as a whole word before blanks and '(' only.
    core::string vertex = kVertex;
    core::string fragment = "void mainColor();\nvoid main \t(){ gl_FragColor = vec4(1.0); }";
    ASSERT_TRUE(PatchFogIntoGLSLProgram(vertex, fragment, 1, false));
    EXPECT_NE(fragment.find("void main \t(){\nlowp vec4 _patchFragColor;"), core::string::npos);
}

TEST(ShaderFogPatchTest, VaryingsFitAndArrayUniforms)
{
    // The capabilities are shared state, so they are saved here and put back after the check.
    const GraphicsCaps saved = GetGraphicsCaps();
    GetGraphicsCaps().maxVaryingVectors = 8;
    core::string vertex;
    // Six varyings plus two for fog fill the limit of 8; a seventh makes 9.
    for (int i = 0; i < 6; ++i)
        vertex += "varying vec4 v;\n";
    EXPECT_TRUE(FogVaryingsFit(vertex));
    vertex += "varying vec4 v;\n";
    EXPECT_FALSE(FogVaryingsFit(vertex));
    GetGraphicsCaps() = saved;

    bool indexed = false;
    // A [0] ending or a size above 1 makes an array, and indexed tells whether the ending was
    // there. A bare [0] has no name before it and fails.
    EXPECT_TRUE(IsGLSLArrayUniform("a[0]", 4, 1, &indexed));
    EXPECT_TRUE(indexed);
    EXPECT_TRUE(IsGLSLArrayUniform("a", 1, 4, &indexed));
    EXPECT_FALSE(indexed);
    EXPECT_FALSE(IsGLSLArrayUniform("[0]", 3, 1, &indexed));
    EXPECT_FALSE(IsGLSLArrayUniform("b", 1, 1, nullptr));
}
} // namespace

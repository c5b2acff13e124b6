/*
 * Runs the GLSL text helpers on short strings, without a GL context. SplitGlslProgramText gives
 * the vertex and fragment texts, each made of its own section plus what lies outside both;
 * ExtractShaderSection cuts one section out and hands back the rest; InsertFragmentPrecision adds
 * the default float precision. The expected strings pin the line breaks too.
 */
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GLES/GlslProgramText.h"

namespace
{
TEST(GlslProgramText, WithoutAVertexSectionTheWholeTextPrefixesTheFragmentShader)
{
    const GlslProgramTexts texts =
        SplitGlslProgramText("uniform vec4 a;\n#ifdef FRAGMENT\nvoid main() {}\n#endif\n");
    EXPECT_EQ(texts.vertex, "uniform vec4 a;\n");
    // The empty line is the line break that followed #ifdef FRAGMENT, which stays with the section
    // body.
    EXPECT_EQ(texts.fragment, "uniform vec4 a;\n\nvoid main() {}\n");
}

TEST(GlslProgramText, SectionsTakeNestedIfBlocksWholeAndShareTheRest)
{
    const char* const text = "varying vec2 uv;\n"
                             "#ifdef VERTEX\n"
                             "#if defined(A)\n"
                             "#ifdef B\nb\n#endif\n"
                             "a\n"
                             "#endif\n"
                             "v\n"
                             "#endif\n"
                             "#ifdef FRAGMENT\nf\n#endif\n";
    const GlslProgramTexts texts = SplitGlslProgramText(text);
    EXPECT_EQ(texts.vertex, "varying vec2 uv;\n\n#if defined(A)\n#ifdef B\nb\n#endif\na\n#endif\nv\n");
    EXPECT_EQ(texts.fragment, "varying vec2 uv;\n\nf\n");
}

TEST(GlslProgramText, AnUnclosedSectionIsEmptyAndLeavesTheRestAlone)
{
    core::string rest = "untouched";
    EXPECT_EQ(ExtractShaderSection("x\n#ifdef FRAGMENT\nvoid main() {}\n", "FRAGMENT", &rest), "");
    EXPECT_EQ(rest, "untouched");
    // The one #endif closes the inner #if, so the VERTEX section is still open and counts as
    // unclosed.
    EXPECT_EQ(ExtractShaderSection("x\n#ifdef VERTEX\n#if A\n#endif\n", "VERTEX", &rest), "");
    EXPECT_EQ(ExtractShaderSection("no sections", "VERTEX", &rest), "");
    // The text ends right after "#endif": nothing to drop after it.
    EXPECT_EQ(ExtractShaderSection("#ifdef VERTEX\nv\n#endif", "VERTEX", &rest), "\nv\n");
    // A successful call does overwrite rest, here with nothing because the section was the whole
    // text.
    EXPECT_EQ(rest, "");
}

TEST(GlslProgramText, ThePrecisionLineGoesAfterTheLeadingDirectivesAndBlankLines)
{
    // The two spaces before void main count as blank, so the new line goes after them and main
    // loses its indent.
    EXPECT_EQ(
        InsertFragmentPrecision("\n#extension GL_OES_standard_derivatives : enable\n\n  void main() {}\n",
                                true),
        "\n#extension GL_OES_standard_derivatives : enable\n\n  precision highp float;\nvoid main() {}\n");
    EXPECT_EQ(InsertFragmentPrecision("void main() {}", false), "precision mediump float;\nvoid main() {}");
    EXPECT_EQ(InsertFragmentPrecision("#version 300 es\r#define X", false),
              "#version 300 es\r#define Xprecision mediump float;\n");
    EXPECT_EQ(InsertFragmentPrecision("", true), "precision highp float;\n");
}
} // namespace

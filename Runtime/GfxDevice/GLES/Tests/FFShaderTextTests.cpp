/*
 * Checks the GLSL source generated for fixed-function states as plain strings, without a GL
 * context. Each test fills an FFStateGLES, KeyOf packs it into a key, and Vertex or Fragment
 * writes the text of that key for a language version. Most checks look for exact fragments, so
 * spacing and line order in the generator are part of what is tested. The generator also depends
 * on the global graphics capabilities, which the fixture saves and restores around each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/FixedFunctionState.h"
#include "Runtime/GfxDevice/GLES/FFProgramKey.h"
#include "Runtime/GfxDevice/GLES/FFShaderGenerator.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

namespace
{
// Texture-combiner words: A in bits 16-23, B in bits 0-7, the operation in bits 8-15, the
// scale in bits 24-31.
constexpr uint32_t kReplaceTexture = (1u << 16) | (0u << 8) | (1u << 24);
// Reads as 0x01010103: A = 1 (texture), operation 1 (multiply), B = 3 (primary colour), scale 1.
// It comes out as (texture) * (v_color).
constexpr uint32_t kModulateTexturePrimary = (1u << 16) | (1u << 8) | 3u | (1u << 24);
// A three-operand combiner with operation 2, which has no OpenGL ES form.
constexpr uint32_t kRefusedThreeOperand = (1u << 16) | 0x8000u | (2u << 8) | (2u << 13) | (1u << 24);

class FFShaderTextTest : public ::testing::Test
{
protected:
    // A full copy of the capabilities, since a test may switch uniform blocks on and the next one
    // must not see that.
    void SetUp() override { m_Saved = GetGraphicsCaps(); }
    void TearDown() override { GetGraphicsCaps() = m_Saved; }

    // Keys depend on the fog mode as well as the state; the other fog parameters keep their
    // defaults.
    FFProgramKey KeyOf(const FFStateGLES& state, int32_t fogMode = 0)
    {
        GfxFogParams fog;
        fog.mode = fogMode;
        FFProgramKey key;
        BuildFFProgramKey(state, fog, key);
        return key;
    }
    std::string Vertex(const FFProgramKey& key, int version)
    {
        core::string text;
        GenerateFFVertexShader(text, key, version);
        return std::string(text.c_str());
    }
    std::string Fragment(const FFProgramKey& key, int version)
    {
        core::string text;
        GenerateFFFragmentShader(text, key, version);
        return std::string(text.c_str());
    }
    static int Occurrences(const std::string& text, const std::string& part)
    {
        int count = 0;
        // Moves on by one character after a hit, so overlapping matches would count too.
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }
    // One 2D unit without coordinate generation. The identity flag of its matrix keeps its
    // default, and tests that need the matrix clear it themselves.
    static FFStateGLES OneUnit(uint32_t colorCombiner, uint32_t alphaCombiner)
    {
        FFStateGLES state;
        state.textureUnitCount = 1;
        state.units[0].dimension = 2;
        state.units[0].SetTexGen(kTexGenNone);
        state.units[0].colorCombiner = colorCombiner;
        state.units[0].alphaCombiner = alphaCombiner;
        return state;
    }

private:
    GraphicsCaps m_Saved;
};

TEST_F(FFShaderTextTest, TheEmptyKeyGivesTheLeastTexts)
{
    const FFProgramKey key = KeyOf(FFStateGLES{});
    // Compares the whole text, so a declaration added for all keys shows up here first. The normal
    // is declared even though nothing in this shader reads it.
    EXPECT_EQ(Vertex(key, 200), "    uniform highp mat4 glstate_matrix_mvp;\n"
                                "attribute highp vec4 _glesVertex;\n"
                                "attribute mediump vec3 _glesNormal;\n"
                                "attribute lowp vec4 _glesColor;\n"
                                "varying lowp vec4 v_color;\n"
                                "\nvoid main()\n"
                                "{\n"
                                "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
                                "    vec4 vertexColor = _glesColor;\n"
                                "    v_color = vertexColor;\n"
                                "}\n");
    EXPECT_EQ(Fragment(key, 200), "varying lowp vec4 v_color;\n"
                                  "\nvoid main()\n"
                                  "{\n"
                                  "    lowp vec4 color = v_color;\n"
                                  "    gl_FragColor = color;\n"
                                  "}\n");
}

TEST_F(FFShaderTextTest, TheAlphaTestDiscardsWhatFailsTheFunction)
{
    FFStateGLES state;
    // Function 5 passes when alpha is greater than the reference, so the text discards on the
    // opposite comparison, <=.
    state.alphaFunc = 5;
    const std::string text = Fragment(KeyOf(state), 200);
    EXPECT_NE(text.find("uniform lowp float _glesAlphaTestReference;\n"), std::string::npos);
    EXPECT_NE(text.find("    if (color.a <=_glesAlphaTestReference)\n        discard;\n"), std::string::npos);
    // Always, unknown and codes past the functions test nothing.
    for (const uint8_t function : {uint8_t{8}, uint8_t{255}, uint8_t{9}, uint8_t{0}})
    {
        state.alphaFunc = function;
        // The cast makes the message print the code as a number; a uint8_t would be streamed as a
        // character.
        EXPECT_EQ(Fragment(KeyOf(state), 200).find("discard"), std::string::npos) << int{function};
    }
}

TEST_F(FFShaderTextTest, EqualCombinersWriteOneLineDifferentOnesAnRGBAndAnAlphaLine)
{
    // Equal words for colour and alpha fold into a single .rgba assignment. For the first unit the
    // previous colour is the vertex colour, hence prev = v_color.
    const std::string same = Fragment(KeyOf(OneUnit(kReplaceTexture, kReplaceTexture)), 200);
    EXPECT_NE(same.find("    {\n        /* Combiner 0 */\n"
                        "        lowp vec4 texture = texture2D(u_sampler0, v_texCoord0);\n"
                        "        lowp vec4 prev = v_color;\n"
                        "        color = (texture).rgba;\n"
                        "    }\n"),
              std::string::npos)
        << same;
    // Different words need two assignments, each with its own swizzle, so alpha keeps the plain
    // texture value while rgb is multiplied by the primary colour.
    const std::string split = Fragment(KeyOf(OneUnit(kModulateTexturePrimary, kReplaceTexture)), 200);
    EXPECT_NE(split.find("        color.rgb = (texture).rgb * (v_color).rgb;\n"
                         "        color.a = (texture).a;\n"),
              std::string::npos)
        << split;
}

TEST_F(FFShaderTextTest, FiveLightsKeepTheirCountButFourAreEvaluated)
{
    FFStateGLES state;
    state.lighting = true;
    state.colorMaterial = kColorMaterialNone;
    state.lightCount = 5;
    for (int light = 0; light < 5; ++light)
        state.lightTypes[light] = light % 2 == 0 ? kFFLightPoint : kFFLightSpot;
    const FFProgramKey key = KeyOf(state);
    // The key keeps the real count while the text stops at four: keys with four and five lights
    // differ even though both evaluate four.
    EXPECT_EQ(key.lightCount, 5);
    const std::string text = Vertex(key, 200);
    EXPECT_EQ(Occurrences(text, "    LightSourceParameters light"), 4);
    EXPECT_EQ(Occurrences(text, "uniform vec4 vexel_LightColor"), 4);
    EXPECT_NE(text.find("    color += computeSpotLight(light3, eyePosition, eyeNormal, vertexColor);\n"),
              std::string::npos);
    EXPECT_NE(text.find("    highp vec4 eyePosition  = glstate_matrix_modelview0 * _glesVertex;\n"),
              std::string::npos);
}

TEST_F(FFShaderTextTest, LightTypesEncodeEightLightsAtMost)
{
    FFStateGLES state;
    state.lighting = true;
    state.colorMaterial = kColorMaterialNone;
    state.lightCount = 9;
    for (int& type : state.lightTypes)
        type = kFFLightPoint;
    const FFProgramKey key = KeyOf(state);
    // Each light takes four bits and a point light is 2, so eight lights fill the 32 bits and the
    // ninth type has no place. The count is kept apart and still says 9.
    EXPECT_EQ(key.lightTypes, 0x22222222u);
    EXPECT_EQ(key.lightCount, 9);
    EXPECT_EQ(key.flags & kFFKeyAllLightsDirectional, 0);

    // With lighting on and no lights, no light breaks the rule, so the flag is set. With lighting
    // off it stays clear whatever the count.
    state.lightCount = 0;
    EXPECT_NE(KeyOf(state).flags & kFFKeyAllLightsDirectional, 0);
    state.lighting = false;
    EXPECT_EQ(KeyOf(state).flags & kFFKeyAllLightsDirectional, 0);
}

TEST_F(FFShaderTextTest, OpenGLES3KeepsTheMatricesInUniformBlocks)
{
    // The version alone does not choose blocks; this capability has to be on as well. The fixture
    // puts it back afterwards.
    GetGraphicsCaps().gles.useUniformBlocksForFixedFunction = true;
    FFStateGLES state = OneUnit(kReplaceTexture, kReplaceTexture);
    // A matrix that is not identity makes the vertex text need the texture matrix, which brings in
    // the _ffUVTransform block.
    state.units[0].identityMatrix = false;
    const FFProgramKey key = KeyOf(state);
    const std::string text = Vertex(key, 300);
    // rfind with position 0 can match only at the very start, so this is a prefix test: #version
    // must come before anything else.
    EXPECT_EQ(text.rfind("#version 300 es\n"
                         "uniform _ffTransform {\n"
                         "     highp mat4 glstate_matrix_mvp;\n"
                         "};\n"
                         "in highp vec4 _glesVertex;\n",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find("uniform _ffUVTransform {\n     highp mat4 glstate_matrix_texture0;\n};\n"),
              std::string::npos);
    EXPECT_NE(Fragment(key, 300).find("        lowp vec4 texture = texture(u_sampler0, v_texCoord0);\n"),
              std::string::npos);
    EXPECT_NE(Fragment(key, 300).find("    _glesFragColor = color;\n"), std::string::npos);
}

TEST_F(FFShaderTextTest, ACubeUnitWithoutItsMatrixCopiesItsCoordinates)
{
    FFStateGLES state = OneUnit(kReplaceTexture, kReplaceTexture);
    state.units[0].dimension = 4;
    const std::string plain = Vertex(KeyOf(state), 200);
    EXPECT_NE(plain.find("    v_texCoord0 = _glesMultiTexCoord0.xyz;\n"), std::string::npos);
    EXPECT_EQ(plain.find("glstate_matrix_texture0"), std::string::npos);

    // Reflection uses the texture matrix although the unit's identity flag has not changed: the
    // transformed coordinate serves as the normal n for reflect. Leaving the matrix out on the
    // identity flag alone would break this mode.
    state.units[0].SetTexGen(kTexGenCubeReflect);
    const std::string reflected = Vertex(KeyOf(state), 200);
    EXPECT_NE(reflected.find("    v_texCoord0 = vec3(glstate_matrix_texture0 * _glesMultiTexCoord0);\n"
                             "{\n"
                             "    vec3 n = v_texCoord0.xyz;\n"
                             "    v_texCoord0 = reflect(eyePosition.xyz * eyePosition.w, n);\n"
                             "}\n"),
              std::string::npos)
        << reflected;
}

TEST_F(FFShaderTextTest, UnsupportedStatesAreReportedAndStillGiveText)
{
    // Made before the first key, so that messages from building the key and from generating the
    // text are both caught.
    LogCapture log;
    const std::string text = Fragment(KeyOf(OneUnit(kRefusedThreeOperand, kRefusedThreeOperand)), 200);
    // Logged once although colour and alpha both use the refused word. The text falls back to lerp
    // with the word's own operands: previous and texture mixed by the alpha of the constant, its
    // third operand.
    EXPECT_EQ(log.Count("Combiner function not supported by OpenGLES, defaulting to LERP!"), 1);
    EXPECT_NE(text.find("        color = mix((prev).rgba, (texture).rgba, (_glesTextureEnvColor0).a);\n"),
              std::string::npos)
        << text;

    FFStateGLES state;
    state.lighting = true;
    state.colorMaterial = 3;
    const FFProgramKey key = KeyOf(state);
    // Building the key is enough to report the mode; no text is generated for this state. Neither
    // colour material flag is set then.
    EXPECT_EQ(log.Count("Unsupported color material mode"), 1);
    EXPECT_EQ(key.flags & (kFFKeyColorMaterialAmbientDiffuse | kFFKeyColorMaterialEmission), 0);
}
} // namespace

/*
 * Checks the tree that the parser makes from a shader text, before anything is built from it:
 * names, properties, passes with the state that reached them, texture stages, channel bindings and
 * programs. A ParsedText holds the tree and the error entries of one text; PassOf and OnePass pick
 * a pass out of it. Some mistakes leave an entry and a usable tree, others refuse the whole text,
 * and the tests keep these apart. Several expected entries carry a line of the text, so moving a
 * line break in a text changes them.
 */
#include <string>
#include <vector>

#include "Runtime/Graphics/Shaders/Assets/Tests/ParserTestSupport.h"
#include "Runtime/Graphics/Shaders/ShaderKeywords.h"
#include "Runtime/Graphics/Shaders/ShaderTags.h"

namespace
{
using namespace ShaderKit;

// Passes of other kinds have other types, so the kind is checked before the cast. The result
// refers into `parsed`, which must outlive it. An index out of range throws and fails the test.
const ParserPass& PassOf(const ParsedText& parsed, size_t pass = 0, size_t subShader = 0)
{
    const ParserBasePass& base = *parsed.shader->subShaders.at(subShader)->passes.at(pass);
    EXPECT_EQ(base.GetKind(), kPassNormal);
    return static_cast<const ParserPass&>(base);
}

// The one pass of a shader written as InPass(body), checked to parse without entries.
struct OnePass
{
    // A text that leaves entries cannot be used here; tests that expect entries make a ParsedText
    // of their own.
    explicit OnePass(const std::string& body) : parsed(InPass(body))
    {
        EXPECT_NE(parsed.shader, nullptr) << body;
        EXPECT_TRUE(parsed.errors.GetEntries().empty()) << body;
    }
    // Refers into this object's tree, so keep the OnePass in a variable for as long as the state
    // is read.
    const ParserState& State() const { return PassOf(parsed).state; }

    ParsedText parsed;
};

// A value is either a constant, with the name -1, or a reference to a property, with that
// property's ID and a value of 0 in these tests. Checking both tells "Cull [_Cull]" from a
// constant 0. Floats are compared exactly.
void ExpectFloat(const FloatVal& value, float expected, int32_t name, const std::string& context)
{
    EXPECT_EQ(value.value, expected) << context;
    EXPECT_EQ(value.name, name) << context;
}

TEST(ShaderParseTree, TheShaderRecord)
{
    // A shader without sub-shaders is accepted by the parser; that nothing can run is found when
    // it is built.
    ParsedText empty("Shader \"Plain/Empty\" { }");
    ASSERT_NE(empty.shader, nullptr);
    EXPECT_EQ(empty.shader->name, "Plain/Empty");
    EXPECT_TRUE(empty.shader->properties.empty());
    EXPECT_TRUE(empty.shader->subShaders.empty());
    EXPECT_FALSE(empty.shader->fallbackOff);

    // Statements may come in any mix and repeat. The later Fallback Off sets its flag without
    // clearing the name B, and the dependencies keep the order of the text.
    ParsedText full("Shader \"S\" { Fallback \"B\", 300 Dependency \"D1\" = \"S1\" CustomEditor \"E\" "
                    "Dependency \"D2\" = \"S2\" Fallback Off }");
    ASSERT_NE(full.shader, nullptr);
    EXPECT_EQ(full.shader->fallbackName, "B");
    EXPECT_TRUE(full.shader->fallbackOff);
    EXPECT_EQ(full.shader->customEditorName, "E");
    ASSERT_EQ(full.shader->dependencies.size(), 2u);
    EXPECT_EQ(full.shader->dependencies[1].first, "D2");
    EXPECT_EQ(full.shader->dependencies[1].second, "S2");
}

TEST(ShaderParseTree, Properties)
{
    ParsedText parsed(
        "Shader \"P\" { Properties {\n"
        "  [HideInInspector] [Toggle] [PerRendererData] _X (\"x\", Float) = 1\n"
        "  _R (\"r\", Range (0, 5)) = 2\n"
        "  _C (\"c\", Color) = (0.5, 0.5, 0.5)\n"
        "  _V (\"v\", Vector) = (1, 2, 3, 4)\n"
        "  _I (\"i\", Int) = (5, 6, 7, 8)\n"
        "  _Cube (\"cube\", Cube) = \"grey\" { TexGen CubeReflect Matrix [_M] LightmapMode 3D }\n"
        "} Fallback \"F\" }");
    ASSERT_NE(parsed.shader, nullptr);
    EXPECT_TRUE(parsed.errors.GetEntries().empty());
    const auto& properties = parsed.shader->properties;
    ASSERT_EQ(properties.size(), 6u);

    EXPECT_EQ(properties[0].name, "_X");
    EXPECT_EQ(properties[0].description, "x");
    EXPECT_EQ(properties[0].kind, kParserPropertyFloat);
    // Two of the three attributes end up as flag bits, giving 3. Toggle is not one of them and
    // stays in the list as text.
    EXPECT_EQ(properties[0].flags, 3u);
    EXPECT_EQ(properties[0].attributes, (core::vector<core::string, kMemShader>{"Toggle"}));
    EXPECT_EQ(properties[0].textureDimension, 5);

    struct Default
    {
        ParserPropertyKind kind;
        float value[4];
    };
    // A range keeps its default first and then its bounds, so Range (0, 5) = 2 becomes 2, 0, 5. A
    // colour of three numbers gets an alpha of 1. The Int property given four numbers becomes a
    // vector.
    const Default defaults[] = {
        {kParserPropertyFloat, {1, 0, 0, 0}},          {kParserPropertyRange, {2, 0, 5, 0}},
        {kParserPropertyColor, {0.5f, 0.5f, 0.5f, 1}}, {kParserPropertyVector, {1, 2, 3, 4}},
        {kParserPropertyVector, {5, 6, 7, 8}},         {kParserPropertyTexture, {0, 0, 0, 0}},
    };
    for (size_t i = 0; i < std::size(defaults); ++i)
    {
        EXPECT_EQ(properties[i].kind, defaults[i].kind) << i;
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(properties[i].defaultValue[c], defaults[i].value[c]) << i << " " << c;
    }

    // A texture's declared dimension wins over one in its options.
    const ParserProperty& cube = properties[5];
    EXPECT_EQ(cube.defaultTextureName, "grey");
    // Cube gives 4. The 3D in the options would give 3, but it is ignored.
    EXPECT_EQ(cube.textureDimension, 4);
    EXPECT_EQ(cube.texGenMode, 4);
    EXPECT_EQ(cube.textureMatrixName, "_M");
    EXPECT_EQ(parsed.shader->fallbackName, "F");

    // The same options on a 2D property: the cube-map TexGen is recorded and the dimension stays
    // 2.
    ParsedText plain(
        "Shader \"P\" { Properties { _MainTex (\"Base\", 2D) = \"white\" { TexGen CubeReflect } } }");
    ASSERT_NE(plain.shader, nullptr);
    EXPECT_EQ(plain.shader->properties[0].textureDimension, 2);
    EXPECT_EQ(plain.shader->properties[0].texGenMode, 4);
    EXPECT_EQ(plain.shader->properties[0].defaultTextureName, "white");
}

// A pass starts from the sub-shader's state as it stands at that point in the text. ZWrite Off
// comes after the first pass, so the first still writes depth and the second does not.
TEST(ShaderParseTree, StateFlowsIntoBlocksAndTheirTagsAndLODStay)
{
    ParsedText parsed(
        "Shader \"S\" { SubShader {\n"
        "  Tags { \"Queue\" = \"Transparent\" } LOD 200\n"
        "  Pass { Tags { \"Queue\" = \"Geometry\" LightMode = Vertex } LOD 100 Name \"first\" }\n"
        "  ZWrite Off\n"
        "  Pass { }\n"
        "  UsePass \"Other/PASS\"\n"
        "  GrabPass { Name \"grab\" Tags { \"Queue\" = \"A\" \"Queue\" = \"B\" } \"_Grabbed\" }\n"
        "} }");
    ASSERT_NE(parsed.shader, nullptr);
    const ParserSubShader& subShader = *parsed.shader->subShaders[0];
    const ShaderTagID queue = GetShaderTagID("Queue");
    // Tags given inside a pass do not change those of the sub-shader.
    EXPECT_EQ(subShader.tags.at(queue), GetShaderTagID("Transparent"));
    EXPECT_EQ(subShader.lod, 200);
    ASSERT_EQ(subShader.passes.size(), 4u);

    const ParserPass& first = PassOf(parsed, 0);
    // The pass asks for Geometry, but the tag of the enclosing sub-shader wins. A tag that the
    // sub-shader does not set, such as LightMode, is added.
    EXPECT_EQ(first.state.tags.at(queue), GetShaderTagID("Transparent"));
    EXPECT_EQ(first.state.tags.at(GetShaderTagID("LightMode")), GetShaderTagID("Vertex"));
    // LOD works the other way round from tags: the pass's own 100 replaces the 200 it started
    // with.
    EXPECT_EQ(first.state.lod, 100);
    // Pass names are stored in capitals, so a reference to this one has to be written as FIRST.
    EXPECT_EQ(first.state.name, "FIRST");
    ExpectFloat(first.state.depthWrite, 1, -1, "first pass");
    const ParserPass& second = PassOf(parsed, 1);
    ExpectFloat(second.state.depthWrite, 0, -1, "second pass");
    // The first pass's LOD and name ended with its block, so the second has the sub-shader's 200
    // and no name.
    EXPECT_EQ(second.state.lod, 200);
    EXPECT_TRUE(second.state.name.empty());

    // UsePass and GrabPass stay in the same list as ordinary passes, in the order of the text. The
    // reference is kept whole and split when the shader is built.
    ASSERT_EQ(subShader.passes[2]->GetKind(), kPassUse);
    EXPECT_EQ(static_cast<const ParserUsePass&>(*subShader.passes[2]).reference, "Other/PASS");
    ASSERT_EQ(subShader.passes[3]->GetKind(), kPassGrab);
    const auto& grab = static_cast<const ParserGrabPass&>(*subShader.passes[3]);
    EXPECT_EQ(grab.name, "GRAB");
    EXPECT_EQ(grab.textureName, "_Grabbed");
    // Inside one list a later entry replaces an earlier one.
    EXPECT_EQ(grab.tags.at(queue), GetShaderTagID("B"));
}

TEST(ShaderParseTree, CategoriesApplyTheirStateToEverySubShaderInside)
{
    // Categories leave no node of their own in the tree: the three sub-shaders lie side by side in
    // the order of the text, each with the state that was in force around it.
    ParsedText parsed("Shader \"C\" { Category { Cull Off Fog { Mode Off }\n"
                      "  SubShader { Pass { } }\n"
                      "  Category { Lighting On SubShader { Pass { } } }\n"
                      "  Fallback \"Inner\"\n"
                      "} SubShader { Pass { } } }");
    ASSERT_NE(parsed.shader, nullptr);
    ASSERT_EQ(parsed.shader->subShaders.size(), 3u);
    ExpectFloat(PassOf(parsed, 0, 0).state.cull, 0, -1, "first");
    EXPECT_EQ(PassOf(parsed, 0, 0).state.fogMode, 0);
    // Lighting is turned on in the inner category, after this sub-shader, and does not reach back
    // to it.
    EXPECT_FALSE(PassOf(parsed, 0, 0).state.lighting);
    EXPECT_TRUE(PassOf(parsed, 0, 1).state.lighting);
    // The inner category starts from the outer one's state, so Cull Off arrives here too.
    ExpectFloat(PassOf(parsed, 0, 1).state.cull, 0, -1, "nested");
    ExpectFloat(PassOf(parsed, 0, 2).state.cull, 2, -1, "outside");
    // Fog that was never mentioned is -1, which differs from the 0 of an explicit Mode Off.
    EXPECT_EQ(PassOf(parsed, 0, 2).state.fogMode, -1);
    // A fallback written inside a category belongs to the whole shader.
    EXPECT_EQ(parsed.shader->fallbackName, "Inner");
}

// The values a pass has when neither it nor anything around it sets them. Other tests rely on
// them, for instance to see that a category's state has ended.
TEST(ShaderParseTree, RootStateOfAPass)
{
    const OnePass pass("");
    const ParserState& state = pass.State();
    ExpectFloat(state.depthTest, 4, -1, "depth test");
    ExpectFloat(state.cull, 2, -1, "cull");
    ExpectFloat(state.colorMask, 15, -1, "mask");
    ExpectFloat(state.stencil.back.comparison, 8, -1, "stencil");
    ExpectFloat(state.stencil.readMask, 255, -1, "read mask");
    // Fog is not constant by default: its numbers and colour refer to properties, so they follow
    // those until a Fog block sets its own.
    ExpectFloat(state.fogStart, 0, PropertyID("vexel_FogStart"), "fog start");
    ExpectFloat(state.fogEnd, 0, PropertyID("vexel_FogEnd"), "fog end");
    ExpectFloat(state.fogDensity, 0, PropertyID("vexel_FogDensity"), "fog density");
    EXPECT_EQ(state.fogColor.name, PropertyID("vexel_FogColor"));
    EXPECT_EQ(state.fogMode, -1);
    // No program ID was given.
    EXPECT_EQ(state.programIndex, -1);
    EXPECT_EQ(state.diffuse.w.value, 1);
    EXPECT_EQ(state.channels.boundInputs, 0u);
}

TEST(ShaderParseTree, StateCommands)
{
    // One command, the field it must change and what is expected there. The field is a member
    // pointer, so one loop can check any float of the state.
    struct StateCase
    {
        const char* body;
        const FloatVal ParserState::*field;
        float value;
        // Null when the field must hold a constant, which is checked as the name -1.
        const char* property;
    };
    // "ZTest On" gives 4, the same as the default. RGB gives 14 where the default mask is 15, so
    // what is missing is the alpha bit, 1. One BlendOp sets alpha as well, so RevSub shows up
    // there; with "Min, Max" alpha takes the second. Offset appears twice because it fills two
    // fields.
    const StateCase cases[] = {
        {"ZTest Always", &ParserState::depthTest, 8, nullptr},
        {"ZTest On", &ParserState::depthTest, 4, nullptr},
        {"ZTest Off", &ParserState::depthTest, 0, nullptr},
        {"ZTest [_ZTest]", &ParserState::depthTest, 0, "_ZTest"},
        {"ZWrite [_ZWrite]", &ParserState::depthWrite, 0, "_ZWrite"},
        {"AlphaToMask On", &ParserState::alphaToMask, 1, nullptr},
        {"Cull Front", &ParserState::cull, 1, nullptr},
        {"Cull [_Cull]", &ParserState::cull, 0, "_Cull"},
        {"ColorMask RGB", &ParserState::colorMask, 14, nullptr},
        {"ColorMask Off", &ParserState::colorMask, 0, nullptr},
        {"ColorMask [_Mask]", &ParserState::colorMask, 0, "_Mask"},
        {"BlendOp RevSub", &ParserState::blendOpAlpha, 2, nullptr},
        {"BlendOp Min, Max", &ParserState::blendOpAlpha, 4, nullptr},
        {"Offset -1, [_Units]", &ParserState::depthBiasFactor, -1, nullptr},
        {"Offset -1, [_Units]", &ParserState::depthBiasUnits, 0, "_Units"},
        {"Material { Shininess 0.7 }", &ParserState::shininess, 0.7f, nullptr},
        {"Stencil { Ref [_Ref] }", &ParserState::stencilReference, 0, "_Ref"},
        {"Fog { Range 1, 5 }", &ParserState::fogEnd, 5, nullptr},
        {"Fog { Density [_D] }", &ParserState::fogDensity, 0, "_D"},
    };
    for (const StateCase& stateCase : cases)
    {
        const OnePass pass(stateCase.body);
        ExpectFloat(pass.State().*stateCase.field, stateCase.value,
                    stateCase.property ? PropertyID(stateCase.property) : -1, stateCase.body);
    }

    // Factors in the order source, destination, source alpha, destination alpha. Without a comma
    // the colour pair is used for alpha too, so SrcAlpha OneMinusSrcAlpha gives 5, 10, 5, 10.
    // Blend Off goes back to 1, 0 for both.
    struct BlendCase
    {
        const char* body;
        float factors[4];
    };
    for (const BlendCase& blend : {BlendCase{"Blend SrcAlpha OneMinusSrcAlpha", {5, 10, 5, 10}},
                                   BlendCase{"Blend SrcAlpha OneMinusSrcAlpha Blend Off", {1, 0, 1, 0}},
                                   BlendCase{"Blend One One, Zero DstColor", {1, 1, 0, 2}}})
    {
        const OnePass pass(blend.body);
        const ParserState& state = pass.State();
        const FloatVal* values[] = {&state.srcBlend, &state.dstBlend, &state.srcBlendAlpha,
                                    &state.dstBlendAlpha};
        for (int i = 0; i < 4; ++i)
            ExpectFloat(*values[i], blend.factors[i], -1, blend.body);
    }

    const OnePass alphaTest("AlphaTest Greater 0.5");
    ExpectFloat(alphaTest.State().alphaTest, 5, -1, "greater");
    ExpectFloat(alphaTest.State().alphaTestReference, 0.5f, -1, "greater");
    const OnePass alphaOff("AlphaTest Greater 0.5 AlphaTest Off");
    ExpectFloat(alphaOff.State().alphaTest, 0, -1, "off");
    // Turning the test off changes the comparison and leaves the reference of the earlier command.
    ExpectFloat(alphaOff.State().alphaTestReference, 0.5f, -1, "off");
    // On takes a reference as well, here a property, and gives the comparison 4.
    const OnePass alphaOn("AlphaTest On [_Cutoff]");
    ExpectFloat(alphaOn.State().alphaTest, 4, -1, "on");
    ExpectFloat(alphaOn.State().alphaTestReference, 0, PropertyID("_Cutoff"), "on");

    // Many commands in one pass, to show that none of them disturbs the others.
    const OnePass fixed(
        "Lighting On SeparateSpecular On ColorMaterial Emission GpuProgramID 7 Color (1, [_G], 0)"
        " Material { Diffuse [_Color] Emission (0, 0, 1, 0.5) }"
        " Fog { Mode Exp2 Color (1, 1, 1, 1) }"
        " Stencil { ReadMask 3 CompFront Less PassBack Replace FailFront Zero ZFail Invert }");
    const ParserState& state = fixed.State();
    EXPECT_TRUE(state.lighting);
    EXPECT_TRUE(state.separateSpecular);
    EXPECT_EQ(state.colorMaterial, 1);
    EXPECT_EQ(state.programIndex, 7);
    // A single component can refer to a property while the rest are constants. The colour as a
    // whole then has no name, unlike Diffuse [_Color], where the name belongs to the colour. A
    // fourth component left out is 1.
    ExpectFloat(state.constantColor.y, 0, PropertyID("_G"), "colour");
    ExpectFloat(state.constantColor.w, 1, -1, "colour");
    EXPECT_EQ(state.constantColor.name, -1);
    EXPECT_EQ(state.diffuse.name, PropertyID("_Color"));
    ExpectFloat(state.emission.w, 0.5f, -1, "emission");
    EXPECT_EQ(state.fogMode, 3);
    // A fog colour in the text removes the default reference to vexel_FogColor.
    EXPECT_EQ(state.fogColor.name, -1);
    ExpectFloat(state.stencil.readMask, 3, -1, "read mask");
    // CompFront and FailFront go to the front record, PassBack to the back one, and ZFail, with no
    // side named, to the one for both.
    ExpectFloat(state.stencil.front.comparison, 2, -1, "front");
    ExpectFloat(state.stencil.back.pass, 2, -1, "back");
    ExpectFloat(state.stencil.front.fail, 1, -1, "front fail");
    ExpectFloat(state.stencil.both.depthFail, 5, -1, "z fail");
}

TEST(ShaderParseTree, TextureStagesAndCombiners)
{
    // Five stages: separate colour and alpha, one expression for both, no block at all, and two
    // with longer operators.
    const OnePass pass(
        "SetTexture [_MainTex] { Combine texture * primary Double, texture }\n"
        "SetTexture [_Detail] { ConstantColor [_Tint] Combine previous lerp(texture) constant"
        " Matrix [_DetailMatrix] }\n"
        "SetTexture [_Plain]\n"
        "SetTexture [_Ops] { Combine one - texture + previous Quad, constant * primary - texture }\n"
        "SetTexture [_More] { Combine texture alpha * primary +- previous, previous dot3rgba texture }");
    const auto& stages = PassOf(pass.parsed).textureStages;
    ASSERT_EQ(stages.size(), 5u);
    EXPECT_EQ(stages[0].textureName, PropertyID("_MainTex"));
    // Index 0 is the colour combiner and index 1 the alpha one. The top byte is the scale: Double
    // gives 02, Quad 04 and no scale 01. Double stands before the comma, so it does not touch
    // alpha.
    EXPECT_EQ(stages[0].combiners[0], 0x02010103u);
    EXPECT_EQ(stages[0].combiners[1], 0x01050004u);
    EXPECT_FALSE(stages[0].hasConstantColor);

    EXPECT_EQ(stages[1].combiners[0], 0x01008102u);
    // No comma, so the one expression serves colour and alpha alike.
    EXPECT_EQ(stages[1].combiners[1], 0x01008102u);
    EXPECT_TRUE(stages[1].hasConstantColor);
    EXPECT_EQ(stages[1].constantColor.name, PropertyID("_Tint"));
    EXPECT_EQ(stages[1].matrixName, PropertyID("_DetailMatrix"));

    EXPECT_EQ(stages[2].matrixName, -1);
    // A stage without a block gets default combiners. Its alpha equals that of the first stage,
    // where "texture" was written out.
    EXPECT_EQ(stages[2].combiners[0], 0x01010000u);
    EXPECT_EQ(stages[2].combiners[1], 0x01050004u);

    // one - texture (9) + previous, scale 4; the alpha expression's sources read alpha.
    EXPECT_EQ(stages[3].combiners[0], 0x04090200u);
    EXPECT_EQ(stages[3].combiners[1], 0x0106e305u);
    EXPECT_EQ(stages[4].combiners[0], 0x0105c300u);
    EXPECT_EQ(stages[4].combiners[1], 0x01040705u);
}

TEST(ShaderParseTree, ChannelBindings)
{
    // Two of the four bindings are refused: "position" is no known source and counts as -1, and
    // vertex data may not go to a texcoord input. The pass is kept with the other two.
    ParsedText invalid(InPass("BindChannels { Bind \"Vertex\", texcoord Bind \"position\", vertex "
                              "Bind \"texcoord1\", ATTR3 Bind \"Normal\", normal }"));
    ASSERT_NE(invalid.shader, nullptr);
    EXPECT_EQ(EntriesOf(invalid.errors),
              (std::vector<ErrorEntry>{{"Invalid channel binding (-1 to 1)", 0, false},
                                       {"Invalid channel binding (0 to 4)", 0, false}}));
    // Indexed by input, holding the source: ATTR3 is input 16 and gets source 4, and normal is
    // input 3 and gets source 1. A refused binding leaves its input at -1.
    const ParserChannels& channels = PassOf(invalid).state.channels;
    EXPECT_EQ(channels.sources[16], 4);
    EXPECT_EQ(channels.sources[3], 1);
    EXPECT_EQ(channels.sources[4], -1);
    EXPECT_EQ(channels.sources[1], -1);
    // One mask has a bit for each bound input, the other for each source in use, so the two look
    // different for the same bindings.
    EXPECT_EQ(channels.boundInputs, (1u << 16) | (1u << 3));
    EXPECT_EQ(channels.usedSources, (1u << 4) | (1u << 1));

    // Validation by itself: every source may feed a generic attribute or input 0.
    ParseErrors errors;
    struct Pair
    {
        int32_t source;
        int32_t input;
        bool valid;
    };
    // The accepted pair of -1 and 28 shows that for a generic attribute even the source is not
    // checked. The pair of 3 and 3 is refused, while source 1 is accepted for the same input.
    for (const Pair& pair :
         {Pair{0, 1, true}, Pair{1, 3, true}, Pair{2, 2, true}, Pair{5, 12, true}, Pair{-1, 28, true},
          Pair{4, 0, true}, Pair{2, 4, false}, Pair{3, 13 - 10, false}, Pair{0, 2, false}})
        EXPECT_EQ(ParserChannels::Validate(pair.source, pair.input, errors), pair.valid)
            << pair.source << " to " << pair.input;

    ParserChannels merged;
    merged.Add(2, 2, false, errors);
    ParserChannels more;
    more.Add(0, 1, true, errors);
    more.Add(3, 0, true, errors);
    // Inputs 1 and 2 are bound afterwards, giving 0b110, and sources 0 and 2 are in use, giving
    // 0b101. Source 3 went to input 0, so its bit stays behind in `more`.
    merged.Merge(more);
    EXPECT_EQ(merged.sources[1], 0);
    EXPECT_EQ(merged.sources[2], 2);
    EXPECT_EQ(merged.boundInputs, 0b110u);
    // A source bound to input 0 only marks its own record.
    EXPECT_EQ(merged.usedSources, 0b101u);
    EXPECT_EQ(more.usedSources, 0b1001u);
}

// Holds one of nearly everything a sub-program can declare. The line breaks matter: the error for
// the second fp program is expected at 28, and the breaks inside the quoted program text count
// towards that.
const char* const kProgramPass =
    "Pass {\n"
    "  Program \"vp\" {\n"
    "    SubProgram \"gles \" {\n"
    "      Keywords { \"SPOT\" \"FOO\" }\n"
    "      Bind \"vertex\" Vertex\n"
    "      Bind \"texcoord\" TexCoord0\n"
    "      Matrix 0 [glstate_matrix_mvp]\n"
    "      Vector 4 [_Color] 3\n"
    "      Float 5 [_Cutoff]\n"
    "      ScalarInt 6 [_I] VectorInt 7 [_I2] 2 ScalarBool 8 [_B] VectorBool 9 [_B3] 3\n"
    "      ConstBuffer \"cb\" 32\n"
    "      Vector 0 [_X]\n"
    "      Matrix 16 [_M] 3\n"
    "      BindCB \"cb\" 1\n"
    "      SetBuffer 2 [_Buffer]\n"
    "      SetTexture 0 [_MainTex] 2D 1\n"
    "      SetTexture 3 [_Cube] CUBE\n"
    "      SetTexture [_Next] 3D\n"
    "      \"!!GLES\n#ifdef VERTEX\nvoid main() {}\n#endif\"\n"
    "    }\n"
    "    SubProgram \"d3d9 \" { Keywords { \"BAR\" } Vector 0 [_Skipped] \"vs_2_0\" }\n"
    "    SubProgram { \"unnamed\" }\n"
    "  }\n"
    "  Program \"fp\" { SubProgram \"gles \" { \"first\" } }\n"
    "  Program \"fp\" { SubProgram \"gles \" { \"second\" } }\n"
    "}";

TEST(ShaderParseTree, ProgramsAndTheirSubPrograms)
{
    ParsedText parsed("Shader \"P\" { SubShader { " + std::string(kProgramPass) + " } }");
    ASSERT_NE(parsed.shader, nullptr);
    // The second program of a kind is reported and still replaces the first, which is why the text
    // checked below is "second".
    EXPECT_EQ(EntriesOf(parsed.errors),
              (std::vector<ErrorEntry>{{"Shader program of type 'fp' already exists", 28, false}}));
    const ParserPass& pass = PassOf(parsed);
    // The vp program is at index 1 and the fp program at 2; kinds that the text does not mention
    // stay null.
    EXPECT_EQ(pass.programs[0], nullptr);
    EXPECT_EQ(pass.programs[3], nullptr);
    ASSERT_NE(pass.programs[2], nullptr);
    ASSERT_EQ(pass.programs[2]->subPrograms.size(), 1u);
    EXPECT_EQ(pass.programs[2]->subPrograms[0]->text, "second");

    // The "d3d9 " variant is not for this renderer; the unnamed one is for every renderer.
    ASSERT_NE(pass.programs[1], nullptr);
    const auto& variants = pass.programs[1]->subPrograms;
    ASSERT_EQ(variants.size(), 2u);
    EXPECT_EQ(variants[1]->text, "unnamed");
    const ParserSubProgram& vertex = *variants[0];
    EXPECT_EQ(vertex.text, "!!GLES\n#ifdef VERTEX\nvoid main() {}\n#endif");
    // The set is built by the same keyword look-up, so the comparison does not depend on the
    // numbers the keywords were given.
    ShaderKeywordSet keywords;
    keywords.Enable(GetOrCreateShaderKeyword("SPOT"));
    keywords.Enable(GetOrCreateShaderKeyword("FOO"));
    EXPECT_EQ(vertex.keywords, keywords);
    EXPECT_TRUE(vertex.keywords.IsEnabled(0));
    // Indexed by input as in the pass: Vertex is input 1 and TexCoord0 is input 5.
    EXPECT_EQ(vertex.channels.sources[1], 0);
    EXPECT_EQ(vertex.channels.sources[5], 3);

    // One matrix here, because _M was declared after the constant buffer and went into it. Without
    // a count a matrix has 4 rows; _M asks for 3.
    ASSERT_EQ(vertex.matrixParams.size(), 1u);
    EXPECT_EQ(vertex.matrixParams[0].name, "glstate_matrix_mvp");
    EXPECT_EQ(vertex.matrixParams[0].rows, 4);
    ASSERT_EQ(vertex.valueParams.size(), 6u);
    struct Value
    {
        const char* name;
        ParserValueType type;
        int32_t index;
        int32_t dimension;
    };
    // Scalars have dimension 1 and vectors the count written after the name. A Vector with no
    // count has 4, as _X in the buffer shows.
    const Value values[] = {{"_Color", kParserValueFloat, 4, 3}, {"_Cutoff", kParserValueFloat, 5, 1},
                            {"_I", kParserValueInt, 6, 1},       {"_I2", kParserValueInt, 7, 2},
                            {"_B", kParserValueBool, 8, 1},      {"_B3", kParserValueBool, 9, 3}};
    for (size_t i = 0; i < std::size(values); ++i)
    {
        EXPECT_EQ(vertex.valueParams[i].name, values[i].name);
        EXPECT_EQ(vertex.valueParams[i].type, values[i].type) << values[i].name;
        EXPECT_EQ(vertex.valueParams[i].index, values[i].index) << values[i].name;
        EXPECT_EQ(vertex.valueParams[i].dimension, values[i].dimension) << values[i].name;
    }
    // Parameters after a constant buffer go into it.
    ASSERT_EQ(vertex.constantBuffers.size(), 1u);
    const ParserConstantBuffer& buffer = vertex.constantBuffers[0];
    EXPECT_EQ(buffer.name, "cb");
    EXPECT_EQ(buffer.size, 32);
    ASSERT_EQ(buffer.valueParams.size(), 1u);
    EXPECT_EQ(buffer.valueParams[0].name, "_X");
    EXPECT_EQ(buffer.valueParams[0].dimension, 4);
    ASSERT_EQ(buffer.matrixParams.size(), 1u);
    EXPECT_EQ(buffer.matrixParams[0].rows, 3);
    ASSERT_EQ(vertex.constantBufferBinds.size(), 1u);
    EXPECT_EQ(vertex.constantBufferBinds[0].bindIndex, 1);
    ASSERT_EQ(vertex.buffers.size(), 1u);
    EXPECT_EQ(vertex.buffers[0].name, "_Buffer");

    ASSERT_EQ(vertex.textureParams.size(), 3u);
    struct Texture
    {
        const char* name;
        int32_t index;
        int32_t sampler;
        int32_t dimension;
    };
    // Expected index, sampler and dimension. _MainTex names its sampler, 1. _Cube does not, so the
    // sampler equals its index, 3. _Next gives no index either and gets 2, its place in the list,
    // for both.
    const Texture textures[] = {{"_MainTex", 0, 1, 2}, {"_Cube", 3, 3, 4}, {"_Next", 2, 2, 3}};
    for (size_t i = 0; i < std::size(textures); ++i)
    {
        EXPECT_EQ(vertex.textureParams[i].name, textures[i].name);
        EXPECT_EQ(vertex.textureParams[i].index, textures[i].index) << textures[i].name;
        EXPECT_EQ(vertex.textureParams[i].samplerIndex, textures[i].sampler) << textures[i].name;
        EXPECT_EQ(vertex.textureParams[i].dimension, textures[i].dimension) << textures[i].name;
    }
}

TEST(ShaderParseTree, ProgramKindsAndStatementsOutsidePasses)
{
    // An unknown kind is an entry, not a refusal: the shader and its pass remain, without the
    // program.
    ParsedText badKind(InPass("Program \"xp\" { SubProgram { \"x\" } }"));
    ASSERT_NE(badKind.shader, nullptr);
    EXPECT_EQ(EntriesOf(badKind.errors), (std::vector<ErrorEntry>{{"Shader program had errors", 1, false}}));
    for (const auto& program : PassOf(badKind).programs)
        EXPECT_EQ(program, nullptr);

    // A program between passes reaches no pass.
    ParsedText between("Shader \"B\" { SubShader { Program \"vp\" { SubProgram { \"lost\" } } Pass { } } "
                       "Category { Program \"fp\" { } SubShader { Pass { } } } }");
    ASSERT_NE(between.shader, nullptr);
    EXPECT_TRUE(between.errors.GetEntries().empty());
    // The programs are dropped without an entry, both the one before the pass and the one in the
    // category.
    for (size_t subShader = 0; subShader < 2; ++subShader)
    {
        for (const auto& program : PassOf(between, 0, subShader).programs)
            EXPECT_EQ(program, nullptr);
    }
}

TEST(ShaderParseTree, RenderersChooseTheirSubPrograms)
{
    // The names end in a space, which marks where each stops: "gles " does not match inside
    // "glesdesktop ", so variant e is not kept for GLES 2.0. One string may list several
    // renderers, as variant c does.
    const std::string text =
        InPass("Program \"vp\" { SubProgram \"gles \" { \"a\" } SubProgram \"d3d9 \" { \"b\" }"
               " SubProgram \"xboxone d3d11 \" { \"c\" } SubProgram { \"d\" }"
               " SubProgram \"glesdesktop \" { \"e\" } }");
    struct RendererCase
    {
        int32_t renderer;
        std::vector<std::string> kept;
    };
    // Variant d names no renderer and is kept in each row. Whatever is kept stays in the order of
    // the text.
    const RendererCase cases[] = {
        {kRendererGLES20, {"a", "d"}},
        {14, {"c", "d"}},
        {10, {"d", "e"}},
        // The null device and OpenGL ES 3.0 have no name: every variant stays.
        {4, {"a", "b", "c", "d", "e"}},
        {11, {"a", "b", "c", "d", "e"}},
    };
    for (const RendererCase& rendererCase : cases)
    {
        ParsedText parsed(text, rendererCase.renderer);
        ASSERT_NE(parsed.shader, nullptr);
        std::vector<std::string> kept;
        // The checks on the tree come first; the variant texts are single letters, so a row reads
        // as the list of what was kept.
        for (const auto& variant : PassOf(parsed).programs[1]->subPrograms)
            kept.push_back(variant->text.c_str());
        EXPECT_EQ(kept, rendererCase.kept) << rendererCase.renderer;
    }
}

TEST(ShaderParseTree, ProgramNumbersSaturateAndNegativeIndicesAreRefused)
{
    // Numbers too large are held at the limits of 32 bits. Counts are brought into range without
    // an entry, while a negative index or sampler refuses just its own declaration.
    ParsedText parsed(InPass(
        "LOD 99999999999 GpuProgramID -99999999999 Program \"vp\" { SubProgram {\n"
        "Vector -1 [_A]\nMatrix 0 [_M] 0\nVector 1 [_V] 9\nSetTexture 0 [_T] 2D -2\n"
        "SetBuffer -3 [_B]\nBindCB \"cb\" -1\nConstBuffer \"big\" 99999999999\nFloat 3000000000 [_F]\n} }"));
    ASSERT_NE(parsed.shader, nullptr);
    // "Vector -1 [_A]" ends where the next line's token shows that no count follows.
    EXPECT_EQ(EntriesOf(parsed.errors), (std::vector<ErrorEntry>{{"Shader program had errors", 3, false},
                                                                 {"Shader program had errors", 5, false},
                                                                 {"Shader program had errors", 6, false},
                                                                 {"Shader program had errors", 7, false}}));
    const ParserPass& pass = PassOf(parsed);
    EXPECT_EQ(pass.state.lod, 2147483647);
    // The lowest 32-bit value, written as a subtraction because its digits alone do not fit an
    // int.
    EXPECT_EQ(pass.state.programIndex, -2147483647 - 1);
    const ParserSubProgram& variant = *pass.programs[1]->subPrograms[0];
    ASSERT_EQ(variant.matrixParams.size(), 1u);
    // A count of 0 becomes 1 row, and below the 9 of _V becomes 4.
    EXPECT_EQ(variant.matrixParams[0].rows, 1);
    ASSERT_EQ(variant.valueParams.size(), 1u);
    EXPECT_EQ(variant.valueParams[0].dimension, 4);
    // Refused declarations leave nothing behind in their lists, and the sub-program goes on with
    // the next one.
    EXPECT_TRUE(variant.textureParams.empty());
    EXPECT_TRUE(variant.buffers.empty());
    EXPECT_TRUE(variant.constantBufferBinds.empty());
    ASSERT_EQ(variant.constantBuffers.size(), 1u);
    EXPECT_EQ(variant.constantBuffers[0].size, 2147483647);
    // _F follows the constant buffer and so lies inside it; its index 3000000000 is held at the
    // upper limit.
    ASSERT_EQ(variant.constantBuffers[0].valueParams.size(), 1u);
    EXPECT_EQ(variant.constantBuffers[0].valueParams[0].index, 2147483647);
}

// Here the grammar itself fails, so no tree is left, unlike mistakes inside a program, which leave
// an entry and a shader.
TEST(ShaderParseTree, TextsTheGrammarRefuses)
{
    for (const char* text : {
             // A state command after a texture stage.
             "Shader \"S\" { SubShader { Pass { SetTexture [_T] { } ZWrite Off } } }",
             // Properties after a sub-shader.
             "Shader \"S\" { SubShader { Pass { } } Properties { } }",
             // A sub-shader needs a pass; state commands end with one.
             "Shader \"S\" { SubShader { } }",
             "Shader \"S\" { SubShader { Pass { } ZWrite Off } }",
             // A texture property without options leaves the scanner expecting texture words.
             "Shader \"S\" { Properties { _T (\"t\", 2D) = \"white\" _C (\"c\", Color) = (1, 1, 1, 1) } }",
             // Bindings after a texture line of a sub-program.
             "Shader \"S\" { SubShader { Pass { Program \"vp\" { SubProgram { SetTexture 0 [_T] 2D Bind "
             "\"v\" "
             "Vertex } } } } }",
             "Shader \"S\" { SubShader { Pass { } } } trailing",
         })
    {
        ParsedText parsed(text);
        EXPECT_EQ(parsed.shader, nullptr) << text;
        // One entry for each text: the parser stops at the first syntax error. Each text is a
        // single line, hence the 1.
        EXPECT_EQ(EntriesOf(parsed.errors),
                  (std::vector<ErrorEntry>{{"Parse error: syntax error", 1, false}}))
            << text;
    }
}
} // namespace

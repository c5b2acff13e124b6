/*
 * Feeds short shader texts to the scanner and compares the tokens, line numbers, messages and
 * closing state with tables of expected values. A ScannedText is set up over one input, All()
 * drains it into a list of strings in the form the Token and Number helpers produce, and the
 * reported errors are compared after that. ShaderKitLex() and GetScannerState() take no argument
 * that names a scanner, so the tests call them while the ScannedText for their input is in scope.
 */
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Graphics/Shaders/Assets/Tests/ParserTestSupport.h"

namespace
{
using namespace ShaderKit;
using Tokens = std::vector<std::string>;

struct ScanCase
{
    const char* text;
    Tokens tokens;
};

// Compares whole lists, so a missing, extra or reordered token fails the row. The error list must
// stay empty; inputs that report something belong in the directive test.
void ExpectTokens(const std::vector<ScanCase>& cases)
{
    for (const ScanCase& scanCase : cases)
    {
        // Each row needs a scanner that starts in the initial state. `ZTest LEqual SetTexture`
        // ends inside the texture state, where Bind is read differently, yet the row after it
        // expects Bind to lead to a binding target.
        ScannedText scan(scanCase.text);
        EXPECT_EQ(scan.All(), scanCase.tokens) << scanCase.text;
        EXPECT_TRUE(scan.Errors().GetEntries().empty()) << scanCase.text;
    }
}

// A longer word wins over the keyword it begins with, so `Passes` is one identifier and not Pass
// plus a rest. Constant blend factors come out as 1 and 0, the codes that the pixel tests blend as
// one and zero, and True and False give the tokens of On and Off.
TEST(ShaderScanner, KeywordsMatchInEitherCaseAndOnlyAsWholeWords)
{
    ExpectTokens({
        {"SUBSHADER", {Token(TOK_SUBSHADER)}},
        {"SubShader", {Token(TOK_SUBSHADER)}},
        {"subshader", {Token(TOK_SUBSHADER)}},
        {"SubShaders", {Token(TOK_IDENTIFIER, "SubShaders")}},
        {"Passes", {Token(TOK_IDENTIFIER, "Passes")}},
        {"ZTests", {Token(TOK_IDENTIFIER, "ZTests")}},
        {"_Color #pragma", {Token(TOK_IDENTIFIER, "_Color"), Token(TOK_IDENTIFIER, "#pragma")}},
        {"Blend SrcAlpha OneMinusSrcAlpha",
         {Token(TOK_BLEND), Token(TOK_VAL_BLENDFACTOR, 5), Token(TOK_VAL_BLENDFACTOR, 10)}},
        {"Blend ConstantColor OneMinusConstantAlpha",
         {Token(TOK_BLEND), Token(TOK_VAL_BLENDFACTOR, 1), Token(TOK_VAL_BLENDFACTOR, 0)}},
        {"BlendOp LogicalOrInverted", {Token(TOK_BLENDOP), Token(TOK_VAL_BLENDOP, 20)}},
        {"Cull Back True False", {Token(TOK_CULL), Token(TOK_VAL_CULL, 2), Token(TOK_ON), Token(TOK_OFF)}},
        // Texture dimensions start with digits; "Texture" is a word only after SetTexture.
        {"2D 3d Cube", {Token(TOK_VAL_TEXDIM, 2), Token(TOK_VAL_TEXDIM, 3), Token(TOK_VAL_TEXDIM, 4)}},
        {"Texture", {Token(TOK_IDENTIFIER, "Texture")}},
    });
}

// The same word gives different tokens by block: Pass is TOK_STENCILPASS between the braces of
// Stencil and TOK_PASS after them, and Off is fog mode 0 inside Fog but TOK_OFF behind it. The
// closing brace must therefore restore the outer state.
TEST(ShaderScanner, BlocksKnowTheirOwnWords)
{
    // Mask letters add up as R 8, G 4, B 2 and A 1, so RGB is 8 + 4 + 2 = 14. The longest match
    // decides: `0` is a mask but `0.5` a number. `Texture alpha` with one space is a single
    // source, value 5; with two spaces it falls apart into Texture, value 1, and an identifier.
    ExpectTokens({
        {"ColorMask RGB", {Token(TOK_COLORMASK), Token(TOK_VAL_COLORMASK, 14)}},
        {"ColorMask A", {Token(TOK_COLORMASK), Token(TOK_VAL_COLORMASK, 1)}},
        {"ColorMask 0", {Token(TOK_COLORMASK), Token(TOK_VAL_COLORMASK, 0)}},
        {"ColorMask rgba Blend", {Token(TOK_COLORMASK), Token(TOK_VAL_COLORMASK, 15), Token(TOK_BLEND)}},
        {"ColorMask Red", {Token(TOK_COLORMASK), Token(TOK_IDENTIFIER, "Red")}},
        {"ColorMask 0.5", {Token(TOK_COLORMASK), Number(0.5f)}},
        {"Fog { Mode Global }",
         {Token(TOK_FOG), Token('{'), Token(TOK_MODE), Token(TOK_VAL_FOGMODE, -1), Token('}')}},
        {"Fog { Off } Off",
         {Token(TOK_FOG), Token('{'), Token(TOK_VAL_FOGMODE, 0), Token('}'), Token(TOK_OFF)}},
        {"Fog { Color (1, 0.5, 0, 1) Range 0, 100 Density 0.1 Exp2 }",
         {Token(TOK_FOG),
          Token('{'),
          Token(TOK_COLOR),
          Token('('),
          Number(1),
          Token(','),
          Number(0.5f),
          Token(','),
          Number(0),
          Token(','),
          Number(1),
          Token(')'),
          Token(TOK_RANGE),
          Number(0),
          Token(','),
          Number(100),
          Token(TOK_DENSITY),
          Number(0.1f),
          Token(TOK_VAL_FOGMODE, 3),
          Token('}')}},
        {"Stencil { Pass Keep ZFailBack IncrWrap Comp Always } Pass",
         {Token(TOK_STENCIL), Token('{'), Token(TOK_STENCILPASS), Token(TOK_VAL_STENCILOP, 0),
          Token(TOK_ZFAILBACK), Token(TOK_VAL_STENCILOP, 6), Token(TOK_COMP), Token(TOK_VAL_CMPFUNC, 8),
          Token('}'), Token(TOK_PASS)}},
        {"SetTexture [_MainTex] { combine Texture alpha }",
         {Token(TOK_SETTEXTURE), Token(TOK_BRACKETED, "_MainTex"), Token('{'), Token(TOK_COMBINE),
          Token(TOK_VAL_COMBSRC, 5), Token('}')}},
        {"SetTexture [_MainTex] { combine Texture  alpha }",
         {Token(TOK_SETTEXTURE), Token(TOK_BRACKETED, "_MainTex"), Token('{'), Token(TOK_COMBINE),
          Token(TOK_VAL_COMBSRC, 1), Token(TOK_IDENTIFIER, "alpha"), Token('}')}},
        {"SetTexture [_T] { Combine One - Previous Double, Constant lerp(Primary) Texture }",
         {Token(TOK_SETTEXTURE), Token(TOK_BRACKETED, "_T"), Token('{'), Token(TOK_COMBINE), Token(TOK_ONE),
          Token('-'), Token(TOK_VAL_COMBSRC, 0), Token(TOK_DOUBLE), Token(','), Token(TOK_VAL_COMBSRC, 2),
          Token(TOK_LERP), Token('('), Token(TOK_VAL_COMBSRC, 3), Token(')'), Token(TOK_VAL_COMBSRC, 1),
          Token('}')}},
        {"SetTexture [_T] { TexGen CubeReflect Matrix [_M] }",
         {Token(TOK_SETTEXTURE), Token(TOK_BRACKETED, "_T"), Token('{'), Token(TOK_TEXGEN),
          Token(TOK_VAL_TEXGEN, 4), Token(TOK_MATRIX), Token(TOK_BRACKETED, "_M"), Token('}')}},
        // Comparisons end the comparison state, "Off" and property references do not.
        {"ZTest Off SetTexture", {Token(TOK_ZTEST), Token(TOK_OFF), Token(TOK_IDENTIFIER, "SetTexture")}},
        {"ZTest LEqual SetTexture", {Token(TOK_ZTEST), Token(TOK_VAL_CMPFUNC, 4), Token(TOK_SETTEXTURE)}},
        {"Bind \"Color\", Color",
         {Token(TOK_BIND), Token(TOK_STRING, "Color"), Token(','), Token(TOK_VAL_BINDTARGET, 2)}},
        {"Bind \"t\", ATTR15 Color",
         {Token(TOK_BIND), Token(TOK_STRING, "t"), Token(','), Token(TOK_VAL_BINDTARGET, 28),
          Token(TOK_COLOR)}},
        // After SetTexture, "Bind" does not enter the binding state.
        {"SetTexture [_T] Bind \"v\" Vertex",
         {Token(TOK_SETTEXTURE), Token(TOK_BRACKETED, "_T"), Token(TOK_BIND), Token(TOK_STRING, "v"),
          Token(TOK_IDENTIFIER, "Vertex")}},
        // Everything before a colour-material mode is skipped.
        {"ColorMaterial x { AmbientAndDiffuse Emission",
         {Token(TOK_COLORMATERIAL), Token(TOK_VAL_COLORMATERIAL, 2), Token(TOK_EMISSION)}},
    });
}

TEST(ShaderScanner, LiteralsAndWhatIsSkipped)
{
    ExpectTokens({
        {"[My Prop (x)]", {Token(TOK_BRACKETED, "My Prop (x)")}},
        {"[_A, b.c #2]", {Token(TOK_BRACKETED, "_A, b.c #2")}},
        {"[1x]", {Token('['), Number(1), Token(TOK_IDENTIFIER, "x"), Token(']')}},
        {"[a-b]",
         {Token('['), Token(TOK_IDENTIFIER, "a"), Token('-'), Token(TOK_IDENTIFIER, "b"), Token(']')}},
        {"1.5.3", {Number(1.5f), Number(0.3f)}},
        {"-.5 12. -3 - .", {Number(-0.5f), Number(12), Number(-3), Token('-'), Token('.')}},
        {"\"a b\" \"\"", {Token(TOK_STRING, "a b"), Token(TOK_STRING, "")}},
        {"\"open", {Token('"'), Token(TOK_IDENTIFIER, "open")}},
        {"/* a /* b */ c */ d", {Token(TOK_IDENTIFIER, "d")}},
        // "*/*" closes one level; the "*" after it opens nothing.
        {"/* a /* b */* c */ d", {Token(TOK_IDENTIFIER, "d")}},
        {"/***/ e /**** f ***/ g", {Token(TOK_IDENTIFIER, "e"), Token(TOK_IDENTIFIER, "g")}},
        {"a // b */ c\r\nd", {Token(TOK_IDENTIFIER, "a"), Token(TOK_IDENTIFIER, "d")}},
        {"~ = + * \t;", {Token('~'), Token('='), Token('+'), Token('*'), Token(';')}},
    });
    // "~" is code 126; a byte above 127 is a code of its own.
    ScannedText scan("~\xE9");
    EXPECT_EQ(ShaderKitLex(), 126);
    // Characters are returned as unsigned codes; read through a signed char, this byte would come
    // out as -23 instead of 233.
    EXPECT_EQ(ShaderKitLex(), 0xE9);
    EXPECT_EQ(ShaderKitLex(), 0);
}

// The state outlives the end of the text, so it can still be read after All(). A property
// reference does not leave the mask state: `ColorMask [_Mask]` ends in kScanColorMask, and it
// takes the following Pass to return the scanner to the initial state.
TEST(ShaderScanner, StatesChangeOnlyWhereTheirKeywordsSayAndSurviveTheEnd)
{
    struct StateCase
    {
        const char* text;
        ScannerState state;
    };
    const StateCase cases[] = {
        {"Fog { Mode Global }", kScanInitial},
        {"Fog {", kScanFog},
        {"ZTest [_ZTest]", kScanCompare},
        {"ColorMask [_Mask]", kScanColorMask},
        {"ColorMask [_Mask] Pass", kScanInitial},
        {"_MainTex (\"Base\", 2D) = \"white\"", kScanTexture},
        {"SetTexture [_T] { TexGen", kScanTexGen},
        {"SetTexture [_T] { TexGen SphereMap", kScanTexture},
        {"Stencil { }", kScanInitial},
        {"ColorMaterial", kScanColorMaterial},
    };
    for (const StateCase& stateCase : cases)
    {
        ScannedText scan(stateCase.text);
        scan.All();
        EXPECT_EQ(GetScannerState(), stateCase.state) << stateCase.text;
        EXPECT_EQ(ShaderKitLex(), 0) << stateCase.text;
    }
}

TEST(ShaderScanner, LineEndsDirectivesAndStringsSetTheLine)
{
    const std::vector<std::pair<std::string, Tokens>> cases = {
        {"#line 12\nX", {Token(TOK_IDENTIFIER, "X") + " @12"}},
        {"#line\nX", {Token(TOK_IDENTIFIER, "X") + " @0"}},
        // Spaces anywhere among the digits; a "\r\n" that ends the directive is one end.
        {"#LINE 4 2\r\nX", {Token(TOK_IDENTIFIER, "X") + " @42"}},
        {"a\r\nb\n\rc\rd\ne",
         {Token(TOK_IDENTIFIER, "a") + " @1", Token(TOK_IDENTIFIER, "b") + " @2",
          Token(TOK_IDENTIFIER, "c") + " @3", Token(TOK_IDENTIFIER, "d") + " @4",
          Token(TOK_IDENTIFIER, "e") + " @5"}},
        {"\"a\nb\r\nc\" d", {Token(TOK_STRING, "a\nb\r\nc") + " @3", Token(TOK_IDENTIFIER, "d") + " @3"}},
        {"/* \r\n\n */ x", {Token(TOK_IDENTIFIER, "x") + " @3"}},
        {"ColorMaterial \n\r\n Emission",
         {Token(TOK_COLORMATERIAL) + " @1", Token(TOK_VAL_COLORMATERIAL, 1) + " @3"}},
        // The end of the input ends the directive without a message.
        {"X\n#line 7", {Token(TOK_IDENTIFIER, "X") + " @1"}},
        // The line saturates instead of overflowing.
        {"#line 99999999999999\nX\nY",
         {Token(TOK_IDENTIFIER, "X") + " @2147483647", Token(TOK_IDENTIFIER, "Y") + " @2147483647"}},
    };
    for (const auto& [text, tokens] : cases)
    {
        ScannedText scan(text);
        EXPECT_EQ(scan.All(true), tokens) << text;
        EXPECT_TRUE(scan.Errors().GetEntries().empty()) << text;
    }
}

TEST(ShaderScanner, WarningAndErrorDirectivesReportAndScanningGoesOn)
{
    struct DirectiveCase
    {
        const char* text;
        Tokens tokens;
        // Expected message, line and a flag that is true for #warning and false for #error and for
        // parse errors.
        std::vector<ErrorEntry> entries;
    };
    const DirectiveCase cases[] = {
        {"#warning  uses old syntax\r\nX",
         {Token(TOK_IDENTIFIER, "X") + " @2"},
         {{"uses old syntax", 1, true}}},
        {"A\n#warning\tsoon\nX",
         {Token(TOK_IDENTIFIER, "A") + " @1", Token(TOK_IDENTIFIER, "X") + " @3"},
         {{"soon", 2, true}}},
        {"#error stop here \nX", {Token(TOK_IDENTIFIER, "X") + " @2"}, {{"stop here ", 1, false}}},
        {"#warning", {}, {{"Parse error: #warning not terminated", 1, false}}},
        {"#warning  \nX", {}, {{"Parse error: #warning not terminated", 1, false}}},
        {"\n#error stop", {}, {{"Parse error: #error not terminated", 2, false}}},
        {"x /* y\n",
         {Token(TOK_IDENTIFIER, "x") + " @1"},
         {{"Parse error: Block comment not closed (EOF in comment)", 2, false}}},
    };
    for (const DirectiveCase& directiveCase : cases)
    {
        ScannedText scan(directiveCase.text);
        EXPECT_EQ(scan.All(true), directiveCase.tokens) << directiveCase.text;
        EXPECT_EQ(EntriesOf(scan.Errors()), directiveCase.entries) << directiveCase.text;
        // A scan error ends the input for good.
        EXPECT_EQ(ShaderKitLex(), 0);
    }
}

// Unlike a scan error, a zero byte stops the scanner for one call: the 0 stands for that byte, and
// the next call goes on with `b`.
TEST(ShaderScanner, AZeroByteReadsAsTheEndOfTheInput)
{
    // The length is passed because the constructor without it would stop at the zero byte and hold
    // just `a`.
    const std::string text("a\0b", 3);
    ScannedText scan(text);
    EXPECT_EQ(scan.Next(), Token(TOK_IDENTIFIER, "a"));
    EXPECT_EQ(ShaderKitLex(), 0);
    EXPECT_EQ(scan.Next(), Token(TOK_IDENTIFIER, "b"));
    EXPECT_EQ(ShaderKitLex(), 0);
}
} // namespace

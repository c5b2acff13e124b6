/*
 * Adds fog to a pair of GLSL programs by editing their source text. The vertex text gains
 * declarations and, after the statement that mentions gl_Position, a fog factor; the fragment text
 * gains matching declarations and writes its colour to a local that is blended with the fog at the
 * end of main. Everything is found by text search, not parsing, so the first gl_Position and the
 * last closing brace decide where code lands. Separate helpers answer questions about varying
 * limits and array uniforms.
 */
#include "Runtime/Graphics/Shaders/ShaderFogPatch.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

namespace
{
constexpr core::string_view kLocalColor = "_patchFragColor";
// Fragment outputs in the order they are preferred.
constexpr core::string_view kOutputNames[] = {"gl_FragData[0]", "gl_FragColor", "_glesFragData[0]",
                                              "_glesFragColor"};
// From this version on the texts declare varyings with in and out.
constexpr int kFirstInOutVersion = 150;

bool IsBlank(char c)
{
    // Codes 9 to 13 run from tab to carriage return, so line ends count as blanks.
    return (c >= 9 && c <= 13) || c == ' ';
}

bool IsIdentifierChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

size_t SkipBlanks(core::string_view text, size_t at)
{
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    return at;
}

// Names, types and the in/out choice must pair with FragmentDeclarations, or the two programs will
// not link. The per-vertex form needs the fog colour here because the vertex program premultiplies
// it; the other form leaves the colour to the fragment program.
const char* VertexDeclarations(bool perVertex, bool inOut)
{
    if (perVertex)
        return inOut ? "uniform highp vec4 _vexel_FogParams;\nuniform lowp vec4 _vexel_FogColor;\n"
                       "out lowp vec4 _vexel_FogColorPreMul;\nout lowp vec4 _vexel_FogVar;\n"
                     : "uniform highp vec4 _vexel_FogParams;\nuniform lowp vec4 _vexel_FogColor;\n"
                       "varying lowp vec4 _vexel_FogColorPreMul;\nvarying lowp vec4 _vexel_FogVar;\n";
    return inOut ? "uniform highp vec4 _vexel_FogParams;\nout lowp float _vexel_FogVar;\n"
                 : "uniform highp vec4 _vexel_FogParams;\nvarying lowp float _vexel_FogVar;\n";
}

const char* FragmentDeclarations(bool perVertex, bool inOut)
{
    if (perVertex)
        return inOut ? "in lowp vec4 _vexel_FogColorPreMul;\nin lowp vec4 _vexel_FogVar;\n"
                     : "varying lowp vec4 _vexel_FogColorPreMul;\nvarying lowp vec4 _vexel_FogVar;\n";
    return inOut ? "uniform lowp vec4 _vexel_FogColor;\nin lowp float _vexel_FogVar;\n"
                 : "uniform lowp vec4 _vexel_FogColor;\nvarying lowp float _vexel_FogVar;\n";
}

// The vertex program's fog factor for `fogMode`; empty for a mode without fog.
core::string FogComputation(int fogMode, bool perVertex)
{
    core::string code;
    if (fogMode == 2)
        code = "  float _patchFog = _vexel_FogParams.y * gl_Position.z;\n";
    else if (fogMode == 3)
        code =
            "  float _patchFog = _vexel_FogParams.x * gl_Position.z;\n  _patchFog = _patchFog * _patchFog;\n";
    else if (fogMode != 1)
        return code;
    // The factor is the share of the surface's own colour that remains. In mode 1, with z = -0.01
    // and w = 1 in the parameters, a position z of 25 gives 0.75, so a quarter is fog.
    const char* factor = fogMode == 1
                             ? "clamp (_vexel_FogParams.z * gl_Position.z + _vexel_FogParams.w, 0.0, 1.0)"
                             : "clamp (exp2(-_patchFog), 0.0, 1.0)";
    if (perVertex)
    {
        code += "  _vexel_FogVar = vec4(";
        code += factor;
        // Alpha is forced to 1 after the splat, which makes the premultiplied fog's alpha 0: the
        // fragment's multiply and add then leaves its alpha unchanged. A factor of 0.75 gives
        // (0.75, 0.75, 0.75, 1) and a quarter of the fog's rgb.
        code += "); _vexel_FogVar.a = 1.0;\n  _vexel_FogColorPreMul = _vexel_FogColor * "
                "(vec4(1.0)-_vexel_FogVar);\n";
    }
    else
    {
        code += "  _vexel_FogVar = ";
        code += factor;
        code += ";\n";
    }
    return code;
}

// The position of the word "main" that names a function (followed by blanks and '('), or
// npos. A plain search would take "remain" or "mainColor".
size_t FindMainFunction(core::string_view text)
{
    for (size_t at = text.find("main"); at != core::string_view::npos; at = text.find("main", at + 1))
    {
        if (at > 0 && IsIdentifierChar(text[at - 1]))
            continue;
        const size_t next = SkipBlanks(text, at + 4);
        if (next < text.size() && text[next] == '(')
            return at;
    }
    return core::string_view::npos;
}

// Redirects the output into a local and writes the fogged result back at the end of main. False
// means no known output or no usable main body was found; the text may already be changed by then.
bool PatchFragmentOutput(core::string& fragment, bool perVertex)
{
    core::string_view output;
    for (core::string_view name : kOutputNames)
    {
        if (fragment.find(name) != core::string::npos)
        {
            output = name;
            break;
        }
    }
    if (output.empty())
        return false;

    const size_t mainAt = FindMainFunction(fragment);
    const size_t brace = mainAt == core::string::npos ? mainAt : fragment.find('{', mainAt);
    if (brace == core::string::npos)
        return false;
    constexpr core::string_view kLocalDeclaration = "\nlowp vec4 _patchFragColor;\n";
    const size_t bodyStart = brace + 1;
    fragment.insert(bodyStart, kLocalDeclaration);
    // Starting inside the body keeps earlier declarations or defines of the output under their own
    // name.
    ReplaceAllFrom(fragment, output, kLocalColor, bodyStart + kLocalDeclaration.size());

    // Right before the body's closing brace: one character earlier would split a last
    // statement written "...;}" from its ';'.
    const size_t closing = fragment.rfind('}');
    if (closing == core::string::npos || closing < bodyStart)
        return false;
    core::string assignment = perVertex ? core::string("\n  ")
                                        : core::string("\n  _patchFragColor.rgb = mix (_vexel_FogColor.rgb, "
                                                       "_patchFragColor.rgb, _vexel_FogVar); ");
    // Built and inserted after the replacement, since this one use of the real output name must
    // survive it.
    assignment += output;
    assignment +=
        perVertex ? " = _patchFragColor * _vexel_FogVar + _vexel_FogColorPreMul;\n" : " = _patchFragColor;\n";
    fragment.insert(closing, assignment);
    return true;
}
} // namespace

// Gives 0 unless the first non-blank text is a version directive. "#version 300 es" gives 300, as
// atoi stops at the blank.
int GetGLSLVersion(core::string_view text)
{
    size_t at = SkipBlanks(text, 0);
    if (at >= text.size() || text[at] != '#')
        return 0;
    at = SkipBlanks(text, at + 1);
    constexpr core::string_view kVersion = "version";
    if (text.substr(at, kVersion.size()) != kVersion)
        return 0;
    at = SkipBlanks(text, at + kVersion.size());
    // atoi over a bounded copy: the view need not end in a NUL.
    char digits[16] = {};
    const size_t count = std::min(text.size() - at, sizeof(digits) - 1);
    std::memcpy(digits, text.data() + at, count);
    return std::atoi(digits);
}

// Skips leading blanks and whole directive lines, because GLSL wants the version directive ahead
// of any declaration. Returns the text's size when nothing else follows.
size_t FindGLSLCodeStart(core::string_view text)
{
    size_t at = 0;
    while (at < text.size())
    {
        const char c = text[at];
        if (c == '#')
        {
            while (at < text.size() && text[at] != '\n' && text[at] != '\r')
                ++at;
        }
        else if (IsBlank(c))
            ++at;
        else
            break;
    }
    return at;
}

// Moves `position` behind the next semicolon and the line ends after it. False when that reaches
// the end of the text, so there is no code left to insert before.
bool SkipPastStatement(core::string_view text, size_t& position)
{
    const size_t semicolon = text.find(';', position);
    position = semicolon == core::string_view::npos ? text.size() : semicolon + 1;
    while (position < text.size() && (text[position] == '\n' || text[position] == '\r'))
        ++position;
    return position < text.size();
}

void ReplaceAllFrom(core::string& text, core::string_view from, core::string_view to, size_t start)
{
    if (from.empty())
        return;
    // The search resumes behind the inserted text, so a `to` that contains `from` cannot loop
    // forever.
    for (size_t at = text.find(from, start); at != core::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Edits both texts in place, and the declarations go in before the checks that can fail, so after
// false neither text is still the original.
bool PatchFogIntoGLSLProgram(core::string& vertexText, core::string& fragmentText, int fogMode,
                             bool perVertexForm)
{
    const size_t vertexStart = FindGLSLCodeStart(vertexText);
    const size_t fragmentStart = FindGLSLCodeStart(fragmentText);
    // One version decides the syntax of both texts, and it is read before the insertions.
    const int version = GetGLSLVersion(perVertexForm ? vertexText : fragmentText);
    const bool inOut = version >= kFirstInOutVersion;
    vertexText.insert(vertexStart, VertexDeclarations(perVertexForm, inOut));
    fragmentText.insert(fragmentStart, FragmentDeclarations(perVertexForm, inOut));

    // Searched only now because the inserted declarations shift every later offset. The fog code
    // reads gl_Position.z, so it has to follow the assignment.
    size_t position = vertexText.find("gl_Position");
    if (position == core::string::npos || !SkipPastStatement(vertexText, position))
        return false;
    vertexText.insert(position, FogComputation(fogMode, perVertexForm));
    return PatchFragmentOutput(fragmentText, perVertexForm);
}

bool FogVaryingsFit(core::string_view vertexText)
{
    constexpr core::string_view kVarying = "varying ";
    int declared = 0;
    for (size_t at = vertexText.find(kVarying); at != core::string_view::npos;
         at = vertexText.find(kVarying, at + kVarying.size() - 1))
        ++declared;
    // The 2 stands for the varyings the per-vertex form adds: with a limit of 8, six declared ones
    // fit and seven do not. Only the "varying" keyword is counted, not "out".
    return declared + 2 <= GetGraphicsCaps().maxVaryingVectors;
}

bool IsGLSLArrayUniform(const char* name, size_t length, int size, bool* endsWithIndex)
{
    // Needs at least one character before "[0]". A one-element array reported as "_Weights[0]"
    // with size 1 is thus still an array, which size alone would miss.
    const bool indexed = length >= 4 && std::memcmp(name + length - 3, "[0]", 3) == 0;
    if (endsWithIndex != nullptr)
        *endsWithIndex = indexed;
    return size > 1 || indexed;
}

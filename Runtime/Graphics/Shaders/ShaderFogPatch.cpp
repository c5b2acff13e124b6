#include "Runtime/Graphics/Shaders/ShaderFogPatch.h"

#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

namespace
{
constexpr core::string_view kPositionAssignment = "gl_Position =";

const char* FogFactorCode(int fogMode)
{
    switch (fogMode)
    {
    case 1:
        return "    _vexel_FogVar = clamp(_vexel_FogParams.z * gl_Position.z + _vexel_FogParams.w, 0.0, "
               "1.0);\n";
    case 2:
        return "    _vexel_FogVar = clamp(exp2(-_vexel_FogParams.y * gl_Position.z), 0.0, 1.0);\n";
    case 3:
        return "    { float _f = _vexel_FogParams.x * gl_Position.z;\n"
               "      _vexel_FogVar = clamp(exp2(-_f * _f), 0.0, 1.0); }\n";
    default:
        return nullptr;
    }
}

// The first line break after `from`, or the end.
size_t LineEnd(core::string_view text, size_t from)
{
    const size_t end = text.find('\n', from);
    return end == core::string_view::npos ? text.size() : end + 1;
}

// Where declarations may go: after the leading run of white space and preprocessor lines.
size_t DeclarationPoint(core::string_view text)
{
    size_t at = 0;
    while (at < text.size())
    {
        const char c = text[at];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
            ++at;
        else if (c == '#')
            at = LineEnd(text, at);
        else
            break;
    }
    return at;
}
} // namespace

bool PatchShaderFogGLES(core::string& vertexText, core::string& fragmentText, int fogMode,
                        bool roomForVaryings)
{
    const char* factor = FogFactorCode(fogMode);
    const size_t position = vertexText.find(kPositionAssignment);
    const size_t statementEnd = position == core::string::npos ? position : vertexText.find(';', position);
    const size_t mainEnd = fragmentText.rfind('}');
    if (factor == nullptr || !roomForVaryings || statementEnd == core::string::npos ||
        mainEnd == core::string::npos)
        return false;

    core::string vertex = vertexText;
    vertex.insert(statementEnd + 1, core::string("\n") + factor);
    vertex.insert(DeclarationPoint(vertex),
                  "uniform highp vec4 _vexel_FogParams;\nvarying lowp float _vexel_FogVar;\n");

    core::string fragment = fragmentText;
    fragment.insert(mainEnd,
                    "    gl_FragColor.rgb = mix(_vexel_FogColor.rgb, gl_FragColor.rgb, _vexel_FogVar);\n");
    fragment.insert(DeclarationPoint(fragment),
                    "uniform lowp vec4 _vexel_FogColor;\nvarying lowp float _vexel_FogVar;\n");

    vertexText = std::move(vertex);
    fragmentText = std::move(fragment);
    return true;
}

bool HasRoomForFogVaryings(core::string_view vertexText)
{
    int declared = 0;
    for (size_t at = vertexText.find("varying "); at != core::string_view::npos;
         at = vertexText.find("varying ", at + 1))
        ++declared;
    return GetGraphicsCaps().maxVaryingVectors >= declared + 2;
}

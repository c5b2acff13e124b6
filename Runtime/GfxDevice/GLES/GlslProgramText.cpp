/*
 * Splits one GLSL text into a vertex and a fragment shader by plain substring search, and puts a
 * default precision line into a fragment text. The split cuts the VERTEX block and then the
 * FRAGMENT block out of a working copy; what is left is the shared text, which then goes in front
 * of both sections. Nothing is kept between calls.
 */
#include "Runtime/GfxDevice/GLES/GlslProgramText.h"

namespace
{
constexpr core::string_view kIfdef = "#ifdef ";
constexpr core::string_view kIf = "#if";
constexpr core::string_view kEndif = "#endif";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
} // namespace

core::string ExtractShaderSection(core::string_view text, core::string_view name, core::string* rest)
{
    core::string directive(kIfdef);
    directive.append(name.data(), name.size());
    const size_t start = text.find(directive);
    if (start == core::string_view::npos)
        return core::string();
    const size_t bodyStart = start + directive.size();
    size_t at = bodyStart;
    int depth = 1;
    // `depth` counts the open if-directives, so an inner "#endif" does not end the section. "#if"
    // also matches "#ifdef" and "#ifndef" but not "#endif": with one nested "#if" the depth goes
    // 1, 2, 1, 0.
    while (true)
    {
        const size_t endif = text.find(kEndif, at);
        if (endif == core::string_view::npos)
            return core::string();
        const size_t nestedIf = text.find(kIf, at);
        if (nestedIf != core::string_view::npos && nestedIf < endif)
        {
            ++depth;
            at = nestedIf + 1;
            continue;
        }
        if (--depth == 0)
        {
            // Taken before `rest` is written: `text` may be a view of it.
            core::string section(text.substr(bodyStart, endif - bodyStart));
            if (rest != nullptr)
            {
                const size_t after = endif + kEndif.size() + 1;
                core::string remaining(text.substr(0, start));
                if (after < text.size())
                    remaining.append(text.data() + after, text.size() - after);
                *rest = std::move(remaining);
            }
            return section;
        }
        at = endif + 1;
    }
}

GlslProgramTexts SplitGlslProgramText(core::string_view text)
{
    core::string rest(text);
    GlslProgramTexts texts;
    // An absent block leaves its section empty, so that shader becomes the shared text alone.
    texts.vertex = ExtractShaderSection(rest, "VERTEX", &rest);
    texts.fragment = ExtractShaderSection(rest, "FRAGMENT", &rest);
    texts.vertex.insert(0, rest);
    texts.fragment.insert(0, rest);
    return texts;
}

core::string InsertFragmentPrecision(core::string_view fragment, bool highp)
{
    size_t split = 0;
    while (split < fragment.size())
    {
        if (IsBlank(fragment[split]))
            ++split;
        else if (fragment[split] == '#')
        {
            // Stops at the line end, not past it; the blank branch takes the line feed on the next
            // turn.
            const size_t lineEnd = fragment.find_first_of("\n\r", split);
            split = lineEnd == core::string_view::npos ? fragment.size() : lineEnd;
        }
        else
            break;
    }
    core::string result(fragment.substr(0, split));
    result += highp ? "precision highp float;\n" : "precision mediump float;\n";
    result.append(fragment.data() + split, fragment.size() - split);
    return result;
}

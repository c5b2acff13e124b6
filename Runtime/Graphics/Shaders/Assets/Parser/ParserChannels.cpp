/*
 * Keeps the table of vertex sources per input and checks pairs against fixed rules. Add writes one
 * binding, after Validate when asked; Merge lays another table over this one, whose entries win.
 * For inputs 1 to 28 the source, the input's bit and the source's bit are written together, so new
 * binding code must update all three.
 */
#include "Runtime/Graphics/Shaders/Assets/Parser/ParserChannels.h"

#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Graphics/Shaders/ParseErrors.h"

namespace ShaderKit
{
namespace
{
constexpr int32_t kInputPosition = 1;
constexpr int32_t kInputColor = 2;
constexpr int32_t kInputNormal = 3;
constexpr int32_t kFirstTexCoordInput = 4;
constexpr int32_t kLastTexCoordInput = 12;
constexpr int32_t kFirstAttributeInput = 13;
constexpr int32_t kLastAttributeInput = 28;

constexpr int32_t kSourceVertex = 0;
constexpr int32_t kSourceNormal = 1;
constexpr int32_t kSourceColor = 2;
constexpr int32_t kSourceTexCoord = 3;
constexpr int32_t kSourceTangent = 5;

// Input 0 and inputs 13 to 28 take any source value. The others are tied: sources 3 to 5 may feed
// any of inputs 4 to 12, so (5, 6) passes and (5, 3) does not.
bool IsValidPair(int32_t source, int32_t input)
{
    if (input == 0 || (input >= kFirstAttributeInput && input <= kLastAttributeInput))
        return true;
    switch (source)
    {
    case kSourceVertex:
        return input == kInputPosition;
    case kSourceNormal:
        return input == kInputNormal;
    case kSourceColor:
        return input == kInputColor;
    default:
        return source >= kSourceTexCoord && source <= kSourceTangent && input >= kFirstTexCoordInput &&
               input <= kLastTexCoordInput;
    }
}

void SetUsedSource(uint32_t& mask, int32_t source)
{
    // A shift by a negative count or by 32 and more is undefined, so source -1 leaves the mask
    // alone.
    if (source >= 0 && source < 32)
        mask |= 1u << source;
}
} // namespace

ParserChannels::ParserChannels()
{
    // Merge reads -1 as unbound; 0 would mean the vertex source.
    for (int32_t& source : sources)
        source = -1;
}

bool ParserChannels::Validate(int32_t source, int32_t input, ParseErrors& errors)
{
    if (IsValidPair(source, input))
        return true;
    ReportError(errors, Format("Invalid channel binding (%d to %d)", source, input), 0, false, false);
    return false;
}

void ParserChannels::Add(int32_t source, int32_t input, bool validate, ParseErrors& errors)
{
    if (validate && !Validate(source, input, errors))
        return;
    if (input > 0 && input < kParserChannelInputCount)
    {
        // Binding an input again replaces its source, while the earlier source's bit in
        // `usedSources` stays set.
        sources[input] = source;
        boundInputs |= 1u << input;
    }
    SetUsedSource(usedSources, source);
}

void ParserChannels::Merge(const ParserChannels& other)
{
    for (int input = 0; input < kParserChannelInputCount; ++input)
    {
        const int32_t source = other.sources[input];
        if (source == -1)
            continue;
        if (input != 0)
        {
            sources[input] = source;
            boundInputs |= 1u << input;
        }
        SetUsedSource(usedSources, source);
    }
}
} // namespace ShaderKit

#pragma once

// The vertex channel bindings a shader text writes ("BindChannels" blocks of passes, "Bind"
// lines of sub-programs): for each vertex input 0 to 28 (0 none, 1 position, 2 colour,
// 3 normal, 4 texture coordinate, 5 to 12 texture coordinates 0 to 7, 13 to 28 generic
// attributes 0 to 15) the source channel feeding it (0 vertex, 1 normal, 2 colour,
// 3 texcoord, 4 texcoord1, 5 tangent; -1 none or unknown). Main thread.

#include <cstdint>

class ParseErrors;

namespace ShaderKit
{
constexpr int kParserChannelInputCount = 29;

struct ParserChannels
{
    ParserChannels();

    // Whether source `source` may feed input `input`; otherwise "Invalid channel binding
    // (%d to %d)" goes into `errors` (line 0).
    static bool Validate(int32_t source, int32_t input, ParseErrors& errors);
    // Binds `source` to `input` (input 0 only marks the source used); with `validate`, an
    // invalid pair is reported and left out.
    void Add(int32_t source, int32_t input, bool validate, ParseErrors& errors);
    // Takes over every binding of `other`.
    void Merge(const ParserChannels& other);

    int32_t sources[kParserChannelInputCount];
    // Bit i set when input i was bound.
    uint32_t boundInputs = 0;
    // Bit s set when source s was bound.
    uint32_t usedSources = 0;
};
} // namespace ShaderKit

#pragma once

// Which vertex channel feeds each shader input of a GPU program. Shader inputs are the
// targets of the vertex-input convention: 1 position, 2 colour, 3 normal, 4 unused, 5 the
// first texture coordinates, 6 and up the further ones. A channel feeding its standard input
// (position 1, normal 3, colour 2, first texture coordinates 5, second 6, tangent 7) is a
// direct pair; a map of direct pairs only lets a draw bind its streams as they are.
// Shader passes pass the map to vertex-buffer draws by address, so it must outlive them.

#include <cstdint>

#include "Runtime/GfxDevice/VertexStreams.h"

constexpr int kShaderInputCount = 29;
constexpr uint8_t kNoVertexChannel = 255;
// The input the position feeds; a draw without it cannot be batched.
constexpr int kShaderInputPosition = 1;

// Packed to 2 bytes: 38 bytes is the size batching copies and programs share.
#pragma pack(push, 2)
class VertexChannelMap
{
public:
    // Bit t set when shader input t is fed.
    uint32_t targetMask = 0;
    // Bit c set when vertex channel c is read.
    uint32_t channelMask = 0;
    uint8_t channelOfTarget[kShaderInputCount];
    bool directMapping = true;

    VertexChannelMap();

    // Channel `channel` (0-5) feeds input `input` (0-28); input 0 only marks the channel read
    // and is never a direct pair.
    void Bind(int channel, int input);
    // Input `input` is fed no more; the channel stays marked read.
    void Unbind(int input);
    // Both masks and every entry; directMapping follows from them.
    bool operator==(const VertexChannelMap& other) const;
};
#pragma pack(pop)
static_assert(sizeof(VertexChannelMap) == 38);

// The channel of a shader pass's input name ("VERTEX", "NORMAL", "COLOR", "TEXCOORD",
// "TEXCOORD1", "TANGENT", in any case), -1 for any other.
int VertexChannelFromName(const char* name);

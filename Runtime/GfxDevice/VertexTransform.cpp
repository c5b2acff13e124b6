#include "Runtime/GfxDevice/VertexTransform.h"

#include "Runtime/Core/Math/VertexTransformKernels.h"

namespace
{
constexpr uint32_t Bit(int channel)
{
    return 1u << channel;
}
constexpr uint32_t kCopiedChannels =
    Bit(kShaderChannelColor) | Bit(kShaderChannelTexCoord0) | Bit(kShaderChannelTexCoord1);
constexpr uint32_t kSpriteChannels =
    Bit(kShaderChannelVertex) | Bit(kShaderChannelColor) | Bit(kShaderChannelTexCoord0);
} // namespace

bool TransformVertexRange(const VertexUploadRecord& data, uint32_t firstVertex, uint32_t vertexCount,
                          const Matrix4x4f& matrix, uint32_t channelMask, void* destination)
{
    const ChannelInfo& position = data.channels[kShaderChannelVertex];
    if ((channelMask & Bit(kShaderChannelVertex)) == 0 || position.dimension == 0 || data.data == nullptr ||
        (channelMask >> kVertexChannelCount) != 0)
        return false;
    const bool normals = (channelMask & Bit(kShaderChannelNormal)) != 0;
    const bool tangents = (channelMask & Bit(kShaderChannelTangent)) != 0;
    if (tangents && !normals)
        return false;
    int copyOffset = -1;
    int copyBytes = 0;
    for (int channel = 0; channel < kVertexChannelCount; ++channel)
    {
        const ChannelInfo& info = data.channels[channel];
        if ((channelMask & Bit(channel)) == 0)
            continue;
        if (info.dimension == 0 || info.stream != position.stream)
            return false;
        if ((kCopiedChannels & Bit(channel)) == 0)
            continue;
        if (copyOffset < 0)
            copyOffset = info.offset;
        else if (info.offset != copyOffset + copyBytes)
            return false;
        copyBytes += GetVertexChannelSize(channel);
    }
    if (normals && data.channels[kShaderChannelNormal].offset != position.offset + 12)
        return false;
    const StreamInfo& stream = data.streams[position.stream];
    const uint64_t streamEnd = stream.offset + uint64_t(firstVertex + uint64_t(vertexCount)) * stream.stride;
    if (streamEnd > data.dataSize)
        return false;
    if (vertexCount == 0)
        return true;

    const uint8_t* base = data.data + stream.offset + size_t(firstVertex) * stream.stride;
    const uint8_t* positions = base + position.offset;
    const int group = tangents ? 2 : normals ? 1 : 0;
    const TransformVerticesFunc transform =
        TransformVerticesTable[group * kTransformVerticesCopyVariants + copyBytes / 4];
    transform(positions, positions + size_t(vertexCount) * stream.stride,
              copyOffset < 0 ? base : base + copyOffset, matrix, destination, stream.stride,
              base + data.channels[kShaderChannelTangent].offset);
    return true;
}

TransformSpriteVerticesFunc SpriteVertexRoutineForChannels(uint32_t channelMask)
{
    if (channelMask == kSpriteChannels)
        return TransformSpriteVertexRoutines[kSpritePosColorUV];
    if (channelMask == (kSpriteChannels | Bit(kShaderChannelNormal)))
        return TransformSpriteVertexRoutines[kSpritePosNormalColorUV];
    if (channelMask == (kSpriteChannels | Bit(kShaderChannelNormal) | Bit(kShaderChannelTangent)))
        return TransformSpriteVertexRoutines[kSpritePosNormalColorUVTangent];
    return nullptr;
}

bool TransformSpriteVertexRange(const SpriteVertex* vertices, uint32_t vertexCount, const Matrix4x4f& matrix,
                                uint32_t channelMask, ColorRGBA32 color, void* destination)
{
    const TransformSpriteVerticesFunc transform = SpriteVertexRoutineForChannels(channelMask);
    if (transform == nullptr)
        return false;
    if (vertexCount != 0)
        transform(vertices, vertices + vertexCount, matrix, destination, color.rgba);
    return true;
}

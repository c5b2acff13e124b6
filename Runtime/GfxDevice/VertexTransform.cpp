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

VertexTransformPlan PlanVertexTransform(const ChannelInfo (&channels)[kVertexChannelCount],
                                        uint32_t channelMask)
{
    VertexTransformPlan plan;
    const ChannelInfo& position = channels[kShaderChannelVertex];
    if ((channelMask & Bit(kShaderChannelVertex)) == 0 || position.dimension == 0 ||
        (channelMask >> kVertexChannelCount) != 0)
        return plan;
    const bool normals = (channelMask & Bit(kShaderChannelNormal)) != 0;
    const bool tangents = (channelMask & Bit(kShaderChannelTangent)) != 0;
    if (tangents && !normals)
        return plan;
    int copyOffset = -1;
    int copyBytes = 0;
    for (int channel = 0; channel < kVertexChannelCount; ++channel)
    {
        const ChannelInfo& info = channels[channel];
        if ((channelMask & Bit(channel)) == 0)
            continue;
        if (info.dimension == 0 || info.stream != position.stream)
            return plan;
        if ((kCopiedChannels & Bit(channel)) == 0)
            continue;
        if (copyOffset < 0)
            copyOffset = info.offset;
        else if (info.offset != copyOffset + copyBytes)
            return plan;
        copyBytes += GetVertexChannelSize(channel);
    }
    if (normals && channels[kShaderChannelNormal].offset != position.offset + 12)
        return plan;
    const int group = tangents ? 2 : normals ? 1 : 0;
    plan.transform = TransformVerticesTable[group * kTransformVerticesCopyVariants + copyBytes / 4];
    plan.stream = position.stream;
    plan.positionOffset = position.offset;
    plan.copyOffset = copyOffset < 0 ? 0u : uint32_t(copyOffset);
    plan.tangentOffset = channels[kShaderChannelTangent].offset;
    return plan;
}

bool TransformVertexRange(const VertexUploadRecord& data, uint32_t firstVertex, uint32_t vertexCount,
                          const Matrix4x4f& matrix, uint32_t channelMask, void* destination)
{
    return TransformVertexRange(data, PlanVertexTransform(data.channels, channelMask), firstVertex,
                                vertexCount, matrix, destination);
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

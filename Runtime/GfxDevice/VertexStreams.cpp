#include "Runtime/GfxDevice/VertexStreams.h"

#include <cstring>

namespace
{
constexpr int32_t kChannelSizes[kVertexChannelCount] = {12, 12, 4, 8, 8, 16};
constexpr int32_t kChannelDimensions[kVertexChannelCount] = {3, 3, 1, 2, 2, 4};
constexpr int32_t kColorFormatBytes = 2;
} // namespace

int32_t GetVertexChannelSize(int channel)
{
    return kChannelSizes[channel];
}

int32_t GetVertexChannelDimension(int channel)
{
    return kChannelDimensions[channel];
}

int32_t GetVertexChannelFormat(int channel)
{
    return channel == kShaderChannelColor ? kColorFormatBytes : 0;
}

int32_t GetVertexStride(uint32_t channelMask)
{
    int32_t stride = 0;
    for (int channel = 0; channel < kVertexChannelCount; ++channel)
    {
        if (channelMask & (1u << channel))
            stride += kChannelSizes[channel];
    }
    return stride;
}

void CopyVertexStreamData(const VertexUploadRecord& source, void* destination, int stream)
{
    if (source.data == nullptr)
        return;
    const StreamInfo& info = source.streams[stream];
    std::memcpy(destination, source.data + info.offset, size_t(info.stride) * source.vertexCount);
}

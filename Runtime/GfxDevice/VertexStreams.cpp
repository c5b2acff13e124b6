#include "Runtime/GfxDevice/VertexStreams.h"

#include <cstring>

void CopyVertexStreamData(const VertexUploadRecord& source, void* destination, int stream)
{
    if (source.data == nullptr)
        return;
    const StreamInfo& info = source.streams[stream];
    std::memcpy(destination, source.data + info.offset, size_t(info.stride) * source.vertexCount);
}

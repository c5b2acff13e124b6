/*
 * Holds the selected streams of a vertex upload in one aligned CPU block. LayOutCopy fixes
 * channels, stream offsets and total size; CopyVertexDataToBuffer then provides a block of that
 * size and fills it stream by stream. Mapping and the address and offset queries rely on this
 * layout, so they describe the record laid out last. Unloading frees the block but leaves the
 * layout, data size and vertex count as they were.
 */
#include "Runtime/GfxDevice/BufferedVBO.h"

#include "Runtime/Core/Memory/Allocation.h"

namespace
{
constexpr size_t kStreamAlignment = 16;
constexpr size_t kCopySlack = 16;
constexpr size_t kCopyAlignment = 32;
} // namespace

BufferedVBO::~BufferedVBO()
{
    FreeVertexData();
}

void BufferedVBO::FreeVertexData()
{
    // Uploads of static data from the caller's record free a copy that was never made: the
    // allocator's way with null is not free.
    if (m_VertexData != nullptr)
        VEXEL_FREE(kMemVertexData, m_VertexData);
    // Null tells mapping and the address query that there is no copy. The zero size makes the next
    // CopyVertexDataToBuffer allocate, since it asks for at least the 16 slack bytes.
    m_VertexData = nullptr;
    m_AllocatedSize = 0;
}

bool BufferedVBO::LayOutCopy(const VertexUploadRecord& data, uint32_t modes)
{
    for (int channel = 0; channel < kVertexChannelCount; ++channel)
        m_Channels[channel] = data.channels[channel];
    size_t length = 0;
    bool inPlace = data.data != nullptr;
    for (int stream = 0; stream < kVertexStreamCount; ++stream)
    {
        const StreamInfo& source = data.streams[stream];
        // A stream left out gets an empty record and adds nothing to the length, so the streams
        // kept close up.
        if ((modes & (1u << m_StreamModes[stream])) == 0 || source.channelMask == 0)
        {
            m_SourceStreams[stream] = StreamInfo();
            continue;
        }
        m_SourceStreams[stream] = source;
        m_SourceStreams[stream].offset = static_cast<uint32_t>(length);
        const size_t bytes = size_t(source.stride) * data.vertexCount;
        // One stream at a different offset in the source is enough to rule out using the caller's
        // data as it stands.
        inPlace = inPlace && source.offset == length;
        // Rounds the end up to a multiple of 16, where the next stream starts: three vertices of
        // stride 12 take 36 bytes, so it starts at 48.
        length = (bytes + length + kStreamAlignment - 1) & ~(kStreamAlignment - 1);
    }
    m_VertexDataSize = static_cast<uint32_t>(length);
    m_VertexCount = data.vertexCount;
    // An upload reads the whole size, the last stream's padding included.
    return inPlace && length <= data.dataSize;
}

void BufferedVBO::CopyVertexDataToBuffer(const VertexUploadRecord& data, uint32_t modes)
{
    LayOutCopy(data, modes);
    const size_t length = m_VertexDataSize;
    // Any other size, smaller ones included, replaces the block, and pointers handed out by an
    // earlier mapping or address query then no longer hold.
    if (length + kCopySlack != m_AllocatedSize)
    {
        FreeVertexData();
        m_VertexData =
            static_cast<uint8_t*>(VEXEL_MALLOC_ALIGNED(kMemVertexData, length + kCopySlack, kCopyAlignment));
        m_AllocatedSize = length + kCopySlack;
    }
    for (int stream = 0; stream < kVertexStreamCount; ++stream)
    {
        if (m_SourceStreams[stream].channelMask != 0)
            CopyVertexStreamData(data, m_VertexData + m_SourceStreams[stream].offset, stream);
    }
}

bool BufferedVBO::MapVertexStream(VertexStreamMapping& out, int stream)
{
    // The index is checked first because it selects the entry in m_StreamModes.
    if (!IsStreamIndex(stream) || m_StreamModes[stream] == kStreamModeStatic || m_VertexData == nullptr)
        return false;
    const StreamInfo& info = m_SourceStreams[stream];
    // Points into the copy itself, so writes land there directly; the pointer is good only as long
    // as the block.
    out.data = m_VertexData + info.offset;
    out.channelMask = info.channelMask;
    out.stride = info.stride;
    out.vertexCount = m_VertexCount;
    m_StreamMapped[stream] = true;
    return true;
}

void BufferedVBO::UnmapVertexStream(int stream)
{
    if (IsStreamIndex(stream))
        m_StreamMapped[stream] = false;
}

void BufferedVBO::UnloadSourceVertices()
{
    FreeVertexData();
}

void BufferedVBO::GetChannelAddresses(void* addresses[kVertexChannelCount],
                                      uint32_t strides[kVertexChannelCount]) const
{
    for (int channel = 0; channel < kVertexChannelCount; ++channel)
    {
        const ChannelInfo& info = m_Channels[channel];
        if (info.dimension == 0 || m_VertexData == nullptr)
        {
            addresses[channel] = nullptr;
            strides[channel] = 0;
            continue;
        }
        const StreamInfo& stream = m_SourceStreams[info.stream];
        addresses[channel] = m_VertexData + stream.offset + info.offset;
        strides[channel] = stream.stride;
    }
}

void BufferedVBO::GetChannelOffsets(uint32_t offsets[kVertexChannelCount],
                                    uint32_t strides[kVertexChannelCount]) const
{
    for (int channel = 0; channel < kVertexChannelCount; ++channel)
    {
        const ChannelInfo& info = m_Channels[channel];
        // Absent channels are not skipped here, so the remainder brings a stream number past the
        // last stream back into the table.
        const StreamInfo& stream = m_SourceStreams[info.stream % kVertexStreamCount];
        offsets[channel] = stream.offset + info.offset;
        strides[channel] = stream.stride;
    }
}

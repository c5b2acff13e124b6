/*
 * Owns a mesh's vertex buffer and the description of how channels are interleaved in it. A resize
 * first computes the new layout, then decides whether the old buffer can stay, must grow or has to
 * be converted into a new one through CopyVertexChannels. Writers then fill single channels by
 * stride, taking positions, where possible, in a pass that also yields their bounding box. That
 * box is valid only while its flag is set, so code that changes the layout or the positions here
 * clears the flag.
 */
#include "Runtime/Graphics/Meshes/VertexData.h"

#include <cstring>
#include <utility>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Graphics/Meshes/PositionBounds.h"

namespace
{

// Bytes per component, indexed by the component format, so the order must follow the format's
// numbering.
constexpr int kFormatSizes[kComponentFormatCount] = {4, 2, 4, 1};

// Rounds up to the next multiple of 16: 120 becomes 128, and 128 stays.
uint32_t AlignTo16(uint64_t value)
{
    return static_cast<uint32_t>((value + 15) & ~uint64_t(15));
}
} // namespace

const StreamsLayout kSingleStreamLayout = {{kAllVertexChannelsMask, 0, 0, 0}};
// 0x23 is bits 0, 1 and 5, and 0x1c is bits 2, 3 and 4. At full precision that makes one stream of
// 12 + 12 + 16 = 40 bytes a vertex and one of 4 + 8 + 8 = 20.
const StreamsLayout kTwoStreamLayout = {{0x23, 0x1c, 0, 0}};
const ChannelsLayout kFullPrecisionChannelsLayout = {{{kFormatFloat32, 3},
                                                      {kFormatFloat32, 3},
                                                      {kFormatPackedColor, 1},
                                                      {kFormatFloat32, 2},
                                                      {kFormatFloat32, 2},
                                                      {kFormatFloat32, 4}}};
// Channel 1 has four halves where the full layout has three floats: 8 bytes instead of 6 keep the
// channels after it on 4-byte boundaries. With all channels in one stream a vertex takes 40 bytes,
// against 60 at full precision.
const ChannelsLayout kHalfPrecisionChannelsLayout = {{{kFormatFloat32, 3},
                                                      {kFormatFloat16, 4},
                                                      {kFormatPackedColor, 1},
                                                      {kFormatFloat16, 2},
                                                      {kFormatFloat16, 2},
                                                      {kFormatFloat16, 4}}};
// Four bytes for channel 1 keep the same 4-byte alignment; a vertex with all channels takes 32
// bytes.
const ChannelsLayout kByteNormalsChannelsLayout = {{{kFormatFloat32, 3},
                                                    {kFormatByte, 4},
                                                    {kFormatPackedColor, 1},
                                                    {kFormatFloat16, 2},
                                                    {kFormatFloat16, 2},
                                                    {kFormatByte, 4}}};

// An unknown format has size 0, so a channel of that format takes no room in a vertex.
int GetVertexFormatSize(uint8_t format)
{
    return format < kComponentFormatCount ? kFormatSizes[format] : 0;
}

VertexData::~VertexData()
{
    FreeData();
}

// Only the buffer and its box are dropped; the layout and the vertex count stay. A later Resize
// finds a null buffer and allocates a new one.
void VertexData::FreeData()
{
    FreeWithLabel(m_Data, kMemVertexData);
    m_Data = nullptr;
    m_Capacity = 0;
    m_HasPositionBounds = false;
}

// Needs m_DataSize set by BuildLayout, and overwrites m_Data without freeing it: a caller with an
// old buffer must hold on to that pointer, as Resize does.
void VertexData::AllocateData()
{
    m_Capacity = m_DataSize + kBufferSlack;
    m_Data = static_cast<uint8_t*>(
        AllocateWithLabelOptions(m_Capacity, kBufferAlignment, kMemVertexData, 0, __FILE__, __LINE__));
}

uint32_t VertexData::GetChannelSize(int channel) const
{
    const ChannelInfo& info = m_Channels[channel];
    return static_cast<uint32_t>(GetVertexFormatSize(info.format)) * info.dimension;
}

// Computes the layout only and doesn't touch the buffer, so until Resize has dealt with the memory
// the description and the bytes may disagree. Channels lie in each stream in rising index. A
// channel that is asked for but in none of the stream masks is left out of m_CurrentChannels.
void VertexData::BuildLayout(uint32_t channelMask, uint32_t vertexCount, const StreamsLayout& streams,
                             const ChannelsLayout& channels)
{
    m_CurrentChannels = 0;
    m_VertexCount = vertexCount;
    m_VertexSize = 0;
    m_HasPositionBounds = false;
    uint64_t offset = 0;
    for (int s = 0; s < kVertexStreamCount; ++s)
    {
        StreamInfo& stream = m_Streams[s];
        stream = StreamInfo{};
        stream.channelMask = streams.channelMasks[s] & channelMask;
        if (stream.channelMask == 0)
            continue;
        m_CurrentChannels |= stream.channelMask;
        uint32_t stride = 0;
        for (int c = 0; c < kVertexChannelCount; ++c)
        {
            if ((stream.channelMask & (1u << c)) == 0)
                continue;
            const ChannelFormat& form = channels.channels[c];
            m_Channels[c] = ChannelInfo{static_cast<uint8_t>(s), static_cast<uint8_t>(stride), form.format,
                                        form.dimension};
            stride += static_cast<uint32_t>(GetVertexFormatSize(form.format)) * form.dimension;
        }
        stream.stride = static_cast<uint8_t>(stride);
        // Each stream starts on a 16-byte boundary. Three vertices in streams of 40 and 20 bytes:
        // the first ends at 120, the second starts at 128 and ends at 188, which becomes
        // m_DataSize.
        stream.offset = AlignTo16(offset);
        offset = uint64_t(stream.offset) + uint64_t(stride) * vertexCount;
        m_VertexSize += stride;
    }
    // Clears what an earlier layout left behind: a dimension of 0 is how ChannelsMatchLayout
    // recognises an absent channel, and stale entries would also upset the comparison in Resize.
    for (int c = 0; c < kVertexChannelCount; ++c)
    {
        if ((m_CurrentChannels & (1u << c)) == 0)
            m_Channels[c] = ChannelInfo{};
    }
    if (offset > uint64_t(UINT32_MAX) - kBufferSlack)
    {
        ErrorString(Format("Vertex data of %u vertices would take %llu bytes, more than a vertex buffer can "
                           "hold; the vertex data is left empty",
                           vertexCount, static_cast<unsigned long long>(offset)));
        // With no channels and no vertices the offset stays 0, so this call can't come back here;
        // it leaves m_DataSize at 0.
        BuildLayout(0, 0, streams, channels);
        return;
    }
    m_DataSize = static_cast<uint32_t>(offset);
}

// Keeps the values of channels present both before and after, for as many vertices as both sizes
// have. Added vertices and new channels are not initialised here; the caller has to write them.
void VertexData::Resize(uint32_t vertexCount, uint32_t channelMask, const StreamsLayout& streams,
                        const ChannelsLayout& channels)
{
    // Copies are needed because BuildLayout overwrites both arrays, while the conversion below
    // still has to read the old buffer by its old layout.
    ChannelInfo oldChannels[kVertexChannelCount];
    StreamInfo oldStreams[kVertexStreamCount];
    std::memcpy(oldChannels, m_Channels, sizeof(oldChannels));
    std::memcpy(oldStreams, m_Streams, sizeof(oldStreams));
    const uint32_t oldMask = m_CurrentChannels;
    const uint32_t oldCount = m_VertexCount;
    uint8_t* oldData = m_Data;

    BuildLayout(channelMask, vertexCount, streams, channels);

    // A buffer that holds the new layout is kept (a mesh rebuilt each frame at the same or a
    // smaller size asks for no memory); it only grows.
    const bool fits = oldData != nullptr && m_DataSize + kBufferSlack <= m_Capacity;
    // Stream offsets are part of the comparison. A single stream starts at 0 whatever the vertex
    // count, so a mere change of count passes and the bytes already lie where they should; with
    // two streams a new count usually moves the second, and the data has to be copied.
    if (oldData != nullptr && std::memcmp(oldChannels, m_Channels, sizeof(oldChannels)) == 0 &&
        std::memcmp(oldStreams, m_Streams, sizeof(oldStreams)) == 0)
    {
        if (!fits)
        {
            m_Capacity = m_DataSize + kBufferSlack;
            m_Data = static_cast<uint8_t*>(ReallocateWithLabel(oldData, m_Capacity, kBufferAlignment,
                                                               kMemVertexData, 0, __FILE__, __LINE__));
        }
        return;
    }
    // Nothing to carry over into the new layout: the old buffer serves if large enough.
    if (fits && (oldCount == 0 || vertexCount == 0 || (m_CurrentChannels & oldMask) == 0))
        return;
    // Reached even when the old buffer is large enough: converting in place would overwrite old
    // vertices before they were read.
    AllocateData();
    if (oldData != nullptr)
    {
        // The smaller count keeps the copy inside both buffers, and the mask of common channels
        // keeps it off channels that one side lacks.
        CopyVertexChannels(vertexCount < oldCount ? vertexCount : oldCount, m_CurrentChannels & oldMask,
                           oldStreams, oldChannels, oldData, m_Streams, m_Channels, m_Data);
        FreeWithLabel(oldData, kMemVertexData);
    }
}

// Holds present channels only. If these masks are passed to Resize together with a further
// channel, that channel is dropped, as no stream names it.
StreamsLayout VertexData::GetStreamMasks() const
{
    StreamsLayout layout;
    for (int s = 0; s < kVertexStreamCount; ++s)
        layout.channelMasks[s] = m_Streams[s].channelMask;
    return layout;
}

ChannelsLayout VertexData::GetChannelFormats() const
{
    ChannelsLayout layout;
    for (int c = 0; c < kVertexChannelCount; ++c)
        layout.channels[c] = ChannelFormat{m_Channels[c].format, m_Channels[c].dimension};
    return layout;
}

// A subset is enough: a stream holding bits 0 and 1 fits a layout mask of 0x23, while one that
// also holds bit 2 does not.
bool VertexData::StreamsFitLayout(const StreamsLayout& streams) const
{
    for (int s = 0; s < kVertexStreamCount; ++s)
    {
        if ((m_Streams[s].channelMask & ~streams.channelMasks[s]) != 0)
            return false;
    }
    return true;
}

// Absent channels are skipped, so an empty layout matches any formats.
bool VertexData::ChannelsMatchLayout(const ChannelsLayout& channels) const
{
    for (int c = 0; c < kVertexChannelCount; ++c)
    {
        const ChannelInfo& info = m_Channels[c];
        if (info.dimension != 0 &&
            (info.format != channels.channels[c].format || info.dimension != channels.channels[c].dimension))
            return false;
    }
    return true;
}

// Exchanges the buffers' ownership without copying vertices. Each field has to be swapped: a
// capacity or layout left behind would describe the other object's buffer.
void VertexData::Swap(VertexData& other)
{
    std::swap(m_Channels, other.m_Channels);
    std::swap(m_Streams, other.m_Streams);
    std::swap(m_VertexSize, other.m_VertexSize);
    std::swap(m_Data, other.m_Data);
    std::swap(m_CurrentChannels, other.m_CurrentChannels);
    std::swap(m_VertexCount, other.m_VertexCount);
    std::swap(m_DataSize, other.m_DataSize);
    std::swap(m_Capacity, other.m_Capacity);
    std::swap(m_PositionBounds, other.m_PositionBounds);
    std::swap(m_HasPositionBounds, other.m_HasPositionBounds);
}

namespace
{
// Four elements a round through registers, so that the loads and stores of neighbouring
// elements overlap. The lines the stores only partly fill are left to the processor's own
// stream prefetch: asking for them as well (two requests a round, more than one a line)
// costs load slots and line requests of its own and made the pass slower, not faster.
template <size_t Size> void CopyToStride(const uint8_t* values, uint32_t count, uint8_t* out, uint32_t stride)
{
    uint32_t v = 0;
    for (; v + 4 <= count; v += 4, values += 4 * Size, out += 4 * size_t(stride))
    {
        uint8_t four[4][Size];
        std::memcpy(four, values, sizeof(four));
        for (size_t k = 0; k < 4; ++k)
            std::memcpy(out + k * stride, four[k], Size);
    }
    // The remainder of up to three elements: of 10, two rounds take 8 and this loop the last 2.
    for (; v < count; ++v, values += Size, out += stride)
        std::memcpy(out, values, Size);
}
} // namespace

// The values must be packed without gaps, already in the channel's own format, and number
// m_VertexCount; nothing is converted.
void VertexData::WriteChannel(int channel, const void* values)
{
    const StrideIterator<uint8_t> out = MakeStrideIterator<uint8_t>(channel);
    if (out.IsNull())
        return;
    // The stored box describes the positions about to be replaced.
    if (channel == kShaderChannelVertex)
        m_HasPositionBounds = false;
    const uint8_t* in = static_cast<const uint8_t*>(values);
    const uint32_t size = GetChannelSize(channel);
    switch (size)
    {
    case 4:
        CopyToStride<4>(in, m_VertexCount, out.pointer, out.stride);
        break;
    case 8:
        CopyToStride<8>(in, m_VertexCount, out.pointer, out.stride);
        break;
    case 12:
        CopyToStride<12>(in, m_VertexCount, out.pointer, out.stride);
        break;
    case 16:
        CopyToStride<16>(in, m_VertexCount, out.pointer, out.stride);
        break;
    default:
        for (uint32_t v = 0; v < m_VertexCount; ++v)
            std::memcpy(out.pointer + size_t(v) * out.stride, in + size_t(v) * size, size);
        break;
    }
}

void VertexData::WritePositions(const Vector3f* positions)
{
    // Cleared before the early returns, so that only the last path, which measures a new box,
    // leaves the flag set.
    m_HasPositionBounds = false;
    const StrideIterator<Vector3f> out = MakeStrideIterator<Vector3f>(kShaderChannelVertex);
    if (out.IsNull())
        return;
    if (GetChannelSize(kShaderChannelVertex) != sizeof(Vector3f))
    {
        for (uint32_t v = 0; v < m_VertexCount; ++v)
            out[v] = positions[v];
        return;
    }
    // Alone in their stream, positions are one block: a box of their own would cost a pass.
    if (out.stride < 16)
    {
        WriteChannel(kShaderChannelVertex, positions);
        return;
    }
    // Reached for 12-byte positions interleaved with other channels; the box comes out of the same
    // pass that stores them.
    m_PositionBounds = StorePositions(positions, m_VertexCount, out.pointer, out.stride);
    m_HasPositionBounds = true;
}

// The end is one stride past the channel's last element, meant for comparison and not for reading.
// For a channel at offset 12 with stride 60 and two vertices it is 132 bytes into the stream,
// although the stream's vertices end at 120.
const void* VertexData::MakeEnd(int channel) const
{
    const StrideIterator<uint8_t> begin = MakeStrideIterator<uint8_t>(channel);
    return begin.IsNull() ? nullptr : begin.pointer + size_t(begin.stride) * m_VertexCount;
}

// The destination must have been resized to its layout beforehand; its buffer is written, never
// allocated here.
void CopyVertexDataChannels(uint32_t vertexCount, uint32_t channelMask, const VertexData& source,
                            VertexData& destination)
{
    CopyVertexChannels(vertexCount, channelMask, source.GetStreams(), source.GetChannels(),
                       source.GetDataPtr(), destination.GetStreams(), destination.GetChannels(),
                       destination.GetDataPtr());
}

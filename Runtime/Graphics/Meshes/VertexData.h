#pragma once

// The per-vertex data of a mesh: up to six channels laid out in up to four interleaved
// streams inside one owned buffer. The layout (which stream holds a channel, at which
// offset, in which component format) is computed from a request of stream masks and
// channel formats; resizing keeps the data of the channels that stay. The buffer is 32-byte
// aligned with slack after the data, so vector loads of the last vertex stay inside it.
// One thread at a time: the thread that loads the mesh, else the main thread.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/GfxDevice/VertexStreams.h"
#include "Runtime/Serialize/SerializeTraits.h"

class BinaryReadTransfer;
class BinaryWriteTransfer;
class TypeTreeBuilder;

constexpr uint32_t kAllVertexChannelsMask = (1u << kVertexChannelCount) - 1;

// The form one component of a channel takes, as stored in ChannelInfo::format.
enum class ComponentFormat : uint8_t
{
    Float32 = 0,
    Float16 = 1,
    // One 32-bit colour, bytes r, g, b, a (dimension 1).
    PackedColor = 2,
    // An unsigned byte b standing for b / 255 x 2 - 1.
    Byte = 3,
};
constexpr int kComponentFormatCount = 4;
// The codes as ChannelInfo::format holds them.
constexpr uint8_t kFormatFloat32 = static_cast<uint8_t>(ComponentFormat::Float32);
constexpr uint8_t kFormatFloat16 = static_cast<uint8_t>(ComponentFormat::Float16);
constexpr uint8_t kFormatPackedColor = static_cast<uint8_t>(ComponentFormat::PackedColor);
constexpr uint8_t kFormatByte = static_cast<uint8_t>(ComponentFormat::Byte);

// Bytes of one component of the format code; 0 for a code outside the four formats.
int GetVertexFormatSize(uint8_t format);

// The channels each stream may hold.
struct StreamsLayout
{
    uint32_t channelMasks[kVertexStreamCount];
};

struct ChannelFormat
{
    uint8_t format;
    uint8_t dimension;
};

// The form each channel takes when present.
struct ChannelsLayout
{
    ChannelFormat channels[kVertexChannelCount];
};

extern const StreamsLayout kSingleStreamLayout;
// Position, normal and tangent in stream 0; colour and both texture coordinates in stream 1.
extern const StreamsLayout kTwoStreamLayout;
extern const ChannelsLayout kFullPrecisionChannelsLayout;
// Normals take four components in both reduced layouts.
extern const ChannelsLayout kHalfPrecisionChannelsLayout;
extern const ChannelsLayout kByteNormalsChannelsLayout;

// One channel in place: element i is at pointer + i x stride. The pointer is null for an
// absent channel (the stride is still its stream's). Reads assume the full-precision form.
template <class T> struct StrideIterator
{
    uint8_t* pointer = nullptr;
    uint32_t stride = 0;

    T& operator[](size_t index) const { return *reinterpret_cast<T*>(pointer + index * stride); }
    bool IsNull() const { return pointer == nullptr; }
};

class VertexData
{
public:
    // Slack after the data: the vectorised transforms load 16 bytes at the last position.
    static constexpr size_t kBufferSlack = 16;
    static constexpr size_t kBufferAlignment = 32;
    // The most vertices 16-bit indices reach; stored data with more is not trusted.
    static constexpr uint32_t kMaxVertexCount = 65536;

    VertexData() = default;
    ~VertexData();
    VertexData(const VertexData&) = delete;
    VertexData& operator=(const VertexData&) = delete;

    // Computes every layout field from the request; the buffer is not touched. Each used
    // stream starts at a multiple of 16; channels lie in index order within their stream. A
    // layout whose bytes would not fit a 32-bit size is refused with an error: the layout is
    // then the empty one (no vertices, no channels).
    void BuildLayout(uint32_t channelMask, uint32_t vertexCount, const StreamsLayout& streams,
                     const ChannelsLayout& channels);
    // The new layout with the buffer resized: in place when the layout is unchanged, else
    // the channels both layouts hold are copied for the vertices both counts hold.
    void Resize(uint32_t vertexCount, uint32_t channelMask, const StreamsLayout& streams,
                const ChannelsLayout& channels);

    StreamsLayout GetStreamMasks() const;
    ChannelsLayout GetChannelFormats() const;
    // Whether every stream's channels are allowed in that stream by the layout.
    bool StreamsFitLayout(const StreamsLayout& streams) const;
    // Whether every present channel has the layout's format and dimension.
    bool ChannelsMatchLayout(const ChannelsLayout& channels) const;

    void Swap(VertexData& other);

    const ChannelInfo& GetChannel(int channel) const { return m_Channels[channel]; }
    const StreamInfo& GetStream(int stream) const { return m_Streams[stream]; }
    const ChannelInfo* GetChannels() const { return m_Channels; }
    const StreamInfo* GetStreams() const { return m_Streams; }
    bool HasChannel(int channel) const { return m_Channels[channel].dimension != 0; }
    uint32_t GetChannelMask() const { return m_CurrentChannels; }
    uint32_t GetVertexCount() const { return m_VertexCount; }
    uint32_t GetVertexSize() const { return m_VertexSize; }
    uint32_t GetDataSize() const { return m_DataSize; }
    uint8_t* GetDataPtr() { return m_Data; }
    const uint8_t* GetDataPtr() const { return m_Data; }
    // Bytes one vertex of the channel takes (format size x dimension).
    uint32_t GetChannelSize(int channel) const;

    template <class T> StrideIterator<T> MakeStrideIterator(int channel) const;
    // One past the last element: pointer + stride x vertex count; null for an absent channel.
    const void* MakeEnd(int channel) const;
    StrideIterator<ColorRGBA32> MakeColorIterator() const
    {
        return MakeStrideIterator<ColorRGBA32>(kShaderChannelColor);
    }
    StrideIterator<Vector2f> MakeUVIterator(int channel) const
    {
        return MakeStrideIterator<Vector2f>(channel);
    }
    StrideIterator<Vector4f> MakeTangentIterator() const
    {
        return MakeStrideIterator<Vector4f>(kShaderChannelTangent);
    }
    const void* MakeColorEnd() const { return MakeEnd(kShaderChannelColor); }
    const void* MakeUVEnd(int channel) const { return MakeEnd(channel); }
    const void* MakeTangentEnd() const { return MakeEnd(kShaderChannelTangent); }
    const void* MakeVector3End(int channel) const { return MakeEnd(channel); }

    // Writes the vertex count's packed values of the channel's size into the channel; nothing
    // when it is absent.
    void WriteChannel(int channel, const void* values);
    // Writes the vertex count's positions (full precision) and, where the positions share
    // their stream with other channels, keeps their box as PositionBounds finds it over the
    // whole channel.
    void WritePositions(const Vector3f* positions);
    // That box while the positions are as WritePositions left them, else null. A new layout
    // or buffer forgets it; whoever writes positions in place forgets it too (the mesh does
    // when its position channel is marked dirty).
    const MinMaxAABB* GetWrittenPositionBounds() const
    {
        return m_HasPositionBounds ? &m_PositionBounds : nullptr;
    }
    void ForgetPositionBounds() { m_HasPositionBounds = false; }

    // Stored as "VertexData": m_CurrentChannels, m_VertexCount, m_Channels (6 ChannelInfo),
    // m_Streams (4 StreamInfo), m_DataSize (the buffer's bytes). Reading recomputes the
    // layout from the stored stream masks and channel formats; stored offsets, strides,
    // frequencies and divider operations are not used.
    DECLARE_SERIALIZE(VertexData)
    void TransferTypeTree(TypeTreeBuilder& transfer);
    void TransferWrite(BinaryWriteTransfer& transfer);
    // A stored layout with a format code above 3, a dimension above 4, a channel that is not
    // whole 32-bit words, channel bits beyond the six channels or fewer data bytes than the
    // layout needs is logged and read as empty vertex data.
    void TransferRead(BinaryReadTransfer& transfer);

    // Frees the buffer and keeps the layout: a mesh that is not readable gives its data up
    // once the device holds it. The data pointer is then null.
    void FreeData();

private:
    void AllocateData();

    ChannelInfo m_Channels[kVertexChannelCount] = {};
    StreamInfo m_Streams[kVertexStreamCount] = {};
    uint32_t m_VertexSize = 0;
    uint8_t* m_Data = nullptr;
    uint32_t m_CurrentChannels = 0;
    uint32_t m_VertexCount = 0;
    uint32_t m_DataSize = 0;
    // The buffer's bytes, at least m_DataSize + kBufferSlack while there is a buffer.
    uint32_t m_Capacity = 0;
    MinMaxAABB m_PositionBounds;
    bool m_HasPositionBounds = false;
};

template <class T> StrideIterator<T> VertexData::MakeStrideIterator(int channel) const
{
    const ChannelInfo& info = m_Channels[channel];
    const StreamInfo& stream = m_Streams[info.stream];
    StrideIterator<T> iterator;
    iterator.stride = stream.stride;
    if (info.dimension != 0 && m_Data != nullptr)
        iterator.pointer = m_Data + stream.offset + info.offset;
    return iterator;
}

template <class TransferFunction> void VertexData::Transfer(TransferFunction& transfer)
{
    if constexpr (TransferFunction::IsReading())
        TransferRead(transfer);
    else if constexpr (TransferFunction::IsWriting())
        TransferWrite(transfer);
    else if constexpr (!TransferFunction::IsRemapPPtrTransfer())
        TransferTypeTree(transfer);
}

// Copies and converts the channels of the mask for vertexCount vertices from one layout and
// buffer to another. Same formats copy (the smaller dimension; the rest of the destination
// is zeroed); Float16 and Byte convert to Float32 and back; any other pair logs "Unsupported
// conversion of vertex formats", zeroes that channel and still copies the others.
void CopyVertexChannels(uint32_t vertexCount, uint32_t channelMask, const StreamInfo* sourceStreams,
                        const ChannelInfo* sourceChannels, const uint8_t* source,
                        const StreamInfo* destinationStreams, const ChannelInfo* destinationChannels,
                        uint8_t* destination);
void CopyVertexDataChannels(uint32_t vertexCount, uint32_t channelMask, const VertexData& source,
                            VertexData& destination);

// The stored form of VertexData and its "ChannelInfo" and "StreamInfo" records.

#include <algorithm>
#include <cstring>
#include <iterator>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/Named/NamedObject.h"
#include "Runtime/Graphics/Meshes/VertexData.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeBuilder.h"

// The calls below set the order of the stored fields, so reordering them changes the stored form.
// VertexData::TransferRead takes only format and dimension from these records; BuildLayout works
// out stream and offset again from the stream masks.
VEXEL_VALUE_SERIALIZE_TRAITS(ChannelInfo, "ChannelInfo", 4)
{
    transfer.Transfer(data.stream, "stream", kMetaHideInEditor);
    transfer.Transfer(data.offset, "offset", kMetaHideInEditor);
    transfer.Transfer(data.format, "format", kMetaHideInEditor);
    transfer.Transfer(data.dimension, "dimension", kMetaHideInEditor);
}

// Stored in another order than in memory.
VEXEL_VALUE_SERIALIZE_TRAITS(StreamInfo, "StreamInfo", 12)
{
    // The channel mask is the one field here that steers the layout rebuilt on reading. Keep this
    // call order even though it differs from the struct, or stored data would be read into the
    // wrong fields.
    transfer.Transfer(data.channelMask, "channelMask", kMetaHideInEditor);
    transfer.Transfer(data.offset, "offset", kMetaHideInEditor);
    transfer.Transfer(data.stride, "stride", kMetaHideInEditor);
    transfer.Transfer(data.dividerOp, "dividerOp", kMetaHideInEditor);
    transfer.Transfer(data.frequency, "frequency", kMetaHideInEditor);
}

// TransferRead copies whole arrays of these records with memcpy. The sizes match the numbers given
// to the two traits above, so a field added to either struct stops the build here.
static_assert(sizeof(ChannelInfo) == 4 && sizeof(StreamInfo) == 12);

namespace
{
using ChannelArray = dynamic_array<ChannelInfo>;
using StreamArray = dynamic_array<StreamInfo>;

// The end of the last used stream, in 64 bits: what the layout needs of the buffer.
uint64_t RequiredDataSize(const VertexData& data)
{
    // A later used stream overwrites the end of an earlier one, which relies on streams lying in
    // index order. With 100 vertices, stream 0 at 0 with stride 24 ends at 2400, and stream 1 at
    // 2400 with stride 12 gives 3600. No used stream gives 0.
    uint64_t end = 0;
    for (int s = 0; s < kVertexStreamCount; ++s)
    {
        const StreamInfo& stream = data.GetStream(s);
        if (stream.channelMask != 0)
            end = uint64_t(stream.offset) + uint64_t(stream.stride) * data.GetVertexCount();
    }
    return end;
}

bool IsValidStoredLayout(uint32_t currentChannels, const ChannelArray& channels, const StreamArray& streams)
{
    // Bits from both sources are checked together because TransferRead builds from the stream
    // masks when they have any bits, and from the current channels otherwise.
    uint32_t mask = currentChannels;
    for (const StreamInfo& stream : streams)
        mask |= stream.channelMask;
    if ((mask & ~kAllVertexChannelsMask) != 0)
        return false;
    // Channels of whole 32-bit words keep every channel and stride 4-byte aligned, as the
    // engine's own layouts are.
    for (const ChannelInfo& channel : channels)
    {
        // Two Float16 components take 4 bytes and pass, three take 6 and fail. An absent channel
        // has dimension 0, takes 0 bytes and passes. The format test comes first, so an unknown
        // code is refused before its size is asked for.
        if (channel.format >= kComponentFormatCount || channel.dimension > 4 ||
            (GetVertexFormatSize(channel.format) * channel.dimension) % 4 != 0)
            return false;
    }
    return true;
}
} // namespace

void VertexData::TransferTypeTree(TypeTreeBuilder& transfer)
{
    // The arrays stay empty, since only their element type and name are described here. Names and
    // order have to match TransferWrite and TransferRead.
    ChannelArray channels(kMemDynamicArray);
    StreamArray streams(kMemDynamicArray);
    transfer.Transfer(m_CurrentChannels, "m_CurrentChannels", kMetaHideInEditor);
    transfer.Transfer(m_VertexCount, "m_VertexCount", kMetaHideInEditor);
    transfer.Transfer(channels, "m_Channels", kMetaHideInEditor);
    transfer.Transfer(streams, "m_Streams", kMetaHideInEditor);
    transfer.TransferTypelessDataHeader(&m_DataSize, "m_DataSize", kMetaHideInEditor);
}

void VertexData::TransferWrite(BinaryWriteTransfer& transfer)
{
    ChannelArray channels(kMemDynamicArray);
    StreamArray streams(kMemDynamicArray);
    channels.assign(m_Channels, m_Channels + kVertexChannelCount);
    streams.assign(m_Streams, m_Streams + kVertexStreamCount);
    transfer.Transfer(m_CurrentChannels, "m_CurrentChannels");
    transfer.Transfer(m_VertexCount, "m_VertexCount");
    transfer.Transfer(channels, "m_Channels");
    transfer.Transfer(streams, "m_Streams");
    // FreeData keeps the layout but drops the buffer, so the size written follows the buffer and
    // is 0 once it is gone.
    uint32_t dataSize = m_Data != nullptr ? m_DataSize : 0;
    transfer.TransferTypelessDataHeader(&dataSize);
    // An empty block (a compressed mesh's) has no buffer to copy from.
    if (dataSize != 0)
        transfer.TransferTypelessData(dataSize, m_Data);
    else
        transfer.Align();
}

void VertexData::TransferRead(BinaryReadTransfer& transfer)
{
    ChannelArray channels(kMemDynamicArray);
    StreamArray streams(kMemDynamicArray);
    transfer.Transfer(m_CurrentChannels, "m_CurrentChannels");
    transfer.Transfer(m_VertexCount, "m_VertexCount");
    transfer.Transfer(channels, "m_Channels");
    transfer.Transfer(streams, "m_Streams");
    // The test runs on the arrays as read, before anything is copied into the members. A count of
    // 65536 passes, 65537 does not.
    const bool validLayout =
        IsValidStoredLayout(m_CurrentChannels, channels, streams) && m_VertexCount <= kMaxVertexCount;
    if (channels.size() == kVertexChannelCount)
        std::memcpy(m_Channels, channels.data(), sizeof(m_Channels));
    // With another number of streams the masks become zero, which leads to the single-stream case
    // below.
    if (streams.size() == kVertexStreamCount)
        std::memcpy(m_Streams, streams.data(), sizeof(m_Streams));
    else
        std::fill(std::begin(m_Streams), std::end(m_Streams), StreamInfo{});

    // The masks are taken as a copy before BuildLayout, which rewrites the streams they come from.
    StreamsLayout streamMasks = GetStreamMasks();
    uint32_t mask = 0;
    for (uint32_t streamMask : streamMasks.channelMasks)
        mask |= streamMask;
    // There are three cases: a refused layout becomes empty, stream masks with bits are rebuilt
    // with the stored formats, and masks without bits put the current channels into one
    // full-precision stream.
    if (!validLayout)
        BuildLayout(0, 0, kSingleStreamLayout, kFullPrecisionChannelsLayout);
    else if (mask != 0)
        BuildLayout(mask, m_VertexCount, streamMasks, GetChannelFormats());
    else
        BuildLayout(m_CurrentChannels, m_VertexCount, kSingleStreamLayout, kFullPrecisionChannelsLayout);

    uint32_t storedSize = 0;
    transfer.TransferTypelessDataHeader(&storedSize);
    // The old buffer goes before the new size is set. The layout just built survives this call,
    // and the size check below depends on it.
    FreeData();
    if (!validLayout || storedSize < RequiredDataSize(*this))
    {
        ErrorString(
            "The stored vertex data does not fit its layout (unknown channel format or size, or too few "
            "data bytes); the mesh is loaded without vertices");
        // The block is passed over with no destination, so the refused path makes the same header
        // and block calls as the normal one.
        transfer.TransferTypelessData(storedSize, nullptr);
        // A valid layout with too few bytes still describes vertices at this point. Building the
        // empty layout keeps the vertex count from promising data that has no buffer.
        BuildLayout(0, 0, kSingleStreamLayout, kFullPrecisionChannelsLayout);
        return;
    }
    // The stored size replaces the one BuildLayout computed and may be larger: a layout needing
    // 3600 bytes accepts a block of 3616, and the buffer must hold all of it. It is set before
    // AllocateData, which takes no size argument.
    m_DataSize = storedSize;
    AllocateData();
    transfer.TransferTypelessData(m_DataSize, m_DataSize != 0 ? m_Data : nullptr);
}

// Copying and converting vertex channels between two layouts (VertexData.h).

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Graphics/Meshes/HalfFloat.h"
#include "Runtime/Graphics/Meshes/VertexData.h"

namespace
{

// A channel's walk: its first element and the stride to the next.
struct ChannelCursor
{
    const uint8_t* source;
    uint32_t sourceStride;
    uint8_t* destination;
    uint32_t destinationStride;
};

// Bytes is a compile-time constant, so each memcpy can become a plain move or two instead of a
// copy of variable length. Only the channel's own bytes are written; the other channels between
// two strides stay as they are.
template <size_t Bytes> void CopyFixed(const ChannelCursor& cursor, uint32_t vertexCount)
{
    for (uint32_t v = 0; v < vertexCount; ++v)
        std::memcpy(cursor.destination + size_t(v) * cursor.destinationStride,
                    cursor.source + size_t(v) * cursor.sourceStride, Bytes);
}

// Same format: the smaller dimension is copied, the rest of the destination zeroed.
void CopySameFormat(const ChannelCursor& cursor, uint32_t vertexCount, uint32_t copyBytes,
                    uint32_t destinationBytes)
{
    if (copyBytes == destinationBytes)
    {
        // A source with more components also lands here: three floats into two make copyBytes and
        // destinationBytes both 8, and the third is dropped. Other equal sizes, such as the 6
        // bytes of three halves, fall through to the loop below, where the memset has length 0.
        switch (copyBytes)
        {
        case 4:
            return CopyFixed<4>(cursor, vertexCount);
        case 8:
            return CopyFixed<8>(cursor, vertexCount);
        case 12:
            return CopyFixed<12>(cursor, vertexCount);
        case 16:
            return CopyFixed<16>(cursor, vertexCount);
        default:
            break;
        }
    }
    // Two floats into three copy 8 bytes and zero the last 4 of each vertex.
    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        uint8_t* destination = cursor.destination + size_t(v) * cursor.destinationStride;
        std::memcpy(destination, cursor.source + size_t(v) * cursor.sourceStride, copyBytes);
        std::memset(destination + copyBytes, 0, destinationBytes - copyBytes);
    }
}

// convert fills the first copyCount floats of a zeroed array, and destinationCount of them are
// stored, so three source components written to a four-component channel get a fourth of 0. Both
// counts must be at most 4, the size of the array.
template <class Convert>
void ConvertChannel(const ChannelCursor& cursor, uint32_t vertexCount, int copyCount, int destinationCount,
                    Convert convert)
{
    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        float values[4] = {};
        convert(cursor.source + size_t(v) * cursor.sourceStride, values, copyCount);
        std::memcpy(cursor.destination + size_t(v) * cursor.destinationStride, values,
                    size_t(destinationCount) * 4);
    }
}

// Maps -1 .. 1 onto 0 .. 255 and clamps what lies outside. 0 scales to 127.5 and rounds to 128,
// which reads back as about 0.004, so zero does not survive the round trip exactly.
uint8_t FloatToByte(float value)
{
    const float scaled = std::round((value + 1.0f) * 0.5f * 255.0f);
    // The negated comparison is also true for NaN, which therefore becomes 0 and never reaches the
    // cast, undefined for such a value.
    if (!(scaled > 0.0f))
        return 0;
    return scaled >= 255.0f ? 255 : static_cast<uint8_t>(scaled);
}

// Float32 into a reduced form: copyCount converted components, the rest zero.
template <class Component, class Convert>
void ReduceChannel(const ChannelCursor& cursor, uint32_t vertexCount, int copyCount, int destinationCount,
                   Convert convert)
{
    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        // Left uninitialised past copyCount, since the loop below reads no further. The memcpy
        // lets the source lie at any byte offset.
        float values[4];
        std::memcpy(values, cursor.source + size_t(v) * cursor.sourceStride, size_t(copyCount) * 4);
        Component out[4] = {};
        for (int i = 0; i < copyCount; ++i)
            out[i] = convert(values[i]);
        std::memcpy(cursor.destination + size_t(v) * cursor.destinationStride, out,
                    size_t(destinationCount) * sizeof(Component));
    }
}

void ZeroChannel(const ChannelCursor& cursor, uint32_t vertexCount, uint32_t destinationBytes)
{
    for (uint32_t v = 0; v < vertexCount; ++v)
        std::memset(cursor.destination + size_t(v) * cursor.destinationStride, 0, destinationBytes);
}

// False for a pair of formats there is no conversion between.
bool CopyChannel(const ChannelInfo& from, const ChannelInfo& to, const ChannelCursor& cursor,
                 uint32_t vertexCount)
{
    // The cap of 4 matches the local arrays of the converters. destinationCount is never below
    // copyCount, so whatever was converted is also stored.
    const int copyCount = std::min<int>(std::min<int>(from.dimension, to.dimension), 4);
    const int destinationCount = std::min<int>(to.dimension, 4);
    const uint32_t destinationBytes = uint32_t(GetVertexFormatSize(to.format)) * to.dimension;
    // Tested before the conversions because it is the one branch that carries formats without a
    // converter, packed colours among them.
    if (from.format == to.format)
    {
        CopySameFormat(cursor, vertexCount, uint32_t(GetVertexFormatSize(from.format)) * uint32_t(copyCount),
                       destinationBytes);
        return true;
    }
    if (to.format == kFormatFloat32 && from.format == kFormatFloat16)
    {
        ConvertHalfChannel(cursor.source, cursor.sourceStride, cursor.destination, cursor.destinationStride,
                           vertexCount, copyCount, destinationCount);
        return true;
    }
    // The inverse of FloatToByte's scaling: 0 gives -1 and 255 gives 1.
    if (to.format == kFormatFloat32 && from.format == kFormatByte)
    {
        ConvertChannel(cursor, vertexCount, copyCount, destinationCount,
                       [](const uint8_t* source, float* out, int n)
                       {
                           for (int i = 0; i < n; ++i)
                               out[i] = source[i] / 255.0f * 2.0f - 1.0f;
                       });
        return true;
    }
    if (from.format == kFormatFloat32 && to.format == kFormatFloat16)
    {
        ReduceChannel<uint16_t>(cursor, vertexCount, copyCount, destinationCount, &FloatToHalf);
        return true;
    }
    if (from.format == kFormatFloat32 && to.format == kFormatByte)
    {
        ReduceChannel<uint8_t>(cursor, vertexCount, copyCount, destinationCount, &FloatToByte);
        return true;
    }
    // The destination may be a freshly allocated buffer, so the channel is zeroed rather than left
    // with whatever the memory held.
    ZeroChannel(cursor, vertexCount, destinationBytes);
    return false;
}
// The channels of every destination stream that the mask covers whole and that the source
// holds as one stream of the same layout, copied stream by stream; answers those channels.
uint32_t CopyWholeStreams(uint32_t vertexCount, uint32_t channelMask, const StreamInfo* sourceStreams,
                          const ChannelInfo* sourceChannels, const uint8_t* source,
                          const StreamInfo* destinationStreams, const ChannelInfo* destinationChannels,
                          uint8_t* destination)
{
    uint32_t copied = 0;
    for (int s = 0; s < kVertexStreamCount; ++s)
    {
        const StreamInfo& to = destinationStreams[s];
        // A stream the mask covers only in part can't be copied as a block: that would overwrite
        // the channels the caller left out.
        if (to.channelMask == 0 || (channelMask & to.channelMask) != to.channelMask)
            continue;
        int sourceStream = -1;
        bool same = true;
        for (int c = 0; c < kVertexChannelCount && same; ++c)
        {
            if ((to.channelMask & (1u << c)) == 0)
                continue;
            const ChannelInfo& a = sourceChannels[c];
            const ChannelInfo& b = destinationChannels[c];
            // sourceStream is -1 until the first channel of the stream has been seen; from then on
            // the others must come from that same source stream.
            same = a.offset == b.offset && a.format == b.format && a.dimension == b.dimension &&
                   (sourceStream == -1 || sourceStream == a.stream);
            sourceStream = a.stream;
        }
        // A source stream with a further channel is refused even if the shared ones agree.
        // sourceStream is a valid index by now: the stream's mask is not zero, so the loop has met
        // a channel, and a mismatch ends the test at !same.
        if (!same || sourceStreams[sourceStream].channelMask != to.channelMask ||
            sourceStreams[sourceStream].stride != to.stride)
            continue;
        // The streams' own offsets may differ between the two layouts, as they depend on the
        // streams before them; only the bytes within a vertex have to agree.
        std::memcpy(destination + to.offset, source + sourceStreams[sourceStream].offset,
                    size_t(to.stride) * vertexCount);
        copied |= to.channelMask;
    }
    return copied;
}
} // namespace

// Whole streams go first as single blocks, and what is left of the mask is copied or converted
// channel by channel. The two buffers must not overlap, and both must hold vertexCount vertices in
// the layouts given. Channels outside the mask are not written.
void CopyVertexChannels(uint32_t vertexCount, uint32_t channelMask, const StreamInfo* sourceStreams,
                        const ChannelInfo* sourceChannels, const uint8_t* source,
                        const StreamInfo* destinationStreams, const ChannelInfo* destinationChannels,
                        uint8_t* destination)
{
    channelMask &= ~CopyWholeStreams(vertexCount, channelMask, sourceStreams, sourceChannels, source,
                                     destinationStreams, destinationChannels, destination);
    for (int c = 0; c < kVertexChannelCount; ++c)
    {
        if ((channelMask & (1u << c)) == 0)
            continue;
        const ChannelInfo& from = sourceChannels[c];
        const ChannelInfo& to = destinationChannels[c];
        const StreamInfo& fromStream = sourceStreams[from.stream];
        const StreamInfo& toStream = destinationStreams[to.stream];
        // With a stream at 128, a channel at 4 within it and a stride of 20, vertex v's element
        // lies at 132 + 20 * v.
        const ChannelCursor cursor{source + fromStream.offset + from.offset, fromStream.stride,
                                   destination + toStream.offset + to.offset, toStream.stride};
        // A failed pair is logged and the loop goes on, so one such channel doesn't keep the
        // others from being copied.
        if (!CopyChannel(from, to, cursor, vertexCount))
            ErrorString("Unsupported conversion of vertex formats");
    }
}

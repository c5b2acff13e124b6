#pragma once

// How vertex data is laid out for the device: up to six channels (position, normal, colour,
// two texture coordinates, tangent) spread over up to four interleaved streams.

#include <cstdint>

constexpr int kVertexChannelCount = 6;
constexpr int kVertexStreamCount = 4;

// Where one channel lives: its stream, its byte offset within a vertex of that stream, its
// component format and count.
struct ChannelInfo
{
    uint8_t stream = 0;
    uint8_t offset = 0;
    uint8_t format = 0;
    uint8_t dimension = 0;
};
static_assert(sizeof(ChannelInfo) == 4);

// The fixed channel numbering and each channel's size in bytes, component count and format
// code (0 float, 2 unsigned bytes), as meshes, buffers and channel maps use them.
enum VertexChannel : int32_t
{
    kShaderChannelVertex = 0,
    kShaderChannelNormal = 1,
    kShaderChannelColor = 2,
    kShaderChannelTexCoord0 = 3,
    kShaderChannelTexCoord1 = 4,
    kShaderChannelTangent = 5,
};
int32_t GetVertexChannelSize(int channel);
int32_t GetVertexChannelDimension(int channel);
int32_t GetVertexChannelFormat(int channel);
// The bytes of one interleaved vertex holding the channels of the mask (bit c for channel c).
int32_t GetVertexStride(uint32_t channelMask);

// One stream: the channels it holds (bit c for channel c), its byte offset in the data
// block, how often it advances, its vertex size in bytes and its divider operation.
struct StreamInfo
{
    uint32_t channelMask = 0;
    uint32_t offset = 0;
    uint16_t frequency = 0;
    uint8_t stride = 0;
    uint8_t dividerOp = 0;
};
static_assert(sizeof(StreamInfo) == 12);

// The vertex data a vertex buffer is updated with. `data` is null when the record carries
// no data; the record does not own it.
struct VertexUploadRecord
{
    ChannelInfo channels[kVertexChannelCount];
    StreamInfo streams[kVertexStreamCount];
    const uint8_t* data = nullptr;
    uint32_t dataSize = 0;
    uint32_t vertexCount = 0;
};

// Which vertex channel feeds each shader input; the GPU programs build it.
class VertexChannelMap;

// Copies stream `stream`'s bytes (its stride times the vertex count, from the stream's
// offset in the data block) to destination; nothing when the record carries no data. The
// stream's channel mask is not looked at: callers copy only streams that hold channels.
void CopyVertexStreamData(const VertexUploadRecord& source, void* destination, int stream);

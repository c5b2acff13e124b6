#pragma once

// Transforming vertices into a dynamic-batch chunk (the chunk holds the mask's channels
// interleaved in channel order): positions by the matrix, normals and tangents by its
// rotation part, the other channels copied. Over the vertex kernels of the core.

#include <cstdint>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Math/VertexTransformKernels.h"
#include "Runtime/GfxDevice/VertexStreams.h"

// A sprite's vertex, as sprites store it and the sprite writers read it (the stored form in
// Runtime/Graphics/Textures/Sprite.cpp keeps only the position).
struct SpriteVertex
{
    Vector3f pos;
    Vector2f uv;
};
static_assert(sizeof(SpriteVertex) == 20);

// Vertices [firstVertex, firstVertex + vertexCount) of `data`, the channels of channelMask,
// into `destination`. The mask's channels must sit in one stream with the normal right after
// the position and the colour and texture coordinates packed in channel order (a tangent
// needs a normal); false, writing nothing, for another layout or a range outside the data.
bool TransformVertexRange(const VertexUploadRecord& data, uint32_t firstVertex, uint32_t vertexCount,
                          const Matrix4x4f& matrix, uint32_t channelMask, void* destination);

// A vertex layout checked once for a channel mask: the kernel and the offsets its calls
// take. It depends only on the record's channel table and the mask, so a batch plans once
// for every mesh of one layout and transforms each range through the plan.
struct VertexTransformPlan
{
    // Null when the layout cannot be transformed.
    TransformVerticesFunc transform = nullptr;
    uint32_t stream = 0;
    uint32_t positionOffset = 0;
    uint32_t copyOffset = 0;
    uint32_t tangentOffset = 0;
};

// The plan of `channels` under channelMask; its transform is null for a layout
// TransformVertexRange refuses.
VertexTransformPlan PlanVertexTransform(const ChannelInfo (&channels)[kVertexChannelCount],
                                        uint32_t channelMask);

// TransformVertexRange through a plan made for data's channel table and the same mask. In
// line: a batch calls it once for each mesh.
inline bool TransformVertexRange(const VertexUploadRecord& data, const VertexTransformPlan& plan,
                                 uint32_t firstVertex, uint32_t vertexCount, const Matrix4x4f& matrix,
                                 void* destination)
{
    if (plan.transform == nullptr || data.data == nullptr)
        return false;
    const StreamInfo& stream = data.streams[plan.stream];
    const uint64_t streamEnd = stream.offset + uint64_t(firstVertex + uint64_t(vertexCount)) * stream.stride;
    if (streamEnd > data.dataSize)
        return false;
    if (vertexCount == 0)
        return true;
    const uint8_t* base = data.data + stream.offset + size_t(firstVertex) * stream.stride;
    const uint8_t* positions = base + plan.positionOffset;
    plan.transform(positions, positions + size_t(vertexCount) * stream.stride, base + plan.copyOffset, matrix,
                   destination, stream.stride, base + plan.tangentOffset);
    return true;
}

// The sprite routine writing a chunk of position, colour and first texture coordinates,
// with the normal (mask bit 1) or the normal and tangent (bit 5) added; null for any other
// mask. A batch picks it once for all its sprites.
TransformSpriteVerticesFunc SpriteVertexRoutineForChannels(uint32_t channelMask);

// Sprite vertices into a chunk of the channels of SpriteVertexRoutineForChannels; every
// vertex gets `color`. False for any other mask.
bool TransformSpriteVertexRange(const SpriteVertex* vertices, uint32_t vertexCount, const Matrix4x4f& matrix,
                                uint32_t channelMask, ColorRGBA32 color, void* destination);

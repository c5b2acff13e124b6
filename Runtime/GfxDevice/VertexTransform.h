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

// The sprite routine writing a chunk of position, colour and first texture coordinates,
// with the normal (mask bit 1) or the normal and tangent (bit 5) added; null for any other
// mask. A batch picks it once for all its sprites.
TransformSpriteVerticesFunc SpriteVertexRoutineForChannels(uint32_t channelMask);

// Sprite vertices into a chunk of the channels of SpriteVertexRoutineForChannels; every
// vertex gets `color`. False for any other mask.
bool TransformSpriteVertexRange(const SpriteVertex* vertices, uint32_t vertexCount, const Matrix4x4f& matrix,
                                uint32_t channelMask, ColorRGBA32 color, void* destination);

#pragma once

// Transforming vertex channels by a matrix into packed vertices, for batching: position
// (3 floats), then each wanted channel of normal (3 floats), colour (4 bytes), uv and uv2
// (2 floats each) and tangent (4 floats), without gaps. Positions go through the whole
// matrix, normals and tangent xyz through its upper 3 x 3; the rest is copied.

#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Graphics/Meshes/VertexData.h"

// An absent channel has a null pointer (the position must be given). multiStream is set by
// the caller when the channels do not all lie in one interleaved stream. One interleaved
// stream (tangents only with normals, no colour and uv2 without uv) takes the vectorised
// kernels, which read the normal right after the position, the colour and texture
// coordinates as one block and keep the matrix's scale in normals; every other request
// takes the general path, which divides normals and tangents by the length of the matrix's
// x axis. Neither renormalises.
void TransformVertexChannels(StrideIterator<Vector3f> position, StrideIterator<Vector3f> normal,
                             StrideIterator<ColorRGBA32> color, StrideIterator<Vector2f> uv,
                             StrideIterator<Vector2f> uv2, StrideIterator<Vector4f> tangent, void* output,
                             const Matrix4x4f& matrix, uint32_t vertexCount, bool multiStream);
void TransformVertexChannelsGeneric(StrideIterator<Vector3f> position, StrideIterator<Vector3f> normal,
                                    StrideIterator<ColorRGBA32> color, StrideIterator<Vector2f> uv,
                                    StrideIterator<Vector2f> uv2, StrideIterator<Vector4f> tangent,
                                    void* output, const Matrix4x4f& matrix, uint32_t vertexCount);

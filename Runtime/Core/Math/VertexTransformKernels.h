#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4.h"

// Kernels that transform a strided vertex stream by one matrix into a packed stream, for the
// draw batcher and the canvas batching. In the source a vertex's normal (3 floats) follows its
// position directly; the block of further attributes to copy and the tangent (4 floats, w the
// handedness sign) are read through pointers of their own that advance by the same stride.
//
// Packed output per vertex, in this order and without padding: position (12 bytes); normal
// (12, groups 1 and 2); the copied block (4·k bytes, verbatim); tangent (16, group 2).
// position' = ((C3 + x·C0) + y·C1) + z·C2, normal' = (nx·C0 + ny·C1) + nz·C2,
// tangent' = ((tx·C0 + ty·C1) + tz·C2, tw), with C0 to C3 the matrix columns; normals and
// tangents are not renormalised. sourceEnd is the address just past the last source
// position; each kernel writes exactly its output range.
using TransformVerticesFunc = void (*)(const void* sourcePositions, const void* sourceEnd,
                                       const void* copySource, const Matrix4x4f& matrix, void* destination,
                                       size_t sourceStride, const void* tangentSource);

// Entry group × 6 + k: group 0 positions, 1 positions and normals, 2 positions, normals and
// tangents (the only group that reads tangentSource); k = 0 to 5 copies 4·k bytes per vertex.
// Picking the entry up front keeps the per-vertex loop free of tests for absent channels.
inline constexpr int kTransformVerticesGroupCount = 3;
inline constexpr int kTransformVerticesCopyVariants = 6;
extern const TransformVerticesFunc
    TransformVerticesTable[kTransformVerticesGroupCount * kTransformVerticesCopyVariants];

// Sprite vertices: 20-byte source vertices (position, UV) into packed output with one colour
// word for all vertices. position' = (C3 + x·C0) + (y·C1 + z·C2); the normal is -C2 for every
// vertex; the tangent is (C0.x, C0.y, C0.z, -1) for every vertex.
using TransformSpriteVerticesFunc = void (*)(const void* source, const void* sourceEnd,
                                             const Matrix4x4f& matrix, void* destination, uint32_t color);

enum SpriteVertexFormat
{
    kSpritePosColorUV = 0,              // 24 bytes: position, colour, UV
    kSpritePosNormalColorUV = 1,        // 36 bytes: position, normal, colour, UV
    kSpritePosNormalColorUVTangent = 2, // 52 bytes: position, normal, colour, UV, tangent
    kSpriteVertexFormatCount
};

// Indexed by SpriteVertexFormat.
extern const TransformSpriteVerticesFunc TransformSpriteVertexRoutines[kSpriteVertexFormatCount];

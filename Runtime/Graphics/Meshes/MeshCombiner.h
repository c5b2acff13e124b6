#pragma once

// Merges meshes, each placed by its own matrix, into one target mesh: their vertices one after
// the other (with skins and bind poses), their triangles in one sub-mesh or one per input.
//
// An input is valid when its mesh is not null, holds CPU vertex data and names one of its
// sub-meshes; only valid inputs contribute, and every pass walks the inputs in order.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Memory/dynamic_array.h"

class Mesh;

struct CombineInstance
{
    Mesh* mesh = nullptr;
    int32_t subMeshIndex = 0;
    Matrix4x4f transform = Matrix4x4f::identity;
    // Scale (x, y) and offset (z, w) applied to the second uvs; (1, 1, 0, 0) is none.
    Vector4f lightmapTilingOffset = Vector4f(1, 1, 0, 0);
    // The input's first vertex in the combined data, used when CombineIndices is told so.
    int32_t vertexOffset = 0;
};

// Indices are 16-bit: a combined mesh holds at most this many vertices.
constexpr uint32_t kMaxCombinedVertices = 65536;

// The whole operation. A target that is not readable or is also an input, an input mesh that
// is not readable, or too many vertices are logged and leave the target unchanged; a null input
// or one with an invalid sub-mesh is logged and skipped.
void CombineMeshes(const CombineInstance* inputs, size_t count, Mesh& target, bool mergeSubMeshes,
                   bool useMatrices);
// The vertex half: the target's vertices, skin and bind poses, named name. False, changing
// nothing, when the valid inputs hold more than kMaxCombinedVertices vertices.
bool CombineVertices(const CombineInstance* inputs, size_t count, const char* name, Mesh& target,
                     bool useMatrices);
// The index half: one sub-mesh of every valid input's triangles, or one sub-mesh per input
// (empty for invalid inputs), offset by the running vertex count or the inputs' own offsets.
void CombineIndices(const CombineInstance* inputs, size_t count, Mesh& target, bool mergeSubMeshes,
                    bool useVertexOffsets);
// Appends the input's triangles, offset, to output (reversed under a mirroring transform) and
// answers how many were written; triangles is scratch. runningOffset advances by the input's
// vertex count unless its sub-mesh is out of range.
uint32_t AppendInstanceTriangles(dynamic_array<uint32_t>& triangles, const CombineInstance& input,
                                 bool useVertexOffset, uint32_t& runningOffset,
                                 dynamic_array<uint16_t>& output);

#pragma once

// The managed MeshSubsetCombineUtility records as the static batching calls read them from an
// array's storage: a mesh of a batch with its placing matrix (16 floats, column-major, only
// float-aligned in managed memory) and lightmap tiling and offset, and a sub-mesh drawn from
// the combined mesh with the vertex offset of its mesh. ValueLayouts.cpp checks both against
// the assembly.

#include <cstdint>

#include "Runtime/Core/Math/Vector4.h"

struct MeshInstanceRecord
{
    int32_t meshInstanceID;
    float transform[16];
    Vector4f lightmapTilingOffset;
};
static_assert(sizeof(MeshInstanceRecord) == 84, "the managed MeshInstance is 84 bytes");

struct SubMeshInstanceRecord
{
    int32_t meshInstanceID;
    int32_t vertexOffset;
    int32_t gameObjectInstanceID;
    int32_t subMeshIndex;
    float transform[16];
};
static_assert(sizeof(SubMeshInstanceRecord) == 80, "the managed SubMeshInstance is 80 bytes");

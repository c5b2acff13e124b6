#pragma once

// What the immediate mesh draws (DrawUtilities.h) ask of the meshes above the textures: a
// mesh's sub-mesh ranges and its device buffer for a set of channels. A hook table
// (Runtime/Core/Interfaces/HookSlot.h). Owner: the meshes (`InstallMeshClasses`, Runtime/Graphics/Meshes/). An empty entry:
// a mesh has no sub-meshes and no buffer, so nothing is drawn. Main thread.

#include <cstdint>

#include "Runtime/Core/Interfaces/HookSlot.h"

class Mesh;
class VBO;

// One sub-mesh as a buffer draws it.
struct MeshDrawRange
{
    uint32_t firstIndexByte = 0;
    uint32_t indexCount = 0;
    // A GfxPrimitiveType.
    int32_t topology = 0;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
};

struct MeshDrawHooks
{
    uint32_t (*getSubMeshCount)(const Mesh& mesh) = nullptr;
    // `subMesh` is below the count.
    MeshDrawRange (*getSubMeshRange)(const Mesh& mesh, uint32_t subMesh) = nullptr;
    // The mesh's buffer for a draw wanting the channel mask; null when it has none.
    VBO* (*getVertexBuffer)(Mesh& mesh, uint32_t channelMask) = nullptr;
};

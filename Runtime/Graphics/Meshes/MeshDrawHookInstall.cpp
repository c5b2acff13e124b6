// The meshes' answers to the immediate mesh draws of the layer below (MeshDrawHooks): the
// sub-mesh ranges and the device buffer of a mesh.

#include "Runtime/Graphics/Meshes/MeshClasses.h"

#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Textures/MeshDrawHooks.h"

namespace
{
MeshDrawRange SubMeshRange(const Mesh& mesh, uint32_t subMesh)
{
    const SubMesh& sub = mesh.GetSubMesh(subMesh);
    return MeshDrawRange{sub.firstByte, sub.indexCount, sub.topology, sub.firstVertex, sub.vertexCount};
}

constexpr MeshDrawHooks kMeshDrawHooks{
    .getSubMeshCount = [](const Mesh& mesh) { return mesh.GetSubMeshCount(); },
    .getSubMeshRange = &SubMeshRange,
    .getVertexBuffer = [](Mesh& mesh, uint32_t channelMask) { return mesh.GetVertexBuffer(channelMask); },
};
} // namespace

void InstallMeshDrawHooks()
{
    HookSlot<MeshDrawHooks>::Install(kMeshDrawHooks);
}

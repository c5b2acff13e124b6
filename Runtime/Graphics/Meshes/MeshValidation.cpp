/*
 * Checks a mesh's index ranges, index values, blend shapes and skin against its buffers and vertex
 * count, and logs what does not fit under the mesh's instance ID. Index faults are only reported,
 * while blend shapes or a skin that do not fit are cleared in place. The checks run one after
 * another, and a fault in one does not stop the next.
 */
#include "Runtime/Graphics/Meshes/MeshValidation.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Graphics/Meshes/Mesh.h"

namespace
{
void LogMeshError(const Mesh& mesh, const core::string& message)
{
    ErrorStringObject(message, mesh.GetInstanceID());
}

bool SubMeshFitsIndexBuffer(const SubMesh& subMesh, size_t bufferSize)
{
    // The sum is taken in 64 bits: firstByte 4294967294 with one index ends at 4294967296, which
    // in 32 bits would wrap to 0 and pass.
    return (subMesh.firstByte & 1) == 0 &&
           uint64_t(subMesh.firstByte) + uint64_t(subMesh.indexCount) * 2 <= bufferSize;
}

void CheckSubMeshes(const Mesh& mesh)
{
    const size_t bufferSize = mesh.GetIndexBuffer().size();
    for (uint32_t s = 0; s < mesh.GetSubMeshCount(); ++s)
    {
        if (!SubMeshFitsIndexBuffer(mesh.GetSubMesh(s), bufferSize))
        {
            LogMeshError(mesh, Format("Mesh '%s': sub-mesh %d lies outside its index buffer of %zu bytes",
                                      mesh.GetName(), int(s), bufferSize));
            // Ends only the range check; the index values are still scanned below.
            break;
        }
    }
    const uint32_t vertexCount = mesh.GetVertexCount();
    for (uint32_t s = 0; s < mesh.GetSubMeshCount(); ++s)
    {
        const uint16_t* indices = mesh.GetSubMeshIndexPointer(s);
        const uint32_t count = mesh.GetSubMeshIndexCount(s);
        for (uint32_t i = 0; i < count; ++i)
        {
            if (indices[i] >= vertexCount)
            {
                LogMeshError(mesh, Format("Mesh '%s': sub-mesh %d references vertices beyond its %u vertices",
                                          mesh.GetName(), int(s), vertexCount));
                // One bad index is enough: returning here keeps a damaged mesh from logging a line
                // for each.
                return;
            }
        }
    }
}
} // namespace

void ValidateLoadedMesh(Mesh& mesh)
{
    CheckSubMeshes(mesh);
    const uint32_t vertexCount = mesh.GetVertexCount();
    if (!mesh.m_Shapes.IsValid(vertexCount))
    {
        LogMeshError(mesh,
                     Format("Mesh '%s': its blend shapes reference data they do not hold; they are dropped",
                            mesh.GetName()));
        mesh.m_Shapes.Clear();
    }
    // An empty skin is valid and means the mesh is not skinned.
    if (!mesh.m_Skin.empty() && mesh.m_Skin.size() != vertexCount)
    {
        LogMeshError(mesh, Format("Mesh '%s': its skin has %u influences for %u vertices; it is dropped",
                                  mesh.GetName(), uint32_t(mesh.m_Skin.size()), vertexCount));
        mesh.m_Skin.clear();
    }
}

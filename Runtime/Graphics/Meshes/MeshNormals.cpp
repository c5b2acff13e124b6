/*
 * Recomputes a mesh's normals from its positions and triangles, first adding a normal channel
 * where there is none. A mesh without vertices skips the work but still has its normals marked as
 * changed.
 */
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/MeshSkinning.h"

void Mesh::RecalculateNormals()
{
    // Compressed channels are not floats the normal computation could read or write.
    if (m_StreamCompression != 0)
        return;
    ReleaseBatchToken();
    const uint32_t vertexCount = GetVertexCount();
    constexpr uint32_t kNormalBit = 1u << kShaderChannelNormal;
    if (vertexCount != 0)
    {
        // The format changes before the iterators below are made, because they refer to the vertex
        // data's layout.
        if ((GetAvailableChannels() & kNormalBit) == 0)
            SetVertexFormat(vertexCount, GetAvailableChannels() | kNormalBit);
        dynamic_array<uint32_t> triangles(kMemTempAlloc);
        GetAllTriangles(triangles);
        // Three indices make a triangle: 12 indices pass a count of 4.
        CalculateVertexNormals(m_VertexData.MakeStrideIterator<Vector3f>(kShaderChannelVertex),
                               triangles.data(), vertexCount, static_cast<uint32_t>(triangles.size() / 3),
                               m_VertexData.MakeStrideIterator<Vector3f>(kShaderChannelNormal));
    }
    SetChannelsDirty(kNormalBit, false);
}

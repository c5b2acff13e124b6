// Setting a sub-mesh's indices, and reading them back as indices or as triangle lists.

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Graphics/Meshes/IndexScan.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/TriangleStrips.h"

bool Mesh::SetSubMeshIndices(uint32_t subMesh, const void* indices, uint32_t count, int32_t topology,
                             uint32_t options)
{
    ReleaseBatchToken();
    const bool reserveOnly = (options & kSubMeshReserveOnly) != 0;
    const bool narrow = (options & kSubMeshIndices16Bit) != 0;
    if (indices == nullptr && count != 0 && !reserveOnly)
    {
        ErrorString("failed setting triangles. triangles is NULL");
        return false;
    }
    if (subMesh >= GetSubMeshCount())
    {
        ErrorString("Failed setting triangles. Submesh index is out of bounds.");
        return false;
    }
    if (topology == kPrimitiveTriangles && count % 3 != 0)
    {
        ErrorString(
            "Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.");
        return false;
    }
    const char* const outOfBounds =
        "Failed setting triangles. Some indices are referencing out of bounds vertices.";
    bool repeated = false;
    if (reserveOnly || narrow)
    {
        if (!reserveOnly && !AllIndicesBelow(static_cast<const uint16_t*>(indices), count, GetVertexCount()))
        {
            ErrorString(outOfBounds);
            return false;
        }
        repeated = ReplaceSubMeshIndices(subMesh, count, indices, topology,
                                         reserveOnly ? kIndicesReserveOnly : kIndicesFrom16Bit);
    }
    else
    {
        const uint32_t* wide = static_cast<const uint32_t*>(indices);
        uint16_t lowest, highest;
        const uint16_t* held =
            count != 0 && GetSubMeshIndexCount(subMesh) == count ? GetSubMeshIndexPointer(subMesh) : nullptr;
        if (held != nullptr)
        {
            // As many indices as the sub-mesh holds: one pass checks them, finds their range
            // and compares them with those held, writing nothing. Set again as they were (a
            // mesh rebuilt each frame) they stay; else, all having passed, they are narrowed
            // into place.
            bool same;
            if (!CheckIndicesBelow(wide, count, GetVertexCount(), held, lowest, highest, same))
            {
                ErrorString(outOfBounds);
                return false;
            }
            repeated = same ? ReplaceSubMeshIndices(subMesh, count, held, topology, kIndicesFrom16Bit)
                            : ReplaceSubMeshIndices(subMesh, count, wide, topology, kIndicesFrom32Bit);
            m_SubMeshes[subMesh].SetVertexRange(count, lowest, highest);
        }
        else
        {
            // A check first, so that a refused edit leaves the mesh as it was; then the
            // indices are narrowed into their place (finding their range), with no scratch copy.
            if (!AllIndicesBelow(wide, count, GetVertexCount()))
            {
                ErrorString(outOfBounds);
                return false;
            }
            repeated = ReplaceSubMeshIndices(subMesh, count, wide, topology, kIndicesFrom32Bit);
        }
    }
    if ((options & kSubMeshSpansWholeMesh) != 0 && subMesh == 0)
    {
        SubMesh& sub = m_SubMeshes[0];
        sub.firstVertex = 0;
        sub.vertexCount = GetVertexCount();
        sub.localAABB = m_LocalAABB;
    }
    else
    {
        // Checked indices from 32 bits have their range already.
        if (reserveOnly || narrow)
            ComputeSubMeshVertexRange(subMesh);
        // Indices set again as they were are likely set each frame: finding once whether they
        // name their whole range lets every later box skip them.
        if (repeated)
            LearnIndexCoverage(subMesh);
        ComputeSubMeshAABB(subMesh, !reserveOnly);
        NotifyBoundsChanged();
    }
    if ((options & kSubMeshMarkCollisionOutdated) != 0)
        m_CollisionMeshes.MarkChanged();
    SetChannelsDirty(0, true);
    return true;
}

void Mesh::AppendSubMeshTriangles(dynamic_array<uint32_t>& triangles, uint32_t subMesh) const
{
    if (subMesh >= GetSubMeshCount())
    {
        ErrorString("Failed getting triangles. Submesh index is out of bounds.");
        return;
    }
    const uint16_t* indices = GetSubMeshIndexPointer(subMesh);
    const uint32_t count = GetSubMeshIndexCount(subMesh);
    switch (GetSubMesh(subMesh).topology)
    {
    case kPrimitiveTriangles:
        for (uint32_t i = 0; i < count - count % 3; ++i)
            triangles.push_back(indices[i]);
        break;
    case kPrimitiveTriangleStrip:
        AppendStripAsTriangles(indices, count, triangles);
        break;
    case kPrimitiveQuads:
        for (uint32_t q = 0; q + 4 <= count; q += 4)
        {
            const uint16_t* quad = indices + q;
            for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
                triangles.push_back(quad[k]);
        }
        break;
    default:
        ErrorString("Failed getting triangles. Submesh topology is lines or points.");
        break;
    }
}

void Mesh::GetTriangles(dynamic_array<uint32_t>& triangles, uint32_t subMesh) const
{
    triangles.clear();
    AppendSubMeshTriangles(triangles, subMesh);
}

void Mesh::GetAllTriangles(dynamic_array<uint32_t>& triangles) const
{
    triangles.clear();
    for (uint32_t subMesh = 0; subMesh < GetSubMeshCount(); ++subMesh)
        AppendSubMeshTriangles(triangles, subMesh);
}

void Mesh::GetIndices(dynamic_array<uint32_t>& indices, uint32_t subMesh) const
{
    indices.clear();
    if (subMesh >= GetSubMeshCount())
    {
        ErrorString("Failed getting indices. Submesh index is out of bounds.");
        return;
    }
    const uint16_t* source = GetSubMeshIndexPointer(subMesh);
    indices.assign(source, source + GetSubMeshIndexCount(subMesh));
}

bool Mesh::GetTriangle(uint32_t n, uint32_t* indices) const
{
    dynamic_array<uint32_t> triangles(kMemTempAlloc);
    GetAllTriangles(triangles);
    // 3n + 3 in 64 bits: near the top of the 32-bit range it would wrap to a small count.
    const uint64_t first = uint64_t(n) * 3;
    if (triangles.size() < first + 3)
        return false;
    for (int k = 0; k < 3; ++k)
        indices[k] = triangles[first + k];
    return true;
}

#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/TriangleStrips.h"

void Mesh::GetAllTriangles(dynamic_array<uint32_t>& triangles) const
{
    for (uint32_t subMesh = 0; subMesh < GetSubMeshCount(); ++subMesh)
    {
        const uint16_t* indices = GetSubMeshIndexPointer(subMesh);
        const uint32_t count = GetSubMeshIndexCount(subMesh);
        if (indices == nullptr)
            continue;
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
            break;
        }
    }
}

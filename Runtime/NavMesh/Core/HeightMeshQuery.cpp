/*
 * Answers the ground height at a position by asking two sources, the polygon's detail triangles
 * and the listed terrains, and choosing between their results. Each source reports whether it
 * found anything, and its height counts only then. Both measure nearness from the same raised
 * probe, so their answers can be compared.
 */
#include "Runtime/NavMesh/Core/HeightMeshQuery.h"

#include <cmath>

#include "Runtime/Core/Interfaces/ITerrainManager.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/NavMesh/Core/NavGeometry.h"

bool HeightMeshQuery::meshHeight(const dtMeshTile* tile, const dtMeshPoly* poly, const float* probe,
                                 float* outHeight) const
{
    const int polyIndex = static_cast<int>(poly - tile->polys);
    // Polygons from this index on have no detail mesh, so only a terrain can answer for them.
    if (polyIndex >= tile->header->detailMeshCount)
        return false;
    const dtDetailMesh& detail = tile->detailMeshes[polyIndex];
    bool found = false;
    float best = 0.0f;
    for (int t = 0; t < detail.triCount; ++t)
    {
        const uint16_t* tri = &tile->detailTris[(detail.triBase + t) * kDetailTriWords];
        const float* v[3];
        // Small indices name the polygon's own corners, the rest its extra detail vertices. With
        // vertCount 4, index 2 is corner 2 and index 5 is detail vertex vertBase + 1.
        for (int k = 0; k < 3; ++k)
            v[k] = tri[k] < poly->vertCount
                       ? &tile->verts[poly->verts[tri[k]] * 3]
                       : &tile->detailVerts[(detail.vertBase + tri[k] - poly->vertCount) * 3];
        float h;
        if (heightOnTriangle(probe, v[0], v[1], v[2], &h) &&
            (!found || std::fabs(probe[1] - h) < std::fabs(probe[1] - best)))
        {
            best = h;
            found = true;
        }
    }
    *outHeight = best;
    return found;
}

bool HeightMeshQuery::terrainHeight(const float* probe, float* outHeight) const
{
    ITerrainManager* terrains = GetITerrainManager();
    if (m_heightmaps == nullptr || terrains == nullptr)
        return false;
    const Vector3f world(probe[0], probe[1], probe[2]);
    bool found = false;
    float best = 0.0f;
    for (const HeightmapData& heightmap : *m_heightmaps)
    {
        Object* terrainData = InstanceIDToObjectThreadSafe(heightmap.terrainData);
        float h = 0.0f;
        if (terrains->SampleHeight(terrainData, heightmap.position, world, h) &&
            (!found || std::fabs(h - probe[1]) < std::fabs(best - probe[1])))
        {
            best = h;
            found = true;
        }
    }
    *outHeight = best;
    return found;
}

NavStatus HeightMeshQuery::getHeight(const dtMeshTile* tile, const dtMeshPoly* poly, const float* pos,
                                     float* outHeight) const
{
    // Raising the probe favours higher surfaces. At height 10 with a range of 2 the probe is at
    // 12, so a surface at 13 beats one at 9.
    const float probe[3] = {pos[0], pos[1] + m_verticalRange, pos[2]};
    float meshH = 0.0f, terrainH = 0.0f;
    const bool onMesh = meshHeight(tile, poly, probe, &meshH);
    const bool onTerrain = terrainHeight(probe, &terrainH);
    if (onMesh && onTerrain)
        *outHeight = std::fabs(probe[1] - meshH) < std::fabs(probe[1] - terrainH) ? meshH : terrainH;
    else if (onMesh)
        *outHeight = meshH;
    else if (onTerrain)
        *outHeight = terrainH;
    else
    {
        *outHeight = pos[1];
        // The caller still gets a usable height, its own input, along with the failure.
        return kNavFailure;
    }
    return kNavSuccess;
}

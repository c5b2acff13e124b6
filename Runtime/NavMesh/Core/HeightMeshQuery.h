#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/NavMesh/Core/NavMeshQuery.h"

// One terrain a navigation mesh stands on: its world position and its terrain data's
// instance ID.
struct HeightmapData
{
    Vector3f position;
    int32_t terrainData = 0;
};

// Ground heights from a polygon's detail triangles and from the listed terrains, whichever is
// nearer to the point raised by verticalRange (a tie goes to the terrain). Keeps no state
// while answering: callable from job threads, it touches only thread-safe lookups.
class HeightMeshQuery : public dtHeightQuery
{
public:
    // The array belongs to the caller and must outlive the query; it may be null.
    void setup(const dynamic_array<HeightmapData>* heightmaps, float verticalRange)
    {
        m_heightmaps = heightmaps;
        m_verticalRange = verticalRange;
    }
    NavStatus getHeight(const dtMeshTile* tile, const dtMeshPoly* poly, const float* pos,
                        float* outHeight) const override;
    const dynamic_array<HeightmapData>* heightmaps() const { return m_heightmaps; }
    float verticalRange() const { return m_verticalRange; }

private:
    bool meshHeight(const dtMeshTile* tile, const dtMeshPoly* poly, const float* probe,
                    float* outHeight) const;
    bool terrainHeight(const float* probe, float* outHeight) const;

    const dynamic_array<HeightmapData>* m_heightmaps = nullptr;
    float m_verticalRange = 0.0f;
};

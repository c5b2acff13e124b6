#pragma once

// The asset of one scene's baked navigation mesh: the stored tile set and the terrains that
// refine heights on it. Loading builds the run-time mesh, a query object of 2,048 search
// nodes and, when heights need it, a height query; the asset then answers the mesh-level
// queries that need no agent. Without a query object every query answers "no result"
// (0, false, the invalid hit). Main thread.

#include <cstdint>
#include <memory>

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/Named/NamedObject.h"
#include "Runtime/NavMesh/Core/HeightMeshQuery.h"
#include "Runtime/NavMesh/Core/NavMesh.h"
#include "Runtime/NavMesh/Core/NavMeshQuery.h"
#include "Runtime/NavMesh/NavMeshHit.h"
#include "Runtime/NavMesh/NavMeshPath.h"

static_assert(sizeof(HeightmapData) == 16);

// Triangles of the mesh's ground polygons for display: three indices and one layer (area)
// per triangle.
struct NavMeshTriangulation
{
    dynamic_array<int32_t> layers{kMemDynamicArray};
    dynamic_array<int32_t> indices{kMemDynamicArray};
    dynamic_array<Vector3f> vertices{kMemDynamicArray};
};

class NavMesh : public NamedObject
{
public:
    static constexpr int32_t kClassID = ClassID::NavMesh;
    static constexpr int kSearchNodes = 2048;

    explicit NavMesh(MemoryLabel label);
    ~NavMesh() override;

    // Stored after m_Name: m_MeshData (the tile set's bytes), m_Heightmaps. From a resource
    // image the tile set stays in the image's memory.
    DECLARE_OBJECT_SERIALIZE(NavMesh)
    int32_t GetClassID() const override { return kClassID; }
    // Builds the run-time objects (Create), whatever the mode.
    void PostLoad(int32_t mode) override;

    // Rebuilds the run-time objects from the stored fields. A tile set that does not load
    // logs "Creating NavMesh failed" and leaves none; an empty one, or one without tiles,
    // leaves none silently.
    void Create();
    // Tells the navigation manager the mesh goes away, then destroys the mesh, the query and
    // the height query.
    void Cleanup();

    // The polygon path from source to target over the project's layer costs (only the
    // include mask of filter counts). An end without a polygon within the query extents:
    // 0 and path untouched. Otherwise the path's status is complete (0), partial (1, its
    // target moved onto the last polygon) or invalid (2, answer 0).
    int CalculatePolygonPath(NavMeshPath& path, const Vector3f& source, const Vector3f& target,
                             const dtQueryFilter& filter) const;
    // The path's string-pulled corners, at most maxCorners; 0 on failure.
    int CalculatePathCorners(Vector3f* corners, int maxCorners, const NavMeshPath& path) const;
    // True when the ray along the surface was blocked before target.
    bool Raycast(NavMeshHit& hit, const Vector3f& source, const Vector3f& target,
                 const dtQueryFilter& filter) const;
    // The nearest point on the mesh no further than maxDistance (NaN and negative find none).
    bool SamplePosition(NavMeshHit& hit, const Vector3f& position, const dtQueryFilter& filter,
                        float maxDistance) const;
    // The nearest wall edge around the polygon nearest to position.
    bool DistanceToEdge(NavMeshHit& hit, const Vector3f& position, const dtQueryFilter& filter) const;
    // Fans of every ground polygon of every tile; no vertex is shared between polygons.
    void Triangulate(NavMeshTriangulation& result) const;

    dynamic_array<uint8_t>& GetMeshData() { return m_MeshData; }
    dynamic_array<HeightmapData>& GetHeightmaps() { return m_Heightmaps; }
    const Vector3f& GetQueryExtents() const { return m_QueryExtents; }
    dtNavMesh* GetInternalNavMesh() const { return m_NavMesh.get(); }
    dtNavMeshQuery* GetQuery() const { return m_Query.get(); }
    HeightMeshQuery* GetHeightMeshQuery() const { return m_HeightQuery.get(); }

private:
    // The polygon nearest to position within the query extents; 0 when none.
    dtPolyHandle FindNearest(const Vector3f& position, const dtQueryFilter& filter, Vector3f& nearest) const;

    Vector3f m_QueryExtents = Vector3f(0.0f, 0.0f, 0.0f);
    dynamic_array<uint8_t> m_MeshData{kMemDynamicArray};
    dynamic_array<HeightmapData> m_Heightmaps{kMemDynamicArray};
    std::unique_ptr<dtNavMesh> m_NavMesh;
    std::unique_ptr<dtNavMeshQuery> m_Query;
    std::unique_ptr<HeightMeshQuery> m_HeightQuery;
};

#pragma once

#include <cstdint>
#include <memory>

#include "Runtime/NavMesh/Core/NavMesh.h"

class dtSearchNodePool;
class dtSearchHeap;
struct dtSearchNode;

// Costs per area (a polygon's area indexes them; areas 32 and above pass no filter) and the
// mask a polygon's flags must share a bit with.
struct dtQueryFilter
{
    float areaCost[kAreaCount];
    uint32_t includeFlags;
};

// Flags of the points of a corner path.
enum CornerFlags : uint8_t
{
    CornerStart = 1,
    CornerEnd = 2,
    CornerOffMesh = 4,
};

// The ground height of a point of a ground polygon, asked by polyHeight in place of the
// detail triangles. May be called from job threads: it keeps no state.
class dtHeightQuery
{
public:
    virtual ~dtHeightQuery() = default;
    virtual NavStatus getHeight(const dtMeshTile* tile, const dtMeshPoly* poly, const float* pos,
                                float* outHeight) const = 0;
};

// Path and spatial queries over one mesh. Every pool is allocated at init; no query
// allocates. A query object is used by one thread at a time (main thread).
class dtNavMeshQuery
{
public:
    dtNavMeshQuery();
    ~dtNavMeshQuery();
    dtNavMeshQuery(const dtNavMeshQuery&) = delete;
    dtNavMeshQuery& operator=(const dtNavMeshQuery&) = delete;

    // Null when init fails.
    static std::unique_ptr<dtNavMeshQuery> create(const dtNavMesh* mesh, int maxNodes);
    // maxNodes 0 builds the small pool only; above 65534 is an invalid parameter.
    NavStatus init(const dtNavMesh* mesh, int maxNodes);
    void setHeightQuery(const dtHeightQuery* heightQuery) { m_heightQuery = heightQuery; }
    const dtHeightQuery* heightQuery() const { return m_heightQuery; }
    const dtNavMesh* mesh() const { return m_mesh; }
    // The nodes of the last path search or edge distance, for debug drawing; null without them.
    const dtSearchNodePool* mainNodePool() const { return m_mainPool.get(); }

    // Filter, costs and portals.
    bool passesFilter(dtPolyHandle ref, const dtQueryFilter& filter) const;
    float traversalCost(const dtQueryFilter& filter, dtPolyHandle ref) const;
    NavStatus portalPoints(dtPolyHandle fromRef, dtPolyHandle toRef, float* outLeft, float* outRight,
                           uint8_t* outFromType, uint8_t* outToType) const;

    // The sliced path search: begin, continue as often as wanted, then one finish.
    NavStatus beginPathSearch(dtPolyHandle startRef, dtPolyHandle endRef, const float* startPos,
                              const float* endPos, const dtQueryFilter& filter);
    NavStatus continuePathSearch(int maxIterations, int* outDoneIterations);
    NavStatus finishPathSearch(dtPolyHandle* outPath, int* outCount, int maxPath);
    NavStatus finishPartialPathSearch(const dtPolyHandle* existing, int existingCount, dtPolyHandle* outPath,
                                      int* outCount, int maxPath);
    // The string-pulled turning points along a corridor; outFlags and outRefs may be null.
    NavStatus cornerPath(const float* startPos, const float* endPos, const dtPolyHandle* path, int pathCount,
                         float* outPoints, uint8_t* outFlags, dtPolyHandle* outRefs, int* outCount,
                         int maxPoints) const;

    // Points and heights on polygons.
    NavStatus nearestPointOnPoly(dtPolyHandle ref, const float* pos, float* out) const;
    NavStatus nearestPointOnPolyBoundary(dtPolyHandle ref, const float* pos, float* out) const;
    NavStatus polyHeight(dtPolyHandle ref, const float* pos, float* outHeight) const;
    // The same two of a polygon already resolved (no check of the reference or position).
    NavStatus nearestPointOn(const dtMeshTile* tile, const dtMeshPoly* poly, const float* pos,
                             float* out) const;
    NavStatus polyHeightOn(const dtMeshTile* tile, const dtMeshPoly* poly, const float* pos,
                           float* outHeight) const;
    // outRef and outNearest may be null.
    NavStatus findNearestPoly(const float* center, const float* halfExtents, const dtQueryFilter& filter,
                              dtPolyHandle* outRef, float* outNearest) const;
    bool edgeVertices(dtPolyHandle ref, int edge, float* outA, float* outB) const;
    // 0xFFFF for a reference that does not resolve.
    uint32_t polyFlags(dtPolyHandle ref) const;

    // Walks over the surface (NavMeshRaycast.cpp).
    NavStatus castRay(dtPolyHandle startRef, const float* startPos, const float* endPos,
                      const dtQueryFilter& filter, float* outT, float* outHitPos, float* outHitNormal,
                      dtPolyHandle* outPath, int* outPathCount, int maxPath) const;
    // outHitNormal, outCost and outHeight may be null.
    NavStatus castRayWithCost(dtPolyHandle startRef, const float* startPos, const float* endPos,
                              const dtQueryFilter& filter, float* outT, float* outHitNormal,
                              uint32_t* outMask, float* outCost, float* outHeight) const;

    // Searches around a point; they use the query's pools (NavMeshLocalQueries.cpp).
    NavStatus slideAlongSurface(dtPolyHandle startRef, const float* startPos, const float* endPos,
                                const dtQueryFilter& filter, float* outPos, dtPolyHandle* outVisited,
                                int* outVisitedCount, int maxVisited);
    NavStatus distanceToEdge(dtPolyHandle startRef, const float* center, const dtQueryFilter& filter,
                             uint32_t* outMask, float* outNormal, float* outHitPos);
    // outParents may be null.
    NavStatus localNeighbourhood(dtPolyHandle startRef, const float* center, float radius,
                                 const dtQueryFilter& filter, dtPolyHandle* outRefs, dtPolyHandle* outParents,
                                 int* outCount, int maxResult);
    // Six floats per segment; outSegmentRefs may be null (then portals are left out).
    NavStatus polyWallSegments(dtPolyHandle ref, const dtQueryFilter& filter, float* outSegments,
                               dtPolyHandle* outSegmentRefs, int* outCount, int maxSegments) const;

private:
    struct SearchState
    {
        NavStatus status;
        dtSearchNode* lastBestNode;
        float lastBestNodeCost;
        dtPolyHandle startRef, endRef;
        float startPos[3], endPos[3];
        dtQueryFilter filter;
    };

    // bestCost: the traversal cost of bestRef.
    void expandNeighbour(dtPolyHandle ref, dtPolyHandle parentRef, dtPolyHandle bestRef,
                         dtSearchNode* bestNode, float bestCost);
    // The end of both finishes: the path to last (the one polygon when start and end are one),
    // then the state cleared.
    NavStatus finishWithChain(dtSearchNode* last, dtPolyHandle* outPath, int* outCount, int maxPath,
                              NavStatus status);
    // poly null: ref is no polygon (a run-time connection or nothing).
    float heuristicOf(dtPolyHandle ref, const dtMeshTile* tile, const dtMeshPoly* poly) const;
    void pushOrUpdateNode(dtPolyHandle ref, float total, dtSearchNode* parent, int edge);

    const dtNavMesh* m_mesh;
    const dtHeightQuery* m_heightQuery;
    SearchState m_search;
    std::unique_ptr<dtSearchNodePool> m_smallPool;
    std::unique_ptr<dtSearchNodePool> m_mainPool;
    std::unique_ptr<dtSearchHeap> m_openList;
};

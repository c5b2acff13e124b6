/*
 * Answers questions about single polygons: the nearest point on one, its height at a position, its
 * edges and flags, and the polygon nearest to a center. The public methods resolve a reference and
 * hand the tile and polygon to nearestPointOn or polyHeightOn, so callers that have resolved them
 * already can skip that step. Points are placed in 2D first and given a height afterwards. No
 * search state is touched, which lets beginPathSearch and heuristicOf call in here freely.
 */
#include <cfloat>
#include <cmath>

#include "Runtime/NavMesh/Core/Internal/NavMath.h"
#include "Runtime/NavMesh/Core/Internal/NearestPolyCallback.h"
#include "Runtime/NavMesh/Core/Internal/QueryHelpers.h"
#include "Runtime/NavMesh/Core/NavGeometry.h"
#include "Runtime/NavMesh/Core/NavMeshQuery.h"

namespace
{
// The nearest point in 2D: pos itself inside the polygon, else on the nearest edge. The
// searches ask it of every polygon they reach, mostly from outside: the edges are measured
// only then.
void nearestIn2D(const float* verts, int n, const float* pos, float* out)
{
    if (pointInPolyByCrossings2D(pos, verts, n))
    {
        navmath::copy(out, pos);
        return;
    }
    // n must lie between 1 and kMaxPolyVerts: the arrays hold that many, and the wrap below
    // divides by n. The callers turn away polygons without vertices.
    float edgeDist[kMaxPolyVerts], edgeT[kMaxPolyVerts];
    pointPolyEdgeDistances(pos, verts, n, edgeDist, edgeT);
    int nearest = 0;
    // Edge i runs from vertex i to the next one. On a tie, as at a shared corner, the lower index
    // stays.
    for (int i = 1; i < n; ++i)
        if (edgeDist[i] < edgeDist[nearest])
            nearest = i;
    queryhelpers::lerp(out, &verts[nearest * 3], &verts[((nearest + 1) % n) * 3], edgeT[nearest]);
}

// The polygon passing the filter whose nearest point (heights included) is nearest to the
// center.
class FilteredNearestQuery : public NearestPolyCallback
{
public:
    FilteredNearestQuery(const dtNavMeshQuery& query, const dtQueryFilter& filter, const float* center)
        : NearestPolyCallback(center), m_query(query), m_filter(filter)
    {
    }
    // The box query reports resolved ground polygons of the tile.
    void process(const dtMeshTile* tile, const dtPolyHandle* refs, dtMeshPoly** polys, int count) override
    {
        for (int i = 0; i < count; ++i)
        {
            const dtMeshPoly* poly = polys[i];
            float closest[3];
            // expandNeighbour makes the same area and flag test on a resolved polygon; a change to
            // one belongs in the other.
            if (poly->area() < kAreaCount && (m_filter.includeFlags & poly->flags) != 0 &&
                !NavStatusFailed(m_query.nearestPointOn(tile, poly, m_center, closest)))
                offer(refs[i], closest);
        }
    }

private:
    // Both are references, so the object must not outlive the call to findNearestPoly that creates
    // it.
    const dtNavMeshQuery& m_query;
    const dtQueryFilter& m_filter;
};
} // namespace

NavStatus dtNavMeshQuery::nearestPointOnPoly(dtPolyHandle ref, const float* pos, float* out) const
{
    const dtMeshTile* tile = nullptr;
    const dtMeshPoly* poly = nullptr;
    if (NavStatusFailed(m_mesh->resolvePolyRef(ref, &tile, &poly)) || !queryhelpers::finite3(pos))
        return kNavFailure | kNavInvalidParam;
    return nearestPointOn(tile, poly, pos, out);
}

// Takes a resolved polygon. For an off-mesh connection the answer is the nearer of its two end
// points, the second on a tie, and not a point between them.
NavStatus dtNavMeshQuery::nearestPointOn(const dtMeshTile* tile, const dtMeshPoly* poly, const float* pos,
                                         float* out) const
{
    float verts[kMaxPolyVerts * 3];
    const int n = queryhelpers::copyPolyVerts(tile, poly, verts);
    if (poly->type() == kPolyTypeOffMeshConnection)
    {
        const bool first = navmath::distSqr(pos, &verts[0]) < navmath::distSqr(pos, &verts[3]);
        navmath::copy(out, first ? &verts[0] : &verts[3]);
        return kNavSuccess;
    }
    if (n == 0)
        return kNavFailure | kNavInvalidParam;
    nearestIn2D(verts, n, pos, out);
    float height;
    // If no height is found, a height-mesh tile falls back to the flat polygon, cut into a fan
    // around vertex 0: five vertices give the triangles 0-1-2, 0-2-3 and 0-3-4. If that fails too,
    // the height from the 2D step stays and the call still succeeds.
    if (!NavStatusFailed(polyHeightOn(tile, poly, out, &height)))
        out[1] = height;
    else if ((tile->header->flags & kTileHeightMesh) != 0)
        for (int i = 2; i < n; ++i)
            if (heightOnTriangle(out, &verts[0], &verts[(i - 1) * 3], &verts[i * 3], &height))
            {
                out[1] = height;
                break;
            }
    return kNavSuccess;
}

// A position inside the polygon comes back unchanged, height included; only one outside is moved
// to an edge. The surface height is not looked up.
NavStatus dtNavMeshQuery::nearestPointOnPolyBoundary(dtPolyHandle ref, const float* pos, float* out) const
{
    const dtMeshTile* tile = nullptr;
    const dtMeshPoly* poly = nullptr;
    if (NavStatusFailed(m_mesh->resolvePolyRef(ref, &tile, &poly)) || poly->vertCount == 0 ||
        !queryhelpers::finite3(pos))
        return kNavFailure | kNavInvalidParam;
    float verts[kMaxPolyVerts * 3];
    const int n = queryhelpers::copyPolyVerts(tile, poly, verts);
    nearestIn2D(verts, n, pos, out);
    return kNavSuccess;
}

NavStatus dtNavMeshQuery::polyHeight(dtPolyHandle ref, const float* pos, float* outHeight) const
{
    const dtMeshTile* tile = nullptr;
    const dtMeshPoly* poly = nullptr;
    if (NavStatusFailed(m_mesh->resolvePolyRef(ref, &tile, &poly)) || !queryhelpers::finite3(pos))
        return kNavFailure | kNavInvalidParam;
    return polyHeightOn(tile, poly, pos, outHeight);
}

// Chooses the source of the height: the line between the ends of an off-mesh connection, then
// m_heightQuery if set, then the tile's detail triangles. Height-mesh tiles without m_heightQuery
// fail here, and nearestPointOn makes up for that.
NavStatus dtNavMeshQuery::polyHeightOn(const dtMeshTile* tile, const dtMeshPoly* poly, const float* pos,
                                       float* outHeight) const
{
    const float* verts = tile->verts;
    if (poly->type() == kPolyTypeOffMeshConnection)
    {
        const float* p = &verts[poly->verts[0] * 3];
        const float* q = &verts[poly->verts[1] * 3];
        // Weights the two ends by distance. With heights 0 and 4 and distances 1 and 3, the result
        // is 4 * 1/4 = 1. A sum of zero means both ends coincide with pos, and the first end's
        // height is used.
        const float dp = std::sqrt(navmath::distSqr(pos, p)), dq = std::sqrt(navmath::distSqr(pos, q));
        const float sum = dp + dq;
        *outHeight = p[1] + (q[1] - p[1]) * (sum > 0.0f ? dp / sum : 0.0f);
        return kNavSuccess;
    }
    if (m_heightQuery != nullptr)
        return m_heightQuery->getHeight(tile, poly, pos, outHeight);
    if ((tile->header->flags & kTileHeightMesh) != 0)
        return kNavFailure;
    // The position in tile->polys also selects the detail mesh, so poly must point into that array
    // and not to a copy.
    const int polyIndex = static_cast<int>(poly - tile->polys);
    if (polyIndex >= tile->header->detailMeshCount)
        return kNavFailure | kNavInvalidParam;
    const dtDetailMesh& detail = tile->detailMeshes[polyIndex];
    for (int t = 0; t < detail.triCount; ++t)
    {
        const uint16_t* tri = &tile->detailTris[(detail.triBase + t) * kDetailTriWords];
        const float* v[3];
        // Indices below vertCount name the polygon's own vertices, higher ones the extra detail
        // vertices. In a polygon of 4 vertices with vertBase 10, index 5 is detail vertex 10 + 5 -
        // 4 = 11.
        for (int k = 0; k < 3; ++k)
            v[k] = tri[k] < poly->vertCount
                       ? &verts[poly->verts[tri[k]] * 3]
                       : &tile->detailVerts[(detail.vertBase + tri[k] - poly->vertCount) * 3];
        if (heightOnTriangle(pos, v[0], v[1], v[2], outHeight))
            return kNavSuccess;
    }
    return kNavFailure | kNavInvalidParam;
}

// Both outputs are optional and are written whatever the returned status.
NavStatus dtNavMeshQuery::findNearestPoly(const float* center, const float* halfExtents,
                                          const dtQueryFilter& filter, dtPolyHandle* outRef,
                                          float* outNearest) const
{
    FilteredNearestQuery query(*this, filter, center);
    const NavStatus status = m_mesh->queryPolygonsInBox(center, halfExtents, query);
    if (outRef != nullptr)
        *outRef = query.bestRef();
    if (outNearest != nullptr)
        navmath::copy(outNearest, query.bestPoint());
    return status;
}

// The last edge wraps round to vertex 0. On false neither output has been written.
bool dtNavMeshQuery::edgeVertices(dtPolyHandle ref, int edge, float* outA, float* outB) const
{
    const dtMeshTile* tile = nullptr;
    const dtMeshPoly* poly = nullptr;
    if (NavStatusFailed(m_mesh->resolvePolyRef(ref, &tile, &poly)) || edge < 0 || edge >= poly->vertCount)
        return false;
    navmath::copy(outA, &tile->verts[poly->verts[edge] * 3]);
    navmath::copy(outB, &tile->verts[poly->verts[(edge + 1) % poly->vertCount] * 3]);
    return true;
}

// An invalid reference yields the low sixteen bits all set, not 0, so the result alone does not
// reveal the failure.
uint32_t dtNavMeshQuery::polyFlags(dtPolyHandle ref) const
{
    const dtMeshTile* tile = nullptr;
    const dtMeshPoly* poly = nullptr;
    if (NavStatusFailed(m_mesh->resolvePolyRef(ref, &tile, &poly)))
        return 0xFFFF;
    return poly->flags;
}

/*
 * Finds the polygons whose bounds meet a box and passes them to a callback in batches.
 * queryPolygonsInBox turns the box into a range of grid cells, limited to the span of the attached
 * tiles, and runs queryTilePolygons on the tiles there; that one walks a tile's bounds tree, or
 * scans its polygons when it has none. findNearestPolyInTile sends the same per-tile query to a
 * callback that measures candidates with closestPointInTilePoly. Bounds are only a coarse filter,
 * so a reported polygon may itself lie outside the box.
 */
#include <cfloat>
#include <cmath>

#include "Runtime/NavMesh/Core/Internal/NavMath.h"
#include "Runtime/NavMesh/Core/Internal/NearestPolyCallback.h"
#include "Runtime/NavMesh/Core/NavGeometry.h"
#include "Runtime/NavMesh/Core/NavMesh.h"

namespace
{
// Collects polygons and hands them to the callback 32 at a time.
class QueryBatch
{
public:
    QueryBatch(const dtMeshTile* tile, dtQueryCallback& callback) : m_tile(tile), m_callback(callback) {}
    void add(dtPolyHandle ref, dtMeshPoly* poly)
    {
        // Flushing before the write keeps the index inside the arrays. A full batch waits here
        // until the next add or an explicit flush.
        if (m_count == kQueryBatchSize)
            flush();
        m_refs[m_count] = ref;
        m_polys[m_count++] = poly;
    }
    void flush()
    {
        if (m_count > 0)
            m_callback.process(m_tile, m_refs, m_polys, m_count);
        m_count = 0;
    }

private:
    const dtMeshTile* m_tile;
    dtQueryCallback& m_callback;
    dtPolyHandle m_refs[kQueryBatchSize];
    dtMeshPoly* m_polys[kQueryBatchSize];
    int m_count = 0;
};

bool overlapBounds(const float* amin, const float* amax, const float* bmin, const float* bmax)
{
    return amin[0] <= bmax[0] && amax[0] >= bmin[0] && amin[1] <= bmax[1] && amax[1] >= bmin[1] &&
           amin[2] <= bmax[2] && amax[2] >= bmin[2];
}

uint16_t quantise(float value)
{
    const int32_t q = navmath::saturateToInt(value);
    return static_cast<uint16_t>(q < 0 ? 0 : q > 0xFFFF ? 0xFFFF : q);
}

void queryTree(const dtNavMesh& mesh, const dtMeshTile* tile, const float* qmin, const float* qmax,
               QueryBatch& batch)
{
    const dtTileHeader* h = tile->header;
    const float factor = h->bvQuantFactor;
    uint16_t bmin[3], bmax[3];
    for (int a = 0; a < 3; ++a)
    {
        // Clamping to the tile's bounds keeps the offsets from going negative. A box wholly
        // outside collapses onto the nearest face and can still meet nodes there.
        const float lo = std::fmin(std::fmax(qmin[a], h->bmin[a]), h->bmax[a]);
        const float hi = std::fmin(std::fmax(qmax[a], h->bmin[a]), h->bmax[a]);
        // Lows go down to an even step and highs up to an odd one, so rounding widens the box
        // rather than shrinking it. With factor 10, offsets 0.5 and 1.5 give 5 & 0xFFFE = 4 and
        // (15 + 1) | 1 = 17.
        bmin[a] = static_cast<uint16_t>(quantise(factor * (lo - h->bmin[a])) & 0xFFFE);
        bmax[a] = static_cast<uint16_t>(quantise(factor * (hi - h->bmin[a]) + 1.0f) | 1);
    }
    const dtPolyHandle base = mesh.polyRefBaseOf(tile);
    const dtBoundsNode* node = tile->bvTree;
    const dtBoundsNode* end = tile->bvTree + h->bvNodeCount;
    while (node < end)
    {
        const bool overlap = bmin[0] <= node->bmax[0] && bmax[0] >= node->bmin[0] &&
                             bmin[1] <= node->bmax[1] && bmax[1] >= node->bmin[1] &&
                             bmin[2] <= node->bmax[2] && bmax[2] >= node->bmin[2];
        const bool leaf = node->i >= 0;
        if (leaf && overlap)
            batch.add(base | static_cast<uint32_t>(node->i), &tile->polys[node->i]);
        // A leaf holds a polygon index, an inner node the negated count of entries to skip. On
        // overlap the walk goes on to the next entry, inside the node's subtree; otherwise i = -5
        // jumps 5 entries ahead. Inner values are below 0, so each step advances and no stack is
        // needed.
        node += (overlap || leaf) ? 1 : -node->i;
    }
}

void queryScan(const dtNavMesh& mesh, const dtMeshTile* tile, const float* qmin, const float* qmax,
               QueryBatch& batch)
{
    const dtPolyHandle base = mesh.polyRefBaseOf(tile);
    for (int i = 0; i < tile->header->polyCount; ++i)
    {
        dtMeshPoly* poly = &tile->polys[i];
        // The first vertex seeds the bounds below, so a polygon without vertices has to be skipped
        // first.
        if (poly->type() == kPolyTypeOffMeshConnection || poly->vertCount == 0)
            continue;
        float bmin[3], bmax[3];
        navmath::copy(bmin, &tile->verts[poly->verts[0] * 3]);
        navmath::copy(bmax, bmin);
        for (int j = 1; j < poly->vertCount; ++j)
        {
            const float* v = &tile->verts[poly->verts[j] * 3];
            for (int a = 0; a < 3; ++a)
            {
                bmin[a] = std::fmin(bmin[a], v[a]);
                bmax[a] = std::fmax(bmax[a], v[a]);
            }
        }
        if (overlapBounds(qmin, qmax, bmin, bmax))
            batch.add(base | static_cast<uint32_t>(i), poly);
    }
}

// The polygon of a tile whose closest point is nearest to the center.
class TileNearestQuery : public NearestPolyCallback
{
public:
    TileNearestQuery(const dtNavMesh& mesh, const float* center) : NearestPolyCallback(center), m_mesh(mesh)
    {
    }
    void process(const dtMeshTile* tile, const dtPolyHandle* refs, dtMeshPoly** polys, int count) override
    {
        for (int i = 0; i < count; ++i)
        {
            // closestPointInTilePoly may return without writing, so closest starts out as the
            // center.
            float closest[3] = {m_center[0], m_center[1], m_center[2]};
            m_mesh.closestPointInTilePoly(tile, polys[i], m_center, closest);
            offer(refs[i], closest);
        }
    }

private:
    const dtNavMesh& m_mesh;
};

// Cell range of one axis, clamped in float to the attached tiles' range; false when empty.
bool cellRange(float lo, float hi, float origin, float size, int minCell, int maxCell, int* outLo, int* outHi)
{
    float a = std::floor((lo - origin) / size);
    float b = std::floor((hi - origin) / size);
    // Written as a negation so that NaN from the division also counts as empty.
    if (!(a <= b) || minCell > maxCell)
        return false;
    // With origin 0 and size 10, a box from -5 to 25 covers cells -1 to 2; tiles in cells 0 to 1
    // cut that to 0 to 1.
    a = std::fmax(a, static_cast<float>(minCell));
    b = std::fmin(b, static_cast<float>(maxCell));
    // The converted values are compared with the int limits again because float cannot hold each
    // int above 16777216: a minCell of 16777217 becomes 16777216 and would start one cell early.
    if (!(a <= b))
        return false;
    *outLo = navmath::saturateToInt(a) < minCell ? minCell : navmath::saturateToInt(a);
    *outHi = navmath::saturateToInt(b) > maxCell ? maxCell : navmath::saturateToInt(b);
    return *outLo <= *outHi;
}
} // namespace

NavStatus dtNavMesh::queryTilePolygons(const dtMeshTile* tile, const float* center, const float* halfExtents,
                                       dtQueryCallback& callback) const
{
    const float qmin[3] = {center[0] - halfExtents[0], center[1] - halfExtents[1],
                           center[2] - halfExtents[2]};
    const float qmax[3] = {center[0] + halfExtents[0], center[1] + halfExtents[1],
                           center[2] + halfExtents[2]};
    QueryBatch batch(tile, callback);
    if (tile->bvTree != nullptr)
        queryTree(*this, tile, qmin, qmax, batch);
    else
        queryScan(*this, tile, qmin, qmax, batch);
    // Without this the last batch, up to 32 polygons, would never reach the callback.
    batch.flush();
    return kNavSuccess;
}

NavStatus dtNavMesh::queryPolygonsInBox(const float* center, const float* halfExtents,
                                        dtQueryCallback& callback) const
{
    int minX, maxX, minY, maxY;
    // Grid y runs along world z, hence index 2. An empty mesh or a box off the attached cells is a
    // success without callback calls.
    if (m_tileCount == 0 ||
        !cellRange(center[0] - halfExtents[0], center[0] + halfExtents[0], m_params.origin[0],
                   m_params.tileWidth, m_minTileX, m_maxTileX, &minX, &maxX) ||
        !cellRange(center[2] - halfExtents[2], center[2] + halfExtents[2], m_params.origin[2],
                   m_params.tileHeight, m_minTileY, m_maxTileY, &minY, &maxY))
        return kNavSuccess;
    // Tiles far apart in the grid make a range of more cells than there are tiles: then the
    // table is walked instead, so that a query never costs more than the mesh holds.
    const int64_t cells = (int64_t{maxX} - minX + 1) * (int64_t{maxY} - minY + 1);
    // A box over tiles at cells (0, 0) and (1000, 1000) spans 1002001 cells, while this loop looks
    // at m_maxTiles slots.
    if (cells > m_maxTiles)
    {
        for (int i = 0; i < m_maxTiles; ++i)
        {
            const dtTileHeader* h = m_tiles[i].header;
            if (h != nullptr && h->x >= minX && h->x <= maxX && h->y >= minY && h->y <= maxY)
                queryTilePolygons(&m_tiles[i], center, halfExtents, callback);
        }
        return kNavSuccess;
    }
    const dtMeshTile* found[kMaxTilesPerCell];
    // The 64-bit counters let the loops end even when maxX or maxY is INT_MAX.
    for (int64_t y = minY; y <= maxY; ++y)
        for (int64_t x = minX; x <= maxX; ++x)
        {
            const int n = collectTilesAt(static_cast<int>(x), static_cast<int>(y), found, kMaxTilesPerCell);
            for (int i = 0; i < n; ++i)
                queryTilePolygons(found[i], center, halfExtents, callback);
        }
    return kNavSuccess;
}

dtPolyHandle dtNavMesh::findNearestPolyInTile(const dtMeshTile* tile, const float* center,
                                              const float* halfExtents, float* nearest) const
{
    TileNearestQuery query(*this, center);
    queryTilePolygons(tile, center, halfExtents, query);
    navmath::copy(nearest, query.bestPoint());
    return query.bestRef();
}

void dtNavMesh::closestPointInTilePoly(const dtMeshTile* tile, const dtMeshPoly* poly, const float* pos,
                                       float* out) const
{
    // The polygon has to point into this tile's polys array, since its index also selects the
    // detail mesh.
    const int polyIndex = static_cast<int>(poly - tile->polys);
    float best = FLT_MAX;
    float point[3];
    auto consider = [&](const float* a, const float* b, const float* c)
    {
        closestPointOnTriangle(pos, a, b, c, point);
        const float d = navmath::distSqr(pos, point);
        // Strictly less keeps the first triangle on a tie; out stays untouched until one is
        // accepted.
        if (d < best)
        {
            best = d;
            navmath::copy(out, point);
        }
    };
    const float* verts = tile->verts;
    if ((tile->header->flags & kTileHeightMesh) != 0)
    {
        // The polygon is split as a fan from its vertex 0: 5 vertices give (0,1,2), (0,2,3) and
        // (0,3,4).
        for (int i = 1; i + 1 < poly->vertCount; ++i)
            consider(&verts[poly->verts[0] * 3], &verts[poly->verts[i] * 3], &verts[poly->verts[i + 1] * 3]);
        return;
    }
    if (polyIndex >= tile->header->detailMeshCount)
        return;
    const dtDetailMesh& detail = tile->detailMeshes[polyIndex];
    for (int t = 0; t < detail.triCount; ++t)
    {
        const uint16_t* tri = &tile->detailTris[(detail.triBase + t) * kDetailTriWords];
        const float* v[3];
        // Indices below vertCount name the polygon's own corners, higher ones the detail vertices
        // from vertBase on. With vertCount 4 and vertBase 10, index 6 reads detail vertex 12.
        for (int k = 0; k < 3; ++k)
            v[k] = tri[k] < poly->vertCount
                       ? &verts[poly->verts[tri[k]] * 3]
                       : &tile->detailVerts[(detail.vertBase + tri[k] - poly->vertCount) * 3];
        consider(v[0], v[1], v[2]);
    }
}

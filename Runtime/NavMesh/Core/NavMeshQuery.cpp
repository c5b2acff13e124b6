/*
 * Sets up a query over one mesh and answers what a search asks about a reference: may it be
 * entered, what does it cost, and where does the way to the next one cross. A reference is tried
 * first as a polygon of a tile and, when that does not resolve, as a run-time connection, so both
 * kinds go through the same calls. init must have succeeded before the filter, cost and portal
 * methods are used, since they read m_mesh without a check. The edge helpers ignore height and
 * work in the xz plane.
 */
#include "Runtime/NavMesh/Core/NavMeshQuery.h"

#include <cmath>
#include <cstring>

#include "Runtime/NavMesh/Core/Internal/NavMath.h"
#include "Runtime/NavMesh/Core/Internal/QueryHelpers.h"
#include "Runtime/NavMesh/Core/Internal/SearchNodes.h"

namespace
{
constexpr int kSmallPoolNodes = 64;
constexpr int kSmallPoolBuckets = 32;

const float* vertexOf(const dtMeshTile* tile, const dtMeshPoly* poly, int index)
{
    return &tile->verts[poly->verts[index] * 3];
}

const dtMeshLink* staticLinkTo(const dtMeshTile* tile, const dtMeshPoly* poly, dtPolyHandle ref)
{
    // The first link that names ref wins. Null means that this polygon's own list holds no such
    // link.
    for (uint32_t i = poly->firstLink; i != kNullLink; i = tile->links[i].next)
        if (tile->links[i].ref == ref)
            return &tile->links[i];
    return nullptr;
}
} // namespace

namespace queryhelpers
{
// The edge turned by a quarter in xz and scaled to length one: from (0,0,0) to (2,0,0) it gives
// (0,0,-1). An edge with no xz length gives the zero vector instead of dividing by zero.
void edgeNormal(const float* a, const float* b, float* out)
{
    const float ex = b[0] - a[0], ez = b[2] - a[2];
    const float length = std::sqrt(ex * ex + ez * ez);
    out[0] = length > 0.0f ? ez / length : 0.0f;
    out[1] = 0.0f;
    out[2] = length > 0.0f ? -ex / length : 0.0f;
}

float projectOnEdge2D(const float* p, const float* a, const float* b)
{
    const float ex = b[0] - a[0], ez = b[2] - a[2];
    const float d = ex * ex + ez * ez;
    // Written as a negation so that a NaN length ends here too. An edge without length projects to
    // its start.
    if (!(d > 0.0f))
        return 0.0f;
    // For an edge from x = 0 to x = 4, a point at x = 1 gives 4 / 16 = 0.25, and one at x = 6
    // gives 1.5, which is clamped to 1.
    const float t = ((p[0] - a[0]) * ex + (p[2] - a[2]) * ez) / d;
    return t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
}
} // namespace queryhelpers

dtNavMeshQuery::dtNavMeshQuery() : m_mesh(nullptr), m_heightQuery(nullptr), m_search{} {}

dtNavMeshQuery::~dtNavMeshQuery() = default;

std::unique_ptr<dtNavMeshQuery> dtNavMeshQuery::create(const dtNavMesh* mesh, int maxNodes)
{
    auto query = std::make_unique<dtNavMeshQuery>();
    if (NavStatusFailed(query->init(mesh, maxNodes)))
        return nullptr;
    return query;
}

NavStatus dtNavMeshQuery::init(const dtNavMesh* mesh, int maxNodes)
{
    // A rejected parameter returns before anything is stored, so the query stays as it was.
    if (mesh == nullptr || maxNodes < 0 || maxNodes > kMaxSearchNodes)
        return kNavFailure | kNavInvalidParam;
    m_mesh = mesh;
    m_search = SearchState{};
    m_smallPool = std::make_unique<dtSearchNodePool>();
    if (!m_smallPool->init(kSmallPoolNodes, kSmallPoolBuckets))
    {
        m_smallPool.reset();
        return kNavFailure | kNavOutOfMemory;
    }
    m_mainPool.reset();
    m_openList.reset();
    if (maxNodes == 0)
        return kNavSuccess;
    auto pool = std::make_unique<dtSearchNodePool>();
    auto heap = std::make_unique<dtSearchHeap>();
    // Both are built in locals and stored only when both succeed, so m_mainPool and m_openList are
    // either both set or both null. The small pool stays ready when this step fails.
    if (!pool->init(maxNodes, dtNodePoolHashSize(maxNodes)) || !heap->init(maxNodes))
        return kNavFailure | kNavOutOfMemory;
    m_mainPool = std::move(pool);
    m_openList = std::move(heap);
    return kNavSuccess;
}

bool dtNavMeshQuery::passesFilter(dtPolyHandle ref, const dtQueryFilter& filter) const
{
    const dtMeshTile* tile = nullptr;
    const dtMeshPoly* poly = nullptr;
    if (!NavStatusFailed(m_mesh->resolvePolyRef(ref, &tile, &poly)))
        return poly->area() < kAreaCount && (filter.includeFlags & poly->flags) != 0;
    // The area stands in for the flags of a run-time connection: area 3 needs bit 8 in
    // includeFlags. A connection without links is refused, as it leads nowhere.
    const dtDynamicConnection* con = m_mesh->dynamicConnectionByRef(ref);
    return con != nullptr && con->area < kAreaCount && (filter.includeFlags & (1u << con->area)) != 0 &&
           con->firstLink != kNullLink;
}

float dtNavMeshQuery::traversalCost(const dtQueryFilter& filter, dtPolyHandle ref) const
{
    const dtMeshTile* tile = nullptr;
    const dtMeshPoly* poly = nullptr;
    if (!NavStatusFailed(m_mesh->resolvePolyRef(ref, &tile, &poly)))
    {
        const dtConnection* con = nullptr;
        const dtMeshPoly* conPoly = nullptr;
        // An override replaces the area cost and is not multiplied with it. The exact comparison
        // with -1 works because setConnectionCostOverride stores exactly that value for "none".
        if (poly->type() == kPolyTypeOffMeshConnection &&
            m_mesh->offMeshConnectionByRef(ref, &con, &conPoly) && con->costOverride != -1.0f)
            return con->costOverride;
        return queryhelpers::areaCost(filter, poly->area());
    }
    if (const dtDynamicConnection* con = m_mesh->dynamicConnectionByRef(ref))
        return con->con.costOverride != -1.0f ? con->con.costOverride
                                              : queryhelpers::areaCost(filter, con->area);
    return FLT_MAX;
}

NavStatus dtNavMeshQuery::portalPoints(dtPolyHandle fromRef, dtPolyHandle toRef, float* outLeft,
                                       float* outRight, uint8_t* outFromType, uint8_t* outToType) const
{
    const dtMeshTile *fromTile = nullptr, *toTile = nullptr;
    const dtMeshPoly *fromPoly = nullptr, *toPoly = nullptr;
    const bool fromDynamic = NavStatusFailed(m_mesh->resolvePolyRef(fromRef, &fromTile, &fromPoly));
    const bool toDynamic = NavStatusFailed(m_mesh->resolvePolyRef(toRef, &toTile, &toPoly));
    // A run-time connection has no polygon, but its reference still names a tile, and that tile's
    // dynamic links are searched below.
    if (fromDynamic)
        fromTile = m_mesh->tileByRef(fromRef);
    if (toDynamic)
        toTile = m_mesh->tileByRef(toRef);
    if (fromTile == nullptr || toTile == nullptr)
        return kNavFailure | kNavInvalidParam;
    *outFromType = fromDynamic ? uint8_t{kPolyTypeOffMeshConnection} : fromPoly->type();
    *outToType = toDynamic ? uint8_t{kPolyTypeOffMeshConnection} : toPoly->type();

    if (fromDynamic || toDynamic)
    {
        const dtMeshLink* link = nullptr;
        for (uint32_t i = m_mesh->firstDynamicLink(fromTile, fromRef); i != kNullLink && link == nullptr;
             i = m_mesh->nextDynamicLink(fromTile, i))
            if (m_mesh->dynamicLink(fromTile, i).ref == toRef)
                link = &m_mesh->dynamicLink(fromTile, i);
        const dtDynamicConnection* con = m_mesh->dynamicConnectionByRef(fromRef);
        if (con == nullptr)
            con = m_mesh->dynamicConnectionByRef(toRef);
        if (link == nullptr || con == nullptr)
            return kNavFailure;
        // Left and right become the same point, because a connection is passed at one of its ends.
        // Edge 0 is the end at pos[0], the other one starts at pos[3].
        const float* point = link->edge == 0 ? &con->con.pos[0] : &con->con.pos[3];
        navmath::copy(outLeft, point);
        navmath::copy(outRight, point);
        return kNavSuccess;
    }

    const dtMeshLink* link = staticLinkTo(fromTile, fromPoly, toRef);
    if (link == nullptr)
        return kNavFailure | kNavInvalidParam;
    if (fromPoly->type() == kPolyTypeOffMeshConnection)
    {
        navmath::copy(outLeft, vertexOf(fromTile, fromPoly, link->edge));
        navmath::copy(outRight, vertexOf(fromTile, fromPoly, link->edge));
        return kNavSuccess;
    }
    if (toPoly->type() == kPolyTypeOffMeshConnection)
    {
        // The link found above names an edge of the ground polygon, which does not tell the end of
        // the connection. The link back does: its edge is the index of the end vertex.
        const dtMeshLink* back = staticLinkTo(toTile, toPoly, fromRef);
        if (back == nullptr)
            return kNavFailure | kNavInvalidParam;
        navmath::copy(outLeft, vertexOf(toTile, toPoly, back->edge));
        navmath::copy(outRight, vertexOf(toTile, toPoly, back->edge));
        return kNavSuccess;
    }
    const float* va = vertexOf(fromTile, fromPoly, link->edge);
    // The modulo joins the last edge to vertex 0.
    const float* vb = vertexOf(fromTile, fromPoly, (link->edge + 1) % fromPoly->vertCount);
    navmath::copy(outLeft, va);
    navmath::copy(outRight, vb);
    // A border link may cover only a part of the edge, stored in 255ths: bmin 51 and bmax 204
    // narrow the portal to 0.2 to 0.8 of the edge. A link inside the tile uses the whole edge.
    if (link->side != kInsideTile && !(link->bmin == 0 && link->bmax == 255))
    {
        const float s = 1.0f / 255.0f;
        queryhelpers::lerp(outLeft, va, vb, std::fmax(link->bmin * s, 0.0f));
        queryhelpers::lerp(outRight, va, vb, std::fmin(link->bmax * s, 1.0f));
    }
    return kNavSuccess;
}

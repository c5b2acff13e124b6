/*
 * Looks up and changes connections by reference, both those stored in tiles and those added at run
 * time. A stored connection is a polygon of its tile: the polygons from offMeshBase on match the
 * entries of offMeshCons one to one, and the lookups here rest on that. Methods that serve both
 * kinds ask for a run-time connection first and then fall back to the tile. Changes to flags or
 * cost raise the mesh's revision, while a new user id does not.
 */
#include "Runtime/NavMesh/Core/Internal/NavMath.h"
#include "Runtime/NavMesh/Core/NavMesh.h"

namespace
{
// Connection polygon flags: the area's bit, none for areas no filter can name.
uint32_t areaFlags(int area)
{
    // The range check also keeps the shift defined, since shifting a 32-bit value by 32 or more is
    // not. Area 5 gives 32.
    return area >= 0 && area < 32 ? 1u << area : 0u;
}
} // namespace

// The results point into the tile's own arrays and last no longer than its data. They are not
// written when false is returned.
bool dtNavMesh::offMeshConnectionByRef(dtPolyHandle ref, const dtConnection** outCon,
                                       const dtMeshPoly** outPoly) const
{
    const dtMeshTile* tile = nullptr;
    const dtMeshPoly* poly = nullptr;
    if (NavStatusFailed(resolvePolyRef(ref, &tile, &poly)) || poly->type() != kPolyTypeOffMeshConnection)
        return false;
    // With offMeshBase 120 and three connections, polygon 121 gives k = 1. Polygon 119 gives -1,
    // which is why the difference is signed.
    const int64_t k = static_cast<int64_t>(poly - tile->polys) - tile->header->offMeshBase;
    if (k < 0 || k >= tile->header->offMeshConCount)
        return false;
    *outCon = &tile->offMeshCons[k];
    *outPoly = poly;
    return true;
}

bool dtNavMesh::offMeshConnectionByRef(dtPolyHandle ref, dtConnection** outCon, dtMeshPoly** outPoly)
{
    const dtConnection* con = nullptr;
    const dtMeshPoly* poly = nullptr;
    // The cast to const selects the other overload; without it this method would call itself. When
    // nothing is found, both outputs become null.
    const bool found = static_cast<const dtNavMesh*>(this)->offMeshConnectionByRef(ref, &con, &poly);
    *outCon = const_cast<dtConnection*>(con);
    *outPoly = const_cast<dtMeshPoly*>(poly);
    return found;
}

// The reverse of connectionIndex: connection k of a tile is polygon offMeshBase + k. An index out
// of range or an empty slot gives 0.
dtPolyHandle dtNavMesh::staticConnectionRef(int tileIndex, int k) const
{
    if (tileIndex < 0 || tileIndex >= m_maxTiles || m_tiles[tileIndex].header == nullptr)
        return 0;
    const dtTileHeader* h = m_tiles[tileIndex].header;
    if (k < 0 || k >= h->offMeshConCount)
        return 0;
    return polyRefBaseOf(&m_tiles[tileIndex]) | static_cast<uint32_t>(h->offMeshBase + k);
}

int dtNavMesh::connectionIndex(dtPolyHandle ref) const
{
    const dtConnection* con = nullptr;
    const dtMeshPoly* poly = nullptr;
    if (!offMeshConnectionByRef(ref, &con, &poly))
        return -1;
    const dtMeshTile* tile = tileByRef(ref);
    return static_cast<int>(con - tile->offMeshCons);
}

// The ends come in the order of travel, judged by prevRef, the polygon the connection is entered
// from.
NavStatus dtNavMesh::offMeshConnectionEndPoints(dtPolyHandle prevRef, dtPolyHandle ref, float* outStart,
                                                float* outEnd) const
{
    if (const dtDynamicConnection* dyn = dynamicConnectionByRef(ref))
    {
        const dtMeshTile* tile = tileByRef(ref);
        for (uint32_t i = firstDynamicLink(tile, ref); i != kNullLink; i = nextDynamicLink(tile, i))
        {
            const dtMeshLink& link = dynamicLink(tile, i);
            // A run-time connection must have a link to prevRef, otherwise there is no direction
            // and the call fails.
            if (link.ref != prevRef)
                continue;
            if (link.edge > 1)
                return kNavFailure;
            navmath::copy(outStart, link.edge == 0 ? dyn->snappedStart : dyn->snappedEnd);
            navmath::copy(outEnd, link.edge == 0 ? dyn->snappedEnd : dyn->snappedStart);
            return kNavSuccess;
        }
        return kNavFailure;
    }
    const dtMeshTile* tile = nullptr;
    const dtMeshPoly* poly = nullptr;
    if (NavStatusFailed(resolvePolyRef(ref, &tile, &poly)) || poly->type() != kPolyTypeOffMeshConnection)
        return kNavFailure;
    // Here the link at edge 0, the start, decides: if it leads to prevRef the travel is forward,
    // if it leads elsewhere the ends are swapped. Without such a link the stored order is used.
    bool forward = true;
    for (uint32_t i = poly->firstLink; i != kNullLink; i = tile->links[i].next)
        if (tile->links[i].edge == 0)
        {
            forward = tile->links[i].ref == prevRef;
            break;
        }
    navmath::copy(outStart, &tile->verts[poly->verts[forward ? 0 : 1] * 3]);
    navmath::copy(outEnd, &tile->verts[poly->verts[forward ? 1 : 0] * 3]);
    return kNavSuccess;
}

NavStatus dtNavMesh::setConnectionUserId(dtPolyHandle ref, uint32_t id)
{
    dtConnection* con = nullptr;
    dtMeshPoly* poly = nullptr;
    if (!offMeshConnectionByRef(ref, &con, &poly))
        return kNavFailure;
    con->userId = id;
    return kNavSuccess;
}

NavStatus dtNavMesh::setConnectionActive(dtPolyHandle ref, int active)
{
    dtConnection* con = nullptr;
    dtMeshPoly* poly = nullptr;
    if (!offMeshConnectionByRef(ref, &con, &poly))
        return kNavFailure;
    // Only the value 1 activates; others clear the flags. With no flags passesFilter refuses the
    // polygon, whatever the filter, while its links stay in place.
    poly->flags = active == 1 ? areaFlags(poly->area()) : 0u;
    bumpRevision();
    return kNavSuccess;
}

NavStatus dtNavMesh::setConnectionCostOverride(dtPolyHandle ref, float cost)
{
    // Zero is a valid override and makes the connection free. A negative or NaN cost fails the
    // comparison and is stored as -1, the mark for no override: 2.5 stays 2.5, -7 becomes -1.
    const float stored = cost >= 0.0f ? cost : -1.0f;
    if (dtDynamicConnection* dyn = dynamicConnectionByRef(ref))
        dyn->con.costOverride = stored;
    else
    {
        dtConnection* con = nullptr;
        dtMeshPoly* poly = nullptr;
        if (!offMeshConnectionByRef(ref, &con, &poly))
            return kNavFailure;
        con->costOverride = stored;
    }
    // Reached only after a cost was stored, so a failed call leaves the revision alone.
    bumpRevision();
    return kNavSuccess;
}

NavStatus dtNavMesh::connectionUserId(dtPolyHandle ref, uint32_t* outId) const
{
    if (const dtDynamicConnection* dyn = dynamicConnectionByRef(ref))
    {
        *outId = dyn->con.userId;
        return kNavSuccess;
    }
    const dtConnection* con = nullptr;
    const dtMeshPoly* poly = nullptr;
    if (!offMeshConnectionByRef(ref, &con, &poly))
        return kNavFailure;
    *outId = con->userId;
    return kNavSuccess;
}

bool dtNavMesh::connectionInfo(dtPolyHandle ref, uint32_t* outUserId, uint16_t* outLinkKind,
                               bool* outActive) const
{
    // A run-time connection has no flags to switch off and is reported as active.
    if (const dtDynamicConnection* dyn = dynamicConnectionByRef(ref))
    {
        *outUserId = dyn->con.userId;
        *outLinkKind = dyn->linkKind;
        *outActive = true;
        return true;
    }
    // A stored connection uses verts[0] and verts[1] for its ends and keeps its link kind in
    // verts[5]. It counts as active while it has flags, so one whose area has no flag bit is
    // reported as inactive even after being activated.
    const dtConnection* con = nullptr;
    const dtMeshPoly* poly = nullptr;
    if (!offMeshConnectionByRef(ref, &con, &poly))
        return false;
    *outUserId = con->userId;
    *outLinkKind = poly->verts[5];
    *outActive = poly->flags != 0;
    return true;
}

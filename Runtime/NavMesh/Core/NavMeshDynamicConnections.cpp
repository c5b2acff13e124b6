/*
 * Adds, finds and removes point-to-point connections between polygons while the mesh is in use,
 * leaving the tiles' own polygons and links untouched. Each tile has a record with a pool of
 * connections, a pool of links, a list of active connections and one link list head per polygon. A
 * connection lives in the record of its start tile, and its handle looks like a polygon handle
 * whose index lies past the tile's real polygons. Readers walk the links through the three
 * accessors at the end, and a successful change bumps the mesh revision.
 */
#include <cmath>

#include "Runtime/NavMesh/Core/Internal/DynamicPool.h"
#include "Runtime/NavMesh/Core/Internal/NavMath.h"
#include "Runtime/NavMesh/Core/NavMesh.h"

namespace
{
// Side of the neighbour cell from the end's position against the start tile's x/z bounds,
// by the bits x >= bmax (1), z >= bmax (2), x < bmin (4), z < bmin (8).
uint8_t sideOfBits(int bits)
{
    // Sides count round from +x towards +z, so the opposite side is (side + 4) & 7. Bits 9, beyond
    // bmax in x and below bmin in z, give side 7, whose opposite is 3. Bits 0 reach the default:
    // the end is inside the tile.
    switch (bits)
    {
    case 1:
        return 0;
    case 2:
        return 2;
    case 3:
        return 1;
    case 4:
        return 4;
    case 6:
        return 3;
    case 8:
        return 6;
    case 9:
        return 7;
    case 12:
        return 5;
    default:
        return kInsideTile;
    }
}

// The search box is wider than the circle at its corners: with radius 0.5, a snap of 0.4 in both x
// and z fits the box, but 0.32 exceeds 0.25 and is refused here.
bool snapsWithin(const float* p, const float* snapped, float radius, float climb)
{
    const float dx = snapped[0] - p[0], dz = snapped[2] - p[2];
    return dx * dx + dz * dz <= radius * radius && std::fabs(snapped[1] - p[1]) <= climb;
}

uint32_t polyIndexOf(dtPolyHandle ref, int polyBits)
{
    return ref & ((1u << polyBits) - 1);
}
} // namespace

// Only the direction of the end is judged, not how far away it lies; the snap test in
// addDynamicConnection settles that. endTile stays null when the neighbour cell has no tile on
// layer 0.
void dtNavMesh::classifyEnd(const dtMeshTile* startTile, const float* end, uint8_t* side,
                            const dtMeshTile** endTile) const
{
    const dtTileHeader* h = startTile->header;
    const int bits = (end[0] >= h->bmax[0] ? 1 : 0) | (end[2] >= h->bmax[2] ? 2 : 0) |
                     (end[0] < h->bmin[0] ? 4 : 0) | (end[2] < h->bmin[2] ? 8 : 0);
    *side = sideOfBits(bits);
    *endTile = startTile;
    if (*side == kInsideTile)
        return;
    *endTile = nullptr;
    const dtMeshTile* found[kMaxTilesPerCell];
    const int n = collectNeighbourTiles(h->x, h->y, *side, found, kMaxTilesPerCell);
    for (int i = 0; i < n && *endTile == nullptr; ++i)
        if (found[i]->header->layer == 0)
            *endTile = found[i];
}

// Returns the new handle, or 0 with nothing changed. Both ends have to snap to polygons before
// anything is taken from the pools.
dtPolyHandle dtNavMesh::addDynamicConnection(const float* start, const float* end, uint32_t userId,
                                             bool bidirectional, int area)
{
    if (area < 0 || area >= kAreaCount || m_tileCount == 0)
        return 0;
    const float cellX = std::floor((start[0] - m_params.origin[0]) / m_params.tileWidth);
    const float cellY = std::floor((start[2] - m_params.origin[2]) / m_params.tileHeight);
    // Catches non-finite start positions, and a zero tile size, before the cell is turned into an
    // integer.
    if (!std::isfinite(cellX) || !std::isfinite(cellY))
        return 0;
    const dtMeshTile* startTile = findTileAt(navmath::saturateToInt(cellX), navmath::saturateToInt(cellY), 0);
    if (startTile == nullptr)
        return 0;
    uint8_t side = kInsideTile;
    const dtMeshTile* endTile = nullptr;
    classifyEnd(startTile, end, &side, &endTile);
    if (endTile == nullptr)
        return 0;
    const dtTileHeader* h = startTile->header;
    const float ext[3] = {h->walkableRadius, h->walkableClimb, h->walkableRadius};
    float snappedStart[3], snappedEnd[3];
    const dtPolyHandle startRef = findNearestPolyInTile(startTile, start, ext, snappedStart);
    const dtPolyHandle endRef = findNearestPolyInTile(endTile, end, ext, snappedEnd);
    if (startRef == 0 || endRef == 0 ||
        !snapsWithin(start, snappedStart, h->walkableRadius, h->walkableClimb) ||
        !snapsWithin(end, snappedEnd, h->walkableRadius, h->walkableClimb))
        return 0;

    dtTileDynamicLinks& own = m_dynamicLinks[tileIndexOf(startTile)];
    dtTileDynamicLinks& far = m_dynamicLinks[tileIndexOf(endTile)];
    const int32_t entry = dynamicpool::take(own.connections);
    int32_t links[4] = {-1, -1, -1, -1};
    // The handle has only m_polyBits bits for the index. With 10 bits and 1000 polygons, entry 23
    // gives 1023 and fits, while entry 24 gives 1024 and would spill into the tile bits.
    bool complete = entry >= 0 && int64_t{h->polyCount} + entry < (int64_t{1} << m_polyBits);
    // Three links go into the start tile: connection to start polygon, connection to end polygon,
    // and start polygon to connection. The optional fourth, from the end polygon back, comes from
    // the end tile's pool.
    for (int i = 0; i < 3 && complete; ++i)
        complete = (links[i] = dynamicpool::take(own.links)) >= 0;
    if (complete && bidirectional)
        complete = (links[3] = dynamicpool::take(far.links)) >= 0;
    // All or nothing: each slot returns to the pool it came from, and those never taken are still
    // -1.
    if (!complete)
    {
        for (int i = 0; i < 3; ++i)
            if (links[i] >= 0)
                dynamicpool::give(own.links, links[i]);
        if (links[3] >= 0)
            dynamicpool::give(far.links, links[3]);
        if (entry >= 0)
            dynamicpool::give(own.connections, entry);
        return 0;
    }

    const dtPolyHandle ref = polyRefBaseOf(startTile) | static_cast<uint32_t>(h->polyCount + entry);
    dtDynamicConnection& con = own.connections.entries[entry];
    // The slot may have held an earlier connection, so it is cleared before it is filled.
    con = dtDynamicConnection{};
    for (int i = 0; i < 3; ++i)
    {
        con.con.pos[i] = start[i];
        con.con.pos[3 + i] = end[i];
    }
    con.con.rad = h->walkableRadius;
    con.con.costOverride = -1.0f;
    con.con.flags = bidirectional ? kConnectionBidirectional : 0;
    con.con.side = side;
    con.con.userId = userId;
    navmath::copy(con.snappedStart, snappedStart);
    navmath::copy(con.snappedEnd, snappedEnd);
    // The flags hold the single bit of the area: area 3 gives 8.
    con.flags = 1u << area;
    con.area = static_cast<uint8_t>(area);
    // The list has to be empty before pushLink puts the first link in front of it.
    con.firstLink = kNullLink;
    con.next = own.firstConnection;
    own.firstConnection = entry;
    dynamicpool::pushLink(own, con.firstLink, links[0], startRef, 0, kInsideTile);
    dynamicpool::pushLink(own, con.firstLink, links[1], endRef, 1, kInsideTile);
    // This link is what lets a search enter the connection from its start polygon. Without the
    // back link below, the end polygon does not lead into it, which makes it one-way.
    dynamicpool::pushLink(own, own.polyFirstLink[polyIndexOf(startRef, m_polyBits)], links[2], ref, 0,
                          kInsideTile);
    // A back link in the start tile itself keeps side 0xFF, so that detaching an unrelated
    // neighbour does not drop it.
    if (bidirectional)
        dynamicpool::pushLink(far, far.polyFirstLink[polyIndexOf(endRef, m_polyBits)], links[3], ref, 1,
                              side == kInsideTile ? kInsideTile : static_cast<uint8_t>((side + 4) & 7));
    bumpRevision();
    return ref;
}

const dtDynamicConnection* dtNavMesh::dynamicConnectionByRef(dtPolyHandle ref) const
{
    const dtMeshTile* tile = tileByRef(ref);
    if (tile == nullptr)
        return nullptr;
    // Connections are numbered after the tile's polygons, so a negative entry means an ordinary
    // polygon.
    const int64_t entry = int64_t{polyIndexOf(ref, m_polyBits)} - tile->header->polyCount;
    if (entry < 0)
        return nullptr;
    const dtTileDynamicLinks& record = m_dynamicLinks[tileIndexOf(tile)];
    // Walking the active list, instead of indexing the pool directly, keeps a free slot from being
    // taken for a live connection.
    for (int32_t i = record.firstConnection; i >= 0; i = record.connections.entries[i].next)
        if (i == entry)
            return &record.connections.entries[i];
    return nullptr;
}

dtDynamicConnection* dtNavMesh::dynamicConnectionByRef(dtPolyHandle ref)
{
    // Casting const away is valid because this overload runs on a non-const mesh.
    return const_cast<dtDynamicConnection*>(static_cast<const dtNavMesh*>(this)->dynamicConnectionByRef(ref));
}

// Undoes addDynamicConnection; a handle that names no active connection changes nothing and leaves
// the revision alone.
void dtNavMesh::removeDynamicConnection(dtPolyHandle ref)
{
    dtDynamicConnection* con = dynamicConnectionByRef(ref);
    if (con == nullptr)
        return;
    const dtMeshTile* tile = tileByRef(ref);
    dtTileDynamicLinks& own = m_dynamicLinks[tileIndexOf(tile)];
    const int32_t entry = static_cast<int32_t>(con - own.connections.entries);
    for (uint32_t i = con->firstLink; i != kNullLink;)
    {
        // A copy, because link.next is still needed after the slot has gone back to the pool.
        const dtMeshLink link = own.links.entries[i];
        // The connection's own links lead to the polygons that may link back to it. If the target
        // tile is gone, only the link on this side is left to free.
        if (const dtMeshTile* target = tileByRef(link.ref))
        {
            dtTileDynamicLinks& record = m_dynamicLinks[tileIndexOf(target)];
            const uint32_t p = polyIndexOf(link.ref, m_polyBits);
            if (p < static_cast<uint32_t>(record.polyCount))
                dynamicpool::removeLinks(record, record.polyFirstLink[p], ref, -1);
        }
        dynamicpool::give(own.links, static_cast<int32_t>(i));
        i = link.next;
    }
    con->firstLink = kNullLink;
    // The pointer stands on the index field that names the entry, be it the list head or a
    // previous connection's next, so the first one needs no special case.
    for (int32_t* at = &own.firstConnection; *at >= 0; at = &own.connections.entries[*at].next)
        if (*at == entry)
        {
            *at = con->next;
            break;
        }
    dynamicpool::give(own.connections, entry);
    bumpRevision();
}

// Only the step from an ordinary polygon onto a dynamic connection is tested; other pairs answer
// true. For a one-way connection the end polygon gets false, since it holds no link to it.
bool dtNavMesh::isDynamicConnectionReachableFrom(dtPolyHandle fromRef, dtPolyHandle conRef) const
{
    if (dynamicConnectionByRef(conRef) == nullptr || dynamicConnectionByRef(fromRef) != nullptr)
        return true;
    const dtMeshTile* tile = tileByRef(fromRef);
    if (tile == nullptr)
        return false;
    for (uint32_t i = firstDynamicLink(tile, fromRef); i != kNullLink; i = nextDynamicLink(tile, i))
        if (dynamicLink(tile, i).ref == conRef)
            return true;
    return false;
}

// Drops the connections of all tiles at once. Handles given out before then find nothing, because
// the active lists are empty.
void dtNavMesh::resetDynamicLinks()
{
    for (int i = 0; i < m_maxTiles; ++i)
    {
        dtTileDynamicLinks& record = m_dynamicLinks[i];
        dynamicpool::rechain(record.links);
        dynamicpool::rechain(record.connections);
        record.firstConnection = -1;
        // These heads would otherwise still point at link slots that are now free.
        for (int32_t p = 0; p < record.polyCount; ++p)
            record.polyFirstLink[p] = kNullLink;
    }
    bumpRevision();
}

// The tile has to be the one that owns ref, since the record is chosen by tile and only the index
// is taken from ref. Indices past the polygons are looked up as connections.
uint32_t dtNavMesh::firstDynamicLink(const dtMeshTile* tile, dtPolyHandle ref) const
{
    const dtTileDynamicLinks& record = m_dynamicLinks[tileIndexOf(tile)];
    const uint32_t p = polyIndexOf(ref, m_polyBits);
    if (p < static_cast<uint32_t>(record.polyCount))
        return record.polyFirstLink[p];
    const dtDynamicConnection* con = dynamicConnectionByRef(ref);
    return con != nullptr ? con->firstLink : kNullLink;
}

// Link indices count within one tile's pool, so the tile passed here must be the one the index
// came from; the walk ends at kNullLink.
uint32_t dtNavMesh::nextDynamicLink(const dtMeshTile* tile, uint32_t link) const
{
    return m_dynamicLinks[tileIndexOf(tile)].links.entries[link].next;
}

const dtMeshLink& dtNavMesh::dynamicLink(const dtMeshTile* tile, uint32_t link) const
{
    return m_dynamicLinks[tileIndexOf(tile)].links.entries[link];
}

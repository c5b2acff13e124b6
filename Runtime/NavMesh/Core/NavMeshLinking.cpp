/*
 * Builds and removes the links that let a path step from polygon to polygon, within a tile and
 * across tile borders. Links come from a fixed array per tile, are handed out through a free list,
 * and are chained per polygon from firstLink. For a tile, connectInternalLinks has to run first
 * because it clears those chains; anchoring its off-mesh connections comes next, and linking to
 * neighbours after that, since it checks which ends are already anchored. Links are one-way, so
 * the neighbour step runs each helper twice with the tiles swapped. Unlinking clears what other
 * tiles hold towards a tile.
 */
#include <cmath>

#include "Runtime/NavMesh/Core/Internal/NavMath.h"
#include "Runtime/NavMesh/Core/Internal/NavMeshLinker.h"

namespace
{
constexpr int kMaxEdgeMatches = 4;
constexpr float kSlabEpsilon = 0.01f;

// Takes the head of the free list, which is threaded through the next fields of unused links;
// kNullLink means the tile has none left.
uint32_t takeLink(dtMeshTile* tile)
{
    const uint32_t index = tile->linksFreeList;
    if (index != kNullLink)
        tile->linksFreeList = tile->links[index].next;
    return index;
}

void giveLink(dtMeshTile* tile, uint32_t index)
{
    tile->links[index].next = tile->linksFreeList;
    tile->linksFreeList = index;
}

void pushLink(dtMeshTile* tile, dtMeshPoly& poly, dtPolyHandle ref, uint8_t edge, uint8_t side, uint8_t bmin,
              uint8_t bmax)
{
    const uint32_t index = takeLink(tile);
    // With no free link the connection between the two polygons is left out, and the caller is not
    // told.
    if (index == kNullLink)
        return;
    dtMeshLink& link = tile->links[index];
    // The old head is read into next before firstLink is overwritten. New links go in front, so a
    // list runs from the newest to the oldest.
    link = dtMeshLink{ref, poly.firstLink, edge, side, bmin, bmax};
    poly.firstLink = index;
}

const float* vertAt(const dtMeshTile* tile, const dtMeshPoly& poly, int j)
{
    return &tile->verts[poly.verts[j] * 3];
}

// The edge's two ends as (coordinate along the edge, height), ordered along the edge.
// Diagonal sides have an all-zero slab and never overlap anything.
void slabEndPoints(const float* va, const float* vb, float* bmin, float* bmax, int side)
{
    bmin[0] = bmin[1] = bmax[0] = bmax[1] = 0.0f;
    // Borders 0 and 4 face along x and so run along z; borders 2 and 6 run along x.
    const int along = (side == 0 || side == 4) ? 2 : (side == 2 || side == 6) ? 0 : -1;
    if (along < 0)
        return;
    const bool ordered = va[along] < vb[along];
    const float* lo = ordered ? va : vb;
    const float* hi = ordered ? vb : va;
    bmin[0] = lo[along];
    bmin[1] = lo[1];
    bmax[0] = hi[along];
    bmax[1] = hi[1];
}

// The border's own position, measured across the edge: x for sides 0 and 4, z for sides 2 and 6.
float slabCoord(const float* v, int side)
{
    if (side == 0 || side == 4)
        return v[0];
    if (side == 2 || side == 6)
        return v[2];
    return 0.0f;
}

// Decides whether two border edges share a stretch at heights close enough to step between.
bool overlapSlabs(const float* amin, const float* amax, const float* bmin, const float* bmax, float climb)
{
    // Each edge is shortened by 0.01 at both ends, so edges that merely touch do not link. For
    // 0..1 and 1..2, lo is 1.01 and hi is 0.99. An all-zero slab gives lo of at least 0.01 and hi
    // of at most -0.01, and fails as well.
    const float lo = std::fmax(amin[0] + kSlabEpsilon, bmin[0] + kSlabEpsilon);
    const float hi = std::fmin(amax[0] - kSlabEpsilon, bmax[0] - kSlabEpsilon);
    if (!(lo <= hi))
        return false;
    // Each edge becomes a line, height = slope * coordinate + offset, so the height gap can be
    // taken at both ends of the shared stretch.
    const float ad = (amax[1] - amin[1]) / (amax[0] - amin[0]);
    const float ak = amin[1] - ad * amin[0];
    const float bd = (bmax[1] - bmin[1]) / (bmax[0] - bmin[0]);
    const float bk = bmin[1] - bd * bmin[0];
    const float dmin = (bd * lo + bk) - (ad * lo + ak);
    const float dmax = (bd * hi + bk) - (ad * hi + ak);
    // Opposite signs mean the edges cross in between, so the gap is zero somewhere.
    if (dmin * dmax < 0.0f)
        return true;
    // One end within twice the climb is enough. With climb 0.5 the limit is 1: a gap of 0.9 passes
    // as 0.81, while 1.2 at both ends fails as 1.44.
    const float thr = (2.0f * climb) * (2.0f * climb);
    return dmin * dmin <= thr || dmax * dmax <= thr;
}

struct EdgeMatch
{
    dtPolyHandle ref;
    float lo, hi;
};

// Finds the target's polygons that meet the edge va-vb across a border. The side is the one seen
// from the target, so callers pass the opposite of the edge's own. Matches beyond max are dropped.
int findEdgeMatches(const dtNavMesh& mesh, const float* va, const float* vb, const dtMeshTile* target,
                    int side, EdgeMatch* out, int max)
{
    float amin[2], amax[2];
    slabEndPoints(va, vb, amin, amax, side);
    const float apos = slabCoord(va, side);
    const dtPolyHandle base = mesh.polyRefBaseOf(target);
    const uint16_t wanted = static_cast<uint16_t>(kExternalEdge | side);
    int n = 0;
    for (int i = 0; i < target->header->polyCount; ++i)
    {
        const dtMeshPoly& poly = target->polys[i];
        for (int j = 0; j < poly.vertCount; ++j)
        {
            if (poly.neis[j] != wanted)
                continue;
            const float* vc = vertAt(target, poly, j);
            const float* vd = vertAt(target, poly, (j + 1) % poly.vertCount);
            // Both edges have to lie on the same border line, to within 0.01.
            if (std::fabs(slabCoord(vc, side) - apos) > kSlabEpsilon)
                continue;
            float bmin[2], bmax[2];
            slabEndPoints(vc, vd, bmin, bmax, side);
            if (!overlapSlabs(amin, amax, bmin, bmax, target->header->walkableClimb))
                continue;
            // The stored stretch is the full overlap, without the shortening used in the test.
            if (n < max)
                out[n++] = EdgeMatch{base | static_cast<uint32_t>(i), std::fmax(amin[0], bmin[0]),
                                     std::fmin(amax[0], bmax[0])};
            // One matching edge is enough: a polygon appears at most once in the result.
            break;
        }
    }
    return n;
}

// Packs a fraction of an edge into a byte: 0 gives 0, 0.2 gives 51, 1 gives 255, and values
// outside are clamped.
uint8_t intervalByte(float t)
{
    if (t < 0.0f)
        return 0;
    if (t > 1.0f)
        return 255;
    return static_cast<uint8_t>(navmath::saturateToInt(t * 255.0f));
}

// Links of a connection polygon carry the number of the end they serve, so edge 1 means the far
// end already has its polygon.
bool endAnchored(const dtMeshTile* tile, const dtMeshPoly& conPoly)
{
    for (uint32_t i = conPoly.firstLink; i != kNullLink; i = tile->links[i].next)
        if (tile->links[i].edge == 1)
            return true;
    return false;
}

// Compares x and z only; the height is bounded by the search extents instead.
bool withinRadius(const float* a, const float* b, float rad)
{
    const float dx = b[0] - a[0], dz = b[2] - a[2];
    return dx * dx + dz * dz <= rad * rad;
}
} // namespace

void NavMeshLinker::connectInternalLinks(dtNavMesh& mesh, dtMeshTile* tile)
{
    const dtPolyHandle base = mesh.polyRefBaseOf(tile);
    for (int i = 0; i < tile->header->polyCount; ++i)
    {
        dtMeshPoly& poly = tile->polys[i];
        // Whatever the list held is forgotten without being given back, so this belongs to a tile
        // whose links are all still unused.
        poly.firstLink = kNullLink;
        if (poly.type() == kPolyTypeOffMeshConnection)
            continue;
        // Going backwards, with each link pushed in front, leaves the list in rising edge order.
        for (int j = poly.vertCount - 1; j >= 0; --j)
        {
            const uint16_t nei = poly.neis[j];
            // neis holds the neighbour's index plus one: 5 means polygon 4, and 0 means no
            // neighbour. External edges wait for linkTileEdges.
            if (nei == 0 || (nei & kExternalEdge) != 0)
                continue;
            pushLink(tile, poly, base | static_cast<uint32_t>(nei - 1), static_cast<uint8_t>(j), kInsideTile,
                     0, 0);
        }
    }
}

void NavMeshLinker::anchorOffMeshConnections(dtNavMesh& mesh, dtMeshTile* tile)
{
    const dtPolyHandle base = mesh.polyRefBaseOf(tile);
    for (int k = 0; k < tile->header->offMeshConCount; ++k)
    {
        dtConnection& con = tile->offMeshCons[k];
        dtMeshPoly& conPoly = tile->polys[con.poly];
        const float ext[3] = {con.rad, tile->header->walkableClimb, con.rad};
        for (int end = 0; end < 2; ++end)
        {
            // An end that lies in another cell is left to linkTileConnections.
            if (end == 1 && con.side != kInsideTile)
                break;
            const float* p = &con.pos[end * 3];
            float nearest[3];
            const dtPolyHandle ref = mesh.findNearestPolyInTile(tile, p, ext, nearest);
            // The search box reaches past the circle at its corners, so the radius is tested
            // again. An end that misses stays unlinked, but the other end is still tried.
            if (ref == 0 || !withinRadius(p, nearest, con.rad))
                continue;
            // The connection's vertex moves onto the polygon it was anchored to.
            navmath::copy(&tile->verts[conPoly.verts[end] * 3], nearest);
            pushLink(tile, conPoly, ref, static_cast<uint8_t>(end), kInsideTile, 0, 0);
            // The ground polygon always leads into the connection at its start, but at its end
            // only if the connection works both ways. Edge 0xFF marks a link that belongs to no
            // real edge.
            if (end == 0 || (con.flags & kConnectionBidirectional) != 0)
                pushLink(tile, tile->polys[ref & ((1u << mesh.polyBits()) - 1)], base | con.poly, 0xFF,
                         kInsideTile, 0, 0);
        }
    }
}

// Adds links to tile only; target is just read. A negative side takes all external edges, which
// serves tiles stacked in the same cell.
void NavMeshLinker::linkTileEdges(dtNavMesh& mesh, dtMeshTile* tile, dtMeshTile* target, int side)
{
    for (int i = 0; i < tile->header->polyCount; ++i)
    {
        dtMeshPoly& poly = tile->polys[i];
        for (int j = 0; j < poly.vertCount; ++j)
        {
            const uint16_t nei = poly.neis[j];
            if ((nei & kExternalEdge) == 0 || (side >= 0 && (nei & 0xFF) != side))
                continue;
            const int edgeSide = nei & 0xFF;
            const float* va = vertAt(tile, poly, j);
            const float* vb = vertAt(tile, poly, (j + 1) % poly.vertCount);
            EdgeMatch matches[kMaxEdgeMatches];
            const int n = findEdgeMatches(mesh, va, vb, target, (edgeSide + 4) & 7, matches, kMaxEdgeMatches);
            const int axis = (edgeSide == 0 || edgeSide == 4) ? 2 : 0;
            for (int m = 0; m < n && tile->linksFreeList != kNullLink; ++m)
            {
                // The overlap as fractions from va to vb. If the edge runs against the axis, from
                // 8 to 0, an overlap of 2 to 4 gives 0.75 and 0.5, which the swap puts in order.
                float tmin = (matches[m].lo - va[axis]) / (vb[axis] - va[axis]);
                float tmax = (matches[m].hi - va[axis]) / (vb[axis] - va[axis]);
                if (tmin > tmax)
                    std::swap(tmin, tmax);
                pushLink(tile, poly, matches[m].ref, static_cast<uint8_t>(j), static_cast<uint8_t>(edgeSide),
                         intervalByte(tmin), intervalByte(tmax));
            }
        }
    }
}

// Anchors the far ends of target's connections on polygons of tile. The side leads from tile to
// target, while con.side leads from target to the end, hence the opposite. A negative side means
// the same cell.
void NavMeshLinker::linkTileConnections(dtNavMesh& mesh, dtMeshTile* tile, dtMeshTile* target, int side)
{
    const int opposite = side < 0 ? kInsideTile : (side + 4) & 7;
    const dtPolyHandle targetBase = mesh.polyRefBaseOf(target);
    for (int k = 0; k < target->header->offMeshConCount; ++k)
    {
        dtConnection& con = target->offMeshCons[k];
        if (con.side != opposite)
            continue;
        dtMeshPoly& conPoly = target->polys[con.poly];
        // Several layers can share a cell; once one of them holds the end, the others must not add
        // a second link.
        if (side < 0 && endAnchored(target, conPoly))
            continue;
        const float ext[3] = {con.rad, target->header->walkableClimb, con.rad};
        float nearest[3];
        const dtPolyHandle ref = mesh.findNearestPolyInTile(tile, &con.pos[3], ext, nearest);
        if (ref == 0 || !withinRadius(&con.pos[3], nearest, con.rad))
            continue;
        navmath::copy(&target->verts[conPoly.verts[1] * 3], nearest);
        const uint8_t linkSide = side < 0 ? kInsideTile : static_cast<uint8_t>(opposite);
        // The link out is stored in the connection's own tile and the one back in tile, so each
        // comes from a different free list.
        pushLink(target, conPoly, ref, 1, linkSide, 0, 0);
        if ((con.flags & kConnectionBidirectional) != 0)
            pushLink(tile, tile->polys[ref & ((1u << mesh.polyBits()) - 1)], targetBase | con.poly, 0xFF,
                     side < 0 ? kInsideTile : static_cast<uint8_t>(side), 0, 0);
    }
}

// Removes the links that lead from tile into the tile at targetIndex and returns them to the free
// list. Only the tile index of a reference counts; its salt is ignored.
void NavMeshLinker::unlinkTile(dtNavMesh& mesh, dtMeshTile* tile, int targetIndex)
{
    for (int i = 0; i < tile->header->polyCount; ++i)
    {
        dtMeshPoly& poly = tile->polys[i];
        uint32_t* at = &poly.firstLink;
        while (*at != kNullLink)
        {
            const uint32_t index = *at;
            dtMeshLink& link = tile->links[index];
            uint32_t salt, linkTile, linkPoly;
            mesh.decodePolyRef(link.ref, salt, linkTile, linkPoly);
            // Links of a same-cell connection cross tiles with side 0xFF: they go too.
            if (linkTile == static_cast<uint32_t>(targetIndex))
            {
                *at = link.next;
                // The list has already been moved past this link, because giveLink overwrites its
                // next field. The pointer stays put, so the following link is tested too.
                giveLink(tile, index);
            }
            else
                at = &link.next;
        }
    }
}

void NavMeshLinker::linkToNeighbours(dtNavMesh& mesh, dtMeshTile* tile)
{
    const dtTileHeader* header = tile->header;
    const dtMeshTile* found[kMaxTilesPerCell];
    int n = mesh.collectTilesAt(header->x, header->y, found, kMaxTilesPerCell);
    for (int i = 0; i < n; ++i)
    {
        dtMeshTile* other = const_cast<dtMeshTile*>(found[i]);
        // The cell's tiles include this one, whose inner links already exist.
        if (other == tile)
            continue;
        linkTileEdges(mesh, tile, other, -1);
        linkTileEdges(mesh, other, tile, -1);
        linkTileConnections(mesh, tile, other, -1);
        linkTileConnections(mesh, other, tile, -1);
    }
    for (int side = 0; side < 8; ++side)
    {
        n = mesh.collectNeighbourTiles(header->x, header->y, side, found, kMaxTilesPerCell);
        for (int i = 0; i < n; ++i)
        {
            dtMeshTile* other = const_cast<dtMeshTile*>(found[i]);
            linkTileEdges(mesh, tile, other, side);
            // Seen from the neighbour, this tile lies on the opposite side: for side 1 the second
            // call uses 5.
            linkTileEdges(mesh, other, tile, (side + 4) & 7);
            linkTileConnections(mesh, tile, other, side);
            linkTileConnections(mesh, other, tile, (side + 4) & 7);
        }
    }
}

// Needs the tile still in place, since its header gives the cell and its index tells which links
// to drop. If the tile is among those found in its cell, its own inner links go as well.
void NavMeshLinker::unlinkFromNeighbours(dtNavMesh& mesh, dtMeshTile* tile)
{
    const dtTileHeader* header = tile->header;
    const int index = mesh.tileIndexOf(tile);
    const dtMeshTile* found[kMaxTilesPerCell];
    int n = mesh.collectTilesAt(header->x, header->y, found, kMaxTilesPerCell);
    for (int i = 0; i < n; ++i)
        unlinkTile(mesh, const_cast<dtMeshTile*>(found[i]), index);
    // All eight directions are visited, as off-mesh connections can end in diagonal neighbours
    // even though edges never link there.
    for (int side = 0; side < 8; ++side)
    {
        n = mesh.collectNeighbourTiles(header->x, header->y, side, found, kMaxTilesPerCell);
        for (int i = 0; i < n; ++i)
            unlinkTile(mesh, const_cast<dtMeshTile*>(found[i]), index);
    }
}

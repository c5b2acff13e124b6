/*
 * Answers local questions around one polygon of the mesh: how far a move can slide over the
 * surface, where the nearest blocked edge lies, which polygons lie within a radius, and which
 * edges are walls. The slide and the neighbourhood search widen through NodeQueue and keep their
 * nodes in m_smallPool, which each clears first. distanceToEdge expands the nearest edge first
 * through pushOrUpdateNode, using m_mainPool and m_openList. The sliced path search lives in those
 * same two, so calling distanceToEdge between beginPathSearch and its finish destroys that
 * search's nodes. polyWallSegments reads one polygon's links and searches nothing.
 */
#include <cfloat>
#include <cmath>

#include "Runtime/NavMesh/Core/Internal/NavMath.h"
#include "Runtime/NavMesh/Core/Internal/QueryHelpers.h"
#include "Runtime/NavMesh/Core/Internal/SearchNodes.h"
#include "Runtime/NavMesh/Core/NavGeometry.h"
#include "Runtime/NavMesh/Core/NavMeshQuery.h"

namespace
{
// Bounds the nodes waiting, not those visited: places are freed as nodes are taken, so a search
// can visit more than 48 polygons in all.
constexpr int kMaxStack = 48;
// Neighbours kept for a single edge in the slide; further links on that edge are ignored.
constexpr int kMaxEdgeNeighbours = 8;
constexpr int kMaxIntervals = 16;

// A stack whose front is taken first: the search widens in rings around the start.
struct NodeQueue
{
    dtSearchNode* nodes[kMaxStack];
    int count = 0;

    // Takes the oldest node and shifts the rest down, at most 47 moves. The queue must not be
    // empty: count is not tested here, and the callers loop while it is above zero.
    dtSearchNode* takeFront()
    {
        dtSearchNode* front = nodes[0];
        --count;
        for (int i = 0; i < count; ++i)
            nodes[i] = nodes[i + 1];
        return front;
    }
    // Returns false and leaves the node out when the queue is full. slideAlongSurface tests count
    // beforehand, so that a node is not closed without being queued. localNeighbourhood ignores
    // the result: such a polygon is still reported, but not searched any further.
    bool push(dtSearchNode* node)
    {
        if (count >= kMaxStack)
            return false;
        nodes[count++] = node;
        return true;
    }
};

struct Interval
{
    // Zero marks a stretch without a neighbour, as in the two end markers that polyWallSegments
    // adds.
    dtPolyHandle ref;
    // Both ends are in 255ths of the edge. They are signed and wider than a byte because the end
    // markers reach -1 and 256.
    int16_t tmin, tmax;
};

// Sorted insertion; an interval past the sixteenth is dropped.
void insertInterval(Interval* ints, int& count, int tmin, int tmax, dtPolyHandle ref)
{
    if (count >= kMaxIntervals)
        return;
    int at = 0;
    // Comparing with tmax places the new interval before the first one that starts at or after its
    // end. With {0, 100} and {200, 255} stored, inserting 100 to 200 passes the first (0 < 200)
    // and stops at the second (200 < 200 fails), which gives index 1.
    while (at < count && ints[at].tmin < tmax)
        ++at;
    // Runs from the back so that no entry is overwritten before it has been moved.
    for (int i = count; i > at; --i)
        ints[i] = ints[i - 1];
    ints[at] = {ref, static_cast<int16_t>(tmin), static_cast<int16_t>(tmax)};
    ++count;
}

} // namespace

// Floods outward from the start polygon until one contains endPos in 2D; failing that, the result
// is the point nearest to endPos on the edges of the polygons visited. The height in outPos is
// that of endPos itself or is interpolated along the edge, not sampled from the surface. outPos is
// left untouched when an early check fails.
NavStatus dtNavMeshQuery::slideAlongSurface(dtPolyHandle startRef, const float* startPos, const float* endPos,
                                            const dtQueryFilter& filter, float* outPos,
                                            dtPolyHandle* outVisited, int* outVisitedCount, int maxVisited)
{
    *outVisitedCount = 0;
    if (startRef == 0 || !m_mesh->isPolyRefValid(startRef) || !queryhelpers::finite3(startPos) ||
        !queryhelpers::finite3(endPos))
        return kNavFailure | kNavInvalidParam;
    if (!passesFilter(startRef, filter))
        return kNavFailure;
    m_smallPool->clear();
    dtSearchNode* start = m_smallPool->acquireNode(startRef);
    // A node is closed when it is queued, not when it is taken, so a polygon enters the queue at
    // most once.
    start->state = kNodeClosed;
    NodeQueue stack;
    stack.push(start);
    float bestPos[3];
    navmath::copy(bestPos, startPos);
    float bestDist = FLT_MAX;
    dtSearchNode* bestNode = nullptr;
    float center[3];
    for (int a = 0; a < 3; ++a)
        center[a] = (startPos[a] + endPos[a]) * 0.5f;
    // The search stays in the circle that has the move as its diameter, widened slightly so that
    // an edge touching it is not lost to rounding. A move from (0,0,0) to (4,0,0) gives the center
    // (2,0,0) and the radius 2.001.
    const float radius = std::sqrt(navmath::distSqr(startPos, endPos)) * 0.5f + 0.001f;
    const float radiusSqr = radius * radius;

    while (stack.count > 0)
    {
        dtSearchNode* node = stack.takeFront();
        const dtMeshTile* tile = nullptr;
        const dtMeshPoly* poly = nullptr;
        m_mesh->resolvePolyRefUnchecked(node->id, &tile, &poly);
        float verts[kMaxPolyVerts * 3];
        const int nv = queryhelpers::copyPolyVerts(tile, poly, verts);
        if (pointInConvexPoly2D(endPos, verts, nv))
        {
            // No edge can beat a polygon that holds endPos, so this replaces whatever edge was
            // best so far.
            bestNode = node;
            navmath::copy(bestPos, endPos);
            break;
        }
        const dtPolyHandle base = m_mesh->polyRefBaseOf(tile);
        for (int i = 0, j = nv - 1; i < nv; j = i++)
        {
            dtPolyHandle neighbours[kMaxEdgeNeighbours];
            int count = 0;
            // Flagged edges find their neighbours in the link list, where one edge may have
            // several. Other edges store the neighbour's index within the same tile plus one, and
            // 0 for none: a stored 3 means polygon 2.
            if ((poly->neis[j] & kExternalEdge) != 0)
            {
                for (uint32_t k = poly->firstLink; k != kNullLink; k = tile->links[k].next)
                {
                    const dtMeshLink& link = tile->links[k];
                    if (link.edge == j && link.ref != 0 && passesFilter(link.ref, filter) &&
                        count < kMaxEdgeNeighbours)
                        neighbours[count++] = link.ref;
                }
            }
            else if (poly->neis[j] != 0)
            {
                const dtPolyHandle ref = base | static_cast<uint32_t>(poly->neis[j] - 1);
                if (passesFilter(ref, filter))
                    neighbours[count++] = ref;
            }
            const float* vj = &verts[j * 3];
            const float* vi = &verts[i * 3];
            float t;
            // Edges that can be crossed compete too, because the polygon beyond may not be queued,
            // for lack of nodes or queue space. t has to be used here, before the circle test
            // below overwrites it.
            const float d = pointSegmentDistSqr2D(endPos, vj, vi, &t);
            if (d < bestDist)
            {
                queryhelpers::lerp(bestPos, vj, vi, t);
                bestDist = d;
                bestNode = node;
            }
            for (int k = 0; k < count; ++k)
            {
                dtSearchNode* next = m_smallPool->acquireNode(neighbours[k]);
                if (next == nullptr || (next->state & kNodeClosed) != 0)
                    continue;
                // The negated comparison also rejects a distance that is not a number. Both tests
                // come before the node is closed, so the polygon can still be entered later over
                // another edge.
                if (!(pointSegmentDistSqr2D(center, vj, vi, &t) <= radiusSqr) || stack.count >= kMaxStack)
                    continue;
                next->state = kNodeClosed;
                m_smallPool->setParent(next, node);
                stack.push(next);
            }
        }
    }

    NavStatus status = kNavSuccess;
    int count = 0;
    // Without a usable edge distance no node was chosen; outPos is then startPos and no polygon is
    // reported.
    if (bestNode != nullptr)
        count = m_smallPool->writeChain(bestNode, outVisited, maxVisited, &status);
    navmath::copy(outPos, bestPos);
    *outVisitedCount = count;
    return status;
}

// Offers a node to the search of distanceToEdge: a new one is queued, an open one is changed only
// if total is smaller, and a closed one is left alone. total is the distance to a single edge, not
// a sum along the way. When the pool has no node left, the neighbour is skipped without notice.
void dtNavMeshQuery::pushOrUpdateNode(dtPolyHandle ref, float total, dtSearchNode* parent, int edge)
{
    dtSearchNode* node = m_mainPool->acquireNode(ref);
    if (node == nullptr)
        return;
    if ((node->state & (kNodeOpen | kNodeClosed)) != 0)
    {
        if ((node->state & kNodeClosed) == 0 && total < node->total)
        {
            node->total = total;
            // pos holds no position in this search: its first component carries the index of the
            // parent's edge, which distanceToEdge casts back to int. Parent and edge must change
            // together, since the index means nothing on another polygon.
            node->pos[0] = static_cast<float>(edge);
            m_mainPool->setParent(node, parent);
            m_openList->modify(node);
        }
        return;
    }
    node->total = total;
    node->pos[0] = static_cast<float>(edge);
    m_mainPool->setParent(node, parent);
    node->state |= kNodeOpen;
    m_openList->push(node);
}

// Finds the nearest edge that cannot be crossed by repeatedly opening the polygon whose entry edge
// is nearest to the center. The first node taken that is no polygon, or that the filter rejects,
// marks the border; its parent and stored edge give the hit point and normal. outMask becomes 0
// where the mesh ends, else the flags of the rejected polygon.
NavStatus dtNavMeshQuery::distanceToEdge(dtPolyHandle startRef, const float* center,
                                         const dtQueryFilter& filter, uint32_t* outMask, float* outNormal,
                                         float* outHitPos)
{
    if (startRef == 0 || !m_mesh->isPolyRefValid(startRef) || !passesFilter(startRef, filter) ||
        m_mainPool == nullptr || !queryhelpers::finite3(center))
        return kNavFailure;
    m_mainPool->clear();
    m_openList->clear();
    pushOrUpdateNode(startRef, 0.0f, nullptr, -1);
    dtSearchNode* answer = nullptr;
    uint32_t mask = 0;
    while (!m_openList->empty() && answer == nullptr)
    {
        dtSearchNode* best = m_openList->pop();
        best->state = (best->state & ~kNodeOpen) | kNodeClosed;
        const dtMeshTile* tile = nullptr;
        const dtMeshPoly* poly = nullptr;
        // Edges without a neighbour share one node with reference 0, for which pushOrUpdateNode
        // keeps the nearest edge. It names no polygon, so it is handled before anything is
        // resolved.
        if (best->id == 0)
        {
            answer = best;
            mask = 0;
            break;
        }
        if (NavStatusFailed(m_mesh->resolvePolyRef(best->id, &tile, &poly)))
            continue;
        // Rejected polygons are queued like the others and recognised only when taken, so that a
        // nearer border still in the list wins.
        if (!passesFilter(best->id, filter))
        {
            answer = best;
            mask = poly->flags;
            break;
        }
        const int nv = poly->vertCount;
        // An edge that no link mentions keeps 0 and so leads to the outside node.
        dtPolyHandle neighbours[kMaxPolyVerts] = {};
        for (uint32_t k = poly->firstLink; k != kNullLink; k = tile->links[k].next)
            if (tile->links[k].edge < nv)
                neighbours[tile->links[k].edge] = tile->links[k].ref;
        for (int k = 0; k < nv; ++k)
        {
            const dtSearchNode* existing = m_mainPool->lookupNode(neighbours[k]);
            if (existing != nullptr && (existing->state & kNodeClosed) != 0)
                continue;
            const float* va = &tile->verts[poly->verts[k] * 3];
            const float* vb = &tile->verts[poly->verts[(k + 1) % nv] * 3];
            float nearest[3];
            queryhelpers::lerp(nearest, va, vb, queryhelpers::projectOnEdge2D(center, va, vb));
            pushOrUpdateNode(neighbours[k], std::sqrt(navmath::distSqr(center, nearest)), best, k);
        }
    }
    // The list ran out without meeting a border. This counts as success, and none of the three
    // outputs is written.
    if (answer == nullptr)
        return kNavSuccess;
    const dtSearchNode* parent = m_mainPool->parentOf(answer);
    float va[3], vb[3];
    if (parent == nullptr || !edgeVertices(parent->id, static_cast<int>(answer->pos[0]), va, vb))
        return kNavFailure;
    queryhelpers::lerp(outHitPos, va, vb, queryhelpers::projectOnEdge2D(center, va, vb));
    queryhelpers::edgeNormal(va, vb, outNormal);
    *outMask = mask;
    return kNavSuccess;
}

// Collects the polygons whose entry portal comes within the radius in 2D, leaving out those that
// would overlap an earlier result when seen from above. The start comes first, with parent 0, and
// is not put to the filter. kNavBufferTooSmall tells that maxResult cut the list short.
NavStatus dtNavMeshQuery::localNeighbourhood(dtPolyHandle startRef, const float* center, float radius,
                                             const dtQueryFilter& filter, dtPolyHandle* outRefs,
                                             dtPolyHandle* outParents, int* outCount, int maxResult)
{
    *outCount = 0;
    if (startRef == 0 || !m_mesh->isPolyRefValid(startRef) || !queryhelpers::finite3(center) ||
        !std::isfinite(radius))
        return kNavFailure | kNavInvalidParam;
    m_smallPool->clear();
    dtSearchNode* start = m_smallPool->acquireNode(startRef);
    start->state = kNodeClosed;
    NavStatus status = kNavSuccess;
    int n = 0;
    if (maxResult > 0)
    {
        outRefs[n] = startRef;
        if (outParents != nullptr)
            outParents[n] = 0;
        ++n;
    }
    else
        status |= kNavBufferTooSmall;
    NodeQueue stack;
    stack.push(start);
    const float radiusSqr = radius * radius;
    while (stack.count > 0)
    {
        dtSearchNode* node = stack.takeFront();
        const dtMeshTile* tile = nullptr;
        const dtMeshPoly* poly = nullptr;
        m_mesh->resolvePolyRefUnchecked(node->id, &tile, &poly);
        for (uint32_t k = poly->firstLink; k != kNullLink; k = tile->links[k].next)
        {
            const dtPolyHandle ref = tile->links[k].ref;
            if (ref == 0)
                continue;
            // A node acquired for a link that is rejected below stays unclosed, so its polygon can
            // be tried again from another one.
            dtSearchNode* next = m_smallPool->acquireNode(ref);
            if (next == nullptr || (next->state & kNodeClosed) != 0)
                continue;
            const dtMeshTile* nextTile = nullptr;
            const dtMeshPoly* nextPoly = nullptr;
            m_mesh->resolvePolyRefUnchecked(ref, &nextTile, &nextPoly);
            if (nextPoly->type() == kPolyTypeOffMeshConnection || !passesFilter(ref, filter))
                continue;
            float va[3], vb[3], t;
            uint8_t fromType, toType;
            if (NavStatusFailed(portalPoints(node->id, ref, va, vb, &fromType, &toType)) ||
                !(pointSegmentDistSqr2D(center, va, vb, &t) <= radiusSqr))
                continue;
            // Closing comes before the overlap test, so an overlapping polygon is dropped for good
            // and the search does not pass through it.
            next->state = kNodeClosed;
            m_smallPool->setParent(next, node);

            float verts[kMaxPolyVerts * 3];
            const int nv = queryhelpers::copyPolyVerts(nextTile, nextPoly, verts);
            bool overlaps = false;
            // Only results already stored are compared, and those that the current polygon links
            // to directly are taken as not overlapping.
            for (int r = 0; r < n && !overlaps; ++r)
            {
                bool linked = false;
                for (uint32_t l = poly->firstLink; l != kNullLink && !linked; l = tile->links[l].next)
                    linked = tile->links[l].ref == outRefs[r];
                if (linked)
                    continue;
                const dtMeshTile* otherTile = nullptr;
                const dtMeshPoly* otherPoly = nullptr;
                m_mesh->resolvePolyRefUnchecked(outRefs[r], &otherTile, &otherPoly);
                float other[kMaxPolyVerts * 3];
                const int no = queryhelpers::copyPolyVerts(otherTile, otherPoly, other);
                overlaps = polysOverlap2D(verts, nv, other, no);
            }
            if (overlaps)
                continue;
            // A full buffer is noted in the status but does not end the search.
            if (n < maxResult)
            {
                outRefs[n] = ref;
                if (outParents != nullptr)
                    outParents[n] = node->id;
                ++n;
            }
            else
                status |= kNavBufferTooSmall;
            stack.push(next);
        }
    }
    *outCount = n;
    return status;
}

// Writes six floats for each segment, the start point and then the end point. Without
// outSegmentRefs only walls are returned; with it, stretches that lead to a neighbour are added
// with its reference, and walls carry 0.
NavStatus dtNavMeshQuery::polyWallSegments(dtPolyHandle ref, const dtQueryFilter& filter, float* outSegments,
                                           dtPolyHandle* outSegmentRefs, int* outCount, int maxSegments) const
{
    *outCount = 0;
    const dtMeshTile* tile = nullptr;
    const dtMeshPoly* poly = nullptr;
    if (NavStatusFailed(m_mesh->resolvePolyRef(ref, &tile, &poly)))
        return kNavFailure | kNavInvalidParam;
    NavStatus status = kNavSuccess;
    int n = 0;
    const bool storeRefs = outSegmentRefs != nullptr;
    // Drops what does not fit but lets the scan go on, so outCount stays within maxSegments and
    // the status tells of the loss.
    auto store = [&](const float* va, const float* vb, float tmin, float tmax, dtPolyHandle segmentRef)
    {
        if (n >= maxSegments)
        {
            status |= kNavBufferTooSmall;
            return;
        }
        queryhelpers::lerp(&outSegments[n * 6], va, vb, tmin);
        queryhelpers::lerp(&outSegments[n * 6 + 3], va, vb, tmax);
        if (storeRefs)
            outSegmentRefs[n] = segmentRef;
        ++n;
    };
    const dtPolyHandle base = m_mesh->polyRefBaseOf(tile);
    const int nv = poly->vertCount;
    // Links give their stretch of the edge in steps from 0 to 255; this scales them to the 0 to 1
    // that lerp is given.
    const float s = 1.0f / 255.0f;
    for (int j = 0; j < nv; ++j)
    {
        const float* va = &tile->verts[poly->verts[j] * 3];
        const float* vb = &tile->verts[poly->verts[(j + 1) % nv] * 3];
        if ((poly->neis[j] & kExternalEdge) != 0)
        {
            Interval ints[kMaxIntervals];
            int count = 0;
            for (uint32_t k = poly->firstLink; k != kNullLink; k = tile->links[k].next)
            {
                const dtMeshLink& link = tile->links[k];
                if (link.edge == j && link.ref != 0 && passesFilter(link.ref, filter))
                    insertInterval(ints, count, link.bmin, link.bmax, link.ref);
            }
            // Markers on both sides turn free stretches at the ends of the edge into ordinary
            // gaps. One link from 0 to 100 gives {-1, 0}, {0, 100}, {255, 256}: the first two
            // touch, and the last two leave a wall from 100/255 = 0.39 to 1. Without links the gap
            // is the whole edge.
            insertInterval(ints, count, -1, 0, 0);
            insertInterval(ints, count, 255, 256, 0);
            for (int k = 1; k < count; ++k)
            {
                if (storeRefs && ints[k].ref != 0)
                    store(va, vb, ints[k].tmin * s, ints[k].tmax * s, ints[k].ref);
                if (ints[k - 1].tmax != ints[k].tmin)
                    store(va, vb, ints[k - 1].tmax * s, ints[k].tmin * s, 0);
            }
            continue;
        }
        const dtPolyHandle neighbour =
            poly->neis[j] != 0 ? base | static_cast<uint32_t>(poly->neis[j] - 1) : dtPolyHandle{0};
        if (storeRefs)
            store(va, vb, 0.0f, 1.0f, neighbour);
        else if (neighbour == 0 || !passesFilter(neighbour, filter))
            store(va, vb, 0.0f, 1.0f, 0);
    }
    *outCount = n;
    return status;
}

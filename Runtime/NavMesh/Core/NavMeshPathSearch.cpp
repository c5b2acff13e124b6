/*
 * Runs an A* search over polygons that can be spread over several calls: beginPathSearch fills
 * m_search and queues the start, continuePathSearch expands a limited number of nodes, and a
 * finish method writes the path and clears m_search. Progress lives in m_search, m_mainPool and
 * m_openList, so nothing else may clear these in between. Each node is a polygon or run-time
 * connection with one entry point, fixed when it is first reached. lastBestNode follows the lowest
 * heuristic, so a search that cannot reach the end still yields a path towards it.
 */
#include <cmath>

#include "Runtime/NavMesh/Core/Internal/NavMath.h"
#include "Runtime/NavMesh/Core/Internal/QueryHelpers.h"
#include "Runtime/NavMesh/Core/Internal/SearchNodes.h"
#include "Runtime/NavMesh/Core/NavMeshQuery.h"

namespace
{
// The heuristic stays just below the distance, so that it never overestimates.
constexpr float kHeuristicScale = 0.999f;
// Selects the low 24 bits of a status. Joined with kNavSuccess, they turn a running search into a
// finished one and keep notes such as kNavOutOfNodes.
constexpr NavStatus kDetailMask = 0x00FFFFFFu;

// A cleared state (status 0) has no search to finish either.
bool noSearch(NavStatus status)
{
    return NavStatusFailed(status) || (status & (kNavSuccess | kNavInProgress)) == 0;
}

float dist(const float* a, const float* b)
{
    return std::sqrt(navmath::distSqr(a, b));
}
} // namespace

// Returns kNavInProgress when there is work to do. When both ends are the same polygon it succeeds
// at once without touching the pool or the list, and the finish methods handle that case
// separately.
NavStatus dtNavMeshQuery::beginPathSearch(dtPolyHandle startRef, dtPolyHandle endRef, const float* startPos,
                                          const float* endPos, const dtQueryFilter& filter)
{
    m_search = SearchState{};
    // Failure is stored before the checks, so that after an early return the later calls fail too
    // instead of using a half-filled search.
    m_search.status = kNavFailure;
    m_search.startRef = startRef;
    m_search.endRef = endRef;
    navmath::copy(m_search.startPos, startPos);
    navmath::copy(m_search.endPos, endPos);
    m_search.filter = filter;
    if (startRef == 0 || endRef == 0 || !m_mesh->isPolyRefValid(startRef) ||
        !m_mesh->isPolyRefValid(endRef) || m_mainPool == nullptr || !queryhelpers::finite3(startPos) ||
        !queryhelpers::finite3(endPos))
        return kNavFailure | kNavInvalidParam;
    if (!passesFilter(startRef, filter))
        return kNavFailure;
    if (startRef == endRef)
    {
        m_search.status = kNavSuccess;
        return kNavSuccess;
    }
    m_mainPool->clear();
    m_openList->clear();
    float nearest[3];
    // The estimate starts from the point of the polygon nearest to the end, not from startPos, as
    // heuristicOf does for the other polygons.
    nearestPointOnPoly(startRef, endPos, nearest);
    const float heuristic = dist(endPos, nearest) * kHeuristicScale;
    dtSearchNode* start = m_mainPool->acquireNode(startRef);
    navmath::copy(start->pos, startPos);
    start->cost = 0.0f;
    start->total = heuristic;
    start->heuristic = heuristic;
    start->state = kNodeOpen;
    m_openList->push(start);
    m_search.lastBestNode = start;
    m_search.lastBestNodeCost = heuristic;
    m_search.status = kNavInProgress;
    return m_search.status;
}

// Takes up to maxIterations nodes from the list, the end polygon included. Without a search in
// progress it returns the stored status and leaves outDoneIterations untouched.
NavStatus dtNavMeshQuery::continuePathSearch(int maxIterations, int* outDoneIterations)
{
    if ((m_search.status & kNavInProgress) == 0)
        return m_search.status;
    // The mesh may have changed since the last call, so the ends are checked again here, and each
    // node and its parent when it is expanded.
    if (!m_mesh->isPolyRefValid(m_search.startRef) || !m_mesh->isPolyRefValid(m_search.endRef))
    {
        m_search.status = kNavFailure;
        return kNavFailure;
    }
    int iterations = 0;
    auto fail = [&]
    {
        m_search.status = kNavFailure;
        if (outDoneIterations != nullptr)
            *outDoneIterations = iterations;
        return kNavFailure;
    };
    while (iterations < maxIterations && !m_openList->empty())
    {
        dtSearchNode* best = m_openList->pop();
        best->state = (best->state & ~kNodeOpen) | kNodeClosed;
        ++iterations;
        const dtPolyHandle bestRef = best->id;
        // The end counts as reached when it is taken from the list, not when it is first seen,
        // since a cheaper way in may still be waiting.
        if (bestRef == m_search.endRef)
        {
            m_search.lastBestNode = best;
            m_search.status = kNavSuccess | (m_search.status & kDetailMask);
            if (outDoneIterations != nullptr)
                *outDoneIterations = iterations;
            return m_search.status;
        }
        const dtMeshTile* tile = m_mesh->tileByRef(bestRef);
        if (tile == nullptr)
            return fail();
        const dtMeshTile* polyTile = nullptr;
        const dtMeshPoly* poly = nullptr;
        // A run-time connection has a tile but no polygon: poly stays null and only its dynamic
        // links are followed.
        if (NavStatusFailed(m_mesh->resolvePolyRef(bestRef, &polyTile, &poly)))
            poly = nullptr;
        const dtSearchNode* parent = m_mainPool->parentOf(best);
        const dtPolyHandle parentRef = parent != nullptr ? parent->id : 0;
        // The parent must still be a polygon or a run-time connection (which has a tile).
        if (parentRef != 0 && !m_mesh->isPolyRefValid(parentRef) &&
            m_mesh->dynamicConnectionByRef(parentRef) == nullptr)
            return fail();
        // The step to a neighbour's portal crosses this polygon, so it is charged at this
        // polygon's rate.
        const float bestCost = traversalCost(m_search.filter, bestRef);
        for (uint32_t i = m_mesh->firstDynamicLink(tile, bestRef); i != kNullLink;
             i = m_mesh->nextDynamicLink(tile, i))
            expandNeighbour(m_mesh->dynamicLink(tile, i).ref, parentRef, bestRef, best, bestCost);
        if (poly != nullptr)
            for (uint32_t i = poly->firstLink; i != kNullLink; i = tile->links[i].next)
                expandNeighbour(tile->links[i].ref, parentRef, bestRef, best, bestCost);
    }
    // Running out of nodes to expand is success as well; finishPathSearch tells from lastBestNode
    // whether the end was reached.
    if (m_openList->empty())
        m_search.status = kNavSuccess | (m_search.status & kDetailMask);
    if (outDoneIterations != nullptr)
        *outDoneIterations = iterations;
    return m_search.status;
}

// Depends on the polygon alone and not on where it was entered, which lets expandNeighbour store
// the value and reuse it. A run-time connection is measured from its nearer end. Anything else
// gets 0, which ranks the node by its cost alone.
float dtNavMeshQuery::heuristicOf(dtPolyHandle ref, const dtMeshTile* tile, const dtMeshPoly* poly) const
{
    const float* endPos = m_search.endPos;
    float nearest[3];
    if (poly != nullptr && !NavStatusFailed(nearestPointOn(tile, poly, endPos, nearest)))
        return dist(endPos, nearest) * kHeuristicScale;
    if (const dtDynamicConnection* con = m_mesh->dynamicConnectionByRef(ref))
        return std::fmin(dist(endPos, &con->con.pos[0]), dist(endPos, &con->con.pos[3]));
    return 0.0f;
}

// Offers one neighbour of bestNode to the search and queues it if it is new or this way is
// cheaper. The polygon that bestNode came from is skipped.
void dtNavMeshQuery::expandNeighbour(dtPolyHandle ref, dtPolyHandle parentRef, dtPolyHandle bestRef,
                                     dtSearchNode* bestNode, float bestCost)
{
    if (ref == 0 || ref == parentRef)
        return;
    // The neighbour is resolved once for the filter, the portal's types and the heuristic.
    const dtMeshTile* tile = nullptr;
    const dtMeshPoly* poly = nullptr;
    if (NavStatusFailed(m_mesh->resolvePolyRef(ref, &tile, &poly)))
        poly = nullptr;
    const bool passes = poly != nullptr
                            ? poly->area() < kAreaCount && (m_search.filter.includeFlags & poly->flags) != 0
                            : passesFilter(ref, m_search.filter);
    if (!passes)
        return;
    dtSearchNode* node = m_mainPool->acquireNode(ref);
    if (node == nullptr)
    {
        m_search.status |= kNavOutOfNodes;
        return;
    }
    const bool reached = (node->state & (kNodeOpen | kNodeClosed)) != 0;
    if (!reached)
    {
        float left[3], right[3];
        uint8_t fromType, toType;
        if (NavStatusFailed(portalPoints(bestRef, ref, left, right, &fromType, &toType)))
            return;
        const float d[3] = {right[0] - left[0], right[1] - left[1], right[2] - left[2]};
        const float lengthSqr = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
        // A portal too short to aim into is entered at its first end.
        navmath::copy(node->pos, left);
        if (lengthSqr > 0.0001f)
        {
            float t = (d[0] * (bestNode->pos[0] - left[0]) + d[1] * (bestNode->pos[1] - left[1]) +
                       d[2] * (bestNode->pos[2] - left[2])) /
                      lengthSqr;
            // Keeps the entry point off the portal's ends. For a portal from (0,0,0) to (4,0,0)
            // and a node at (-1,0,3), t is -4/16 = -0.25, raised to 0.05, and the entry point is
            // (0.2,0,0).
            t = t < 0.05f ? 0.05f : t > 0.95f ? 0.95f : t;
            for (int a = 0; a < 3; ++a)
                node->pos[a] = left[a] + d[a] * t;
        }
    }
    float cost = bestNode->cost + dist(node->pos, bestNode->pos) * bestCost;
    float heuristic = 0.0f;
    // The last leg to endPos is known exactly, so it goes into the cost and the heuristic stays 0.
    // That usually makes the end lastBestNode as soon as it is seen, even before it is taken.
    if (ref == m_search.endRef)
        cost += dist(m_search.endPos, node->pos) * traversalCost(m_search.filter, ref);
    else if (reached)
        heuristic = node->heuristic;
    else
        heuristic = node->heuristic = heuristicOf(ref, tile, poly);
    if (heuristic < m_search.lastBestNodeCost)
    {
        m_search.lastBestNodeCost = heuristic;
        m_search.lastBestNode = node;
    }
    const float total = cost + heuristic;
    const bool wasOpen = (node->state & kNodeOpen) != 0;
    // A closed node is opened again if the new total is lower. An equal total is refused, so ties
    // do not requeue nodes.
    if ((node->state & (kNodeOpen | kNodeClosed)) != 0 && total >= node->total)
        return;
    m_mainPool->setParent(node, bestNode);
    node->state &= ~kNodeClosed;
    node->id = ref;
    node->cost = cost;
    node->total = total;
    // An open node is still in the list and only changes place; a new or closed one is not in it
    // and must be pushed.
    if (wasOpen)
        m_openList->modify(node);
    else
    {
        node->state |= kNodeOpen;
        m_openList->push(node);
    }
}

// The running state is masked out, so a search ended early also returns success. With equal ends
// last is not used, and outPath needs room for one entry, which both callers ensure by refusing
// maxPath below 1. m_search is cleared only after its ends have been read.
NavStatus dtNavMeshQuery::finishWithChain(dtSearchNode* last, dtPolyHandle* outPath, int* outCount,
                                          int maxPath, NavStatus status)
{
    int count = 0;
    if (m_search.startRef == m_search.endRef)
        outPath[count++] = m_search.startRef;
    else
        count = m_mainPool->writeChain(last, outPath, maxPath, &status);
    m_search = SearchState{};
    *outCount = count;
    return kNavSuccess | (status & kDetailMask);
}

NavStatus dtNavMeshQuery::finishPathSearch(dtPolyHandle* outPath, int* outCount, int maxPath)
{
    *outCount = 0;
    if (noSearch(m_search.status) || maxPath < 1)
    {
        m_search = SearchState{};
        return kNavFailure;
    }
    NavStatus status = m_search.status;
    // The ends are compared first because equal ends leave lastBestNode unset.
    if (m_search.startRef != m_search.endRef && m_search.lastBestNode->id != m_search.endRef)
        status |= kNavPartialResult;
    return finishWithChain(m_search.lastBestNode, outPath, outCount, maxPath, status);
}

// Ends the search at the farthest polygon of an existing path that has a node. For a path A, B, C,
// D with nodes for A and B only, D and C are looked up in vain and the result leads to B.
NavStatus dtNavMeshQuery::finishPartialPathSearch(const dtPolyHandle* existing, int existingCount,
                                                  dtPolyHandle* outPath, int* outCount, int maxPath)
{
    *outCount = 0;
    if (existingCount <= 0)
        return kNavFailure;
    if (noSearch(m_search.status) || maxPath < 1)
    {
        m_search = SearchState{};
        return kNavFailure;
    }
    dtSearchNode* node = nullptr;
    if (m_search.startRef != m_search.endRef)
    {
        for (int i = existingCount - 1; i >= 0 && node == nullptr; --i)
            node = m_mainPool->lookupNode(existing[i]);
        if (node == nullptr)
            return kNavFailure;
    }
    return finishWithChain(node, outPath, outCount, maxPath, m_search.status);
}

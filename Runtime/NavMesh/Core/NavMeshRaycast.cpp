/*
 * Walks a straight segment over the surface, polygon by polygon in the xz plane, until it ends or
 * is stopped. Both casts check the start reference once, then loop: copy the corners, find the
 * edge where the segment leaves and follow a link of that edge. castRay records the polygons and
 * the hit point, and filters the neighbours before it enters them. castRayWithCost sums area costs
 * and filters the polygon it stands in, the start included. An end that is reached is reported as
 * FLT_MAX by castRay and as 1 by castRayWithCost.
 */
#include <cfloat>
#include <cmath>

#include "Runtime/NavMesh/Core/Internal/NavMath.h"
#include "Runtime/NavMesh/Core/Internal/QueryHelpers.h"
#include "Runtime/NavMesh/Core/NavGeometry.h"
#include "Runtime/NavMesh/Core/NavMeshQuery.h"

namespace
{
// A walk longer than this goes round in circles over bad data; it ends as a wall.
constexpr int kMaxRaySteps = 4096;
// Compared with cross products, which grow with the ray's length, so the same value means a
// smaller distance on a longer ray.
constexpr float kSideTolerance = 0.0001f;

// Whether a border link covers the ray's crossing of its edge. Links on the diagonal sides
// cover nothing.
bool linkCoversCrossing(const dtMeshLink& link, const float* va, const float* vb, const float* start,
                        const float* end, float t)
{
    if (link.side == kInsideTile || (link.bmin == 0 && link.bmax == 255))
        return true;
    int axis;
    // The axis is the one the covered range is measured on: z for sides 0 and 4, x for sides 2 and
    // 6.
    if (link.side == 0 || link.side == 4)
        axis = 2;
    else if (link.side == 2 || link.side == 6)
        axis = 0;
    else
        return false;
    const float s = 1.0f / 255.0f;
    float lo = va[axis] + (vb[axis] - va[axis]) * (link.bmin * s);
    float hi = va[axis] + (vb[axis] - va[axis]) * (link.bmax * s);
    // The edge may run towards falling coordinates: from 10 to 0 with bmin 0 and bmax 51 the range
    // comes out as 10 to 8 and must be swapped before the test.
    if (lo > hi)
        std::swap(lo, hi);
    const float crossing = start[axis] + (end[axis] - start[axis]) * t;
    return lo <= crossing && crossing <= hi;
}
} // namespace

// outHitPos is written only when the walk ends at a wall, and outHitNormal stays zero otherwise.
// outPath may be null only with maxPath 0. The start polygon itself is not tested against the
// filter.
NavStatus dtNavMeshQuery::castRay(dtPolyHandle startRef, const float* startPos, const float* endPos,
                                  const dtQueryFilter& filter, float* outT, float* outHitPos,
                                  float* outHitNormal, dtPolyHandle* outPath, int* outPathCount,
                                  int maxPath) const
{
    *outT = 0.0f;
    if (outPathCount != nullptr)
        *outPathCount = 0;
    const dtMeshTile* tile = nullptr;
    const dtMeshPoly* poly = nullptr;
    if (startRef == 0 || NavStatusFailed(m_mesh->resolvePolyRef(startRef, &tile, &poly)) ||
        !queryhelpers::finite3(startPos) || !queryhelpers::finite3(endPos))
        return kNavFailure | kNavInvalidParam;
    outHitNormal[0] = outHitNormal[1] = outHitNormal[2] = 0.0f;
    NavStatus status = kNavSuccess;
    int n = 0;
    auto finish = [&]
    {
        if (outPathCount != nullptr)
            *outPathCount = n;
        return status;
    };
    dtPolyHandle current = startRef;
    for (int step = 0;; ++step)
    {
        m_mesh->resolvePolyRefUnchecked(current, &tile, &poly);
        float verts[kMaxPolyVerts * 3];
        const int nv = queryhelpers::copyPolyVerts(tile, poly, verts);
        float tmin, tmax;
        int segMin, segMax;
        const bool overlaps =
            segmentPolyIntersect2D(startPos, endPos, verts, nv, &tmin, &tmax, &segMin, &segMax);
        // The segment leaves by an edge but does not overlap this polygon: the walk ends with the
        // fraction reached so far and no normal.
        if (segMax != -1 && !overlaps)
            return finish();
        *outT = std::fmax(*outT, tmax);
        // A full path buffer only marks the status. The walk goes on, so outT and the hit still
        // describe the whole ray.
        if (n < maxPath)
            outPath[n++] = current;
        else
            status |= kNavBufferTooSmall;
        // No edge is crossed on the way out, so the end lies in this polygon.
        if (segMax == -1)
        {
            *outT = FLT_MAX;
            return finish();
        }
        const float* va = &verts[segMax * 3];
        const float* vb = &verts[((segMax + 1) % nv) * 3];
        dtPolyHandle next = 0;
        // On the last permitted step the links are not read, next stays 0 and the code below
        // treats the edge as a wall.
        if (step + 1 < kMaxRaySteps)
            for (uint32_t i = poly->firstLink; i != kNullLink && next == 0; i = tile->links[i].next)
            {
                const dtMeshLink& link = tile->links[i];
                if (link.edge != segMax)
                    continue;
                const dtMeshTile* nextTile = nullptr;
                const dtMeshPoly* nextPoly = nullptr;
                m_mesh->resolvePolyRefUnchecked(link.ref, &nextTile, &nextPoly);
                // Connections hang in the same link list but are not surface, so a ray does not
                // run along them.
                if (nextPoly->type() == kPolyTypeOffMeshConnection || !passesFilter(link.ref, filter))
                    continue;
                // Several links can share one edge, each for a part of it, so the crossing decides
                // which neighbour is entered.
                if (linkCoversCrossing(link, va, vb, startPos, endPos, tmax))
                    next = link.ref;
            }
        if (next == 0)
        {
            queryhelpers::edgeNormal(va, vb, outHitNormal);
            for (int a = 0; a < 3; ++a)
                outHitPos[a] = startPos[a] + (endPos[a] - startPos[a]) * *outT;
            // The height on the ray is replaced by the height of the wall edge at the hit. With an
            // edge 4 long, the hit 1 along it and end heights 2 and 6, it becomes 2 + 4 * 1 / 4 =
            // 3.
            const float ex = vb[0] - va[0], ez = vb[2] - va[2];
            const float length = std::sqrt(ex * ex + ez * ez);
            if (length > 0.0f)
            {
                const float along = ((outHitPos[0] - va[0]) * ex + (outHitPos[2] - va[2]) * ez) / length;
                outHitPos[1] = va[1] + (vb[1] - va[1]) * along / length;
            }
            return finish();
        }
        current = next;
    }
}

// outMask gets the flags of the polygon where the ray ended or was refused, and 0 when it stopped
// at an edge with no neighbour. Cost and length are measured in xz.
NavStatus dtNavMeshQuery::castRayWithCost(dtPolyHandle startRef, const float* startPos, const float* endPos,
                                          const dtQueryFilter& filter, float* outT, float* outHitNormal,
                                          uint32_t* outMask, float* outCost, float* outHeight) const
{
    const dtMeshTile* tile = nullptr;
    const dtMeshPoly* poly = nullptr;
    if (startRef == 0 || NavStatusFailed(m_mesh->resolvePolyRef(startRef, &tile, &poly)) ||
        !queryhelpers::finite3(startPos) || !queryhelpers::finite3(endPos))
        return kNavFailure | kNavInvalidParam;
    const float dir[2] = {endPos[0] - startPos[0], endPos[2] - startPos[2]};
    const float dirLengthSqr = dir[0] * dir[0] + dir[1] * dir[1];
    const float length = std::sqrt(dirLengthSqr);
    float t = 0.0f, cost = 0.0f;
    uint32_t mask = 0;
    float exitA[3] = {0.0f, 0.0f, 0.0f}, exitB[3] = {0.0f, 0.0f, 0.0f};
    dtPolyHandle current = startRef;
    for (int step = 0;; ++step)
    {
        m_mesh->resolvePolyRefUnchecked(current, &tile, &poly);
        // t still holds the fraction where the ray entered this polygon, and exitA and exitB the
        // edge it came through, so the normal belongs to that edge. When the start is refused both
        // are zero and so is the normal.
        if (!passesFilter(current, filter))
        {
            cost = FLT_MAX;
            mask = poly->flags;
            break;
        }
        float verts[kMaxPolyVerts * 3];
        const int nv = queryhelpers::copyPolyVerts(tile, poly, verts);
        // Starting at 1 leaves out exits beyond the end of the ray.
        float best = 1.0f, segment = 0.0f;
        dtPolyHandle next = 0;
        bool taken = false;
        for (int i = 0, j = nv - 1; i < nv; j = i++)
        {
            const float vj[2] = {verts[j * 3] - startPos[0], verts[j * 3 + 2] - startPos[2]};
            const float vi[2] = {verts[i * 3] - startPos[0], verts[i * 3 + 2] - startPos[2]};
            const float sj = dir[0] * vj[1] - dir[1] * vj[0];
            const float si = dir[0] * vi[1] - dir[1] * vi[0];
            // The ray leaves where the corners pass from the positive to the negative side of its
            // line. The second case takes a first corner that lies almost on the line, so a ray
            // through a corner still finds an exit.
            const bool exits = (sj > kSideTolerance && si <= 0.0f) ||
                               (sj >= 0.0f && sj <= kSideTolerance && si < -kSideTolerance);
            if (!exits)
                continue;
            const float projJ = dir[0] * vj[0] + dir[1] * vj[1];
            const float projI = dir[0] * vi[0] + dir[1] * vi[1];
            // With dir (4,0) and corners at (2,1) and (2,-1) from the start, sj is 4, si is -4 and
            // both projections are 8: 64 / 8 / 16 = 0.5. sj is greater than si for an exit, so the
            // divisor is not zero.
            const float u = (sj * projI - si * projJ) / (sj - si) / dirLengthSqr;
            // On a tie, a later edge replaces one that has no link, so a ray through a shared
            // corner prefers a way on over a wall.
            if (!(u < best || (u == best && next == 0)))
                continue;
            best = u;
            taken = true;
            next = 0;
            for (uint32_t k = poly->firstLink; k != kNullLink; k = tile->links[k].next)
                if (tile->links[k].edge == j)
                {
                    next = tile->links[k].ref;
                    break;
                }
            segment = length * (u - t);
            navmath::copy(exitA, &verts[j * 3]);
            navmath::copy(exitB, &verts[i * 3]);
        }
        // Without an exit the rest of the ray lies here. With area cost 2 and length 10, the
        // stretch from 0.2 to 0.5 adds 6.
        cost += queryhelpers::areaCost(filter, poly->area()) * (taken ? segment : length * (1.0f - t));
        if (best > 0.9999f)
        {
            t = 1.0f;
            mask = poly->flags;
            break;
        }
        // The exit can lie slightly behind the start when the start is on or outside the polygon's
        // edge; the fraction is kept from going negative.
        t = std::fmax(0.0f, best);
        if (next == 0 || step + 1 >= kMaxRaySteps)
        {
            mask = 0;
            break;
        }
        current = next;
    }
    *outT = t;
    if (outHitNormal != nullptr)
    {
        // The exact comparison holds, as t is set to 1 when the end is reached and is at most
        // 0.9999 otherwise.
        if (t == 1.0f)
            outHitNormal[0] = outHitNormal[1] = outHitNormal[2] = 0.0f;
        else
            queryhelpers::edgeNormal(exitA, exitB, outHitNormal);
    }
    *outMask = mask;
    if (outCost != nullptr)
        *outCost = cost;
    if (outHeight != nullptr)
    {
        float at[3];
        queryhelpers::lerp(at, startPos, endPos, t);
        float height;
        // Without a height on the last polygon, outHeight keeps the caller's value.
        if (!NavStatusFailed(polyHeight(current, at, &height)))
            *outHeight = height;
    }
    return kNavSuccess;
}

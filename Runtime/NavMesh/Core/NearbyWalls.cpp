/*
 * Collects the nearest wall segments around a position. Update gathers the polygons near it, asks
 * the query for the wall segments of each, skips those that open onto a neighbour the filter
 * admits, and passes the rest within range to AddSegment, which keeps a short list sorted by
 * squared distance.
 */
#include "Runtime/NavMesh/Core/NearbyWalls.h"

#include <cfloat>

#include "Runtime/NavMesh/Core/Internal/NavMath.h"
#include "Runtime/NavMesh/Core/NavGeometry.h"

namespace
{
constexpr int kMaxNeighbourhood = 16;
constexpr int kMaxSegmentsPerPoly = 18;
} // namespace

void NearbyWalls::Reset()
{
    m_centre[0] = m_centre[1] = m_centre[2] = FLT_MAX;
    m_count = 0;
}

void NearbyWalls::AddSegment(float squaredDistance, const float* segment)
{
    // With 1, 4 and 9 stored and a new 4, the scan stops behind the stored 4, 9 moves up and the
    // new segment lands at index 2.
    int at = m_count;
    while (at > 0 && m_segments[at - 1].squaredDistance > squaredDistance)
        --at;
    // Reached only when the list is full and nothing in it is farther away.
    if (at >= kMaxSegments)
        return;
    const int last = m_count < kMaxSegments ? m_count : kMaxSegments - 1;
    for (int i = last; i > at; --i)
        m_segments[i] = m_segments[i - 1];
    Segment& s = m_segments[at];
    navmath::copy(s.p, segment);
    navmath::copy(s.q, segment + 3);
    s.squaredDistance = squaredDistance;
    if (m_count < kMaxSegments)
        ++m_count;
}

void NearbyWalls::Update(dtPolyHandle polygon, const float* position, float range, dtNavMeshQuery& query,
                         const dtQueryFilter& filter)
{
    if (polygon == 0)
    {
        Reset();
        return;
    }
    navmath::copy(m_centre, position);
    m_count = 0;
    dtPolyHandle polys[kMaxNeighbourhood];
    int n = 0;
    query.localNeighbourhood(polygon, position, range, filter, polys, nullptr, &n, kMaxNeighbourhood);
    float segments[kMaxSegmentsPerPoly * 6];
    dtPolyHandle neighbours[kMaxSegmentsPerPoly];
    for (int i = 0; i < n; ++i)
    {
        int ns = 0;
        query.polyWallSegments(polys[i], filter, segments, neighbours, &ns, kMaxSegmentsPerPoly);
        for (int k = 0; k < ns; ++k)
        {
            // A neighbour the member may not enter is as much a wall as no neighbour.
            if (neighbours[k] != 0 && (query.polyFlags(neighbours[k]) & filter.includeFlags) != 0)
                continue;
            const float* s = &segments[k * 6];
            float t = 0.0f;
            const float d = pointSegmentDistSqr2D(position, s, s + 3, &t);
            // d is a squared distance: with range 3, a wall at d 9 is still kept.
            if (d <= range * range)
                AddSegment(d, s);
        }
    }
}

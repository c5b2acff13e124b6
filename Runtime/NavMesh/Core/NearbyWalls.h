#pragma once

#include <cstdint>

#include "Runtime/NavMesh/Core/NavMeshQuery.h"

// The wall segments around a crowd member, nearest first, for the velocity sampler. Touches
// only itself, the mesh (read only) and the query it is given.
class NearbyWalls
{
public:
    static constexpr int kMaxSegments = 8;

    struct Segment
    {
        float p[3];
        float q[3];
        float squaredDistance;
    };

    NearbyWalls() { Reset(); }

    // No segments; the centre far away (never refreshed).
    void Reset();
    // segment: p then q. Kept sorted by distance; a distance equal to stored ones goes after
    // them; past eight the farthest falls off.
    void AddSegment(float squaredDistance, const float* segment);
    // The walls within range of position around polygon (0: none).
    void Update(dtPolyHandle polygon, const float* position, float range, dtNavMeshQuery& query,
                const dtQueryFilter& filter);

    const float* Centre() const { return m_centre; }
    int SegmentCount() const { return m_count; }
    const Segment& SegmentAt(int i) const { return m_segments[i]; }

private:
    float m_centre[3];
    Segment m_segments[kMaxSegments];
    int32_t m_count;
};

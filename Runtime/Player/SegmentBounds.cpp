#include "Runtime/Player/SegmentBounds.h"

#include "Runtime/Core/Geometry/Intersection.h"

MinMaxAABB SegmentsBounds(const dynamic_array<RaycastSegment>& segments)
{
    MinMaxAABB bounds;
    for (const RaycastSegment& segment : segments)
    {
        bounds.Encapsulate(segment.a);
        bounds.Encapsulate(segment.b);
    }
    return bounds;
}

bool BoundsOverlapAny(const MinMaxAABB& bounds, const AABB* boxes, size_t count)
{
    const Vector3f half = (bounds.m_Max - bounds.m_Min) * 0.5f;
    const AABB box(bounds.m_Min + half, Abs(half));
    for (size_t i = 0; i < count; ++i)
    {
        if (IntersectAABBAABBInclusive(box, boxes[i]))
            return true;
    }
    return false;
}

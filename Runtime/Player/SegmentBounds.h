#pragma once

// Cheap rejection of a batch of segments for the physics module's segment-intersection
// query: the box around all segments, and whether a box overlaps any box of a list.

#include <cstddef>

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Memory/dynamic_array.h"

// One segment of a batch; the leading value is the query's own and is not read here.
struct RaycastSegment
{
    float leading = 0.0f;
    Vector3f a;
    Vector3f b;
};

// The box around every point a and b; the empty box without segments.
MinMaxAABB SegmentsBounds(const dynamic_array<RaycastSegment>& segments);
// True at the first of the count boxes that overlaps the bounds, touching included.
bool BoundsOverlapAny(const MinMaxAABB& bounds, const AABB* boxes, size_t count);

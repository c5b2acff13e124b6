#pragma once

// The hit record, depth range and result lists of the 2D scene queries, which are members of
// Physics2DManager (defined in Physics2DQueries.cpp): segments and rays, the 3D ray seen
// along z, point, circle and area overlaps, and circle and box casts. Each query filters the world's
// fixtures by layer mask, by a depth range on the z of the collider's transform and by the
// trigger setting, reports a collider at most once, and orders its answer (hits nearest
// first, overlaps by ascending z; equal keys in no particular order). A query reads the
// world as it is at the call and changes nothing. Main thread.
//
// Impossible input (a non-finite origin, direction, size, radius or angle; a cast shape of
// side or radius 0.0001 or less; a capacity of 0) gives no hits. The buffer forms run the
// whole query and write the first min(capacity, found) hits.

#include <cstdint>

#include "Runtime/Core/Geometry/Ray.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Memory/dynamic_array.h"

class Collider2D;

// One collider a query met; see RaycastHit2DRecord (IPhysics2D.h) for the fields.
struct RaycastHit2D
{
    Vector2f centroid;
    Vector2f point;
    Vector2f normal;
    float distance = 0.0f;
    float fraction = 0.0f;
    Collider2D* collider = nullptr;
};

// A depth range with its infinite ends made finite and its ends in order.
struct DepthRange2D
{
    float minimum;
    float maximum;
    DepthRange2D(float minimumDepth, float maximumDepth);
    bool Contains(float z) const { return minimum <= z && z <= maximum; }
};

using RaycastHit2DList = dynamic_array<RaycastHit2D>;
using Collider2DList = dynamic_array<Collider2D*>;

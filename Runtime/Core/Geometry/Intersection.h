#pragma once

// Overlap and hit tests between boxes, spheres, planes, rays and segments. Plane tests
// count a box as outside only when it lies wholly behind one plane, so boxes near the
// corners of a frustum may pass.

#include <cmath>
#include <cstdint>

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Geometry/Plane.h"
#include "Runtime/Core/Geometry/Ray.h"
#include "Runtime/Core/Geometry/Sphere.h"

// |centre difference| < sum of extents on every axis: touching boxes do not overlap. Inline,
// as the one below: the light culling runs them for every object and light.
inline bool IntersectAABBAABB(const AABB& a, const AABB& b)
{
    // The three axes without a branch between them: whether boxes meet is rarely predictable.
    const Vector3f& ac = a.m_Center;
    const Vector3f& bc = b.m_Center;
    const int x = std::fabs(ac.x - bc.x) < a.m_Extent.x + b.m_Extent.x;
    const int y = std::fabs(ac.y - bc.y) < a.m_Extent.y + b.m_Extent.y;
    const int z = std::fabs(ac.z - bc.z) < a.m_Extent.z + b.m_Extent.z;
    return (x & y & z) != 0;
}
// The same with <=: touching boxes overlap.
bool IntersectAABBAABBInclusive(const AABB& a, const AABB& b);
inline bool IntersectAABBSphere(const AABB& box, const Sphere& sphere)
{
    return SqrDistancePointAABB(sphere.center, box) < sphere.radius * sphere.radius;
}

// False when the box lies wholly behind one of the planes.
bool IntersectAABBPlaneArray(const AABB& box, const Plane* planes, int count);
// The six planes of a frustum.
bool IntersectAABBFrustum(const AABB& box, const Plane planes[6]);
// Only the planes whose bit is set in mask (bit i for plane i).
bool IntersectAABBPlaneMask(const AABB& box, const Plane* planes, uint32_t mask);
// Planes 0 to count - 1 (at most 32).
bool TestPlanesAABB(const Plane* planes, int count, const AABB& box);

// Slab test. On a hit, tNear and tFar are the ray parameters of entry and exit; tNear is
// negative when the origin lies inside.
bool IntersectRayAABB(const Ray& ray, const AABB& box, float& tNear, float& tFar);
bool IntersectRayAABB(const Ray& ray, const AABB& box, float& tNear);
// A hit in front of the origin (t > 0); a ray parallel to the plane within 1e-6 misses.
bool IntersectRayPlane(const Ray& ray, const Plane& plane, float& t);
// The point where the segment from a to b crosses the plane; false when it does not, or
// when it runs parallel to the plane within 1e-6.
bool IntersectSegmentPlane(const Vector3f& a, const Vector3f& b, const Plane& plane, Vector3f& outPoint);

// How far the point lies behind the plane it is least behind: minus the largest negative
// signed distance, 0 when it is behind none (or count <= 0).
float DistanceBehindPlanes(const Vector3f& point, const Plane* planes, int count);

// Half the length of (b - a) × (c - a).
float TriangleArea(const Vector3f& a, const Vector3f& b, const Vector3f& c);

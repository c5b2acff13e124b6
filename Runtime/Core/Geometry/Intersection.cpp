/*
 * Answers overlap and hit queries by comparing signed distances and ray parameters, without
 * keeping any state. The box-against-planes functions all reduce to IsWhollyBehind and stop at the
 * first plane that rejects the box. TestPlanesAABB only turns a count into a bit mask for
 * IntersectAABBPlaneMask. The ray and segment functions solve for the parameter t along the
 * direction, so t is in units of that direction's length.
 */
#include "Runtime/Core/Geometry/Intersection.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Compared with a dot product that is not normalised, so the limit scales with the lengths of the
// normal and the direction.
constexpr float kParallelEpsilon = 1e-6f;

// The box's distance from the plane at its most favourable corner: negative only when the
// whole box lies behind the plane.
bool IsWhollyBehind(const AABB& box, const Plane& plane)
{
    // The sum of |n| times extent is the box's reach along the normal. For the plane y = 0 facing
    // up and a half-height of 2, a centre at y = -3 gives -1, which is behind; at y = -2 it gives
    // 0, which is not.
    const Vector3f& n = plane.normal;
    const Vector3f& e = box.m_Extent;
    return Dot(n, box.m_Center) + plane.distance + std::fabs(n.x) * e.x + std::fabs(n.y) * e.y +
               std::fabs(n.z) * e.z <
           0.0f;
}
} // namespace

bool IntersectAABBAABBInclusive(const AABB& a, const AABB& b)
{
    // The negated form makes a NaN on either side count as no overlap.
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(a.m_Center[i] - b.m_Center[i]) <= a.m_Extent[i] + b.m_Extent[i]))
            return false;
    return true;
}

bool IntersectAABBPlaneArray(const AABB& box, const Plane* planes, int count)
{
    for (int i = 0; i < count; ++i)
        if (IsWhollyBehind(box, planes[i]))
            return false;
    return true;
}

bool IntersectAABBFrustum(const AABB& box, const Plane planes[6])
{
    return IntersectAABBPlaneArray(box, planes, 6);
}

bool IntersectAABBPlaneMask(const AABB& box, const Plane* planes, uint32_t mask)
{
    // The loop ends with the highest set bit, so later planes are not read: mask 5 tests planes 0
    // and 2. An empty mask accepts the box.
    for (int i = 0; mask != 0; ++i, mask >>= 1)
        if ((mask & 1u) != 0 && IsWhollyBehind(box, planes[i]))
            return false;
    return true;
}

bool TestPlanesAABB(const Plane* planes, int count, const AABB& box)
{
    // Shifting a 32-bit value by 32 is undefined, so full masks are set directly. A count of 3
    // gives 7.
    uint32_t mask;
    if (count == 6)
        mask = 63u;
    else if (count <= 0)
        mask = 0u;
    else if (count >= 32)
        mask = 0xFFFFFFFFu;
    else
        mask = (1u << count) - 1u;
    return IntersectAABBPlaneMask(box, planes, mask);
}

bool IntersectRayAABB(const Ray& ray, const AABB& box, float& tNear, float& tFar)
{
    float nearT = -std::numeric_limits<float>::infinity();
    float farT = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i)
    {
        const float e = box.m_Center[i] - ray.origin[i];
        // A zero direction component gives infinities: the slab then rejects or accepts
        // the whole ray.
        const float t1 = (e + box.m_Extent[i]) / ray.direction[i];
        const float t2 = (e - box.m_Extent[i]) / ray.direction[i];
        // A negative direction component swaps which face is met first, so the pair is ordered
        // here. With e = 5, extent 1 and direction 1, t1 is 6 and t2 is 4, giving the interval 4
        // to 6.
        nearT = std::max(nearT, std::min(t1, t2));
        farT = std::min(farT, std::max(t1, t2));
        // The ray misses when the slab intervals do not overlap or the box ends behind the origin.
        // The outputs then stay untouched.
        if (farT < nearT || farT < 0.0f)
            return false;
    }
    tNear = nearT;
    tFar = farT;
    return true;
}

bool IntersectRayAABB(const Ray& ray, const AABB& box, float& tNear)
{
    float tFar;
    return IntersectRayAABB(ray, box, tNear, tFar);
}

bool IntersectRayPlane(const Ray& ray, const Plane& plane, float& t)
{
    const float denominator = Dot(plane.normal, ray.direction);
    if (std::fabs(denominator) < kParallelEpsilon)
        return false;
    // For the plane y = 2 (normal up, distance -2), an origin at y = 5 and direction (0,-1,0),
    // this gives -(5 - 2) / -1 = 3. t is also written when the hit lies behind the origin and the
    // result is false.
    t = -(Dot(plane.normal, ray.origin) + plane.distance) / denominator;
    return t > 0.0f;
}

bool IntersectSegmentPlane(const Vector3f& a, const Vector3f& b, const Plane& plane, Vector3f& outPoint)
{
    const Vector3f ab = b - a;
    const float denominator = Dot(plane.normal, ab);
    if (std::fabs(denominator) < kParallelEpsilon)
        return false;
    const float t = -(Dot(plane.normal, a) + plane.distance) / denominator;
    // Both end points count as crossings. Signed distances of 1 at a and -3 at b give t = 0.25.
    if (t < 0.0f || t > 1.0f)
        return false;
    outPoint = a + ab * t;
    return true;
}

float DistanceBehindPlanes(const Vector3f& point, const Plane* planes, int count)
{
    bool behind = false;
    float largestNegative = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        const float distance = planes[i].GetDistanceToPoint(point);
        // The flag lets the first negative distance in, since none exceeds the initial 0.
        // Distances -5, -2 and 3 yield 2.
        if (distance < 0.0f && (!behind || distance > largestNegative))
        {
            largestNegative = distance;
            behind = true;
        }
    }
    return behind ? -largestNegative : 0.0f;
}

float TriangleArea(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    return Magnitude(Cross(b - a, c - a)) * 0.5f;
}

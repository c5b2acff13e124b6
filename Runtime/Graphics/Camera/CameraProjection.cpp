/*
 * Converts points between world and screen space and derives the frustum planes from a
 * world-to-clip matrix. The two conversions mirror each other: screen x and y are pixels within
 * the given rectangle, and screen z is the distance along the view direction, not a depth buffer
 * value. On an empty rectangle, a vanishing w or a result that is not finite, both return false
 * and set the output to zero. The functions keep no state.
 */
#include "Runtime/Graphics/Camera/CameraProjection.h"

#include <cmath>

namespace
{
constexpr float kSmallW = 1e-7f;

bool IsFinite(const Vector3f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Fail(Vector3f& result)
{
    result = Vector3f::zero;
    return false;
}

Vector3f CameraBackAxis(const Matrix4x4f& cameraToWorld)
{
    return cameraToWorld.GetAxisZ();
}
} // namespace

bool CameraProject(const Vector3f& p, const Matrix4x4f& cameraToWorld, const Matrix4x4f& m, const RectInt& r,
                   Vector3f& screen)
{
    if (r.width == 0 || r.height == 0)
        return Fail(screen);
    const float w = p.x * m.Get(3, 0) + p.y * m.Get(3, 1) + p.z * m.Get(3, 2) + m.Get(3, 3);
    if (std::fabs(w) <= kSmallW)
        return Fail(screen);
    const float clipX = (m.Get(0, 0) * p.x + m.Get(0, 1) * p.y + m.Get(0, 2) * p.z + m.Get(0, 3)) / w;
    const float clipY = (m.Get(1, 0) * p.x + m.Get(1, 1) * p.y + m.Get(1, 2) * p.z + m.Get(1, 3)) / w;
    // Maps -1..1 onto the rectangle: with x = 100, width = 200 and clipX = 0.5 the result is 250.
    screen.x = static_cast<float>(r.x) + static_cast<float>(r.width) * (clipX + 1.0f) * 0.5f;
    screen.y = static_cast<float>(r.y) + static_cast<float>(r.height) * (clipY + 1.0f) * 0.5f;
    screen.z = -Dot(p - cameraToWorld.GetPosition(), CameraBackAxis(cameraToWorld));
    return IsFinite(screen) ? true : Fail(screen);
}

bool CameraUnProject(const Vector3f& s, const Matrix4x4f& cameraToWorld, const Matrix4x4f& inverse,
                     const RectInt& r, Vector3f& world)
{
    if (r.width == 0 || r.height == 0)
        return Fail(world);
    const float nx = 2.0f * (s.x - static_cast<float>(r.x)) / static_cast<float>(r.width) - 1.0f;
    const float ny = 2.0f * (s.y - static_cast<float>(r.y)) / static_cast<float>(r.height) - 1.0f;
    // Any depth inside the clip range would do: it only picks a point on the pixel's ray, which is
    // then moved to the wanted distance.
    constexpr float kClipDepth = 0.95f;
    const float w =
        inverse.Get(3, 0) * nx + inverse.Get(3, 1) * ny + kClipDepth * inverse.Get(3, 2) + inverse.Get(3, 3);
    if (std::fabs(w) <= kSmallW)
        return Fail(world);
    const Vector3f clipPoint(nx, ny, kClipDepth);
    const Vector3f point = inverse.MultiplyPoint3(clipPoint) / w;
    const Vector3f position = cameraToWorld.GetPosition();
    const Vector3f forward = -CameraBackAxis(cameraToWorld);
    const Vector3f toPoint = point - position;
    const float depth = Dot(toPoint, forward);
    if (std::fabs(depth) < 1e-6f)
        return Fail(world);
    const bool orthographic = inverse.Get(3, 0) == 0.0f && inverse.Get(3, 1) == 0.0f &&
                              inverse.Get(3, 2) == 0.0f && inverse.Get(3, 3) == 1.0f;
    // Orthographic rays are parallel, so the point slides along the view direction; perspective
    // rays leave the camera position, so the offset is scaled. For depth 4 and s.z = 10 that is 6
    // units forward or a factor of 2.5.
    world = orthographic ? point + forward * (s.z - depth) : position + toPoint * (s.z / depth);
    return IsFinite(world) ? true : Fail(world);
}

void ExtractProjectionPlanes(const Matrix4x4f& m, Plane planes[kPlaneCount])
{
    const Vector4f r0 = m.GetRow(0);
    const Vector4f r1 = m.GetRow(1);
    const Vector4f r2 = m.GetRow(2);
    const Vector4f r3 = m.GetRow(3);
    // A point is inside when -w <= x <= w, and likewise for y and z, so each sum or difference of
    // rows is positive inside. The near and far planes come last.
    const Vector4f raw[kPlaneCount] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < kPlaneCount; ++i)
    {
        const Vector3f normal(raw[i].x, raw[i].y, raw[i].z);
        const float length = Magnitude(normal);
        // Dividing all four parts by the normal's length makes the plane's value a true distance.
        planes[i] = Plane(normal / length, raw[i].w / length);
    }
}

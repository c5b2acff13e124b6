#include <cmath>

#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/CameraProjection.h"
#include "Runtime/Graphics/Camera/PixelUtilities.h"

namespace
{
Matrix4x4f Inverse(const Matrix4x4f& matrix)
{
    Matrix4x4f inverse;
    Matrix4x4f::Invert(matrix, inverse);
    return inverse;
}
} // namespace

Vector3f Camera::WorldToScreenPoint(const Vector3f& world, bool* canProject) const
{
    Vector3f screen;
    const bool projected = CameraProject(world, GetCameraToWorldMatrix(), GetWorldToClipMatrix(),
                                         RectfToRectInt(GetScreenViewportRect()), screen);
    if (canProject != nullptr)
        *canProject = projected;
    return screen;
}

Vector3f Camera::WorldToViewportPoint(const Vector3f& world) const
{
    return ScreenToViewportPoint(WorldToScreenPoint(world));
}

Vector3f Camera::ScreenToWorldPoint(const Vector3f& screen) const
{
    Vector3f world;
    CameraUnProject(screen, GetCameraToWorldMatrix(), Inverse(GetWorldToClipMatrix()),
                    RectfToRectInt(GetScreenViewportRect()), world);
    return world;
}

Vector3f Camera::ViewportToWorldPoint(const Vector3f& viewport) const
{
    return ScreenToWorldPoint(ViewportToScreenPoint(viewport));
}

Vector3f Camera::ScreenToViewportPoint(const Vector3f& screen) const
{
    const Rectf r = GetScreenViewportRect();
    // An empty viewport has no points in it.
    if (r.width == 0.0f || r.height == 0.0f)
        return Vector3f(0.0f, 0.0f, screen.z);
    return Vector3f((screen.x - r.x) / r.width, (screen.y - r.y) / r.height, screen.z);
}

Vector3f Camera::ViewportToScreenPoint(const Vector3f& viewport) const
{
    const Rectf r = GetScreenViewportRect();
    return Vector3f(r.width * viewport.x + r.x, r.height * viewport.y + r.y, viewport.z);
}

Ray Camera::ScreenPointToRay(float x, float y) const
{
    const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
    const Matrix4x4f clipToWorld = Inverse(GetWorldToClipMatrix());
    const RectInt viewport = RectfToRectInt(GetScreenViewportRect());
    Vector3f nearPoint;
    Vector3f beyond;
    if (CameraUnProject(Vector3f(x, y, m_NearClip), cameraToWorld, clipToWorld, viewport, nearPoint) &&
        CameraUnProject(Vector3f(x, y, m_NearClip + 1.0f), cameraToWorld, clipToWorld, viewport, beyond))
        return Ray{nearPoint, Normalize(beyond - nearPoint)};
    return Ray{GetPosition(), Vector3f(0.0f, 0.0f, 1.0f)};
}

Ray Camera::ViewportPointToRay(float x, float y) const
{
    const Rectf r = GetScreenViewportRect();
    return ScreenPointToRay(x * r.width + r.x, y * r.height + r.y);
}

float Camera::GetFarPlaneWidth() const
{
    const Rectf r = GetScreenViewportRect();
    const Vector3f a = ScreenToWorldPoint(Vector3f(r.x, r.y, m_FarClip));
    const Vector3f b = ScreenToWorldPoint(Vector3f(r.x + r.width, r.y, m_FarClip));
    return Magnitude(a - b);
}

Vector3f Camera::ViewportToCameraPoint(float x, float y, float distance) const
{
    const Matrix4x4f inverse = Inverse(GetProjectionMatrix());
    const Vector4f clip(2.0f * x - 1.0f, 2.0f * y - 1.0f, 2.0f * (distance - m_NearClip) / m_FarClip - 1.0f,
                        1.0f);
    const auto row = [&](int i) { return Dot(inverse.GetRow(i), clip); };
    const float w = row(3);
    if (std::fabs(w) > 1e-7f)
        return Vector3f(row(0) / w, row(1) / w, distance);
    return Vector3f(0.0f, 0.0f, distance);
}

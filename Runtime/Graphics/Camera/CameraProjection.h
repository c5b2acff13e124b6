#pragma once

// The arithmetic between world and screen space that the camera conversions share, and the
// frustum planes of a matrix. Screen space is in pixels of the target, origin bottom left,
// z the distance in front of the camera. Pure functions.

#include "Runtime/Core/Geometry/Plane.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"

// The screen point of a world point; false, and (0, 0, 0), when the point lies on the
// camera plane, the pixel rect is empty or the result is not finite.
bool CameraProject(const Vector3f& world, const Matrix4x4f& cameraToWorld, const Matrix4x4f& worldToClip,
                   const RectInt& viewport, Vector3f& screen);
// The world point of a screen point (x, y, distance); false, and (0, 0, 0), when the
// point cannot be unprojected, the pixel rect is empty or the result is not finite.
bool CameraUnProject(const Vector3f& screen, const Matrix4x4f& cameraToWorld, const Matrix4x4f& clipToWorld,
                     const RectInt& viewport, Vector3f& world);

enum FrustumPlane
{
    kPlaneLeft = 0,
    kPlaneRight,
    kPlaneBottom,
    kPlaneTop,
    kPlaneNear,
    kPlaneFar,
    kPlaneCount
};

// Left, right, bottom, top, near, far, each normalized; for a world-to-clip matrix the
// normals point into the frustum.
void ExtractProjectionPlanes(const Matrix4x4f& matrix, Plane planes[kPlaneCount]);

#pragma once

// Clipping of lines and convex polygons against planes and boxes, for light scissor
// rectangles and the focusing of directional shadow maps. Vertex counts are single bytes;
// every routine checks the buffers it writes against their sizes.

#include <cstdint>

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Geometry/Plane.h"
#include "Runtime/Core/Memory/dynamic_array.h"

struct Matrix4x4f;

// One Liang-Barsky step: narrows [tNear, tFar] to the parameters t of a line that satisfy
// t · denominator <= numerator. False when nothing remains (or the line runs parallel
// outside the constraint).
bool ClipTest(float denominator, float numerator, float& tNear, float& tFar);

// Sutherland-Hodgman: clips a convex polygon to the front of the plane into outVertices
// (room for outCapacity) and appends each point where an edge crosses the plane to
// capVertices at capCount (room for capCapacity), advancing capCount. True when something
// remains. A result that does not fit is logged and gives false with outCount 0; cap
// points beyond the room are logged and dropped.
bool ClipPolygonAgainstPlane(int vertexCount, const Vector3f* vertices, const Plane& plane, uint8_t& outCount,
                             Vector3f* outVertices, int outCapacity, uint8_t& capCount, Vector3f* capVertices,
                             int capCapacity);

// The screen rectangle of polygons (vertexCounts[i] points each, back to back in points)
// clipped to the front of the plane and projected by the matrix: widens rect by every
// projected point, then limits its x and y to [-1, 1]. Each clipped polygon must fit 128
// points.
void ProjectClippedPolygonsToRect(const Vector3f* points, const uint8_t* vertexCounts, int polygonCount,
                                  const Plane& plane, const Matrix4x4f& matrix, MinMaxAABB& rect);

// The part of a frustum (eight points in face order) inside the box, and each of its
// points pushed back against the light direction to the box's far side: appends the
// surviving points and their extrusions to output. A frustum wholly outside the box
// appends nothing.
void ClipFrustumToBoxAndExtrude(const Vector3f points[8], const Vector3f& direction, const MinMaxAABB& box,
                                dynamic_array<Vector3f>& output);

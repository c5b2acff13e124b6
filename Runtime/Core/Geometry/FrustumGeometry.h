#pragma once

// Corners of view frustums, their slices and light pyramids, and bounding spheres of
// slices, for culling and shadow-map focusing. Frustum points run around the near face
// (-x, -y), (+x, -y), (+x, +y), (-x, +y), then the same around the far face.

#include "Runtime/Core/Math/Vector3.h"

struct Matrix4x4f;

// The clip-space cube's corners carried through the inverse view-projection matrix and
// divided by w; a corner whose |w| is not above 1e-7 becomes (0, 0, 0).
void GetFrustumPoints(const Matrix4x4f& clipToWorld, Vector3f out[8]);
// The part of a frustum between the fractions t0 and t1 of the way from near to far.
// out may be points.
void GetFrustumSlice(const Vector3f points[8], float t0, float t1, Vector3f out[8]);
// The apex at the matrix's translation, then the four corners of the base at distance a
// along the matrix's z axis, half-size a / k along its x and y axes.
void GetPyramidPoints(float a, float k, const Matrix4x4f& matrix, Vector3f out[5]);

// A sphere around points 0, 3, 5 and 7 of a slice: the sphere on 5-7 or on 0-3 as
// diameter when it holds the other two, else the sphere through all four.
void CalculateBoundingSphereOfFourPoints(const Vector3f points[8], Vector3f& outCenter, float& outRadius);
// The sphere through four points. Points that lie in one plane have none: they get the
// sphere around their bounding box's centre that reaches the farthest of them.
void CircumsphereOfFourPoints(const Vector3f points[4], Vector3f& outCenter, float& outRadius);

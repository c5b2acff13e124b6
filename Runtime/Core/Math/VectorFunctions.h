#pragma once

#include "Runtime/Core/Math/Vector3.h"

// Vector functions that need care at degenerate input: zero, parallel and opposite vectors,
// and lengths that would over- or underflow when squared.

// a and b become orthonormal, a keeping its direction. A vanishing a becomes the x axis; a b
// parallel to a becomes OrthoNormalVector(a).
void OrthoNormalize(Vector3f& a, Vector3f& b);
// As OrthoNormalize for a and b; a c in their plane becomes a × b.
void OrthoNormalize3(Vector3f& a, Vector3f& b, Vector3f& c);
// Some unit vector orthogonal to the unit vector n.
Vector3f OrthoNormalVector(const Vector3f& n);
// current moved towards target by at most maxDistance.
Vector3f MoveTowards(const Vector3f& current, const Vector3f& target, float maxDistance);
// current turned towards target by at most maxAngle radians, its length moved towards the
// target's by at most maxLengthDelta. Never overshoots.
Vector3f RotateTowards(const Vector3f& current, const Vector3f& target, float maxAngle, float maxLengthDelta);
// Spherical interpolation of direction and linear interpolation of length; t is not clamped.
Vector3f SlerpVector3(const Vector3f& a, const Vector3f& b, float t);
// The unit vector of v without squaring its components, so it is exact for tiny and huge
// vectors. |v| = outDivisor / outScale. Components below the epsilon count as 0; a vector
// that vanishes gives (0, 1, 0) with scale 0 and divisor 1.
Vector3f StableNormalize(const Vector3f& v, float& outScale, float& outDivisor);
// StableNormalize's result; outInverseLength = 1 / |v|, 0 for a vanishing vector.
Vector3f StableNormalizeWithInverseLength(const Vector3f& v, float& outInverseLength);

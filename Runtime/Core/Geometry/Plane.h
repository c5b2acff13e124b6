#pragma once

#include "Runtime/Core/Math/Vector3.h"

// n · p + d = 0. A point with a non-negative signed distance lies on the inside (front).
// Arrays of planes hold them back to back, four floats each.
struct Plane
{
    Vector3f normal;
    float distance = 0.0f;

    constexpr Plane() = default;
    constexpr Plane(const Vector3f& inNormal, float inDistance) : normal(inNormal), distance(inDistance) {}

    float GetDistanceToPoint(const Vector3f& p) const { return Dot(normal, p) + distance; }
};

#pragma once

#include "Runtime/Core/Math/Vector3.h"

// The points origin + t · direction; the direction need not be of unit length.
struct Ray
{
    Vector3f origin;
    Vector3f direction;

    Vector3f GetPoint(float t) const { return origin + direction * t; }
};

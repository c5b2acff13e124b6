/*
 * Holds a sphere as centre and radius, zero by default.
 */
#pragma once

#include "Runtime/Core/Math/Vector3.h"

struct Sphere
{
    Vector3f center;
    float radius = 0.0f;
};

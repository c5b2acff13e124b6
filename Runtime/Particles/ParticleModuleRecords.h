#pragma once

// What the external-forces and collision modules gather on the main thread for one step:
// the wind zones (world space) and the collision planes (simulation space).

#include <cstdint>

#include "Runtime/Core/Math/Vector3.h"

struct WindZoneSnapshot
{
    Vector3f position;
    // The zone transform's z column, scale included.
    Vector3f direction;
    // 0 directional; any other value spherical within radius.
    int32_t mode = 0;
    float radius = 0.0f;
    float strength = 0.0f;
};

struct ParticleCollisionPlane
{
    Vector3f normal;
    float distance = 0.0f;
};

#pragma once

// What the external-forces and collision modules gather on the main thread for one step:
// the wind zones near the system and the collision planes, in simulation space.

#include "Runtime/Core/Math/Vector3.h"

struct ParticleWindRecord
{
    Vector3f position;
    Vector3f direction;
    float radius = 0.0f;
    float strength = 0.0f;
};

struct ParticleCollisionPlane
{
    Vector3f normal;
    float distance = 0.0f;
};

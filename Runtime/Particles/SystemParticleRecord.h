#pragma once

// One particle as scripts copy it in and out of a system: the managed
// ParticleSystem.Particle value (84 bytes, no pointers). The script bindings check the
// managed layout against this one at load.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector3.h"

struct SystemParticleRecord
{
    Vector3f position;
    Vector3f velocity;
    Vector3f animatedVelocity;
    Vector3f axisOfRotation;
    float rotation;
    float angularVelocity;
    float size;
    ColorRGBA32 color;
    uint32_t randomSeed;
    float lifetime;
    float startLifetime;
    float emitAccumulators[2];
};

static_assert(sizeof(SystemParticleRecord) == 84);
static_assert(
    offsetof(SystemParticleRecord, position) == 0 && offsetof(SystemParticleRecord, velocity) == 12 &&
    offsetof(SystemParticleRecord, animatedVelocity) == 24 &&
    offsetof(SystemParticleRecord, axisOfRotation) == 36 && offsetof(SystemParticleRecord, rotation) == 48 &&
    offsetof(SystemParticleRecord, angularVelocity) == 52 && offsetof(SystemParticleRecord, size) == 56 &&
    offsetof(SystemParticleRecord, color) == 60 && offsetof(SystemParticleRecord, randomSeed) == 64 &&
    offsetof(SystemParticleRecord, lifetime) == 68 && offsetof(SystemParticleRecord, startLifetime) == 72 &&
    offsetof(SystemParticleRecord, emitAccumulators) == 76 &&
    offsetof(SystemParticleRecord, emitAccumulators) + sizeof(float) == 80);

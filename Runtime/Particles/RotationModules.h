#pragma once

// Rotation over lifetime and by speed: both add to the per-step rotational speeds. Their
// behaviour is still to come.

#include <cstdint>

#include "Runtime/Particles/ParticleModuleStub.h"

class RotationModule : public ParticleSystemModule
{
public:
    VEXEL_PARTICLE_MODULE_RECORD(RotationModule)
    void Update(const ParticleSystemSettings&, const ParticleSystemPlayState&, ParticleArrays&, uint32_t from,
                uint32_t to)
    {
        (void)from, (void)to;
    }
};

class RotationBySpeedModule : public ParticleSystemModule
{
public:
    VEXEL_PARTICLE_MODULE_RECORD(RotationBySpeedModule)
    void Update(const ParticleSystemSettings&, const ParticleSystemPlayState&, ParticleArrays&, uint32_t from,
                uint32_t to)
    {
        (void)from, (void)to;
    }
    void CheckConsistency() {}
};

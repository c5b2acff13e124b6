#pragma once

// Velocity over lifetime, added to the per-step animated velocities. Its behaviour is still
// to come.

#include <cstdint>

#include "Runtime/Particles/ParticleModuleStub.h"

class VelocityModule : public ParticleSystemModule
{
public:
    VEXEL_PARTICLE_MODULE_RECORD(VelocityModule)
    void Update(const ParticleSystemSettings&, const ParticleSystemPlayState&, ParticleArrays&, uint32_t from,
                uint32_t to)
    {
        (void)from, (void)to;
    }
};

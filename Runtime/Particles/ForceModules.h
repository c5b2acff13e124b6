#pragma once

// The modules that change particle velocities during a step: a force over lifetime, wind
// zones, and a speed limit with damping. Their behaviour is still to come.

#include <cstdint>

#include "Runtime/Particles/ParticleModuleStub.h"
#include "Runtime/Particles/ParticleSystemPlayState.h"

class ForceModule : public ParticleSystemModule
{
public:
    VEXEL_PARTICLE_MODULE_RECORD(ForceModule)
    void Update(const ParticleSystemSettings&, const ParticleSystemPlayState&, ParticleArrays&, uint32_t from,
                uint32_t to, float dt)
    {
        (void)from, (void)to, (void)dt;
    }
};

class ExternalForcesModule : public ParticleSystemModule
{
public:
    VEXEL_PARTICLE_MODULE_RECORD(ExternalForcesModule)
    // Main thread: gathers the wind zones near the system into the play state.
    void PrepareWindZones(const ParticleSystemSettings&, ParticleSystemPlayState&) {}
    // Main thread: empties the play state's wind zones.
    static void ReleaseWindZones(ParticleSystemPlayState& playState)
    {
        playState.windZones.resize_uninitialized(0);
    }
    void Update(const ParticleSystemSettings&, const ParticleSystemPlayState&, ParticleArrays&, uint32_t from,
                uint32_t to, float dt)
    {
        (void)from, (void)to, (void)dt;
    }
};

class ClampVelocityModule : public ParticleSystemModule
{
public:
    VEXEL_PARTICLE_MODULE_RECORD(ClampVelocityModule)
    void Update(const ParticleSystemSettings&, const ParticleSystemPlayState&, ParticleArrays&, uint32_t from,
                uint32_t to)
    {
        (void)from, (void)to;
    }
    void CheckConsistency() {}
};

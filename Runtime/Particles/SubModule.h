#pragma once

// The systems this one's particles trigger at birth, collision and death. The triggering is
// still to come: until then the module names no sub-emitters.

#include <cstdint>

#include "Runtime/Particles/ParticleModuleStub.h"

class ParticleSystem;

class SubModule : public ParticleSystemModule
{
public:
    static constexpr int kMaxSubEmitters = 6;

    VEXEL_PARTICLE_MODULE_RECORD(SubModule)
    // Birth sub-emitters over [from, to) after a step of dt.
    void Update(const ParticleSystemSettings&, ParticleSystemPlayState&, ParticleArrays&, uint32_t from,
                uint32_t to, float dt)
    {
        (void)from, (void)to, (void)dt;
    }
    // Each writes up to two systems into output and returns how many.
    int32_t GetBirthSubEmitters(ParticleSystem** output) const { return (void)output, 0; }
    int32_t GetCollisionSubEmitters(ParticleSystem** output) const { return (void)output, 0; }
    int32_t GetDeathSubEmitters(ParticleSystem** output) const { return (void)output, 0; }
    // All six entries, null where empty.
    void GetAllSubEmitters(ParticleSystem** output) const
    {
        for (int i = 0; i < kMaxSubEmitters; ++i)
            output[i] = nullptr;
    }
    int32_t CountSubEmitters() const { return 0; }
};

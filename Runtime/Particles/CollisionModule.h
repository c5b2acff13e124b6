#pragma once

// Particle collisions with planes or with the physics world. What the frame needs of it is
// here (its type, its quality, whether it sends messages); the collisions themselves are
// still to come.

#include <cstdint>

#include "Runtime/Particles/ParticleModuleStub.h"
#include "Runtime/Particles/ParticleSystemPlayState.h"

enum ParticleCollisionType : int32_t
{
    kCollisionPlanes = 0,
    kCollisionWorld = 1,
};

class CollisionModule : public ParticleSystemModule
{
public:
    VEXEL_PARTICLE_MODULE_RECORD(CollisionModule)
    void CheckConsistency() {}
    // Main thread: the planes of this step into the play state.
    void BuildPlanes(const ParticleSystemSettings&, ParticleSystemPlayState&) {}
    // Main thread: empties the play state's planes.
    static void ReleasePlanes(ParticleSystemPlayState& playState)
    {
        playState.collisionPlanes.resize_uninitialized(0);
    }
    void Update(const ParticleSystemSettings&, ParticleSystemPlayState&, ParticleArrays&, uint32_t from,
                float dt)
    {
        (void)from, (void)dt;
    }

    int32_t GetType() const { return type; }
    // 0 casts every particle's ray each world-collision frame; 1 and above share the
    // quality level's ray budget, and 2 collides in one frame out of five.
    int32_t GetQuality() const { return quality; }
    bool GetSendsCollisionMessages() const { return collisionMessages; }

    int32_t type = kCollisionPlanes;
    int32_t quality = 0;
    bool collisionMessages = false;
};

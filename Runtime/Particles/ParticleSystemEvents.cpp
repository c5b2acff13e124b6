// The events of a particle system's frame: the sub-emitter slots of the systems its births,
// collisions and deaths feed, the main-thread delivery of what its job queued, and the
// collision messages. The sub module names no sub-emitters and the collision module records
// no events yet, so there is nothing to build or deliver.

#include "Runtime/Particles/ParticleSystem.h"

void ParticleSystem::BuildSubEmitterSlots()
{
    ParticleSystemPlayState& state = *m_PlayState;
    state.birthSlots.resize_uninitialized(0);
    state.collisionSlots.resize_uninitialized(0);
    state.deathSlots.resize_uninitialized(0);
}

int32_t ParticleSystem::CountSubEmitterSlots() const
{
    const ParticleSystemPlayState& state = *m_PlayState;
    return static_cast<int32_t>(state.birthSlots.size() + state.collisionSlots.size() +
                                state.deathSlots.size());
}

void ParticleSystem::ProcessSubEmitterEvents() {}

void ParticleSystem::ReleaseSubEmitterData()
{
    BuildSubEmitterSlots();
    m_PlayState->subEmitterEvents.resize_uninitialized(0);
}

void ParticleSystem::SendCollisionMessages() {}

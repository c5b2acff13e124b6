// The procedural path, culling and bounds of a particle system. Until the procedural path
// exists no system qualifies for it, so invisible systems keep simulating, and the bounds
// are the box of the particle positions.

#include "Runtime/Particles/ParticleSystem.h"

void ParticleSystem::UpdateBounds()
{
    ParticleSystemPlayState& state = *m_PlayState;
    const ParticleArrays& store = m_Stores.live;
    const uint32_t count = store.GetCount();
    if (count == 0)
    {
        state.boundsMin = state.boundsMax = Vector3f(0.0f, 0.0f, 0.0f);
        return;
    }
    Vector3f low = store.positions[0];
    Vector3f high = low;
    for (uint32_t i = 1; i < count; ++i)
    {
        low = Min(low, store.positions[i]);
        high = Max(high, store.positions[i]);
    }
    state.boundsMin = low;
    state.boundsMax = high;
}

void ParticleSystem::ComputeProceduralSupport()
{
    m_PlayState->proceduralCapable = false;
}

// proceduralCapable starts true for a system made from code; without the path, never.
bool ParticleSystem::MayRunProcedurally() const
{
    return false;
}

void ParticleSystem::RecordEmissionBatch(float t, float dt, const EmissionCount& count)
{
    (void)t;
    (void)dt;
    (void)count;
}

void ParticleSystem::ReplayEmissionBatches() {}

void ParticleSystem::RendererBecameVisible() {}

void ParticleSystem::RendererBecameInvisible() {}

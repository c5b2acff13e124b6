// The play-state machine of a particle system: play, stop, pause, clear, fast-forward and
// script emission. Main thread.

#include <algorithm>

#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Particles/ParticleSystem.h"

// Starts the cycle from zero when the stopped flag is set and otherwise resumes where Pause left
// it. The flag is read but not cleared here, so calling Play again on a running system rewinds its
// clock too.
void ParticleSystem::Play(bool fromScript)
{
    if (!IsGameObjectActive())
        return;
    ParticleSystemPlayState& state = *m_PlayState;
    if (state.isSubEmitter)
    {
        // Its own emission stays off: its particles come from another system.
        if (!state.playing)
        {
            state.playing = true;
            state.stopped = true;
        }
        AddToUpdateList();
        return;
    }
    state.emissionStopped = false;
    state.playing = true;
    if (state.stopped)
    {
        // A prewarmed system takes no start delay. The fromScript test also ends the recursion:
        // Simulate calls Play(false), which must not prewarm again.
        if (!m_Settings->prewarm)
            state.delayLeft = m_Settings->startDelay;
        else if (fromScript)
            Prewarm();
        // Simulate ends with playing off and the system out of the update list, so a prewarmed
        // start has to switch it on again.
        state.playing = true;
        state.time = 0.0f;
        state.loopCount = 0;
        state.proceduralBlocked = false;
        state.pendingTime = 0.0f;
        state.emitSpacing = 0.0f;
        state.emitCarry = 0.0f;
    }
    if (state.culled && CanRunProcedurally())
    {
        RendererBecameInvisible();
        return;
    }
    AddToUpdateList();
}

// The zero is only the time asked for; the length really simulated is what SetupFastForward
// writes.
void ParticleSystem::Prewarm()
{
    if (m_Settings->prewarm && m_Settings->looping)
        Simulate(0.0f, true);
}

// Sets flags only: the particles, the playing flag and the place in the update list stay, so live
// particles can run out.
void ParticleSystem::Stop()
{
    m_PlayState->stopped = true;
    m_PlayState->emissionStopped = true;
}

// Clearing stopped makes the next Play skip its reset and keep time, loop count and emission
// carry, even when Stop came first.
void ParticleSystem::Pause()
{
    m_PlayState->playing = false;
    m_PlayState->stopped = false;
    RemoveFromUpdateList();
}

void ParticleSystem::Clear(bool finish)
{
    m_Stores.live.Resize(0);
    m_Stores.staged.Resize(0);
    m_PlayState->batches.resize_uninitialized(0);
    // With emission off nothing is left to update once the stores are empty, so playback ends
    // here; an emitting system carries on.
    if (m_PlayState->emissionStopped)
    {
        m_PlayState->playing = false;
        RemoveFromUpdateList();
    }
    if (finish)
    {
        UpdateBounds();
        FinishUpdate();
    }
}

// Advances by t, from the start or from the present state, and normally ends as if paused, so a
// later Play continues from there.
void ParticleSystem::Simulate(float t, bool restart)
{
    ParticleSystemPlayState& state = *m_PlayState;
    if (restart)
    {
        m_InitialModule.ResetSeed(*m_Settings);
        m_ShapeModule.ResetSeed(*m_Settings);
        // Both flags must precede the two calls: emissionStopped lets Clear end playback, and
        // stopped sends Play through its reset.
        state.stopped = true;
        state.emissionStopped = true;
        Clear(true);
        Play(false);
        // The delay uses up simulated time first: with a delay of 2 and t of 5, 3 seconds remain;
        // with t of 1, none remain and a delay of 1 is left.
        if (state.delayLeft > 0.0f)
        {
            const float delay = state.delayLeft;
            state.delayLeft = std::max(0.0f, delay - t);
            t = std::max(0.0f, t - delay);
        }
        float simulateTime = 0.0f;
        // Without a fast-forward the system ends stopped and empty; setting emissionStopped again
        // lets Clear undo what Play switched on.
        if (!SetupFastForward(t, simulateTime))
        {
            state.stopped = true;
            state.emissionStopped = true;
            Clear(true);
            return;
        }
        UpdateOnce(simulateTime, true, CanRunProcedurally(), 0);
    }
    else
    {
        state.playing = true;
        UpdateOnce(t, true, false, 0);
    }
    state.playing = false;
    state.stopped = false;
    RemoveFromUpdateList();
}

// A paused system counts as alive even without particles, because Pause clears stopped.
bool ParticleSystem::IsAlive() const
{
    if (m_PlayState->playing || !m_PlayState->stopped)
        return true;
    return GetParticleCount() != 0;
}

void ParticleSystem::WakeForEmission()
{
    if (!IsGameObjectActive())
        return;
    m_PlayState->playing = true;
    m_PlayState->emissionStopped = true;
    AddToUpdateList();
}

void ParticleSystem::Emit(int32_t count)
{
    if (count <= 0)
        return;
    WakeForEmission();
    ParticleSystemPlayState& state = *m_PlayState;
    // The state holds the transform of the last preparation; the current one is borrowed for this
    // emission and then put back.
    const Matrix4x4f savedLocalToWorld = state.localToWorld;
    const Matrix4x4f savedWorldToLocal = state.worldToLocal;
    const Vector3f savedScale = state.worldScale;
    if (GetGameObjectOrNull() != nullptr)
        TakeTransform();
    AddEmittedParticles(state.time, 0.0f, 0, count, 0.0f);
    state.localToWorld = savedLocalToWorld;
    state.worldToLocal = savedWorldToLocal;
    state.worldScale = savedScale;
}

void ParticleSystem::EmitParticle(SystemParticleRecord& record)
{
    ParticleSystemPlayState& state = *m_PlayState;
    state.proceduralBlocked = true;
    record.lifetime = std::min(record.lifetime, record.startLifetime);
    state.maxScriptedSize = std::max(state.maxScriptedSize, record.size);
    // The negated test also turns away a NaN lifetime. The caller's record has been clamped by
    // then: a lifetime of 8 with a startLifetime of 5 becomes 5.
    if (!(record.lifetime > 0.0f))
        return;
    WakeForEmission();
    m_Stores.live.AddScriptParticle(record);
    if (!state.playing)
        UpdateBounds();
}

void ParticleSystem::SetParticles(SystemParticleRecord* records, uint32_t n)
{
    m_Stores.EnsureAxesOfRotation();
    m_Stores.SetAccumulatorCount(ParticleArrays::kMaxEmitAccumulators);
    ParticleSystemPlayState& state = *m_PlayState;
    state.proceduralBlocked = true;
    for (uint32_t i = 0; i < n; ++i)
    {
        records[i].lifetime = std::min(records[i].lifetime, records[i].startLifetime);
        state.maxScriptedSize = std::max(state.maxScriptedSize, records[i].size);
    }
    ParticleArrays& store = m_Stores.live;
    store.Resize(n);
    store.CopyFromScript(records, n);
    uint32_t count = n;
    // After a kill i stays put, so whatever now sits in that place is tested too. A lifetime of
    // exactly 0 is kept.
    for (uint32_t i = 0; i < count;)
    {
        if (store.lifetimes[i] < 0.0f)
            KillParticle(store, i, count);
        else
            ++i;
    }
    store.Resize(count);
    if (!state.playing)
        UpdateBounds();
}

// The caller's array needs room for the smaller of n and the live count: with 300 live and n of
// 100, 100 are written.
void ParticleSystem::GetParticles(SystemParticleRecord* records, uint32_t n)
{
    m_Stores.EnsureAxesOfRotation();
    m_Stores.SetAccumulatorCount(ParticleArrays::kMaxEmitAccumulators);
    m_Stores.live.CopyToScript(records, std::min(n, m_Stores.live.GetCount()));
}

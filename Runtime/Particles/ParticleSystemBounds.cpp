// The procedural path, culling and bounds of a particle system. A system whose particles
// move only under their start velocity, gravity and integrable velocity and force curves is
// rebuilt from its recorded emissions instead of being stepped; one that nobody sees is
// parked and fast-forwarded when it is seen again.

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Particles/ParticleGuards.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Player/TimeManager.h"

// Leaves at the first setting or module that a replay from recorded batches could not reproduce.
// The answer is cached in proceduralCapable, which CanRunProcedurally and UpdateBounds read, so it
// has to be computed again after a change to anything tested here.
bool ParticleSystem::ComputeProceduralSupport()
{
    const bool supported = [this]
    {
        // Particles left behind in the world depend on where the transform stood at each birth,
        // and a recorded batch holds no matrix.
        if (!m_Settings->moveWithTransform)
            return false;
        const int16_t lifetimeMode = m_InitialModule.startLifetime.minMaxState;
        if (lifetimeMode != kMinMaxScalar && lifetimeMode != kMinMaxCurve)
            return false;
        if (m_EmissionModule.type == kEmissionOverDistance)
            return false;
        // These modules act on the state a particle has reached in a given step, and the replay
        // has a closed form only for rotation, velocity and force.
        if (m_ExternalForcesModule->GetEnabled() || m_ClampVelocityModule->GetEnabled() ||
            m_RotationBySpeedModule->GetEnabled() || m_CollisionModule->GetEnabled() ||
            m_SubModule->GetEnabled())
            return false;
        if (m_RotationModule->GetEnabled() && !m_RotationModule->curve.IsIntegrable())
            return false;
        if (m_VelocityModule->GetEnabled() && !m_VelocityModule->IsIntegrable())
            return false;
        // A force drawn anew each frame has no fixed curve to integrate, even when its curves are
        // integrable.
        if (m_ForceModule->GetEnabled() &&
            (!m_ForceModule->IsIntegrable() || m_ForceModule->randomizePerFrame))
            return false;
        return true;
    }();
    m_PlayState->proceduralCapable = supported;
    return supported;
}

bool ParticleSystem::CanRunProcedurally() const
{
    // Stretched particles are drawn along their real velocities.
    if (m_RendererSettings.renderMode == ParticleRendererSettings::kStretched)
        return false;
    return m_PlayState->proceduralCapable && !m_PlayState->proceduralBlocked;
}

// Queues one emission for later replays, trimmed so that all batches together stay within the cap.
// With an effective cap of 1000 and 990 recorded, a count of 25 is stored as 10; once 1000 are
// recorded, nothing is added.
void ParticleSystem::RecordEmissionBatch(float dt, int32_t numContinuous, int32_t count, float time)
{
    ParticleSystemPlayState& state = *m_PlayState;
    int64_t total = 0;
    for (const EmissionBatch& batch : state.batches)
        total += batch.count;
    const int64_t cap = EffectiveCap(m_InitialModule.maxNumParticles);
    const int64_t next = std::min<int64_t>(total + count, cap);
    if (next <= total)
        return;
    // Only the first batch saves the generators. Later batches draw on from there during a replay,
    // so saving again would change particles that are already on screen.
    if (state.batches.empty())
    {
        m_ReplayStartRandom = m_InitialModule.random;
        m_ReplayShapeRandom = m_ShapeModule.random;
    }
    EmissionBatch batch;
    batch.time = time;
    batch.age = 0.0f;
    batch.carry = state.emitCarry;
    // The spacing is scaled by the step length now, because the step length itself is not stored
    // in the batch.
    batch.spacing = state.emitSpacing * dt;
    batch.count = static_cast<int32_t>(next - total);
    batch.continuousCount = numContinuous;
    state.batches.push_back(batch);
}

// Rebuilds the whole live store from nothing: each batch starts its particles, which are then
// moved straight to their present age. Changes made directly to live particles are lost here.
void ParticleSystem::ReplayEmissionBatches()
{
    ParticleSystemPlayState& state = *m_PlayState;
    const ParticleSystemSettings& settings = *m_Settings;
    ParticleArrays& store = m_Stores.live;
    store.Resize(0);
    if (state.batches.empty())
        return;
    Matrix4x4f M;
    M.SetIdentity();
    if (!settings.moveWithTransform)
        M = state.localToWorld;
    m_InitialModule.random = m_ReplayStartRandom;
    m_ShapeModule.random = m_ReplayShapeRandom;
    const Vector3f g = m_InitialModule.GetGravity(settings, state);
    for (uint32_t b = 0; b < state.batches.size();)
    {
        const EmissionBatch& batch = state.batches[b];
        const uint32_t from = store.GetCount();
        m_InitialModule.StartBatch(settings, state, store, batch);
        if (m_ShapeModule.GetEnabled())
            m_ShapeModule.Start(state, store, M, from);
        for (uint32_t i = from; i < store.GetCount(); ++i)
        {
            // StartBatch kept the lifetime left: the age is what the particle already lived.
            const float a = store.startLifetimes[i] - store.lifetimes[i];
            // The speed is sampled at the batch's emission time, not the present time, and its
            // random part comes from the particle's own seed, so a particle gets the same speed in
            // each replay.
            const float s = m_InitialModule.startSpeed.Evaluate(
                batch.time / settings.lengthInSec,
                ParticleRandom01(store.randomSeeds[i], kParticleRandomStartSpeed));
            store.velocities[i] *= s;
            // Position must come before the velocity change, since the formula needs the start
            // velocity. With start lifetime 5 and 3 left, the age is 2; at velocity (0, 0, 4) and
            // gravity (0, -10, 0) the particle moves by (0, -20, 8) and ends with velocity (0,
            // -20, 4).
            store.positions[i] += store.velocities[i] * a + (0.5f * a * a) * g;
            store.velocities[i] += g * a;
        }
        if (store.GetCount() == from)
        {
            // Every particle of the batch has died: the last batch takes its place.
            state.batches[b] = state.batches.back();
            state.batches.resize_uninitialized(state.batches.size() - 1);
            // The index stays put so that the batch moved into this place is replayed next. If the
            // dead batch was itself the last, the loop ends.
            continue;
        }
        ++b;
    }
    // The closed forms run once over the whole store, after all batches have placed their
    // particles by start speed and gravity.
    if (m_RotationModule->GetEnabled())
        m_RotationModule->ApplyClosedForm(state, store);
    if (m_VelocityModule->GetEnabled())
        m_VelocityModule->ApplyClosedForm(settings, state, store);
    if (m_ForceModule->GetEnabled())
        m_ForceModule->ApplyClosedForm(settings, state, store);
}

void ParticleSystem::RendererBecameInvisible()
{
    // Only a system that can be rebuilt from its batches is parked; any other goes on simulating
    // unseen, since its particles could not be recovered.
    if (!m_RendererSettings.inScene || m_PlayState->culled || !CanRunProcedurally())
        return;
    EnterCulledMode();
}

void ParticleSystem::EnterCulledMode()
{
    if (!IsPlayerRunning())
        return;
    ParticleSystemPlayState& state = *m_PlayState;
    state.culled = true;
    Clear(false);
    // RendererBecameVisible measures the time spent away from this moment.
    state.cullTime = GetTimeManager().GetCurTime();
    RemoveFromUpdateList();
}

void ParticleSystem::RendererBecameVisible()
{
    ParticleSystemPlayState& state = *m_PlayState;
    if (!state.culled)
        return;
    // The mark is dropped before the checks below, so a system that is not resumed still counts as
    // no longer culled.
    state.culled = false;
    if (state.emissionStopped || !state.playing || !IsPlayerRunning() || !CanRunProcedurally())
        return;
    const double away = GetTimeManager().GetCurTime() - state.cullTime;
    // Restarts from zero and runs through the time before culling plus the time away. With 2 loops
    // of 5 s done, 1.5 s into the third and 10 s away, it simulates 21.5 s. Simulate ends paused,
    // hence the Play after it.
    const float intoCycle = static_cast<float>(state.loopCount) * m_Settings->lengthInSec + state.time;
    Simulate(static_cast<float>(away + intoCycle), true);
    Play(true);
}

// Encloses every place a particle can reach in the longest lifetime, without looking at the
// particles: first the travel along the z axis, then the shape, gravity, velocity and force, each
// widening the box.
void ParticleSystem::ProceduralBounds(Vector3f& low, Vector3f& high)
{
    const ParticleSystemPlayState& state = *m_PlayState;
    const float lifetimeMax = m_InitialModule.startLifetime.GetRange().second;
    const FloatRange speed = m_InitialModule.startSpeed.GetRange();
    // Speeds may be negative, so both ends are kept. A lifetime of 5 and speeds from -1 to 3 give
    // -5 and 15 along z; speeds from 2 to 3 give 0 to 15, because the birth point belongs to the
    // box.
    const float dMin = lifetimeMax * speed.first;
    const float dMax = lifetimeMax * speed.second;
    low = Min(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, std::min(dMin, dMax)));
    high = Max(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, std::max(dMin, dMax)));
    if (m_ShapeModule.GetEnabled())
        m_ShapeModule.GetBounds(low, high, state.worldScale, dMin, dMax);
    // Gravity widens only the side it pulls towards: -10 along y over a lifetime of 2 lowers the
    // low corner by 20 and leaves the high one alone.
    const Vector3f d = (0.5f * lifetimeMax * lifetimeMax) * m_InitialModule.GetGravity(*m_Settings, state);
    high += Max(d, Vector3f(0.0f, 0.0f, 0.0f));
    low += Min(d, Vector3f(0.0f, 0.0f, 0.0f));
    Vector3f offsetLow;
    Vector3f offsetHigh;
    if (m_VelocityModule->GetEnabled())
    {
        m_VelocityModule->GetBounds(offsetLow, offsetHigh, state.localToWorld, lifetimeMax);
        low += offsetLow;
        high += offsetHigh;
    }
    if (m_ForceModule->GetEnabled())
    {
        m_ForceModule->GetBounds(offsetLow, offsetHigh, state.localToWorld, lifetimeMax);
        low += offsetLow;
        high += offsetHigh;
    }
}

void ParticleSystem::UpdateBounds()
{
    ParticleSystemPlayState& state = *m_PlayState;
    const ParticleArrays& store = m_Stores.live;
    const uint32_t count = store.GetCount();
    if (count == 0)
    {
        // An empty store gives a zero box at the origin, without the size margin.
        state.boundsMin = state.boundsMax = Vector3f(0.0f, 0.0f, 0.0f);
        return;
    }
    Vector3f low;
    Vector3f high;
    if (state.proceduralCapable && !state.proceduralBlocked &&
        state.renderer.renderMode != ParticleRendererSettings::kStretched)
    {
        ProceduralBounds(low, high);
    }
    else
    {
        // The box starts inside out, so the first particle sets both corners.
        const float inf = std::numeric_limits<float>::infinity();
        low = Vector3f(inf, inf, inf);
        high = -low;
        const bool stretched = state.renderer.renderMode == ParticleRendererSettings::kStretched;
        for (uint32_t i = 0; i < count; ++i)
        {
            const Vector3f& p = store.positions[i];
            low = Min(low, p);
            high = Max(high, p);
            if (!stretched)
                continue;
            // A stretched particle also covers a tail behind it, whose length is speed times
            // velocityScale plus size times lengthScale. At speed 4, velocityScale 0.5,
            // lengthScale 2 and size 1 the factor is 0.5 + 2 / 4 = 1, so the tail ends 4 units
            // back.
            const Vector3f v = store.velocities[i] + store.animatedVelocities[i];
            const float sq = SqrMagnitude(v);
            // Skips particles nearly at rest, whose speed would be a divisor close to zero;
            // written this way, the test also skips a NaN speed.
            if (!(sq > 1e-5f))
                continue;
            const Vector3f tail = p - v * (state.renderer.velocityScale +
                                           state.renderer.lengthScale * store.sizes[i] / std::sqrt(sq));
            low = Min(low, tail);
            high = Max(high, tail);
        }
    }
    // Points become areas by the largest size a particle can have. A start size of up to 2 and a
    // size curve of up to 1.5 give 0.71 * 2 * 1.5 = 2.13 on every side.
    float margin = 0.71f * m_InitialModule.startSize.GetRange().second;
    if (m_SizeModule->GetEnabled())
        margin *= m_SizeModule->curve.GetRange().second;
    if (m_SizeBySpeedModule->GetEnabled())
        margin *= m_SizeBySpeedModule->curve.GetRange().second;
    // Sizes set by scripts do not follow the module ranges, so the largest of them is a lower
    // limit for the margin.
    margin = std::max(margin, state.maxScriptedSize);
    const Vector3f grow(margin, margin, margin);
    state.boundsMin = low - grow;
    state.boundsMax = high + grow;
}

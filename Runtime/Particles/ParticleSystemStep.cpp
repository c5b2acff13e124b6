// What a particle system does with one frame's time: the main-thread preparation, the step
// its job runs (speed, sub-steps, the start delay, the cycle, emission, integration), the
// main-thread finish, and the set-up of a restarted fast-forward.

#include <algorithm>
#include <climits>
#include <cmath>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Particles/ParticleGuards.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
// Sub-step bounds in seconds of scaled time. A variable-length step above the first is divided
// into equal parts; UpdateStep does nothing at all for a sub-step below the second.
constexpr float kLongestSubStep = 0.03f;
constexpr float kShortestSubStep = 1e-5f;
constexpr const char* kPrewarmPrecisionError =
    "Precision issue while prewarming particle system - 'Duration' or "
    "'Start Lifetime' is likely a too large value.";

// How many whole steps of h fit in span, counted in double so that a span far larger than h
// neither stalls float subtraction nor overflows an int.
int32_t WholeSteps(double span, double h)
{
    // A quotient beyond the int range saturates instead of overflowing. A span of 0.05 with h =
    // 0.02 gives 2; the 0.01 left over is the caller's to keep.
    return DoubleToIntSaturated(std::floor(span / h));
}

// Looping time wraps and non-looping time stops at the end: with a length of 5, t = 5.5 becomes
// 0.5 or 5.
float CycleTimeAfter(const ParticleSystemSettings& settings, float t)
{
    return settings.looping ? std::fmod(t, settings.lengthInSec) : std::min(t, settings.lengthInSec);
}
} // namespace

// With fixed sub-steps the length is the time manager's and dt plays no part, so a frame may hold
// no whole step. Otherwise dt is divided evenly: 0.05 / 0.03 rounds up to 2 parts of 0.025, and
// 0.1 gives 4 parts of 0.025.
float ParticleSystem::GetSubStepLength(float dt, bool fixedSubSteps)
{
    if (fixedSubSteps)
        return GetTimeManager().GetFixedDeltaTime();
    return dt <= kLongestSubStep ? dt : dt / std::ceil(dt / kLongestSubStep);
}

// Collects on the main thread what UpdateStep reads later. It must have ended before the system's
// step starts, and FinishUpdate releases the planes, wind zones and sub-emitter data afterwards.
void ParticleSystem::PrepareUpdate(float dt, bool fixedSubSteps)
{
    ParticleSystemPlayState& state = *m_PlayState;
    // Must be read before TakeTransform: the difference between the two positions is the emitter's
    // movement over the frame.
    const Vector3f previousPosition = state.localToWorld.GetPosition();
    TakeTransform();
    state.renderer = m_RendererSettings;
    // The time test keeps the division below away from a vanishing dt. When it fails, the previous
    // velocity stays. In local space the velocity is zero, because the particles already follow
    // the transform.
    if (state.playing && dt > ParticleSystem::kShortestFrame)
        state.emitterVelocity = m_Settings->moveWithTransform
                                    ? Vector3f(0.0f, 0.0f, 0.0f)
                                    : (state.localToWorld.GetPosition() - previousPosition) / dt;
    MergeStagedParticles();
    if (m_RotationModule->GetEnabled() || m_RotationBySpeedModule->GetEnabled())
        m_Stores.EnsureRotationalSpeeds();
    if (m_SubModule->GetEnabled())
    {
        ParticleSystem* births[SubModule::kMaxSubEmitters];
        const int32_t birthCount = m_SubModule->GetBirthSubEmitters(births);
        if (birthCount > 0)
            m_Stores.SetAccumulatorCount(birthCount);
    }
    BuildSubEmitterSlots();
    const int32_t slots = CountSubEmitterSlots();
    // The event buffer is sized before the step, from a deliberately generous estimate: 100
    // estimated particles and 2 slots reserve 200 events, 600 and 2 stop at 1024. The capacity is
    // stored beside it for the step.
    if (state.deferSubEmitterEvents && slots > 0)
    {
        const int64_t events = std::min<int64_t>(EstimateStepEmissions(dt, fixedSubSteps) * slots, 1024);
        state.subEmitterEvents.reserve(static_cast<size_t>(events));
        state.subEmitterEvents.resize_uninitialized(0);
        state.subEmitterEventCapacity = static_cast<int32_t>(events);
    }
    if (m_CollisionModule->GetEnabled())
        m_CollisionModule->BuildPlanes(*m_Settings, state);
    if (m_ExternalForcesModule->GetEnabled())
        m_ExternalForcesModule->PrepareWindZones(*m_Settings, state);
}

// Dry run of the emission, with its own spacing and carry, so the play state is left untouched. It
// sums the running population over the sub-steps, ignoring deaths: 10 particles and two steps
// emitting 3 each give 13 + 16, then 16 + 5 on top, 50 in all.
int64_t ParticleSystem::EstimateStepEmissions(float dt, bool fixedSubSteps)
{
    const ParticleSystemPlayState& state = *m_PlayState;
    const float h = GetSubStepLength(dt, fixedSubSteps);
    int64_t n = GetParticleCount();
    // Written as a negation so that a NaN length is caught along with zero. A fixed step longer
    // than the frame also ends here, as no whole step fits in it.
    if (!(h > 0.0f) || h > dt)
        return n + 5;
    float spacing = 0.0f;
    float carry = 0.0f;
    int64_t total = 0;
    float r = dt;
    float previous = state.time;
    const int32_t steps = WholeSteps(dt, h);
    for (int32_t k = 0; k < steps; ++k)
    {
        r -= h;
        const float t = CycleTimeAfter(*m_Settings, state.time + (dt - r));
        // The last interval of a non-looping cycle is cut short, since t is held at the cycle's
        // length: from 4.99 towards 5.01 with a length of 5 it is 0.01.
        const float interval = m_Settings->looping ? h : t - previous;
        n += CalculateEmissionCount(spacing, carry, state.emitterVelocity, previous, t, interval).count;
        total += n;
        previous = t;
    }
    return total + n + 5;
}

// Runs the part of the update that may be on a worker thread. The playback speed scales dt before
// it is divided, so speed 2 turns a 0.02 frame into 0.04, run as two sub-steps of 0.02.
void ParticleSystem::UpdateStep(float dt, bool fixedSubSteps, bool procedural, int32_t raycastBudget)
{
    ParticleSystemPlayState& state = *m_PlayState;
    state.stepRaycastBudget = raycastBudget;
    const float scaled = std::max(0.0f, m_Settings->speed) * dt;
    const float h = GetSubStepLength(scaled, fixedSubSteps);
    // The negated test also rejects NaN. A speed of zero ends here with variable sub-steps, before
    // time, particles or bounds are touched.
    if (!(h >= kShortestSubStep))
        return;
    if (state.playing)
    {
        // Adds to what the previous frame left over, so short frames build up until a whole
        // sub-step fits.
        state.pendingTime += scaled;
        // Once per frame, before the sub-steps, and whether or not emission was stopped: a
        // stopped system still playing out its particles emits by distance while it moves.
        if (m_EmissionModule.type == kEmissionOverDistance)
        {
            const float t1 = CycleTimeAfter(*m_Settings, state.time + state.pendingTime);
            const EmissionCount count = CalculateEmissionCount(state.emitSpacing, state.emitCarry,
                                                               state.emitterVelocity, state.time, t1, scaled);
            // The one call covers the whole frame's time up to its end, hence no remaining
            // sub-steps.
            AddEmittedParticles(t1, scaled, count.numContinuous, count.count, 0.0f);
        }
        RunSubSteps(h, procedural);
        // A procedural run leaves batches behind instead of particles; they are replayed once all
        // sub-steps have given them their final age.
        if (procedural)
            ReplayEmissionBatches();
    }
    UpdateBounds();
}

// Spends pendingTime in whole sub-steps of h. Within a sub-step the order is: advance the cycle,
// settle whether emission has ended, update the existing particles, emit new ones, merge the
// staged ones.
void ParticleSystem::RunSubSteps(float h, bool procedural)
{
    ParticleSystemPlayState& state = *m_PlayState;
    const ParticleSystemSettings& settings = *m_Settings;
    if (state.delayLeft > 0.0f)
    {
        // The delay uses up pending time first. With 0.5 left and 0.02 pending, 0.48 stays and
        // nothing runs; with 0.01 left and 0.03 pending, the delay ends and 0.02 goes on to the
        // sub-steps.
        const float r = state.delayLeft - state.pendingTime;
        state.delayLeft = std::max(0.0f, r);
        state.pendingTime = r > 0.0f ? 0.0f : -r;
    }
    if (state.pendingTime < h)
        return;
    const int32_t steps = WholeSteps(state.pendingTime, h);
    const bool overTime = m_EmissionModule.type != kEmissionOverDistance;
    for (int32_t k = 0; k < steps; ++k)
    {
        const float t0 = state.time;
        state.time += h;
        // Events queued by earlier sub-steps grow older with the clock, so that by the end of the
        // step their age reaches back to when they were queued.
        for (SubEmitterEvent& event : state.subEmitterEvents)
            event.age += h;
        // With a length of 5, 4.99 + 0.02 wraps to 0.01 and counts a loop. A time of exactly 5
        // stays and wraps in the next sub-step.
        if (settings.looping && state.time > settings.lengthInSec)
        {
            state.time -= settings.lengthInSec;
            state.loopCount += 1;
        }
        if (!settings.looping)
            state.time = std::min(state.time, settings.lengthInSec);
        const float t1 = state.time;
        // Sub-steps still to run after this one. New particles are placed with the emitter's
        // matrix at the end of the frame and need this number to be moved back along its path: in
        // the first of 3 sub-steps it is 2.
        const float remaining = static_cast<float>(steps - 1 - k);
        // The sub-step that ends a non-looping cycle emits nothing.
        if (!settings.looping && t1 >= settings.lengthInSec)
        {
            state.stopped = true;
            state.emissionStopped = true;
        }
        // Existing particles are updated before the emission below. The new ones would otherwise
        // age a full h here on top of the share InitializeNewParticles gives them.
        if (procedural)
            for (EmissionBatch& batch : state.batches)
                batch.age += h;
        else
            UpdateParticles(m_Stores.live, 0, h);
        // Emission over distance is left out here because UpdateStep has already done it for the
        // whole frame.
        if (overTime && !state.emissionStopped)
        {
            // Spacing and carry are passed by reference and updated in the play state.
            // InitializeNewParticles reads them back to spread this sub-step's particles, so the
            // particles must be added before the next count.
            const EmissionCount count =
                CalculateEmissionCount(state.emitSpacing, state.emitCarry, state.emitterVelocity, t0, t1, h);
            if (procedural)
                RecordEmissionBatch(h, count.numContinuous,
                                    static_cast<int32_t>(std::min<int64_t>(count.count, INT32_MAX)), t1);
            else
                AddEmittedParticles(t1, h, count.numContinuous, count.count, remaining);
        }
        MergeStagedParticles();
        // Wind zones are matched against the bounds in the next sub-step.
        if (!procedural && k + 1 < steps && m_ExternalForcesModule->GetEnabled())
            UpdateBounds();
    }
    // What is left is less than one sub-step; computed once, it cannot drift or stall.
    const double left = static_cast<double>(state.pendingTime) - static_cast<double>(steps) * h;
    // Keeps pendingTime at zero or above and strictly below h, even where rounding to float would
    // reach h: 0.05 pending with h = 0.02 runs 2 steps and keeps 0.01.
    state.pendingTime = left > 0.0 ? std::min(static_cast<float>(left), std::nextafter(h, 0.0f)) : 0.0f;
}

EmissionCount ParticleSystem::CalculateEmissionCount(float& spacing, float& carry, const Vector3f& velocity,
                                                     float t0, float t1, float dt)
{
    // A disabled module leaves spacing and carry as they were.
    if (!m_EmissionModule.GetEnabled())
        return {};
    return m_EmissionModule.ComputeEmitCount(spacing, carry, velocity, t0, t1, dt, m_Settings->lengthInSec);
}

void ParticleSystem::AddEmittedParticles(float t, float dt, int32_t numContinuous, int64_t count,
                                         float remaining)
{
    if (count <= 0)
        return;
    ParticleArrays& store = m_Stores.live;
    const int64_t from = store.GetCount();
    // The cap limits growth: with a cap of 1000 and 990 alive, 25 requested particles become 10.
    // With the cap lowered to 500 the free room counts as 0 and nothing is removed.
    const int64_t cap = EffectiveCap(m_InitialModule.maxNumParticles);
    // Particles past the cap are dropped; the ones alive stay even above a lowered cap.
    const int64_t end = from + std::min(count, std::max<int64_t>(0, cap - from));
    if (end == from)
        return;
    // The store grows first, because InitializeNewParticles fills the places from the old count up
    // to the new one.
    store.Resize(static_cast<uint32_t>(end));
    Matrix4x4f M;
    if (m_Settings->moveWithTransform)
        M.SetIdentity();
    else
        M = m_PlayState->localToWorld;
    InitializeNewParticles(store, M, static_cast<uint32_t>(from), dt, t, numContinuous, remaining);
}

void ParticleSystem::InitializeNewParticles(ParticleArrays& store, const Matrix4x4f& M, uint32_t from,
                                            float dt, float t, int32_t numContinuous, float remaining)
{
    // Uses the play state's current spacing, carry and velocity; the overload below takes them as
    // arguments for callers that need other values.
    const ParticleSystemPlayState& state = *m_PlayState;
    InitializeNewParticles(store, M, from, dt, t, numContinuous, remaining, state.emitSpacing,
                           state.emitCarry, state.emitterVelocity);
}

void ParticleSystem::InitializeNewParticles(ParticleArrays& store, const Matrix4x4f& M, uint32_t from,
                                            float dt, float t, int32_t numContinuous, float remaining,
                                            float spacing, float carry, const Vector3f& emitterVelocity)
{
    m_InitialModule.Start(*m_Settings, store, M, from, t);
    if (m_ShapeModule.GetEnabled())
        m_ShapeModule.Start(*m_PlayState, store, M, from);

    const Vector3f v = emitterVelocity;
    const float tn = t / m_Settings->lengthInSec;
    const Vector3f inherited = m_InitialModule.inheritVelocity * v;
    uint32_t count = store.GetCount();
    // Must follow the start modules: it scales the velocity they left by the start speed, then
    // adds the inherited part of the emitter's velocity, which is therefore not scaled.
    for (uint32_t i = from; i < count; ++i)
    {
        const float speed = m_InitialModule.startSpeed.Evaluate(
            tn, ParticleRandom01(store.randomSeeds[i], kParticleRandomStartSpeed));
        store.velocities[i] = store.velocities[i] * speed + inherited;
    }

    // Continuous particles were born during the step: each is aged by its share of it and
    // moved back to where the emitter was then, since M is the emitter at the step's end.
    for (uint32_t i = from; i < count;)
    {
        const int64_t k = int64_t{i} - from;
        float f = 0.0f;
        if (k < numContinuous)
        {
            // Spacing and carry are in fractions of the step. With spacing 0.25 and carry 0.5, the
            // first two particles get 0.125 and 0.375, which for dt = 0.02 are ages of 0.0025 and
            // 0.0075. Particles from numContinuous on keep f = 0, born at the step's end.
            f = std::min(1.0f, (static_cast<float>(k) + carry) * spacing);
            f = f > 0.0f ? f : 0.0f;
        }
        const float age = f * dt;
        ApplyVelocityModules(store, i, i + 1, age);
        // Goes back over the particle's own share of the step and the sub-steps still to come: at
        // velocity 10, dt 0.02, f 0.5 and remaining 2, that is 0.5 units.
        store.positions[i] = store.positions[i] - v * ((f + remaining) * dt);
        store.lifetimes[i] -= age;
        if (store.lifetimes[i] < 0.0f)
        {
            // The index stays put, so the particle moved into this place is handled next. It has
            // not been aged yet, unlike in AgeAndIntegrate.
            KillParticle(store, i, count);
            continue;
        }
        store.positions[i] = store.positions[i] + (store.velocities[i] + store.animatedVelocities[i]) * age;
        if (store.usesRotationalSpeed)
            store.rotations[i] += store.rotationalSpeeds[i] * age;
        if (m_SubModule->GetEnabled())
            SubModule::Update(*this, store, i, i + 1, age);
        ++i;
    }
    store.Resize(count);
}

// Velocities are settled first, positions then move with them, and the event modules see the moved
// particles without those that died of age.
void ParticleSystem::UpdateParticles(ParticleArrays& store, uint32_t from, float dt)
{
    ApplyVelocityModules(store, from, store.GetCount(), dt);
    AgeAndIntegrate(store, from, dt);
    ApplyEventModules(store, from, dt);
}

// Works on the places from "from" up to but not including "to": the whole store in a sub-step, or
// a single new particle with its own age as dt. The order matters: clamping follows the velocity
// and force modules, and rotation by speed comes last, after the clamp.
void ParticleSystem::ApplyVelocityModules(ParticleArrays& store, uint32_t from, uint32_t to, float dt)
{
    const ParticleSystemSettings& settings = *m_Settings;
    const ParticleSystemPlayState& state = *m_PlayState;
    m_InitialModule.Update(settings, state, store, from, to, dt);
    if (m_RotationModule->GetEnabled())
        m_RotationModule->Update(settings, state, store, from, to);
    if (m_VelocityModule->GetEnabled())
        m_VelocityModule->Update(settings, state, store, from, to);
    if (m_ForceModule->GetEnabled())
        m_ForceModule->Update(settings, state, store, from, to, dt);
    if (m_ExternalForcesModule->GetEnabled())
        m_ExternalForcesModule->Update(settings, state, store, from, to, dt);
    if (m_ClampVelocityModule->GetEnabled())
        m_ClampVelocityModule->Update(settings, state, store, from, to);
    if (m_RotationBySpeedModule->GetEnabled())
        m_RotationBySpeedModule->Update(settings, state, store, from, to);
}

void ParticleSystem::AgeAndIntegrate(ParticleArrays& store, uint32_t from, float dt)
{
    uint32_t count = store.GetCount();
    // Every particle ages once: aged all at once (a pass the compiler vectorises), then the
    // dead are killed, the particle moved into a freed place being aged already.
    float* lifetimes = store.lifetimes.data();
    bool anyDead = false;
    for (uint32_t i = from; i < count; ++i)
    {
        lifetimes[i] -= dt;
        anyDead |= lifetimes[i] < 0.0f;
    }
    if (anyDead)
    {
        for (uint32_t i = from; i < count;)
        {
            // The index advances past a living particle only, as the one moved in may be dead too.
            // Lifetimes of -1, 2 and -1 take two kills at place 0 before the 2 lands there.
            if (store.lifetimes[i] < 0.0f)
                KillParticle(store, i, count);
            else
                ++i;
        }
        store.Resize(count);
    }
    // Component by component, the order of operations of position + dt * (velocity +
    // animated velocity).
    static_assert(sizeof(Vector3f) == 3 * sizeof(float));
    // The arrays' storage as floats: an empty store has none (a null pointer, never read).
    float* positions = reinterpret_cast<float*>(store.positions.data());
    const float* velocities = reinterpret_cast<const float*>(store.velocities.data());
    const float* animated = reinterpret_cast<const float*>(store.animatedVelocities.data());
    // Three floats to a particle, so starting at particle 2 means starting at float 6. The
    // widening to size_t comes before the multiplication, which could overflow in 32 bits.
    for (size_t c = size_t{from} * 3; c < size_t{count} * 3; ++c)
        positions[c] = positions[c] + dt * (velocities[c] + animated[c]);
    if (store.usesRotationalSpeed)
    {
        float* rotations = store.rotations.data();
        const float* speeds = store.rotationalSpeeds.data();
        for (uint32_t i = from; i < count; ++i)
            rotations[i] += dt * speeds[i];
    }
}

void ParticleSystem::ApplyEventModules(ParticleArrays& store, uint32_t from, float dt)
{
    if (m_SubModule->GetEnabled())
        SubModule::Update(*this, store, from, store.GetCount(), dt);
    if (m_CollisionModule->GetEnabled())
        m_CollisionModule->Update(*this, store, from, dt);
}

// Appends the staged particles to the live ones and empties the staging store, so a second call
// adds nothing twice. The old live count is taken before the resize, as it is where the copies
// start.
void ParticleSystem::MergeStagedParticles()
{
    ParticleArrays& live = m_Stores.live;
    ParticleArrays& staged = m_Stores.staged;
    const uint32_t added = staged.GetCount();
    if (added == 0)
        return;
    const uint32_t from = live.GetCount();
    live.Resize(from + added);
    live.AppendFrom(staged, from, live.usesAxisOfRotation, live.numEmitAccumulators > 0);
    staged.Resize(0);
}

// Must run after the system's step has ended. Deferred events are processed before the sub-emitter
// data is released, and staged particles are merged before the renderer refreshes its bounds.
void ParticleSystem::FinishUpdate()
{
    ParticleSystemPlayState& state = *m_PlayState;
    if (!state.subEmitterEvents.empty())
        ProcessSubEmitterEvents();
    ReleaseSubEmitterData();
    CollisionModule::ReleasePlanes(state);
    ExternalForcesModule::ReleaseWindZones(state);
    MergeStagedParticles();
    const GameObject* gameObject = GetGameObjectOrNull();
    if (ParticleSystemRenderer* renderer =
            gameObject != nullptr ? gameObject->QueryComponent<ParticleSystemRenderer>() : nullptr)
        renderer->RefreshParticleBounds(*this);
}

void ParticleSystem::UpdateOnce(float dt, bool fixedSubSteps, bool procedural, int32_t raycastBudget)
{
    // Prepare, step and finish run back to back on the calling thread, so no event buffer is
    // prepared for later processing.
    m_PlayState->deferSubEmitterEvents = false;
    PrepareUpdate(dt, fixedSubSteps);
    UpdateStep(dt, fixedSubSteps, procedural, raycastBudget);
    FinishUpdate();
}

// Finds a late starting point from which simulating simulateTime seconds is enough to reach the
// requested time, instead of running from zero. With T = 20, a longest lifetime of 3 and a cycle
// of 5, it starts at 17, cycle time 2, and simulates 3. On false, simulateTime is not written.
bool ParticleSystem::SetupFastForward(float requestedTime, float& simulateTime)
{
    const ParticleSystemSettings& settings = *m_Settings;
    ParticleSystemPlayState& state = *m_PlayState;
    const float T = requestedTime;
    const float h = GetTimeManager().GetFixedDeltaTime();
    const float D = settings.lengthInSec;
    const float lifetimeMax = m_InitialModule.startLifetime.GetRange().second;
    // Nothing started by a finished non-looping system is alive at T.
    if (!settings.looping && lifetimeMax + D < T)
        return false;
    float L = lifetimeMax;
    if (m_SubModule->GetEnabled())
        L = std::max(L, MaxSubEmitterLifetime());

    const float stepFraction = std::fmod(T, h);
    float simulate = L + stepFraction;
    // Where particles alive at T can have been born, on the step grid.
    float s = T - L - stepFraction;
    float a;
    float sign;
    if (settings.prewarm)
    {
        // A prewarmed system may start before zero. For T = 0, L = 3 and D = 5, s is -3, its size
        // and sign are kept, and one cycle is added to reach 2.
        a = std::fabs(s);
        sign = s < 0.0f ? -1.0f : 1.0f;
        // Whole cycles at once: adding D one by one stalls once s dwarfs D.
        if (s < 0.0f)
            s += static_cast<float>(D * std::ceil(-static_cast<double>(s) / D));
        // Catches an s that rounding left just below zero.
        while (s < 0.0f)
            s += D;
    }
    else
    {
        // Without prewarm there is nothing before zero: T = 2 and L = 3 start at 0 and simulate 2,
        // not 3.
        s = std::max(0.0f, s);
        a = s;
        sign = 1.0f;
        simulate = std::min(simulate, T);
    }
    state.time = std::fmod(s, D);
    const float start = s;
    // Where h is too small to change s as a float, the loop below would never end. At 1000000
    // neighbouring floats are 0.0625 apart, so adding 0.02 changes nothing.
    if (s + h == s || (s + a) + h == s + a)
    {
        ErrorStringObject(kPrewarmPrecisionError, GetInstanceID());
        return false;
    }
    float spacing = 0.0f;
    float carry = 0.0f;
    const Vector3f still(0.0f, 0.0f, 0.0f);
    // The small margin keeps accumulated rounding from adding one more step.
    while (s + 1e-4f < start + a)
    {
        // Called for its effect on spacing and carry; the count is dropped and no particle is
        // made.
        CalculateEmissionCount(spacing, carry, still, std::fmod(s, D), std::fmod(s + h, D), h);
        s += h;
    }
    // For a start before zero the carry is mirrored: 0.3 becomes 0.7.
    if (sign <= 0.0f)
        carry = 1.0f - carry;
    state.emitCarry = carry + 1e-4f;
    simulateTime = simulate;
    return true;
}

float ParticleSystem::MaxSubEmitterLifetime() const
{
    // Starting with this system in the list keeps a sub-emitter chain that leads back here from
    // recursing for ever.
    std::vector<const ParticleSystem*> visited{this};
    return MaxSubEmitterLifetime(visited);
}

float ParticleSystem::MaxSubEmitterLifetime(std::vector<const ParticleSystem*>& visited) const
{
    if (!m_SubModule->GetEnabled())
        return 0.0f;
    ParticleSystem* systems[SubModule::kMaxSubEmitters];
    const int32_t count = m_SubModule->GetAllSubEmitters(systems);
    float longest = 0.0f;
    for (int32_t i = 0; i < count; ++i)
    {
        const ParticleSystem* system = systems[i];
        // The list is shared by the whole recursion, so a system reached by two paths is examined
        // once.
        if (std::find(visited.begin(), visited.end(), system) != visited.end())
            continue;
        visited.push_back(system);
        // Takes the longest single lifetime, not the sum along a chain: sub-emitters of 2 and 3
        // seconds give 3.
        longest = std::max(longest, system->m_InitialModule.startLifetime.GetRange().second);
        longest = std::max(longest, system->MaxSubEmitterLifetime(visited));
    }
    return longest;
}

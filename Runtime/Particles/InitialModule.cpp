/*
 * Gives new particles their start values and applies gravity to living ones. Start fills slots
 * that the caller has already appended, while StartBatch grows the store itself and drops
 * particles whose life ended before the step did; both go through DrawStartValues and then
 * WriteStart. The two methods share one generator, so the order and number of draws decide what
 * later particles look like. Update also clears the per-step arrays.
 */
#include "Runtime/Particles/InitialModule.h"

#include <algorithm>
#include <bit>

#include "Runtime/Core/Interfaces/IPhysics.h"
#include "Runtime/Particles/EmissionBatch.h"
#include "Runtime/Particles/ParticleArrays.h"
#include "Runtime/Particles/ParticleGuards.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystemPlayState.h"
#include "Runtime/Particles/ParticleSystemSettings.h"

namespace
{
// Below this squared change per step, gravity is not worth a pass over the velocities.
const float kNegligibleGravityStep = std::bit_cast<float>(0x322bcc76u);
} // namespace

InitialModule::InitialModule() : ParticleSystemModule(true) {}

InitialModule::StartValues InitialModule::DrawStartValues(float t)
{
    const uint32_t v = random.Get();
    // The byte is the top eight of the 23 bits that make u, so a random colour moves together with
    // size, lifetime and rotation. Low bits of 0x400000 give byte 128 and u of about 0.5.
    const uint32_t byte = (v >> 15) & 0xffu;
    const float u = static_cast<float>(v & 0x7fffffu) * std::bit_cast<float>(0x34000001u);
    // Size, lifetime and rotation share u: in the random modes they move together.
    return {startColor.Evaluate(t, byte), startSize.Evaluate(t, u), startLifetime.Evaluate(t, u),
            startRotation.Evaluate(t, u)};
}

void InitialModule::WriteStart(ParticleArrays& store, uint32_t i, const Matrix4x4f& M,
                               const StartValues& values, float lifetime)
{
    store.positions[i] = M.GetPosition();
    // Only the emission direction: startSpeed is not applied here.
    store.velocities[i] = M.GetAxisZ();
    store.animatedVelocities[i] = Vector3f(0.0f, 0.0f, 0.0f);
    // The remaining life, which StartBatch may already have shortened. startLifetimes keeps the
    // full value, because normalized age is measured against it.
    store.lifetimes[i] = lifetime;
    store.startLifetimes[i] = NotBelowZero(values.lifetime);
    store.sizes[i] = NotBelowZero(values.size);
    store.rotations[i] = values.rotation;
    if (store.usesRotationalSpeed)
        store.rotationalSpeeds[i] = 0.0f;
    store.colors[i] = values.color;
    // A second draw from the generator, after the one in DrawStartValues. Swapping or adding draws
    // changes the particles that follow for a given seed.
    store.randomSeeds[i] = random.Get();
    if (store.usesAxisOfRotation)
        store.axesOfRotation[i] = Vector3f(0.0f, 0.0f, 1.0f);
    for (int32_t a = 0; a < store.numEmitAccumulators; ++a)
        store.emitAccumulators[a][i] = 0.0f;
}

void InitialModule::Start(const ParticleSystemSettings& settings, ParticleArrays& store, const Matrix4x4f& M,
                          uint32_t first, float time)
{
    const float t = time / settings.lengthInSec;
    const uint32_t count = store.GetCount();
    for (uint32_t i = first; i < count; ++i)
    {
        const StartValues values = DrawStartValues(t);
        WriteStart(store, i, M, values, NotBelowZero(values.lifetime));
    }
}

void InitialModule::StartBatch(const ParticleSystemSettings& settings,
                               const ParticleSystemPlayState& playState, ParticleArrays& store,
                               const EmissionBatch& batch)
{
    // When the particles move with the transform they are stored in its local space, so they start
    // at the identity; otherwise the emitter's placement is written into them.
    Matrix4x4f M;
    if (settings.moveWithTransform)
        M.SetIdentity();
    else
        M = playState.localToWorld;
    const float t = batch.time / settings.lengthInSec;
    // Sized once for the whole batch: growing by one particle would copy the store each time.
    uint32_t i = store.GetCount();
    store.Resize(i + static_cast<uint32_t>(std::max(batch.count, 0)));
    for (int32_t k = 0; k < batch.count; ++k)
    {
        const StartValues values = DrawStartValues(t);
        // The first continuousCount particles are spread over the step, the rest share offset 0.
        // With lifetime 1, age 0.1, carry 0.5 and spacing 0.2, k = 0 has 0.8 left, while k = 5 has
        // an offset of 1.1 and is skipped at -0.2.
        const float offset =
            k < batch.continuousCount ? (static_cast<float>(k) + batch.carry) * batch.spacing : 0.0f;
        const float remaining = NotBelowZero(values.lifetime) - batch.age - offset;
        // Dead on arrival: no hole in the store and no seed drawn.
        if (remaining < 0.0f)
            continue;
        WriteStart(store, i++, M, values, remaining);
    }
    // Cuts off the slots reserved for skipped particles; i has advanced only for those written.
    store.Resize(i);
}

Vector3f InitialModule::GetGravity(const ParticleSystemSettings& settings,
                                   const ParticleSystemPlayState& playState) const
{
    IPhysics* physics = GetIPhysics();
    if (physics == nullptr)
        return Vector3f(0.0f, 0.0f, 0.0f);
    const Vector3f g = gravityModifier * physics->GetGravity();
    // localToWorld carries no scale: its inverse's linear part is the pure rotation back.
    return settings.moveWithTransform ? playState.worldToLocal.MultiplyVector3(g) : g;
}

void InitialModule::Update(const ParticleSystemSettings& settings, const ParticleSystemPlayState& playState,
                           ParticleArrays& store, uint32_t from, uint32_t to, float dt) const
{
    const Vector3f d = GetGravity(settings, playState) * dt;
    // Written as a negated "less than" so that a NaN step still takes the pass.
    if (!(SqrMagnitude(d) < kNegligibleGravityStep))
        for (uint32_t i = from; i < to; ++i)
            store.velocities[i] = store.velocities[i] + d;
    // Runs even when gravity is negligible. Anything added to these arrays for this range earlier
    // in the step is lost, so modules that add to them must come later.
    std::fill(store.animatedVelocities.begin() + from, store.animatedVelocities.begin() + to,
              Vector3f(0.0f, 0.0f, 0.0f));
    if (store.usesRotationalSpeed)
        std::fill(store.rotationalSpeeds.begin() + from, store.rotationalSpeeds.begin() + to, 0.0f);
}

void InitialModule::CheckConsistency()
{
    const float lifetime = startLifetime.scalar;
    // Keeps the lifetime within 0.05 to 100000; a NaN fails the comparison and becomes 0.05.
    startLifetime.scalar = lifetime >= 0.05f ? std::min(lifetime, 100000.0f) : 0.05f;
    // The compiled forms have the scalar multiplied in, so they are rebuilt after it changes, and
    // BuildFast leaves it to the caller to store the result.
    startLifetime.fastReady = startLifetime.BuildFast();
    startSize.scalar = NotBelowZero(startSize.scalar);
    startSize.fastReady = startSize.BuildFast();
    if (maxNumParticles < 1)
        maxNumParticles = 0;
}

void InitialModule::ResetSeed(const ParticleSystemSettings& settings)
{
    random.SetSeed(settings.randomSeed != 0 ? settings.randomSeed : ParticleSeedCounter());
}

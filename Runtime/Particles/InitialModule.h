#pragma once

// What a particle is at birth: lifetime, speed, size, rotation, colour, start direction and
// position (before the shape module moves them) and its random seed. It also adds gravity
// to every particle each step and owns the system's generator of start values. It always
// runs; its stored "enabled" is always written as true.

#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rand.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/MinMaxGradient.h"
#include "Runtime/Particles/MinMaxTransfer.h"
#include "Runtime/Particles/ParticleSystemModule.h"
#include "Runtime/Serialize/SerializeTraits.h"

struct EmissionBatch;
struct ParticleArrays;
struct ParticleSystemPlayState;
struct ParticleSystemSettings;

class InitialModule : public ParticleSystemModule
{
public:
    InitialModule();
    DECLARE_SERIALIZE(InitialModule)

    // Start values for the particles [first, count) the system has just appended, at time
    // seconds into the cycle; M is the emission matrix (its translation the position, its
    // z axis the start direction).
    void Start(const ParticleSystemSettings& settings, ParticleArrays& store, const Matrix4x4f& M,
               uint32_t first, float time);
    // Appends the batch's particles one by one, minus those already dead.
    void StartBatch(const ParticleSystemSettings& settings, const ParticleSystemPlayState& playState,
                    ParticleArrays& store, const EmissionBatch& batch);
    // Gravity in simulation space times gravityModifier; zero without a physics module.
    Vector3f GetGravity(const ParticleSystemSettings& settings,
                        const ParticleSystemPlayState& playState) const;
    // Gravity over dt, and the per-step arrays of [from, to) back to 0.
    void Update(const ParticleSystemSettings& settings, const ParticleSystemPlayState& playState,
                ParticleArrays& store, uint32_t from, uint32_t to, float dt) const;
    void CheckConsistency();
    void PostLoad(const ParticleSystemSettings& settings) { ResetSeed(settings); }
    // The system's seed, or the next process-wide seed when it is 0.
    void ResetSeed(const ParticleSystemSettings& settings);

    MinMaxCurve startLifetime;
    MinMaxCurve startSpeed;
    MinMaxGradient startColor;
    MinMaxCurve startSize;
    MinMaxCurve startRotation;
    float gravityModifier = 0.0f;
    float inheritVelocity = 0.0f;
    // Read it through EffectiveCap: a script may store a negative one.
    int32_t maxNumParticles = 1000;
    Rand random{0};

private:
    // One draw feeds colour (its byte), size, lifetime and rotation; the values of particle i.
    struct StartValues
    {
        ColorRGBA32 color;
        float size;
        float lifetime;
        float rotation;
    };
    StartValues DrawStartValues(float t);
    void WriteStart(ParticleArrays& store, uint32_t i, const Matrix4x4f& M, const StartValues& values,
                    float lifetime);
};

template <class TransferFunction> void InitialModule::Transfer(TransferFunction& transfer)
{
    SetEnabled(true);
    ParticleSystemModule::Transfer(transfer);
    transfer.Transfer(startLifetime, "startLifetime");
    transfer.Transfer(startSpeed, "startSpeed");
    transfer.Transfer(startColor, "startColor");
    transfer.Transfer(startSize, "startSize");
    transfer.Transfer(startRotation, "startRotation");
    transfer.Transfer(gravityModifier, "gravityModifier");
    transfer.Transfer(inheritVelocity, "inheritVelocity");
    transfer.Transfer(maxNumParticles, "maxNumParticles");
}

#pragma once

// The modules that change particle velocities during a step: a force over lifetime (with
// its closed form and bounds for the procedural path), the scene's wind zones, and a speed
// limit whose damping removes only part of the excess.

#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rand.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/MinMaxTransfer.h"
#include "Runtime/Particles/ParticleSystemModule.h"

struct ParticleArrays;
struct ParticleSystemPlayState;
struct ParticleSystemSettings;

class ForceModule : public ParticleSystemModule
{
public:
    static const char* GetTypeString() { return "ForceModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    void Update(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state,
                ParticleArrays& store, uint32_t from, uint32_t to, float dt);
    // The velocity and position change since birth of every particle of a rebuilt store.
    void ApplyClosedForm(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state,
                         ParticleArrays& store);
    void GetBounds(Vector3f& low, Vector3f& high, const Matrix4x4f& localToWorld, float T) const;
    bool IsIntegrable() const { return x.IsIntegrable() && y.IsIntegrable() && z.IsIntegrable(); }

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve z;
    bool inWorldSpace = false;
    bool randomizePerFrame = false;
    // Draws of randomizePerFrame only; never reseeded. The system's job owns it.
    Rand random{0};
};

class ExternalForcesModule : public ParticleSystemModule
{
public:
    static const char* GetTypeString() { return "ExternalForcesModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(multiplier, "multiplier");
    }

    // Main thread: a snapshot of the scene's wind zones for the coming step.
    void PrepareWindZones(const ParticleSystemSettings& settings, ParticleSystemPlayState& playState) const;
    // Main thread: frees the snapshot.
    static void ReleaseWindZones(ParticleSystemPlayState& playState);
    // Spherical zones act only when they touch the play state's bounds.
    void Update(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state,
                ParticleArrays& store, uint32_t from, uint32_t to, float dt) const;

    float multiplier = 1.0f;
};

class ClampVelocityModule : public ParticleSystemModule
{
public:
    static const char* GetTypeString() { return "ClampVelocityModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // Limits the total velocity (persistent plus animated); only the persistent part absorbs
    // the correction.
    void Update(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state,
                ParticleArrays& store, uint32_t from, uint32_t to);
    void CheckConsistency();

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve z;
    MinMaxCurve magnitude;
    bool inWorldSpace = false;
    bool separateAxis = false;
    // Share of the excess removed per step, 0..1.
    float dampen = 1.0f;
};

template <class TransferFunction> void ForceModule::Transfer(TransferFunction& transfer)
{
    ParticleSystemModule::Transfer(transfer);
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.Transfer(z, "z");
    transfer.Transfer(inWorldSpace, "inWorldSpace");
    transfer.Transfer(randomizePerFrame, "randomizePerFrame");
    transfer.Align();
}

template <class TransferFunction> void ClampVelocityModule::Transfer(TransferFunction& transfer)
{
    ParticleSystemModule::Transfer(transfer);
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.Transfer(z, "z");
    transfer.Transfer(magnitude, "magnitude");
    transfer.Transfer(separateAxis, "separateAxis");
    transfer.Transfer(inWorldSpace, "inWorldSpace");
    transfer.Align();
    transfer.Transfer(dampen, "dampen");
}

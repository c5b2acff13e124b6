#pragma once

// Velocity over lifetime: three curves over normalized age, per axis, in the system's local
// space or in world space, added to the per-step animated velocities (so nothing accumulates
// from step to step). Also the closed-form displacement of the procedural path and its share
// of the procedural bounds.

#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/MinMaxTransfer.h"
#include "Runtime/Particles/ParticleSystemModule.h"

struct ParticleArrays;
struct ParticleSystemPlayState;
struct ParticleSystemSettings;

class VelocityModule : public ParticleSystemModule
{
public:
    static const char* GetTypeString() { return "VelocityModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    void Update(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state,
                ParticleArrays& store, uint32_t from, uint32_t to);
    // The displacement and the velocity since birth of every particle of a rebuilt store.
    void ApplyClosedForm(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state,
                         ParticleArrays& store);
    // The displacement range over a lifetime of T, in simulation space for the given
    // local-to-world matrix (without scale).
    void GetBounds(Vector3f& low, Vector3f& high, const Matrix4x4f& localToWorld, float T) const;
    bool IsIntegrable() const { return x.IsIntegrable() && y.IsIntegrable() && z.IsIntegrable(); }

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve z;
    bool inWorldSpace = false;
};

template <class TransferFunction> void VelocityModule::Transfer(TransferFunction& transfer)
{
    ParticleSystemModule::Transfer(transfer);
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.Transfer(z, "z");
    transfer.Transfer(inWorldSpace, "inWorldSpace");
    transfer.Align();
}

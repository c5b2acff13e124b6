#pragma once

// Rotation over lifetime and by speed: both add to the per-step rotational speeds, which the
// initial module clears before every module pass, so their values add within a step and
// never accumulate across steps. Without the rotational-speed array both do nothing.

#include <cstdint>

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/MinMaxTransfer.h"
#include "Runtime/Particles/ParticleSystemModule.h"
#include "Runtime/Serialize/VectorTransfer.h"

struct ParticleArrays;
struct ParticleSystemPlayState;
struct ParticleSystemSettings;

// The "range" fields of the by-speed modules carry this flag in the type tree.
constexpr TransferMetaFlags kParticleSpeedRangeMetaFlags = 0x200000;

class RotationModule : public ParticleSystemModule
{
public:
    static const char* GetTypeString() { return "RotationModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(curve, "curve");
    }
    void Update(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state,
                ParticleArrays& store, uint32_t from, uint32_t to);
    // The rotation since birth of every particle of a rebuilt store.
    void ApplyClosedForm(const ParticleSystemPlayState& state, ParticleArrays& store) const;

    MinMaxCurve curve;
};

class RotationBySpeedModule : public ParticleSystemModule
{
public:
    static const char* GetTypeString() { return "RotationBySpeedModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(curve, "curve");
        transfer.Transfer(range, "range", kParticleSpeedRangeMetaFlags);
    }
    void Update(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state,
                ParticleArrays& store, uint32_t from, uint32_t to);
    // range.y is raised to at least range.x + 0.001.
    void CheckConsistency();

    MinMaxCurve curve;
    Vector2f range{0.0f, 1.0f};
};

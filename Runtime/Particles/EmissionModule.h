#pragma once

// How many particles a step starts: a continuous rate per second of the cycle or per unit
// of distance the emitter moved, plus up to four bursts at fixed times of the cycle.

#include <cstdint>

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/MinMaxTransfer.h"
#include "Runtime/Particles/ParticleSystemModule.h"
#include "Runtime/Serialize/SerializeTraits.h"

enum ParticleEmissionType : int32_t
{
    kEmissionOverTime = 0,
    kEmissionOverDistance = 1,
};

// A step's emission: the particles to start (bursts included, never negative; 64 bits, so
// that adding it to a particle count cannot overflow) and how many of the first of them
// are continuous.
struct EmissionCount
{
    int64_t count = 0;
    int32_t numContinuous = 0;
};

class EmissionModule : public ParticleSystemModule
{
public:
    static constexpr int kMaxBursts = 4;

    EmissionModule();
    DECLARE_SERIALIZE(EmissionModule)

    // Over [t0, t1] of a cycle of the given length (t1 < t0: the cycle wrapped), a step of
    // dt with the emitter moving at velocity. spacing and carry are the caller's emission
    // pair: the share of the step per continuous particle and the fraction carried on.
    EmissionCount ComputeEmitCount(float& spacing, float& carry, const Vector3f& velocity, float t0, float t1,
                                   float dt, float length);
    // The burst counts of the bursts in use timed in [from, to).
    int32_t CountBursts(float from, float to) const;
    void CheckConsistency();
    // The bursts counted: a stored count above four is kept and written back as it is.
    int32_t GetBurstsInUse() const { return burstCount < kMaxBursts ? burstCount : kMaxBursts; }

    int32_t type = kEmissionOverTime;
    MinMaxCurve rate;
    float burstTimes[kMaxBursts] = {0.0f, 0.0f, 0.0f, 0.0f};
    uint16_t burstCounts[kMaxBursts] = {30, 30, 30, 30};
    uint8_t burstCount = 0;
};

template <class TransferFunction> void EmissionModule::Transfer(TransferFunction& transfer)
{
    ParticleSystemModule::Transfer(transfer);
    transfer.Transfer(type, "m_Type");
    transfer.Transfer(rate, "rate");
    transfer.Transfer(burstCounts[0], "cnt0");
    transfer.Transfer(burstCounts[1], "cnt1");
    transfer.Transfer(burstCounts[2], "cnt2");
    transfer.Transfer(burstCounts[3], "cnt3");
    transfer.Transfer(burstTimes[0], "time0");
    transfer.Transfer(burstTimes[1], "time1");
    transfer.Transfer(burstTimes[2], "time2");
    transfer.Transfer(burstTimes[3], "time3");
    transfer.Transfer(burstCount, "m_BurstCount");
    transfer.Align();
}

/*
 * Adds curve values to the rotational speeds step by step, or adds the whole rotation since birth
 * to a rebuilt store in one go. Both Update methods take a shortcut for a constant and otherwise
 * evaluate the curve per particle. RotationModule's two paths use the same seed offset, so a
 * particle keeps its random choice whichever path is taken.
 */
#include <algorithm>

#include "Runtime/Particles/IntegratedMinMaxCurve.h"
#include "Runtime/Particles/ParticleArrays.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSpeedRange.h"
#include "Runtime/Particles/RotationModules.h"

namespace
{
constexpr uint32_t kRotationRandom = 0x6aed452eu;
constexpr uint32_t kRotationBySpeedRandom = 0xdec4aea1u;

// The constant mode: every particle gets the scalar, whatever its age or speed.
bool AddConstant(const MinMaxCurve& curve, float* speeds, uint32_t from, uint32_t to)
{
    // False means that nothing was added and the caller must evaluate the curve itself.
    if (curve.minMaxState != kMinMaxScalar)
        return false;
    for (uint32_t i = from; i < to; ++i)
        speeds[i] += curve.scalar;
    return true;
}
} // namespace

void RotationModule::Update(const ParticleSystemSettings&, const ParticleSystemPlayState&,
                            ParticleArrays& store, uint32_t from, uint32_t to)
{
    if (!store.usesRotationalSpeed)
        return;
    float* speeds = store.rotationalSpeeds.data();
    if (AddConstant(curve, speeds, from, to))
        return;
    for (uint32_t i = from; i < to; ++i)
        speeds[i] +=
            curve.Evaluate(store.NormalizedAge(i), ParticleRandom01(store.randomSeeds[i], kRotationRandom));
}

void RotationModule::ApplyClosedForm(const ParticleSystemPlayState&, ParticleArrays& store) const
{
    const IntegratedMinMaxCurve integral(curve, curve.fastReady, IntegratedMinMaxCurve::kFirstIntegral);
    for (uint32_t i = 0, count = store.GetCount(); i < count; ++i)
    {
        const float r = ParticleRandom01(store.randomSeeds[i], kRotationRandom);
        // The integral runs over normalized age, so the lifetime turns it back into time: a
        // constant speed of 90, a lifetime of 4 and an age of 0.5 give 4 * 45 = 180.
        store.rotations[i] += store.startLifetimes[i] * integral.Evaluate(store.NormalizedAge(i), r);
    }
}

void RotationBySpeedModule::Update(const ParticleSystemSettings&, const ParticleSystemPlayState&,
                                   ParticleArrays& store, uint32_t from, uint32_t to)
{
    if (!store.usesRotationalSpeed)
        return;
    float* speeds = store.rotationalSpeeds.data();
    if (AddConstant(curve, speeds, from, to))
        return;
    const SpeedRemap remap = MakeSpeedRemap(range);
    for (uint32_t i = from; i < to; ++i)
        speeds[i] += curve.Evaluate(remap.Apply(store, i),
                                    ParticleRandom01(store.randomSeeds[i], kRotationBySpeedRandom));
}

void RotationBySpeedModule::CheckConsistency()
{
    // Here the upper end moves, unlike in the colour and size modules: (5, 5) becomes (5, 5.001).
    range.y = std::max(range.y, range.x + 0.001f);
}

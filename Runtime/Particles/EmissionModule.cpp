/*
 * Turns a step into a whole number of particles to start and keeps the fraction, so that low rates
 * still emit over several steps. ComputeEmitCount writes that fraction to the caller's carry,
 * which must come back with the next step. CountBursts adds the timed bursts, and CheckConsistency
 * clamps negative settings.
 */
#include "Runtime/Particles/EmissionModule.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "Runtime/Particles/ParticleGuards.h"

namespace
{
const float kSmallestSpacedAmount = std::bit_cast<float>(0x38d1b717u);
// The int32 range's end as a float (2^31): a count saturates there.
constexpr float kLargestAmount = 2147483648.0f;
} // namespace

EmissionModule::EmissionModule() : ParticleSystemModule(true) {}

EmissionCount EmissionModule::ComputeEmitCount(float& spacing, float& carry, const Vector3f& velocity,
                                               float t0, float t1, float dt, float length)
{
    const bool overDistance = type == kEmissionOverDistance;
    const float a = NotBelowZero(t0);
    const float b = NotBelowZero(t1);
    // The rate follows the maximum in the random modes.
    float amount;
    // Over time, a wrapped cycle adds two pieces: with length 5, t0 = 4.9 and t1 = 0.1, it takes
    // 0.1 s at the rate for t1 and 0.1 s at the rate of the cycle's end.
    if (overDistance)
        amount = NotBelowZero(rate.Evaluate(t1 / length, 1.0f)) * dt * Magnitude(velocity);
    else if (b >= a)
        amount = (b - a) * NotBelowZero(rate.Evaluate(b / length, 1.0f));
    else
        amount = b * NotBelowZero(rate.Evaluate(b / length, 1.0f)) +
                 (length - a) * NotBelowZero(rate.Evaluate(1.0f, 1.0f));
    spacing = amount >= kSmallestSpacedAmount ? 1.0f / amount : 1.0f;

    // A teleported emitter or a huge rate saturates rather than wrapping the count; the
    // fraction below it carries on.
    amount = NotBelowZero(std::min(amount, kLargestAmount));
    const float total = amount + carry;
    const int32_t continuous = SaturateToInt32(total);
    carry = total - static_cast<float>(continuous);
    // The negated test also resets a NaN carry, which would otherwise spread to later steps.
    if (!(carry >= 0.0f && carry < 1.0f))
        carry = 0.0f;

    EmissionCount result;
    result.numContinuous = continuous > 0 ? continuous : 0;
    result.count = result.numContinuous;
    // Bursts count only in the over-time mode. The extra 1e-4 lets a burst timed exactly at the
    // cycle's end pass the exclusive upper bound.
    if (!overDistance)
        result.count +=
            b < a ? int64_t{CountBursts(0.0f, b)} + CountBursts(a, length + 1e-4f) : CountBursts(a, b);
    return result;
}

// A burst at 0.1 falls in [0.1, 0.2) and not in [0, 0.1), so adjoining steps count it once.
int32_t EmissionModule::CountBursts(float from, float to) const
{
    int32_t sum = 0;
    for (int32_t i = 0; i < GetBurstsInUse(); ++i)
        if (from <= burstTimes[i] && burstTimes[i] < to)
            sum += burstCounts[i];
    return sum;
}

void EmissionModule::CheckConsistency()
{
    rate.scalar = NotBelowZero(rate.scalar);
    rate.fastReady = rate.BuildFast();
    for (int32_t i = 0; i < GetBurstsInUse(); ++i)
        burstTimes[i] = NotBelowZero(burstTimes[i]);
}

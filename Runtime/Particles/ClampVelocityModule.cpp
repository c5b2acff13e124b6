/*
 * Slows particles whose velocity passes a limit, either by total speed or axis by axis. Update
 * works on a range of the particle arrays: it adds the animated velocity to a particle's own,
 * reads the limit from curves at the particle's age, passes the values through Dampen and writes
 * back the particle's own velocity. CheckConsistency prepares the damping factor and the curves
 * that Update relies on.
 */
#include <algorithm>
#include <cmath>

#include "Runtime/Particles/ForceModules.h"
#include "Runtime/Particles/ParticleArrays.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSpaceConversion.h"

namespace
{
// Goes into the draw together with the particle's seed; nothing that changes from step to step
// does.
constexpr uint32_t kClampRandom = 0x13371337u;

// Takes away the share dampen of what lies above the limit: value 10, limit 4 and dampen 0.25 give
// 1 + 7.5 = 8.5, so the excess falls from 6 to 4.5. A dampen of 1 cuts to the limit, 0 changes
// nothing. The share is per call, whatever the length of the step.
float Dampen(float value, float limit, float dampen)
{
    return value > limit ? limit * dampen + (1.0f - dampen) * value : value;
}
} // namespace

void ClampVelocityModule::Update(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state,
                                 ParticleArrays& store, uint32_t from, uint32_t to)
{
    if (!separateAxis)
    {
        for (uint32_t i = from; i < to; ++i)
        {
            const float r = ParticleRandom01(store.randomSeeds[i], kClampRandom);
            const float limit = magnitude.Evaluate(store.NormalizedAge(i), r);
            const Vector3f v = store.velocities[i] + store.animatedVelocities[i];
            const float speed = Magnitude(v);
            // Avoids dividing by a speed near 0. The direction is then zero, and so is the
            // resulting total velocity.
            const Vector3f direction = speed > 1e-5f ? v / speed : Vector3f(0.0f, 0.0f, 0.0f);
            // The animated part is taken off again, so that adding it later gives exactly the
            // limited total.
            store.velocities[i] = direction * Dampen(speed, limit, dampen) - store.animatedVelocities[i];
        }
        return;
    }
    Matrix4x4f first;
    Matrix4x4f second;
    // The limits apply between the two conversions; second undoes first.
    const bool convert = GetSpaceConversionMatrices(inWorldSpace, settings, state, first, second);
    for (uint32_t i = from; i < to; ++i)
    {
        Vector3f v = store.velocities[i] + store.animatedVelocities[i];
        if (convert)
            v = first.MultiplyVector3(v);
        const float t = store.NormalizedAge(i);
        const Vector3f r = ParticleRandom3(store.randomSeeds[i], kClampRandom);
        const Vector3f limit(x.Evaluate(t, r.x), y.Evaluate(t, r.y), z.Evaluate(t, r.z));
        // The limit applies to the size of a component and the sign is put back: -10 with limit 4
        // and dampen 1 becomes -4.
        for (int c = 0; c < 3; ++c)
            v[c] = (v[c] < 0.0f ? -1.0f : 1.0f) * Dampen(std::fabs(v[c]), limit[c], dampen);
        v -= store.animatedVelocities[i];
        if (convert)
            v = second.MultiplyVector3(v);
        store.velocities[i] = v;
    }
}

void ClampVelocityModule::CheckConsistency()
{
    // NaN (a damaged file) is no damping, as below 0.
    dampen = dampen >= 0.0f ? std::min(dampen, 1.0f) : 0.0f;
    // All four curves are built whichever mode is selected, so switching separateAxis alone leaves
    // none unbuilt.
    x.fastReady = x.BuildFast();
    y.fastReady = y.BuildFast();
    z.fastReady = z.BuildFast();
    magnitude.fastReady = magnitude.BuildFast();
}

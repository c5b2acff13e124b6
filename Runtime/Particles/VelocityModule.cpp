/*
 * Adds a curve-driven velocity to particles by two routes. Update works step by step, adding the
 * curves' value at a particle's present age to its animated velocity. ApplyClosedForm needs no
 * steps: it adds the displacement since birth to the positions and the present velocity beside it.
 * On both routes the space conversion is settled once per call and applied after the three axes
 * have been evaluated, because a rotation mixes them.
 */
#include "Runtime/Particles/VelocityModule.h"

#include "Runtime/Particles/IntegratedMinMaxCurve.h"
#include "Runtime/Particles/ParticleArrays.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSpaceConversion.h"

namespace
{
// Update and ApplyClosedForm pass the same value with the particle's seed. With different values a
// particle would sit at another point between its curves on each route.
constexpr uint32_t kVelocityRandom = 0xe0fbd834u;

bool IsConstant(const MinMaxCurve& curve)
{
    return curve.minMaxState == kMinMaxScalar;
}

// The mode MinMaxCurve::Evaluate serves from the compiled pair.
bool IsCompiledPair(const MinMaxCurve& curve)
{
    // Update reads minFast and maxFast directly when this holds, so both conditions are needed.
    return curve.fastReady && curve.minMaxState == kMinMaxTwoCurves;
}
} // namespace

void VelocityModule::Update(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state,
                            ParticleArrays& store, uint32_t from, uint32_t to)
{
    Matrix4x4f A;
    const bool convert = GetSpaceConversionMatrix(inWorldSpace, settings, state, A);
    Vector3f* out = store.animatedVelocities.data();
    // One curve that is not constant sends all three axes to a loop below.
    if (IsConstant(x) && IsConstant(y) && IsConstant(z))
    {
        // Every particle gets the same vector: no per-particle draw or look-up.
        Vector3f v(x.scalar, y.scalar, z.scalar);
        if (convert)
            v = A.MultiplyVector3(v);
        for (uint32_t i = from; i < to; ++i)
            out[i] += v;
        return;
    }
    if (IsCompiledPair(x) && IsCompiledPair(y) && IsCompiledPair(z))
    {
        // The values of Evaluate, without its per-call mode tests.
        for (uint32_t i = from; i < to; ++i)
        {
            const float t = store.NormalizedAge(i);
            const Vector3f r = ParticleRandom3(store.randomSeeds[i], kVelocityRandom);
            Vector3f v(MinMaxLerp(x.minFast.Evaluate(t), x.maxFast.Evaluate(t), r.x),
                       MinMaxLerp(y.minFast.Evaluate(t), y.maxFast.Evaluate(t), r.y),
                       MinMaxLerp(z.minFast.Evaluate(t), z.maxFast.Evaluate(t), r.z));
            if (convert)
                v = A.MultiplyVector3(v);
            out[i] += v;
        }
        return;
    }
    for (uint32_t i = from; i < to; ++i)
    {
        const float t = store.NormalizedAge(i);
        const Vector3f r = ParticleRandom3(store.randomSeeds[i], kVelocityRandom);
        Vector3f v(x.Evaluate(t, r.x), y.Evaluate(t, r.y), z.Evaluate(t, r.z));
        if (convert)
            v = A.MultiplyVector3(v);
        out[i] += v;
    }
}

void VelocityModule::ApplyClosedForm(const ParticleSystemSettings& settings,
                                     const ParticleSystemPlayState& state, ParticleArrays& store)
{
    // One axis that is not ready puts all three on the slower form.
    const bool fast = x.fastReady && y.fastReady && z.fastReady;
    const IntegratedMinMaxCurve ix(x, fast, IntegratedMinMaxCurve::kFirstIntegral);
    const IntegratedMinMaxCurve iy(y, fast, IntegratedMinMaxCurve::kFirstIntegral);
    const IntegratedMinMaxCurve iz(z, fast, IntegratedMinMaxCurve::kFirstIntegral);
    Matrix4x4f A;
    const bool convert = GetSpaceConversionMatrix(inWorldSpace, settings, state, A);
    for (uint32_t i = 0, count = store.GetCount(); i < count; ++i)
    {
        const float T = store.startLifetimes[i];
        const float t = store.NormalizedAge(i);
        const Vector3f r = ParticleRandom3(store.randomSeeds[i], kVelocityRandom);
        // The curves run over normalized age, so the integral is scaled by the lifetime. A
        // constant 3 with T = 2 at t = 0.5 integrates to 1.5 and gives 3 units: speed 3 for 1
        // second.
        Vector3f dp = T * Vector3f(ix.Evaluate(t, r.x), iy.Evaluate(t, r.y), iz.Evaluate(t, r.z));
        Vector3f v(x.Evaluate(t, r.x), y.Evaluate(t, r.y), z.Evaluate(t, r.z));
        if (convert)
        {
            dp = A.MultiplyVector3(dp);
            v = A.MultiplyVector3(v);
        }
        store.positions[i] += dp;
        store.animatedVelocities[i] += v;
    }
}

void VelocityModule::GetBounds(Vector3f& low, Vector3f& high, const Matrix4x4f& localToWorld, float T) const
{
    // Ranges over normalized age, turned into distances by T as in ApplyClosedForm.
    const FloatRange ranges[3] = {x.GetIntegralRange(), y.GetIntegralRange(), z.GetIntegralRange()};
    ScaledRangeBounds(ranges, T, inWorldSpace, localToWorld, low, high);
}

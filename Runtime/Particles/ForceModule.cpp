/*
 * Adds a force over lifetime to particles, either step by step or all at once. Update samples the
 * three curves at a particle's normalized age and adds force times dt to its velocity, while
 * ApplyClosedForm uses the integrals of the same curves to add the whole change since birth to
 * both position and velocity. GetBounds turns the range of the second integral into a box.
 */
#include "Runtime/Particles/ForceModules.h"

#include "Runtime/Particles/IntegratedMinMaxCurve.h"
#include "Runtime/Particles/ParticleArrays.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSpaceConversion.h"

namespace
{
// Update and ApplyClosedForm both pass this with the particle's seed, so a particle gets the same
// r on either path.
constexpr uint32_t kForceRandom = 0x12460f3bu;
} // namespace

void ForceModule::Update(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state,
                         ParticleArrays& store, uint32_t from, uint32_t to, float dt)
{
    Matrix4x4f A;
    const bool convert = GetSpaceConversionMatrix(inWorldSpace, settings, state, A);
    for (uint32_t i = from; i < to; ++i)
    {
        Vector3f r;
        if (randomizePerFrame)
        {
            r.x = random.GetFloat();
            r.y = random.GetFloat();
            r.z = random.GetFloat();
        }
        else
        {
            // The same seed gives the same r at each step, so the particle keeps its place between
            // the min and max curves.
            r = ParticleRandom3(store.randomSeeds[i], kForceRandom);
        }
        const float t = store.NormalizedAge(i);
        Vector3f f(x.Evaluate(t, r.x), y.Evaluate(t, r.y), z.Evaluate(t, r.z));
        if (convert)
            f = A.MultiplyVector3(f);
        store.velocities[i] += f * dt;
    }
}

void ForceModule::ApplyClosedForm(const ParticleSystemSettings& settings,
                                  const ParticleSystemPlayState& state, ParticleArrays& store)
{
    using Order = IntegratedMinMaxCurve::Order;
    // One flag serves all axes: a single curve without fast forms sends all three to the piecewise
    // forms.
    const bool fast = x.fastReady && y.fastReady && z.fastReady;
    const IntegratedMinMaxCurve ix(x, fast, Order::kFirstIntegral);
    const IntegratedMinMaxCurve iy(y, fast, Order::kFirstIntegral);
    const IntegratedMinMaxCurve iz(z, fast, Order::kFirstIntegral);
    const IntegratedMinMaxCurve jx(x, fast, Order::kSecondIntegral);
    const IntegratedMinMaxCurve jy(y, fast, Order::kSecondIntegral);
    const IntegratedMinMaxCurve jz(z, fast, Order::kSecondIntegral);
    Matrix4x4f A;
    const bool convert = GetSpaceConversionMatrix(inWorldSpace, settings, state, A);
    for (uint32_t i = 0, count = store.GetCount(); i < count; ++i)
    {
        const float T = store.startLifetimes[i];
        const float t = store.NormalizedAge(i);
        const Vector3f r = ParticleRandom3(store.randomSeeds[i], kForceRandom);
        // The integrals run over normalized age, so going back to seconds costs one factor T for
        // velocity and two for position. With a flat force of 2, T = 3 and t = 1, the integrals
        // are 2 and 1, hence dv = 6 and dp = 9.
        Vector3f dv = T * Vector3f(ix.Evaluate(t, r.x), iy.Evaluate(t, r.y), iz.Evaluate(t, r.z));
        Vector3f dp = (T * T) * Vector3f(jx.Evaluate(t, r.x), jy.Evaluate(t, r.y), jz.Evaluate(t, r.z));
        if (convert)
        {
            dv = A.MultiplyVector3(dv);
            dp = A.MultiplyVector3(dp);
        }
        store.positions[i] += dp;
        store.velocities[i] += dv;
    }
}

void ForceModule::GetBounds(Vector3f& low, Vector3f& high, const Matrix4x4f& localToWorld, float T) const
{
    const FloatRange ranges[3] = {x.GetDoubleIntegralRange(), y.GetDoubleIntegralRange(),
                                  z.GetDoubleIntegralRange()};
    ScaledRangeBounds(ranges, T * T, inWorldSpace, localToWorld, low, high);
}

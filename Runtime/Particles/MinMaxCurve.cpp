/*
 * Evaluates a min/max curve, compiles it and finds the ranges of its values and integrals. The
 * compiled forms are a snapshot of the curves, scalar and mode, so a change to one of these calls
 * for BuildFast again, with its result stored in fastReady. The integral ranges work on temporary
 * forms and leave the curve as it was.
 */
#include "Runtime/Particles/MinMaxCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
AnimationCurve FlatCurve(float value)
{
    AnimationCurve curve;
    // Keys at both 0 and 1 make the curve span the whole of normalized time.
    curve.GetKeys().push_back(Keyframe(0.0f, value));
    curve.GetKeys().push_back(Keyframe(1.0f, value));
    curve.SetPreInfinity(kCurveWrapClamp);
    curve.SetPostInfinity(kCurveWrapClamp);
    // The keys were pushed straight into the container, so the caches are reset before the curve
    // is used.
    curve.ResetCaches();
    return curve;
}

// Stored data always carries a first key; damaged data without one reads as 0.
float FirstKeyValue(const AnimationCurve& curve)
{
    return curve.GetKeyCount() > 0 ? curve.GetKey(0).value : 0.0f;
}
// The range of one integral over the curve pair: on copies of the fast forms when they are
// ready, else on piecewise forms built from the curves.
template <typename Integrate, typename Range>
FloatRange IntegratedRange(const MinMaxCurve& curve, Integrate integrate, Range range)
{
    if (curve.fastReady)
    {
        SplitCubicCurve maxForm = curve.maxFast;
        SplitCubicCurve minForm = curve.minFast;
        integrate(maxForm);
        integrate(minForm);
        // A blend with r in 0..1 lies between the two forms' values at the same time, so the
        // combined range covers it.
        return CombineRanges(range(maxForm), range(minForm));
    }
    std::pair<PiecewiseCubicCurve, PiecewiseCubicCurve> forms;
    MinMaxCurve::BuildPiecewisePair(forms, curve.maxCurve, curve.minCurve, curve.scalar, curve.minMaxState);
    integrate(forms.first);
    integrate(forms.second);
    return CombineRanges(range(forms.first), range(forms.second));
}
} // namespace

MinMaxCurve::MinMaxCurve() : maxCurve(FlatCurve(1.0f)), minCurve(FlatCurve(0.0f))
{
    BuildFast();
}

float MinMaxCurve::EvaluateSlow(float t, float r)
{
    // Two constants live in the first keys of the curves, and t plays no part. With first keys 0.5
    // and 2, scalar 3 and r = 0.5, the ends are 1.5 and 6 and the result is 3.75.
    if (minMaxState == kMinMaxTwoScalars)
        return MinMaxLerp(scalar * FirstKeyValue(minCurve), scalar * FirstKeyValue(maxCurve), r);
    if (minMaxState == kMinMaxScalar)
        return scalar;
    const float v = maxCurve.Evaluate(t) * scalar;
    if (minMaxState == kMinMaxTwoCurves)
        return v * r + (1.0f - r) * (minCurve.Evaluate(t) * scalar);
    return v;
}

bool MinMaxCurve::BuildFast()
{
    // Both builds run before the results are combined, so a failed max curve does not leave the
    // min form stale from an earlier build.
    const bool maxBuilt = maxFast.Build(maxCurve, scalar);
    const bool minBuilt = minFast.Build(UsesMinCurve() ? minCurve : maxCurve, scalar);
    return maxBuilt && minBuilt;
}

FloatRange MinMaxCurve::GetRange() const
{
    // A constant is the scalar whatever keys the unused curve kept.
    if (minMaxState == kMinMaxScalar)
        return {scalar, scalar};
    // Starts as an inverted, empty range, so the first value found sets both ends.
    FloatRange range(std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity());
    ExtendByCurveRange(maxCurve, range);
    if (UsesMinCurve())
        ExtendByCurveRange(minCurve, range);
    // A negative scalar swaps the ends.
    const float a = range.first * scalar;
    // For example, a range of 1 to 3 with scalar -2 gives a = -2 and b = -6, returned as -6 to -2.
    const float b = range.second * scalar;
    return {std::min(a, b), std::max(a, b)};
}

bool MinMaxCurve::IsIntegrable(const AnimationCurve& maxCurve, const AnimationCurve& minCurve, int16_t mode)
{
    // A min curve that the mode does not use cannot block integration.
    return PiecewiseCubicCurve::Fits(maxCurve) &&
           (!UsesMinCurve(mode) || PiecewiseCubicCurve::Fits(minCurve));
}

void MinMaxCurve::BuildPiecewisePair(std::pair<PiecewiseCubicCurve, PiecewiseCubicCurve>& output,
                                     const AnimationCurve& maxCurve, const AnimationCurve& minCurve,
                                     float scalar, int16_t mode)
{
    output.first.Build(maxCurve, scalar);
    // Without a min curve both forms are the same, so blending them gives the same value for each
    // r.
    output.second.Build(UsesMinCurve(mode) ? minCurve : maxCurve, scalar);
}

FloatRange MinMaxCurve::GetIntegralRange() const
{
    return IntegratedRange(
        *this, [](auto& form) { form.Integrate(); }, [](const auto& form) { return IntegralRange(form); });
}

// In normalized time: ForceModule::GetBounds multiplies by the lifetime squared to get a
// displacement.
FloatRange MinMaxCurve::GetDoubleIntegralRange() const
{
    return IntegratedRange(
        *this, [](auto& form) { form.DoubleIntegrate(); },
        [](const auto& form) { return DoubleIntegralRange(form); });
}

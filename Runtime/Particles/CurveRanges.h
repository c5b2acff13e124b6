#pragma once

// Value and integral ranges of the compiled curve forms, for the bounds of particle systems
// that move in closed form. Computed when a system prepares, never per particle.

#include <utility>

#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Particles/CubicCurves.h"

using FloatRange = std::pair<float, float>;

// Widens range by the values the curve takes: its keys' values and the extremes of each
// segment cubic inside the segment. A curve without keys leaves range as it is.
void ExtendByCurveRange(const AnimationCurve& curve, FloatRange& range);

// Ranges over [0, 1] starting from (0, 0), of forms already turned into their first or
// second integrals (Integrate, DoubleIntegrate).
FloatRange IntegralRange(const SplitCubicCurve& integrated);
FloatRange IntegralRange(const PiecewiseCubicCurve& integrated);
// Sampled at 0.05, 0.10, ..., 1.00.
FloatRange DoubleIntegralRange(const SplitCubicCurve& doubleIntegrated);
FloatRange DoubleIntegralRange(const PiecewiseCubicCurve& doubleIntegrated);

inline FloatRange CombineRanges(const FloatRange& a, const FloatRange& b)
{
    return {a.first < b.first ? a.first : b.first, a.second > b.second ? a.second : b.second};
}

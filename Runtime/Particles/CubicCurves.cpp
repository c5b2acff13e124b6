/*
 * Compiles AnimationCurve keys into cubic coefficients and rewrites these in place into their
 * first or second integrals. Build comes first, then at most one of Integrate or DoubleIntegrate,
 * since both start from the original coefficients and nothing records which form is held. The
 * caller must then use the matching evaluator. The piecewise form also stores the integrals
 * reached at each segment's start, so an evaluation there reads a single cubic.
 */
#include "Runtime/Particles/CubicCurves.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kSpanTolerance = 1e-4f;

Cubic ConstantCubic(float value)
{
    Cubic cubic;
    cubic.c3 = value;
    return cubic;
}
} // namespace

// EvaluateIntegral supplies the missing factor x, so c3 stays as it is: a constant 3 gives 0.5 * 3
// = 1.5 at x = 0.5.
void Cubic::Integrate()
{
    c2 /= 2.0f;
    c1 /= 3.0f;
    c0 /= 4.0f;
}

void Cubic::DoubleIntegrate()
{
    c3 /= 2.0f;
    c2 /= 6.0f;
    c1 /= 12.0f;
    c0 /= 20.0f;
}

void Cubic::Scale(float factor)
{
    c0 *= factor;
    c1 *= factor;
    c2 *= factor;
    c3 *= factor;
}

Cubic KeyPairCubic(const Keyframe& left, const Keyframe& right)
{
    const SegmentCubic<float> segment = ComputeSegmentCubic(left, right);
    return Cubic{segment.a, segment.b, segment.c, segment.d};
}

bool SplitCubicCurve::Build(const AnimationCurve& curve, float scale)
{
    const int32_t keys = curve.GetKeyCount();
    if (keys > 3)
        return false;
    // Segment 0 is evaluated in global time although its cubic starts at the first key, so that
    // key has to lie at 0, within the tolerance.
    if (keys >= 2 && (std::fabs(curve.GetKey(0).time) > kSpanTolerance ||
                      std::fabs(curve.GetKey(keys - 1).time - 1.0f) > kSpanTolerance))
        return false;
    *this = SplitCubicCurve();
    if (keys == 1)
        segments[0] = segments[1] = ConstantCubic(curve.GetKey(0).value);
    if (keys >= 2)
    {
        segments[0] = KeyPairCubic(curve.GetKey(0), curve.GetKey(1));
        // With two keys split stays 1, so over [0, 1] segment 0 alone supplies the value and
        // segment 1 adds 0 to the integrals.
        segments[1] = segments[0];
    }
    if (keys == 3)
    {
        segments[1] = KeyPairCubic(curve.GetKey(1), curve.GetKey(2));
        split = curve.GetKey(1).time;
    }
    segments[0].Scale(scale);
    segments[1].Scale(scale);
    return true;
}

void SplitCubicCurve::Integrate()
{
    segments[0].Integrate();
    segments[1].Integrate();
}

void SplitCubicCurve::DoubleIntegrate()
{
    // The area needs the first-integral form, so it comes from a copy taken before segment 0 is
    // overwritten.
    Cubic area = segments[0];
    area.Integrate();
    seg0Area = area.EvaluateIntegral(split);
    segments[0].DoubleIntegrate();
    segments[1].DoubleIntegrate();
}

float SplitCubicCurve::EvaluateIntegral(float t) const
{
    return segments[0].EvaluateIntegral(std::min(t, split)) +
           segments[1].EvaluateIntegral(std::max(0.0f, t - split));
}

float SplitCubicCurve::EvaluateDoubleIntegral(float t) const
{
    // Past split, the first integral reached there adds seg0Area per unit of time. For a constant
    // 2 with split 0.5, t = 1 gives 0.25 + 0.25 + 0.5 * 1 = 1, which equals 2 * t^2 / 2.
    const float u = std::max(0.0f, t - split);
    return segments[0].EvaluateDoubleIntegral(std::min(t, split)) + segments[1].EvaluateDoubleIntegral(u) +
           u * seg0Area;
}

int32_t PiecewiseCubicCurve::CountSegments(const AnimationCurve& curve)
{
    const int32_t keys = curve.GetKeyCount();
    if (keys < 2)
        return 1;
    // Keys at 0.2, 0.6 and 0.9 need 2 + 1 + 1 = 4 segments. Build repeats these exact comparisons,
    // so both must change together or it could write past its arrays.
    return (keys - 1) + (curve.GetKey(0).time != 0.0f ? 1 : 0) +
           (curve.GetKey(keys - 1).time != 1.0f ? 1 : 0);
}

void PiecewiseCubicCurve::Clear()
{
    *this = PiecewiseCubicCurve();
    ends[0] = kLastEnd;
}

bool PiecewiseCubicCurve::Build(const AnimationCurve& curve, float scale)
{
    Clear();
    const int32_t keys = curve.GetKeyCount();
    if (keys == 0)
        return true;
    if (keys == 1)
    {
        coefficients[0] = ConstantCubic(scale * curve.GetKey(0).value);
        return true;
    }
    if (!Fits(curve))
        return false;
    int32_t n = 0;
    const Keyframe& first = curve.GetKey(0);
    if (first.time != 0.0f)
    {
        coefficients[n] = ConstantCubic(first.value);
        ends[n++] = first.time;
    }
    for (int32_t k = 0; k + 1 < keys; ++k)
    {
        coefficients[n] = KeyPairCubic(curve.GetKey(k), curve.GetKey(k + 1));
        ends[n++] = curve.GetKey(k + 1).time;
    }
    const Keyframe& last = curve.GetKey(keys - 1);
    if (last.time != 1.0f)
    {
        coefficients[n] = ConstantCubic(last.value);
        ends[n++] = 1.0f;
    }
    count = n;
    // Replaces the last end so that a t rounded slightly above 1 still finds a segment.
    ends[n - 1] = kLastEnd;
    for (int32_t i = 0; i < n; ++i)
        coefficients[i].Scale(scale);
    return true;
}

// Must run before the coefficients are converted, because it integrates copies of the original
// cubics. A constant 2 ending at 0.5 gives startIntegral[1] = 1.
void PiecewiseCubicCurve::ComputeStartIntegrals()
{
    startIntegral[0] = 0.0f;
    for (int32_t i = 0; i + 1 < count; ++i)
    {
        Cubic integral = coefficients[i];
        integral.Integrate();
        startIntegral[i + 1] = startIntegral[i] + integral.EvaluateIntegral(ends[i] - GetStart(i));
    }
}

void PiecewiseCubicCurve::Integrate()
{
    ComputeStartIntegrals();
    for (int32_t i = 0; i < count; ++i)
        coefficients[i].Integrate();
}

void PiecewiseCubicCurve::DoubleIntegrate()
{
    ComputeStartIntegrals();
    for (int32_t i = 0; i < count; ++i)
        coefficients[i].DoubleIntegrate();
    startDoubleIntegral[0] = 0.0f;
    // Needs the coefficients converted just above; length * startIntegral[i] continues the slope
    // reached at the segment's start.
    for (int32_t i = 0; i + 1 < count; ++i)
    {
        const float length = std::max(0.0f, ends[i] - GetStart(i));
        startDoubleIntegral[i + 1] = startDoubleIntegral[i] + length * startIntegral[i] +
                                     coefficients[i].EvaluateDoubleIntegral(length);
    }
}

int32_t PiecewiseCubicCurve::FindSegment(float t) const
{
    int32_t i = 0;
    while (i < count && ends[i] < t)
        ++i;
    return i;
}

float PiecewiseCubicCurve::EvaluateIntegral(float t) const
{
    const int32_t i = FindSegment(t);
    if (i == count)
        return 1.0f;
    return startIntegral[i] + coefficients[i].EvaluateIntegral(t - GetStart(i));
}

float PiecewiseCubicCurve::EvaluateDoubleIntegral(float t) const
{
    const int32_t i = FindSegment(t);
    if (i == count)
        return 1.0f;
    const float x = t - GetStart(i);
    return startDoubleIntegral[i] + x * startIntegral[i] + coefficients[i].EvaluateDoubleIntegral(x);
}

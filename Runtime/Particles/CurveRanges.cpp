/*
 * Finds the lowest and highest values that curves and their integrals reach by evaluating them at
 * candidate points. For values and first integrals these are segment ends and roots of the
 * derivative; for second integrals they are fixed samples. The integral ranges start from (0, 0),
 * which covers t = 0, and need a form converted by the matching call, because the code relies on
 * how its coefficients were divided.
 */
#include "Runtime/Particles/CurveRanges.h"

#include <algorithm>

#include "Runtime/Particles/SolveCubic.h"

namespace
{
void Extend(FloatRange& range, float value)
{
    range.first = std::min(range.first, value);
    range.second = std::max(range.second, value);
}

// A segment of an integrated form over local times [0, length] starting at global time
// start: the integral's extremes lie where the original cubic (its derivative) is 0.
template <typename Evaluate>
void ExtendByIntegralSegment(const Cubic& integrated, float start, float length, Evaluate evaluate,
                             FloatRange& range)
{
    double roots[3];
    // The factors 4, 3 and 2 undo Cubic::Integrate, which gives back the original cubic to solve.
    const int count =
        SolveCubic(4.0 * integrated.c0, 3.0 * integrated.c1, 2.0 * integrated.c2, integrated.c3, roots);
    for (int i = 0; i < count; ++i)
        if (roots[i] >= 0.0 && roots[i] <= length)
            Extend(range, evaluate(start + static_cast<float>(roots[i])));
    // The end counts even without a root, as when the integral only rises. The start needs no
    // test: it is t = 0 or the end of the segment before.
    Extend(range, evaluate(start + length));
}

// The slope of a second integral is the first integral, a quartic that SolveCubic cannot take, so
// an extreme between two samples is only approximated.
template <typename Form> FloatRange SampledDoubleIntegralRange(const Form& form)
{
    FloatRange range(0.0f, 0.0f);
    for (int i = 1; i <= 20; ++i)
        Extend(range, form.EvaluateDoubleIntegral(0.05f * static_cast<float>(i)));
    return range;
}
} // namespace

void ExtendByCurveRange(const AnimationCurve& curve, FloatRange& range)
{
    const int32_t keys = curve.GetKeyCount();
    if (keys == 0)
        return;
    Extend(range, curve.GetKey(0).value);
    for (int32_t k = 0; k + 1 < keys; ++k)
    {
        const Cubic cubic = KeyPairCubic(curve.GetKey(k), curve.GetKey(k + 1));
        const float length = curve.GetKey(k + 1).time - curve.GetKey(k).time;
        double roots[3];
        // The derivative 3 c0 x^2 + 2 c1 x + c2 as a quadratic (linear when c0 is tiny).
        const int count = SolveCubic(0.0, 3.0 * cubic.c0, 2.0 * cubic.c1, cubic.c2, roots);
        // Roots are in the pair's local time. For x - x^2 over a length of 1, the root 0.5 adds
        // 0.25, which the end values of 0 would miss.
        for (int i = 0; i < count; ++i)
            if (roots[i] >= 0.0 && roots[i] < length)
                Extend(range, cubic.Evaluate(static_cast<float>(roots[i])));
        Extend(range, cubic.Evaluate(length));
    }
}

FloatRange IntegralRange(const SplitCubicCurve& integrated)
{
    FloatRange range(0.0f, 0.0f);
    auto evaluate = [&](float t) { return integrated.EvaluateIntegral(t); };
    const float split = std::min(integrated.split, 1.0f);
    ExtendByIntegralSegment(integrated.segments[0], 0.0f, split, evaluate, range);
    // A split of 1 leaves segment 1 no part of [0, 1].
    if (split < 1.0f)
        ExtendByIntegralSegment(integrated.segments[1], split, 1.0f - split, evaluate, range);
    return range;
}

FloatRange IntegralRange(const PiecewiseCubicCurve& integrated)
{
    FloatRange range(0.0f, 0.0f);
    auto evaluate = [&](float t) { return integrated.EvaluateIntegral(t); };
    for (int32_t i = 0; i < integrated.count; ++i)
    {
        const float start = integrated.GetStart(i);
        // Segments follow each other in time, so the later ones lie beyond 1 as well.
        if (start >= 1.0f)
            break;
        // The last segment runs on to 1.01; the range is the one over [0, 1].
        const float end = std::min(integrated.ends[i], 1.0f);
        ExtendByIntegralSegment(integrated.coefficients[i], start, std::max(0.0f, end - start), evaluate,
                                range);
    }
    return range;
}

FloatRange DoubleIntegralRange(const SplitCubicCurve& doubleIntegrated)
{
    return SampledDoubleIntegralRange(doubleIntegrated);
}

FloatRange DoubleIntegralRange(const PiecewiseCubicCurve& doubleIntegrated)
{
    return SampledDoubleIntegralRange(doubleIntegrated);
}

/*
 * Checks curve evaluation in its different modes, the polynomial forms built from the keys, their
 * integrals and ranges, and the cubic solver. SplitCubicCurve holds two cubics that meet at one
 * split time, while PiecewiseCubicCurve takes more segments and adds constant ones outside the
 * keys; Build multiplies the scalar into both. Integrate and DoubleIntegrate rewrite a form in
 * place, so a form is built, integrated by one of them, and then read through the matching
 * evaluator. The references are plain key evaluation and Simpson's rule, run over random curves
 * from fixed seeds.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/SolveCubic.h"

namespace
{
AnimationCurve CurveOf(std::initializer_list<Keyframe> keys)
{
    AnimationCurve curve;
    for (const Keyframe& key : keys)
        curve.GetKeys().push_back(key);
    // The keys were pushed straight into the container, so whatever the curve has cached is reset
    // before it is evaluated.
    curve.ResetCaches();
    return curve;
}

Keyframe Key(float time, float value, float inSlope = 0.0f, float outSlope = 0.0f)
{
    Keyframe key(time, value);
    key.inSlope = inSlope;
    key.outSlope = outSlope;
    return key;
}

TEST(MinMaxCurve, DefaultIsOneEverywhere)
{
    MinMaxCurve curve;
    EXPECT_FALSE(curve.fastReady);
    for (float t : {0.0f, 0.3f, 1.0f, 7.0f})
        for (float r : {0.0f, 0.5f, 1.0f})
            EXPECT_EQ(1.0f, curve.Evaluate(t, r));
    EXPECT_EQ(FloatRange(1.0f, 1.0f), curve.GetRange());
    // A constant's range ignores the keys its unused curve kept.
    curve.scalar = 3.0f;
    curve.maxCurve.GetKeys()[1].value = 10.0f;
    EXPECT_EQ(FloatRange(3.0f, 3.0f), curve.GetRange());
}

TEST(MinMaxCurve, TwoConstantsBlendTheFirstKeys)
{
    MinMaxCurve curve;
    curve.minMaxState = kMinMaxTwoScalars;
    curve.scalar = 0.5f;
    curve.minCurve = CurveOf({Key(0, 2), Key(1, 9)});
    curve.maxCurve = CurveOf({Key(0, 4), Key(1, 9)});
    // At r = 0 the min key 2 times the scalar 0.5 gives 1, and at r = 1 the max key 4 gives 2. The
    // time 0.7 and the second keys of 9 must have no effect.
    EXPECT_EQ(1.0f, curve.Evaluate(0.7f, 0.0f));
    EXPECT_EQ(2.0f, curve.Evaluate(0.7f, 1.0f));
    // Damaged data without keys reads as 0 rather than past the keys.
    curve.minCurve = AnimationCurve();
    // Halfway between 0 and 4 is 2, times the scalar 0.5 is 1.
    EXPECT_EQ(1.0f, curve.Evaluate(0.0f, 0.5f));
}

TEST(SplitCubicCurve, ThreeKeysSplitAtTheMiddleKey)
{
    const AnimationCurve keys = CurveOf({Key(0, 0, 0, 1), Key(0.4f, 1, -2, -2), Key(1, 3, 1, 1)});
    SplitCubicCurve form;
    ASSERT_TRUE(form.Build(keys, 1.0f));
    EXPECT_EQ(0.4f, form.split);
    // The split time itself is expected from the first segment. Past it the second one is given
    // the time since the split, 0.1 here.
    EXPECT_EQ(form.segments[0].Evaluate(0.4f), form.Evaluate(0.4f));
    EXPECT_EQ(form.segments[1].Evaluate(0.5f - 0.4f), form.Evaluate(0.5f));
    // c3 is the constant term, so it equals the value of the key where the segment begins.
    EXPECT_EQ(1.0f, form.segments[1].c3);
}

TEST(SplitCubicCurve, KeysInsideTheSpanNeedThePiecewiseForm)
{
    const AnimationCurve keys = CurveOf({Key(0.2f, 1, 0, 1), Key(0.8f, 2, 1, 0)});
    SplitCubicCurve form;
    EXPECT_FALSE(form.Build(keys, 1.0f));
    PiecewiseCubicCurve piecewise;
    ASSERT_TRUE(piecewise.Build(keys, 1.0f));
    // The segments are constant 1 up to 0.2, the cubic up to 0.8, then constant 2. The last end
    // lies past 1, so t = 1 still falls inside a segment.
    EXPECT_EQ(3, piecewise.count);
    EXPECT_EQ(0.2f, piecewise.ends[0]);
    EXPECT_EQ(0.8f, piecewise.ends[1]);
    EXPECT_EQ(1.01f, piecewise.ends[2]);
    EXPECT_EQ(1.0f, piecewise.coefficients[0].c3);
    EXPECT_EQ(2.0f, piecewise.coefficients[2].c3);
    EXPECT_EQ(0.0f, piecewise.coefficients[2].c2);
}

TEST(MinMaxCurve, NineSegmentsAreNotIntegrable)
{
    AnimationCurve many;
    // Eight keys from 0.05 to 0.925 have seven segments between them; the lead-in before the first
    // key and the tail after the last make nine.
    for (int i = 0; i < 8; ++i)
        many.GetKeys().push_back(Key(0.05f + 0.125f * float(i), float(i)));
    EXPECT_EQ(9, PiecewiseCubicCurve::CountSegments(many));
    EXPECT_FALSE(MinMaxCurve::IsIntegrable(many, AnimationCurve(), kMinMaxCurve));
    PiecewiseCubicCurve form;
    EXPECT_FALSE(form.Build(many, 1.0f));
    // The min curve counts only when the mode uses it.
    const AnimationCurve two = CurveOf({Key(0, 0), Key(1, 1)});
    EXPECT_TRUE(MinMaxCurve::IsIntegrable(two, many, kMinMaxCurve));
    EXPECT_FALSE(MinMaxCurve::IsIntegrable(two, many, kMinMaxTwoCurves));
    EXPECT_TRUE(MinMaxCurve::IsIntegrable(AnimationCurve(), AnimationCurve(), kMinMaxTwoCurves));
}

TEST(SplitCubicCurve, AStepIsTheConstantOfItsLeftKey)
{
    const AnimationCurve keys =
        CurveOf({Key(0, 5, 0, std::numeric_limits<float>::infinity()), Key(1, 9, 3, 3)});
    SplitCubicCurve form;
    // An infinite slope can't enter a cubic, so the segment holds the left value times the scale,
    // 5 * 2 = 10, right up to the next key.
    ASSERT_TRUE(form.Build(keys, 2.0f));
    EXPECT_EQ(0.0f, form.segments[0].c0);
    EXPECT_EQ(0.0f, form.segments[0].c1);
    EXPECT_EQ(0.0f, form.segments[0].c2);
    EXPECT_EQ(10.0f, form.segments[0].c3);
    EXPECT_EQ(10.0f, form.Evaluate(0.99f));
}

TEST(SolveCubic, RootsOfLinearAndFullCubics)
{
    double roots[3];
    // Coefficients run from the cubic term down, so this is 2x - 1 = 0. The return value is the
    // number of roots found.
    ASSERT_EQ(1, SolveCubic(0, 0, 2, -1, roots));
    EXPECT_DOUBLE_EQ(0.5, roots[0]);

    ASSERT_EQ(3, SolveCubic(1, -6, 11, -6, roots));
    // The polynomial is (x - 1)(x - 2)(x - 3). Sorting keeps the test independent of the order in
    // which the roots are returned.
    std::sort(roots, roots + 3);
    EXPECT_NEAR(1.0, roots[0], 1e-9);
    EXPECT_NEAR(2.0, roots[1], 1e-9);
    EXPECT_NEAR(3.0, roots[2], 1e-9);

    EXPECT_EQ(0, SolveCubic(0, 0, 0, 1, roots));
    EXPECT_EQ(0, SolveCubic(0, 1, 0, 1, roots));
    // A triple root at 0 is found, not 0/0.
    ASSERT_EQ(3, SolveCubic(1, 0, 0, 0, roots));
    for (double root : roots)
        EXPECT_EQ(0.0, root);
    // One real root: x^3 - 8.
    ASSERT_EQ(1, SolveCubic(1, 0, 0, -8, roots));
    EXPECT_NEAR(2.0, roots[0], 1e-12);
}

TEST(MinMaxCurve, RangeRemapMapsTheEndsToZeroAndOne)
{
    // The scale is 1 / (6 - 2) and the offset -2 / 4, so 2 maps to 0 and 6 to 1.
    const auto [scale, offset] = MakeRangeRemap(2.0f, 6.0f);
    EXPECT_EQ(0.25f, scale);
    EXPECT_EQ(-0.5f, offset);
}

TEST(MinMaxCurve, RangeCoversTheSegmentExtremes)
{
    MinMaxCurve curve;
    curve.minMaxState = kMinMaxTwoCurves;
    // The max curve overshoots between its keys: 0 with slope 4 up, 0 arriving with slope 4 down.
    curve.maxCurve = CurveOf({Key(0, 0, 4, 4), Key(1, 0, -4, -4)});
    curve.minCurve = CurveOf({Key(0, -1), Key(1, -1)});
    curve.scalar = 2.0f;
    // The max curve is 4t(1 - t) with its peak of 1 at t = 0.5, although both keys are 0. Looking
    // at the keys alone would miss it. Times the scalar 2, the range is -2 to 2.
    const FloatRange range = curve.GetRange();
    EXPECT_FLOAT_EQ(-2.0f, range.first);
    EXPECT_FLOAT_EQ(2.0f, range.second);
    // A negative scalar keeps the low end first.
    curve.scalar = -1.0f;
    // The max curve now covers -1 to 0 and the min curve is constant 1.
    EXPECT_FLOAT_EQ(-1.0f, curve.GetRange().first);
    EXPECT_FLOAT_EQ(1.0f, curve.GetRange().second);
}

// A random curve of two or three keys spanning [0, 1].
AnimationCurve RandomCurve(std::mt19937& random, bool spans = true)
{
    std::uniform_real_distribution<float> value(-3.0f, 3.0f);
    std::uniform_real_distribution<float> middle(0.1f, 0.9f);
    AnimationCurve curve;
    // Without spans the first key lies between 0.02 and 0.18 and the last between 0.82 and 0.98.
    // The optional middle key stays between 0.33 and 0.66, so the keys are in time order either
    // way.
    const float first = spans ? 0.0f : middle(random) * 0.2f;
    const float last = spans ? 1.0f : 1.0f - middle(random) * 0.2f;
    curve.GetKeys().push_back(Key(first, value(random), value(random), value(random)));
    if (random() % 2)
        curve.GetKeys().push_back(
            Key(0.3f + 0.4f * middle(random), value(random), value(random), value(random)));
    curve.GetKeys().push_back(Key(last, value(random), value(random), value(random)));
    curve.ResetCaches();
    return curve;
}

TEST(MinMaxCurve, FastAndSlowPathsAgree)
{
    std::mt19937 random(172);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int c = 0; c < 300; ++c)
    {
        MinMaxCurve fast;
        fast.minMaxState = c % 2 ? kMinMaxCurve : kMinMaxTwoCurves;
        fast.scalar = 0.5f + 2.0f * unit(random);
        fast.maxCurve = RandomCurve(random);
        fast.minCurve = RandomCurve(random);
        // Copied before fastReady is set, so this one keeps evaluating through its AnimationCurves
        // and serves as the reference.
        MinMaxCurve slow = fast;
        fast.fastReady = fast.BuildFast();
        ASSERT_TRUE(fast.fastReady);
        for (int s = 0; s < 20; ++s)
        {
            const float t = unit(random);
            const float r = unit(random);
            const float expected = slow.Evaluate(t, r);
            // The tolerance is absolute for values up to 1 and relative above that, where float
            // error grows with the value.
            ASSERT_NEAR(expected, fast.Evaluate(t, r), 1e-5f * std::max(1.0f, std::fabs(expected)))
                << "curve " << c << " t " << t;
        }
    }
}

// Simpson's rule with 1000 steps over [0, t].
template <typename F> double Simpson(F f, float t)
{
    // Simpson's rule needs an even number of steps: the weights run 1, 4, 2, 4 and so on to 4, 1.
    const int steps = 1000;
    const double h = t / steps;
    double sum = f(0.0f) + f(t);
    for (int i = 1; i < steps; ++i)
        sum += (i % 2 ? 4.0 : 2.0) * f(static_cast<float>(i * h));
    return sum * h / 3.0;
}

TEST(SplitCubicCurve, IntegralsAgreeWithSimpson)
{
    std::mt19937 random(24);
    for (int c = 0; c < 100; ++c)
    {
        SplitCubicCurve form;
        ASSERT_TRUE(form.Build(RandomCurve(random), 1.5f));
        // Both integrals work on copies, because integrating replaces the coefficients and form is
        // still needed for its plain values.
        SplitCubicCurve once = form;
        once.Integrate();
        SplitCubicCurve twice = form;
        twice.DoubleIntegrate();
        for (float t : {0.25f, 0.6f, 1.0f})
        {
            EXPECT_NEAR(Simpson([&](float x) { return form.Evaluate(x); }, t), once.EvaluateIntegral(t),
                        1e-4);
            // The single integral, compared just above, is the integrand for the double one.
            EXPECT_NEAR(Simpson([&](float x) { return once.EvaluateIntegral(x); }, t),
                        twice.EvaluateDoubleIntegral(t), 1e-4);
        }
    }
}

TEST(PiecewiseCubicCurve, IntegralsAgreeWithSimpson)
{
    std::mt19937 random(103);
    for (int c = 0; c < 100; ++c)
    {
        // Every other curve has its keys inside the span, so the lead-in and tail are integrated
        // too.
        AnimationCurve curve = RandomCurve(random, c % 2 == 0);
        PiecewiseCubicCurve once;
        ASSERT_TRUE(once.Build(curve, 1.0f));
        // Copied before once is integrated, since DoubleIntegrate has to start from the plain
        // cubics.
        PiecewiseCubicCurve twice = once;
        once.Integrate();
        twice.DoubleIntegrate();
        // Clamped outside its keys, the curve is the constant lead-in and tail.
        auto value = [&](float x) { return curve.Evaluate(x); };
        for (float t : {0.1f, 0.5f, 1.0f})
        {
            EXPECT_NEAR(Simpson(value, t), once.EvaluateIntegral(t), 1e-4) << c;
            EXPECT_NEAR(Simpson([&](float x) { return once.EvaluateIntegral(x); }, t),
                        twice.EvaluateDoubleIntegral(t), 1e-4)
                << c;
        }
        // 1.5 is past the last end of 1.01, where both evaluators return 1 whatever the curve's
        // integral was.
        EXPECT_EQ(1.0f, once.EvaluateIntegral(1.5f));
        EXPECT_EQ(1.0f, twice.EvaluateDoubleIntegral(1.5f));
    }
}

TEST(MinMaxCurve, IntegralRangesHoldTheSampledIntegrals)
{
    std::mt19937 random(5);
    for (int c = 0; c < 50; ++c)
    {
        MinMaxCurve curve;
        curve.minMaxState = kMinMaxTwoCurves;
        // Every third pair has its keys inside (0, 1), so the ranges must also hold for curves
        // with constant ends.
        curve.maxCurve = RandomCurve(random, c % 3 != 0);
        curve.minCurve = RandomCurve(random, c % 3 != 0);
        curve.fastReady = curve.BuildFast();
        const FloatRange once = curve.GetIntegralRange();
        const FloatRange twice = curve.GetDoubleIntegralRange();
        std::pair<PiecewiseCubicCurve, PiecewiseCubicCurve> forms;
        MinMaxCurve::BuildPiecewisePair(forms, curve.maxCurve, curve.minCurve, curve.scalar,
                                        curve.minMaxState);
        forms.first.Integrate();
        forms.second.Integrate();
        for (int i = 0; i <= 100; ++i)
        {
            const float t = 0.01f * float(i);
            for (const PiecewiseCubicCurve* form : {&forms.first, &forms.second})
            {
                EXPECT_LE(once.first, form->EvaluateIntegral(t) + 1e-4f) << c;
                EXPECT_GE(once.second, form->EvaluateIntegral(t) - 1e-4f) << c;
            }
        }
        // Both integrals are 0 at t = 0, so a range that holds them has to include 0.
        EXPECT_LE(twice.first, 0.0f);
        EXPECT_GE(twice.second, 0.0f);
    }
}
} // namespace

// Per-particle evaluation of a curve property: particles of different ages sample the curve
// at scattered times. The compiled two-segment form (BM_MinMaxCurveFast) against the curve's
// own evaluation on the same three keys (goal: at least 5 times faster); between them the
// whole property evaluation, two compiled forms and their blend. Items are evaluations;
// each lands in an array of values, as a module writes its particles' sizes or speeds.

#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Particles/MinMaxCurve.h"

namespace
{
AnimationCurve ThreeKeys()
{
    AnimationCurve curve;
    Keyframe first(0.0f, 0.0f);
    first.outSlope = 2.0f;
    Keyframe middle(0.35f, 1.0f);
    middle.inSlope = middle.outSlope = -0.5f;
    Keyframe last(1.0f, 0.25f);
    curve.GetKeys().push_back(first);
    curve.GetKeys().push_back(middle);
    curve.GetKeys().push_back(last);
    curve.ResetCaches();
    return curve;
}

std::vector<float> ScatteredTimes()
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<float> times(1024);
    for (float& t : times)
        t = unit(random);
    return times;
}

void BM_MinMaxCurveEvaluate(benchmark::State& state)
{
    MinMaxCurve curve;
    curve.minMaxState = kMinMaxCurve;
    curve.maxCurve = ThreeKeys();
    curve.fastReady = curve.BuildFast();
    const std::vector<float> times = ScatteredTimes();
    std::vector<float> values(times.size());
    for (auto _ : state)
    {
        for (size_t i = 0; i < times.size(); ++i)
            values[i] = curve.Evaluate(times[i], 0.5f);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(times.size()));
}
BENCHMARK(BM_MinMaxCurveEvaluate);

// The compiled form alone, the split cubic: the cubic of the segment t falls in.
void BM_MinMaxCurveFast(benchmark::State& state)
{
    SplitCubicCurve form;
    form.Build(ThreeKeys(), 1.0f);
    const std::vector<float> times = ScatteredTimes();
    std::vector<float> values(times.size());
    for (auto _ : state)
    {
        for (size_t i = 0; i < times.size(); ++i)
            values[i] = form.Evaluate(times[i]);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(times.size()));
}
BENCHMARK(BM_MinMaxCurveFast);

void BM_MinMaxCurveAnimationCurve(benchmark::State& state)
{
    AnimationCurve curve = ThreeKeys();
    const std::vector<float> times = ScatteredTimes();
    std::vector<float> values(times.size());
    for (auto _ : state)
    {
        for (size_t i = 0; i < times.size(); ++i)
            values[i] = curve.Evaluate(times[i]);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(times.size()));
}
BENCHMARK(BM_MinMaxCurveAnimationCurve);
} // namespace

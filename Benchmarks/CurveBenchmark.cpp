// The cost of sampling a curve per frame: times advance slowly, so nearly every Evaluate
// hits the cached segment (goal: at most 5 ns each).

#include <benchmark/benchmark.h>

#include "Runtime/Core/Math/AnimationCurve.h"

namespace
{
AnimationCurve MakeCurve()
{
    AnimationCurve curve;
    for (int i = 0; i < 8; ++i)
    {
        Keyframe key(float(i), float(i % 3));
        key.inSlope = key.outSlope = 0.5f;
        curve.AddKey(key);
    }
    return curve;
}

// A thousand samples inside one segment per pass: cache hits only.
void BM_CurveEvaluateCached(benchmark::State& state)
{
    AnimationCurve curve = MakeCurve();
    float sum = 0.0f;
    for (auto _ : state)
    {
        for (int i = 0; i < 1000; ++i)
            sum += curve.Evaluate(2.0f + i * 0.0009f);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_CurveEvaluateCached);

// Per-frame sampling at 60 frames per second over the whole curve, with repeat: a new
// segment is built about every 60 samples.
void BM_CurveEvaluatePerFrameRepeat(benchmark::State& state)
{
    AnimationCurve curve = MakeCurve();
    curve.SetPostWrapMode(2);
    float sum = 0.0f;
    float t = 0.0f;
    for (auto _ : state)
    {
        for (int i = 0; i < 1000; ++i)
        {
            sum += curve.Evaluate(t);
            t += 1.0f / 60.0f;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_CurveEvaluatePerFrameRepeat);

void BM_CurveEvaluateClampCached(benchmark::State& state)
{
    AnimationCurve curve = MakeCurve();
    float sum = 0.0f;
    for (auto _ : state)
    {
        for (int i = 0; i < 1000; ++i)
            sum += curve.EvaluateClamp(2.0f + i * 0.0009f);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_CurveEvaluateClampCached);
} // namespace

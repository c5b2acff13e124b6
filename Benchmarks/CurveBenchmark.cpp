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
template <typename Sample> void SampleOneSegment(benchmark::State& state, Sample sample)
{
    AnimationCurve curve = MakeCurve();
    float sum = 0.0f;
    for (auto _ : state)
    {
        for (int i = 0; i < 1000; ++i)
            sum += sample(curve, 2.0f + i * 0.0009f);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}

void BM_CurveEvaluateCached(benchmark::State& state)
{
    SampleOneSegment(state, [](AnimationCurve& curve, float t) { return curve.Evaluate(t); });
}
BENCHMARK(BM_CurveEvaluateCached);

void BM_CurveEvaluateClampCached(benchmark::State& state)
{
    SampleOneSegment(state, [](AnimationCurve& curve, float t) { return curve.EvaluateClamp(t); });
}
BENCHMARK(BM_CurveEvaluateClampCached);

// Per-frame sampling at 60 frames per second through ten repetitions of the curve: a new
// segment is built about every 60 samples.
void BM_CurveEvaluatePerFrameRepeat(benchmark::State& state)
{
    AnimationCurve curve = MakeCurve();
    curve.SetPostWrapMode(2);
    float sum = 0.0f;
    for (auto _ : state)
    {
        for (int frame = 0; frame < 4200; ++frame)
            sum += curve.Evaluate(frame / 60.0f);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 4200);
}
BENCHMARK(BM_CurveEvaluatePerFrameRepeat);
} // namespace

// The kit's tweens beside their peers, in the same run, each reported as "ratio":
// - 1,000 running position tweens stepped once against 1,000 bare behaviours writing their
//   local position once (goal: at most 2 x);
// - AnimationCurve.Evaluate from C# against the native AnimationCurve::Evaluate plus an empty
//   internal call from C# (goal: at most 1.5 x), 1,000 samples a pass.
// Each iteration times the measured pass and its peer back to back with the steady clock.

#include <chrono>
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "Benchmarks/UIKitBenchmarkRuntime.h"
#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Scripting/PlayerBindings/PlayerBindings.h"

namespace
{
constexpr int kCount = 1000;

const ScriptingClassCalls kTweenLoops("VexelBenchmarks.UIKitTweenLoops");
const ScriptingInternalCall kEmptyCalls[] = {
    kTweenLoops.Call("EmptyCall", [](float t) { return t; }),
};

// The kit's runtime with curves bound and the tween loops set up, once.
ScriptingClassPtr TweenLoops()
{
    static ScriptingClassPtr loops = []
    {
        AddPlayerScriptBindings();
        AddScriptingInternalCalls(kEmptyCalls);
        UIKitLoops();
        ScriptingClassPtr found = GetMonoManager().FindClass("VexelBenchmarks", "UIKitTweenLoops");
        if (found == nullptr)
            abort();
        InvokeScriptLoop(ScriptLoopMethod(found, "Setup", 0), nullptr);
        return found;
    }();
    return loops;
}

template <typename Pass> double Seconds(Pass pass)
{
    const auto start = std::chrono::steady_clock::now();
    pass();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void PositionTweensAgainstBareBehaviours(benchmark::State& state)
{
    ScriptingClassPtr loops = TweenLoops();
    MonoMethod* tweens = ScriptLoopMethod(loops, "TweenSteps", 0);
    MonoMethod* bare = ScriptLoopMethod(loops, "BareSteps", 0);
    double tweenTime = 0.0, bareTime = 0.0;
    for (auto _ : state)
    {
        tweenTime += Seconds([&] { InvokeScriptLoop(tweens, nullptr); });
        bareTime += Seconds([&] { InvokeScriptLoop(bare, nullptr); });
    }
    state.counters["ratio"] = tweenTime / bareTime;
    state.counters["tween_ns"] = tweenTime * 1e9 / (static_cast<double>(state.iterations()) * kCount);
    state.counters["bare_ns"] = bareTime * 1e9 / (static_cast<double>(state.iterations()) * kCount);
}
BENCHMARK(PositionTweensAgainstBareBehaviours)->UseRealTime();

void ScriptCurveEvaluateAgainstNativePlusEmptyCall(benchmark::State& state)
{
    ScriptingClassPtr loops = TweenLoops();
    MonoMethod* script = ScriptLoopMethod(loops, "CurveEvaluations", 0);
    MonoMethod* empty = ScriptLoopMethod(loops, "EmptyCalls", 0);
    AnimationCurve curve;
    Keyframe first(0.0f, 0.0f), last(1.0f, 1.0f);
    first.outSlope = 1.0f;
    last.inSlope = 1.0f;
    curve.AddKey(first);
    curve.AddKey(last);
    double scriptTime = 0.0, nativeTime = 0.0, emptyTime = 0.0;
    float sum = 0.0f;
    for (auto _ : state)
    {
        scriptTime += Seconds([&] { InvokeScriptLoop(script, nullptr); });
        nativeTime += Seconds(
            [&]
            {
                for (int i = 0; i < kCount; ++i)
                    sum += curve.Evaluate(i * 0.0009f);
                benchmark::DoNotOptimize(sum);
            });
        emptyTime += Seconds([&] { InvokeScriptLoop(empty, nullptr); });
    }
    state.counters["ratio"] = scriptTime / (nativeTime + emptyTime);
    const double perOp = 1e9 / (static_cast<double>(state.iterations()) * kCount);
    state.counters["script_ns"] = scriptTime * perOp;
    state.counters["native_ns"] = nativeTime * perOp;
    state.counters["empty_call_ns"] = emptyTime * perOp;
}
BENCHMARK(ScriptCurveEvaluateAgainstNativePlusEmptyCall)->UseRealTime();
} // namespace

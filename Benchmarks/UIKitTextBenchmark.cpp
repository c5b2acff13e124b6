// The text label beside its peers, in the same run, each reported as "ratio":
// - SetText of a 40-character text on a single-line FitClip label against UIText.WrapTextEx
//   of the same text under the label's settings (goal: at most 1.5 x);
// - the layout of a FitShrink label that fits at no size, its worst case, against one wrap
//   of its text (goal: at most 8.5 x);
// - the fill of a 40-character label with a four-way shadow against the plain fill plus four
//   Array.Copy of the glyph block (goal: at most 2 x).
// Each iteration times the measured pass and its peer back to back with the steady clock.

#include <chrono>
#include <cstdlib>

#include <benchmark/benchmark.h>
#include <mono/metadata/object.h>

#include "Benchmarks/UIKitBenchmarkRuntime.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Scripting/PlayerBindings/PlayerBindings.h"

namespace
{
constexpr int kOps = 100;

ScriptingClassPtr TextLoops()
{
    static ScriptingClassPtr loops = []
    {
        // The quality settings' colour space, which the label's fill reads.
        AddPlayerScriptBindings();
        UIKitLoops();
        ScriptingClassPtr found = GetMonoManager().FindClass("VexelBenchmarks", "UIKitTextLoops");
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

// The pass and its peer, warmed, then timed back to back: their ratio and each one's time per
// operation.
void RatioPair(benchmark::State& state, const char* passName, const char* peerName, const char* peerCounter)
{
    ScriptingClassPtr loops = TextLoops();
    MonoMethod* pass = ScriptLoopMethod(loops, passName, 0);
    MonoMethod* peer = ScriptLoopMethod(loops, peerName, 0);
    InvokeScriptLoop(pass, nullptr);
    InvokeScriptLoop(peer, nullptr);
    double passTime = 0.0, peerTime = 0.0;
    for (auto _ : state)
    {
        passTime += Seconds([&] { InvokeScriptLoop(pass, nullptr); });
        peerTime += Seconds([&] { InvokeScriptLoop(peer, nullptr); });
    }
    const double perOp = 1e9 / (static_cast<double>(state.iterations()) * kOps);
    state.counters["ratio"] = passTime / peerTime;
    state.counters["ns"] = passTime * perOp;
    state.counters[peerCounter] = peerTime * perOp;
}

void BM_LabelSetText(benchmark::State& state)
{
    RatioPair(state, "SetTexts", "WrapPeer", "WrapTextEx_ns");
}
BENCHMARK(BM_LabelSetText)->UseRealTime();

void BM_LabelFitShrinkWorstCase(benchmark::State& state)
{
    MonoObject* exception = nullptr;
    MonoObject* size =
        InvokeScriptingMethod(ScriptLoopMethod(TextLoops(), "ShrinkSize", 0), nullptr, nullptr, &exception);
    if (exception != nullptr || size == nullptr || *static_cast<float*>(ScriptingObjectUnbox(size)) != 2.0f)
    {
        state.SkipWithError("the shrinking label does not settle on size 2");
        return;
    }
    RatioPair(state, "ShrinkLayouts", "ShrinkWrapPeer", "OneWrap_ns");
}
BENCHMARK(BM_LabelFitShrinkWorstCase)->UseRealTime();

void BM_FourWayShadowFill(benchmark::State& state)
{
    MonoObject* exception = nullptr;
    MonoObject* checked =
        InvokeScriptingMethod(ScriptLoopMethod(TextLoops(), "CheckFills", 0), nullptr, nullptr, &exception);
    if (exception != nullptr || checked == nullptr || !*static_cast<bool*>(ScriptingObjectUnbox(checked)))
    {
        state.SkipWithError("the fills' vertex counts are not 800 and 160");
        return;
    }
    RatioPair(state, "ShadowFills", "PlainFillCopies", "PlainFillAndCopies_ns");
}
BENCHMARK(BM_FourWayShadowFill)->UseRealTime();
} // namespace

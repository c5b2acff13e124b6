// Layout work of the UI kit beside its plain peers, in the same run, reported as "ratio":
// - BM_WrapContent/20: the wrap recycler's pass over 20 items of a vertical scroll area
//   (nothing to wrap) against reading and writing the 20 items' local positions (goal: at
//   most 2 x);
// - BM_TableLayout/100: a table layout of 100 cells against the 100 widget-bound walks
//   (UIMath.GetWidgetBoundsRelative) alone (goal: at most 1.5 x).

#include <chrono>
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "Benchmarks/UIKitBenchmarkRuntime.h"
#include "Runtime/Scripting/PlayerBindings/PlayerBindings.h"

namespace
{
ScriptingClassPtr GridLoops()
{
    static ScriptingClassPtr loops = []
    {
        AddPlayerScriptBindings();
        UIKitLoops();
        ScriptingClassPtr found = GetMonoManager().FindClass("VexelBenchmarks", "UIKitGridLoops");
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

// The pass and its peer side by side, each warmed once; "_ns" counters per op.
void SideBySide(benchmark::State& state, const char* passName, const char* peerName)
{
    ScriptingClassPtr loops = GridLoops();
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
    const double perOp = 1e9 / (static_cast<double>(state.iterations()) * 100.0 * state.range(0));
    state.counters["ratio"] = passTime / peerTime;
    state.counters["pass_ns_per_item"] = passTime * perOp;
    state.counters["peer_ns_per_item"] = peerTime * perOp;
}

void BM_WrapContent(benchmark::State& state)
{
    SideBySide(state, "WrapPasses", "PeerPositionPasses");
}
BENCHMARK(BM_WrapContent)->Arg(20)->UseRealTime();

void BM_TableLayout(benchmark::State& state)
{
    SideBySide(state, "TablePasses", "PeerBoundsPasses");
}
BENCHMARK(BM_TableLayout)->Arg(100)->UseRealTime();
} // namespace

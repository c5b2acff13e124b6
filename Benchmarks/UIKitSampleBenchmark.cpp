// The inventory example's slots while nothing changes, beside their peer in the same run,
// reported as "ratio": 64 idle slots' Update against 64 empty Update methods (goal: at most
// 1.2 x). An idle slot only compares the item it observes with the one it shows, by reference.
// Each iteration times the measured pass and its peer back to back with the steady clock.

#include <chrono>
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "Benchmarks/UIKitBenchmarkRuntime.h"

namespace
{
ScriptingClassPtr SampleLoops()
{
    static ScriptingClassPtr loops = []
    {
        UIKitLoops();
        ScriptingClassPtr found = GetMonoManager().FindClass("VexelBenchmarks", "UIKitSampleLoops");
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

void BM_SlotIdle(benchmark::State& state)
{
    ScriptingClassPtr loops = SampleLoops();
    MonoMethod* slots = ScriptLoopMethod(loops, "IdleSlotUpdates", 0);
    MonoMethod* empty = ScriptLoopMethod(loops, "EmptyUpdates", 0);
    InvokeScriptLoop(slots, nullptr);
    InvokeScriptLoop(empty, nullptr);
    double slotTime = 0.0, emptyTime = 0.0;
    for (auto _ : state)
    {
        slotTime += Seconds([&] { InvokeScriptLoop(slots, nullptr); });
        emptyTime += Seconds([&] { InvokeScriptLoop(empty, nullptr); });
    }
    const double perUpdate =
        1e9 / (static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)));
    state.counters["ratio"] = slotTime / emptyTime;
    state.counters["slot_update_ns"] = slotTime * perUpdate;
    state.counters["empty_update_ns"] = emptyTime * perUpdate;
}
BENCHMARK(BM_SlotIdle)->Arg(64)->UseRealTime();
} // namespace

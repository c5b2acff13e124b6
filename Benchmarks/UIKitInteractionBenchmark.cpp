// The kit's interaction controls beside their peers, in the same run, each reported as
// "ratio":
// - 1,000 fill bar value sets on a filled sprite against 1,000 sets of the sprite's fill
//   amount directly (goal: at most 1.5 x);
// - switching one of 100 grouped toggles on against calling the setter on the 99 toggles
//   that are off, an O(n) walk (goal: at most 2 x).
// - a tween trigger's play of 8 tweens against 8 direct RunInDirection calls (goal: at most
//   1.3 x), with the managed bytes a play allocates (goal: at most one array of 8).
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
constexpr int kSets = 1000;

ScriptingClassPtr InteractionLoops()
{
    static ScriptingClassPtr loops = []
    {
        AddPlayerScriptBindings();
        UIKitLoops();
        ScriptingClassPtr found = GetMonoManager().FindClass("VexelBenchmarks", "UIKitInteractionLoops");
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

void BM_FillBarSetValue(benchmark::State& state)
{
    ScriptingClassPtr loops = InteractionLoops();
    MonoMethod* bar = ScriptLoopMethod(loops, "FillBarSets", 0);
    MonoMethod* sprite = ScriptLoopMethod(loops, "SpriteFillSets", 0);
    // JIT warm-up of both passes.
    InvokeScriptLoop(bar, nullptr);
    InvokeScriptLoop(sprite, nullptr);
    double barTime = 0.0, spriteTime = 0.0;
    for (auto _ : state)
    {
        barTime += Seconds([&] { InvokeScriptLoop(bar, nullptr); });
        spriteTime += Seconds([&] { InvokeScriptLoop(sprite, nullptr); });
    }
    const double perSet = 1e9 / (static_cast<double>(state.iterations()) * kSets);
    state.counters["ratio"] = barTime / spriteTime;
    state.counters["bar_ns"] = barTime * perSet;
    state.counters["BM_SpriteFillAmount_ns"] = spriteTime * perSet;
}
BENCHMARK(BM_FillBarSetValue)->UseRealTime();

void BM_ToggleGroup(benchmark::State& state)
{
    ScriptingClassPtr loops = InteractionLoops();
    MonoMethod* toggle = ScriptLoopMethod(loops, "ToggleSwitch", 0);
    MonoMethod* setter = ScriptLoopMethod(loops, "SetterOnOffToggles", 0);
    InvokeScriptLoop(toggle, nullptr);
    InvokeScriptLoop(setter, nullptr);
    double toggleTime = 0.0, setterTime = 0.0;
    for (auto _ : state)
    {
        toggleTime += Seconds([&] { InvokeScriptLoop(toggle, nullptr); });
        setterTime += Seconds([&] { InvokeScriptLoop(setter, nullptr); });
    }
    InvokeScriptLoop(ScriptLoopMethod(loops, "CheckGroup", 0), nullptr);
    state.counters["ratio"] = toggleTime / setterTime;
    state.counters["switch_ns"] = toggleTime * 1e9 / static_cast<double>(state.iterations());
    state.counters["setter_walk_ns"] = setterTime * 1e9 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ToggleGroup)->Arg(100)->UseRealTime();

void BM_TweenTriggerPlay(benchmark::State& state)
{
    constexpr int kPlays = 100;
    InteractionLoops();
    ScriptingClassPtr loops = GetMonoManager().FindClass("VexelBenchmarks", "UIKitTweenTriggerLoops");
    if (loops == nullptr)
        abort();
    int tweens = static_cast<int>(state.range(0));
    void* setupArguments[] = {&tweens};
    InvokeScriptLoop(ScriptLoopMethod(loops, "Setup", 1), setupArguments);
    MonoMethod* trigger = ScriptLoopMethod(loops, "TriggerPlays", 0);
    MonoMethod* direct = ScriptLoopMethod(loops, "DirectRuns", 0);
    InvokeScriptLoop(trigger, nullptr);
    InvokeScriptLoop(direct, nullptr);
    InvokeScriptLoop(ScriptLoopMethod(loops, "CheckPlay", 0), nullptr);
    // The bytes of a play. The collector's used size (mono_gc_get_used_size) leaves out the
    // nursery between collections, so the thread's allocation count is read instead.
    MonoObject* exception = nullptr;
    MonoObject* bytes =
        InvokeScriptingMethod(ScriptLoopMethod(loops, "BytesPerPlay", 0), nullptr, nullptr, &exception);
    if (exception != nullptr || bytes == nullptr)
        abort();
    const double bytesPerPlay = *static_cast<double*>(ScriptingObjectUnbox(bytes));
    double triggerTime = 0.0, directTime = 0.0;
    for (auto _ : state)
    {
        triggerTime += Seconds([&] { InvokeScriptLoop(trigger, nullptr); });
        directTime += Seconds([&] { InvokeScriptLoop(direct, nullptr); });
    }
    const double perPlay = 1e9 / (static_cast<double>(state.iterations()) * kPlays);
    state.counters["ratio"] = triggerTime / directTime;
    state.counters["play_ns"] = triggerTime * perPlay;
    state.counters["direct_runs_ns"] = directTime * perPlay;
    state.counters["bytes_per_play"] = benchmark::Counter(bytesPerPlay);
}
BENCHMARK(BM_TweenTriggerPlay)->Arg(8)->UseRealTime();
} // namespace

// The animation script API's cost over the bridge: a C# loop setting AnimationState.speed
// against the same loop calling an empty internal call with the same arguments (goal: at most
// 2 x), side by side in one run of the embedded runtime, 1,000 calls a pass, reported as
// "ratio". Each iteration times the pass and its peer back to back with the steady clock.

#include <chrono>
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "Benchmarks/ScriptLoopSupport.h"
#include "Runtime/Animation/AnimationClasses.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/Testing/ScriptHostStartup.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Scripting/AnimationBindings/AnimationBindings.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/PlayerBindings/PlayerBindings.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"

namespace
{
// Turns summed times into nanoseconds per call; it has to match the length of the script's own
// loop. Were the two to differ, speed_ns and empty_ns would be off by the same factor, while the
// ratio would stay right.
constexpr int kCount = 1000;
constexpr const EngineSubsystem* kRows[] = {&kPlayerManagersSubsystem, &kAnimationSubsystem,
                                            &kScriptingRuntimeSubsystem, &kScriptClassesSubsystem};

// Declared above kEmptyCalls because globals in one source file are initialised from top to
// bottom, and that table calls into this object while it is being built.
const ScriptingClassCalls kStateLoops("VexelBenchmarks.AnimationStateLoops");
// The peer's arguments go through DoNotOptimize so that the body counts as using them, yet does no
// other work.
const ScriptingInternalCall kEmptyCalls[] = {
    kStateLoops.Call("EmptyCall",
                     [](ScriptingObjectPtr state, float value)
                     {
                         benchmark::DoNotOptimize(state);
                         benchmark::DoNotOptimize(value);
                     }),
};

// The function-local static starts the script host on the first call and hands back the same class
// afterwards. A failed start or a missing class aborts the process, so callers never see null.
ScriptingClassPtr StateLoops()
{
    static ScriptingClassPtr loops = []
    {
        void (*const bindings[])() = {&AddCoreScriptBindings, &AddAnimationScriptBindings,
                                      &AddPlayerScriptBindings};
        if (!StartScriptHost({.rows = kRows,
                              .frameManagers = false,
                              .createManagers =
                                  []
                              {
                                  SetManagerPtrInContext(kTimeManagerIndex,
                                                         CreateObjectOfClass(ClassID::TimeManager, 0,
                                                                             kMemManager,
                                                                             kCreateObjectDefault));
                              },
                              .bindings = bindings,
                              .standIns = kEmptyCalls,
                              .dataFolder = VEXEL_BENCHMARK_DATA,
                              .scriptsAssembly = "BenchmarkScripts.dll"}))
            abort();
        ScriptingClassPtr found = GetMonoManager().FindClass("VexelBenchmarks", "AnimationStateLoops");
        if (found == nullptr)
            abort();
        // Setup runs once here, inside the static's initialiser, so its cost stays outside the
        // timed passes.
        InvokeScriptLoop(ScriptLoopMethod(found, "Setup", 0), nullptr);
        return found;
    }();
    return loops;
}

// The measured span includes entering the script from native code once. With 1,000 calls in a
// pass, a 1 microsecond entry would add 1 ns to each call's figure.
template <typename Pass> double Seconds(Pass pass)
{
    const auto start = std::chrono::steady_clock::now();
    pass();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void StateSpeedAgainstEmptyCall(benchmark::State& state)
{
    // Host start-up and both method lookups come before the benchmark loop, whose clock starts
    // when the loop does.
    ScriptingClassPtr loops = StateLoops();
    MonoMethod* speeds = ScriptLoopMethod(loops, "SpeedWrites", 0);
    MonoMethod* empty = ScriptLoopMethod(loops, "EmptyCalls", 0);
    double speedTime = 0.0, emptyTime = 0.0;
    for (auto _ : state)
    {
        // The two passes alternate within an iteration, so a slow change in clock speed or machine
        // load falls on both sums about equally and largely cancels in the ratio.
        speedTime += Seconds([&] { InvokeScriptLoop(speeds, nullptr); });
        emptyTime += Seconds([&] { InvokeScriptLoop(empty, nullptr); });
    }
    const double calls = static_cast<double>(state.iterations()) * kCount;
    // Made from the sums, not from an average of ratios: 12 ms of speed writes against 8 ms of
    // empty calls gives 1.5, inside the goal of 2.
    state.counters["ratio"] = speedTime / emptyTime;
    state.counters["speed_ns"] = speedTime * 1e9 / calls;
    state.counters["empty_ns"] = emptyTime * 1e9 / calls;
}
// The library's own time column covers both passes together, so the comparison has to be read from
// the counters.
BENCHMARK(StateSpeedAgainstEmptyCall)->UseRealTime();
} // namespace

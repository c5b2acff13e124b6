// One player-loop frame of an almost empty scene (one game object, no scripts) on the
// null device, with time advancing at a fixed capture frame rate. The limit is 50 us of CPU
// time per frame, the loading thread's sleeps excluded, and no allocation in steady state.
// The first benchmark runs the whole frame, the loading thread's per-frame step included;
// that step sleeps 1 ms to hand the processor to the loading thread, which counts in wall
// time but not in CPU time. The second leaves the step out, to show what it costs.

#include <benchmark/benchmark.h>

#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Player/Engine/LevelLoading.h"
#include "Runtime/Player/Engine/PlayerLoop.h"
#include "Runtime/Player/Engine/PlayerLoopServices.h"
#include "Runtime/Player/Engine/PlayerStartup.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
bool StartEngineOnce()
{
    static const bool started = []
    {
        RuntimeInitialize();
        // The engine starts as the player starts it: the managed runtime first.
        InstallEngineModuleStartups();
        // Appended in place: GCC 12 misreads the inlined copies of a string temporary here.
        core::string managed(VEXEL_EMPTY_SCENE_DATA);
        managed += "/Managed";
        if (!InitializeScriptingRuntime({managed}, managed))
            return false;
        static NullGfxDevice device;
        if (!PlayerInitEngineNoGraphics(VEXEL_EMPTY_SCENE_DATA, VEXEL_EMPTY_SCENE_DATA))
            return false;
        SetGfxDevice(&device);
        if (!PlayerInitEngineGraphics())
            return false;
        LoadFirstLevel();
        GetTimeManager().SetCaptureFramerate(60);
        return true;
    }();
    return started;
}

void RunFrames(benchmark::State& state)
{
    // Warm up: the first frames fill the engine's caches and pools.
    for (int frame = 0; frame < 100; ++frame)
        PlayerLoop();
    const uint64_t before = GetAllocationCount();
    for (auto _ : state)
        PlayerLoop();
    const uint64_t allocations = GetAllocationCount() - before;
    state.counters["limit_us"] = 50.0;
    state.counters["allocations_per_frame"] =
        AllocationCountingAvailable()
            ? static_cast<double>(allocations) / static_cast<double>(state.iterations())
            : -1.0;
}

void BM_EmptySceneFrame(benchmark::State& state)
{
    if (!StartEngineOnce())
    {
        state.SkipWithError("the engine did not start on the empty scene's data folder");
        return;
    }
    RunFrames(state);
}
BENCHMARK(BM_EmptySceneFrame)->Unit(benchmark::kMicrosecond);

void BM_EmptySceneFrameWithoutLoadingStep(benchmark::State& state)
{
    if (!StartEngineOnce())
    {
        state.SkipWithError("the engine did not start on the empty scene's data folder");
        return;
    }
    PlayerLoopServices& services = GetPlayerLoopServices();
    const PlayerLoopServices all = services;
    services.updatePreloading = nullptr;
    RunFrames(state);
    services = all;
}
BENCHMARK(BM_EmptySceneFrameWithoutLoadingStep)->Unit(benchmark::kMicrosecond);
} // namespace

// A single level load of 10,000 small objects (5,000 game objects with their transforms)
// through the loading thread and the main-thread integration, the previous copy of the
// level destroyed each time. Reports objects per second; the goal is at least half the
// whole-file threaded load and integration rate of PersistentManagerBenchmark (about
// 900 k objects/s when measured).

#include <benchmark/benchmark.h>

#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Loading/PreloadOperations.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Player/Engine/LevelLoading.h"
#include "Runtime/Player/Engine/PlayerStartup.h"
#include "Runtime/Serialize/PreloadManager.h"

namespace
{
constexpr int32_t kLevelObjects = 10000;

bool StartEngineOnce()
{
    static const bool started = []
    {
        RuntimeInitialize();
        InstallEngineModuleStartups();
        // Appended in place: GCC 12 misreads the inlined copies of a string temporary here.
        core::string managed(VEXEL_LEVEL_LOAD_DATA);
        managed += "/Managed";
        if (!InitializeScriptingRuntime({managed}, managed))
            return false;
        static NullGfxDevice device;
        if (!PlayerInitEngineNoGraphics(VEXEL_LEVEL_LOAD_DATA, VEXEL_LEVEL_LOAD_DATA))
            return false;
        SetGfxDevice(&device);
        if (!PlayerInitEngineGraphics())
            return false;
        LoadFirstLevel();
        return true;
    }();
    return started;
}

void BM_SingleLevelLoad10000Objects(benchmark::State& state)
{
    if (!StartEngineOnce())
    {
        state.SkipWithError("the engine did not start on the level-load data folder");
        return;
    }
    for (auto _ : state)
    {
        PreloadLevelOperation* operation = LoadLevelAsync("", 1, false, true);
        if (operation == nullptr)
        {
            state.SkipWithError("the level was not found");
            return;
        }
        GetPreloadManager().WaitForAllOperations();
        operation->Release();
    }
    state.counters["objects_per_second"] =
        benchmark::Counter(static_cast<double>(kLevelObjects) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
    state.counters["goal_objects_per_second"] = 450000.0;
}
BENCHMARK(BM_SingleLevelLoad10000Objects)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

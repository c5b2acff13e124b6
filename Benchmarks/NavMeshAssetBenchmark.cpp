// The NavMesh asset's creation from the 65,536-polygon set (32 x 32 tiles of 64 squares)
// against loading the same bytes into a bare tile mesh, as BM_AttachTileSet of
// NavMeshBenchmark does (teardown included on both sides). Both are timed in the same run;
// the counter ratio_to_attach is their quotient (the goal is at most 1.2). The peer library
// is not linked here: its classes share the runtime's names and run in a program of their own.

#include <benchmark/benchmark.h>

#include <chrono>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavigationModule.h"
#include "Runtime/NavMesh/Testing/TileSetBuilder.h"

namespace
{
using Clock = std::chrono::steady_clock;

void StartNavigationRuntime()
{
    static const bool started = []
    {
        static constexpr const EngineSubsystem* kRows[] = {&kNavMeshSubsystem};
        StartSceneRuntime(kRows);
        return true;
    }();
    (void)started;
}

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

void BM_NavMeshCreate(benchmark::State& state)
{
    StartNavigationRuntime();
    const std::vector<unsigned char> set = BuildTileSet(GridSet(32, 8, true));
    auto* asset =
        static_cast<NavMesh*>(CreateObjectOfClass(ClassID::NavMesh, 0, kMemNavigation, kCreateObjectDefault));
    asset->GetMeshData().assign(set.begin(), set.end());
    Clock::duration create{}, attach{};
    for (auto _ : state)
    {
        const Clock::time_point t0 = Clock::now();
        asset->Create();
        benchmark::DoNotOptimize(asset->GetQuery());
        asset->Cleanup();
        const Clock::time_point t1 = Clock::now();
        {
            dtNavMesh mesh;
            benchmark::DoNotOptimize(mesh.initWithTileSet(set.data(), set.size()));
        }
        const Clock::time_point t2 = Clock::now();
        create += t1 - t0;
        attach += t2 - t1;
    }
    DeleteObject(asset);
    state.counters["ratio_to_attach"] = seconds(create) / seconds(attach);
}
BENCHMARK(BM_NavMeshCreate)->Unit(benchmark::kMillisecond);
} // namespace

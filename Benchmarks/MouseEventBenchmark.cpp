// The mouse messages of one frame (the engine assembly's SendMouseEvents as the player loop
// calls it) with two cameras under the pointer, which is held over a GUI element, a 3D and a
// 2D collider: each frame sends a drag and a hover in every channel (goal: at most 20 us per
// frame, nothing allocated). The physics are the test support's fake world, which answers
// at once, so the figure is the dispatch's own. Native allocations and managed bytes are
// reported per frame.

#include <cstdlib>

#include <benchmark/benchmark.h>

#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Scripting/CoreBindings/Testing/MouseEventScene.h"

namespace
{
constexpr float kPointerX = 320.0f;
constexpr float kPointerY = 240.0f;

// The runtime starts once per process; the scene lives as long.
void PrepareScene()
{
    static MouseEventScene* scene = []
    {
        // As the player does: parameterless methods get their unmanaged entry points.
        RegisterScriptModules();
        if (!StartMouseEventRuntime(VEXEL_BENCHMARK_DATA, "BenchmarkScripts.dll"))
            abort();
        auto* made = new MouseEventScene;
        made->AddTwoCamerasOverThreeChannels();
        // Press, then a few held frames: the wrappers, the camera list and the code exist.
        for (int i = 0; i < 4; ++i)
            if (!RunMouseEventFrame(kPointerX, kPointerY, true))
                abort();
        return made;
    }();
    benchmark::DoNotOptimize(scene);
}

void BM_MouseEventsTwoCameras(benchmark::State& state)
{
    PrepareScene();
    const int64_t bytesBefore = ManagedAllocatedBytes();
    const uint64_t allocationsBefore = GetAllocationCount();
    for (auto _ : state)
        RunMouseEventFrame(kPointerX, kPointerY, true);
    const uint64_t allocations = GetAllocationCount() - allocationsBefore;
    const int64_t bytes = ManagedAllocatedBytes() - bytesBefore;
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocations_per_frame"] =
        AllocationCountingAvailable() ? static_cast<double>(allocations) / frames : -1.0;
    // The one boxed reading of the byte count is included.
    state.counters["managed_bytes_per_frame"] = static_cast<double>(bytes) / frames;
}
BENCHMARK(BM_MouseEventsTwoCameras)->Unit(benchmark::kMicrosecond);
} // namespace

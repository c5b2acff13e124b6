// The skeletal-animation runtime's frame from scripts beside its native transcription, on the
// same data in one run: world transforms of 60 bones with 2 reach constraints, the world
// vertices of 30 quads and a 200-vertex mesh weighted over 2 bones per vertex, and the hit
// bounds of 3 polygons with their box. One script invoke and one native iteration each run
// 1,000 frames; both report frames, bones and vertices per second. The script benchmark also
// reports whether one frame of a new rig gives the native checksum to the last bit
// ("checksum_matches"), which shows that both sides compute the same values.

#include <cstdlib>

#include <benchmark/benchmark.h>
#include <mono/metadata/object.h>

#include "Benchmarks/RigFrameNative.h"
#include "Benchmarks/ScriptLoopSupport.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"

namespace
{
constexpr int64_t kFramesPerPass = 1000;

void FrameCounters(benchmark::State& state)
{
    const auto rate = [&](double perFrame)
    { return benchmark::Counter(perFrame * kFramesPerPass, benchmark::Counter::kIsIterationInvariantRate); };
    state.counters["frames_per_second"] = rate(1);
    state.counters["bones_per_second"] = rate(RigFrameNative::kBoneCount);
    state.counters["vertices_per_second"] = rate(RigFrameNative::kVerticesPerFrame);
}

// The runtime starts once per process.
MonoClass* RigLoops()
{
    static MonoClass* const loops = []
    {
        StartSceneRuntime(&InstallMonoManagerClass);
        if (!StartRuntimeWithScriptHost(VEXEL_RIG_BENCHMARK_DATA))
            abort();
        MonoClass* found = GetMonoManager().FindClass("RigBenchmarks", "RigFrameLoops");
        if (found == nullptr)
            abort();
        return found;
    }();
    return loops;
}

double ScriptChecksum()
{
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(ScriptLoopMethod(RigLoops(), "FirstFrameChecksum", 0), nullptr,
                                             nullptr, &exception);
    if (exception != nullptr)
        abort();
    return *static_cast<double*>(mono_object_unbox(result));
}

void ScriptRigFrames(benchmark::State& state)
{
    MonoMethod* pass = ScriptLoopMethod(RigLoops(), "Frames", 0);
    InvokeScriptLoop(pass, nullptr);
    for (auto _ : state)
        InvokeScriptLoop(pass, nullptr);
    FrameCounters(state);
    RigFrameNative native;
    native.Frame();
    state.counters["checksum_matches"] = ScriptChecksum() == native.Checksum() ? 1 : 0;
}
BENCHMARK(ScriptRigFrames)->Unit(benchmark::kMicrosecond);

void NativeRigFrames(benchmark::State& state)
{
    RigFrameNative native;
    for (auto _ : state)
    {
        for (int64_t i = 0; i < kFramesPerPass; ++i)
            native.Frame();
        benchmark::DoNotOptimize(native.maxX);
        benchmark::ClobberMemory();
    }
    FrameCounters(state);
}
BENCHMARK(NativeRigFrames)->Unit(benchmark::kMicrosecond);
} // namespace

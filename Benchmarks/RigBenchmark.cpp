// The skeletal-animation runtime's frame from scripts beside its native transcription, on the
// same data in one run: world transforms of 60 bones with 2 reach constraints, the world
// vertices of 30 quads and a 200-vertex mesh weighted over 2 bones per vertex, and the hit
// bounds of 3 polygons with their box. One script invoke and one native iteration each run
// 1,000 frames; both report frames, bones and vertices per second. The script benchmark also
// reports whether one frame of a new rig gives the native checksum to the last bit
// ("checksum_matches"), which shows that both sides compute the same values.
//
// Animation.Pose of 150 bezier curve tracks of 40 keys on the same 60 bones beside its native
// transcription, 1,000 poses a pass, with the same checksum comparison over 500 poses of a new
// rig. Then animation state frames (Advance and PoseSkeleton) of that animation: 1, 2 and 4
// looping tracks, and one track in the middle of a crossfade, which poses two animations.
//
// A generated skeleton file of 1.2 MB (100 bones, 60 slots, 40 motions) read by the JSON
// reader alone and loaded whole, one pass an iteration, side by side: the load's time over
// the reader's is its ratio.

#include <cstdlib>

#include <benchmark/benchmark.h>
#include <mono/metadata/object.h>

#include "Benchmarks/RigAnimationNative.h"
#include "Benchmarks/RigFrameNative.h"
#include "Benchmarks/ScriptLoopSupport.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/Testing/ScriptHostStartup.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"

namespace
{
constexpr const EngineSubsystem* kRigBenchmarkRows[] = {&kScriptingRuntimeSubsystem};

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
MonoClass* RigLoopClass(const char* name)
{
    static const bool started = []
    {
        return StartScriptHost(
            {.rows = kRigBenchmarkRows, .frameManagers = false, .dataFolder = VEXEL_RIG_BENCHMARK_DATA});
    }();
    if (!started)
        abort();
    MonoClass* found = GetMonoManager().FindClass("RigBenchmarks", name);
    if (found == nullptr)
        abort();
    return found;
}

MonoClass* RigLoops()
{
    static MonoClass* const loops = RigLoopClass("RigFrameLoops");
    return loops;
}

MonoClass* SkeletonTextLoops()
{
    static MonoClass* const loops = RigLoopClass("SkeletonTextLoops");
    return loops;
}

MonoClass* AnimationLoops()
{
    static MonoClass* const loops = RigLoopClass("AnimationLoops");
    return loops;
}

constexpr int kChecksumPoses = 500;

double InvokeForDouble(MonoMethod* method, void** arguments)
{
    MonoObject* exception = nullptr;
    MonoObject* result = InvokeScriptingMethod(method, nullptr, arguments, &exception);
    if (exception != nullptr)
        abort();
    return *static_cast<double*>(ScriptingObjectUnbox(result));
}

void PoseCounters(benchmark::State& state)
{
    state.counters["poses_per_second"] =
        benchmark::Counter(kFramesPerPass, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["tracks_per_second"] =
        benchmark::Counter(double(kFramesPerPass) * RigAnimationNative::kTrackCount,
                           benchmark::Counter::kIsIterationInvariantRate);
}

double ScriptChecksum()
{
    MonoObject* exception = nullptr;
    MonoObject* result = InvokeScriptingMethod(ScriptLoopMethod(RigLoops(), "FirstFrameChecksum", 0), nullptr,
                                               nullptr, &exception);
    if (exception != nullptr)
        abort();
    return *static_cast<double*>(ScriptingObjectUnbox(result));
}

// One warm-up pass, then the timed passes.
void TimeScriptPasses(benchmark::State& state, MonoClass* loops, const char* name)
{
    MonoMethod* pass = ScriptLoopMethod(loops, name, 0);
    InvokeScriptLoop(pass, nullptr);
    for (auto _ : state)
        InvokeScriptLoop(pass, nullptr);
}

void ScriptRigFrames(benchmark::State& state)
{
    TimeScriptPasses(state, RigLoops(), "Frames");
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

void ScriptAnimationPoses(benchmark::State& state)
{
    TimeScriptPasses(state, AnimationLoops(), "Poses");
    PoseCounters(state);
    int poses = kChecksumPoses;
    void* arguments[] = {&poses};
    RigAnimationNative native;
    for (int frame = 0; frame < kChecksumPoses; ++frame)
        native.PoseFrame(frame);
    const double script = InvokeForDouble(ScriptLoopMethod(AnimationLoops(), "PoseChecksum", 1), arguments);
    state.counters["checksum_matches"] = script == native.Checksum() ? 1 : 0;
}
BENCHMARK(ScriptAnimationPoses)->Unit(benchmark::kMicrosecond);

void NativeAnimationPoses(benchmark::State& state)
{
    RigAnimationNative native;
    int frame = 0;
    for (auto _ : state)
    {
        for (int64_t i = 0; i < kFramesPerPass; ++i)
            native.PoseFrame(frame++);
        benchmark::DoNotOptimize(native.bones[0].angle);
        benchmark::ClobberMemory();
    }
    PoseCounters(state);
}
BENCHMARK(NativeAnimationPoses)->Unit(benchmark::kMicrosecond);

void RunStateFrames(benchmark::State& state, int trackCount, bool crossfade)
{
    void* arguments[] = {&trackCount, &crossfade};
    InvokeScriptLoop(ScriptLoopMethod(AnimationLoops(), "StartState", 2), arguments);
    TimeScriptPasses(state, AnimationLoops(), "StateFrames");
    state.counters["frames_per_second"] =
        benchmark::Counter(kFramesPerPass, benchmark::Counter::kIsIterationInvariantRate);
}

void ScriptStateFrames(benchmark::State& state)
{
    RunStateFrames(state, static_cast<int>(state.range(0)), false);
}
BENCHMARK(ScriptStateFrames)->ArgName("tracks")->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

void ScriptCrossfadeFrames(benchmark::State& state)
{
    RunStateFrames(state, 1, true);
}
BENCHMARK(ScriptCrossfadeFrames)->Unit(benchmark::kMicrosecond);

void SkeletonTextBytes(benchmark::State& state)
{
    const double bytes = InvokeForDouble(ScriptLoopMethod(SkeletonTextLoops(), "TextLength", 0), nullptr);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

void ScriptSkeletonTextRead(benchmark::State& state)
{
    TimeScriptPasses(state, SkeletonTextLoops(), "ReadPass");
    SkeletonTextBytes(state);
}
BENCHMARK(ScriptSkeletonTextRead)->Unit(benchmark::kMillisecond);

void ScriptSkeletonFileLoad(benchmark::State& state)
{
    TimeScriptPasses(state, SkeletonTextLoops(), "LoadPass");
    SkeletonTextBytes(state);
}
BENCHMARK(ScriptSkeletonFileLoad)->Unit(benchmark::kMillisecond);
} // namespace

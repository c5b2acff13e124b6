// The kit's per-frame cost of idle widgets: frames of the player loop's script points with a
// panel of 200 widgets that nothing changes (plain, or anchored to a frame widget), beside the same frames
// with the panel switched off (the empty frame: the event camera and the host's own work), in alternating
// blocks of one run. Reported as "ratio" (idle frame over empty frame) and "idle_widget_us", the extra time
// of one idle widget in one frame (goal: at most 0.5 us).

#include <chrono>
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "Benchmarks/ScriptLoopSupport.h"
#include "Benchmarks/UIKitBenchmarkRuntime.h"
#include "Runtime/Core/Objects/Named/NamedClasses.h"
#include "Runtime/Mono/Testing/ScriptFramePump.h"

namespace
{
constexpr int kFramesPerBlock = 20;
// Frames after a switch that are not timed: objects that wake up settle in them.
constexpr int kSettleFrames = 3;

constexpr const EngineSubsystem* kRows[] = {
    &kGraphicsSceneSubsystem,    &kCameraSubsystem,        &kRenderPathsSubsystem, &kPlayerManagersSubsystem,
    &kScriptingRuntimeSubsystem, &kScriptClassesSubsystem, &kNamedObjectsSubsystem};

void (*const kBindings[])() = {&AddCoreScriptBindings, &AddGraphicsScriptBindings, &AddUIKitBenchmarkScreen};

ScriptingClassPtr FrameLoops(int widgets, int kind)
{
    static ScriptingClassPtr loops = StartUIKitBenchmarkHost(
        {.rows = kRows, .createManagers = &CreateUIKitBenchmarkScreenManagers, .bindings = kBindings},
        "UIKitFrameLoops");
    void* arguments[] = {&widgets, &kind};
    InvokeScriptLoop(ScriptLoopMethod(loops, "Setup", 2), arguments);
    return loops;
}

// Switches the panel, lets it settle, then times a block of frames.
double Block(MonoMethod* setShown, int kind, bool shown)
{
    MonoBoolean value = shown ? 1 : 0;
    void* arguments[] = {&kind, &value};
    InvokeScriptLoop(setShown, arguments);
    for (int i = 0; i < kSettleFrames; ++i)
        PumpScriptFrame();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFramesPerBlock; ++i)
        PumpScriptFrame();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_IdleWidgetFrame(benchmark::State& state)
{
    const int widgets = static_cast<int>(state.range(0));
    int kind = static_cast<int>(state.range(1));
    MonoMethod* setShown = ScriptLoopMethod(FrameLoops(widgets, kind), "SetShown", 2);
    // Warm-up: the widgets start and join their panel, and every path is compiled.
    Block(setShown, kind, true);
    Block(setShown, kind, false);
    double idle = 0.0, empty = 0.0;
    for (auto _ : state)
    {
        idle += Block(setShown, kind, true);
        empty += Block(setShown, kind, false);
    }
    const double frames = static_cast<double>(state.iterations()) * kFramesPerBlock;
    state.counters["ratio"] = idle / empty;
    state.counters["idle_frame_us"] = idle * 1e6 / frames;
    state.counters["empty_frame_us"] = empty * 1e6 / frames;
    state.counters["idle_widget_us"] = (idle - empty) * 1e6 / (frames * widgets);
}
// Plain widgets, then widgets anchored to a frame widget on all four sides.
BENCHMARK(BM_IdleWidgetFrame)->Args({200, 0})->Args({200, 1})->UseRealTime();
} // namespace

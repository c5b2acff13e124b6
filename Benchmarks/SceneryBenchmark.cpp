// The battle scenery's frame cost in fast mode: the hanging drifters, the four texture
// scrollers, the streaks and the builder's recycling coroutines against as many empty
// behaviours, side by side in one run, each pass 600 engine frames of the script points at 60
// frames per second. The ratio of the two times is the figure; the scenery's pass also reports
// the managed bytes a frame leaves.
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "Benchmarks/ScriptLoopSupport.h"
#include "Runtime/Graphics/Camera/Testing/GraphicsScriptHost.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/Testing/ScriptFramePump.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"

namespace
{
const ScriptingClassCalls kLoops("GameBenchmarks.SceneryFrameLoops");
const ScriptingClassCalls kInput("VexelEngine.Input");
// This host has no input manager: no key ever goes down (the stage director asks every frame).
const ScriptingInternalCall kFrameCalls[] = {
    kLoops.Call("StepFrame", [] { PumpScriptFrame(); }),
    kInput.Call("GetKeyDownInt", [](int32_t) -> MonoBoolean { return false; }),
};

void (*const kBindings[])() = {&AddCoreScriptBindings, &AddGraphicsScriptBindings};

// The runtime starts once per process.
MonoClass* Loops()
{
    static MonoClass* const loops = []
    {
        if (!StartGraphicsScriptHost(
                {.bindings = kBindings, .standIns = kFrameCalls, .dataFolder = VEXEL_SCENERY_BENCHMARK_DATA}))
            abort();
        SetScriptFrameRate(60);
        MonoClass* found = GetMonoManager().FindClass("GameBenchmarks", "SceneryFrameLoops");
        if (found == nullptr)
            abort();
        InvokeScriptLoop(ScriptLoopMethod(found, "Setup", 0), nullptr);
        return found;
    }();
    return loops;
}

void Frames(benchmark::State& state, bool scenery)
{
    MonoBoolean selected = scenery;
    void* arguments[] = {&selected};
    InvokeScriptLoop(ScriptLoopMethod(Loops(), "Select", 1), arguments);
    MonoMethod* pass = ScriptLoopMethod(Loops(), "Pass", 0);
    for (auto _ : state)
        InvokeScriptLoop(pass, nullptr);
    if (scenery)
    {
        MonoObject* exception = nullptr;
        MonoObject* bytes = InvokeScriptingMethod(ScriptLoopMethod(Loops(), "BytesPerFrame", 0), nullptr,
                                                  nullptr, &exception);
        if (exception != nullptr || bytes == nullptr)
            abort();
        state.counters["bytes_per_frame"] = *static_cast<double*>(ScriptingObjectUnbox(bytes));
    }
}

void BM_SceneryFrames(benchmark::State& state)
{
    Frames(state, true);
}

void BM_EmptySceneryFrames(benchmark::State& state)
{
    Frames(state, false);
}

BENCHMARK(BM_SceneryFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptySceneryFrames)->Unit(benchmark::kMillisecond);
} // namespace

// The game actors' frame cost: 45 walking monsters and the character (skeletons excluded)
// against as many empty behaviours, side by side in one run, each pass 600 engine frames of
// the script points at 60 frames per second. The ratio of the two times is the figure; the
// actors' pass also reports the managed bytes a frame leaves.
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "Benchmarks/ScriptLoopSupport.h"
#include "Runtime/Core/Objects/Named/NamedClasses.h"
#include "Runtime/Graphics/Camera/GraphicsClasses.h"
#include "Runtime/Graphics/Camera/RenderPaths/RenderPathsClasses.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Scene/GraphicsSceneClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/Testing/ScriptFramePump.h"
#include "Runtime/Mono/Testing/ScriptHostStartup.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"

namespace
{
const ScriptingClassCalls kLoops("GameBenchmarks.ActorFrameLoops");
const ScriptingClassCalls kInput("VexelEngine.Input");
// This host has no input manager: no key ever goes down (the stage director asks every frame).
const ScriptingInternalCall kFrameCalls[] = {
    kLoops.Call("StepFrame", [] { PumpScriptFrame(); }),
    kInput.Call("GetKeyDownInt", [](int32_t) -> MonoBoolean { return false; }),
};

constexpr const EngineSubsystem* kRows[] = {&kNamedObjectsSubsystem,     &kGraphicsSceneSubsystem,
                                            &kCameraSubsystem,           &kRenderPathsSubsystem,
                                            &kMeshesSubsystem,           &kPlayerManagersSubsystem,
                                            &kScriptingRuntimeSubsystem, &kScriptClassesSubsystem};
void (*const kBindings[])() = {&AddCoreScriptBindings};

// The runtime starts once per process.
MonoClass* Loops()
{
    static MonoClass* const loops = []
    {
        if (!StartScriptHost({.rows = kRows,
                              .bindings = kBindings,
                              .standIns = kFrameCalls,
                              .dataFolder = VEXEL_GAME_ACTOR_BENCHMARK_DATA}))
            abort();
        SetScriptFrameRate(60);
        MonoClass* found = GetMonoManager().FindClass("GameBenchmarks", "ActorFrameLoops");
        if (found == nullptr)
            abort();
        InvokeScriptLoop(ScriptLoopMethod(found, "Setup", 0), nullptr);
        return found;
    }();
    return loops;
}

void Frames(benchmark::State& state, bool actors)
{
    MonoBoolean selected = actors;
    void* arguments[] = {&selected};
    InvokeScriptLoop(ScriptLoopMethod(Loops(), "Select", 1), arguments);
    MonoMethod* pass = ScriptLoopMethod(Loops(), "Pass", 0);
    for (auto _ : state)
        InvokeScriptLoop(pass, nullptr);
    if (actors)
    {
        MonoObject* exception = nullptr;
        MonoObject* bytes = InvokeScriptingMethod(ScriptLoopMethod(Loops(), "BytesPerFrame", 0), nullptr,
                                                  nullptr, &exception);
        if (exception != nullptr || bytes == nullptr)
            abort();
        state.counters["bytes_per_frame"] = *static_cast<double*>(ScriptingObjectUnbox(bytes));
    }
}

void BM_ActorFrames(benchmark::State& state)
{
    Frames(state, true);
}

void BM_EmptyBehaviourFrames(benchmark::State& state)
{
    Frames(state, false);
}

BENCHMARK(BM_ActorFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptyBehaviourFrames)->Unit(benchmark::kMillisecond);
} // namespace

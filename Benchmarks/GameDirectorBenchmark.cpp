// The stage director's own work per battle frame (its Update, the touch routine with its
// window, the spawn routines and the chain, the wave timer and the extra spawn; the spawned
// monsters and the ray cast cut short) against an empty Update and the same routine steps with
// empty bodies (one routine a frame started by the last, a chain at the spawns' pace), side by
// side in one run: each pass is 600 engine frames at 60 frames per second with a touch
// beginning every sixth frame. Goal: the director's pass at most 2x the
// peer's, and at most 512 managed bytes left per frame (the touch routine is a new routine
// object every frame).
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "Benchmarks/ScriptLoopSupport.h"
#include "Runtime/Core/Objects/Named/NamedClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/Testing/ScriptFramePump.h"
#include "Runtime/Mono/Testing/ScriptHostStartup.h"
#include "Runtime/Platform/Device/TouchSlots.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"

namespace
{
constexpr int32_t kTouchBegan = 0;
bool g_Touching = false;

const ScriptingClassCalls kLoops("GameBenchmarks.DirectorFrameLoops");
const ScriptingClassCalls kInput("VexelEngine.Input");
// This host has no input manager: the frame's one touch, when there is one, begins at the
// screen's centre; no key ever goes down.
const ScriptingInternalCall kFrameCalls[] = {
    kLoops.Call("StepFrame",
                [](MonoBoolean touch)
                {
                    g_Touching = touch != 0;
                    PumpScriptFrame();
                }),
    kInput.Call("GetKeyDownInt", [](int32_t) -> MonoBoolean { return false; }),
    kInput.Call("get_touchCount", [] { return int32_t(g_Touching ? 1 : 0); }),
    kInput.Call("INTERNAL_CALL_GetTouch",
                [](int32_t, Touch* touch)
                {
                    *touch = Touch{};
                    touch->position = Vector2f(568, 320);
                    touch->tapCount = 1;
                    touch->phase = kTouchBegan;
                }),
};

constexpr const EngineSubsystem* kRows[] = {&kNamedObjectsSubsystem, &kPlayerManagersSubsystem,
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
                              .dataFolder = VEXEL_GAME_DIRECTOR_BENCHMARK_DATA}))
            abort();
        SetScriptFrameRate(60);
        MonoClass* found = GetMonoManager().FindClass("GameBenchmarks", "DirectorFrameLoops");
        if (found == nullptr)
            abort();
        return found;
    }();
    return loops;
}

double CallDouble(const char* name)
{
    MonoObject* exception = nullptr;
    MonoObject* value =
        InvokeScriptingMethod(ScriptLoopMethod(Loops(), name, 0), nullptr, nullptr, &exception);
    if (exception != nullptr || value == nullptr)
        abort();
    return *static_cast<double*>(ScriptingObjectUnbox(value));
}

void Frames(benchmark::State& state, bool director)
{
    MonoBoolean selected = director;
    void* arguments[] = {&selected};
    InvokeScriptLoop(ScriptLoopMethod(Loops(), "Select", 1), arguments);
    MonoMethod* pass = ScriptLoopMethod(Loops(), "Pass", 0);
    for (auto _ : state)
        InvokeScriptLoop(pass, nullptr);
    state.counters["bytes_per_frame"] = CallDouble("BytesPerFrame");
    if (director)
    {
        MonoObject* exception = nullptr;
        MonoObject* spawns =
            InvokeScriptingMethod(ScriptLoopMethod(Loops(), "Spawns", 0), nullptr, nullptr, &exception);
        if (exception != nullptr || spawns == nullptr)
            abort();
        state.counters["spawns"] = *static_cast<int32_t*>(ScriptingObjectUnbox(spawns));
        state.counters["goal_bytes_per_frame"] = 512;
    }
}

void BM_DirectorBattleFrames(benchmark::State& state)
{
    Frames(state, true);
}

void BM_EmptyRoutineFrames(benchmark::State& state)
{
    Frames(state, false);
}

BENCHMARK(BM_DirectorBattleFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptyRoutineFrames)->Unit(benchmark::kMillisecond);
} // namespace

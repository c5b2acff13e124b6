// The battle's UI effects' frame cost: 10 damage texts, 10 gold-gain texts and 45 monster
// gauges animating through the UI kit, against plain behaviours moving the same number of
// transforms the same way, side by side in one run, each pass 600 engine frames at 60 frames
// per second. The ratio of the two times is the figure. Then the battle's HUD, skill bar and
// status panel (combo moving, marker and gold counter running) against as many empty Updates.
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "Benchmarks/ScriptLoopSupport.h"
#include "Runtime/Core/Testing/ManualClock.h"
#include "Runtime/Graphics/Camera/Testing/GraphicsScriptHost.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/Testing/ScriptFramePump.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"
#include "Runtime/Scripting/PlayerBindings/PlayerBindings.h"

namespace
{
const ScriptingClassCalls kLoops("GameBenchmarks.ScreenEffectLoops");
// Real time moves one frame a step with game time, so the kit's tweens run.
ManualClock& Clock()
{
    static ManualClock clock;
    return clock;
}

void Step()
{
    Clock().Advance(1.0 / 60);
    PumpScriptFrame();
}

const ScriptingInternalCall kFrameCalls[] = {kLoops.Call("StepFrame", [] { Step(); })};

void (*const kBindings[])() = {&AddCoreScriptBindings, &AddGraphicsScriptBindings, &AddPlayerScriptBindings};

// The runtime starts once per process.
MonoClass* Loops()
{
    static MonoClass* const loops = []
    {
        Clock();
        if (!StartGraphicsScriptHost({.bindings = kBindings,
                                      .standIns = kFrameCalls,
                                      .dataFolder = VEXEL_SCREEN_EFFECT_BENCHMARK_DATA}))
            abort();
        SetScriptFrameRate(0);
        Step();
        Step();
        MonoClass* found = GetMonoManager().FindClass("GameBenchmarks", "ScreenEffectLoops");
        if (found == nullptr)
            abort();
        InvokeScriptLoop(ScriptLoopMethod(found, "Setup", 0), nullptr);
        return found;
    }();
    return loops;
}

void Frames(benchmark::State& state, bool effects)
{
    MonoBoolean selected = effects;
    void* arguments[] = {&selected};
    InvokeScriptLoop(ScriptLoopMethod(Loops(), "Select", 1), arguments);
    MonoMethod* pass = ScriptLoopMethod(Loops(), "Pass", 0);
    for (auto _ : state)
        InvokeScriptLoop(pass, nullptr);
}

void BM_ScreenEffectFrames(benchmark::State& state)
{
    Frames(state, true);
}

void BM_PlainMoverFrames(benchmark::State& state)
{
    Frames(state, false);
}

void BattleScreenFrames(benchmark::State& state, bool screens)
{
    // The runtime first: the effects' loops start it.
    Loops();
    MonoClass* loops = GetMonoManager().FindClass("GameBenchmarks", "BattleScreenLoops");
    if (loops == nullptr)
        abort();
    MonoBoolean selected = screens;
    void* arguments[] = {&selected};
    InvokeScriptLoop(ScriptLoopMethod(loops, "Select", 1), arguments);
    MonoMethod* pass = ScriptLoopMethod(loops, "Pass", 0);
    for (auto _ : state)
        InvokeScriptLoop(pass, nullptr);
}

void BM_BattleScreenFrames(benchmark::State& state)
{
    BattleScreenFrames(state, true);
}

void BM_EmptyUpdateFrames(benchmark::State& state)
{
    BattleScreenFrames(state, false);
}

BENCHMARK(BM_ScreenEffectFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainMoverFrames)->Unit(benchmark::kMillisecond);
// After the effects' rows: the screens' set-up puts the effects to sleep.
BENCHMARK(BM_BattleScreenFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptyUpdateFrames)->Unit(benchmark::kMillisecond);
} // namespace


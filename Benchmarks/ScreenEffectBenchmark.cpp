// The battle's UI effects' frame cost: 10 damage texts, 10 gold-gain texts and 45 monster
// gauges animating through the UI kit, against plain behaviours moving the same number of
// transforms the same way, side by side in one run, each pass 600 engine frames at 60 frames
// per second. The ratio of the two times is the figure.
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "Benchmarks/ScriptLoopSupport.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Named/NamedClasses.h"
#include "Runtime/Core/Objects/Named/TagsAndLayers.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/ManualClock.h"
#include "Runtime/Graphics/Camera/GraphicsClasses.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Scene/GraphicsSceneClasses.h"
#include "Runtime/Graphics/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderAssetClasses.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Textures/ScreenManager.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/Testing/ScriptFramePump.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"
#include "Runtime/Scripting/PlayerBindings/PlayerBindings.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"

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

void InstallClasses()
{
    InstallNamedClasses();
    InstallGraphicsSceneClasses();
    InstallGraphicsClasses();
    InstallMeshClasses();
    InstallTextureClasses();
    InstallShaderAssetClasses();
    InstallPlayerManagerClasses();
    InstallMonoManagerClass();
    InstallScriptClasses();
}

// The runtime starts once per process.
MonoClass* Loops()
{
    static MonoClass* const loops = []
    {
        Clock();
        StartSceneRuntime(&InstallClasses);
        if (!CreateScriptFrameManagers(true))
            abort();
        auto* mapper = static_cast<ScriptMapper*>(
            CreateObjectOfClass(ClassID::ScriptMapper, 0, kMemShader, kCreateObjectDefault));
        SetManagerPtrInContext(kScriptMapperIndex, mapper);
        CreateScreenManager();
        CreateBuiltinResourceTables();
        ShaderKit::CreateGlobalPropertySheet();
        AddCoreScriptBindings();
        AddGraphicsScriptBindings();
        AddPlayerScriptBindings();
        AddScriptingInternalCalls(kFrameCalls);
        if (!StartRuntimeWithScriptHost(VEXEL_SCREEN_EFFECT_BENCHMARK_DATA))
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

BENCHMARK(BM_ScreenEffectFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainMoverFrames)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();

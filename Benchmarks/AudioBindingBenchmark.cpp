// A source's volume read and written back from a script (AudioSource.volume get and set)
// beside a bare internal call that takes one object, in the same run (goal: at most 2 x).
// Each script pass runs 1000 iterations, reported per iteration as "time_per_op".

#include <cstdlib>

#include <benchmark/benchmark.h>

#include "Benchmarks/ScriptLoopSupport.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Testing/ScriptHostStartup.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Scripting/AudioBindings/AudioBindings.h"

namespace
{
// RunScriptPasses gets this as the number of operations behind one pass, so it must equal the loop
// count in the scripts for the time per operation to be true.
constexpr int32_t kOpsPerPass = 1000;

const ScriptingClassCalls kLoops("VexelBenchmarks.AudioLoops");

const ScriptingInternalCall kBareCalls[] = {
    kLoops.Call("BareObjectCall", [](ScriptingObjectPtr) { return 1.0f; }),
};

constexpr const EngineSubsystem* kBenchmarkRows[] = {&kAudioSubsystem, &kScriptingRuntimeSubsystem};

// The runtime starts once per process: both benchmarks share it and the source.
ScriptingClassPtr AudioLoops()
{
    static ScriptingClassPtr loops = []
    {
        void (*const bindings[])() = {&AddAudioScriptBindings};
        if (!StartScriptHost({.rows = kBenchmarkRows,
                              .frameManagers = false,
                              .bindings = bindings,
                              .standIns = kBareCalls,
                              .dataFolder = VEXEL_BENCHMARK_DATA,
                              .scriptsAssembly = "BenchmarkScripts.dll"}))
            abort();
        ScriptingClassPtr found = GetMonoManager().FindClass("VexelBenchmarks", "AudioLoops");
        if (found == nullptr)
            abort();
        // The pull-mode flag is set before InitializeAudioSystem, the call that brings the audio
        // system up. A failure there aborts, so no benchmark runs without sound.
        auto* manager = static_cast<AudioManager*>(
            CreateObjectOfClass(ClassID::AudioManager, 0, kMemBaseObject, kCreateObjectDefault));
        manager->Reset();
        manager->SetExtraInitFlags(vexel::kit::kInitPullMode);
        SetManagerPtrInContext(kAudioManagerIndex, manager);
        if (!manager->InitializeAudioSystem())
            abort();
        // Static because the source made below is still used by script passes long after this
        // initialiser has returned.
        static SceneBuilder scene;
        auto& source =
            scene.AddComponent<AudioSource>(scene.CreateGameObject("Speaker"), ClassID::AudioSource);
        // Mono takes a reference-type argument as the object pointer itself, so the wrapper goes
        // straight into the array. Setup is looked up with a parameter count of 1 to match.
        void* arguments[] = {Scripting::GetManagedWrapper(&source)};
        InvokeScriptLoop(ScriptLoopMethod(found, "Setup", 1), arguments);
        return found;
    }();
    return loops;
}

// The pass name is the script method to run. Whichever benchmark comes first pays for the start-up
// inside AudioLoops, before its passes begin.
void ScriptPass(benchmark::State& state, const char* passName)
{
    RunScriptPasses(state, ScriptLoopMethod(AudioLoops(), passName, 0), kOpsPerPass);
}
// The second macro argument is just the label in the report; the string after it reaches
// ScriptPass as the method name.
BENCHMARK_CAPTURE(ScriptPass, BareObjectCall, "BareCalls");
BENCHMARK_CAPTURE(ScriptPass, AudioSourceVolumeGetAndSet, "VolumeGetsAndSets");
} // namespace

// A script filter's block of 1,024 stereo frames (copy into the scratch array, the script
// call, copy back) beside the bare call of the same script method on an array of the same
// length, in the same run (goal: at most 2 x).

#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/Kit/DSP.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Mono/Testing/ScriptHostStartup.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Scripting/ScriptClasses/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptClasses/MonoScript.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"

namespace
{
// Times one block through a script filter's DSP and, as the baseline, the same script method
// invoked directly. Rig() builds the script host, the audio manager and an object carrying the
// filter on its first call, then hands both benchmarks the same three pointers. Each benchmark
// calls Rig() ahead of its loop, so start-up stays out of the figures. A set-up step that is
// checked and fails aborts the process, so no numbers are reported from a half-built rig.
constexpr unsigned int kFrames = 1024;
constexpr int kChannels = 2;

constexpr const EngineSubsystem* kBenchmarkRows[] = {&kAudioSubsystem, &kScriptingRuntimeSubsystem,
                                                     &kScriptClassesSubsystem};

// Borrowed pointers: the rig frees none of them. Rig() aborts when dsp or method is null, so the
// benchmarks use both unchecked.
struct FilterRig
{
    MonoBehaviour* behaviour = nullptr;
    vexel::kit::DSP* dsp = nullptr;
    ScriptingMethodPtr method = nullptr;
};

// The runtime starts once per process: both benchmarks share it and the filter.
FilterRig& Rig()
{
    // The lambda runs on the first call only. Google Benchmark may enter a benchmark function
    // several times while it settles the iteration count, and those later entries get the finished
    // rig.
    static FilterRig rig = []
    {
        if (!StartScriptHost({.rows = kBenchmarkRows,
                              .frameManagers = false,
                              .dataFolder = VEXEL_BENCHMARK_DATA,
                              .scriptsAssembly = "BenchmarkScripts.dll"}))
            abort();
        ScriptingClassPtr klass = GetMonoManager().FindClass("VexelBenchmarks", "HalvingFilter");
        if (klass == nullptr)
            abort();
        auto* manager = static_cast<AudioManager*>(
            CreateObjectOfClass(ClassID::AudioManager, 0, kMemBaseObject, kCreateObjectDefault));
        manager->Reset();
        // The flags have to be in place before InitializeAudioSystem starts the kit.
        manager->SetExtraInitFlags(vexel::kit::kInitPullMode);
        SetManagerPtrInContext(kAudioManagerIndex, manager);
        if (!manager->InitializeAudioSystem())
            abort();
        // Static, so that the object and its behaviour outlive this lambda; the rig keeps pointers
        // to them.
        static SceneBuilder scene;
        GameObject& object = scene.CreateGameObject("Speaker");
        scene.AddComponent<AudioSource>(object, ClassID::AudioSource);
        auto& behaviour = static_cast<MonoBehaviour&>(
            *CreateObjectOfClass(ClassID::MonoBehaviour, 0, kMemBaseObject, kCreateObjectDefault));
        scene.Adopt(behaviour);
        behaviour.Reset();
        behaviour.SetScript(CreateMonoScriptForClass(klass)->GetInstanceID());
        object.AddComponentInternal(behaviour);
        FilterRig made;
        made.behaviour = &behaviour;
        // Fetched only after the script is set and the behaviour is attached to its object; null
        // ends the process below.
        made.dsp = reinterpret_cast<vexel::kit::DSP*>(behaviour.GetExistingAudioFilterDSP());
        made.method = GetScriptingManager().GetMethodRegistry().GetMethod(klass, "OnAudioFilterRead");
        if (made.dsp == nullptr || made.method == nullptr)
            abort();
        return made;
    }();
    return rig;
}

void BM_CustomFilterBlock(benchmark::State& state)
{
    FilterRig& rig = Rig();
    std::vector<float> in(kFrames * kChannels, 1.0f);
    std::vector<float> out(in.size());
    for (auto _ : state)
    {
        // Part of the timed work: 1,024 x 2 = 2,048 floats are copied each round. The sizes match,
        // so the assignment reuses out's storage and allocates nothing.
        out = in;
        rig.dsp->Process(in.data(), out.data(), kFrames, kChannels);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_CustomFilterBlock);

void BM_MonoInvokeOnly(benchmark::State& state)
{
    FilterRig& rig = Rig();
    // One array serves every iteration, which keeps its allocation out of the timing.
    ScriptingArrayPtr array =
        NewScriptingArray(GetMonoManager().GetCommonClasses().floatSingle, kFrames * kChannels);
    ScriptingObjectPtr instance = rig.behaviour->GetInstance();
    for (auto _ : state)
    {
        // Built anew each round because the arguments are appended to it, so the baseline includes
        // packing them. Their order, array then channel count, has to match the script method's
        // parameters.
        ScriptingInvocation invocation(rig.method);
        invocation.object = instance;
        invocation.AddArray(array);
        invocation.AddInt(kChannels);
        ScriptingExceptionPtr exception = nullptr;
        invocation.Invoke(&exception);
        benchmark::DoNotOptimize(exception);
    }
}
BENCHMARK(BM_MonoInvokeOnly);
} // namespace

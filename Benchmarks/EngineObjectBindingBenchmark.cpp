// The engine-object script API's hot calls from scripts, each beside a bare internal call in
// the same run: `obj == null` on a live object, the world position of a transform five levels
// deep (get and set) and GetComponent<T> on a game object with five components, T the last.
// Each script pass runs 1000 calls, reported per call as "time_per_op"; the last benchmark
// counts the managed bytes all four loops allocate over 1000 passes.

#include <cstdlib>

#include <benchmark/benchmark.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Objects/Scene/AddComponent.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneTestClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Testing/ScriptHostStartup.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"

namespace
{
constexpr int32_t kOpsPerPass = 1000;

const ScriptingClassCalls kLoops("VexelBenchmarks.EngineObjectLoops");

const ScriptingInternalCall kBareCalls[] = {
    kLoops.Call("BareCall", [] { return int32_t{1}; }),
};

// The script classes carry the component lookups; the Light the lookups find is a recording
// test component under the Light's class ID.
constexpr const EngineSubsystem* kBenchmarkRows[] = {&kPlayerManagersSubsystem, &kScriptingRuntimeSubsystem,
                                                     &kScriptClassesSubsystem};

void InstallBenchmarkClasses()
{
    InstallTestComponentClass<ClassID::Light>(false);
}

MonoMethod* LoopMethod(ScriptingClassPtr loops, const char* name, int parameterCount)
{
    MonoMethod* method = FindScriptingClassMethod(loops, name, parameterCount);
    if (method == nullptr)
        abort();
    return method;
}

// A benchmark stops at once when a script throws.
MonoObject* Invoke(MonoMethod* method, void** arguments)
{
    MonoObject* exception = nullptr;
    MonoObject* result = InvokeScriptingMethod(method, nullptr, arguments, &exception);
    if (exception != nullptr)
        abort();
    return result;
}

// The runtime starts once per process: every benchmark shares it and the scene it builds.
ScriptingClassPtr EngineObjectLoops()
{
    static ScriptingClassPtr loops = []
    {
        void (*const bindings[])() = {&AddCoreScriptBindings};
        if (!StartScriptHost({.rows = kBenchmarkRows,
                              .installExtraClasses = &InstallBenchmarkClasses,
                              .frameManagers = false,
                              .bindings = bindings,
                              .standIns = kBareCalls,
                              .dataFolder = VEXEL_BENCHMARK_DATA,
                              .scriptsAssembly = "BenchmarkScripts.dll"}))
            abort();
        ScriptingClassPtr found = GetMonoManager().FindClass("VexelBenchmarks", "EngineObjectLoops");
        if (found == nullptr)
            abort();
        GameObject& target = CreateGameObject("Target", "Transform", "OcclusionArea", "LODGroup",
                                              "OffMeshLink", "Light", nullptr);
        void* arguments[] = {Scripting::GetManagedWrapper(&target)};
        Invoke(LoopMethod(found, "Setup", 1), arguments);
        return found;
    }();
    return loops;
}

void ScriptPass(benchmark::State& state, const char* passName)
{
    MonoMethod* pass = LoopMethod(EngineObjectLoops(), passName, 0);
    for (auto _ : state)
        Invoke(pass, nullptr);
    state.counters["time_per_op"] = benchmark::Counter(
        kOpsPerPass, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(ScriptPass, BareInternalCall, "BareCalls");
BENCHMARK_CAPTURE(ScriptPass, CompareWithNull, "NullComparisons");
BENCHMARK_CAPTURE(ScriptPass, PositionGetFiveDeep, "PositionGets");
BENCHMARK_CAPTURE(ScriptPass, PositionSetFiveDeep, "PositionSets");
BENCHMARK_CAPTURE(ScriptPass, GetComponentOfFive, "ComponentLookups");

void ScriptAllocations(benchmark::State& state)
{
    MonoMethod* loop = LoopMethod(EngineObjectLoops(), "AllocatedBytes", 1);
    int32_t passes = 1000;
    void* arguments[] = {&passes};
    int64_t bytes = 0;
    for (auto _ : state)
        bytes = *static_cast<int64_t*>(ScriptingObjectUnbox(Invoke(loop, arguments)));
    state.counters["managed_bytes_per_4e6_calls"] = static_cast<double>(bytes);
}
BENCHMARK(ScriptAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace

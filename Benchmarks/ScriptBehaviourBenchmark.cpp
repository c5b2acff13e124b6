// The update pass over script behaviours with an empty C# Update, per behaviour and frame,
// with its allocations, side by side with bare calls of the same method on the same
// instances through its unmanaged entry point.

#include <vector>

#include <benchmark/benchmark.h>

#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Scene/BehaviourManager.h"
#include "Runtime/Core/Objects/Scene/Testing/AllocationCounter.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Scripting/ScriptClasses/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"

namespace
{
constexpr int32_t kBehaviourCount = 10000;

void InstallClasses()
{
    InstallMonoManagerClass();
    InstallScriptClasses();
}

struct BehaviourWorld
{
    SceneBuilder scene;
    std::vector<MonoBehaviour*> behaviours;
};

// The runtime starts once per process: both benchmarks share the world.
BehaviourWorld& World()
{
    static BehaviourWorld* world = []
    {
        StartSceneRuntime(&InstallClasses);
        // As the player does: parameterless methods get their unmanaged entry points.
        RegisterScriptModules();
        SetBasePath(VEXEL_BENCHMARK_DATA);
        const core::string managed = VEXEL_BENCHMARK_DATA "/Managed";
        if (!InitializeScriptingRuntime({managed}, managed))
            abort();
        MonoManager* manager = static_cast<MonoManager*>(
            CreateObjectOfClass(ClassID::MonoManager, 0, kMemManager, kCreateObjectDefault));
        manager->SetAssemblyNames({kEngineAssemblyName, kEditorAssemblyName, "BenchmarkScripts.dll"});
        manager->PostLoad(0);
        MonoScript* script =
            CreateMonoScriptForClass(manager->FindClass("VexelBenchmarks", "EmptyBehaviour"));
        if (script == nullptr || script->GetScriptType() != kScriptKindBehaviour)
            abort();

        BehaviourWorld* made = new BehaviourWorld;
        for (int32_t i = 0; i < kBehaviourCount; ++i)
        {
            GameObject& gameObject = made->scene.CreateGameObject("Behaviour");
            Object* object =
                CreateObjectOfClass(ClassID::MonoBehaviour, 0, kMemBaseObject, kCreateObjectDefault);
            MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(*object);
            made->scene.Adopt(behaviour);
            behaviour.Reset();
            behaviour.SetScript(script->GetInstanceID());
            gameObject.AddComponentInternal(behaviour);
            made->behaviours.push_back(&behaviour);
        }
        return made;
    }();
    return *world;
}

void ReportPerBehaviour(benchmark::State& state, uint64_t allocations)
{
    state.SetItemsProcessed(state.iterations() * kBehaviourCount);
    // Seconds per behaviour (printed with an SI prefix: "n" is nanoseconds).
    state.counters["per_behaviour"] = benchmark::Counter(
        kBehaviourCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocations_per_frame"] =
        AllocationCountingAvailable()
            ? static_cast<double>(allocations) / static_cast<double>(state.iterations())
            : -1.0;
}

void BM_ScriptBehaviourUpdatePass(benchmark::State& state)
{
    World();
    BehaviourManager& manager = GetBehaviourManager();
    // The first pass integrates the new behaviours and runs their Start.
    manager.Update();
    const uint64_t allocationsBefore = GetAllocationCount();
    for (auto _ : state)
        manager.Update();
    ReportPerBehaviour(state, GetAllocationCount() - allocationsBefore);
}
BENCHMARK(BM_ScriptBehaviourUpdatePass)->Unit(benchmark::kMicrosecond);

void BM_BareUpdateCalls(benchmark::State& state)
{
    BehaviourWorld& world = World();
    ScriptingMethodPtr update = world.behaviours.front()->GetScriptCache()->GetMethod(kScriptUpdate);
    if (update == nullptr || update->compiledCode == nullptr)
    {
        state.SkipWithError("Update has no unmanaged entry point");
        return;
    }
    const auto call = reinterpret_cast<ScriptingCompiledCode>(update->compiledCode);
    std::vector<ScriptingObjectPtr> instances;
    for (MonoBehaviour* behaviour : world.behaviours)
        instances.push_back(behaviour->GetInstance());
    const uint64_t allocationsBefore = GetAllocationCount();
    for (auto _ : state)
    {
        for (ScriptingObjectPtr instance : instances)
        {
            MonoException* exception = nullptr;
            call(instance, &exception);
            benchmark::DoNotOptimize(exception);
        }
    }
    ReportPerBehaviour(state, GetAllocationCount() - allocationsBefore);
}
BENCHMARK(BM_BareUpdateCalls)->Unit(benchmark::kMicrosecond);
} // namespace

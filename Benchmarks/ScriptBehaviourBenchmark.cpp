// The update pass over script behaviours with an empty C# Update, per behaviour and frame,
// with its allocations, at 1,000, 10,000 and 100,000 behaviours. Each size runs side by
// side with its two peers on the same game objects: the same pass over native behaviours
// whose Update is empty (what the pass itself costs), and bare calls of the C# Update on
// the same managed instances through its unmanaged entry point (what the runtime costs).
// The figures are processor time: compare them within one run, over repetitions.

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Scene/BehaviourManager.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/Testing/ScriptHostStartup.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Scripting/ScriptClasses/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"

namespace
{
constexpr int32_t kBehaviourCounts[] = {1000, 10000, 100000};
constexpr int32_t kNativeBehaviourClassID = ClassID::Halo;

constexpr const EngineSubsystem* kScriptBehaviourBenchmarkRows[] = {&kScriptingRuntimeSubsystem,
                                                                    &kScriptClassesSubsystem};

void InstallClasses()
{
    InstallEmptyBehaviourClass<kNativeBehaviourClassID>();
}

// The runtime starts once per process; the script asset lives as long.
MonoScript& EmptyBehaviourScript()
{
    static MonoScript* script = []
    {
        // As the player does: parameterless methods get their unmanaged entry points.
        if (!StartScriptHost({.rows = kScriptBehaviourBenchmarkRows,
                              .installExtraClasses = &InstallClasses,
                              .frameManagers = false,
                              .createManagers = &RegisterScriptModules,
                              .dataFolder = VEXEL_BENCHMARK_DATA,
                              .scriptsAssembly = "BenchmarkScripts.dll"}))
            abort();
        MonoManager* manager = &GetMonoManager();
        MonoScript* made = CreateMonoScriptForClass(manager->FindClass("VexelBenchmarks", "EmptyBehaviour"));
        if (made == nullptr || made->GetScriptType() != kScriptKindBehaviour)
            abort();
        return made;
    }();
    return *script;
}

enum class PassKind
{
    kScript,
    kNative,
};

// Game objects that each carry a script behaviour and a native empty behaviour. One kind
// is enabled at a time, so the pass runs over the measured kind only.
class BehaviourWorld
{
public:
    explicit BehaviourWorld(int32_t count)
    {
        const int32_t script = EmptyBehaviourScript().GetInstanceID();
        for (int32_t i = 0; i < count; ++i)
        {
            GameObject& gameObject = m_Scene.CreateGameObject("Behaviour");
            Object* object =
                CreateObjectOfClass(ClassID::MonoBehaviour, 0, kMemBaseObject, kCreateObjectDefault);
            MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(*object);
            m_Scene.Adopt(behaviour);
            behaviour.Reset();
            behaviour.SetScript(script);
            gameObject.AddComponentInternal(behaviour);
            m_Scripts.push_back(&behaviour);
            m_Natives.push_back(&m_Scene.AddComponent<EmptyBehaviour>(gameObject, kNativeBehaviourClassID));
        }
    }

    int32_t Count() const { return static_cast<int32_t>(m_Scripts.size()); }
    const std::vector<MonoBehaviour*>& Scripts() const { return m_Scripts; }

    // Enables the kind, disables the other and runs one pass, which integrates the newly
    // added behaviours and runs the scripts' Start.
    void PrepareUpdatePass(PassKind kind)
    {
        for (MonoBehaviour* behaviour : m_Scripts)
            behaviour->SetEnabled(kind == PassKind::kScript);
        for (EmptyBehaviour* behaviour : m_Natives)
            behaviour->SetEnabled(kind == PassKind::kNative);
        GetBehaviourManager().Update();
    }

private:
    SceneBuilder m_Scene;
    std::vector<MonoBehaviour*> m_Scripts;
    std::vector<EmptyBehaviour*> m_Natives;
};

// One world at a time: a benchmark of another size replaces it.
BehaviourWorld& WorldOfCount(int32_t count)
{
    static std::unique_ptr<BehaviourWorld> world;
    if (world == nullptr || world->Count() != count)
    {
        world.reset();
        world = std::make_unique<BehaviourWorld>(count);
    }
    return *world;
}

void ReportPerBehaviour(benchmark::State& state, uint64_t allocations)
{
    const int64_t count = state.range(0);
    state.SetItemsProcessed(state.iterations() * count);
    // Processor seconds per behaviour (printed with an SI prefix: "n" is nanoseconds).
    state.counters["per_behaviour"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocations_per_frame"] =
        AllocationCountingAvailable()
            ? static_cast<double>(allocations) / static_cast<double>(state.iterations())
            : -1.0;
}

void RunUpdatePasses(benchmark::State& state, PassKind kind)
{
    WorldOfCount(static_cast<int32_t>(state.range(0))).PrepareUpdatePass(kind);
    BehaviourManager& manager = GetBehaviourManager();
    const uint64_t allocationsBefore = GetAllocationCount();
    for (auto _ : state)
        manager.Update();
    ReportPerBehaviour(state, GetAllocationCount() - allocationsBefore);
}

void BM_ScriptBehaviourUpdatePass(benchmark::State& state)
{
    RunUpdatePasses(state, PassKind::kScript);
}

void BM_NativeBehaviourUpdatePass(benchmark::State& state)
{
    RunUpdatePasses(state, PassKind::kNative);
}

void BM_BareUpdateCalls(benchmark::State& state)
{
    const BehaviourWorld& world = WorldOfCount(static_cast<int32_t>(state.range(0)));
    ScriptingMethodPtr update = world.Scripts().front()->GetScriptCache()->GetMethod(kScriptUpdate);
    if (update == nullptr || update->compiledCode == nullptr)
    {
        state.SkipWithError("Update has no unmanaged entry point");
        return;
    }
    const auto call = reinterpret_cast<ScriptingCompiledCode>(update->compiledCode);
    std::vector<ScriptingObjectPtr> instances;
    for (MonoBehaviour* behaviour : world.Scripts())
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

// Registered size by size, so that the three figures of one size come from one world.
const bool g_Registered = []
{
    for (int32_t count : kBehaviourCounts)
    {
        benchmark::RegisterBenchmark("BM_ScriptBehaviourUpdatePass", &BM_ScriptBehaviourUpdatePass)
            ->Arg(count)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_NativeBehaviourUpdatePass", &BM_NativeBehaviourUpdatePass)
            ->Arg(count)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_BareUpdateCalls", &BM_BareUpdateCalls)
            ->Arg(count)
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();
} // namespace

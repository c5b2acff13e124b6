// Coroutines of script behaviours: one resumption of a coroutine that yields null, measured
// over 10,000 of them resumed each frame by the delayed-call point, with its allocations;
// and a component lookup by script type on a game object with 8 components.

#include <benchmark/benchmark.h>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/Testing/ScriptHostStartup.h"
#include "Runtime/Player/DelayedCallManager.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Scripting/ScriptClasses/Coroutine.h"
#include "Runtime/Scripting/ScriptClasses/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"
#include "Runtime/Scripting/ScriptClasses/ScriptComponentLookup.h"

namespace
{
// Builds one shared world on first use and times two things against it. World() starts the script
// host, has one behaviour's StartMany method start the coroutines, and fills a second game object
// for the lookup. The resumption benchmark drives frames by updating time and then the delayed
// calls; the lookup benchmark reads just the second object and a type converted during setup. A
// setup check that fails aborts the process instead of letting a partial world be measured.
constexpr int32_t kCoroutineCount = 10000;
// With the Transform and the behaviour looked for, this gives 1 + 6 + 1 = 8 components.
constexpr int32_t kOtherComponentCount = 6;

constexpr const EngineSubsystem* kRows[] = {&kPlayerManagersSubsystem, &kScriptingRuntimeSubsystem,
                                            &kScriptClassesSubsystem};

// The script is set before the component is attached, so the game object receives a behaviour that
// already has its script.
MonoBehaviour& AddBehaviour(SceneBuilder& scene, GameObject& gameObject, MonoScript& script)
{
    Object* object = CreateObjectOfClass(ClassID::MonoBehaviour, 0, kMemBaseObject, kCreateObjectDefault);
    MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(*object);
    scene.Adopt(behaviour);
    behaviour.Reset();
    behaviour.SetScript(script.GetInstanceID());
    gameObject.AddComponentInternal(behaviour);
    return behaviour;
}

// Aborts when no script object comes back or its kind is not behaviour, so callers can use the
// reference unchecked.
MonoScript& Script(MonoManager& manager, const char* name)
{
    MonoScript* script = CreateMonoScriptForClass(manager.FindClass("VexelBenchmarks", name));
    if (script == nullptr || script->GetScriptType() != kScriptKindBehaviour)
        abort();
    return *script;
}

struct CoroutineWorld
{
    SceneBuilder scene;
    MonoBehaviour* yielding = nullptr;
    GameObject* lookedUp = nullptr;
    // Kept here so that the lookup loop does not also time turning a class into a type.
    ScriptingSystemTypeObjectPtr yieldingType = nullptr;
};

// The runtime starts once per process: both benchmarks share the world.
CoroutineWorld& World()
{
    // The initialiser runs on the first call only. The world is not deleted, so its scene is not
    // torn down during static destruction.
    static CoroutineWorld* world = []
    {
        if (!StartScriptHost({.rows = kRows,
                              .withTags = false,
                              .createManagers = [] { GetTimeManager().SetCaptureFramerate(60); },
                              .dataFolder = VEXEL_BENCHMARK_DATA,
                              .scriptsAssembly = "BenchmarkScripts.dll"}))
            abort();
        MonoManager* manager = &GetMonoManager();

        CoroutineWorld* made = new CoroutineWorld;
        MonoScript& yielding = Script(*manager, "YieldingBehaviour");
        made->yielding = &AddBehaviour(made->scene, made->scene.CreateGameObject("Yielding"), yielding);
        ScriptingInvocation start(made->yielding->FindMethodByName("StartMany"));
        start.object = made->yielding->GetInstance();
        start.AddInt(kCoroutineCount);
        start.InvokeDiscardingException();
        // The invocation discards a script exception, so this count is what reveals a failed
        // start: 9,999 live coroutines would abort here.
        if (GetLiveCoroutineCount() != kCoroutineCount)
            abort();

        // The Transform, six other behaviours, then the one looked for.
        made->lookedUp = &made->scene.CreateGameObject("LookedUp");
        MonoScript& empty = Script(*manager, "EmptyBehaviour");
        for (int32_t i = 0; i < kOtherComponentCount; ++i)
            AddBehaviour(made->scene, *made->lookedUp, empty);
        AddBehaviour(made->scene, *made->lookedUp, yielding);
        made->yieldingType = ScriptingClassToSystemType(yielding.GetScriptClass());
        return made;
    }();
    return *world;
}

void BM_CoroutineResumeYieldNull(benchmark::State& state)
{
    // Called for its effect: the managers fetched below need the host started.
    World();
    TimeManager& time = GetTimeManager();
    DelayedCallManager& delayedCalls = GetDelayedCallManager();
    // One frame first, so that every coroutine has been resumed once before measuring.
    time.Update();
    delayedCalls.Update(DelayedCallManager::kRunDynamicFrameRate);
    const uint64_t allocationsBefore = GetAllocationCount();
    for (auto _ : state)
    {
        // Time moves first, so that the delayed calls run in a new frame, when a coroutine that
        // yielded null is due again.
        time.Update();
        delayedCalls.Update(DelayedCallManager::kRunDynamicFrameRate);
    }
    // Read before the counters are filled in, which keeps the reporting out of the difference.
    const uint64_t allocations = GetAllocationCount() - allocationsBefore;
    // For example, 100 frames in 0.1 s are 1,000,000 items, and the inverted rate below gives 0.1
    // / 1,000,000 s, or 100 ns.
    state.SetItemsProcessed(state.iterations() * kCoroutineCount);
    // Seconds per resumption (printed with an SI prefix: "n" is nanoseconds).
    state.counters["per_resumption"] = benchmark::Counter(
        kCoroutineCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // A result of -1 marks counting as unavailable, which keeps it apart from a measured 0.
    state.counters["engine_allocations_per_resumption"] =
        AllocationCountingAvailable()
            ? static_cast<double>(allocations) / static_cast<double>(state.iterations() * kCoroutineCount)
            : -1.0;
}
BENCHMARK(BM_CoroutineResumeYieldNull)->Unit(benchmark::kMicrosecond);

void BM_GetComponentOfScriptType(benchmark::State& state)
{
    // Fetched ahead of the loop, so a first call's setup is not timed.
    CoroutineWorld& world = World();
    for (auto _ : state)
        benchmark::DoNotOptimize(GetComponentOfScriptingType(*world.lookedUp, world.yieldingType));
}
BENCHMARK(BM_GetComponentOfScriptType);
} // namespace

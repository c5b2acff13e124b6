// The liveness walk of the managed heap and the unused-asset collection with scripts, over
// 100,000 live objects: 1,000 game objects, each with its transform and a script behaviour
// whose managed array holds the wrappers of 97 text assets. The walk is measured side by
// side with a forced full collection of the same heap, which is also what stops the world
// for it; the collection is measured as the collection without scripts was (10,000 garbage
// assets made again for every run, the collection alone timed).

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <vector>

#include <benchmark/benchmark.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/mono-gc.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Loading/UnusedAssetCollection.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Testing/ScriptHostStartup.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Mono/VexelLiveness.h"
#include "Runtime/Scripting/ScriptClasses/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"

namespace
{
constexpr int32_t kHolderCount = 1000;
constexpr int32_t kAssetsPerHolder = 97;
constexpr int32_t kGarbageAssetCount = 10000;

constexpr const EngineSubsystem* kLivenessBenchmarkRows[] = {&kScriptingRuntimeSubsystem,
                                                             &kScriptClassesSubsystem};

Object* NewTextAsset()
{
    return CreateObjectOfClass(ClassID::TextAsset, 0, kMemBaseObject, kCreateObjectDefault);
}

struct HeldWorld
{
    SceneBuilder scene;
    std::vector<ScriptingObjectPtr> instances;
    MonoClass* engineObject = nullptr;
};

// The runtime starts once per process: every benchmark shares the world.
HeldWorld& World()
{
    static HeldWorld* world = []
    {
        if (!StartScriptHost({.rows = kLivenessBenchmarkRows,
                              .frameManagers = false,
                              .dataFolder = VEXEL_BENCHMARK_DATA,
                              .scriptsAssembly = "BenchmarkScripts.dll"}))
            abort();
        MonoManager* manager = &GetMonoManager();
        MonoClass* holderClass = manager->FindClass("VexelBenchmarks", "AssetHolder");
        MonoScript* script = CreateMonoScriptForClass(holderClass);
        if (script == nullptr)
            abort();
        MonoClassField* assetsField = mono_class_get_field_from_name(holderClass, "assets");

        HeldWorld* made = new HeldWorld;
        made->engineObject = manager->GetCommonClasses().engineObject;
        for (int32_t i = 0; i < kHolderCount; ++i)
        {
            GameObject& gameObject = made->scene.CreateGameObject("Holder");
            Object* object =
                CreateObjectOfClass(ClassID::MonoBehaviour, 0, kMemBaseObject, kCreateObjectDefault);
            MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(*object);
            made->scene.Adopt(behaviour);
            behaviour.Reset();
            behaviour.SetScript(script->GetInstanceID());
            gameObject.AddComponentInternal(behaviour);
            MonoArray* assets = mono_array_new(mono_domain_get(), made->engineObject, kAssetsPerHolder);
            for (int32_t a = 0; a < kAssetsPerHolder; ++a)
            {
                Object* asset = NewTextAsset();
                made->scene.Adopt(*asset);
                mono_array_setref(assets, a, Scripting::GetManagedWrapper(asset));
            }
            mono_field_set_value(behaviour.GetInstance(), assetsField, assets);
            made->instances.push_back(behaviour.GetInstance());
        }
        return made;
    }();
    return *world;
}

// The machine is shared: the walk's own processor time, not the wall clock's.
double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The processor time of the whole process, the runtime's collector threads included: on a
// shared machine the wall clock also counts the time other processes held the cores.
double ProcessSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

int QuietPrint(int, const char*, va_list)
{
    return 0;
}

void BM_ForcedFullCollection(benchmark::State& state)
{
    World();
    for (auto _ : state)
        CollectManagedHeap();
}
BENCHMARK(BM_ForcedFullCollection)->Unit(benchmark::kMillisecond);

struct WalkRun
{
    const std::vector<ScriptingObjectPtr>* roots;
    int64_t reported = 0;
    double walkSeconds = 0;
};

// The whole walk: its state, the forced collection that stops the world, the root passes;
// the passes alone are the walk_ms counter.
void BM_LivenessWalk(benchmark::State& state)
{
    HeldWorld& world = World();
    WalkRun run{&world.instances};
    for (auto _ : state)
    {
        VexelLivenessState* liveness = vexel_liveness_create(
            world.engineObject, kHolderCount * (kAssetsPerHolder + 3),
            [](const uintptr_t*, int32_t count, void* data)
            { static_cast<WalkRun*>(data)->reported += count; },
            &run);
        vexel_liveness_stop_world(
            liveness,
            [](VexelLivenessState* walked, void* data)
            {
                WalkRun& walk = *static_cast<WalkRun*>(data);
                const double start = ThreadSeconds();
                for (ScriptingObjectPtr root : *walk.roots)
                    vexel_liveness_from_root(root, walked);
                walk.walkSeconds += ThreadSeconds() - start;
            },
            &run);
        vexel_liveness_destroy(liveness);
    }
    state.counters["walk_ms"] =
        benchmark::Counter(run.walkSeconds * 1e3 / static_cast<double>(state.iterations()));
    state.counters["reported"] = static_cast<double>(run.reported / state.iterations());
}
BENCHMARK(BM_LivenessWalk)->Unit(benchmark::kMillisecond);

void BM_CollectUnusedAssetsWithScripts(benchmark::State& state)
{
    World();
    SetLogPrintHook(&QuietPrint);
    double cpuSeconds = 0;
    for (auto _ : state)
    {
        for (int32_t i = 0; i < kGarbageAssetCount; ++i)
            NewTextAsset();
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ProcessSeconds();
        CollectUnusedAssets(true);
        cpuSeconds += ProcessSeconds() - cpuStart;
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    SetLogPrintHook(nullptr);
    state.counters["live_objects"] =
        FindAllDerivedObjects(ClassID::Object, nullptr, false) + kGarbageAssetCount;
    state.counters["cpu_ms"] = benchmark::Counter(cpuSeconds * 1e3 / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_CollectUnusedAssetsWithScripts)->Unit(benchmark::kMillisecond)->UseManualTime();
} // namespace

// Adding components with their requirements: one query of the component dependency table,
// and adding a rigid body (which requires a Transform) to a fresh game object, either
// without components (the Transform is added first) or with its Transform already there.

#include <benchmark/benchmark.h>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Scene/AddComponent.h"
#include "Runtime/Core/Objects/Scene/ComponentDependencyTable.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneTestClasses.h"

namespace
{
void InstallBenchmarkClasses()
{
    InstallTestComponentClass<ClassID::Rigidbody>(false);
}

// The runtime lives for the whole program.
void EnsureRuntime()
{
    static const bool started = []
    {
        StartSceneRuntime(&InstallBenchmarkClasses);
        return true;
    }();
    (void)started;
}

double PerIteration(uint64_t count, const benchmark::State& state)
{
    return AllocationCountingAvailable()
               ? static_cast<double>(count) / static_cast<double>(state.iterations())
               : -1.0;
}

// One query: the requirement list, the conflict list and the multiple-inclusion answer of
// one class, cycling through classes with and without entries.
void BM_DependencyQuery(benchmark::State& state)
{
    EnsureRuntime();
    const int32_t classes[] = {ClassID::Rigidbody,      ClassID::BoxCollider, ClassID::HingeJoint2D,
                               ClassID::TextMesh,       ClassID::Transform,   ClassID::AudioSource,
                               ClassID::SpriteRenderer, ClassID::Camera};
    constexpr size_t kClassCount = sizeof(classes) / sizeof(classes[0]);
    FindRequiredComponentClasses(ClassID::Transform);
    size_t next = 0;
    const uint64_t allocationsBefore = GetAllocationCount();
    for (auto _ : state)
    {
        const int32_t classID = classes[next];
        next = next + 1 == kClassCount ? 0 : next + 1;
        benchmark::DoNotOptimize(FindRequiredComponentClasses(classID).size());
        benchmark::DoNotOptimize(FindConflictingComponentClasses(classID).size());
        benchmark::DoNotOptimize(AllowsMultipleComponentsOfClass(classID));
    }
    state.counters["allocations_per_query"] = PerIteration(GetAllocationCount() - allocationsBefore, state);
}
BENCHMARK(BM_DependencyQuery);

GameObject& NewGameObject(bool withTransform)
{
    auto& gameObject = *static_cast<GameObject*>(
        CreateObjectOfClass(ClassID::GameObject, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject.Reset();
    gameObject.SetName("Fresh");
    gameObject.PostLoad(kPostLoadCreatedAtRunTime);
    gameObject.Activate();
    if (withTransform)
        AddComponent(gameObject, ClassID::Transform);
    return gameObject;
}

// AddComponentWithRequirements of a rigid body; making and destroying the game object are
// outside the timed part.
void BM_AddComponentWithOneRequirement(benchmark::State& state)
{
    EnsureRuntime();
    const bool withTransform = state.range(0) != 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        GameObject& gameObject = NewGameObject(withTransform);
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            AddComponentWithRequirements(gameObject, ClassID::Rigidbody, nullptr, nullptr));
        state.PauseTiming();
        DestroyGameObjectHierarchy(gameObject);
        state.ResumeTiming();
    }
    state.SetLabel(withTransform ? "Transform present" : "Transform added first");
}
BENCHMARK(BM_AddComponentWithOneRequirement)->Arg(0)->Arg(1);
} // namespace

// The scene graph's per-frame paths: one update pass over many enabled behaviours, and
// moving the root of a hierarchy and then fetching every world matrix.

#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/Core/Objects/Scene/BehaviourManager.h"
#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"

namespace
{
constexpr int32_t kEmptyBehaviourClassID = ClassID::Halo;
constexpr int32_t kBehaviourCount = 10000;

// The runtime and the scenes live for the whole program.
SceneBuilder& Scene()
{
    // The builder is made on the first call, after the runtime it depends on has started. The
    // pointer is never deleted, so no scene teardown runs at exit.
    static SceneBuilder* scene = []
    {
        StartSceneRuntime(&InstallEmptyBehaviourClass<kEmptyBehaviourClassID>);
        return new SceneBuilder;
    }();
    return *scene;
}

void BM_BehaviourPass(benchmark::State& state)
{
    // The library may call this function several times while it settles on an iteration count. The
    // static keeps the scene at 10,000 of these behaviours instead of adding more on each call.
    static const bool built = []
    {
        for (int32_t i = 0; i < kBehaviourCount; ++i)
        {
            GameObject& gameObject = Scene().CreateGameObject("Behaviour");
            Scene().AddComponent<EmptyBehaviour>(gameObject, kEmptyBehaviourClassID).SetEnabled(true);
        }
        return true;
    }();
    (void)built;
    BehaviourManager& manager = GetBehaviourManager();
    // One untimed pass first, so work that only a first pass does stays out of both the time and
    // the allocation count.
    manager.Update();
    const uint64_t allocationsBefore = GetAllocationCount();
    for (auto _ : state)
        manager.Update();
    const uint64_t allocations = GetAllocationCount() - allocationsBefore;

    // Items are behaviours, not passes: a 1 ms pass gives 10 million items per second and 100 ns
    // per behaviour.
    state.SetItemsProcessed(state.iterations() * kBehaviourCount);
    // Seconds per behaviour (printed with an SI prefix: "n" is nanoseconds).
    state.counters["per_behaviour"] = benchmark::Counter(
        kBehaviourCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // -1 marks a build that cannot count allocations, so it is not mistaken for a true zero.
    state.counters["allocations_per_pass"] =
        AllocationCountingAvailable()
            ? static_cast<double>(allocations) / static_cast<double>(state.iterations())
            : -1.0;
}
BENCHMARK(BM_BehaviourPass);

// Appends a parent before its children, so the root is at index 0 and a later walk of the list
// reaches each parent first.
void CollectPreOrder(Transform& transform, std::vector<Transform*>& result)
{
    result.push_back(&transform);
    for (int32_t i = 0; i < transform.GetChildrenCount(); ++i)
        CollectPreOrder(*transform.GetChild(i), result);
}

// A complete binary tree of 10 levels: 1,023 transforms.
void BM_MoveRootThenFetchWorldMatrices(benchmark::State& state)
{
    static Transform& root = *Scene().CreateTree("Root", 2, 10).GetTransform();
    static const std::vector<Transform*> all = []
    {
        std::vector<Transform*> transforms;
        CollectPreOrder(root, transforms);
        // Varies the local transforms by index: i = 9 gets position (1, 2, 0), an x angle of 0.04
        // and scale 1.1.
        for (size_t i = 0; i < transforms.size(); ++i)
            transforms[i]->SetLocalTRS(
                Vector3f(1, static_cast<float>(i % 7), 0),
                EulerToQuaternion(Vector3f(0.01f * static_cast<float>(i % 5), 0.2f, 0.0f)),
                i % 3 == 0 ? Vector3f(1.1f, 1.1f, 1.1f) : Vector3f::one);
        return transforms;
    }();
    float x = 0.0f;
    Matrix4x4f matrix;
    for (auto _ : state)
    {
        // A new x each iteration makes the root's move a real change.
        x += 1.0f;
        root.SetLocalPosition(Vector3f(x, 0, 0));
        for (Transform* transform : all)
        {
            // The same matrix is overwritten for each node, so DoNotOptimize keeps every result
            // observable.
            transform->ComputeLocalToWorldMatrix(matrix);
            benchmark::DoNotOptimize(matrix);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(all.size()));
    state.counters["nodes"] = static_cast<double>(all.size());
}
BENCHMARK(BM_MoveRootThenFetchWorldMatrices)->Unit(benchmark::kMicrosecond);
} // namespace

// Instantiating a prefab of 50 game objects and 150 components (each game object: its
// Transform, a component and a behaviour that joins the update list), the clone placed in
// the world and awoken. Destroying the clone is not timed. Goal: at most 1 ms ("limit_us").

#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/Core/Objects/Cloning/CloneObject.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"

namespace
{
constexpr int kChildren = 7;
constexpr int kGrandChildren = 6;

void AddParts(SceneBuilder& scene, GameObject& gameObject)
{
    scene.AddTestComponent(gameObject, kQuietComponentClassID);
    scene.AddTestBehaviour(gameObject);
}

// 1 + 7 + 7 * 6 = 50 game objects, 3 components each.
GameObject& Prefab()
{
    static GameObject* prefab = []
    {
        StartSceneRuntime();
        auto* scene = new SceneBuilder;
        GameObject& root = scene->CreateGameObject("Prefab");
        AddParts(*scene, root);
        for (int i = 0; i < kChildren; ++i)
        {
            GameObject& child = scene->CreateGameObject("Child", root);
            AddParts(*scene, child);
            for (int j = 0; j < kGrandChildren; ++j)
                AddParts(*scene, scene->CreateGameObject("GrandChild", child));
        }
        return &root;
    }();
    return *prefab;
}

void CollectHierarchy(GameObject& gameObject, std::vector<int32_t>& ids)
{
    ids.push_back(gameObject.GetInstanceID());
    for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
        ids.push_back(gameObject.GetComponentPtrAtIndex(i)->GetInstanceID());
    Transform* transform = gameObject.GetTransform();
    for (int32_t i = 0; i < transform->GetChildrenCount(); ++i)
        CollectHierarchy(transform->GetChild(i)->GetGameObject(), ids);
}

void BM_InstantiatePrefab(benchmark::State& state)
{
    GameObject& prefab = Prefab();
    std::vector<int32_t> ids;
    ids.reserve(256);
    for (auto _ : state)
    {
        Object* clone = InstantiateObject(prefab, Vector3f(1.0f, 2.0f, 3.0f), Quaternionf::identity);
        state.PauseTiming();
        ids.clear();
        CollectHierarchy(static_cast<GameObject&>(*clone), ids);
        for (auto it = ids.rbegin(); it != ids.rend(); ++it)
            DeleteObject(FindObjectInInstanceIDMap(*it));
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(ids.size());
    state.counters["limit_us"] = 1000.0;
}
BENCHMARK(BM_InstantiatePrefab)->Unit(benchmark::kMicrosecond);
} // namespace

// A camera's light work for its visible objects, beside its floor in the same run: culling
// 8 point lights, finding each of 1,000 objects' lights and building its forward-path record
// (BM_LightAssign/1000/8) against the 8,000 box tests and importances alone
// (BM_RawImportance/1000/8). Goal: at most 3 x. The counter "allocations" is the light
// work's per frame once the scene is steady (goal: 0).

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "Runtime/Core/Geometry/Intersection.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/Graphics/Camera/CameraProjection.h"
#include "Runtime/Graphics/Camera/Light.h"
#include "Runtime/Graphics/Camera/RenderPaths/CullResults.h"
#include "Runtime/Graphics/Camera/RenderPaths/LightCulling.h"
#include "Runtime/Graphics/Camera/RenderPaths/PerObjectLighting.h"
#include "Runtime/Graphics/Camera/SceneLightingClasses.h"
#include "Runtime/Graphics/Camera/Testing/StillRenderer.h"

namespace
{
constexpr const EngineSubsystem* kLightBenchmarkRows[] = {&kSceneLightingSubsystem};

// Objects in a 40-unit cube 60 units in front of a camera at the origin looking down +z
// (fov 60, far 1000), and point lights of range 30 among them: every light's box holds
// most objects.
struct LitScene
{
    LitScene(int objects, int lights)
    {
        static const bool s_Started = []
        {
            StartSceneRuntime(kLightBenchmarkRows);
            return true;
        }();
        (void)s_Started;
        Matrix4x4f projection;
        projection.SetPerspective(60.0f, 1.0f, 0.3f, 1000.0f);
        Matrix4x4f view = Matrix4x4f::identity;
        view.Get(2, 2) = -1.0f;
        parameters.worldToClip = projection * view;
        ExtractProjectionPlanes(parameters.worldToClip, parameters.cullingPlanes);
        parameters.planeCount = kPlaneCount;
        parameters.cullingMask = 0xFFFFFFFFu;
        parameters.viewDirection = Vector3f(0.0f, 0.0f, 1.0f);
        parameters.nearClip = 0.3f;
        parameters.farClip = 1000.0f;

        std::mt19937 random(5);
        std::uniform_real_distribution<float> coordinate(-20.0f, 20.0f);
        const auto place = [&]
        { return Vector3f(coordinate(random), coordinate(random), 60.0f + coordinate(random)); };
        for (int i = 0; i < lights; ++i)
        {
            GameObject& gameObject = scene.CreateGameObject("Light");
            gameObject.GetTransform()->SetPosition(place());
            Light& light = scene.AddComponent<Light>(gameObject, ClassID::Light);
            light.SetEnabled(true);
            light.SetRange(30.0f);
        }
        nodes.resize(static_cast<size_t>(objects));
        for (VisibleNode& node : nodes)
        {
            node.renderer = &renderer;
            node.worldAABB = AABB(place(), Vector3f(0.5f, 0.5f, 0.5f));
            node.localAABB = AABB(Vector3f::zero, Vector3f(0.5f, 0.5f, 0.5f));
            node.worldMatrix.SetTranslate(node.worldAABB.m_Center);
        }
        options.pixelLightBudget = 2;
        options.ambient = ColorRGBAf{0.2f, 0.2f, 0.2f, 1.0f};
    }

    // One frame: the cull, each object's lights and its record.
    void Frame()
    {
        CullLights(parameters, set);
        indices.resize_uninitialized(0);
        records.resize_uninitialized(0);
        LitObject object;
        object.layerMask = 1;
        for (const VisibleNode& node : nodes)
        {
            const size_t first = indices.size();
            object.transform = &node;
            FindLightsForObject(set, object, false, indices);
            BuildPerObjectLighting(records, indices.data() + first,
                                   static_cast<int32_t>(indices.size() - first), set, node, options);
        }
    }

    SceneBuilder scene;
    StillRenderer renderer;
    std::vector<VisibleNode> nodes;
    SceneCullingParameters parameters;
    PerObjectLightingOptions options;
    CulledLightSet set;
    dynamic_array<int32_t> indices{kMemCulling};
    dynamic_array<uint8_t> records{kMemCulling};
};

void BM_LightAssign(benchmark::State& state)
{
    LitScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    scene.Frame();
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        const uint64_t before = AllocationCountingAvailable() ? GetAllocationCount() : 0;
        scene.Frame();
        allocations += AllocationCountingAvailable() ? GetAllocationCount() - before : 0;
        benchmark::DoNotOptimize(scene.records.size());
    }
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["lights per object"] =
        static_cast<double>(scene.indices.size()) / static_cast<double>(scene.nodes.size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LightAssign)->Args({1000, 8})->Unit(benchmark::kMicrosecond);

// The floor: every object's box against every light's, and every light's importance for
// every object.
void BM_RawImportance(benchmark::State& state)
{
    LitScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    CullLights(scene.parameters, scene.set);
    struct RawLight
    {
        AABB bounds;
        Vector3f position;
        float range;
        float base;
    };
    std::vector<RawLight> lights;
    for (const CulledLight& culled : scene.set.lights)
        lights.push_back(RawLight{culled.bounds, culled.light->GetCachedPosition(), culled.light->GetRange(),
                                  culled.light->GetBaseImportance()});
    for (auto _ : state)
    {
        float sum = 0.0f;
        int overlaps = 0;
        for (const VisibleNode& node : scene.nodes)
            for (const RawLight& light : lights)
            {
                overlaps += IntersectAABBAABB(node.worldAABB, light.bounds);
                const float distance2 = SqrMagnitude(node.worldAABB.m_Center - light.position);
                sum += light.base * (1.0f / (1.0f + distance2 * 25.0f / (light.range * light.range)));
            }
        benchmark::DoNotOptimize(overlaps);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RawImportance)->Args({1000, 8})->Unit(benchmark::kMicrosecond);
} // namespace

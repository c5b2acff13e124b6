// A camera's per-frame culling work, each beside its floor in the same run:
// - plane culling of 10,000 nodes (half inside the frustum, random layers, the mask keeping
//   three layers in four) against a bare loop of IntersectAABBPlaneArray over the same arrays
//   (goal: at least half its throughput);
// - the LOD selection of 1,000 groups against one squared distance per entry (goal: at most
//   1.5 x).

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "Runtime/Core/Geometry/Intersection.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Graphics/Camera/CameraProjection.h"
#include "Runtime/Graphics/Camera/GraphicsClasses.h"
#include "Runtime/Graphics/Camera/LODGroup.h"
#include "Runtime/Graphics/Camera/LODGroupManager.h"
#include "Runtime/Graphics/Camera/RenderPaths/RenderPathsClasses.h"
#include "Runtime/Graphics/Camera/RenderPaths/SceneCulling.h"
#include "Runtime/Graphics/Camera/Testing/StillRenderer.h"
#include "Runtime/Graphics/Scene/GraphicsSceneClasses.h"
#include "Runtime/Graphics/Scene/RendererScene.h"

namespace
{
// Nodes in front of a camera at the origin looking down +z (fov 60, far 1000): the even ones
// inside the frustum, the odd ones beside it.
struct PlaneScene
{
    explicit PlaneScene(int count)
    {
        Matrix4x4f projection;
        projection.SetPerspective(60.0f, 1.0f, 0.3f, 1000.0f);
        Matrix4x4f view = Matrix4x4f::identity;
        view.Get(2, 2) = -1.0f;
        ExtractProjectionPlanes(projection * view, parameters.cullingPlanes);
        parameters.planeCount = kPlaneCount;
        parameters.cullingMask = 0xFFFFFFFFu & ~0x88888888u;
        std::mt19937 random(7);
        std::uniform_real_distribution<float> depth(5.0f, 900.0f);
        std::uniform_int_distribution<int32_t> layer(0, 31);
        for (int i = 0; i < count; ++i)
        {
            const float z = depth(random);
            const float x = (i % 2) == 0 ? 0.0f : 2.0f * z;
            bounds.push_back(AABB(Vector3f(x, 0.0f, z), Vector3f(0.5f, 0.5f, 0.5f)));
            SceneNode node;
            node.renderer = &renderer;
            node.layer = layer(random);
            nodes.push_back(node);
        }
        parameters.nodeSets[kDynamicNodes] = {bounds.data(), nodes.data(), count};
        for (dynamic_array<int32_t>& list : lists)
            list.reserve(static_cast<size_t>(count));
    }

    StillRenderer renderer;
    std::vector<AABB> bounds;
    std::vector<SceneNode> nodes;
    SceneCullingParameters parameters;
    dynamic_array<int32_t> lists[kNodeSetCount];
};

void BM_CullByPlanes(benchmark::State& state)
{
    PlaneScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        CullSceneByPlanes(scene.parameters, scene.lists);
        benchmark::DoNotOptimize(scene.lists[kDynamicNodes].size());
    }
    state.counters["visible"] = static_cast<double>(scene.lists[kDynamicNodes].size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CullByPlanes)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_RawAABBPlanes(benchmark::State& state)
{
    PlaneScene scene(static_cast<int>(state.range(0)));
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        int32_t visible = 0;
        for (int i = 0; i < count; ++i)
            visible +=
                IntersectAABBPlaneArray(scene.bounds[i], scene.parameters.cullingPlanes, kPlaneCount) ? 1 : 0;
        benchmark::DoNotOptimize(visible);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RawAABBPlanes)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Groups of three levels spread over 0..200 units, registered with the manager directly
// (they need no game object for that). The object model starts once per process.
LODGroupManager& ManagerWithGroups(int count)
{
    static LODGroupManager* manager = [count]
    {
        static constexpr const EngineSubsystem* kRows[] = {&kGraphicsSceneSubsystem, &kCameraSubsystem,
                                                           &kRenderPathsSubsystem};
        StartSceneRuntime(kRows);
        LODGroupManager* made = GetLODGroupManager();
        std::mt19937 random(11);
        std::uniform_real_distribution<float> coordinate(-200.0f, 200.0f);
        dynamic_array<LOD> lods;
        for (const float height : {0.6f, 0.3f, 0.1f})
            lods.emplace_back().screenRelativeHeight = height;
        for (int i = 0; i < count; ++i)
        {
            auto* group = static_cast<LODGroup*>(
                CreateObjectOfClass(ClassID::LODGroup, 0, kMemBaseObject, kCreateObjectDefault));
            group->SetLODArray(lods);
            group->SetScreenRelativeTransitionHeight(0.05f);
            made->AddGroup(*group, Vector3f(coordinate(random), 0.0f, coordinate(random)), 4.0f);
        }
        return made;
    }();
    return *manager;
}

void BM_LODMasks(benchmark::State& state)
{
    LODGroupManager& manager = ManagerWithGroups(static_cast<int>(state.range(0)));
    std::vector<uint8_t> masks(static_cast<size_t>(manager.GetEntryCount()));
    std::vector<float> fades(masks.size());
    const CameraLODParameters camera{Vector3f(1.0f, 2.0f, 3.0f), 60.0f, false, 5.0f};
    for (auto _ : state)
    {
        manager.ComputeLODMasks(camera, masks, fades);
        benchmark::DoNotOptimize(masks.data());
        benchmark::DoNotOptimize(fades.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LODMasks)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One squared distance per entry, compared with the entry's cull distance into a byte.
void BM_RawSqDist(benchmark::State& state)
{
    LODGroupManager& manager = ManagerWithGroups(static_cast<int>(state.range(0)));
    const int32_t count = manager.GetEntryCount();
    std::vector<uint8_t> masks(static_cast<size_t>(count));
    const Vector3f position(1.0f, 2.0f, 3.0f);
    for (auto _ : state)
    {
        for (int32_t k = 0; k < count; ++k)
        {
            const LODGroupEntry& entry = manager.GetEntry(k);
            masks[static_cast<size_t>(k)] =
                SqrMagnitude(position - entry.worldReferencePoint) < entry.cullDistanceSq;
        }
        benchmark::DoNotOptimize(masks.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RawSqDist)->Arg(1000)->Unit(benchmark::kMicrosecond);
} // namespace

// Registering and unregistering 10,000 renderers in the renderer scene side by side with a
// bare dynamic_array push and swap-remove of the same records (goal: at most 2 x the bare
// array). Each iteration inserts all renderers, then removes them from the front, so that
// every removal moves the last node.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Graphics/Camera/Testing/StillRenderer.h"
#include "Runtime/Graphics/Scene/BaseRenderer.h"
#include "Runtime/Graphics/Scene/RendererScene.h"

namespace
{
constexpr int kRendererCount = 10000;

struct BareRecord
{
    SceneNode node;
    AABB bounds;
    uint8_t visibility;
};

void BM_BareArrayPushAndSwapRemove(benchmark::State& state)
{
    std::vector<std::unique_ptr<StillRenderer>> renderers;
    for (int i = 0; i < kRendererCount; ++i)
        renderers.push_back(std::make_unique<StillRenderer>());
    dynamic_array<BareRecord> records(kMemRenderer);
    for (auto _ : state)
    {
        for (auto& renderer : renderers)
        {
            BareRecord record{};
            record.node.renderer = renderer.get();
            record.bounds = renderer->GetWorldAABB();
            records.push_back(record);
            renderer->SetSceneHandle(static_cast<int32_t>(records.size()) - 1);
        }
        while (!records.empty())
        {
            records[0] = records[records.size() - 1];
            records[0].node.renderer->SetSceneHandle(0);
            records.pop_back();
        }
        benchmark::DoNotOptimize(records.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kRendererCount);
}
BENCHMARK(BM_BareArrayPushAndSwapRemove);

void BM_RendererSceneInsertAndRemove(benchmark::State& state)
{
    std::vector<std::unique_ptr<StillRenderer>> renderers;
    for (int i = 0; i < kRendererCount; ++i)
        renderers.push_back(std::make_unique<StillRenderer>());
    RendererScene scene;
    for (auto _ : state)
    {
        for (auto& renderer : renderers)
            renderer->SetSceneHandle(scene.InsertRenderer(*renderer));
        while (scene.GetNodeCount() > 0)
            scene.RemoveNode(0);
        benchmark::DoNotOptimize(scene.StaticNodes());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kRendererCount);
}
BENCHMARK(BM_RendererSceneInsertAndRemove);
} // namespace

// The temporary render-texture pool on the null device, with 32 free textures of 32 sizes:
// one GetTemporary and ReleaseTemporary of the first size, which after the first round is
// always the newest free entry, so that the search passes the 31 others (the goal: at most
// 1 us, and no allocation once warm); and one GarbageCollect (15) over the 32 young entries
// (the goal: at most 0.5 us). The collection is timed by hand, 15 calls a round (the most a
// free texture survives), because the entries are stamped again between rounds; a fixed
// count of rounds, as the untimed stamping costs far more than the collections.

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/RenderTexturePool.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"

namespace
{
constexpr const EngineSubsystem* kRenderTextureBenchmarkRows[] = {&kTexturesSubsystem};

constexpr int32_t kFreeTextures = 32;
constexpr int kCollectsPerRound = 15;

// The object model with the texture classes and the device, once per process.
struct PoolEnvironment
{
    PoolEnvironment()
    {
        StartSceneRuntime(kRenderTextureBenchmarkRows);
        GetGraphicsCaps().hasRenderToTexture = true;
        SetGfxDevice(&device);
    }
    NullGfxDevice device;
};

void EnsureEnvironment()
{
    static PoolEnvironment environment;
}

RenderTexture* GetOfSize(RenderTexturePool& pool, int32_t index)
{
    return pool.GetTemporary(64 + index, 64, 2, 0, 0, 0, 1);
}

// Hands out and releases one texture of each size, oldest size first.
void StampAll(RenderTexturePool& pool)
{
    std::vector<RenderTexture*> textures;
    for (int32_t index = 0; index < kFreeTextures; ++index)
        textures.push_back(GetOfSize(pool, index));
    for (RenderTexture* texture : textures)
        pool.ReleaseTemporary(texture);
}

void BM_PoolGetAndReleaseAmong32Free(benchmark::State& state)
{
    EnsureEnvironment();
    RenderTexturePool pool;
    StampAll(pool);
    pool.ReleaseTemporary(GetOfSize(pool, 0));
    const uint64_t allocationsBefore = GetAllocationCount();
    for (auto _ : state)
    {
        RenderTexture* texture = GetOfSize(pool, 0);
        benchmark::DoNotOptimize(texture);
        pool.ReleaseTemporary(texture);
    }
    const uint64_t allocations = GetAllocationCount() - allocationsBefore;
    state.counters["allocations_per_pair"] =
        AllocationCountingAvailable()
            ? static_cast<double>(allocations) / static_cast<double>(state.iterations())
            : -1.0;
    pool.Cleanup();
}
BENCHMARK(BM_PoolGetAndReleaseAmong32Free);

void BM_PoolGarbageCollect15Over32Free(benchmark::State& state)
{
    EnsureEnvironment();
    RenderTexturePool pool;
    for (auto _ : state)
    {
        StampAll(pool);
        const auto start = std::chrono::steady_clock::now();
        for (int collect = 0; collect < kCollectsPerRound; ++collect)
            pool.GarbageCollect(15);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
            kCollectsPerRound);
    }
    pool.Cleanup();
}
BENCHMARK(BM_PoolGarbageCollect15Over32Free)->UseManualTime()->Iterations(20000);
} // namespace

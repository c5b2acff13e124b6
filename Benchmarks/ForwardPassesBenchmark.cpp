// The forward path's sort of 10,000 opaque pass entries by layer, order, queue, first pass,
// batching keys and distance (BM_PassSort/10000) beside std::sort of as many 64-bit keys
// (BM_StdSortU64/10000). Goal: at most 3 x. Both copy their unsorted input back each
// iteration, so the copy is in both figures.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "Runtime/Graphics/Camera/RenderPaths/ForwardPasses.h"

namespace
{
void BM_PassSort(benchmark::State& state)
{
    const auto count = static_cast<uint32_t>(state.range(0));
    std::mt19937 random(7);
    RenderObjectDataList objects(kMemTempAlloc);
    objects.resize_initialized(count);
    std::vector<ForwardPassEntry> unsorted(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        RenderObjectData& object = objects[i];
        object.queue = 2000;
        object.lightmapIndex = static_cast<uint16_t>(random() % 4 == 0 ? 0xFF : random() % 4);
        object.materialIndex = static_cast<int16_t>(random() % 3);
        object.sortDistance = -static_cast<float>(random() % 100000);
        unsorted[i] = {i, MakeForwardPassWord(0, 0, true, false)};
    }
    std::vector<ForwardPassEntry> entries(count);
    for (auto _ : state)
    {
        std::copy(unsorted.begin(), unsorted.end(), entries.begin());
        SortForwardPasses(entries, objects, true);
        benchmark::DoNotOptimize(entries.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
}
BENCHMARK(BM_PassSort)->Arg(10000);

void BM_StdSortU64(benchmark::State& state)
{
    const auto count = static_cast<size_t>(state.range(0));
    std::mt19937_64 random(7);
    std::vector<uint64_t> unsorted(count);
    for (uint64_t& key : unsorted)
        key = random();
    std::vector<uint64_t> keys(count);
    for (auto _ : state)
    {
        std::copy(unsorted.begin(), unsorted.end(), keys.begin());
        std::sort(keys.begin(), keys.end());
        benchmark::DoNotOptimize(keys.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
}
BENCHMARK(BM_StdSortU64)->Arg(10000);
} // namespace

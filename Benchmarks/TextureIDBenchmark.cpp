// Lookups in the native texture map against google::dense_hash_map with the same hash:
// 1,000 live identifiers, every lookup a hit in a shuffled order (the goal is at most
// 1.3 times the peer's time).

#include <benchmark/benchmark.h>

#include <sparsehash/dense_hash_map>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "Runtime/GfxDevice/TextureIDHashMap.h"

namespace
{
// Two benchmarks fill their maps with the same id-to-value pairs outside the timed loop, then sum
// the values found for one shared shuffled id list, so the times differ only by the lookup path.
constexpr int32_t kLiveIDs = 1000;
constexpr int32_t kFirstID = 11;

// The fixed seed gives both benchmarks the same order, and shuffling keeps consecutive ids from
// being looked up in sequence.
std::vector<TextureID> ShuffledIDs()
{
    std::vector<TextureID> ids(kLiveIDs);
    for (int32_t i = 0; i < kLiveIDs; ++i)
        ids[i] = kFirstID + i;
    std::shuffle(ids.begin(), ids.end(), std::mt19937(1234));
    return ids;
}

void BM_TextureIDHashMap_RandomHits(benchmark::State& state)
{
    TextureIDHashMap map;
    // Ids 11 to 1010 map to 1 to 1000, so no stored value is 0.
    for (int32_t i = 0; i < kLiveIDs; ++i)
        map.Register(kFirstID + i, static_cast<uint32_t>(i + 1));
    const std::vector<TextureID> ids = ShuffledIDs();
    for (auto _ : state)
    {
        uint32_t sum = 0;
        for (const TextureID id : ids)
            sum += map.Get(id);
        // Without this use of the sum, the optimizer could drop the lookups.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kLiveIDs);
}
BENCHMARK(BM_TextureIDHashMap_RandomHits);

void BM_DenseHashMap_RandomHits(benchmark::State& state)
{
    google::dense_hash_map<int32_t, uint32_t, JenkinsHash> map;
    // dense_hash_map requires its empty key before the first insertion, and that key can never be
    // stored as an entry.
    map.set_empty_key(TextureIDHashMap::kEmptyKey);
    map.set_deleted_key(TextureIDHashMap::kDeletedKey);
    for (int32_t i = 0; i < kLiveIDs; ++i)
        map[kFirstID + i] = static_cast<uint32_t>(i + 1);
    const std::vector<TextureID> ids = ShuffledIDs();
    for (auto _ : state)
    {
        uint32_t sum = 0;
        for (const TextureID id : ids)
        {
            const auto found = map.find(id);
            // A miss would add 0; with every id present, each pass sums to 500500.
            sum += found != map.end() ? found->second : 0;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kLiveIDs);
}
BENCHMARK(BM_DenseHashMap_RandomHits);
} // namespace

// The navigation tile mesh: loading a 32 x 32 grid of 64-polygon tiles against copying the
// same bytes, and a box query of one agent's size with and without the bounding-volume tree.
// Each benchmark times both sides in the same run and reports their ratio as a counter. The
// system's tile library attaches tiles of the same polygons in NavMeshPeerBenchmark.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "Runtime/NavMesh/Core/NavMesh.h"
#include "Runtime/NavMesh/Testing/TileSetBuilder.h"

namespace
{
using Clock = std::chrono::steady_clock;

std::vector<unsigned char> gridOfTiles(int tiles, bool bvTree)
{
    TileSetSpec set;
    set.params.tileWidth = set.params.tileHeight = 10.0f;
    set.params.maxTiles = tiles * tiles;
    set.params.maxPolys = 64;
    for (int y = 0; y < tiles; ++y)
        for (int x = 0; x < tiles; ++x)
            set.tiles.push_back(GridTile(set.params, x, y, 8, bvTree));
    return BuildTileSet(set);
}

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

void BM_AttachTileSet(benchmark::State& state)
{
    const std::vector<unsigned char> set = gridOfTiles(32, true);
    std::vector<unsigned char> copy(set.size());
    Clock::duration attach{}, memcpyTime{};
    for (auto _ : state)
    {
        const Clock::time_point t0 = Clock::now();
        {
            dtNavMesh mesh;
            benchmark::DoNotOptimize(mesh.initWithTileSet(set.data(), set.size()));
            state.PauseTiming();
        }
        const Clock::time_point t1 = Clock::now();
        std::memcpy(copy.data(), set.data(), set.size());
        benchmark::ClobberMemory();
        const Clock::time_point t2 = Clock::now();
        state.ResumeTiming();
        attach += t1 - t0;
        memcpyTime += t2 - t1;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(set.size()));
    // The share of memcpy's rate the load reaches (the mesh's teardown is included).
    state.counters["rate_vs_memcpy"] = seconds(memcpyTime) / seconds(attach);
}
BENCHMARK(BM_AttachTileSet)->Unit(benchmark::kMillisecond);

struct NoopQuery : dtQueryCallback
{
    void process(const dtMeshTile*, const dtPolyHandle*, dtMeshPoly**, int count) override { found += count; }
    int found = 0;
};

void BM_QueryPolygonsInBox(benchmark::State& state)
{
    const std::vector<unsigned char> withTree = gridOfTiles(1, true);
    const std::vector<unsigned char> without = gridOfTiles(1, false);
    dtNavMesh tree, scan;
    tree.initWithTileSet(withTree.data(), withTree.size());
    scan.initWithTileSet(without.data(), without.size());
    const float center[3] = {4.3f, 0.0f, 6.1f}, ext[3] = {0.5f, 1.0f, 0.5f};
    constexpr int kRepeats = 256;
    Clock::duration treeTime{}, scanTime{};
    NoopQuery query;
    for (auto _ : state)
    {
        const Clock::time_point t0 = Clock::now();
        for (int i = 0; i < kRepeats; ++i)
            tree.queryPolygonsInBox(center, ext, query);
        const Clock::time_point t1 = Clock::now();
        for (int i = 0; i < kRepeats; ++i)
            scan.queryPolygonsInBox(center, ext, query);
        const Clock::time_point t2 = Clock::now();
        treeTime += t1 - t0;
        scanTime += t2 - t1;
    }
    benchmark::DoNotOptimize(query.found);
    state.counters["tree_speedup"] = seconds(scanTime) / seconds(treeTime);
}
BENCHMARK(BM_QueryPolygonsInBox);
} // namespace

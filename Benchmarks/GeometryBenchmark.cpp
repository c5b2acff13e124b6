// Two geometry workloads with goals: a particle's collision-plane lookup in a cache of
// 10,000 planes (goal: at most 30 ns each), and a triangle strip built from a square grid
// (goal: 256 x 256 cells, 131,072 triangles, within 150 ms, linear in the triangle count).
// The main thread's allocators are created before the benchmarks run, as in the engine.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "Runtime/Core/Geometry/CollisionPlaneCache.h"
#include "Runtime/Core/Geometry/StripBuilder.h"
#include "Runtime/Core/Memory/Allocation.h"

namespace
{
const bool g_MainThreadAllocatorsCreated = (MemoryManagerThreadInitialize(0), true);

constexpr float kCellSize = 0.5f;

// 10,000 planes stored from ray hits spread over a 200 x 20 x 200 volume, then looked up
// from a thousand of the stored points each pass (each lookup finds its plane).
void BM_LookupPlane(benchmark::State& state)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> along(-100.0f, 100.0f);
    std::uniform_real_distribution<float> up(-10.0f, 10.0f);
    CollisionPlaneCache cache;
    std::vector<Vector3f> points;
    const Vector3f direction(0.2f, -1.0f, 0.1f);
    while (cache.GetEntryCount() < 10000)
    {
        const Vector3f point(along(random), up(random), along(random));
        cache.StorePlane(point, direction, Plane(Vector3f(0, 1, 0), point.y), 1, 2, kCellSize);
        points.push_back(point);
    }
    std::shuffle(points.begin(), points.end(), random);
    points.resize(1000);

    Plane plane;
    int32_t collider = 0, body = 0;
    for (auto _ : state)
    {
        for (const Vector3f& point : points)
        {
            const bool found = cache.LookupPlane(point, direction, plane, collider, body, kCellSize);
            benchmark::DoNotOptimize(found);
            benchmark::DoNotOptimize(plane);
        }
    }
    state.SetItemsProcessed(state.iterations() * int64_t(points.size()));
}
BENCHMARK(BM_LookupPlane);

std::vector<uint32_t> Grid(uint32_t cells)
{
    std::vector<uint32_t> triangles;
    triangles.reserve(size_t(cells) * cells * 6);
    for (uint32_t y = 0; y < cells; ++y)
    {
        for (uint32_t x = 0; x < cells; ++x)
        {
            const uint32_t a = y * (cells + 1) + x, b = a + 1, c = a + cells + 1, d = c + 1;
            triangles.insert(triangles.end(), {a, c, b, b, c, d});
        }
    }
    return triangles;
}

// Init and Build of one strip from a grid of cells x cells squares.
void BM_StripBuilder(benchmark::State& state)
{
    const std::vector<uint32_t> triangles = Grid(static_cast<uint32_t>(state.range(0)));
    StripBuilderInput input;
    input.triangleCount = static_cast<uint32_t>(triangles.size() / 3);
    input.indices32 = triangles.data();
    for (auto _ : state)
    {
        StripBuilder builder;
        StripSet strip;
        const bool built = builder.Init(input) && builder.Build(strip);
        benchmark::DoNotOptimize(built);
        benchmark::DoNotOptimize(strip.stripIndices);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(input.triangleCount));
}
BENCHMARK(BM_StripBuilder)->Arg(64)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond);
} // namespace

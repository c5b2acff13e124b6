// Welding a mesh of 65,536 vertices, each position shared by four vertices (a grid of
// quads with unshared corners), with its 16-bit index buffer of two triangles per quad.
// Goal: 3 ms.

#include <benchmark/benchmark.h>

#include "Runtime/Player/WeldVertices.h"

namespace
{
constexpr int32_t kGridSide = 128;

void BuildMesh(dynamic_array<Vector3f>& positions, dynamic_array<uint16_t>& indices)
{
    // Each cell of a 128 x 128 grid is a quad of its own four vertices; neighbouring quads
    // repeat each other's corners.
    for (int32_t y = 0; y < kGridSide; ++y)
    {
        for (int32_t x = 0; x < kGridSide; ++x)
        {
            const auto base = static_cast<uint16_t>(positions.size());
            for (const auto& [dx, dy] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{1, 1}, std::pair{0, 1}})
                positions.push_back(
                    Vector3f(static_cast<float>(x + dx) * 0.5f, 0.0f, static_cast<float>(y + dy) * 0.5f));
            for (const int corner : {0, 1, 2, 0, 2, 3})
                indices.push_back(static_cast<uint16_t>(base + corner));
        }
    }
}

void BM_WeldVertices65536(benchmark::State& state)
{
    dynamic_array<Vector3f> sourcePositions(kMemTempAlloc);
    dynamic_array<uint16_t> sourceIndices(kMemTempAlloc);
    BuildMesh(sourcePositions, sourceIndices);
    dynamic_array<Vector3f> positions(kMemTempAlloc);
    dynamic_array<uint16_t> indices(kMemTempAlloc);
    dynamic_array<uint16_t> remap(kMemTempAlloc);
    size_t survivors = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        positions = sourcePositions;
        indices = sourceIndices;
        state.ResumeTiming();
        benchmark::DoNotOptimize(WeldVertices(positions, indices, remap));
        survivors = positions.size();
    }
    state.counters["vertices"] = static_cast<double>(sourcePositions.size());
    state.counters["survivors"] = static_cast<double>(survivors);
    state.counters["goal_ms"] = 3.0;
}
BENCHMARK(BM_WeldVertices65536)->Unit(benchmark::kMillisecond);
} // namespace

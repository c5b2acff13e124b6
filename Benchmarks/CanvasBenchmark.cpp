// The canvas batch builder against a plain loop that transforms and tints the same vertices,
// and the two depth passes (every pair, and the grid the builder uses) over random rects.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/UI/CanvasBatchBuilder.h"
#include "Runtime/UI/UIModule.h"

namespace
{
using UI::CanvasRenderEntry;

void StartOnce()
{
    static const bool started = []
    {
        static NullGfxDevice device;
        SetGfxDevice(&device);
        constexpr const EngineSubsystem* kRows[] = {&kUISubsystem};
        StartSceneRuntime(kRows);
        return true;
    }();
    (void)started;
}

// `count` apart 10 x 10 quads on a grid, two materials by row, a canvas matrix that moves
// them: what a static screen of buttons and icons holds.
struct QuadSet
{
    explicit QuadSet(int32_t count)
    {
        vertices.resize(static_cast<size_t>(count) * 4);
        entries.resize(static_cast<size_t>(count));
        for (int32_t q = 0; q < count; ++q)
        {
            const float x = float(q % 40) * 12.0f;
            const float y = float(q / 40) * 12.0f;
            UIVertex* v = &vertices[static_cast<size_t>(q) * 4];
            const ColorRGBA32 color{0xFFC08040u};
            v[0] = {Vector3f(x, y, 0), color, Vector2f(0, 0)};
            v[1] = {Vector3f(x, y + 10, 0), color, Vector2f(0, 1)};
            v[2] = {Vector3f(x + 10, y + 10, 0), color, Vector2f(1, 1)};
            v[3] = {Vector3f(x + 10, y, 0), color, Vector2f(1, 0)};
            CanvasRenderEntry& entry = entries[static_cast<size_t>(q)];
            entry.material = 10 + (q / 40) % 2;
            entry.matrix.SetTranslate(Vector3f(-240, -160, 0));
            entry.vertices = v;
            entry.vertexCount = 4;
            entry.color = ColorRGBA32{0xFFFFFFFFu};
            for (int k = 0; k < 4; ++k)
                entry.localBounds.Encapsulate(v[k].position);
            entry.rect = UI::ComputeEntryRect(entry.localBounds, entry.matrix);
        }
    }
    std::vector<UIVertex> vertices;
    std::vector<CanvasRenderEntry> entries;
};

void BM_BuildCanvasBatches(benchmark::State& state)
{
    StartOnce();
    const QuadSet set(static_cast<int32_t>(state.range(0)));
    UI::CanvasBatchedGeometry geometry;
    for (auto _ : state)
    {
        UI::BuildCanvasBatches(set.entries.data(), static_cast<int32_t>(set.entries.size()), 1.0f, false,
                               false, geometry);
        benchmark::DoNotOptimize(geometry.mesh);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 4);
}
BENCHMARK(BM_BuildCanvasBatches)->Arg(1000);

// The peer: the same vertices through the entries' matrices and tints into one array.
void BM_TransformTint(benchmark::State& state)
{
    const QuadSet set(static_cast<int32_t>(state.range(0)));
    std::vector<UIVertex> out(set.vertices.size());
    const uint8_t alpha = UI::CanvasAlphaByte(1.0f);
    for (auto _ : state)
    {
        size_t o = 0;
        for (const CanvasRenderEntry& entry : set.entries)
            for (int32_t v = 0; v < entry.vertexCount; ++v, ++o)
            {
                const UIVertex& in = entry.vertices[v];
                out[o] = {entry.matrix.MultiplyPoint3(in.position),
                          UI::TintCanvasColor(in.color, entry.color, alpha), in.uv};
            }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 4);
}
BENCHMARK(BM_TransformTint)->Arg(1000);

// Random rects over a screen that grows with the count, so that each overlaps a few others.
std::vector<CanvasRenderEntry> RandomRects(int32_t count)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> corner(0.0f, 40.0f * std::sqrt(float(count)));
    std::uniform_real_distribution<float> size(4.0f, 60.0f);
    std::vector<CanvasRenderEntry> entries(static_cast<size_t>(count));
    for (CanvasRenderEntry& entry : entries)
        entry.rect = Rectf{corner(random), corner(random), size(random), size(random)};
    return entries;
}

void BM_DepthPass(benchmark::State& state, bool useGrid)
{
    const std::vector<CanvasRenderEntry> entries = RandomRects(static_cast<int32_t>(state.range(0)));
    std::vector<int32_t> depths(entries.size());
    for (auto _ : state)
    {
        if (useGrid)
            UI::ComputeCanvasDepthsGrid(entries.data(), static_cast<int32_t>(entries.size()), depths.data());
        else
            UI::ComputeCanvasDepths(entries.data(), static_cast<int32_t>(entries.size()), depths.data());
        benchmark::DoNotOptimize(depths.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK_CAPTURE(BM_DepthPass, naive, false)->Arg(100)->Arg(1000)->Arg(4000);
BENCHMARK_CAPTURE(BM_DepthPass, grid, true)->Arg(100)->Arg(1000)->Arg(4000);
} // namespace

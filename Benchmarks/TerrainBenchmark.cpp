// The heightmap's hot paths side by side with their bare peers, as ratios:
// GetInterpolatedHeight on a 513 x 513 grid against a bare two-triangle interpolation over
// the same samples, and a 64 x 64 SetHeights against a bare error sweep of the patches it
// touches (the sweep the edit cannot avoid).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "Runtime/Terrain/Heightmap.h"

namespace
{
double Seconds(std::chrono::steady_clock::time_point begin)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

// A 513 x 513 grid of rolling hills, not owned by an asset (no users to notify).
Heightmap& Hills()
{
    static Heightmap* heightmap = []
    {
        auto* map = new Heightmap(nullptr);
        map->SetResolution(513);
        map->SetSize(Vector3f(1000.0f, 200.0f, 1000.0f));
        std::vector<float> heights(513 * 513);
        for (int z = 0; z < 513; ++z)
            for (int x = 0; x < 513; ++x)
                heights[size_t(z) * 513 + size_t(x)] =
                    0.5f + 0.25f * std::sin(float(x) * 0.05f) * std::cos(float(z) * 0.03f);
        map->SetHeights(0, 0, 513, 513, heights.data(), false);
        return map;
    }();
    return *heightmap;
}

// The same interpolation with no clamping and no size checks: the floor of the cost.
float BareInterpolation(const int16_t* samples, int32_t size, float scaleY, float u, float v)
{
    const float fx = u * float(size - 1), fz = v * float(size - 1);
    const int ix = int(fx), iz = int(fz);
    const float tx = fx - float(ix), tz = fz - float(iz);
    const auto h = [&](int x, int z) { return float(samples[x * size + z]) * scaleY / 32766.0f; };
    const float h00 = h(ix, iz), h11 = h(ix + 1, iz + 1);
    if (tx > tz)
    {
        const float h10 = h(ix + 1, iz);
        return h00 + tx * (h10 - h00) + tz * (h11 - h10);
    }
    const float h01 = h(ix, iz + 1);
    return h00 + tx * (h11 - h01) + tz * (h01 - h00);
}

void BM_InterpolatedHeightRatio(benchmark::State& state)
{
    Heightmap& map = Hills();
    constexpr int kPoints = 4096;
    std::vector<float> us(kPoints), vs(kPoints);
    for (int i = 0; i < kPoints; ++i)
    {
        us[size_t(i)] = float((i * 7919) % 10007) / 10007.0f * 0.999f;
        vs[size_t(i)] = float((i * 104729) % 10009) / 10009.0f * 0.999f;
    }
    const int16_t* samples = map.GetRawHeights().data();
    double heightmapTime = 0.0, bareTime = 0.0;
    float sum = 0.0f;
    for (auto _ : state)
    {
        // Each loop sums into a local of its own: the escaping total would be stored to
        // memory every step, and the heightmap's members then reloaded after each store.
        auto begin = std::chrono::steady_clock::now();
        float bare = 0.0f;
        for (int i = 0; i < kPoints; ++i)
            bare += BareInterpolation(samples, 513, 200.0f, us[size_t(i)], vs[size_t(i)]);
        bareTime += Seconds(begin);
        begin = std::chrono::steady_clock::now();
        float sampled = 0.0f;
        for (int i = 0; i < kPoints; ++i)
            sampled += map.GetInterpolatedHeight(us[size_t(i)], vs[size_t(i)]);
        heightmapTime += Seconds(begin);
        sum += bare - sampled;
    }
    benchmark::DoNotOptimize(sum);
    const double ratio = bareTime > 0.0 ? heightmapTime / bareTime : 0.0;
    state.counters["ratio"] = ratio;
    std::fprintf(stderr, "GetInterpolatedHeight on 513^2 / bare two-triangle interpolation: %.3f\n", ratio);
}

// The error and height range of every patch a block touches, computed straight from the
// samples: what SetHeights must at least do after writing them.
float BareErrorSweep(const Heightmap& map, int32_t xBase, int32_t zBase, int32_t size)
{
    float total = 0.0f;
    const int16_t* samples = map.GetRawHeights().data();
    const int32_t width = map.GetWidth();
    const float scale = map.GetScale().y / 32766.0f;
    for (int32_t level = 0; level <= map.GetLevels(); ++level)
    {
        const int32_t step = 1 << level, span = 16 * step, perSide = 1 << (map.GetLevels() - level);
        for (int32_t pz = 0; pz < perSide; ++pz)
            for (int32_t px = 0; px < perSide; ++px)
            {
                const int32_t sx = span * px, sz = span * pz;
                if (sx > xBase + size || sx + 17 * step < xBase || sz > zBase + size ||
                    sz + 17 * step < zBase)
                    continue;
                float error = 0.0f, low = 1e30f, high = -1e30f;
                for (int32_t i = 0; i <= span; ++i)
                    for (int32_t j = 0; j <= span; ++j)
                    {
                        const int32_t x = std::min(sx + i, width - 1), z = std::min(sz + j, width - 1);
                        const float h = float(samples[x * width + z]) * scale;
                        const int32_t cx = std::min(sx + (i / step) * step, width - 1);
                        const int32_t cz = std::min(sz + (j / step) * step, width - 1);
                        const float coarse = float(samples[cx * width + cz]) * scale;
                        error = std::max(error, std::fabs(h - coarse));
                        if (i % step == 0 && j % step == 0)
                        {
                            low = std::min(low, h);
                            high = std::max(high, h);
                        }
                    }
                total += error + low + high;
            }
    }
    return total;
}

void BM_SetHeightsRatio(benchmark::State& state)
{
    Heightmap& map = Hills();
    std::vector<float> block(64 * 64);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = 0.25f + 0.5f * float(i % 61) / 61.0f;
    double setTime = 0.0, bareTime = 0.0;
    float sum = 0.0f;
    for (auto _ : state)
    {
        auto begin = std::chrono::steady_clock::now();
        sum += BareErrorSweep(map, 200, 200, 64);
        bareTime += Seconds(begin);
        begin = std::chrono::steady_clock::now();
        map.SetHeights(200, 200, 64, 64, block.data(), false);
        setTime += Seconds(begin);
    }
    benchmark::DoNotOptimize(sum);
    const double ratio = bareTime > 0.0 ? setTime / bareTime : 0.0;
    state.counters["ratio"] = ratio;
    std::fprintf(stderr, "64 x 64 SetHeights / bare error sweep of its patches: %.3f\n", ratio);
}
} // namespace

BENCHMARK(BM_InterpolatedHeightRatio);
BENCHMARK(BM_SetHeightsRatio);

// Light-probe look-ups side by side with their peer, one barycentric evaluation of one
// tetrahedron (BM_RawTetWeights): a look-up with a valid hint (BM_ProbeHint, goal: at most
// 1.5 x the peer), the same with the coefficient blend (BM_ProbeInterpolate), and a cold walk
// across a 1,000-cell mesh from cell 0 (BM_ProbeCold, reporting its steps). Beside them the
// lightmap set-up of a renderer whose index did not change (BM_SetupObjectLightmaps, goal: 0
// allocations).

#include <benchmark/benchmark.h>

#include <memory>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Camera/LightProbes.h"
#include "Runtime/Graphics/Camera/LightmapSettings.h"
#include "Runtime/Graphics/Camera/ObjectLightmaps.h"
#include "Runtime/Graphics/Camera/Testing/LightProbeMeshes.h"
#include "Runtime/Graphics/Camera/Testing/StillRenderer.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"

namespace
{
// 10 x 5 x 4 cubes of five cells each.
std::unique_ptr<LightProbes> MakeGridProbes()
{
    auto probes = std::make_unique<LightProbes>(kMemRenderer);
    const LightProbeSet set = MakeProbeGrid(10, 5, 4);
    probes->SetBakedData(set.positions, set.coefficients, set.tetrahedra, set.hullRays);
    return probes;
}

// A point inside the grid and the cell that holds it.
struct Located
{
    Vector3f point;
    int32_t cell;
};

Located Locate(const LightProbes& probes, const Vector3f& point)
{
    int32_t cell = 0;
    Vector4f weights;
    float t = 0.0f;
    probes.FindCell(point, cell, weights, t);
    return {point, cell};
}

void BM_RawTetWeights(benchmark::State& state)
{
    const std::unique_ptr<LightProbes> probes = MakeGridProbes();
    const Located located = Locate(*probes, Vector3f(4.3f, 2.6f, 1.2f));
    float t = 0.0f;
    for (auto _ : state)
        benchmark::DoNotOptimize(probes->GetBarycentricWeights(located.point, located.cell, t));
}
BENCHMARK(BM_RawTetWeights);

void BM_ProbeHint(benchmark::State& state)
{
    const std::unique_ptr<LightProbes> probes = MakeGridProbes();
    const Located located = Locate(*probes, Vector3f(4.3f, 2.6f, 1.2f));
    Vector4f weights;
    float t = 0.0f;
    for (auto _ : state)
    {
        int32_t cell = located.cell;
        benchmark::DoNotOptimize(probes->FindCell(located.point, cell, weights, t));
        benchmark::DoNotOptimize(weights);
    }
}
BENCHMARK(BM_ProbeHint);

void BM_ProbeInterpolate(benchmark::State& state)
{
    const std::unique_ptr<LightProbes> probes = MakeGridProbes();
    const Located located = Locate(*probes, Vector3f(4.3f, 2.6f, 1.2f));
    StillRenderer renderer;
    renderer.SetLastLightProbeCell(located.cell);
    float coefficients[LightProbeCoefficients::kCount];
    Vector4f weights;
    float t = 0.0f;
    for (auto _ : state)
    {
        int32_t cell = -1;
        probes->GetInterpolatedLightProbe(located.point, &renderer, coefficients, cell, weights, t);
        benchmark::DoNotOptimize(coefficients);
    }
}
BENCHMARK(BM_ProbeInterpolate);

void BM_ProbeCold(benchmark::State& state)
{
    const std::unique_ptr<LightProbes> probes = MakeGridProbes();
    const Vector3f far(9.7f, 4.6f, 3.8f);
    Vector4f weights;
    float t = 0.0f;
    int32_t steps = 0;
    for (auto _ : state)
    {
        int32_t cell = 0;
        steps = probes->FindCell(far, cell, weights, t);
        benchmark::DoNotOptimize(weights);
    }
    state.counters["cells"] = static_cast<double>(probes->GetTetrahedra().size());
    state.counters["steps"] = steps;
}
BENCHMARK(BM_ProbeCold);

void BM_SetupObjectLightmaps(benchmark::State& state)
{
    NullGfxDevice device;
    SetGfxDevice(&device);
    // The lightmaps' textures: instance IDs 1 to 4, made once per process with the object model.
    static const bool s_Textures = []
    {
        static constexpr const EngineSubsystem* kRows[] = {&kTexturesSubsystem};
        StartSceneRuntime(kRows);
        for (int32_t id = 1; id <= 4; ++id)
            CreateObjectOfClass(ClassID::Texture2D, id, kMemTexture, kCreateObjectDefault)->Reset();
        return true;
    }();
    (void)s_Textures;
    {
        LightmapSettings settings(kMemRenderer);
        LightmapSettings::Lightmaps lightmaps(kMemTempAlloc);
        lightmaps.resize_initialized(4);
        for (int32_t i = 0; i < 4; ++i)
            lightmaps[static_cast<size_t>(i)].m_Lightmap = PPtr<Texture2D>(i + 1);
        settings.SetLightmaps(lightmaps);
        const Vector4f tilingOffset(0.5f, 0.5f, 0.25f, 0.25f);
        SetupObjectLightmaps(settings, 2, tilingOffset, true);
        const uint64_t before = GetAllocationCount();
        bool bound = false;
        for (auto _ : state)
            benchmark::DoNotOptimize(bound = SetupObjectLightmaps(settings, 2, tilingOffset, true));
        if (!bound)
            state.SkipWithError("no lightmap was bound");
        state.counters["allocations"] = static_cast<double>(GetAllocationCount() - before);
    }
    SetGfxDevice(nullptr);
}
BENCHMARK(BM_SetupObjectLightmaps);
} // namespace

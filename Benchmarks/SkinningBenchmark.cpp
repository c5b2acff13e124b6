// CPU skinning throughput on one core: four weighted bones per vertex, positions and normals
// (goal: at least 20 M vertices/s). The "vertices/s" counter is the figure to read.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "Runtime/Core/Math/SkinningKernels.h"

namespace
{
constexpr int kBoneCount = 64;

void BM_Skin4BonesPosNormal(benchmark::State& state)
{
    const int vertexCount = static_cast<int>(state.range(0));
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::uniform_int_distribution<int32_t> bone(0, kBoneCount - 1);

    std::vector<Matrix4x4f> bones(kBoneCount);
    for (Matrix4x4f& m : bones)
        for (float& e : m.m_Data)
            e = value(rng);
    std::vector<float> source(vertexCount * 6);
    for (float& f : source)
        f = value(rng);
    std::vector<BoneInfluence4> influences(vertexCount);
    for (BoneInfluence4& influence : influences)
    {
        for (int k = 0; k < 4; ++k)
        {
            influence.weight[k] = 0.25f;
            influence.boneIndex[k] = bone(rng);
        }
    }
    std::vector<float> destination(source.size());

    for (auto _ : state)
    {
        Skin4BonesPosNormal(bones.data(), source.data(), source.data() + source.size(), influences.data(),
                            destination.data());
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.counters["vertices/s"] =
        benchmark::Counter(static_cast<double>(vertexCount), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Skin4BonesPosNormal)->Arg(1000)->Arg(10000)->Arg(100000);
} // namespace

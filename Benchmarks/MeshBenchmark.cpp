// Mesh vertex work side by side with memcpy of the same bytes (the "bytes/s" counters are the
// figures to read): the bounds over the positions (goal: at least half of memcpy's
// bandwidth), a same-format channel copy (at least half of memcpy), half-to-float conversion
// with F16C (at least 30 % of memcpy of the output; the scalar form is quoted beside it) and
// blend shapes of one frame listing 1 % of 10,000 vertices (at most 1.2 x memcpy of the
// buffer).

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Graphics/Meshes/HalfFloat.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Meshes/ProcessorFeatures.h"

namespace
{
constexpr int64_t kVertexCount = 10000;

void SetBytes(benchmark::State& state, size_t bytes)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

void Memcpy(benchmark::State& state, size_t bytes)
{
    std::vector<uint8_t> source(bytes, 1), destination(bytes);
    for (auto _ : state)
    {
        std::memcpy(destination.data(), source.data(), bytes);
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    SetBytes(state, bytes);
}

void BM_MemcpyPositions(benchmark::State& state)
{
    Memcpy(state, kVertexCount * 12);
}
BENCHMARK(BM_MemcpyPositions);

void BM_ComputeAABBs(benchmark::State& state)
{
    static bool started = []
    {
        StartSceneRuntime(&InstallMeshClasses);
        return true;
    }();
    (void)started;
    Mesh* mesh = CreateMeshObject(kPostLoadCreatedAtRunTime, kMemDefault);
    mesh->SetVertexFormat(kVertexCount, 1);
    const StrideIterator<Vector3f> positions = mesh->GetVertexData().MakeStrideIterator<Vector3f>(0);
    for (int64_t v = 0; v < kVertexCount; ++v)
        positions[v] = Vector3f(float(v % 97), float(v % 31), float(v % 7));
    for (auto _ : state)
    {
        mesh->ComputeAABBs();
        benchmark::DoNotOptimize(mesh->GetLocalAABB());
    }
    SetBytes(state, kVertexCount * 12);
    DeleteObject(mesh);
}
BENCHMARK(BM_ComputeAABBs);

void BM_MemcpyVertexData(benchmark::State& state)
{
    VertexData data;
    data.BuildLayout(0x3f, kVertexCount, kSingleStreamLayout, kFullPrecisionChannelsLayout);
    Memcpy(state, data.GetDataSize());
}
BENCHMARK(BM_MemcpyVertexData);

void BM_CopyVertexChannelsSameFormat(benchmark::State& state)
{
    VertexData source, destination;
    source.Resize(kVertexCount, 0x3f, kSingleStreamLayout, kFullPrecisionChannelsLayout);
    destination.Resize(kVertexCount, 0x3f, kSingleStreamLayout, kFullPrecisionChannelsLayout);
    std::memset(source.GetDataPtr(), 1, source.GetDataSize());
    for (auto _ : state)
    {
        CopyVertexDataChannels(kVertexCount, 0x3f, source, destination);
        benchmark::DoNotOptimize(destination.GetDataPtr());
        benchmark::ClobberMemory();
    }
    SetBytes(state, source.GetDataSize());
}
BENCHMARK(BM_CopyVertexChannelsSameFormat);

// The output of converting four half components per vertex: 16 bytes a vertex.
void BM_MemcpyHalfOutput(benchmark::State& state)
{
    Memcpy(state, kVertexCount * 16);
}
BENCHMARK(BM_MemcpyHalfOutput);

template <bool Hardware> void BM_HalfToFloat(benchmark::State& state)
{
    std::vector<uint16_t> halves(kVertexCount * 4, 0x3c00);
    std::vector<float> floats(kVertexCount * 4);
    const auto* source = reinterpret_cast<const uint8_t*>(halves.data());
    auto* destination = reinterpret_cast<uint8_t*>(floats.data());
    for (auto _ : state)
    {
        if (Hardware)
            ConvertHalfChannel(source, 8, destination, 16, kVertexCount, 4, 4);
        else
            ConvertHalfChannelScalar(source, 8, destination, 16, kVertexCount, 4, 4);
        benchmark::DoNotOptimize(floats.data());
        benchmark::ClobberMemory();
    }
    SetBytes(state, kVertexCount * 16);
    state.SetLabel(Hardware && ProcessorHasF16C() ? "F16C" : "scalar");
}
BENCHMARK_TEMPLATE(BM_HalfToFloat, true);
BENCHMARK_TEMPLATE(BM_HalfToFloat, false);

// Position, normal and tangent, as the skinning pass hands them over: 40 bytes a vertex.
constexpr uint32_t kSkinnedStride = 40;

void BM_MemcpySkinnedBuffer(benchmark::State& state)
{
    Memcpy(state, kVertexCount * kSkinnedStride);
}
BENCHMARK(BM_MemcpySkinnedBuffer);

void BM_ApplyBlendShapes(benchmark::State& state)
{
    BlendShapeData data;
    for (int64_t i = 0; i < kVertexCount / 100; ++i)
    {
        BlendShapeVertex vertex;
        vertex.vertex = Vector3f(1, 0, 0);
        vertex.normal = Vector3f(0, 1, 0);
        vertex.tangent = Vector3f(0, 0, 1);
        vertex.index = uint32_t(i * 100);
        data.vertices.push_back(vertex);
    }
    data.shapes.push_back(MeshBlendShape{0, uint32_t(data.vertices.size()), true, true});
    data.fullWeights.push_back(100.0f);
    MeshBlendShapeChannel channel;
    channel.frameCount = 1;
    data.channels.push_back(channel);
    std::vector<uint8_t> source(kVertexCount * kSkinnedStride, 0), destination(source.size());
    const float weight = 50.0f;
    BlendShapeApplyInfo info;
    info.source = source.data();
    info.stride = kSkinnedStride;
    info.vertexCount = kVertexCount;
    info.normalOffset = 12;
    info.tangentOffset = 24;
    info.hasNormals = true;
    info.hasTangents = true;
    info.weights = &weight;
    info.weightCount = 1;
    info.data = &data;
    for (auto _ : state)
    {
        ApplyBlendShapes(info, destination.data());
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    SetBytes(state, source.size());
}
BENCHMARK(BM_ApplyBlendShapes);
} // namespace

// The device's per-draw paths, each beside its peer:
// - the index copy with offset of 49,152 indices against memcpy of the same 96 KiB (goal: at
//   least half memcpy's bytes per second);
// - dynamic batching of 4,000 sprite vertices against a plain loop applying the same 3x4
//   transform into a std::vector (goal: at most 1.2 times the loop's time), the sprites in
//   one call of records; one call per sprite is quoted beside it;
// - DrawBatcher::Add, 10,000 adds and a flush (goal: at most 20 ns per add, no allocation
//   after warm-up);
// - PrepareValues of 8 vectors, 4 matrices and 2 textures against a hand-written loop over
//   flat arrays doing the same lookups (goal: at most 2 times the loop's time).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GpuProgramValueSource.h"
#include "Runtime/GfxDevice/IndexCopy.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"
#include "Runtime/GfxDevice/VertexTransform.h"
#include "Runtime/Graphics/Meshes/DrawBatcher.h"
#include "Runtime/Graphics/Shaders/TexEnvData.h"

namespace
{
// Times each device path and its peer on equal amounts of data, so that the two results can be
// divided by each other within one run. Shared fixtures keep the pairs equal: one constant sizes
// both index copies, SpriteScene feeds the three sprite variants, and ProgramValues feeds both
// value passes. Fixtures are built before the timed loops, which therefore measure only the
// repeated work. The goals and limits are reported as plain counters beside the results; nothing
// here compares them or fails a run.
constexpr uint32_t kStaticIndices = 49152;

void BM_IndexCopyWithOffset(benchmark::State& state)
{
    std::vector<uint16_t> source(kStaticIndices), destination(kStaticIndices);
    // The cast keeps the low 16 bits, so the values wrap: i = 21,845 gives 65,535 and i = 21,846
    // gives 65,538, stored as 2.
    for (uint32_t i = 0; i < kStaticIndices; ++i)
        source[i] = static_cast<uint16_t>(i * 3);
    for (auto _ : state)
    {
        // The offset is nonzero, so the output differs from the source and a plain block copy
        // could not stand in for the call.
        CopyIndicesWithOffset(destination.data(), source.data(), kStaticIndices, 17);
        // Passing the pointer out and then clobbering memory makes the compiler treat the written
        // indices as observed; without the pair it could drop stores that nothing reads.
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    // Two bytes per index give 98,304 bytes per iteration. The peer reports the same amount, so
    // the ratio of the two rates is the inverse ratio of the times.
    state.SetBytesProcessed(int64_t(state.iterations()) * kStaticIndices * 2);
    state.counters["goal_min_memcpy_ratio"] = 0.5;
}
BENCHMARK(BM_IndexCopyWithOffset);

void BM_IndexMemcpyPeer(benchmark::State& state)
{
    std::vector<uint16_t> source(kStaticIndices, 3), destination(kStaticIndices);
    for (auto _ : state)
    {
        std::memcpy(destination.data(), source.data(), kStaticIndices * 2);
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kStaticIndices * 2);
}
BENCHMARK(BM_IndexMemcpyPeer);

constexpr uint32_t kSpriteVertices = 4000;
// 0xD is binary 1101, so bits 0, 2 and 3 are set and bit 1 is left out.
constexpr uint32_t kSpriteMask = 0xD; // position, colour, first texture coordinates

// The 4,000 vertices come as sprites of state.range(0) vertices each (a quad strip of
// range / 2 quads).
struct SpriteScene
{
    uint32_t verticesPerSprite;
    uint32_t indicesPerSprite;
    std::vector<SpriteVertex> vertices;
    std::vector<uint16_t> indices;
    Matrix4x4f matrix;
    // A strip of n vertices has n / 2 - 1 quads of six indices: 4 vertices give 6 indices, 100
    // give 49 quads and 294 indices. The count must be even and at least 4 for a drawable sprite,
    // and must divide kSpriteVertices for the scene to add up to 4,000 vertices.
    explicit SpriteScene(uint32_t perSprite)
        : verticesPerSprite(perSprite), indicesPerSprite((perSprite / 2 - 1) * 6), vertices(perSprite)
    {
        // Vertices run in pairs along x, the even one at y = 0 and the odd one at y = 1, so vertex
        // 5 lies at (2, 1, 0).
        for (uint32_t i = 0; i < perSprite; ++i)
            vertices[i] = {{float(i / 2), float(i % 2), 0}, {float(i / 2) / perSprite, float(i % 2)}};
        // Each quad shares its second pair of vertices with the next quad. For q = 1, a is 2 and
        // the two triangles are 2, 3, 5 and 2, 5, 4.
        for (uint32_t q = 0; q + 1 < perSprite / 2; ++q)
        {
            const uint16_t a = static_cast<uint16_t>(q * 2);
            for (uint16_t index : {a, uint16_t(a + 1), uint16_t(a + 3), a, uint16_t(a + 3), uint16_t(a + 2)})
                indices.push_back(index);
        }
        // The matrix is column-major: element 0 scales x, and elements 12 and 13 move x and y.
        // Vertex (2, 1, 0) becomes (2 * 2 + 3, 1 - 1, 0) = (7, 0, 0).
        matrix.SetIdentity();
        matrix[0] = 2.0f;
        matrix[12] = 3.0f;
        matrix[13] = -1.0f;
    }
};

// The sprites go to the device in one call of packed records, as the sprite batch renderer
// hands over each run; the records are filled in the loop, as the renderer fills them.
void BM_DynamicBatchSprites(benchmark::State& state)
{
    NullGfxDevice device;
    SpriteScene scene(static_cast<uint32_t>(state.range(0)));
    // The arguments 4 and 100 give 1,000 sprites and 40 sprites. The vertex total stays the same
    // while the index total goes from 6,000 to 11,760.
    const uint32_t sprites = kSpriteVertices / scene.verticesPerSprite;
    VertexChannelMap channels;
    channels.Bind(0, 1);
    // The records hold pointers into the scene, which must outlive them and keep its vectors
    // unresized. The array is allocated once, outside the timing.
    std::vector<DynamicBatchSpriteRecord> records(sprites);
    for (auto _ : state)
    {
        for (DynamicBatchSpriteRecord& record : records)
            record = {&scene.matrix,           scene.vertices.data(),  scene.indices.data(),
                      scene.verticesPerSprite, scene.indicesPerSprite, {0xFFFFFFFF}};
        // The vertex and index counts cover the whole batch, not one sprite, so they must match
        // what the records add up to.
        device.BeginDynamicBatching(channels, kSpriteMask, kSpriteVertices, sprites * scene.indicesPerSprite,
                                    kPrimitiveTriangles);
        device.DynamicBatchSprites(records.data(), sprites);
        device.EndDynamicBatching(0);
        benchmark::DoNotOptimize(device.GetNullDynamicVBO().GetVertices());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSpriteVertices);
    state.counters["goal_max_loop_ratio"] = 1.2;
}
BENCHMARK(BM_DynamicBatchSprites)->Arg(4)->Arg(100);

// The same sprites through the one-sprite slot, a call each (quoted beside the above).
void BM_DynamicBatchSpriteCalls(benchmark::State& state)
{
    NullGfxDevice device;
    SpriteScene scene(static_cast<uint32_t>(state.range(0)));
    const uint32_t sprites = kSpriteVertices / scene.verticesPerSprite;
    VertexChannelMap channels;
    channels.Bind(0, 1);
    for (auto _ : state)
    {
        device.BeginDynamicBatching(channels, kSpriteMask, kSpriteVertices, sprites * scene.indicesPerSprite,
                                    kPrimitiveTriangles);
        // The argument 4 makes 1,000 calls and 100 makes 40, so the difference from the record
        // version shows what the separate calls cost.
        for (uint32_t sprite = 0; sprite < sprites; ++sprite)
            device.DynamicBatchSprite(scene.matrix, scene.vertices.data(), scene.verticesPerSprite,
                                      scene.indices.data(), scene.indicesPerSprite, {0xFFFFFFFF});
        device.EndDynamicBatching(0);
        benchmark::DoNotOptimize(device.GetNullDynamicVBO().GetVertices());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSpriteVertices);
}
BENCHMARK(BM_DynamicBatchSpriteCalls)->Arg(4)->Arg(100);

void BM_DynamicBatchSpritesLoopPeer(benchmark::State& state)
{
    SpriteScene scene(static_cast<uint32_t>(state.range(0)));
    // Holds the three attributes of the sprite mask in 24 bytes: 12 for position, 4 for colour and
    // 8 for texture coordinates.
    struct Out
    {
        float position[3];
        uint32_t color;
        float uv[2];
    };
    std::vector<Out> out(kSpriteVertices);
    const Matrix4x4f& m = scene.matrix;
    for (auto _ : state)
    {
        Out* write = out.data();
        // The one sprite's vertices are transformed again for every sprite. The write pointer
        // advances sprites times vertices per sprite, at most 4,000, so it stays within the
        // output.
        for (uint32_t sprite = 0; sprite < kSpriteVertices / scene.verticesPerSprite; ++sprite)
        {
            for (const SpriteVertex& v : scene.vertices)
            {
                const Vector3f& p = v.pos;
                // Only the upper three rows are evaluated, with w taken as 1 and no perspective
                // divide. The z terms are computed although the scene's z is 0, as a general 3x4
                // transform needs them.
                write->position[0] = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
                write->position[1] = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
                write->position[2] = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
                write->color = 0xFFFFFFFF;
                write->uv[0] = v.uv.x;
                write->uv[1] = v.uv.y;
                ++write;
            }
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSpriteVertices);
}
BENCHMARK(BM_DynamicBatchSpritesLoopPeer)->Arg(4)->Arg(100);

// A mesh-family renderer whose batch renderer only reads the run.
class FakeRenderer : public Renderer
{
public:
    FakeRenderer() : Renderer(kRendererMesh, kMemTempAlloc) {}
    void Render(int32_t, const VertexChannelMap&) override {}
    // The lambda captures nothing and reads only the last entry of the run, so it needs a count of
    // at least one. The flush cost thus contains almost no rendering work.
    BatchRender GetBatchRender() const override
    {
        return [](const DrawBatchEntry* entries, int32_t count, const VertexChannelMap&)
        { benchmark::DoNotOptimize(entries[count - 1].subsetIndex); };
    }
};

void BM_DrawBatcherAdd(benchmark::State& state)
{
    constexpr int kAdds = 10000;
    NullGfxDevice device;
    // The device is installed globally before any add or flush.
    SetGfxDevice(&device);
    FakeRenderer renderer;
    VertexChannelMap channels;
    channels.Bind(0, 1);
    Matrix4x4f matrix;
    matrix.SetIdentity();
    DrawBatcher batcher;
    // Warm-up: the entry array grows to its final size once.
    for (int i = 0; i < kAdds; ++i)
        batcher.Add(renderer, i, &channels, matrix, 0);
    // Flushing here empties the batcher, so the first timed pass starts with no pending entries
    // but with the storage already grown.
    batcher.Flush();
    const uint64_t before = GetAllocationCount();
    for (auto _ : state)
    {
        for (int i = 0; i < kAdds; ++i)
            batcher.Add(renderer, i, &channels, matrix, 0);
        batcher.Flush();
    }
    const uint64_t allocations = GetAllocationCount() - before;
    // The device is a local object, so the global pointer is cleared before it goes out of scope;
    // otherwise later code would find a dangling device.
    SetGfxDevice(nullptr);
    // The rate flag multiplies by the iterations and divides by the time; the invert flag then
    // turns adds per second into seconds per add. A pass of 0.15 ms gives 15 ns per add. The flush
    // is included in that time.
    state.counters["per_add"] = benchmark::Counter(kAdds, benchmark::Counter::kIsIterationInvariantRate |
                                                              benchmark::Counter::kInvert);
    state.counters["limit_per_add_ns"] = 20.0;
    // The count is the total over all timed passes, not per add. -1 marks a build that cannot
    // count, so that it is not mistaken for zero allocations.
    state.counters["allocations_after_warmup"] = AllocationCountingAvailable() ? double(allocations) : -1.0;
}
BENCHMARK(BM_DrawBatcherAdd);

// Registers the same names in the property sheet and in the program parameters, and keeps them in
// flat arrays so the peer can look them up without the parameter lists.
struct ProgramValues
{
    static constexpr int kVectors = 8;
    static constexpr int kMatrices = 4;
    static constexpr int kTextures = 2;
    ShaderKit::PropertySheet sheet;
    GpuProgramParameters params;
    FastPropertyName vectors[kVectors];
    FastPropertyName matrices[kMatrices];
    FastPropertyName textures[kTextures];
    std::vector<uint8_t> buffer;

    ProgramValues()
    {
        char name[32];
        for (int i = 0; i < kVectors; ++i)
        {
            std::snprintf(name, sizeof(name), "_BenchVector%d", i);
            vectors[i].Init(name);
            sheet.SetVector(vectors[i], Vector4f(float(i), 1, 2, 3));
            params.AddVectorParam(name, i, 0, 4, -1, nullptr);
        }
        float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        for (int i = 0; i < kMatrices; ++i)
        {
            std::snprintf(name, sizeof(name), "_BenchMatrix%d", i);
            matrices[i].Init(name);
            sheet.SetValueArray(matrices[i], 16, matrix);
            // Matrices take indices 10 to 13, clear of the vectors' 0 to 7.
            params.AddMatrixParam(name, 10 + i, 4, 4, -1, nullptr);
        }
        // Textures are declared in the parameters only; no value is stored for them in the sheet.
        for (int i = 0; i < kTextures; ++i)
        {
            std::snprintf(name, sizeof(name), "_BenchTexture%d", i);
            textures[i].Init(name);
            params.AddTextureParam(name, i, -1, 2, nullptr);
        }
        params.MakeReady();
        // The size is read after every parameter is added and made ready. The peer writes into
        // this buffer without a bounds check and needs 8 * 16 + 4 * 68 + 2 * 80 = 560 bytes.
        buffer.resize(params.GetValuesSize());
    }
};

void BM_PrepareValues(benchmark::State& state)
{
    ProgramValues values;
    const PropertySheetValueSource source(values.sheet);
    for (auto _ : state)
    {
        bool unresolved = false;
        uint8_t* base = values.buffer.data();
        benchmark::DoNotOptimize(values.params.PrepareValues(source, base, base, base + values.buffer.size(),
                                                             nullptr, &unresolved));
        benchmark::ClobberMemory();
    }
    state.counters["goal_max_loop_ratio"] = 2.0;
}
BENCHMARK(BM_PrepareValues);

void BM_PrepareValuesLoopPeer(benchmark::State& state)
{
    ProgramValues values;
    const PropertySheetValueSource source(values.sheet);
    const GpuProgramValueSource& lookups = source;
    for (auto _ : state)
    {
        uint8_t* out = values.buffer.data();
        PropertySource from;
        for (const FastPropertyName& name : values.vectors)
        {
            std::memcpy(out, &lookups.LookupVector(name, &from), 16);
            out += 16;
        }
        for (const FastPropertyName& name : values.matrices)
        {
            int32_t count = 0;
            const float* floats = lookups.LookupValueArray(name, 16, &count, &from);
            // Each matrix is written as a 4-byte element count followed by 16 floats, 4 + 64 = 68
            // bytes. The copy has a fixed length, so the sheet must hold all 16 floats, as the
            // fixture's do.
            const int32_t sixteen = 16;
            std::memcpy(out, &sixteen, 4);
            std::memcpy(out + 4, floats, 64);
            out += 68;
        }
        for (const FastPropertyName& name : values.textures)
        {
            // When the lookup returns null the default-constructed data is copied instead, so each
            // texture advances the output by 80 bytes either way.
            TexEnvData data;
            if (const TexEnvData* found = lookups.LookupTexEnv(name, 2, &from))
                data = *found;
            std::memcpy(out, &data, 80);
            out += 80;
        }
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PrepareValuesLoopPeer);
} // namespace

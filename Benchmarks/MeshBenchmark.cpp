// Mesh vertex work side by side with memcpy of the same bytes (the "bytes/s" counters are the
// figures to read): the bounds over the positions (goal: at least half of memcpy's
// bandwidth), a same-format channel copy (at least half of memcpy), half-to-float conversion
// with F16C (at least 30 % of memcpy of the output; the scalar form is quoted beside it) and
// blend shapes of one frame listing 1 % of 10,000 vertices (at most 1.2 x memcpy of the
// buffer), a script's per-frame rebuild of a 1000-vertex mesh told to two users (at least
// half of memcpy of the bytes it hands over). BM_GetVertexBufferClean is the draw's call on
// a mesh with nothing to upload (goal: at most 20 ns). BM_DynamicBatchMeshRenderers batches
// 100 mesh renderers of 24 vertices (positions, normals, uv) on the null device, so the
// figure is the CPU side of the batch; goal: at most 0.25 us per object and at most 2 x
// BM_TransformPointsPeer, the core's strided point transform of the same vertices ("per
// object" is the figure to read in both). BM_SpriteQuads batches 10,000 sprite renderers of
// one quad each on the null device (goal: at most 3 x BM_MemcpySpriteBytes, memcpy of the
// vertex and index bytes written); BM_DrainPendingRenderers enters 10,000 queued renderers
// into the renderer scene (goal: at most 2 ms); BM_SteadyDirtyRenderer is one renderer in the
// scene whose transform moves each frame (the position set and the message that dirties the
// renderer included), its node refreshed (goal: at most 50 ns), /0 a MeshRenderer, /1 a
// SpriteRenderer;
// BM_SpriteColours/1 is 1,000 sprite colours through the linear space's powf beside the
// gamma space's (quoted, no goal).
// A compressed mesh's load: BM_UnpackFloats (10,000 positions at 16 bits) and
// BM_UnpackIndices (30,000 indices) beside BM_MemcpyPositions and BM_MemcpyIndices, memcpy
// of their output (goal: at least a quarter of memcpy's bytes/s each). BM_CombineMeshes merges
// 100 meshes of 300 vertices (positions, normals, uv, one triangle list) transformed into one
// (goal: at most 3 x BM_TransformPointsPeer300, the strided point transform of the same
// vertices; "per object" is the figure to read).
// BM_BuildLineStrip builds the camera-facing band of a 1,000-point line (every line and
// trail, every frame) beside BM_MemcpyLineStrip, memcpy of the vertices it writes (goal: at
// most 3 x its time; "per point" is the figure to read on both).

#include <benchmark/benchmark.h>

#include <cstring>
#include <optional>
#include <vector>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"
#include "Runtime/Graphics/Meshes/DrawBatcher.h"
#include "Runtime/Graphics/Meshes/HalfFloat.h"
#include "Runtime/Graphics/Meshes/LineRenderer.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Meshes/MeshCombiner.h"
#include "Runtime/Graphics/Meshes/MeshRenderer.h"
#include "Runtime/Graphics/Meshes/ProcessorFeatures.h"
#include "Runtime/Graphics/Meshes/SpriteRenderer.h"
#include "Runtime/Graphics/Scene/RendererScene.h"
#include "Runtime/Graphics/Shaders/Assets/ActiveColorSpace.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderAssetClasses.h"
#include "Runtime/Graphics/Shaders/Assets/Testing/MaterialTestSupport.h"
#include "Runtime/Graphics/Textures/Sprite.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Serialize/PackedBitVector.h"

namespace
{
// Times mesh, sprite and line work in loops, most of it beside a memcpy or a plain point transform
// of matching size, so that results read as bandwidth or as time per item. Fixtures are built
// before the timed loop and destroyed after it. Benchmarks that need engine objects call
// StartMeshes first, which starts the shared runtime on its first call. Those that batch or fetch
// vertex buffers install a null device from their own stack, and must destroy their meshes and
// renderers before they unset it.
constexpr int64_t kVertexCount = 10000;

// Takes the bytes of one iteration and multiplies by the iteration count, so call it after the
// timed loop. With 120,000 bytes and 1,000 iterations it reports 120,000,000. Both factors are
// widened to 64 bits before the product.
void SetBytes(benchmark::State& state, size_t bytes)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

void Memcpy(benchmark::State& state, size_t bytes)
{
    // Filling both vectors here touches their pages before timing starts, so the loop measures
    // copying and not first-use page faults.
    std::vector<uint8_t> source(bytes, 1), destination(bytes);
    for (auto _ : state)
    {
        std::memcpy(destination.data(), source.data(), bytes);
        // The pointer escapes here and the next line makes the compiler assume that memory is
        // read; without the pair it could drop the copy as unused.
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    SetBytes(state, bytes);
}

void BM_MemcpyPositions(benchmark::State& state)
{
    // Three 4-byte floats a vertex give 120,000 bytes, the amount BM_ComputeAABBs and
    // BM_UnpackFloats report too.
    Memcpy(state, kVertexCount * 12);
}
BENCHMARK(BM_MemcpyPositions);

// A renderer's stand-in: it joins a mesh's users and counts the messages it gets.
// Halo: a class the benchmark does not link otherwise.
constexpr int32_t kRebuildUserClassID = ClassID::Halo;

// Derives from Object so that CreateObjectOfClass can make it and message callbacks can receive
// it. It works only once InstallMeshBenchmarkClasses has installed its class ID.
class RebuildUser : public Object
{
public:
    explicit RebuildUser(MemoryLabel label) : Object(label) {}
    // Must return the ID that the class is installed under and that its callbacks are registered
    // for.
    int32_t GetClassID() const override { return kRebuildUserClassID; }

    // Built with this object's address and handed to the mesh by reference, so the object has to
    // stay where it is while it is a user.
    Mesh::UserNode node{this};
    int64_t messages = 0;
};

void CountMessage(Object* receiver, int32_t, MessageData&)
{
    // The unchecked cast holds because this callback is registered for kRebuildUserClassID alone.
    // Both message kinds add to the same counter.
    ++static_cast<RebuildUser*>(receiver)->messages;
}

constexpr const EngineSubsystem* kMeshBenchmarkRows[] = {&kPlayerManagersSubsystem, &kTexturesSubsystem,
                                                         &kShaderAssetsSubsystem, &kMeshesSubsystem};

// Passed to StartSceneRuntime as a hook, so the class is known before a benchmark creates a
// RebuildUser.
void InstallMeshBenchmarkClasses()
{
    ClassImplementation user = LabelConstructedClass<RebuildUser>();
    // The callbacks are registered from the class's init function rather than directly here, which
    // leaves the moment to the runtime's own class setup.
    user.init = []
    {
        RegisterMessageCallback(kRebuildUserClassID, kOnDidModifyMesh, &CountMessage, 0);
        RegisterMessageCallback(kRebuildUserClassID, kOnDidModifyMeshBounds, &CountMessage, 0);
    };
    InstallClassImplementation(kRebuildUserClassID, user);
}

void StartMeshes()
{
    // A function-local static runs its initialiser on the first call only, so any benchmark can
    // call this whichever one runs first or is filtered in.
    static bool started = []
    {
        StartSceneRuntime(kMeshBenchmarkRows, &InstallMeshBenchmarkClasses);
        return true;
    }();
    (void)started;
}

void BM_ComputeAABBs(benchmark::State& state)
{
    StartMeshes();
    Mesh* mesh = CreateMeshObject(kPostLoadCreatedAtRunTime, kMemDefault);
    // Mask 1 has only bit 0 set, so the mesh holds channel 0 alone, which the next line walks as
    // positions.
    mesh->SetVertexFormat(kVertexCount, 1);
    const StrideIterator<Vector3f> positions = mesh->GetVertexData().MakeStrideIterator<Vector3f>(0);
    // The three moduli spread the points unevenly over a known box: vertex 100 lands at (3, 7, 2),
    // and the bounds run from (0, 0, 0) to (96, 30, 6).
    for (int64_t v = 0; v < kVertexCount; ++v)
        positions[v] = Vector3f(float(v % 97), float(v % 31), float(v % 7));
    for (auto _ : state)
    {
        mesh->ComputeAABBs();
        benchmark::DoNotOptimize(mesh->GetLocalAABB());
    }
    // Counts the position bytes read, not the small box written, to compare with
    // BM_MemcpyPositions.
    SetBytes(state, kVertexCount * 12);
    DeleteObject(mesh);
}
BENCHMARK(BM_ComputeAABBs);

void BM_MemcpyVertexData(benchmark::State& state)
{
    VertexData data;
    // Only the size is wanted here. Mask, count and layout flags match those in
    // BM_CopyVertexChannelsSameFormat, so both report the same bytes; change them together.
    data.BuildLayout(0x3f, kVertexCount, kSingleStreamLayout, kFullPrecisionChannelsLayout);
    Memcpy(state, data.GetDataSize());
}
BENCHMARK(BM_MemcpyVertexData);

void BM_CopyVertexChannelsSameFormat(benchmark::State& state)
{
    VertexData source, destination;
    // Source and destination get identical channels and layout, so the copy has no format to
    // convert.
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
    // 0x3c00 is 1.0 as a half: sign 0, biased exponent 15, mantissa 0. The input is thus an
    // ordinary number, with no denormals or NaNs to distort the timing.
    std::vector<uint16_t> halves(kVertexCount * 4, 0x3c00);
    std::vector<float> floats(kVertexCount * 4);
    const auto* source = reinterpret_cast<const uint8_t*>(halves.data());
    auto* destination = reinterpret_cast<uint8_t*>(floats.data());
    for (auto _ : state)
    {
        // Hardware is a template constant, so the choice costs nothing in the loop. The strides
        // are four 2-byte halves in (8) and four 4-byte floats out (16).
        if (Hardware)
            ConvertHalfChannel(source, 8, destination, 16, kVertexCount, 4, 4);
        else
            ConvertHalfChannelScalar(source, 8, destination, 16, kVertexCount, 4, 4);
        benchmark::DoNotOptimize(floats.data());
        benchmark::ClobberMemory();
    }
    SetBytes(state, kVertexCount * 16);
    // The label also asks the processor: on one without F16C the true variant is marked "scalar",
    // so its figure is not mistaken for the hardware path.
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
    // Lists 100 vertices, 1 % of the mesh, with indices 0, 100, ... 9900. At 40 bytes a vertex
    // they lie 4,000 bytes apart, so the deltas are scattered over the buffer and not packed at
    // its start.
    for (int64_t i = 0; i < kVertexCount / 100; ++i)
    {
        BlendShapeVertex vertex;
        vertex.vertex = Vector3f(1, 0, 0);
        vertex.normal = Vector3f(0, 1, 0);
        vertex.tangent = Vector3f(0, 0, 1);
        vertex.index = uint32_t(i * 100);
        data.vertices.push_back(vertex);
    }
    // One shape covers the whole list: it starts at entry 0 and takes its count from the vector,
    // so it must be added after the vertices.
    data.shapes.push_back(MeshBlendShape{0, uint32_t(data.vertices.size()), true, true});
    data.fullWeights.push_back(100.0f);
    MeshBlendShapeChannel channel;
    channel.frameCount = 1;
    data.channels.push_back(channel);
    std::vector<uint8_t> source(kVertexCount * kSkinnedStride, 0), destination(source.size());
    // Half of the frame's full weight of 100, so a delta of 1 in x should contribute 0.5 rather
    // than being skipped or applied whole.
    const float weight = 50.0f;
    BlendShapeApplyInfo info;
    // The info holds plain pointers to the source, the weight and the shape data, so these locals
    // must outlive the loop.
    info.source = source.data();
    info.stride = kSkinnedStride;
    info.vertexCount = kVertexCount;
    // The offsets follow from the 40-byte layout: a 12-byte position, a 12-byte normal at 12, and
    // a 16-byte tangent at 24.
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
    // Reports the whole 400,000-byte buffer although few vertices change, because the peer copies
    // that whole buffer.
    SetBytes(state, source.size());
}
BENCHMARK(BM_ApplyBlendShapes);

// A quad strip's worth of geometry as a script hands it over each frame: positions, 32-bit
// colours, uv and 32-bit triangle indices.
constexpr uint32_t kRebuildVertices = 1000;
// 1,000 vertices form 500 pairs and so 499 quads between neighbouring pairs: 499 * 6 = 2,994
// indices.
constexpr uint32_t kRebuildIndices = (kRebuildVertices / 2 - 1) * 6;
// 24 bytes a vertex and 4 an index: 24,000 + 11,976 = 35,976 bytes a frame.
constexpr size_t kRebuildBytes = size_t(kRebuildVertices) * (12 + 4 + 8) + size_t(kRebuildIndices) * 4;

void BM_MemcpyRebuildBytes(benchmark::State& state)
{
    Memcpy(state, kRebuildBytes);
}
BENCHMARK(BM_MemcpyRebuildBytes);

void BM_PerFrameRebuild(benchmark::State& state)
{
    StartMeshes();
    std::vector<Vector3f> positions(kRebuildVertices);
    std::vector<ColorRGBA32> colors(kRebuildVertices, ColorRGBA32{0xff00ff00u});
    std::vector<Vector2f> uvs(kRebuildVertices);
    for (uint32_t v = 0; v < kRebuildVertices; ++v)
    {
        // Vertices come in pairs, one pair to a column: vertex 5 sits at column 2, row 1.
        positions[v] = Vector3f(float(v / 2), float(v % 2), 0);
        uvs[v] = Vector2f(float(v / 2) / kRebuildVertices, float(v % 2));
    }
    std::vector<uint32_t> triangles;
    // Stops one pair short because a quad needs the next pair too. It must yield exactly
    // kRebuildIndices entries, since that constant and not the vector's size is passed to the
    // mesh.
    for (uint32_t q = 0; q + 1 < kRebuildVertices / 2; ++q)
    {
        // Quad 1 starts at vertex 2 and gives the triangles 2, 3, 4 and 4, 3, 5.
        const uint32_t a = 2 * q;
        for (uint32_t index : {a, a + 1, a + 2, a + 2, a + 1, a + 3})
            triangles.push_back(index);
    }
    Mesh* mesh = CreateMeshObject(kPostLoadCreatedAtRunTime, kMemDefault);
    RebuildUser* users[2];
    for (RebuildUser*& user : users)
    {
        user = static_cast<RebuildUser*>(
            CreateObjectOfClass(kRebuildUserClassID, 0, kMemDefault, kCreateObjectDefault));
        mesh->AddObjectUser(user->node);
    }
    for (auto _ : state)
    {
        // Positions go first because the colours, uv and indices that follow describe these
        // vertices.
        mesh->SetVertices(positions.data(), kRebuildVertices);
        mesh->SetColors32(colors.data(), kRebuildVertices);
        mesh->SetUV(0, uvs.data(), kRebuildVertices);
        // No 16-bit flag is passed, which matches the uint32_t index vector.
        mesh->SetSubMeshIndices(0, triangles.data(), kRebuildIndices, kPrimitiveTriangles,
                                kSubMeshMarkCollisionOutdated);
        benchmark::ClobberMemory();
    }
    SetBytes(state, kRebuildBytes);
    // Reading one user is enough, as both joined the same mesh. The count covers both message
    // kinds: 3,000 messages over 1,000 iterations would show as 3.
    state.counters["messages/frame"] = double(users[0]->messages) / double(state.iterations());
    // The mesh goes before its users, so the nodes that were added to it are still alive while it
    // is destroyed.
    DeleteObject(mesh);
    for (RebuildUser* user : users)
        DeleteObject(user);
}
BENCHMARK(BM_PerFrameRebuild);

void BM_GetVertexBufferClean(benchmark::State& state)
{
    StartMeshes();
    NullGfxDevice device;
    SetGfxDevice(&device);
    const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    const uint32_t triangles[6] = {0, 1, 2, 2, 1, 3};
    Mesh* mesh = CreateMeshObject(kPostLoadCreatedAtRunTime, kMemDefault);
    mesh->SetVertices(positions, 4);
    mesh->SetSubMeshIndices(0, triangles, 6, kPrimitiveTriangles, 0);
    // The first fetch does the upload outside the timing. Nothing changes the mesh afterwards, so
    // the loop meets only the clean case.
    mesh->GetVertexBuffer(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(mesh->GetVertexBuffer(1));
    // Deleted while the device is still set, as the vertex buffer was obtained under it.
    DeleteObject(mesh);
    SetGfxDevice(nullptr);
}
BENCHMARK(BM_GetVertexBufferClean);

constexpr int kBatchedObjects = 100;
constexpr uint32_t kBatchedVertices = 24;

// The invariant rate multiplies the count by the iterations and divides by time; the inversion
// turns that into time per object. An iteration of 25 us over 100 objects reads 0.25 us.
void SetPerObject(benchmark::State& state)
{
    state.counters["per object"] = benchmark::Counter(
        double(kBatchedObjects), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_DynamicBatchMeshRenderers(benchmark::State& state)
{
    StartMeshes();
    NullGfxDevice device;
    // The block below ends before the device is unset, so the builder and what it owns are
    // destroyed while the device is still current.
    SetGfxDevice(&device);
    {
        // A box's 24 corners (four per face) and its 12 triangles.
        Vector3f positions[kBatchedVertices];
        Vector3f normals[kBatchedVertices];
        Vector2f uvs[kBatchedVertices];
        uint32_t triangles[36];
        for (uint32_t face = 0; face < 6; ++face)
        {
            for (uint32_t corner = 0; corner < 4; ++corner)
            {
                const uint32_t v = face * 4 + corner;
                // The faces are unit quads stacked at z = 0 to 5 with one shared normal; the
                // benchmark depends on the counts, not on the shape. Corner 3 of face 2 is vertex
                // 11 at (1, 1, 2).
                positions[v] = Vector3f(float(corner & 1), float(corner >> 1), float(face));
                normals[v] = Vector3f(0, 0, 1);
                uvs[v] = Vector2f(float(corner & 1), float(corner >> 1));
            }
            // Offsets within a face, shifted by four vertices a face: face 2 gives 8, 9, 10, 10,
            // 9, 11.
            const uint32_t quad[6] = {0, 1, 2, 2, 1, 3};
            for (uint32_t i = 0; i < 6; ++i)
                triangles[face * 6 + i] = face * 4 + quad[i];
        }
        Mesh* mesh = CreateMeshObject(kPostLoadCreatedAtRunTime, kMemDefault);
        mesh->SetVertices(positions, kBatchedVertices);
        mesh->SetNormals(normals, kBatchedVertices);
        mesh->SetUV(0, uvs, kBatchedVertices);
        mesh->SetSubMeshIndices(0, triangles, 36, kPrimitiveTriangles, 0);
        SceneBuilder builder;
        // The builder takes over the mesh, so there is no DeleteObject here.
        builder.Adopt(*mesh);
        std::vector<DrawBatchEntry> entries;
        for (int i = 0; i < kBatchedObjects; ++i)
        {
            auto& renderer =
                builder.AddComponent<MeshRenderer>(builder.CreateGameObject("box"), ClassID::MeshRenderer);
            renderer.SetMaterialCount(1);
            renderer.SetSharedMesh(mesh->GetInstanceID());
            Matrix4x4f matrix = Matrix4x4f::identity;
            // Element 12 is the x translation, so box 3 stands at x = 3 and the matrices differ
            // from one box to the next.
            matrix[12] = float(i);
            // The entry keeps the renderer's address, so the builder that owns the renderers must
            // outlive the batching loop.
            entries.push_back(DrawBatchEntry{matrix, &renderer, 0, 0});
        }
        VertexChannelMap channels;
        // Requests just the three channels the mesh was given: positions, normals and one uv set.
        channels.channelMask =
            (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) | (1u << kShaderChannelTexCoord0);
        for (auto _ : state)
        {
            MeshRenderer::RenderBatched(entries.data(), kBatchedObjects, channels);
            benchmark::ClobberMemory();
        }
        SetPerObject(state);
    }
    SetGfxDevice(nullptr);
}
BENCHMARK(BM_DynamicBatchMeshRenderers);

void BM_TransformPointsPeer(benchmark::State& state)
{
    std::vector<Vector3f> source(size_t(kBatchedObjects) * kBatchedVertices, Vector3f(1, 2, 3));
    std::vector<Vector3f> destination(source.size());
    Matrix4x4f matrix = Matrix4x4f::identity;
    matrix[12] = 1.0f;
    for (auto _ : state)
    {
        // Makes one call per object of 24 points, not a single call over 2,400, so the peer pays
        // the per-object call cost that the batch pays too.
        for (int i = 0; i < kBatchedObjects; ++i)
            TransformPointsStrided3x4(matrix, source.data() + size_t(i) * kBatchedVertices, sizeof(Vector3f),
                                      destination.data() + size_t(i) * kBatchedVertices, sizeof(Vector3f),
                                      int(kBatchedVertices));
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    SetPerObject(state);
}
BENCHMARK(BM_TransformPointsPeer);

constexpr int kSprites = 10000;
// Position, colour and uv: 24 bytes a vertex; 4 vertices and 6 indices a quad.
constexpr size_t kSpriteBytes = size_t(kSprites) * (4 * 24 + 6 * 2);

void BM_MemcpySpriteBytes(benchmark::State& state)
{
    // A quad is 4 * 24 + 6 * 2 = 108 bytes, which makes 1,080,000 bytes for 10,000 sprites.
    Memcpy(state, kSpriteBytes);
}
BENCHMARK(BM_MemcpySpriteBytes);

// One quad, owned by the builder.
Sprite& MakeQuadSprite(SceneBuilder& builder)
{
    auto* sprite =
        static_cast<Sprite*>(CreateObjectOfClass(ClassID::Sprite, 0, kMemDefault, kCreateObjectDefault));
    builder.Adopt(*sprite);
    // A reference into the sprite, so the pushes below fill its own geometry.
    SpriteRenderData& data = sprite->GetRenderData();
    for (uint32_t v = 0; v < 4; ++v)
        data.vertices.push_back(
            SpriteVertex{Vector3f(float(v % 2), float(v / 2), 0.0f), Vector2f(float(v % 2), float(v / 2))});
    for (uint16_t index : {0, 1, 2, 2, 1, 3})
        data.indices.push_back(index);
    return *sprite;
}

void BM_SpriteQuads(benchmark::State& state)
{
    StartMeshes();
    NullGfxDevice device;
    SetGfxDevice(&device);
    {
        SceneBuilder builder;
        Sprite& sprite = MakeQuadSprite(builder);
        std::vector<DrawBatchEntry> entries;
        for (int i = 0; i < kSprites; ++i)
        {
            auto& renderer = builder.AddComponent<SpriteRenderer>(builder.CreateGameObject("sprite"),
                                                                  ClassID::SpriteRenderer);
            renderer.SetSprite(sprite.GetInstanceID());
            Matrix4x4f matrix = Matrix4x4f::identity;
            // Lays the sprites out in rows of 100: sprite 250 goes to x = 50, y = 2.
            matrix[12] = float(i % 100);
            matrix[13] = float(i / 100);
            entries.push_back(DrawBatchEntry{matrix, &renderer, 0, 0});
        }
        VertexChannelMap channels;
        // Sprites ask for a colour channel where the mesh batch asks for normals, in line with the
        // 24-byte vertex counted in kSpriteBytes.
        channels.channelMask =
            (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
        for (auto _ : state)
        {
            SpriteRenderer::RenderBatched(entries.data(), kSprites, channels);
            benchmark::ClobberMemory();
        }
        SetBytes(state, kSpriteBytes);
    }
    SetGfxDevice(nullptr);
}
BENCHMARK(BM_SpriteQuads);

void BM_DrainPendingRenderers(benchmark::State& state)
{
    StartMeshes();
    // The renderer scene is shared by the process and may already exist from another benchmark, so
    // it is created only when absent.
    if (GetRendererScene() == nullptr)
        CreateRendererScene();
    {
        SceneBuilder builder;
        std::vector<SpriteRenderer*> renderers;
        for (int i = 0; i < kSprites; ++i)
            renderers.push_back(&builder.AddComponent<SpriteRenderer>(builder.CreateGameObject("queued"),
                                                                      ClassID::SpriteRenderer));
        for (auto _ : state)
        {
            // Draining empties the queue, so it has to be refilled for the next iteration; the
            // pause keeps that work out of the figure.
            state.PauseTiming();
            for (SpriteRenderer* renderer : renderers)
            {
                // Removal comes before queuing, so the drain has to enter the renderer anew
                // instead of finding it already in the scene.
                renderer->RemoveFromScene();
                renderer->SetPendingSceneUpdate(true);
            }
            state.ResumeTiming();
            Renderer::ProcessPendingSceneUpdates();
        }
        // Read after the last drain and before the removal below, while the renderers are still in
        // the scene.
        state.counters["in scene"] = double(GetRendererScene()->GetNodeCount());
        // Takes the renderers out of the shared scene before the builder destroys them, so no
        // nodes for them stay behind.
        for (SpriteRenderer* renderer : renderers)
            renderer->RemoveFromScene();
    }
}
BENCHMARK(BM_DrainPendingRenderers)->Unit(benchmark::kMicrosecond);

// range(0): 0 a MeshRenderer of a quad (the renderer base's bounds through the matrix), 1 a
// SpriteRenderer (its box through the eight corners).
void BM_SteadyDirtyRenderer(benchmark::State& state)
{
    StartMeshes();
    if (GetRendererScene() == nullptr)
        CreateRendererScene();
    {
        SceneBuilder builder;
        GameObject& gameObject = builder.CreateGameObject("moving");
        Renderer* renderer = nullptr;
        if (state.range(0) == 0)
        {
            const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
            const uint32_t triangles[6] = {0, 1, 2, 2, 1, 3};
            Mesh* mesh = CreateMeshObject(kPostLoadCreatedAtRunTime, kMemDefault);
            builder.Adopt(*mesh);
            mesh->SetVertices(positions, 4);
            mesh->SetSubMeshIndices(0, triangles, 6, kPrimitiveTriangles, 0);
            auto& meshRenderer = builder.AddComponent<MeshRenderer>(gameObject, ClassID::MeshRenderer);
            meshRenderer.SetSharedMesh(mesh->GetInstanceID());
            renderer = &meshRenderer;
        }
        else
        {
            const Sprite& sprite = MakeQuadSprite(builder);
            auto& spriteRenderer = builder.AddComponent<SpriteRenderer>(gameObject, ClassID::SpriteRenderer);
            spriteRenderer.SetSprite(sprite.GetInstanceID());
            renderer = &spriteRenderer;
        }
        // Enters the new renderer into the scene ahead of the timing, so the loop measures
        // refreshing its node and not adding it.
        Renderer::ProcessPendingSceneUpdates();
        Transform& transform = *gameObject.GetTransform();
        float x = 0.0f;
        for (auto _ : state)
        {
            x += 1.0f;
            // The moving x makes the set a real change, which sends the message that dirties the
            // renderer and gives the refresh below a node to update.
            transform.SetLocalPosition(Vector3f(x, 0.0f, 0.0f));
            GetRendererScene()->RefreshDirtyBounds();
        }
        renderer->RemoveFromScene();
    }
}
BENCHMARK(BM_SteadyDirtyRenderer)->Arg(0)->Arg(1);

// range(0): 1 a linear-space project, 0 gamma.
void BM_SpriteColours(benchmark::State& state)
{
    StartMeshes();
    // Filled only for argument 1. It is declared outside the inner block, so it lasts through the
    // loop and goes after the builder's renderers.
    std::optional<LinearProject> linear;
    if (state.range(0) != 0)
        linear.emplace();
    {
        SceneBuilder builder;
        std::vector<SpriteRenderer*> renderers;
        for (int i = 0; i < 1000; ++i)
        {
            auto& renderer = builder.AddComponent<SpriteRenderer>(builder.CreateGameObject("tinted"),
                                                                  ClassID::SpriteRenderer);
            // Red steps from 0 to 0.99 and repeats after 100 sprites, so the conversion sees
            // varied inputs: sprite 150 gets 0.5.
            renderer.SetColor(ColorRGBAf{float(i % 100) / 100.0f, 0.5f, 0.25f, 1.0f});
            renderers.push_back(&renderer);
        }
        // Read once before the loop, so the figure holds the colour conversions and not the
        // project lookup.
        const bool linearSpace = IsLinearProject();
        for (auto _ : state)
            for (const SpriteRenderer* renderer : renderers)
                benchmark::DoNotOptimize(renderer->GetDrawColor32(linearSpace));
    }
}
BENCHMARK(BM_SpriteColours)->Arg(0)->Arg(1);
} // namespace

namespace
{
constexpr int64_t kIndexCount = 30000;

void BM_UnpackFloats(benchmark::State& state)
{
    std::vector<float> source(size_t(kVertexCount) * 3);
    // Values step by 0.25 from -100 to 153 and then repeat, which gives the packer a real range to
    // quantise.
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = float(i % 1013) * 0.25f - 100.0f;
    PackedFloatVector packed;
    // Packs 10,000 vertices of three floats, 12 bytes apart, at 16 bits a float: 60,000 bytes of
    // packed values that unpack to 120,000.
    PackedBitVector::PackFloats(packed, source.data(), 3, 12, uint32_t(kVertexCount), 16, false);
    std::vector<float> destination(source.size());
    for (auto _ : state)
    {
        PackedBitVector::UnpackFloats(packed, destination.data(), 3, 12);
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    // Counts the unpacked output, not the smaller packed input, so that it compares with a memcpy
    // of the result.
    SetBytes(state, destination.size() * sizeof(float));
}
BENCHMARK(BM_UnpackFloats);

void BM_MemcpyIndices(benchmark::State& state)
{
    Memcpy(state, kIndexCount * 2);
}
BENCHMARK(BM_MemcpyIndices);

void BM_UnpackIndices(benchmark::State& state)
{
    std::vector<uint16_t> source(kIndexCount);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = uint16_t((i * 7919) % 10000);
    PackedIntVector packed;
    PackedBitVector::PackIndices(packed, source.data(), uint32_t(source.size()));
    std::vector<uint16_t> destination(source.size());
    for (auto _ : state)
    {
        // No size is passed for the destination, so it must already have room for the full count
        // that was packed.
        PackedBitVector::UnpackIndices(packed, destination.data());
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    SetBytes(state, destination.size() * sizeof(uint16_t));
}
BENCHMARK(BM_UnpackIndices);

constexpr int kCombinedMeshes = 100;
constexpr int kCombinedVertices = 300;

void SetPerCombinedMesh(benchmark::State& state)
{
    state.counters["per object"] = benchmark::Counter(
        double(kCombinedMeshes), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_TransformPointsPeer300(benchmark::State& state)
{
    std::vector<Vector3f> source(size_t(kCombinedMeshes) * kCombinedVertices, Vector3f(1, 2, 3));
    std::vector<Vector3f> destination(source.size());
    Matrix4x4f matrix = Matrix4x4f::identity;
    matrix[12] = 1.0f;
    for (auto _ : state)
    {
        // Again one call per mesh, here of 300 points, so the per-mesh cost compares with
        // BM_CombineMeshes.
        for (int i = 0; i < kCombinedMeshes; ++i)
            TransformPointsStrided3x4(matrix, source.data() + size_t(i) * kCombinedVertices, sizeof(Vector3f),
                                      destination.data() + size_t(i) * kCombinedVertices, sizeof(Vector3f),
                                      int(kCombinedVertices));
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    SetPerCombinedMesh(state);
}
BENCHMARK(BM_TransformPointsPeer300);

void BM_CombineMeshes(benchmark::State& state)
{
    StartMeshes();
    std::vector<Vector3f> positions(kCombinedVertices), normals(kCombinedVertices, Vector3f(0, 0, 1));
    std::vector<Vector2f> uvs(kCombinedVertices);
    for (int v = 0; v < kCombinedVertices; ++v)
    {
        // A grid 20 wide and 15 high: vertex 47 is at (7, 2), with uv (0.35, 2/15).
        positions[v] = Vector3f(float(v % 20), float(v / 20), 0.0f);
        uvs[v] = Vector2f(float(v % 20) / 20.0f, float(v / 20) / 15.0f);
    }
    std::vector<uint16_t> indices;
    // Vertices v, v + 1 and v + 2 form a triangle, so the loop stops two short of the end: 298
    // triangles, 894 indices, the highest 299.
    for (int v = 0; v + 2 < kCombinedVertices; ++v)
        for (int k : {0, 1, 2})
            indices.push_back(uint16_t(v + k));
    std::vector<Mesh*> meshes;
    std::vector<CombineInstance> inputs(kCombinedMeshes);
    for (int i = 0; i < kCombinedMeshes; ++i)
    {
        Mesh* mesh = CreateMeshObject(kPostLoadCreatedAtRunTime, kMemDefault);
        mesh->SetVertices(positions.data(), kCombinedVertices);
        mesh->SetNormals(normals.data(), kCombinedVertices);
        mesh->SetUV(0, uvs.data(), kCombinedVertices);
        // The flag tells the mesh that the pointer holds 16-bit indices; it has to agree with the
        // vector's element type.
        mesh->SetSubMeshIndices(0, indices.data(), uint32_t(indices.size()), kPrimitiveTriangles,
                                kSubMeshIndices16Bit);
        meshes.push_back(mesh);
        inputs[i].mesh = mesh;
        // Input i is shifted by i along x, so the transforms are not all identity.
        inputs[i].transform = Matrix4x4f::identity;
        inputs[i].transform[12] = float(i);
    }
    Mesh* target = CreateMeshObject(kPostLoadCreatedAtRunTime, kMemDefault);
    for (auto _ : state)
    {
        // The same target is rebuilt on each pass, so after the first the figure is that of
        // combining into a mesh that already holds a result of this size: 100 * 300 = 30,000
        // vertices.
        CombineMeshes(inputs.data(), inputs.size(), *target, true, true);
        benchmark::DoNotOptimize(target->GetVertexCount());
    }
    SetPerCombinedMesh(state);
    // No builder adopted these meshes, so the target and the 100 sources are deleted by hand.
    DeleteObject(target);
    for (Mesh* mesh : meshes)
        DeleteObject(mesh);
}
BENCHMARK(BM_CombineMeshes);
} // namespace

namespace
{
constexpr int32_t kLinePoints = 1000;

void SetPerPoint(benchmark::State& state)
{
    state.counters["per point"] = benchmark::Counter(
        double(kLinePoints), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_MemcpyLineStrip(benchmark::State& state)
{
    // Two vertices a point, one for each edge of the band, so 2,000 vertices are copied.
    Memcpy(state, size_t(kLinePoints) * 2 * sizeof(LineVertex));
    SetPerPoint(state);
}
BENCHMARK(BM_MemcpyLineStrip);

void BM_BuildLineStrip(benchmark::State& state)
{
    std::vector<Vector3f> points(kLinePoints);
    // The points zigzag in y and z, so the line keeps changing direction: point 8 is at (0.8, 0.3,
    // 13). Depth stays between 10 and 14.
    for (int32_t i = 0; i < kLinePoints; ++i)
        points[size_t(i)] = Vector3f(float(i) * 0.1f, float(i % 7) * 0.3f, 10.0f + float(i % 5));
    std::vector<LineVertex> vertices(size_t(kLinePoints) * 2);
    float bounds[6] = {0, 0, 0, 0, 0, 0};
    LineParameters parameters;
    // The builder writes through these raw pointers, so the vertex array must hold two entries a
    // point, and both buffers must outlive the loop.
    parameters.outVertices = vertices.data();
    parameters.outBounds = bounds;
    // Start and end differ in colour, and in width below, so both have to be worked out along the
    // line and not just copied.
    parameters.startColor = ColorRGBA32{0xFF0000FFu};
    parameters.endColor = ColorRGBA32{0xFFFF0000u};
    parameters.startWidth = 0.5f;
    parameters.endWidth = 2.0f;
    parameters.viewMatrix[12] = -5.0f;
    for (auto _ : state)
    {
        BuildLineStrip(parameters, points.data(), kLinePoints);
        benchmark::DoNotOptimize(vertices.data());
        benchmark::ClobberMemory();
    }
    // Reports the bytes written as well as the time per point, the same two figures as
    // BM_MemcpyLineStrip.
    SetBytes(state, vertices.size() * sizeof(LineVertex));
    SetPerPoint(state);
}
BENCHMARK(BM_BuildLineStrip);
} // namespace

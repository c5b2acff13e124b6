/*
 * Draws small generated meshes through MeshRenderer on a null graphics device and reads back what
 * that device recorded. The fixture installs the device, builds meshes and renderers in a scene
 * and submits chosen sub-meshes; the batching tests then compare draws on the meshes' own buffers
 * with requests to the shared dynamic buffer. Other tests follow the scaled copy, the world box
 * and the static batch fields as scale, position or mesh change. Graphics caps and the build
 * settings pointer are global, so a test that changes them must put them back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/NullVertexBuffers.h"
#include "Runtime/Graphics/Meshes/DrawBatcher.h"
#include "Runtime/Graphics/Meshes/MeshRenderer.h"
#include "Runtime/Graphics/Meshes/Tests/MeshTestEnvironment.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Player/BuildSettings.h"

namespace
{
constexpr uint32_t kP = 1u << kShaderChannelVertex;
constexpr uint32_t kN = 1u << kShaderChannelNormal;
constexpr uint32_t kUV = 1u << kShaderChannelTexCoord0;
constexpr uint32_t kT = 1u << kShaderChannelTangent;

struct SubMeshSpec
{
    // Must be at least 1, because MakeMesh writes to the last index of the list.
    uint32_t indexCount;
    int32_t topology;
};

// Installed for the fixture's lifetime, so the scene's objects go while it is there.
struct InstalledDevice
{
    InstalledDevice() { SetGfxDevice(&device); }
    // The body runs before the member is destroyed, so the global pointer is cleared while the
    // device still exists.
    ~InstalledDevice() { SetGfxDevice(nullptr); }
    NullGfxDevice device;
};

class MeshRendererTest : public testing::Test
{
protected:
    // `vertexCount` vertices along x with normals, uv and tangents; each sub-mesh's indices
    // run over every vertex (first and last vertex included, so each spans them all).
    Mesh& MakeMesh(uint32_t vertexCount, const std::vector<SubMeshSpec>& subMeshes)
    {
        Mesh* mesh = NewMesh();
        builder.Adopt(*mesh);
        std::vector<Vector3f> positions(vertexCount);
        // x counts up and y alternates between 0 and 1, so three vertices are (0, 0), (1, 1), (2,
        // 0) and span a box with centre (1, 0.5, 0); expected values in later tests rest on this.
        for (uint32_t v = 0; v < vertexCount; ++v)
            positions[v] = Vector3f(float(v), float(v % 2), 0.0f);
        const std::vector<Vector3f> normals(vertexCount, Vector3f(0, 0, 1));
        const std::vector<Vector2f> uvs(vertexCount, Vector2f(0.5f, 0.5f));
        const std::vector<Vector4f> tangents(vertexCount, Vector4f(1, 0, 0, 1));
        mesh->SetVertices(positions.data(), vertexCount);
        mesh->SetNormals(normals.data(), vertexCount);
        mesh->SetUV(0, uvs.data(), vertexCount);
        mesh->SetTangents(tangents.data(), vertexCount);
        mesh->SetSubMeshCount(static_cast<uint32_t>(subMeshes.size()));
        for (uint32_t s = 0; s < subMeshes.size(); ++s)
        {
            std::vector<uint32_t> indices(subMeshes[s].indexCount);
            for (uint32_t i = 0; i < indices.size(); ++i)
                indices[i] = i % vertexCount;
            // The wrapped indices may stop short of the last vertex: 300 indices over 301 vertices
            // end at 299, so the final one is set to 300.
            indices.back() = vertexCount - 1;
            EXPECT_TRUE(mesh->SetSubMeshIndices(s, indices.data(), subMeshes[s].indexCount,
                                                subMeshes[s].topology, 0));
        }
        return *mesh;
    }

    // A renderer of the mesh; a static one draws `staticSubMesh` as part of the mesh's batch.
    MeshRenderer& MakeRenderer(Mesh& mesh, int32_t staticSubMesh = -1)
    {
        auto& renderer =
            builder.AddComponent<MeshRenderer>(builder.CreateGameObject("drawn"), ClassID::MeshRenderer);
        renderer.SetMaterialCount(1);
        renderer.SetSharedMesh(mesh.GetInstanceID());
        if (staticSubMesh >= 0)
            renderer.SetSubsetIndex(0, staticSubMesh);
        return renderer;
    }

    void RenderBatched(const std::vector<std::pair<MeshRenderer*, int32_t>>& draws, uint32_t channelMask)
    {
        std::vector<DrawBatchEntry> entries;
        for (const auto& [renderer, subMesh] : draws)
            entries.push_back(DrawBatchEntry{Matrix4x4f::identity, renderer, subMesh, 0});
        VertexChannelMap channels;
        channels.channelMask = channelMask;
        MeshRenderer::RenderBatched(entries.data(), static_cast<int32_t>(entries.size()), channels);
    }

    // Pass the same mask as the draw, since the buffer is looked up by mask. The lookup's result
    // is dereferenced, so this does not suit a mesh that has no buffer.
    static const NullVBO& BufferOf(Mesh& mesh, uint32_t channelMask)
    {
        return static_cast<const NullVBO&>(*mesh.GetVertexBuffer(channelMask));
    }

    // Declared before the builder: members are destroyed in reverse order, so the builder goes
    // first and the device is uninstalled after it.
    InstalledDevice installed;
    NullGfxDevice& device = installed.device;
    SceneBuilder builder;
};

// Both renderers draw sub-meshes of one mesh, so their index ranges can be joined into a single
// draw as long as the total stays within 49152: 40000 + 10000 = 50000 is too many, 30000 + 19152
// exactly reaches it.
TEST_F(MeshRendererTest, StaticBatchesRunUpToTheIndexLimit)
{
    struct Case
    {
        const char* name;
        uint32_t first;
        uint32_t second;
        size_t bufferDraws;
        int32_t batches;
    };
    const Case cases[] = {{"past 49152: two draws", 40000, 10000, 2, 0},
                          {"exactly 49152: one batch", 30000, 19152, 1, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Mesh& mesh = MakeMesh(4, {{c.first, kPrimitiveLines}, {c.second, kPrimitiveLines}});
        MeshRenderer& a = MakeRenderer(mesh, 0);
        MeshRenderer& b = MakeRenderer(mesh, 1);
        // The counter belongs to the device and runs on across the cases, so only the difference
        // counts.
        const int32_t batches = device.GetFrameStats().frame.batches;
        RenderBatched({{&a, 0}, {&b, 1}}, kP);
        const NullVBO& buffer = BufferOf(mesh, kP);
        EXPECT_EQ(buffer.GetDraws().size(), c.bufferDraws);
        EXPECT_EQ(device.GetFrameStats().frame.batches - batches, c.batches);
        if (c.batches == 1)
        {
            EXPECT_EQ(buffer.GetDraws().back().indexCount, 49152u);
        }
    }
}

// Two limits act together: 301 vertices are refused even for one channel, and 300 pass with three
// channels (900 values) but not with four (1200). The meshes have all four channels, so the pass
// mask decides how many count.
TEST_F(MeshRendererTest, OnlySmallFullPrecisionMeshesInMemoryCanBeBatchedDynamically)
{
    struct Case
    {
        const char* name;
        uint32_t vertices;
        uint32_t passMask;
        bool expected;
    };
    const Case cases[] = {
        {"301 vertices", 301, kP, false},
        {"300 vertices, 3 channels (900)", 300, kP | kN | kUV, true},
        {"300 vertices, 4 channels (1200)", 300, kP | kN | kUV | kT, false},
    };
    for (const Case& c : cases)
    {
        Mesh& mesh = MakeMesh(c.vertices, {{c.vertices - c.vertices % 3, kPrimitiveTriangles}});
        EXPECT_EQ(MeshRenderer::CanDynamicBatchMesh(mesh, 0, c.passMask), c.expected) << c.name;
        EXPECT_FALSE(MeshRenderer::CanDynamicBatchMesh(mesh, 1, c.passMask)) << c.name << ": no sub-mesh 1";
    }

    Mesh& compressed = MakeMesh(30, {{30, kPrimitiveTriangles}});
    const bool halfFloats = GetGraphicsCaps().hasHalfFloatVertices;
    GetGraphicsCaps().hasHalfFloatVertices = true;
    compressed.m_StreamCompression = 1;
    compressed.RefreshVertexLayout();
    // Restored before the assertion, because a failed ASSERT leaves the test at once and would let
    // the changed flag reach other tests.
    GetGraphicsCaps().hasHalfFloatVertices = halfFloats;
    ASSERT_EQ(compressed.GetVertexData().GetChannel(kShaderChannelNormal).format, kFormatFloat16);
    EXPECT_FALSE(MeshRenderer::CanDynamicBatchMesh(compressed, 0, kP | kN)) << "half-precision normals";
    // The format of a channel counts only if the pass reads it, so the half-precision normals do
    // no harm here.
    EXPECT_TRUE(MeshRenderer::CanDynamicBatchMesh(compressed, 0, kP)) << "the pass reads positions only";

    Mesh& freed = MakeMesh(30, {{30, kPrimitiveTriangles}});
    freed.m_KeepIndices = true;
    freed.UploadMeshData(true);
    ASSERT_EQ(freed.GetVertexData().GetDataPtr(), nullptr);
    EXPECT_FALSE(MeshRenderer::CanDynamicBatchMesh(freed, 0, kP)) << "vertices freed";
}

// Two different meshes are drawn in one call. If they can be merged, they share one chunk of the
// dynamic buffer and their own buffers see no draw; otherwise each is drawn from its own buffer
// and no chunk is requested.
TEST_F(MeshRendererTest, RunsOfSmallMeshesShareOneDynamicDrawUnlessSomethingForbidsIt)
{
    struct Case
    {
        const char* name;
        uint32_t vertices;
        int32_t topology;
        uint32_t passMask;
        bool dynamicBatching;
        // The device cannot batch the tangents of a pass.
        bool tangentsForbidden;
        // Chunks of the dynamic buffer, and draws from the meshes' own buffers.
        size_t chunks;
        size_t bufferDraws;
    };
    // Tangents raise 300 vertices to 1200 values and stop the merge, while 225 vertices with four
    // channels come to exactly 900 and still fit. The device's tangent restriction matters only
    // when the pass mask includes tangents.
    const Case cases[] = {
        {"position, normal, uv", 300, kPrimitiveTriangles, kP | kN | kUV, true, false, 1, 0},
        {"tangents too", 300, kPrimitiveTriangles, kP | kN | kUV | kT, true, false, 0, 2},
        {"tangents of 225 vertices (900)", 225, kPrimitiveTriangles, kP | kN | kUV | kT, true, false, 1, 0},
        {"tangents the device cannot batch", 225, kPrimitiveTriangles, kP | kN | kUV | kT, true, true, 0, 2},
        {"no tangents on that device", 300, kPrimitiveTriangles, kP | kN | kUV, true, true, 1, 0},
        {"line strips", 300, kPrimitiveLineStrip, kP | kN | kUV, true, false, 0, 2},
        {"batching off", 300, kPrimitiveTriangles, kP | kN | kUV, false, false, 0, 2},
    };
    // Lives on the stack while the context holds its address, so the pointer must be cleared
    // before the test returns.
    BuildSettings settings(kMemBaseObject);
    SetManagerPtrInContext(kBuildSettingsIndex, &settings);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        settings.enableDynamicBatching = c.dynamicBatching;
        GetGraphicsCaps().batchingFlag = c.tangentsForbidden;
        Mesh& first = MakeMesh(c.vertices, {{c.vertices, c.topology}});
        Mesh& second = MakeMesh(c.vertices, {{c.vertices, c.topology}});
        MeshRenderer& a = MakeRenderer(first);
        MeshRenderer& b = MakeRenderer(second);
        const size_t chunks = device.GetNullDynamicVBO().GetRequests().size();
        RenderBatched({{&a, 0}, {&b, 0}}, c.passMask);
        EXPECT_EQ(device.GetNullDynamicVBO().GetRequests().size() - chunks, c.chunks);
        EXPECT_EQ(BufferOf(first, c.passMask).GetDraws().size() +
                      BufferOf(second, c.passMask).GetDraws().size(),
                  c.bufferDraws);
        if (c.chunks == 1)
        {
            // One chunk has room for both meshes: 600 vertices for two meshes of 300, 450 for two
            // of 225.
            EXPECT_EQ(device.GetNullDynamicVBO().GetRequests().back().vertexCapacity, 2u * c.vertices);
        }
    }
    GetGraphicsCaps().batchingFlag = false;
    SetManagerPtrInContext(kBuildSettingsIndex, nullptr);
}

TEST_F(MeshRendererTest, NonUniformScaleDrawsAScaledCopyRebuiltOnlyWhenNeeded)
{
    Mesh& mesh = MakeMesh(3, {{3, kPrimitiveTriangles}});
    MeshRenderer& renderer = MakeRenderer(mesh);
    Transform& transform = *renderer.GetGameObject().GetTransform();
    EXPECT_EQ(renderer.GetMeshForRendering(), &mesh);

    transform.SetLocalScale(Vector3f(2.0f, 1.0f, 1.0f));
    Mesh* copy = renderer.GetMeshForRendering();
    ASSERT_NE(copy, &mesh);
    ASSERT_EQ(copy, renderer.GetScaledMesh());
    const auto position = [&](int v)
    { return copy->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelVertex)[v]; };
    EXPECT_EQ(position(2), Vector3f(4.0f, 0.0f, 0.0f));

    // A move within 1e-5 keeps the copy as it is (the sentinel stays).
    copy->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelVertex)[0] = Vector3f(-7.0f, 0.0f, 0.0f);
    transform.SetLocalScale(Vector3f(2.000001f, 1.0f, 1.0f));
    EXPECT_EQ(renderer.GetMeshForRendering(), copy);
    EXPECT_EQ(position(0), Vector3f(-7.0f, 0.0f, 0.0f));
    // An edit of the mesh rebuilds it at the same scale.
    const Vector3f moved[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    mesh.SetVertices(moved, 3);
    ASSERT_EQ(renderer.GetMeshForRendering(), copy);
    // The tolerance admits both 2 and 2.000001 as the scale used by the rebuild; vertex 0 now has
    // x = 1.
    EXPECT_NEAR(position(0).x, 2.0f, 1e-5f);

    // A uniform scale needs no copy, so the renderer drops it; the pointer `copy` must not be used
    // from here on.
    transform.SetLocalScale(Vector3f(3.0f, 3.0f, 3.0f));
    EXPECT_EQ(renderer.GetMeshForRendering(), &mesh);
    EXPECT_EQ(renderer.GetScaledMesh(), nullptr);
}

// A pooled object: deactivated and activated again, its renderer keeps the scaled copy and
// rebuilds it for the scale it finds, without a new mesh.
TEST_F(MeshRendererTest, AScaledCopyOutlivesDeactivationAndIsRebuiltAtTheNextDraw)
{
    Mesh& mesh = MakeMesh(3, {{3, kPrimitiveTriangles}});
    MeshRenderer& renderer = MakeRenderer(mesh);
    GameObject& object = renderer.GetGameObject();
    object.GetTransform()->SetLocalScale(Vector3f(2.0f, 1.0f, 1.0f));
    Mesh* copy = renderer.GetMeshForRendering();
    ASSERT_NE(copy, &mesh);

    object.Deactivate();
    object.GetTransform()->SetLocalScale(Vector3f(1.0f, 3.0f, 1.0f));
    object.Activate();
    // Counted from after the activation, so the figure covers just the rebuild and shows that it
    // reuses the copy's storage.
    const uint64_t before = GetLabelledAllocationCount();
    EXPECT_EQ(renderer.GetMeshForRendering(), copy);
    EXPECT_EQ(GetLabelledAllocationCount() - before, 0u);
    // Vertex 1 is (1, 1, 0), scaled by (1, 3, 1); the old x scale of 2 has left no trace.
    EXPECT_EQ(copy->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelVertex)[1],
              Vector3f(1.0f, 3.0f, 0.0f));
}

TEST_F(MeshRendererTest, StaticBatchBoundsAndANewMeshEndingTheBatch)
{
    // Sub-mesh k is one triangle over vertices 3k..3k+2, at x = 3k..3k+2.
    Mesh& mesh = MakeMesh(18, {});
    mesh.SetSubMeshCount(6);
    for (uint32_t k = 0; k < 6; ++k)
    {
        const uint32_t triangle[3] = {3 * k, 3 * k + 1, 3 * k + 2};
        ASSERT_TRUE(mesh.SetSubMeshIndices(k, triangle, 3, kPrimitiveTriangles, 0));
    }
    MeshRenderer& renderer = MakeRenderer(mesh);
    renderer.SetMaterialCount(3);
    // Sub-mesh 2 covers x from 6 to 8 and sub-mesh 5 from 15 to 17, so the joined box runs from 6
    // to 17. The third subset names a sub-mesh past the last one, 5, and is skipped.
    renderer.SetSubsetIndex(0, 2);
    renderer.SetSubsetIndex(1, 5);
    renderer.SetSubsetIndex(2, 9);
    const AABB& box = renderer.GetWorldAABB();
    EXPECT_FLOAT_EQ(box.GetMin().x, 6.0f);
    EXPECT_FLOAT_EQ(box.GetMax().x, 17.0f) << "sub-meshes 2 and 5; 9 does not exist";
    EXPECT_EQ(renderer.GetStaticBatchIndex(), mesh.GetInstanceID());

    renderer.SetSubsetIndex(0, 7);
    renderer.SetSubsetIndex(1, 8);
    EXPECT_EQ(renderer.GetWorldAABB().m_Extent, Vector3f::zero) << "no subset names a sub-mesh";

    Mesh& other = MakeMesh(3, {{3, kPrimitiveTriangles}});
    // Assigning another mesh ends the static batch: the index returns to 0 and the subset list is
    // emptied.
    renderer.SetSharedMesh(other.GetInstanceID());
    EXPECT_EQ(renderer.GetStaticBatchIndex(), 0);
    EXPECT_TRUE(renderer.GetSubsetIndices().empty());
}

TEST_F(MeshRendererTest, TheWorldBoxFollowsEachMoveScaleAndTheMeshsGoing)
{
    // Moves keep the mesh's box, a refresh under non-uniform scale folds the scale into it
    // (the next move takes it again), the mesh's deletion leaves the zero box. The mesh box
    // is centre (1, 0.5, 0), extent (1, 0.5, 0); the sums stay exact.
    Mesh& mesh = MakeMesh(3, {{3, kPrimitiveTriangles}});
    MeshRenderer& renderer = MakeRenderer(mesh);
    Transform& transform = *renderer.GetGameObject().GetTransform();
    struct Step
    {
        Vector3f position;
        Vector3f scale;
        bool deleteMesh;
        Vector3f center;
        Vector3f extent;
    };
    // The steps build on one another. Under scale 2 the centre is -2 + 2 * 1 = 0 and the x extent
    // 2; the following move keeps that, giving 1 + 2 = 3. In the last step just the position is
    // left, so the centre is 4 and not 5.
    const Step steps[] = {
        {{5, 0, 0}, {1, 1, 1}, false, {6, 0.5f, 0}, {1, 0.5f, 0}},
        {{-2, 3, 0}, {1, 1, 1}, false, {-1, 3.5f, 0}, {1, 0.5f, 0}},
        {{-2, 3, 0}, {2, 1, 1}, false, {0, 3.5f, 0}, {2, 0.5f, 0}},
        {{1, 1, 0}, {2, 1, 1}, false, {3, 1.5f, 0}, {2, 0.5f, 0}},
        {{1, 1, 0}, {1, 1, 1}, false, {2, 1.5f, 0}, {1, 0.5f, 0}},
        {{0, 0, 0}, {1, 1, 1}, false, {1, 0.5f, 0}, {1, 0.5f, 0}},
        {{4, 0, 0}, {1, 1, 1}, true, {4, 0, 0}, {0, 0, 0}},
    };
    for (const Step& step : steps)
    {
        // Set only on a change, so the steps that keep the scale are pure moves.
        if (step.scale != transform.GetLocalScale())
            transform.SetLocalScale(step.scale);
        // Deleted before the move, so the move is what finds the mesh gone. `mesh` refers to a
        // dead object afterwards, which is why this has to be the last step.
        if (step.deleteMesh)
            DeleteObject(&mesh);
        transform.SetLocalPosition(step.position);
        const AABB& world = renderer.GetWorldAABB();
        EXPECT_EQ(world.m_Center, step.center);
        EXPECT_EQ(world.m_Extent, step.extent);
    }
}

TEST_F(MeshRendererTest, ALoneDrawNeedsAMeshWithSubMeshes)
{
    VertexChannelMap channels;
    channels.channelMask = kP;
    Mesh& mesh = MakeMesh(3, {{3, kPrimitiveTriangles}});
    MeshRenderer& renderer = MakeRenderer(mesh);
    renderer.Render(0, channels);
    EXPECT_EQ(BufferOf(mesh, kP).GetDraws().size(), 1u);

    Mesh& empty = MakeMesh(3, {});
    MeshRenderer& bare = MakeRenderer(empty);
    bare.Render(0, channels);
    // Looks at the pointer directly, since BufferOf would dereference the null that a mesh without
    // sub-meshes returns here.
    EXPECT_EQ(empty.GetVertexBuffer(kP), nullptr);

    MeshRenderer& none =
        builder.AddComponent<MeshRenderer>(builder.CreateGameObject("none"), ClassID::MeshRenderer);
    none.Render(0, channels);
    EXPECT_EQ(none.GetMeshForRendering(), nullptr);
}
} // namespace

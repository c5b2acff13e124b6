// The particle system renderer over the recording device: chunks, batch runs, sorting,
// children, the mesh cache, repairs after load, bounds, and the refusals it meets.

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/NullVertexBuffers.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"
#include "Runtime/Graphics/Meshes/DrawBatcher.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Particles/Tests/Renderer/ParticleRendererTestSupport.h"

namespace
{
// Each test gets its own recording device, so requests and counters start fresh, but they add up
// over the draws within one test.
class ParticleRendererTest : public ParticleSceneTest
{
protected:
    void SetUp() override
    {
        ParticleSceneTest::SetUp();
        // The device must be swapped before UseCameraView, which writes the view to the current
        // device.
        SetGfxDevice(&device);
        UseCameraView();
    }
    void TearDown() override
    {
        for (Mesh* mesh : meshes)
            if (mesh != nullptr)
                DeleteObject(mesh);
        ParticleSceneTest::TearDown();
        // The device is a member of the fixture, so it is withdrawn before it is destroyed, and
        // after the scene is gone.
        SetGfxDevice(nullptr);
    }

    NullDynamicVBO& Buffer() { return device.GetNullDynamicVBO(); }
    const dynamic_array<NullDynamicVBO::Request>& Requests() { return Buffer().GetRequests(); }
    std::vector<uint32_t> RequestedVertices()
    {
        std::vector<uint32_t> out;
        for (const NullDynamicVBO::Request& request : Requests())
            out.push_back(request.vertexCapacity);
        return out;
    }
    // The colour of each quad of the last chunk, in draw order.
    std::vector<uint32_t> DrawnColors()
    {
        std::vector<uint32_t> out;
        for (uint32_t q = 0; q < Buffer().GetCommittedVertices() / 4; ++q)
        {
            uint32_t color;
            // The colour follows a 12-byte position and a 12-byte normal. Reading the first vertex
            // of each four is enough, as a quad has one colour.
            std::memcpy(&color, Buffer().GetVertices() + q * 4 * sizeof(ParticleVertex) + 24, 4);
            out.push_back(color);
        }
        return out;
    }
    Vector3f DrawnPosition(uint32_t vertex)
    {
        Vector3f p;
        std::memcpy(&p, Buffer().GetVertices() + vertex * sizeof(ParticleVertex), sizeof(p));
        return p;
    }

    // A mesh of one sub-mesh (or two), triangles over the given positions.
    Mesh* MakeMesh(uint32_t vertexCount, const std::vector<uint16_t>& indices, uint32_t subMeshes = 1)
    {
        Mesh* mesh = CreateMeshObject(kPostLoadCreatedAtRunTime, kMemDefault);
        meshes.push_back(mesh);
        std::vector<Vector3f> positions(vertexCount);
        // Vertices run over the corners of a unit square: (0, 0), (1, 0), (0, 1), (1, 1), and
        // repeat from index 4. The sub-meshes share the same index list, and indices past
        // vertexCount are passed on as given.
        for (uint32_t i = 0; i < vertexCount; ++i)
            positions[i] = Vector3f(static_cast<float>(i % 2), static_cast<float>(i / 2 % 2), 0.0f);
        mesh->SetVertices(positions.data(), vertexCount);
        mesh->SetSubMeshCount(subMeshes);
        for (uint32_t s = 0; s < subMeshes; ++s)
            mesh->ReplaceSubMeshIndices(s, static_cast<uint32_t>(indices.size()), indices.data(),
                                        kPrimitiveTriangles, kIndicesFrom16Bit);
        return mesh;
    }

    void SetFields(ParticleSystemRenderer& renderer, int32_t renderMode, int32_t sortMode = 0)
    {
        ParticleRendererFields fields = renderer.GetFields();
        fields.renderMode = renderMode;
        fields.sortMode = sortMode;
        renderer.SetFields(fields);
    }

    NullGfxDevice device;
    VertexChannelMap channels;
    std::vector<Mesh*> meshes;
};

DrawBatchEntry Entry(ParticleSystemRenderer& renderer)
{
    // Holds the renderer's address, so the renderer must outlive the entry.
    return {Matrix4x4f::identity, &renderer, 0, 0};
}
} // namespace

TEST_F(ParticleRendererTest, ChunksOfAtMost5333Quads)
{
    ParticleSystem& system = AddSystem("system");
    // 5333 quads are 21,332 vertices and fit in one chunk. One more particle opens a second chunk
    // of 4 vertices.
    for (const auto& [count, expected] :
         {std::pair{5333u, std::vector<uint32_t>{21332}}, std::pair{5334u, std::vector<uint32_t>{21332, 4}}})
    {
        Buffer().GetRequests();
        // Requests pile up over the loop, so the comparison below starts after those of the
        // previous round.
        const size_t before = Requests().size();
        Fill(system, count);
        RendererOf(system).Render(0, channels);
        const std::vector<uint32_t> all = RequestedVertices();
        EXPECT_EQ(std::vector<uint32_t>(all.begin() + static_cast<long>(before), all.end()), expected)
            << count;
        EXPECT_EQ(Requests().back().channelMask, kParticleQuadChannels);
        EXPECT_EQ(Requests().back().renderMode, kDrawQuads);
    }
    // One draw for the first count and two for the second.
    EXPECT_EQ(Buffer().GetDrawCount(), 3);
}

TEST_F(ParticleRendererTest, BatchRunsShareChunksUpTo5333Particles)
{
    ParticleSystem& a = AddSystem("a");
    ParticleSystem& b = AddSystem("b");
    ParticleSystem& c = AddSystem("c");
    Fill(a, 3000);
    Fill(b, 2000);
    Fill(c, 1000);
    const DrawBatchEntry entries[] = {Entry(RendererOf(a)), Entry(RendererOf(b)), Entry(RendererOf(c))};
    // Taken as a copy, because the device goes on counting in the same structure; the later one
    // can be a reference.
    const GfxDeviceStats::FrameCounters before = device.GetFrameStats().frame;
    ParticleSystemRenderer::RenderMultiple(entries, 3, channels);
    // a and b make 5000 particles, or 20,000 vertices. Adding c would make 6000, above 5333, so c
    // starts a new chunk whole and is not split to fill up the first.
    EXPECT_EQ(RequestedVertices(), (std::vector<uint32_t>{20000, 4000}));
    EXPECT_EQ(Buffer().GetDrawCount(), 2);
    const GfxDeviceStats::FrameCounters& after = device.GetFrameStats().frame;
    // The counters cover the shared chunk only: 5000 particles are 10,000 triangles and 20,000
    // vertices, and the two calls are the renderers a and b. The chunk that c has to itself adds
    // nothing.
    EXPECT_EQ(after.batchedTriangles - before.batchedTriangles, 10000);
    EXPECT_EQ(after.batchedVertices - before.batchedVertices, 20000);
    EXPECT_EQ(after.batchedDrawCalls - before.batchedDrawCalls, 2);
}

TEST_F(ParticleRendererTest, MeshModeEndsABatchRunAndDrawsAlone)
{
    ParticleSystem& a = AddSystem("a");
    ParticleSystem& m = AddSystem("m");
    ParticleSystem& b = AddSystem("b");
    Fill(a, 10);
    Fill(m, 5);
    Fill(b, 10);
    RendererOf(m).SetMesh(0, MakeMesh(3, {0, 1, 2})->GetInstanceID());
    SetFields(RendererOf(m), kParticleMesh);
    // A null batch function keeps a mesh renderer out of batches, yet RenderMultiple must still
    // cope with one in its list.
    EXPECT_EQ(RendererOf(m).GetBatchRender(), nullptr);
    const DrawBatchEntry entries[] = {Entry(RendererOf(a)), Entry(RendererOf(m)), Entry(RendererOf(b))};
    ParticleSystemRenderer::RenderMultiple(entries, 3, channels);
    ASSERT_EQ(Requests().size(), 3u);
    EXPECT_EQ(Requests()[0].renderMode, kDrawQuads);
    // a and b would fit in one chunk together, but m stands between them and the order of entries
    // is kept. So there are 40 vertices for a, 5 * 3 = 15 for m, and 40 for b.
    EXPECT_EQ(Requests()[0].vertexCapacity, 40u);
    EXPECT_EQ(Requests()[1].renderMode, kDrawIndexedTriangles);
    EXPECT_EQ(Requests()[1].vertexCapacity, 15u);
    EXPECT_EQ(Requests()[2].vertexCapacity, 40u);
}

TEST_F(ParticleRendererTest, SortModes)
{
    ParticleSystem& system = AddSystem("system");
    const uint32_t kColors[3] = {0xFF000001u, 0xFF000002u, 0xFF000003u};
    const float kAges[3] = {0.1f, 0.5f, 0.3f};
    const float kDepths[3] = {1.0f, -5.0f, -2.0f};
    struct Case
    {
        int32_t mode;
        std::vector<uint32_t> drawn;
    };
    // Ages are 0.1, 0.5, 0.3. Mode 2 draws the youngest first: 1, 3, 2. Mode 3 draws the oldest
    // first: 2, 3, 1. Mode 1 draws the farthest first by depths 1, -5, -2, which is also 2, 3, 1.
    // The unknown mode 7 keeps the stored order.
    for (const Case& c : {Case{2, {1, 3, 2}}, Case{3, {2, 3, 1}}, Case{1, {2, 3, 1}}, Case{7, {1, 2, 3}}})
    {
        // Filled anew for each case, since sorting reorders the system's own arrays.
        Fill(system, 3);
        ParticleArrays& store = system.GetStores().live;
        for (int i = 0; i < 3; ++i)
        {
            store.colors[i] = {kColors[i]};
            // Age is start lifetime minus remaining lifetime, and Fill sets the start lifetime to
            // 1.
            store.lifetimes[i] = 1.0f - kAges[i];
            store.positions[i] = Vector3f(0.0f, 0.0f, kDepths[i]);
        }
        SetFields(RendererOf(system), kParticleBillboard, c.mode);
        RendererOf(system).Render(0, channels);
        std::vector<uint32_t> drawn;
        for (const uint32_t color : DrawnColors())
            drawn.push_back(color & 0xFF);
        EXPECT_EQ(drawn, c.drawn) << "mode " << c.mode;
        // The system keeps its particles in the order drawn.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(store.colors[i].rgba & 0xFF, c.drawn[i]) << "mode " << c.mode;
    }
}

TEST_F(ParticleRendererTest, SortKeysOfHugeAgesSaturate)
{
    ParticleSystem& system = AddSystem("system");
    Fill(system, 3);
    ParticleArrays& store = system.GetStores().live;
    const float ages[3] = {3e38f, 0.25f, -3e38f};
    for (int i = 0; i < 3; ++i)
    {
        store.lifetimes[i] = 0.0f;
        // With no lifetime left, the age equals the start lifetime. 3e38 is far beyond an integer
        // key's range, so it must clamp to the end of that range; a wrapped key could put the
        // oldest particle first.
        store.startLifetimes[i] = ages[i];
    }
    // Mode 2 sorts by rising age, so the order is reversed here.
    ParticleSystemRenderer::SortParticles(Matrix4x4f::identity, store, 2, nullptr);
    EXPECT_EQ(store.startLifetimes[0], -3e38f);
    EXPECT_EQ(store.startLifetimes[1], 0.25f);
    EXPECT_EQ(store.startLifetimes[2], 3e38f);
}

TEST_F(ParticleRendererTest, ChildrenWithoutARendererAreDrawnByTheParentInWorldSpace)
{
    ParticleSystem& root = AddSystem("root");
    ParticleSystem& child = AddSystem("child", root.GetGameObject().GetTransform(), false);
    ParticleSystem& drawnApart = AddSystem("apart", root.GetGameObject().GetTransform(), true);
    child.GetGameObject().GetTransform()->SetPosition(Vector3f(1.0f, 0.0f, 0.0f));
    Fill(root, 2);
    Fill(child, 1);
    Fill(drawnApart, 5);
    // Two of the root's own and one of the child's. The five of the other child are left out
    // because it has its own renderer, so they are not drawn twice.
    EXPECT_EQ(RendererOf(root).CountParticles(root), 3u);
    RendererOf(root).Render(0, channels);
    EXPECT_EQ(RequestedVertices(), std::vector<uint32_t>{12});
    // The child's particle sits at its local origin, (1, 0, 0) in the world: view space
    // x -1 for the camera turned round, the corner half a size further.
    const Vector3f centre = 0.5f * (DrawnPosition(8) + DrawnPosition(10));
    // Vertices 8 and 10 are opposite corners of the third quad, so their mean is its centre. The
    // camera stands at z 10, which gives view z -10.
    EXPECT_NEAR(centre.x, -1.0f, 1e-4f);
    EXPECT_NEAR(centre.z, -10.0f, 1e-4f);
    RendererOf(drawnApart).Render(0, channels);
    EXPECT_EQ(RequestedVertices(), (std::vector<uint32_t>{12, 20}));
}

TEST_F(ParticleRendererTest, MeshCache)
{
    ParticleSystem& system = AddSystem("system");
    ParticleSystemRenderer& renderer = RendererOf(system);
    Mesh* one = MakeMesh(3, {0, 1, 2});
    Mesh* two = MakeMesh(3, {0, 1, 2}, 2);
    // Slot 0 stays empty and the mesh in slot 1 has two sub-meshes, which keeps it out of the
    // cache. The cache closes such gaps, so the mesh from slot 2 becomes entry 0.
    renderer.SetMesh(1, two->GetInstanceID());
    renderer.SetMesh(2, one->GetInstanceID());
    EXPECT_EQ(renderer.GetCachedMesh(0), one);
    EXPECT_EQ(renderer.GetCachedIndices(0).size(), 3u);
    EXPECT_EQ(renderer.GetCachedMesh(1), nullptr);

    // An edit reaches the cache by the next draw; a source indexing past its vertices is
    // left out.
    const uint16_t wider[6] = {0, 1, 2, 2, 1, 0};
    one->SetSubMeshIndices(0, wider, 6, kPrimitiveTriangles, kSubMeshIndices16Bit);
    Fill(system, 1);
    SetFields(renderer, kParticleMesh);
    // Render refreshes the cache itself; no explicit update is needed after the edit.
    renderer.Render(0, channels);
    EXPECT_EQ(renderer.GetCachedIndices(0).size(), 6u);
    // Index 7 points past the three vertices, so the whole mesh drops out of the cache until its
    // indices are valid again.
    const uint16_t beyond[3] = {0, 1, 7};
    one->ReplaceSubMeshIndices(0, 3, beyond, kPrimitiveTriangles, kIndicesFrom16Bit);
    renderer.UpdateCachedMesh();
    EXPECT_EQ(renderer.GetCachedMesh(0), nullptr);

    renderer.SetMesh(0, one->GetInstanceID());
    // The first three entries of wider are 0, 1, 2, which brings the mesh back.
    one->ReplaceSubMeshIndices(0, 3, wider, kPrimitiveTriangles, kIndicesFrom16Bit);
    renderer.UpdateCachedMesh();
    ASSERT_EQ(renderer.GetCachedMesh(0), one);
    DeleteObject(one);
    // It was the first mesh made, so it is entry 0 of the list that TearDown walks.
    meshes[0] = nullptr;
    // The cache must report the deleted mesh as gone at once, before an update. The render that
    // follows still has its ID in the slots and must not bring it back.
    EXPECT_EQ(renderer.GetCachedMesh(0), nullptr);
    renderer.Render(0, channels);
    EXPECT_EQ(renderer.GetCachedMesh(0), nullptr);
}

TEST_F(ParticleRendererTest, MeshChunksStayBelowTheirLimits)
{
    ParticleSystem& system = AddSystem("system");
    ParticleSystemRenderer& renderer = RendererOf(system);
    SetFields(renderer, kParticleMesh);
    renderer.SetMesh(0, MakeMesh(3, {0, 1, 2})->GetInstanceID());
    // 10,667 triangles pass 32,000 indices: the last particle starts a chunk of its own.
    Fill(system, 10667);
    renderer.Render(0, channels);
    ASSERT_EQ(Requests().size(), 2u);
    // 10,666 particles of 3 indices make 31,998. The next would reach 32,001, so it moves to a
    // second chunk with 3 indices.
    EXPECT_EQ(Requests()[0].indexCapacity, 31998u);
    EXPECT_EQ(Requests()[1].indexCapacity, 3u);
    EXPECT_EQ(Requests()[0].channelMask, 0x0Du);

    // A mesh whose own indices pass the limit draws nothing.
    std::vector<uint16_t> many(32001 / 3 * 3 + 3);
    // The list has 32,004 entries, a whole number of triangles. Taking i % 3 keeps them within the
    // three vertices, so its length is the reason for the refusal, not a bad index.
    for (size_t i = 0; i < many.size(); ++i)
        many[i] = static_cast<uint16_t>(i % 3);
    renderer.SetMesh(0, MakeMesh(3, many)->GetInstanceID());
    renderer.Render(0, channels);
    // Still the two requests from before: not even a chunk was asked for.
    EXPECT_EQ(Requests().size(), 2u);
}

TEST_F(ParticleRendererTest, RefusedChunkIsAskedForOnceMoreThenSkipped)
{
    ParticleSystem& system = AddSystem("system");
    Fill(system, 4);
    Buffer().SetRefusesChunks(true);
    LogCapture log;
    RendererOf(system).Render(0, channels);
    RendererOf(system).Render(0, channels);
    // Two renders with two attempts each. The failure is logged once over both renders, not once
    // per attempt.
    EXPECT_EQ(Requests().size(), 4u);
    EXPECT_EQ(Buffer().GetDrawCount(), 0);
    EXPECT_EQ(log.Messages().size(), 1u);
}

TEST_F(ParticleRendererTest, InvalidModesDrawOrSortNothingAndAreKept)
{
    ParticleSystem& system = AddSystem("system");
    Fill(system, 4);
    // Neither value is corrected on the way in or by drawing, so the fields read back as they were
    // set.
    SetFields(RendererOf(system), 5, 9);
    RendererOf(system).Render(0, channels);
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(RendererOf(system).GetFields().renderMode, 5);
    EXPECT_EQ(RendererOf(system).GetFields().sortMode, 9);
}

TEST_F(ParticleRendererTest, RepairsAfterLoad)
{
    ParticleSystemRenderer& renderer = RendererOf(AddSystem("system"));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float maxSize, normal, expectedMaxSize, expectedNormal;
    };
    // A size cap that is negative or not a number becomes 0, and the normal direction is clamped
    // to 0 to 1: 1.5 gives 1, -0.5 gives 0. The last case shows that values in range pass
    // unchanged.
    for (const Case c :
         {Case{nan, 1.5f, 0.0f, 1.0f}, Case{-1.0f, -0.5f, 0.0f, 0.0f}, Case{0.3f, 0.25f, 0.3f, 0.25f}})
    {
        ParticleRendererFields fields = renderer.GetFields();
        fields.maxParticleSize = c.maxSize;
        fields.normalDirection = c.normal;
        renderer.SetFields(fields);
        // The repair is called by hand here, after the raw values have been stored.
        renderer.CheckConsistency();
        EXPECT_EQ(renderer.GetFields().maxParticleSize, c.expectedMaxSize);
        EXPECT_EQ(renderer.GetFields().normalDirection, c.expectedNormal);
    }
}

TEST_F(ParticleRendererTest, BoundsInRendererSpace)
{
    ParticleSystem& root = AddSystem("root");
    root.GetGameObject().GetTransform()->SetPosition(Vector3f(10.0f, 0.0f, 0.0f));
    // The root's particles live in world space, so its bounds are world bounds and must be brought
    // into the renderer's space: x 9 to 13 less the position 10 is -1 to 3, centre 1 and extent 2.
    root.GetSettings().moveWithTransform = false;
    ParticleSystemPlayState& state = root.GetPlayState();
    state.boundsMin = Vector3f(9.0f, -1.0f, -1.0f);
    state.boundsMax = Vector3f(13.0f, 1.0f, 1.0f);
    // Hands the bounds in the play state to the renderer; editing the state alone does not reach
    // it.
    root.FinishUpdate();
    ParticleSystemRenderer& renderer = RendererOf(root);
    EXPECT_EQ(renderer.GetParticleBounds().m_Center, Vector3f(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(renderer.GetParticleBounds().m_Extent, Vector3f(2.0f, 1.0f, 1.0f));
    renderer.UpdateTransformInfo();
    EXPECT_EQ(renderer.GetTransformInfo().localAABB.m_Center, Vector3f(1.0f, 0.0f, 0.0f));

    // A local-space child 5 up, turned: its box reaches the world through its placement.
    ParticleSystem& child = AddSystem("child", root.GetGameObject().GetTransform(), false);
    child.GetGameObject().GetTransform()->SetPosition(Vector3f(10.0f, 5.0f, 0.0f));
    child.GetGameObject().GetTransform()->SetRotation(
        AxisAngleToQuaternion(Vector3f(0.0f, 0.0f, 1.0f), 1.5707964f));
    // The quarter turn about z sends local x 0 to 2 to world y 5 to 7, and local y +-0.5 to world
    // x 9.5 to 10.5. In the root's space that x range is -0.5 to 0.5.
    child.GetPlayState().boundsMin = Vector3f(0.0f, -0.5f, -0.5f);
    child.GetPlayState().boundsMax = Vector3f(2.0f, 0.5f, 0.5f);
    // Finishing the root is enough: it merges in the child, which has no renderer of its own.
    root.FinishUpdate();
    const AABB& merged = renderer.GetParticleBounds();
    EXPECT_NEAR(merged.GetMax().y, 7.0f, 1e-4f);
    // The child's x range lies inside the root's -1 to 3, so the merge raises the top to 7 and
    // leaves x as it was.
    EXPECT_NEAR(merged.GetMin().x, -1.0f, 1e-4f);
    EXPECT_NEAR(merged.GetMax().x, 3.0f, 1e-4f);
}

/*
 * Checks Mesh through its own calls: sub-mesh and index storage, bounds, layouts, copying,
 * drawing, messages and the release of resources. The MeshTest fixture installs a graphics device
 * and a physics interface that write to the same event list as the mesh users, so one vector
 * comparison can check order across all three. MakeMesh builds the geometry and then empties that
 * list, leaving only what the test itself causes. The bounds tests work out the expected box
 * separately and compare it with the one the mesh holds. Objects passed to Own live until
 * TearDown, which deletes them while the fakes are still installed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/NullVertexBuffers.h"
#include "Runtime/Graphics/Meshes/DrawUtilities.h"
#include "Runtime/Graphics/Meshes/MeshIDPool.h"
#include "Runtime/Graphics/Meshes/PositionBounds.h"
#include "Runtime/Graphics/Meshes/Tests/MeshTestEnvironment.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"

namespace
{
// Everything the fakes below and the mesh users see, in order.
std::vector<std::string>& Events()
{
    return MeshUserEvents();
}

// The result is only compared, never dereferenced, so a made-up address will do.
PhysicsShape* FakeShape(uintptr_t value)
{
    return reinterpret_cast<PhysicsShape*>(value);
}

// Stands in for the physics engine. Cooking returns a fixed address, and the two release calls are
// logged so that a test can see when a mesh lets go of its shapes.
class RecordingPhysics : public IPhysics
{
public:
    PhysicsShape* CookShape(Mesh&, PhysicsMeshShapeKind kind, const Matrix4x4f&, int) override
    {
        // Different values per kind let a test tell which shape a getter returned.
        return FakeShape(kind == kPhysicsTriangleMeshShape ? 0x10 : 0x20);
    }
    CookedShapeStream* CookShapeStream(Mesh&, PhysicsMeshShapeKind) override { return nullptr; }
    PhysicsShape* CreateShapeFromStream(PhysicsMeshShapeKind, CookedShapeStream*) override { return nullptr; }
    void DeleteCookedStream(CookedShapeStream*) override {}
    void ReleaseTriangleShape(PhysicsShape*) override { Events().push_back("ReleaseTriangleShape"); }
    void ReleaseConvexShape(PhysicsShape*) override { Events().push_back("ReleaseConvexShape"); }
    ScriptingObject* ConvertCollisionToScripting(void*) override { return nullptr; }
};

// A null device that logs the deletion of vertex buffers and the release of batch tokens.
class RecordingDevice : public NullGfxDevice
{
public:
    void DeleteVBO(VBO* vbo) override
    {
        Events().push_back("DeleteVBO");
        // The call still has to reach the base implementation, because logging alone would leave
        // the buffer undeleted.
        GfxDevice::DeleteVBO(vbo);
    }
    void ReleaseBatchToken(uintptr_t token) override
    {
        Events().push_back("ReleaseBatchToken " + std::to_string(token));
    }
};

// Shared set-up for the mesh tests. The device and physics fakes are members, so they outlive the
// objects that TearDown deletes.
class MeshTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The log outlives each test, and deleting the previous test's objects can add to it after
        // that test's last check.
        Events().clear();
        SetGfxDevice(&device);
        SetIPhysics(&physics);
    }
    void TearDown() override
    {
        // Objects go before the fakes are taken out, because a mesh being cleaned up calls both
        // the device and physics. They go in the order they were added.
        for (Object* object : owned)
            DeleteObject(object);
        SetIPhysics(nullptr);
        SetGfxDevice(nullptr);
        // The capabilities are global. Without this reset, a test that turns half-float vertices
        // on would change the vertex layout in later tests.
        GetGraphicsCaps().hasHalfFloatVertices = false;
    }
    // Returns its argument so that it can wrap the creating call. An object given to it must not
    // be deleted by the test as well, since TearDown would delete it a second time.
    template <class T> T* Own(T* object)
    {
        owned.push_back(object);
        return object;
    }
    // A mesh of the positions with one sub-mesh per index list.
    Mesh* MakeMesh(const std::vector<Vector3f>& positions,
                   const std::vector<std::vector<uint16_t>>& subMeshes,
                   int32_t topology = kPrimitiveTriangles)
    {
        Mesh* mesh = Own(NewMesh());
        // The format comes first because it sizes the vertex storage that the loop below writes
        // into. Mask 1 asks for positions alone.
        mesh->SetVertexFormat(static_cast<uint32_t>(positions.size()), 1);
        for (size_t v = 0; v < positions.size(); ++v)
            mesh->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelVertex)[v] = positions[v];
        // The sub-meshes must exist before their indices can be replaced by number.
        mesh->SetSubMeshCount(static_cast<uint32_t>(subMeshes.size()));
        for (size_t s = 0; s < subMeshes.size(); ++s)
            mesh->ReplaceSubMeshIndices(uint32_t(s), uint32_t(subMeshes[s].size()), subMeshes[s].data(),
                                        topology, kIndicesFrom16Bit);
        Events().clear();
        return mesh;
    }

    RecordingDevice device;
    RecordingPhysics physics;
    std::vector<Object*> owned;
};

// The corners run counter-clockwise in the z = 0 plane. Corner 2, at (1, 1, 0), is the one that
// tests look at after a change, since both its x and y would show a scale.
const std::vector<Vector3f> kSquare = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

TEST_F(MeshTest, NewMeshIsEmptyWithOneSubMesh)
{
    Mesh* mesh = Own(NewMesh());
    // Even without vertices there is one sub-mesh, so indices can be set on number 0 straight
    // away.
    EXPECT_EQ(mesh->GetSubMeshCount(), 1u);
    EXPECT_EQ(mesh->GetVertexCount(), 0u);
    EXPECT_EQ(mesh->GetAvailableChannels(), 0u);
    EXPECT_EQ(mesh->GetLocalAABB().m_Extent, Vector3f::zero);
    EXPECT_NE(mesh->GetMeshID(), 0u);
}

TEST_F(MeshTest, SubMeshCountCutsAppendsAndEmpties)
{
    Mesh* mesh = MakeMesh(kSquare, {{0, 1, 2}, {0, 2, 3}, {1, 2, 3}});
    MeshUser* user = Own(NewMeshUser("A"));
    mesh->AddObjectUser(user->node);

    // The buffer size is in bytes: three lists of three 16-bit indices take 18, and keeping the
    // first leaves 6. Cutting sends no message.
    mesh->SetSubMeshCount(1);
    EXPECT_EQ(mesh->GetIndexBuffer().size(), 6u);
    EXPECT_TRUE(Events().empty());

    // Added sub-meshes are empty and start where the index data ends, so both begin at byte 6.
    // Users hear of the change once, not once per added sub-mesh.
    mesh->SetSubMeshCount(3);
    EXPECT_EQ(mesh->GetSubMesh(1).firstByte, 6u);
    EXPECT_EQ(mesh->GetSubMesh(2).firstByte, 6u);
    EXPECT_EQ(mesh->GetSubMesh(2).indexCount, 0u);
    EXPECT_EQ(Events(), std::vector<std::string>{"OnDidModifyMeshBounds A"});

    Events().clear();
    // Asking for the present count changes nothing and tells nobody.
    mesh->SetSubMeshCount(3);
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(mesh->GetSubMeshCount(), 3u);

    // Zero is accepted and leaves neither sub-meshes nor index data, unlike a new mesh, which has
    // one sub-mesh.
    mesh->SetSubMeshCount(0);
    EXPECT_EQ(mesh->GetSubMeshCount(), 0u);
    EXPECT_TRUE(mesh->GetIndexBuffer().empty());
}

TEST_F(MeshTest, ReplacingIndicesMovesTheFollowingSubMeshes)
{
    Mesh* mesh = MakeMesh(kSquare, {{0, 1, 2, 0, 2, 3}, {3, 2, 1}});
    // Six 16-bit indices precede the second sub-mesh, hence byte 12.
    ASSERT_EQ(mesh->GetSubMesh(1).firstByte, 12u);
    const uint16_t three[3] = {1, 2, 3};
    mesh->ReplaceSubMeshIndices(0, 3, three, kPrimitiveTriangles, kIndicesFrom16Bit);
    // Going from six indices to three takes out 6 bytes, so the second sub-mesh moves from byte 12
    // to 6. Its indices must move with it, which the reads of 3 and 1 below confirm.
    EXPECT_EQ(mesh->GetSubMesh(1).firstByte, 6u);
    const uint16_t* second = mesh->GetSubMeshIndexPointer(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second[0], 3);
    EXPECT_EQ(second[2], 1);
    // Indices are stored in 16 bits, so 0x10001 loses its upper half and becomes 1.
    const uint32_t wide[4] = {0x10001, 2, 3, 0};
    mesh->ReplaceSubMeshIndices(0, 4, wide, kPrimitiveTriangles, kIndicesFrom32Bit);
    EXPECT_EQ(mesh->GetSubMeshIndexPointer(0)[0], 1);
    // Indices from 32 bits set the range of what they became.
    EXPECT_EQ(mesh->GetSubMesh(0).firstVertex, 0u);
    EXPECT_EQ(mesh->GetSubMesh(0).vertexCount, 4u);
    // Growing works as shrinking does: four indices of 2 bytes put the next sub-mesh at byte 8,
    // its contents intact.
    EXPECT_EQ(mesh->GetSubMesh(1).firstByte, 8u);
    EXPECT_EQ(mesh->GetSubMeshIndexPointer(1)[0], 3);
    // The list 3, 2, 1 spans vertices 1 to 3, which gives a first vertex of 1 and a count of 3.
    mesh->ComputeSubMeshVertexRange(1);
    EXPECT_EQ(mesh->GetSubMesh(1).firstVertex, 1u);
    EXPECT_EQ(mesh->GetSubMesh(1).vertexCount, 3u);
}

// A mesh cleared and filled again each frame (as scripts rebuild a rig or an interface batch),
// at the same size and then smaller, keeps its vertex, index and sub-mesh storage: no memory
// is asked for, and the mesh holds the last frame's data.
TEST_F(MeshTest, AMeshRebuiltInPlaceAtTheSameOrASmallerSizeAllocatesNothing)
{
    Mesh* mesh = Own(NewMesh());
    std::vector<Vector3f> positions;
    std::vector<Vector2f> uvs;
    std::vector<ColorRGBA32> colors;
    std::vector<uint32_t> triangles;
    const auto fill = [&](uint32_t quads)
    {
        positions.clear(), uvs.clear(), colors.clear(), triangles.clear();
        for (uint32_t q = 0; q < quads; ++q)
        {
            for (uint32_t v = 0; v < 4; ++v)
            {
                // The remainder picks x and the quotient picks y, so corners 0 to 3 are (0,0),
                // (1,0), (0,1) and (1,1), moved right by the quad's number. Corner 3 of quad 2
                // lands on (3, 1, 0).
                positions.push_back(Vector3f(float(q + v % 2), float(v / 2), 0));
                uvs.push_back(Vector2f(float(v % 2), float(v / 2)));
                // The shift binds tighter than the or: quad 1 gets 0xFF0001FF, so quads differ in
                // colour.
                colors.push_back(ColorRGBA32{0xFF0000FFu | q << 8});
            }
            // Two triangles share the edge between corners 1 and 2. Quad 1 yields 4, 5, 6, 6, 5,
            // 7.
            for (const uint32_t corner : {0u, 1u, 2u, 2u, 1u, 3u})
                triangles.push_back(4 * q + corner);
        }
    };
    const auto rebuild = [&]
    {
        // Passing true keeps the channels, so the refill finds the layout it had before.
        mesh->Clear(true);
        mesh->SetVertices(positions.data(), uint32_t(positions.size()));
        mesh->SetUV(0, uvs.data(), uint32_t(uvs.size()));
        mesh->SetColors32(colors.data(), uint32_t(colors.size()));
        mesh->SetSubMeshIndices(0, triangles.data(), uint32_t(triangles.size()), kPrimitiveTriangles, 0);
    };
    // Warm up at the largest size used, 12 vertices and 18 indices, so that storage has grown
    // before the count is read. The second rebuild starts from a filled mesh, as the counted ones
    // do.
    fill(3);
    rebuild();
    rebuild();
    const uint64_t before = GetLabelledAllocationCount();
    // The sizes repeat, shrink and grow again, but stay within the three quads of the warm-up. The
    // last is 2, which gives the 8 vertices and 12 indices expected below.
    for (const uint32_t quads : {3u, 3u, 2u, 1u, 2u})
    {
        fill(quads);
        rebuild();
    }
    EXPECT_EQ(GetLabelledAllocationCount(), before);
    EXPECT_EQ(mesh->GetVertexCount(), 8u);
    ASSERT_EQ(mesh->GetSubMeshIndexCount(0), 12u);
    const uint16_t* held = mesh->GetSubMeshIndexPointer(0);
    // The list still holds the last fill, so this also shows that no indices of an earlier, larger
    // frame remain.
    EXPECT_EQ(std::vector<uint32_t>(held, held + 12), triangles);
    EXPECT_EQ(mesh->GetSubMesh(0).vertexCount, 8u);
}

TEST_F(MeshTest, TheImmediateMeshDrawsDrawTheSubMeshRangesFromTheMeshesBuffer)
{
    Mesh* mesh = MakeMesh(kSquare, {{0, 1, 2, 0, 2, 3}, {3, 2, 1}});
    // The draw passes on the sub-mesh's stored vertex range, so it is brought up to date first:
    // indices 3, 2, 1 give first vertex 1 and count 3.
    mesh->ComputeSubMeshVertexRange(1);
    VertexChannelMap channels;
    channels.channelMask = 1;
    // With -1 as the sub-mesh number both sub-meshes are drawn, giving the two recorded draws.
    DrawMeshNowWithMatrix(channels, *mesh, Matrix4x4f::identity, -1);
    // Asks with the same channel mask as the draw, to get the buffer that the draw used.
    const auto* buffer = static_cast<const NullVBO*>(mesh->GetVertexBuffer(1));
    ASSERT_NE(buffer, nullptr);
    ASSERT_EQ(buffer->GetDraws().size(), 2u);
    const NullVBO::Draw& second = buffer->GetDraws()[1];
    EXPECT_EQ(second.firstIndexByte, 12u);
    EXPECT_EQ(second.indexCount, 3u);
    EXPECT_EQ(second.topology, kPrimitiveTriangles);
    EXPECT_EQ(second.firstVertex, 1u);
    EXPECT_EQ(second.vertexCount, 3u);
}

TEST_F(MeshTest, PrimitiveCountsPerTopology)
{
    struct Case
    {
        int32_t topology;
        uint32_t indexCount;
        uint32_t primitives;
    };
    // Leftover indices are dropped: 7 make two triangles and 5 make two lines. Strips lose their
    // first indices, so 4 give two triangles and 3 give two lines. Six quad indices hold one whole
    // quad, counted as two triangles. The last two cases are too short for a primitive and must
    // give 0 rather than wrap below zero.
    const Case cases[] = {
        {kPrimitiveTriangles, 7, 2},     {kPrimitiveTriangleStrip, 4, 2}, {kPrimitiveQuads, 6, 2},
        {kPrimitiveLines, 5, 2},         {kPrimitiveLineStrip, 3, 2},     {kPrimitivePoints, 5, 5},
        {kPrimitiveTriangleStrip, 1, 0}, {kPrimitiveLineStrip, 0, 0},
    };
    for (const Case& c : cases)
    {
        const std::vector<uint16_t> indices(c.indexCount, 0);
        Mesh* mesh = MakeMesh(kSquare, {indices}, c.topology);
        EXPECT_EQ(mesh->GetPrimitiveCount(), c.primitives) << c.topology << " " << c.indexCount;
    }
}

TEST_F(MeshTest, MeshIDsComeBackMostRecentFirst)
{
    // Starts the numbering afresh, as earlier tests have used IDs and the values 1, 2 and 3 are
    // expected here.
    GetMeshIDPool().Init();
    Mesh* a = NewMesh();
    Mesh* b = NewMesh();
    Mesh* c = NewMesh();
    EXPECT_EQ(a->GetMeshID(), 1u);
    EXPECT_EQ(b->GetMeshID(), 2u);
    EXPECT_EQ(c->GetMeshID(), 3u);
    DeleteObject(b);
    // The freed 2 is handed out before a fresh 4.
    Mesh* d = NewMesh();
    EXPECT_EQ(d->GetMeshID(), 2u);
    // These meshes were not given to Own, so the test deletes them itself. The pointer b is
    // already gone and is left out.
    for (Mesh* mesh : {a, c, d})
        DeleteObject(mesh);
}

TEST_F(MeshTest, BoundsIncludeBlendShapeDisplacementsAndSkipBadIndices)
{
    // The mesh has four vertices, so index 9 names none and must not add to a box.
    Mesh* mesh = MakeMesh(kSquare, {{0, 1, 2, 9}});
    BlendShapeVertex moved;
    moved.vertex = Vector3f(0, 10, 0);
    moved.index = 2;
    mesh->GetBlendShapeData().vertices.push_back(moved);
    mesh->RecalculateBounds();
    // Vertex 2 at (1, 1, 0) displaced by (0, 10, 0) reaches (1, 11, 0), which stretches the mesh's
    // box.
    EXPECT_EQ(mesh->GetLocalAABB().GetMax(), Vector3f(1, 11, 0));
    EXPECT_EQ(mesh->GetLocalAABB().GetMin(), Vector3f(0, 0, 0));
    // The sub-mesh's box leaves blend shapes out, so its top stays at 1.
    EXPECT_EQ(mesh->GetSubMesh(0).localAABB.GetMax(), Vector3f(1, 1, 0));
}

TEST_F(MeshTest, BoundsOfManyPositionsInEveryLayoutMatchTheScalarBox)
{
    // More channels beside the positions widen the step from one position to the next.
    for (uint32_t channels : {0x01u, 0x03u, 0x3fu})
    {
        // The counts 1 and 7 stay under a group of eight, 8 fills one exactly, and 17 and 45 leave
        // a remainder.
        for (uint32_t count : {1u, 7u, 8u, 17u, 45u, 1000u})
        {
            Mesh* mesh = Own(NewMesh());
            mesh->SetVertexFormat(count, channels);
            const StrideIterator<Vector3f> positions =
                mesh->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelVertex);
            MinMaxAABB expected;
            for (uint32_t v = 0; v < count; ++v)
            {
                // Scatters the values so that the extremes are not simply at the first or last
                // vertex. Vertex 3 becomes (-40, 10, -21). Whole numbers this small, and their
                // halves, are exact in a float, so the boxes can be compared for equality.
                const Vector3f p(float((v * 37) % 101) - 50, float((v * 13) % 29), -float((v * 7) % 31));
                positions[v] = p;
                expected.Encapsulate(p);
            }
            mesh->ComputeAABBs();
            EXPECT_EQ(mesh->GetLocalAABB().GetMin(), expected.m_Min) << channels << " " << count;
            EXPECT_EQ(mesh->GetLocalAABB().GetMax(), expected.m_Max) << channels << " " << count;
        }
    }
}

// Checked indices of either width skip the second scan; runs of eight go two positions to a
// vector when the processor allows, the rest one by one.
TEST_F(MeshTest, SubMeshBoundsOfSetIndicesMatchTheScalarBox)
{
    constexpr uint32_t kVertices = 500;
    for (uint32_t channels : {0x01u, 0x3fu})
    {
        for (uint32_t count : {3u, 9u, 18u, 45u, 999u})
        {
            for (bool narrow : {false, true})
            {
                Mesh* mesh = Own(NewMesh());
                mesh->SetVertexFormat(kVertices, channels);
                const StrideIterator<Vector3f> positions =
                    mesh->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelVertex);
                for (uint32_t v = 0; v < kVertices; ++v)
                    positions[v] =
                        Vector3f(float((v * 37) % 101) - 50, float((v * 13) % 29), -float((v * 7) % 31));
                std::vector<uint32_t> wide(count);
                std::vector<uint16_t> indices(count);
                MinMaxAABB expected;
                for (uint32_t i = 0; i < count; ++i)
                {
                    // 211 shares no factor with 500, so the indices jump about and repeat only
                    // after 500 steps. They start 17, 228, 439, 150; with a count of 3 the range
                    // is first vertex 17 and 423 vertices.
                    wide[i] = (i * 211 + 17) % kVertices;
                    // Nothing is lost here, since indices stay below 500.
                    indices[i] = uint16_t(wide[i]);
                    expected.Encapsulate(positions[wide[i]]);
                }
                // The indices go in as an untyped pointer, so the flag must agree with the array
                // chosen, or they would be read at the wrong width. The cast gives both branches
                // one type.
                ASSERT_TRUE(mesh->SetSubMeshIndices(
                    0, narrow ? static_cast<const void*>(indices.data()) : wide.data(), count,
                    kPrimitiveTriangles, narrow ? uint32_t(kSubMeshIndices16Bit) : 0u));
                const SubMesh& sub = mesh->GetSubMesh(0);
                EXPECT_EQ(sub.localAABB.GetMin(), expected.m_Min)
                    << channels << " " << count << " " << narrow;
                EXPECT_EQ(sub.localAABB.GetMax(), expected.m_Max)
                    << channels << " " << count << " " << narrow;
                // The range includes both ends, hence the added one.
                const auto [lowest, highest] = std::minmax_element(wide.begin(), wide.end());
                EXPECT_EQ(sub.firstVertex, *lowest);
                EXPECT_EQ(sub.vertexCount, *highest - *lowest + 1);
            }
        }
    }
}

// The box of the positions the indices name, NaN coordinates skipped.
MinMaxAABB NamedBox(const Mesh& mesh, const std::vector<uint32_t>& indices)
{
    const StrideIterator<Vector3f> positions =
        mesh.GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelVertex);
    MinMaxAABB box;
    // Indices are used unchecked, so callers must pass only those below the vertex count.
    for (uint32_t index : indices)
        box.Encapsulate(positions[index]);
    return box;
}

// Vertex 2 lies far off and vertex 5 has a NaN coordinate.
const std::vector<Vector3f> kFarVertex = {{0, 0, 0}, {1, 0, 0}, {100, 100, 100},
                                          {0, 1, 0}, {1, 1, 2}, {NAN, 2, -1}};
// Lists naming their whole range, one leaving the far vertex out of its range.
const std::vector<std::vector<uint32_t>> kRangeLists = {
    {3, 4, 5, 5, 4, 3}, {0, 1, 3, 3, 1, 4}, {1, 2, 3}, {4, 5, 3}, {0, 1, 2, 2, 1, 3, 3, 1, 4}};

// A sub-mesh set each frame with the indices it already has, in either width, and positions
// moving between the frames: every frame's box is the box of the positions named then.
TEST_F(MeshTest, SubMeshBoundsOfIndicesSetAgainFollowTheNamedPositions)
{
    // The list 0, 1, 3, 3, 1, 4 spans vertices 0 to 4 without naming 2. Boxing its whole range
    // would reach the far vertex at 100, so the range may stand for the list only where no vertex
    // is left out.
    for (const std::vector<uint32_t>& list : kRangeLists)
    {
        for (bool narrow : {false, true})
        {
            Mesh* mesh = Own(NewMesh());
            mesh->SetVertices(kFarVertex.data(), uint32_t(kFarVertex.size()));
            const std::vector<uint16_t> narrowList(list.begin(), list.end());
            const void* indices = narrow ? static_cast<const void*>(narrowList.data()) : list.data();
            for (int frame = 0; frame < 4; ++frame)
            {
                std::vector<Vector3f> moved = kFarVertex;
                // Each frame scales and lowers the positions differently: in frame 1, vertex 4
                // goes from (1, 1, 2) to (2, 1, 4). A box kept from the frame before would
                // therefore not match.
                for (Vector3f& position : moved)
                    position = position * float(frame + 1) + Vector3f(0, float(-frame), 0);
                mesh->SetVertices(moved.data(), uint32_t(moved.size()));
                // Set after the positions, because the box is taken from those present at this
                // call.
                ASSERT_TRUE(mesh->SetSubMeshIndices(0, indices, uint32_t(list.size()), kPrimitiveTriangles,
                                                    narrow ? uint32_t(kSubMeshIndices16Bit) : 0u));
                const MinMaxAABB expected = NamedBox(*mesh, list);
                const SubMesh& sub = mesh->GetSubMesh(0);
                EXPECT_EQ(sub.localAABB.GetMin(), expected.m_Min) << list[0] << " " << narrow << " " << frame;
                EXPECT_EQ(sub.localAABB.GetMax(), expected.m_Max) << list[0] << " " << narrow << " " << frame;
            }
        }
    }
}

// What an edit learnt of a sub-mesh's indices goes when other indices arrive by a copy or a
// load: set again, those are boxed as they name the positions, the far vertex left out.
TEST_F(MeshTest, IndicesThatArriveByCopyOrLoadAreLearntAfresh)
{
    // Both lists have six indices and span vertices 0 to 4, so neither length nor range tells them
    // apart. Only the first names the far vertex 2.
    const std::vector<uint32_t> whole = {0, 1, 2, 2, 3, 4};
    const std::vector<uint32_t> gap = {0, 1, 3, 3, 1, 4};
    const std::vector<uint16_t> gap16(gap.begin(), gap.end());
    Mesh* source = MakeMesh(kFarVertex, {gap16});
    for (bool load : {false, true})
    {
        Mesh* mesh = Own(NewMesh());
        mesh->SetVertices(kFarVertex.data(), uint32_t(kFarVertex.size()));
        // Set twice, so that the mesh can learn that this list names its whole range.
        for (int repeat = 0; repeat < 2; ++repeat)
            ASSERT_TRUE(
                mesh->SetSubMeshIndices(0, whole.data(), uint32_t(whole.size()), kPrimitiveTriangles, 0));
        if (load)
        {
            dynamic_array<uint8_t> bytes(kMemTempAlloc);
            WriteObjectToMemory(*source, bytes, 0);
            ReadObjectFromMemory(*mesh, bytes, 0);
        }
        else
        {
            // Like the load, this replaces the mesh's indices with the source's gap list without
            // going through SetSubMeshIndices.
            mesh->CopyTransformed(*source, Matrix4x4f::identity);
        }
        // The same indices that just arrived are set again. If the mesh still took them to cover
        // their range, the box would reach 100 instead of stopping at (1, 1, 2).
        ASSERT_TRUE(mesh->SetSubMeshIndices(0, gap.data(), uint32_t(gap.size()), kPrimitiveTriangles, 0));
        EXPECT_EQ(mesh->GetSubMesh(0).localAABB.GetMax(), NamedBox(*mesh, gap).m_Max) << load;
    }
}

// The box of positions learnt as SetVertices writes them stands for a sub-mesh naming every
// vertex only while the positions stay: after each other way of changing them, indices set
// again (twice, so that their coverage is learnt) are boxed from the positions there, bit for
// bit (signed zeros included) as the range's box. Colours put the positions in a shared stream.
TEST_F(MeshTest, TheBoxOfWrittenPositionsGoesWhenThePositionsChangeOtherwise)
{
    const std::vector<Vector3f> first = {{0, -0.0f, 1}, {-0.0f, 2, 0}, {3, 0, -0.0f}, {1, 1, 1},
                                         {-1, 0, 0},    {0, -1, 2},    {2, 2, -0.0f}, {0, 0, 0}};
    std::vector<Vector3f> second = first;
    // Makes positions with another box and again some negative zeros: (0, -0, 1) becomes (0, 3,
    // -0).
    for (Vector3f& position : second)
        position = Vector3f(-position.y, position.z * 3, -0.0f);
    const std::vector<ColorRGBA32> colors(first.size(), ColorRGBA32{0xff0000ffu});
    // Names each of the eight vertices, so the box of all positions is also the box of this
    // sub-mesh.
    const std::vector<uint32_t> strip = {0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5, 4, 5, 6, 6, 5, 7};
    const auto makeMesh = [&](const std::vector<Vector3f>& positions)
    {
        Mesh* mesh = Own(NewMesh());
        mesh->SetVertices(positions.data(), uint32_t(positions.size()));
        mesh->SetColors32(colors.data(), uint32_t(colors.size()));
        // Set again into the stream the colours share: now the box is learnt.
        mesh->SetVertices(positions.data(), uint32_t(positions.size()));
        return mesh;
    };
    // Holds the second positions for the two edits that bring in a whole mesh, by copy or by load.
    Mesh* source = makeMesh(second);
    ASSERT_TRUE(source->SetSubMeshIndices(0, strip.data(), uint32_t(strip.size()), kPrimitiveTriangles, 0));
    struct Edit
    {
        const char* name;
        std::function<void(Mesh&)> apply;
    };
    const Edit edits[] = {
        {"SetVertices", [&](Mesh& mesh) { mesh.SetVertices(second.data(), uint32_t(second.size())); }},
        {"in place, marked",
         [&](Mesh& mesh)
         {
             const StrideIterator<Vector3f> positions =
                 mesh.GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelVertex);
             for (size_t v = 0; v < second.size(); ++v)
                 positions[v] = second[v];
             // Writing through the iterator bypasses the mesh's setters, so the position channel
             // is marked as changed once the writes are done.
             mesh.SetChannelsDirty(1u << kShaderChannelVertex, false);
         }},
        {"CopyTransformed", [&](Mesh& mesh) { mesh.CopyTransformed(*source, Matrix4x4f::identity); }},
        {"load",
         [&](Mesh& mesh)
         {
             dynamic_array<uint8_t> bytes(kMemTempAlloc);
             WriteObjectToMemory(*source, bytes, 0);
             ReadObjectFromMemory(mesh, bytes, 0);
         }},
    };
    for (const Edit& edit : edits)
    {
        Mesh* mesh = makeMesh(first);
        const auto setTwiceAndCheck = [&](const char* when)
        {
            for (int repeat = 0; repeat < 2; ++repeat)
                ASSERT_TRUE(
                    mesh->SetSubMeshIndices(0, strip.data(), uint32_t(strip.size()), kPrimitiveTriangles, 0));
            const VertexData& data = mesh->GetVertexData();
            // Reads from the start of the vertex data in steps of stream 0, where the positions
            // come first.
            const MinMaxAABB box =
                PositionBounds(data.GetDataPtr(), data.GetStream(0).stride, data.GetVertexCount());
            const AABB expected(box.GetCenter(), box.GetExtent());
            // Bytes are compared because 0.0 and -0.0 are equal as floats, and a box with the
            // wrong sign of zero would otherwise pass.
            EXPECT_EQ(std::memcmp(&mesh->GetSubMesh(0).localAABB, &expected, sizeof(expected)), 0)
                << edit.name << " " << when;
        };
        // Without a learnt box at the start, the checks below would pass without trying the case
        // they are for.
        ASSERT_NE(mesh->GetVertexData().GetWrittenPositionBounds(), nullptr);
        // The first check covers the learnt box in use. The second, after the edit, would fail if
        // that box were still used for the new positions.
        setTwiceAndCheck("before");
        edit.apply(*mesh);
        setTwiceAndCheck("after");
    }
}

TEST_F(MeshTest, UsersAreToldInJoinOrderWhileOneLeaves)
{
    Mesh* mesh = MakeMesh(kSquare, {{0, 1, 2}});
    MeshUser* a = Own(NewMeshUser("A"));
    MeshUser* b = Own(NewMeshUser("B"));
    MeshUser* c = Own(NewMeshUser("C"));
    for (MeshUser* user : {a, b, c})
        mesh->AddObjectUser(user->node);
    // B takes its node out of the list while the list is being walked. The walk must still go on
    // to C.
    b->onMessage = [](MeshUser& self) { self.node.RemoveFromList(); };
    // The first call reaches A, B and C; the second only A and C, as B has left.
    mesh->SetChannelsDirty(1, false);
    mesh->SetChannelsDirty(1, false);
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"OnDidModifyMesh A", "OnDidModifyMesh B", "OnDidModifyMesh C",
                                        "OnDidModifyMesh A", "OnDidModifyMesh C"}));
    EXPECT_TRUE(mesh->AreVerticesDirty());
}

void RecordIntermediate(void*, int32_t kind)
{
    Events().push_back("intermediate " + std::to_string(kind));
}

TEST_F(MeshTest, CleanupReleasesEverythingInOrder)
{
    Mesh* mesh = MakeMesh(kSquare, {{0, 1, 2}});
    MeshUser* user = Own(NewMeshUser("A"));
    mesh->AddObjectUser(user->node);
    IntermediateUserLink link(&RecordIntermediate, nullptr);
    mesh->GetIntermediateUsers().Add(link);
    // Asking for the shapes makes the mesh cook them, so that cleanup has both kinds to release.
    EXPECT_EQ(mesh->GetCollisionTriangleMesh(), FakeShape(0x10));
    EXPECT_EQ(mesh->GetCollisionConvexMesh(), FakeShape(0x20));
    mesh->SetBatchToken(7);
    // Read beforehand, because cleanup sets the mesh's ID to 0.
    const uint32_t id = mesh->GetMeshID();
    EXPECT_EQ(mesh->CleanupResources(), 1);
    // Users and intermediate users are told after the batch token goes but before the collision
    // shapes and the vertex buffer are released.
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"ReleaseBatchToken 7", "OnDidModifyMeshDelete A", "intermediate 0",
                                        "ReleaseTriangleShape", "ReleaseConvexShape", "DeleteVBO"}));
    EXPECT_EQ(mesh->GetMeshID(), 0u);
    // The ID is free as soon as cleanup has run, even though the first mesh object still exists.
    Mesh* next = Own(NewMesh());
    EXPECT_EQ(next->GetMeshID(), id);
}

TEST_F(MeshTest, ClearKeepsOrDropsTheChannelsButNotBindPosesOrBounds)
{
    for (bool keepLayout : {true, false})
    {
        Mesh* mesh = MakeMesh(kSquare, {{0, 1, 2}, {0, 2, 3}});
        // 0x0b sets bits 0, 1 and 3, so there are channels beside the positions to keep or drop.
        mesh->SetVertexFormat(4, 0x0b);
        // Gives the mesh a real box first, so that the check at the end can tell a kept box from
        // an empty one.
        mesh->RecalculateBounds();
        const Matrix4x4f pose = Matrix4x4f::identity;
        mesh->SetBindposes(&pose, 1);
        mesh->Clear(keepLayout);
        EXPECT_EQ(mesh->GetVertexCount(), 0u);
        EXPECT_EQ(mesh->GetAvailableChannels(), keepLayout ? 0x0bu : 0u);
        EXPECT_EQ(mesh->GetSubMeshCount(), 1u);
        EXPECT_TRUE(mesh->GetIndexBuffer().empty());
        EXPECT_EQ(mesh->GetBindPose().size(), 1u);
        // The box still describes the vertices that were cleared, so whoever refills the mesh has
        // to renew it.
        EXPECT_EQ(mesh->GetLocalAABB().GetMax(), Vector3f(1, 1, 0));
    }
}

TEST_F(MeshTest, VertexLayoutFollowsSkinCompressionAndDevice)
{
    Mesh* mesh = MakeMesh(kSquare, {{0, 1, 2}});
    mesh->m_StreamCompression = 1;
    EXPECT_EQ(&mesh->GetChannelsLayout(), &kFullPrecisionChannelsLayout) << "no half-float vertices";
    // Half precision takes both the compression setting and a device that supports it. With the
    // setting alone, the full layout was chosen above.
    GetGraphicsCaps().hasHalfFloatVertices = true;
    EXPECT_EQ(&mesh->GetChannelsLayout(), &kHalfPrecisionChannelsLayout);
    mesh->m_StreamCompression = 2;
    EXPECT_EQ(&mesh->GetChannelsLayout(), &kFullPrecisionChannelsLayout);
    mesh->m_StreamCompression = 1;

    // Only newly added channels are returned: positions (0x01) were there, so 0x0b gives 0x0a.
    EXPECT_EQ(mesh->SetVertexFormat(4, 0x0b), 0x0au);
    EXPECT_EQ(mesh->GetVertexData().GetChannel(kShaderChannelNormal).format, kFormatFloat16);
    EXPECT_EQ(mesh->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelVertex)[2], Vector3f(1, 1, 0));

    const BoneInfluence influences[4] = {};
    // Adding a skin changes the layout again: the vertices split into two streams and the normals
    // return to 32-bit floats, although compression is still on. Channel 3 (mask 0x08) is alone in
    // the second stream, and the positions survive the conversion.
    mesh->SetBoneWeights(influences, 4);
    EXPECT_EQ(&mesh->GetStreamsLayout(), &kTwoStreamLayout);
    EXPECT_EQ(mesh->GetVertexData().GetChannel(kShaderChannelNormal).format, kFormatFloat32);
    EXPECT_EQ(mesh->GetVertexData().GetStream(1).channelMask, 0x08u);
    EXPECT_EQ(mesh->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelVertex)[2], Vector3f(1, 1, 0));

    // The skin holds one entry per vertex, so it grows with the vertex count from 4 to 6.
    mesh->SetVertexFormat(6, 0x0b);
    EXPECT_EQ(mesh->GetSkin().size(), 6u);
}

TEST_F(MeshTest, CopyTransformedMovesPositionsAndRenormalisesNormals)
{
    Mesh* source = MakeMesh(kSquare, {{0, 1, 2}});
    source->SetVertexFormat(4, 0x03);
    for (uint32_t v = 0; v < 4; ++v)
        source->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelNormal)[v] = Vector3f(0, 0, 1);
    // Must come before the copy, since the copy takes over the source's box.
    source->RecalculateBounds();
    Matrix4x4f matrix;
    // The scale turns corner (1, 1, 0) into (2, 2, 0). It would also change the length of the
    // normal (0, 0, 1), which therefore has to be brought back to length 1.
    matrix.SetScale(Vector3f(2, 2, 3));
    Mesh* copy = Own(NewMesh());
    copy->CopyTransformed(*source, matrix);
    EXPECT_EQ(copy->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelVertex)[2], Vector3f(2, 2, 0));
    EXPECT_EQ(copy->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelNormal)[2], Vector3f(0, 0, 1));
    EXPECT_EQ(copy->GetIndexBuffer().size(), 6u);
    EXPECT_EQ(copy->GetLocalAABB().GetMax(), Vector3f(1, 1, 0)) << "the source's bounds, as they were";
}
} // namespace

TEST_F(MeshTest, AllTrianglesOfListsStripsAndQuads)
{
    // All four sub-meshes start as triangle lists. The last three are then given the same indices
    // under another topology.
    Mesh* mesh = MakeMesh(kSquare, {{0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}});
    const uint16_t strip[] = {0, 1, 2, 3};
    mesh->ReplaceSubMeshIndices(1, 4, strip, kPrimitiveTriangleStrip, kIndicesFrom16Bit);
    mesh->ReplaceSubMeshIndices(2, 4, strip, kPrimitiveQuads, kIndicesFrom16Bit);
    mesh->ReplaceSubMeshIndices(3, 4, strip, kPrimitiveLines, kIndicesFrom16Bit);
    dynamic_array<uint32_t> triangles(kMemDefault);
    // A leftover value that must be gone afterwards, showing that the output is replaced and not
    // appended to.
    triangles.push_back(99);
    LogCapture log;
    // The strip gives 0, 1, 2 and then 2, 1, 3, with two indices swapped so that both triangles
    // face the same way. The quad splits into 0, 1, 2 and 0, 2, 3.
    mesh->GetAllTriangles(triangles);
    // The list's trailing index is no triangle; the lines add none.
    EXPECT_EQ(std::vector<uint32_t>(triangles.begin(), triangles.end()),
              (std::vector<uint32_t>{0, 1, 2, 0, 1, 2, 2, 1, 3, 0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(log.Texts(),
              std::vector<std::string>{"Failed getting triangles. Submesh topology is lines or points."});
}

TEST_F(MeshTest, RecalculateNormalsOfAFlatQuadAddsUnitNormalsAndTellsTheUsers)
{
    Mesh* mesh = MakeMesh(kSquare, {{0, 1, 2, 0, 2, 3}});
    MeshUser* user = Own(NewMeshUser("A"));
    mesh->AddObjectUser(user->node);
    mesh->RecalculateNormals();
    // The mesh was made with positions only, so the call had to add this channel itself.
    ASSERT_TRUE(mesh->GetAvailableChannels() & (1u << kShaderChannelNormal));
    const StrideIterator<Vector3f> normals =
        mesh->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelNormal);
    // Both triangles run counter-clockwise seen from +z, so their normals point along +z. Vertices
    // 0 and 2 belong to both triangles and must still end with length 1, not 2.
    for (uint32_t v = 0; v < 4; ++v)
    {
        EXPECT_EQ(normals[v].x, 0.0f);
        EXPECT_EQ(normals[v].y, 0.0f);
        EXPECT_EQ(normals[v].z, 1.0f) << v;
    }
    const std::vector<std::string>& events = Events();
    // Looks for the entry anywhere in the log, so other messages from the same call do not matter.
    EXPECT_NE(std::find(events.begin(), events.end(), "OnDidModifyMesh A"), events.end());
    EXPECT_TRUE(mesh->AreVerticesDirty());
}

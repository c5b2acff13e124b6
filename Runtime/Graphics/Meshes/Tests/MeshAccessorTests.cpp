/*
 * Drives a mesh through its script-facing setters and getters and compares the stored data, the
 * logged messages and the events sent to mesh users with fixed expectations. Each test starts from
 * the quad that MakeQuad builds, and the refusal tests also check that the quad's former data
 * survives. Messages are compared word for word and in order, so a LogCapture is opened just
 * before the calls under test. Objects pass through Own, which lets TearDown delete them, and
 * TearDown also resets the half-float capability and the playing state that some tests change for
 * the whole process.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Meshes/MeshScriptAccess.h"
#include "Runtime/Graphics/Meshes/Tests/MeshTestEnvironment.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

namespace
{
// The unit square in the z = 0 plane. The two triangles share the edge between vertices 1 and 2,
// and their highest index is 3, so a mesh holding them needs at least four vertices.
const Vector3f kQuad[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
const uint32_t kQuadTriangles[6] = {0, 1, 2, 2, 1, 3};

std::vector<uint32_t> ToVector(const dynamic_array<uint32_t>& values)
{
    return std::vector<uint32_t>(values.begin(), values.end());
}

class MeshAccessorTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // TearDown runs even after a failed ASSERT ends a test early, so neither the objects nor
        // the changed global settings leak into the next test.
        for (Object* object : owned)
            DeleteObject(object);
        GetGraphicsCaps().hasHalfFloatVertices = false;
        SetPlayerRunning(true);
    }
    template <class T> T* Own(T* object)
    {
        // Each object may be added once only: a second entry would make TearDown delete it twice.
        owned.push_back(object);
        return object;
    }
    // A quad of two triangles through the script-facing setters.
    Mesh* MakeQuad()
    {
        Mesh* mesh = Own(NewMesh());
        // Vertices go in before the indices, because SetSubMeshIndices refuses indices that point
        // past the current vertex count.
        mesh->SetVertices(kQuad, 4);
        EXPECT_TRUE(mesh->SetSubMeshIndices(0, kQuadTriangles, 6, kPrimitiveTriangles,
                                            kSubMeshMarkCollisionOutdated));
        return mesh;
    }
    static std::vector<Vector3f> Positions(const Mesh& mesh)
    {
        // GetVertices fills a raw array with one position per vertex, so the vector is sized
        // first.
        std::vector<Vector3f> positions(mesh.GetVertexCount());
        mesh.GetVertices(positions.data());
        return positions;
    }

    std::vector<Object*> owned;
};

TEST_F(MeshAccessorTest, VertexCountLimitIsTheIndexRangeNotTheFigureInTheMessage)
{
    Mesh* mesh = MakeQuad();
    // One vertex more than the limit. 65535 vertices are accepted, with 65534 as their highest
    // index, although the message speaks of 65000.
    std::vector<Vector3f> many(65536, Vector3f(0, 0, 0));
    {
        LogCapture log;
        mesh->SetVertices(many.data(), 65536);
        EXPECT_EQ(log.Texts(),
                  std::vector<std::string>{"Mesh.vertices is too large. A mesh may not have more "
                                           "than 65000 vertices."});
    }
    EXPECT_EQ(mesh->GetVertexCount(), 4u);
    LogCapture log;
    mesh->SetVertices(many.data(), 65535);
    EXPECT_TRUE(log.Empty());
    EXPECT_EQ(mesh->GetVertexCount(), 65535u);
}

TEST_F(MeshAccessorTest, TooFewVerticesForTheIndicesAreRefused)
{
    Mesh* mesh = MakeQuad();
    LogCapture log;
    // The triangles still name vertex 3, which an array of three vertices would no longer hold.
    mesh->SetVertices(kQuad, 3);
    EXPECT_EQ(log.Texts(),
              std::vector<std::string>{"Mesh.vertices is too small. The supplied vertex array has "
                                       "less vertices than are referenced by the triangles array."});
    EXPECT_EQ(Positions(*mesh), std::vector<Vector3f>(kQuad, kQuad + 4));
}

TEST_F(MeshAccessorTest, ChannelArraysOfTheWrongLengthAreRefused)
{
    // Each array is one element short of the quad's four vertices. The lambdas below capture the
    // arrays by reference, so these must outlive the cases.
    const Vector3f normals[3] = {};
    const Vector4f tangents[3] = {};
    const Vector2f uvs[3] = {};
    const ColorRGBA32 colors32[3] = {};
    const ColorRGBAf colors[3] = {};
    const BoneInfluence skin[3] = {};
    struct Case
    {
        std::function<void(Mesh&)> set;
        const char* name;
    };
    const Case cases[] = {
        {[&](Mesh& m) { m.SetNormals(normals, 3); }, "normals"},
        {[&](Mesh& m) { m.SetTangents(tangents, 3); }, "tangents"},
        {[&](Mesh& m) { m.SetUV(0, uvs, 3); }, "uv"},
        {[&](Mesh& m) { m.SetUV(1, uvs, 3); }, "uv2"},
        {[&](Mesh& m) { m.SetColors32(colors32, 3); }, "colors"},
        {[&](Mesh& m) { m.SetColors(colors, 3); }, "colors"},
        {[&](Mesh& m) { EXPECT_FALSE(m.SetBoneWeights(skin, 3)); }, "boneWeights"},
    };
    for (const Case& c : cases)
    {
        Mesh* mesh = MakeQuad();
        LogCapture log;
        c.set(*mesh);
        EXPECT_EQ(log.Texts(),
                  std::vector<std::string>{"Mesh." + std::string(c.name) +
                                           " is out of bounds. The supplied array needs to be the "
                                           "same size as the Mesh.vertices array."});
        // Only bit 0, the positions, is set: a refused array must not leave an empty channel
        // behind.
        EXPECT_EQ(mesh->GetAvailableChannels(), 1u) << c.name;
        EXPECT_TRUE(mesh->GetSkin().empty());
    }
}

TEST_F(MeshAccessorTest, RefusedIndicesLeaveTheSubMeshes)
{
    // 0xffffffff is the largest 32-bit index. Adding one to it wraps to 0, so a check of highest +
    // 1 against the vertex count would let it through.
    const uint32_t outside[3] = {0, 1, 0xffffffffu};
    // As many indices as the sub-mesh holds, the bad one last: nothing of them may land.
    const uint32_t lastOutside[6] = {3, 2, 1, 1, 0, 4};
    struct Case
    {
        const void* indices;
        uint32_t count;
        uint32_t subMesh;
        int32_t topology;
        const char* message;
    };
    // Each row breaks a single rule, so the message tells which check refused it: a null array, a
    // sub-mesh beyond the only one, four indices that are not whole triangles, and indices beyond
    // vertex 3, first or last in line for the copy.
    const Case cases[] = {
        {nullptr, 3, 0, kPrimitiveTriangles, "failed setting triangles. triangles is NULL"},
        {kQuadTriangles, 3, 1, kPrimitiveTriangles,
         "Failed setting triangles. Submesh index is out of bounds."},
        {kQuadTriangles, 4, 0, kPrimitiveTriangles,
         "Failed setting triangles. The number of supplied triangle indices must be a multiple of 3."},
        {outside, 3, 0, kPrimitiveTriangles,
         "Failed setting triangles. Some indices are referencing out of bounds vertices."},
        {lastOutside, 6, 0, kPrimitiveTriangles,
         "Failed setting triangles. Some indices are referencing out of bounds vertices."},
    };
    for (const Case& c : cases)
    {
        Mesh* mesh = MakeQuad();
        LogCapture log;
        EXPECT_FALSE(mesh->SetSubMeshIndices(c.subMesh, c.indices, c.count, c.topology, 0));
        EXPECT_EQ(log.Texts(), std::vector<std::string>{c.message});
        dynamic_array<uint32_t> indices;
        mesh->GetIndices(indices, 0);
        EXPECT_EQ(ToVector(indices), std::vector<uint32_t>(kQuadTriangles, kQuadTriangles + 6));
        EXPECT_EQ(mesh->GetSubMesh(0).vertexCount, 4u);
    }
    // Only lists need whole triangles.
    Mesh* mesh = MakeQuad();
    // The indices used are 0, 1, 2, 2. Four would be refused as triangles, but they make one quad;
    // its repeated corner is no obstacle.
    EXPECT_TRUE(mesh->SetSubMeshIndices(0, kQuadTriangles, 4, kPrimitiveQuads, 0));
}

TEST_F(MeshAccessorTest, TrianglesOfQuadsAndOfLinesAndTheIndicesBehindThem)
{
    Mesh* mesh = MakeQuad();
    // A new mesh takes indices for sub-mesh 0 only, so the second sub-mesh must exist before it is
    // filled.
    mesh->SetSubMeshCount(2);
    // The corners go round the edge of the square. The quad is split from its first corner, so 0,
    // 1, 3, 2 becomes triangles 0, 1, 3 and 0, 3, 2.
    const uint32_t quad[4] = {0, 1, 3, 2};
    ASSERT_TRUE(mesh->SetSubMeshIndices(1, quad, 4, kPrimitiveQuads, 0));
    dynamic_array<uint32_t> triangles(kMemDefault);
    mesh->GetAllTriangles(triangles);
    EXPECT_EQ(ToVector(triangles), (std::vector<uint32_t>{0, 1, 2, 2, 1, 3, 0, 1, 3, 0, 3, 2}));

    uint32_t three[3];
    // Triangles are numbered across the sub-meshes: 0 and 1 come from the first, 2 and 3 are the
    // halves of the quad. Number 4 is therefore one past the end.
    ASSERT_TRUE(mesh->GetTriangle(3, three));
    EXPECT_EQ(std::vector<uint32_t>(three, three + 3), (std::vector<uint32_t>{0, 3, 2}));
    EXPECT_FALSE(mesh->GetTriangle(4, three));
    // 3n + 3 wraps to 2 in 32 bits.
    EXPECT_FALSE(mesh->GetTriangle(0x55555555u, three));

    ASSERT_TRUE(mesh->SetSubMeshIndices(1, quad, 4, kPrimitiveLines, 0));
    LogCapture log;
    mesh->GetTriangles(triangles, 1);
    // The array still held the twelve indices from GetAllTriangles, so this shows that a failed
    // request empties its output.
    EXPECT_TRUE(triangles.empty());
    mesh->GetTriangles(triangles, 2);
    dynamic_array<uint32_t> indices(kMemDefault);
    // Raw indices can be read for any topology here: the line sub-mesh that GetTriangles refused
    // gives back its four indices without a message.
    mesh->GetIndices(indices, 1);
    EXPECT_EQ(ToVector(indices), std::vector<uint32_t>(quad, quad + 4));
    mesh->GetIndices(indices, 2);
    EXPECT_TRUE(indices.empty());
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{"Failed getting triangles. Submesh topology is lines or points.",
                                        "Failed getting triangles. Submesh index is out of bounds.",
                                        "Failed getting indices. Submesh index is out of bounds."}));
}

TEST_F(MeshAccessorTest, ScriptChecksOfArgumentsAndReadability)
{
    Mesh* mesh = MakeQuad();
    mesh->SetName("Foo");
    LogCapture log;
    EXPECT_EQ(GetScriptMeshTopology(*mesh, 1), 0);
    EXPECT_EQ(GetScriptMeshTopology(*mesh, -1), 0);
    SetScriptMeshSubMeshCount(*mesh, -1);
    EXPECT_EQ(mesh->GetSubMeshCount(), 1u);
    // Blend shape names return null silently; the expected log below has no entry for these two
    // calls.
    EXPECT_EQ(GetScriptBlendShapeName(*mesh, -1), nullptr);
    EXPECT_EQ(GetScriptBlendShapeName(*mesh, 0), nullptr);
    EXPECT_TRUE(CanScriptAccessMesh(*mesh, kMeshScriptVertices));
    // Readability is switched off directly on the mesh. The second argument of CanScriptAccessMesh
    // then selects the wording, "access vertices" or "call SetIndices()".
    mesh->m_IsReadable = false;
    EXPECT_FALSE(CanScriptAccessMesh(*mesh, kMeshScriptVertices));
    EXPECT_FALSE(CanScriptAccessMesh(*mesh, kMeshScriptSetIndices));
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{"Failed getting topology. Submesh index is out of bounds.",
                                        "Failed getting topology. Submesh index is out of bounds.",
                                        "subMeshCount can't be set to negative value",
                                        "Not allowed to access vertices on mesh 'Foo'",
                                        "Not allowed to call SetIndices() on mesh 'Foo'"}));
    // Checked by itself because none of the calls above logs this text.
    EXPECT_STREQ(kBlendShapeIndexOutOfRange, "Blend shape data index out of range.");
}

TEST_F(MeshAccessorTest, GrowingGivesNewVerticesDefaultsAndBoundsOnlyWhenTheCountChanges)
{
    Mesh* mesh = MakeQuad();
    const Vector3f normals[4] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    const Vector2f uvs[4] = {{1, 1}, {1, 1}, {1, 1}, {1, 1}};
    const ColorRGBA32 red[4] = {{0xff0000ffu}, {0xff0000ffu}, {0xff0000ffu}, {0xff0000ffu}};
    mesh->SetNormals(normals, 4);
    mesh->SetUV(0, uvs, 4);
    mesh->SetColors32(red, 4);
    MeshUser* user = Own(NewMeshUser("A"));
    mesh->AddObjectUser(user->node);
    // The event list is shared, so entries from the setup are dropped before the call whose events
    // are compared.
    MeshUserEvents().clear();

    const Vector3f six[6] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {5, 0, 0}, {0, 7, 0}};
    mesh->SetVertices(six, 6);
    EXPECT_EQ(MeshUserEvents(), (std::vector<std::string>{"OnDidModifyMesh A", "OnDidModifyMeshBounds A"}));
    // The fifth vertex supplies x = 5 and the sixth y = 7, so the maximum proves that both new
    // vertices entered the bounds.
    EXPECT_EQ(mesh->GetLocalAABB().GetMax(), Vector3f(5, 7, 0));
    ColorRGBA32 colors[6];
    Vector3f gotNormals[6];
    Vector2f gotUVs[6];
    mesh->GetColors32(colors);
    mesh->GetNormals(gotNormals);
    mesh->GetUV(0, gotUVs);
    EXPECT_EQ(colors[3].rgba, 0xff0000ffu);
    EXPECT_EQ(gotNormals[3], Vector3f(0, 0, 1));
    // Vertices 4 and 5 had no channel data supplied: their colour becomes opaque white, their
    // normal and texture coordinates zero. Vertex 3 above shows that the old values survive the
    // growth.
    for (int v = 4; v < 6; ++v)
    {
        EXPECT_EQ(colors[v].rgba, 0xffffffffu);
        EXPECT_EQ(gotNormals[v], Vector3f(0, 0, 0));
        EXPECT_EQ(gotUVs[v], Vector2f(0, 0));
    }

    // A box centred at 9, 9, 9 cannot result from these points, so finding it afterwards proves
    // that setting six vertices over six did not recompute the bounds.
    const AABB sentinel(Vector3f(9, 9, 9), Vector3f(1, 1, 1));
    mesh->SetBounds(sentinel);
    mesh->SetVertices(six, 6);
    EXPECT_EQ(mesh->GetLocalAABB().m_Center, sentinel.m_Center);

    // A null array with count 0 removes the channel instead of being refused for its length. What
    // remains is 0x0d, or 1 + 4 + 8: positions, colours and the first texture coordinates.
    mesh->SetNormals(nullptr, 0);
    EXPECT_FALSE(mesh->GetVertexData().HasChannel(kShaderChannelNormal));
    EXPECT_EQ(mesh->GetAvailableChannels(), 0x0du);
}

TEST_F(MeshAccessorTest, FloatColoursRoundClampAndTakeNaNAsZero)
{
    Mesh* mesh = MakeQuad();
    const ColorRGBAf colors[4] = {{0.5f, 1.5f, -1.0f, NAN}, {}, {}, {1, 1, 1, 1}};
    mesh->SetColors(colors, 4);
    ColorRGBA32 packed[4];
    mesh->GetColors32(packed);
    // Red is 0.5 * 255 = 127.5, rounded to 128, and green is clamped to 255. Blue from -1 and
    // alpha from NaN are both 0, so only the two low bytes are set.
    EXPECT_EQ(packed[0].rgba, 128u | 255u << 8);
    ColorRGBAf back[4];
    mesh->GetColors(back);
    // Reading back gives the stored byte over 255, about 0.502, not the 0.5 that was set.
    EXPECT_EQ(back[0].r, 128 / 255.0f);
    EXPECT_EQ(back[3].a, 1.0f);
}

TEST_F(MeshAccessorTest, BoneWeightsMoveTheChannelsBetweenOneAndTwoStreams)
{
    Mesh* mesh = MakeQuad();
    const Vector3f normals[4] = {};
    const Vector4f tangents[4] = {};
    const Vector2f uvs[4] = {};
    const ColorRGBA32 colors[4] = {};
    mesh->SetNormals(normals, 4);
    mesh->SetTangents(tangents, 4);
    mesh->SetUV(0, uvs, 4);
    mesh->SetUV(1, uvs, 4);
    mesh->SetColors32(colors, 4);
    const BoneInfluence skin[4] = {{{1, 0, 0, 0}, {0, 0, 0, 0}},
                                   {{1, 0, 0, 0}, {0, 0, 0, 0}},
                                   {{1, 0, 0, 0}, {0, 0, 0, 0}},
                                   {{1, 0, 0, 0}, {0, 0, 0, 0}}};
    ASSERT_TRUE(mesh->SetBoneWeights(skin, 4));
    // With skin weights the six channels are divided: 0x23 holds bits 0, 1 and 5, and 0x1c holds
    // bits 2, 3 and 4. Together they make 0x3f, the single stream expected again once the weights
    // are removed.
    EXPECT_EQ(mesh->GetVertexData().GetStream(0).channelMask, 0x23u);
    EXPECT_EQ(mesh->GetVertexData().GetStream(1).channelMask, 0x1cu);
    // Changing the layout moves the vertex data, so the positions must come through unchanged.
    EXPECT_EQ(Positions(*mesh), std::vector<Vector3f>(kQuad, kQuad + 4));
    ASSERT_TRUE(mesh->SetBoneWeights(nullptr, 0));
    EXPECT_EQ(mesh->GetVertexData().GetStream(0).channelMask, 0x3fu);
    EXPECT_TRUE(mesh->GetSkin().empty());
}

TEST_F(MeshAccessorTest, CompressedChannelsReadBackAsFloatsAndRefuseEdits)
{
    Mesh* mesh = MakeQuad();
    // These values are all exact in 16-bit floats, which allows the read-back below to be compared
    // for equality rather than within a tolerance.
    const Vector3f normals[4] = {{0, 0, 1}, {0.5f, -0.5f, 0}, {0, -1, 0}, {0.25f, 0, 0.75f}};
    const Vector2f uvs[4] = {{0, 0}, {1, 0}, {0.5f, 1}, {1, 1}};
    mesh->SetNormals(normals, 4);
    mesh->SetUV(0, uvs, 4);
    // The capability and the compression setting go in before the layout is refreshed. The ASSERT
    // then confirms half-float normals, without which the rest of the test would prove nothing
    // about compression.
    GetGraphicsCaps().hasHalfFloatVertices = true;
    mesh->m_StreamCompression = 1;
    mesh->RefreshVertexLayout();
    ASSERT_EQ(mesh->GetVertexData().GetChannel(kShaderChannelNormal).format, kFormatFloat16);

    Vector3f gotNormals[4];
    Vector2f gotUVs[4];
    mesh->GetNormals(gotNormals);
    mesh->GetUV(0, gotUVs);
    for (int v = 0; v < 4; ++v)
    {
        EXPECT_EQ(gotNormals[v], normals[v]) << v;
        EXPECT_EQ(gotUVs[v], uvs[v]) << v;
    }

    LogCapture log;
    // Both edits are ignored without a message: the normals stay, so the mask is 0x0b (bits 0, 1
    // and 3), and three vertices do not even bring the "too small" error.
    mesh->SetNormals(nullptr, 0);
    mesh->SetVertices(kQuad, 3);
    EXPECT_TRUE(log.Empty());
    EXPECT_EQ(mesh->GetAvailableChannels(), 0x0bu);
    EXPECT_EQ(mesh->GetVertexCount(), 4u);
}

TEST_F(MeshAccessorTest, AnInstantiatedMeshIsOneCopyPerOwner)
{
    Mesh* shared = MakeQuad();
    shared->SetName("Rock");
    MeshUser* owner = Own(NewMeshUser("filter"));
    SetPlayerRunning(false);
    LogCapture log;
    Mesh* instance = Own(Mesh::GetInstantiatedMesh(shared, *owner));
    ASSERT_NE(instance, shared);
    EXPECT_STREQ(instance->GetName(), "Rock Instance");
    EXPECT_EQ(instance->GetOwnerID(), owner->GetInstanceID());
    EXPECT_EQ(Positions(*instance), Positions(*shared));
    // The instance already belongs to this owner, so asking again returns it and logs nothing
    // more. It is not passed to Own a second time.
    EXPECT_EQ(Mesh::GetInstantiatedMesh(instance, *owner), instance);
    EXPECT_EQ(log.Texts(),
              std::vector<std::string>{"Instantiating mesh due to calling MeshFilter.mesh during edit "
                                       "mode. This will leak meshes. Please use MeshFilter.sharedMesh "
                                       "instead."});

    // Without vertex data the shared mesh itself becomes the owner's; while playing, quietly.
    SetPlayerRunning(true);
    log.Clear();
    Mesh* empty = Own(NewMesh());
    EXPECT_EQ(Mesh::GetInstantiatedMesh(empty, *owner), empty);
    EXPECT_EQ(empty->GetOwnerID(), owner->GetInstanceID());
    // A null mesh yields a new, empty one, which the test must own as well.
    Mesh* made = Own(Mesh::GetInstantiatedMesh(nullptr, *owner));
    EXPECT_NE(made, nullptr);
    EXPECT_EQ(made->GetVertexCount(), 0u);
    EXPECT_TRUE(log.Empty());
}
} // namespace

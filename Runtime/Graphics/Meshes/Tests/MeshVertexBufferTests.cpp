/*
 * Checks when a mesh creates, fills, reuses and drops its device buffer. RecordingBufferDevice
 * replaces the graphics device and hands out RecordingVBO objects, which keep counts and the last
 * upload instead of drawing. The fixture installs that device before each test, and the tests then
 * edit a small quad, ask for its buffer with a mask of wanted channels, and compare the counts. A
 * repeated request that needs nothing new must leave the counts as they were.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Meshes/Tests/MeshTestEnvironment.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"

namespace
{
// A device buffer that records what the mesh hands it.
class RecordingVBO : public VBO
{
public:
    void UpdateVertexData(const VertexUploadRecord& data) override
    {
        ++vertexUploads;
        // Keeps the record of the last upload. Its data pointer still refers to the mesh's own
        // vertex memory, so it is useful for comparison while that memory exists.
        vertices = data;
        // Sampled during the upload, because the mesh must have set the stream mode before the
        // data arrives. Reading it later would not show the order.
        streamModeAtUpload = GetVertexStreamMode(0);
    }
    void UpdateIndexData(const IndexBufferData& data) override
    {
        ++indexUploads;
        indices = data;
    }
    void DrawVBO(const VertexChannelMap&, uint32_t, uint32_t, int32_t, uint32_t, uint32_t) override {}
    void DrawCustomIndexed(const VertexChannelMap&, const uint16_t*, uint32_t, int32_t, uint32_t, uint32_t,
                           uint32_t) override
    {
    }
    // Mapping is refused, so vertex data can reach this buffer through UpdateVertexData alone.
    bool MapVertexStream(VertexStreamMapping&, int) override { return false; }
    void UnmapVertexStream(int) override {}
    // The test sets this flag itself to play a lost buffer, and the upload functions do not clear
    // it.
    bool IsVertexBufferLost() const override { return lost; }
    bool HasClientVertexData() const override { return clientVertices; }
    bool HasClientIndexData() const override { return clientIndices; }
    void UnloadSourceVertices() override { ++unloads; }
    int32_t GetRuntimeMemorySize() const override { return 0; }

    int vertexUploads = 0;
    int indexUploads = 0;
    int unloads = 0;
    VertexUploadRecord vertices;
    IndexBufferData indices;
    uint8_t streamModeAtUpload = 0;
    bool lost = false;
    bool clientVertices = false;
    bool clientIndices = false;
};

class RecordingBufferDevice : public NullGfxDevice
{
public:
    VBO* CreateVBO() override
    {
        ++created;
        RecordingVBO* vbo = VEXEL_NEW(RecordingVBO, kMemGfxDevice);
        // The answers are copied when the buffer is created. Changing the device's flags later
        // affects just the buffers made after that.
        vbo->clientVertices = clientVertices;
        vbo->clientIndices = clientIndices;
        // Registration pairs with the base DeleteVBO called below.
        RegisterVBO(vbo);
        return vbo;
    }
    void DeleteVBO(VBO* vbo) override
    {
        // A null pointer is passed on but not counted, so the tests can read the count as real
        // buffers released.
        if (vbo != nullptr)
            ++deleted;
        GfxDevice::DeleteVBO(vbo);
    }

    int created = 0;
    int deleted = 0;
    // What the next buffers answer about drawing from the mesh's memory.
    bool clientVertices = false;
    bool clientIndices = false;
};

// Corners of a unit quad. The two triangles 0-1-2 and 2-1-3 share the edge between vertices 1 and
// 2.
const Vector3f kUploadQuad[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
const Vector2f kUploadQuadUV[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
const uint32_t kUploadTriangles[6] = {0, 1, 2, 2, 1, 3};

class MeshVertexBufferTest : public testing::Test
{
protected:
    void SetUp() override { SetGfxDevice(&device); }
    void TearDown() override
    {
        // The meshes go while the device is still installed, since releasing a mesh can release
        // its buffer through that device. The device is a member of the fixture and must not stay
        // installed after it.
        for (Mesh* mesh : meshes)
            DeleteObject(mesh);
        SetGfxDevice(nullptr);
    }
    // A quad with positions and uv, and its two triangles unless withIndices is false.
    Mesh* MakeQuad(bool withIndices = true)
    {
        // The list owns the mesh from here on, so tests do not delete what this function returns.
        Mesh* mesh = meshes.emplace_back(NewMesh());
        mesh->SetVertices(kUploadQuad, 4);
        mesh->SetUV(0, kUploadQuadUV, 4);
        if (withIndices)
            mesh->SetSubMeshIndices(0, kUploadTriangles, 6, kPrimitiveTriangles,
                                    kSubMeshMarkCollisionOutdated);
        return mesh;
    }
    // The cast holds because the fixture's device creates no other kind of buffer. It must not be
    // given a null pointer.
    static RecordingVBO& Recorded(VBO* vbo) { return *static_cast<RecordingVBO*>(vbo); }

    RecordingBufferDevice device;
    std::vector<Mesh*> meshes;
};

TEST_F(MeshVertexBufferTest, AMeshWithoutIndicesLosesItsBuffer)
{
    Mesh* mesh = MakeQuad();
    ASSERT_NE(mesh->GetVertexBuffer(1), nullptr);
    // An index count of zero empties the sub-mesh. The old buffer is not released until the mesh
    // is next asked for one, and the answer is then null.
    mesh->SetSubMeshIndices(0, kUploadTriangles, 0, kPrimitiveTriangles, 0);
    EXPECT_EQ(mesh->GetVertexBuffer(1), nullptr);
    EXPECT_EQ(device.deleted, 1);

    // Indices again: a new buffer that gets the vertices as well, not only the indices.
    mesh->SetSubMeshIndices(0, kUploadTriangles, 6, kPrimitiveTriangles, 0);
    VBO* again = mesh->GetVertexBuffer(1);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Recorded(again).vertexUploads, 1);
    EXPECT_EQ(Recorded(again).indexUploads, 1);
}

// The masks are channel bits: 1 is position, 8 is uv, and 9 is both. The buffer remembers the
// union of what was asked for, and a request inside that union costs no upload.
TEST_F(MeshVertexBufferTest, EachNewChannelSetUploadsOnceAndACleanMeshNever)
{
    Mesh* mesh = MakeQuad();
    VBO* vbo = mesh->GetVertexBuffer(1);
    // Bit 3 is not yet among the buffer's channels, so this second request uploads the vertices
    // again. The indices do not depend on channels and stay at one upload.
    mesh->GetVertexBuffer(8);
    EXPECT_EQ(Recorded(vbo).vertexUploads, 2);
    mesh->GetVertexBuffer(1);
    mesh->GetVertexBuffer(8);
    // A mask of 0 asks for nothing new, and 9 is already covered by the earlier 1 and 8.
    mesh->GetVertexBuffer(0);
    EXPECT_EQ(mesh->GetVertexBuffer(9), vbo);
    EXPECT_EQ(Recorded(vbo).vertexUploads, 2);
    EXPECT_EQ(Recorded(vbo).indexUploads, 1);
    // The set grows and does not follow the last request: 1 | 8 = 9.
    EXPECT_EQ(mesh->GetBufferChannels(), 9u);
    EXPECT_EQ(device.created, 1);

    const IndexBufferData& indices = Recorded(vbo).indices;
    EXPECT_EQ(indices.count, 6);
    EXPECT_EQ(indices.indices[5], 3);
    EXPECT_EQ(indices.topologyMask, 1u << kPrimitiveTriangles);
    EXPECT_EQ(Recorded(vbo).vertices.vertexCount, 4u);
    // The upload is given the mesh's own memory, not a copy of it.
    EXPECT_EQ(Recorded(vbo).vertices.data, mesh->GetVertexData().GetDataPtr());

    // An edit uploads again, and so does a new layout (the skin's two streams).
    mesh->SetVertices(kUploadQuad, 4);
    mesh->GetVertexBuffer(1);
    EXPECT_EQ(Recorded(vbo).vertexUploads, 3);
    // The skin's values do not matter here, so they stay zero. Adding a skin splits the vertex
    // data into two streams, and that change of layout is what forces the upload.
    const BoneInfluence skin[4] = {};
    mesh->SetBoneWeights(skin, 4);
    mesh->GetVertexBuffer(1);
    EXPECT_EQ(Recorded(vbo).vertexUploads, 4);
    // uv, and uv standing in for uv2.
    EXPECT_EQ(Recorded(vbo).vertices.streams[1].channelMask, 0x18u);
    // Neither the new positions nor the new layout touched the indices, so they were not sent
    // again.
    EXPECT_EQ(Recorded(vbo).indexUploads, 1);
}

// A shader that reads colour needs the channel to exist. The mesh gains it as real vertex data,
// visible to GetColors32 and not just to the device.
TEST_F(MeshVertexBufferTest, ADrawAskingForColourGivesTheMeshWhiteColours)
{
    Mesh* mesh = MakeQuad();
    mesh->GetVertexBuffer(1u << kShaderChannelColor);
    ASSERT_NE(mesh->GetAvailableChannels() & (1u << kShaderChannelColor), 0u);
    ColorRGBA32 colors[4];
    mesh->GetColors32(colors);
    for (const ColorRGBA32& color : colors)
        EXPECT_EQ(color.rgba, 0xffffffffu);
}

TEST_F(MeshVertexBufferTest, UVStandsInForAMissingUV2InTheRecordOnly)
{
    Mesh* mesh = MakeQuad();
    VertexUploadRecord record;
    // The record can be filled without creating any buffer, so this test looks at the description
    // alone.
    mesh->FillVertexBufferData(record, 1);
    const ChannelInfo& uv = mesh->GetVertexData().GetChannel(kShaderChannelTexCoord0);
    const ChannelInfo& uv2 = record.channels[kShaderChannelTexCoord1];
    EXPECT_EQ(uv2.stream, uv.stream);
    EXPECT_EQ(uv2.offset, uv.offset);
    EXPECT_EQ(uv2.format, uv.format);
    EXPECT_EQ(uv2.dimension, uv.dimension);
    // The stream gains bit 4, 0x10, for uv2 next to the bits it already had, while both channels
    // point at the same bytes.
    EXPECT_EQ(record.streams[uv.stream].channelMask,
              mesh->GetVertexData().GetStream(uv.stream).channelMask | 0x10u);
    // The substitution must not leak into the mesh, where a uv2 would then look as if someone had
    // set it.
    EXPECT_FALSE(mesh->GetVertexData().HasChannel(kShaderChannelTexCoord1));

    // A uv2 never stands in for a missing uv.
    mesh->SetUV(0, nullptr, 0);
    mesh->SetUV(1, kUploadQuadUV, 4);
    mesh->FillVertexBufferData(record, 1);
    // A dimension of 0 marks a channel as absent.
    EXPECT_EQ(record.channels[kShaderChannelTexCoord0].dimension, 0);
}

// Memory is freed when the mesh is not told to keep it and the buffer does not draw from it.
// Vertices and indices are decided separately.
TEST_F(MeshVertexBufferTest, UploadingAsUnreadableFreesWhatTheBufferHoldsAndFreezesIt)
{
    struct Case
    {
        bool keepVertices;
        bool keepIndices;
        // The buffer draws from the mesh's memory.
        bool clientData;
        bool verticesFreed;
        bool indicesFreed;
    };
    // With nothing kept, both go. Keeping one leaves the other to be freed. When the buffer draws
    // from the mesh's memory, both stay even though neither is marked as kept.
    const Case cases[] = {
        {false, false, false, true, true},
        {true, false, false, false, true},
        {false, true, false, true, false},
        {false, false, true, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.keepVertices << c.keepIndices << c.clientData);
        // Set before the mesh asks for its buffer, because the buffer takes these answers when it
        // is created.
        device.clientVertices = device.clientIndices = c.clientData;
        Mesh* mesh = MakeQuad();
        mesh->m_KeepVertices = c.keepVertices;
        mesh->m_KeepIndices = c.keepIndices;
        mesh->UploadMeshData(true);
        EXPECT_FALSE(mesh->GetIsReadable());
        // The buffer from UploadMeshData is returned as it is. The count of one upload below shows
        // that this request did not send anything.
        VBO* vbo = mesh->GetVertexBuffer(1);
        ASSERT_NE(vbo, nullptr);
        RecordingVBO& recorded = Recorded(vbo);
        EXPECT_EQ(recorded.vertexUploads, 1);
        EXPECT_EQ(mesh->GetVertexData().GetDataPtr() == nullptr, c.verticesFreed);
        // The buffer is told to let go of its source exactly when the mesh frees the vertices.
        EXPECT_EQ(recorded.unloads, c.verticesFreed ? 1 : 0);
        EXPECT_EQ(mesh->GetIndexBuffer().empty(), c.indicesFreed);
        // Without kept vertices the buffer got a white colour channel before they went.
        EXPECT_EQ((recorded.vertices.channels[kShaderChannelColor].dimension != 0), !c.keepVertices);
        // The sub-mesh records outlive the index bytes, since drawing still needs their ranges.
        EXPECT_EQ(mesh->GetSubMeshCount(), 1u);

        // Later draws, even asking for new channels, leave the buffer as it is.
        EXPECT_EQ(mesh->GetVertexBuffer(1u << kShaderChannelTangent), vbo);
        EXPECT_EQ(recorded.indexUploads, 1);
        // The meshes of earlier cases are still alive until TearDown, so the count stays at 0
        // throughout the loop.
        EXPECT_EQ(device.deleted, 0);
        EXPECT_EQ(recorded.vertexUploads, 1);
    }
}

TEST_F(MeshVertexBufferTest, AMeshLoadedAsUnreadableGoesToTheDeviceAtOnce)
{
    Mesh* source = MakeQuad();
    // Sets just the flag. The source keeps its vertices and indices, so they can still be written
    // in full.
    source->m_IsReadable = false;
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToMemory(*source, bytes, 0);
    Mesh* loaded = meshes.emplace_back(NewMesh());
    ReadObjectFromMemory(*loaded, bytes, 0);
    loaded->PostLoad(kPostLoadLoadedOnDemand);
    // The source was never asked for a buffer, so this one was created by the loaded mesh during
    // PostLoad.
    EXPECT_EQ(device.created, 1);
    EXPECT_EQ(loaded->GetVertexData().GetDataPtr(), nullptr);
    EXPECT_TRUE(loaded->GetIndexBuffer().empty());
    // The count survives although the vertex memory is gone.
    EXPECT_EQ(loaded->GetVertexCount(), 4u);
}

TEST_F(MeshVertexBufferTest, UploadingASkinnedMeshTouchesNothing)
{
    Mesh* mesh = MakeQuad();
    BoneInfluence skin[4] = {};
    ASSERT_TRUE(mesh->SetBoneWeights(skin, 4));
    mesh->UploadMeshData(true);
    // For a skinned mesh the request has no effect: no buffer is made and both vertices and
    // indices stay in memory, the latter 6 * 2 = 12 bytes.
    EXPECT_EQ(device.created, 0);
    EXPECT_NE(mesh->GetVertexData().GetDataPtr(), nullptr);
    EXPECT_EQ(mesh->GetIndexBuffer().size(), 12u);
}

TEST_F(MeshVertexBufferTest, ADynamicMeshUploadsAgainWhenItsBufferIsLost)
{
    Mesh* mesh = MakeQuad();
    // Must come before the first request, so that the very first upload already uses the dynamic
    // mode.
    mesh->MarkDynamic();
    RecordingVBO& vbo = Recorded(mesh->GetVertexBuffer(1));
    EXPECT_EQ(vbo.streamModeAtUpload, kStreamModeDynamic);
    EXPECT_TRUE(vbo.AreIndicesDynamic());
    vbo.lost = true;
    // Nothing was edited and no channel is new, so the loss alone causes this upload.
    mesh->GetVertexBuffer(1);
    EXPECT_EQ(vbo.vertexUploads, 2);

    // Other meshes leave restoring a lost buffer to the device.
    Mesh* still = MakeQuad();
    RecordingVBO& other = Recorded(still->GetVertexBuffer(1));
    EXPECT_EQ(other.GetVertexStreamMode(0), kStreamModeStatic);
    other.lost = true;
    still->GetVertexBuffer(1);
    EXPECT_EQ(other.vertexUploads, 1);
}

TEST_F(MeshVertexBufferTest, CopyingIntoAnotherBufferLeavesTheMeshsOwn)
{
    Mesh* mesh = MakeQuad();
    // A local buffer that the device did not create, which is why the device's count stays at 0.
    RecordingVBO target;
    EXPECT_TRUE(mesh->CopyToVertexBuffer(1, target));
    EXPECT_EQ(target.vertexUploads, 1);
    EXPECT_EQ(target.indexUploads, 1);
    EXPECT_EQ(device.created, 0);
    // The mesh still owes its own buffer an upload. Clearing the mark here would leave that buffer
    // without vertices later.
    EXPECT_TRUE(mesh->AreVerticesDirty());

    Mesh* bare = MakeQuad(false);
    EXPECT_FALSE(bare->CopyToVertexBuffer(1, target));
    // Without indices the call fails before touching the target, which still has the one upload
    // from the first mesh.
    EXPECT_EQ(target.vertexUploads, 1);
}
} // namespace

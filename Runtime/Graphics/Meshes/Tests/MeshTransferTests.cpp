/*
 * Checks how a mesh is stored and read back: its type tree, a full round trip, an array that
 * refers to a resource image, and the validation of damaged data. MakeFullMesh builds the source,
 * Write turns it into bytes, and Load reads those into a second mesh and post-loads it. The fault
 * cases step in between, changing either the source before Write or the bytes before Load. Fixed
 * offsets into the bytes hold while the mesh name is empty, so the tests that patch by offset pass
 * an empty one. The meshes belong to the tests, which free them with DeleteObject.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"
#include "Runtime/Graphics/Meshes/Tests/MeshTestEnvironment.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/ObjectTransfer.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
// A small mesh with every stored part: 4 vertices (position, normal, uv), two sub-meshes,
// a skin, a bind pose, one blend-shape channel of one frame.
Mesh* MakeFullMesh(const char* name)
{
    Mesh* mesh = NewMesh();
    mesh->SetName(name);
    // The mask 0x0b sets bits 0, 1 and 3, one bit per shader channel: position, normal and uv. The
    // format comes first because the position iterator below walks the storage it creates.
    mesh->SetVertexFormat(4, 0x0b);
    auto positions = mesh->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelVertex);
    for (uint32_t v = 0; v < 4; ++v)
        positions[v] = Vector3f(float(v), float(v % 2), 0);
    mesh->SetSubMeshCount(2);
    // Each sub-mesh has three 16-bit indices, 6 bytes, so the second one starts at byte 6 of a
    // 12-byte index buffer. Tests below rely on both numbers.
    const uint16_t first[3] = {0, 1, 2};
    const uint16_t second[3] = {0, 2, 3};
    mesh->ReplaceSubMeshIndices(0, 3, first, kPrimitiveTriangles, kIndicesFrom16Bit);
    mesh->ReplaceSubMeshIndices(1, 3, second, kPrimitiveTriangles, kIndicesFrom16Bit);
    BlendShapeData& shapes = mesh->GetBlendShapeData();
    BlendShapeVertex vertex;
    vertex.vertex = Vector3f(0, 0, 1);
    // The delta moves vertex 3, the last one. An index of 4 would already be out of range, which
    // one of the fault cases uses.
    vertex.index = 3;
    shapes.vertices.push_back(vertex);
    MeshBlendShape frame;
    frame.vertexCount = 1;
    shapes.shapes.push_back(frame);
    shapes.fullWeights.push_back(100.0f);
    MeshBlendShapeChannel channel;
    channel.name.AssignCString("smile", kMemDefault);
    channel.frameCount = 1;
    shapes.channels.push_back(channel);
    // Vertex 2 is the one shared between two bones, half bone 0 and half bone 1, so a test can
    // tell its second bone index from a zeroed field.
    const BoneInfluence skin[4] = {{{1, 0, 0, 0}, {0, 0, 0, 0}},
                                   {{1, 0, 0, 0}, {0, 0, 0, 0}},
                                   {{0.5f, 0.5f, 0, 0}, {0, 1, 0, 0}},
                                   {{1, 0, 0, 0}, {1, 0, 0, 0}}};
    mesh->SetBoneWeights(skin, 4);
    const Matrix4x4f poses[2] = {Matrix4x4f::identity, Matrix4x4f::identity};
    mesh->SetBindposes(poses, 2);
    mesh->m_MeshUsageFlags = 4;
    // This comes after the blend shape is in place. The positions reach (3, 1, 0), and the delta
    // of 1 in z on vertex 3 raises the stored maximum to (3, 1, 1).
    mesh->RecalculateBounds();
    return mesh;
}

dynamic_array<uint8_t> Write(Mesh& mesh)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToMemory(mesh, bytes, 0);
    return bytes;
}

// Reads the bytes into a new mesh and post-loads it as a clone.
Mesh* Load(const dynamic_array<uint8_t>& bytes)
{
    // The caller owns the returned mesh. PostLoad follows the read because the complaints about
    // bad data are expected from the two steps together.
    Mesh* mesh = NewMesh();
    ReadObjectFromMemory(*mesh, bytes, 0);
    mesh->PostLoad(kPostLoadCreatedAtRunTime);
    return mesh;
}

// Gives "field:type" for the direct children of a node, in their stored order. It does not
// descend, so nested records need a call of their own.
std::vector<std::string> ChildNames(const TypeTreeNode& node)
{
    std::vector<std::string> names;
    for (const TypeTreeNode& child : node.children)
        names.push_back(std::string(child.fieldName.c_str()) + ":" + child.typeName.c_str());
    return names;
}

TEST(MeshTransferTest, TypeTreeNamesEveryField)
{
    Mesh* mesh = NewMesh();
    TypeTreeNode tree;
    GenerateTypeTree(*mesh, tree, 0);
    DeleteObject(mesh);
    EXPECT_EQ(tree.version, 8);
    // The comparison covers order as well as names and types: moving a field fails here just as
    // renaming one does.
    EXPECT_EQ(ChildNames(tree),
              (std::vector<std::string>{
                  "m_Name:string", "m_SubMeshes:vector", "m_Shapes:BlendShapeData", "m_BindPose:vector",
                  "m_BoneNameHashes:vector", "m_RootBoneNameHash:unsigned int", "m_MeshCompression:UInt8",
                  "m_StreamCompression:UInt8", "m_IsReadable:bool", "m_KeepVertices:bool",
                  "m_KeepIndices:bool", "m_IndexBuffer:vector", "m_Skin:vector", "m_VertexData:VertexData",
                  "m_CompressedMesh:CompressedMesh", "m_LocalAABB:AABB", "m_MeshUsageFlags:int"}));
    const TypeTreeNode* vertexData = nullptr;
    for (const TypeTreeNode& child : tree.children)
    {
        if (std::strcmp(child.fieldName.c_str(), "m_VertexData") == 0)
            vertexData = &child;
    }
    ASSERT_NE(vertexData, nullptr);
    EXPECT_EQ(ChildNames(*vertexData),
              (std::vector<std::string>{"m_CurrentChannels:unsigned int", "m_VertexCount:unsigned int",
                                        "m_Channels:vector", "m_Streams:vector", "m_DataSize:TypelessData"}));
    // Child 3 is m_Streams in the list above. A vector node has one array child, whose second
    // child, index 1, describes the element, so the next step lands on the record of a single
    // stream.
    const TypeTreeNode& streams = *std::next(vertexData->children.begin(), 3);
    const TypeTreeNode& streamRecord = *std::next(streams.children.front().children.begin(), 1);
    EXPECT_EQ(ChildNames(streamRecord),
              (std::vector<std::string>{"channelMask:unsigned int", "offset:unsigned int", "stride:UInt8",
                                        "dividerOp:UInt8", "frequency:UInt16"}));
}

TEST(MeshTransferTest, RoundTripKeepsEveryStoredPart)
{
    Mesh* source = MakeFullMesh("full");
    const dynamic_array<uint8_t> bytes = Write(*source);
    // The capture starts after the source is built and written, so what it holds comes from
    // loading alone.
    LogCapture log;
    Mesh* copy = Load(bytes);
    EXPECT_TRUE(log.Empty());
    EXPECT_STREQ(copy->GetName(), "full");
    EXPECT_EQ(copy->GetSubMeshCount(), 2u);
    // Sub-mesh 1 begins after the three 16-bit indices of sub-mesh 0: 3 * 2 = 6 bytes.
    EXPECT_EQ(copy->GetSubMesh(1).firstByte, 6u);
    EXPECT_EQ(copy->GetSubMesh(1).localAABB.GetMax(), source->GetSubMesh(1).localAABB.GetMax());
    EXPECT_EQ(copy->GetIndexBuffer().size(), 12u);
    EXPECT_EQ(std::memcmp(copy->GetIndexBuffer().data(), source->GetIndexBuffer().data(), 12), 0);
    ASSERT_EQ(copy->GetSkin().size(), 4u);
    EXPECT_EQ(copy->GetSkin()[2].boneIndex[1], 1);
    EXPECT_EQ(copy->GetBindPose().size(), 2u);
    EXPECT_EQ(copy->GetVertexData().GetDataSize(), source->GetVertexData().GetDataSize());
    EXPECT_EQ(std::memcmp(copy->GetVertexData().GetDataPtr(), source->GetVertexData().GetDataPtr(),
                          source->GetVertexData().GetDataSize()),
              0);
    EXPECT_STREQ(copy->GetBlendShapeChannelName(0), "smile");
    EXPECT_EQ(copy->GetBlendShapeData().fullWeights[0], 100.0f);
    EXPECT_EQ(copy->GetLocalAABB().GetMax(), Vector3f(3, 1, 1));
    EXPECT_EQ(copy->m_MeshUsageFlags, 4);
    // Writing the copy again must give as many bytes as the first time, which catches a part that
    // was lost or grew without a check of its own above.
    EXPECT_EQ(Write(*copy).size(), bytes.size());
    DeleteObject(copy);
    DeleteObject(source);
}

TEST(MeshTransferTest, ArraysReadFromAResourceImageReferToItsBytes)
{
    // The image holds one blend-shape vertex; the stream stores the mesh's vertex array as its
    // count and offset there, right after the empty name and the two sub-meshes.
    static_assert(sizeof(BlendShapeVertex) == 40);
    BlendShapeVertex stored;
    stored.vertex = Vector3f(0, 0, 2);
    stored.index = 3;
    TemporaryFolder folder;
    const std::string level = folder.Child("level1");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the image files are opened below.
    std::ofstream(level + ".res", std::ios::binary)
        .write(reinterpret_cast<const char*>(&stored), sizeof(stored));
    // Declared after the folder and therefore destroyed before it: the image is let go before its
    // file's folder is removed.
    ResourceImageFiles images(level);
    const ResourceImage* image = images.GetGroup().images[ResourceImageGroup::kResourceImageLoaded];
    ASSERT_NE(nullptr, image);

    Mesh* source = MakeFullMesh("");
    dynamic_array<uint8_t> bytes = Write(*source);
    // The empty name takes 4 bytes for its length and the sub-mesh count takes 4 more; then come
    // the two records. The next 4 bytes are the count of blend-shape vertices.
    constexpr size_t kShapeVertices = 8 + 2 * sizeof(SubMesh);
    uint32_t count = 0;
    std::memcpy(&count, bytes.data() + kShapeVertices, 4);
    // Guards the offset computed above. If the layout before this point changes, the test stops
    // here instead of cutting the wrong bytes.
    ASSERT_EQ(1u, count);
    // The record becomes the offset 0.
    bytes.erase(bytes.begin() + kShapeVertices + 8,
                bytes.begin() + kShapeVertices + 4 + sizeof(BlendShapeVertex));
    // The erase removed 36 of the record's 40 bytes. The 4 that remain now hold the offset, so the
    // stream reads count 1, offset 0.
    const uint32_t offset = 0;
    std::memcpy(bytes.data() + kShapeVertices + 4, &offset, 4);

    Mesh* mesh = NewMesh();
    MemoryCacheReader reader(bytes);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().InitRead(reader, 0, bytes.size());
    transfer.GetCachedReader().SetResourceImageGroup(images.GetGroup());
    // The active image is chosen by its index in the group, so the group is handed over first.
    transfer.GetCachedReader().SetActiveResourceImage(ResourceImageGroup::kResourceImageLoaded);
    LogCapture log;
    mesh->VirtualTransferRead(transfer);
    EXPECT_TRUE(log.Empty());
    // The read must end exactly at the end of the shortened stream. Had the array been read
    // inline, the position would be off by the 36 bytes removed.
    EXPECT_EQ(bytes.size(), transfer.GetCachedReader().End());
    const BlendShapeData& shapes = mesh->GetBlendShapeData();
    ASSERT_EQ(1u, shapes.vertices.size());
    // The array borrows the image's memory instead of copying it, so the image has to outlive the
    // mesh. Here the mesh is deleted before the images leave scope.
    EXPECT_FALSE(shapes.vertices.owns_data());
    EXPECT_EQ(static_cast<const void*>(image->GetData()), static_cast<const void*>(shapes.vertices.data()));
    EXPECT_EQ(Vector3f(0, 0, 2), shapes.vertices[0].vertex);
    // The image serves one array; the rest are read inline and owned.
    EXPECT_TRUE(shapes.fullWeights.owns_data());
    EXPECT_EQ(100.0f, shapes.fullWeights[0]);
    ASSERT_EQ(4u, mesh->GetSkin().size());
    EXPECT_EQ(1, mesh->GetSkin()[2].boneIndex[1]);
    EXPECT_EQ(2u, mesh->GetBindPose().size());
    DeleteObject(mesh);
    DeleteObject(source);
}

// Where the first sub-mesh's firstByte and indexCount lie in a stream whose name is empty:
// the name's length, the sub-mesh count, then the record.
constexpr size_t kFirstByteOffset = 8;
// The record opens with the 4-byte firstByte at 8, so indexCount follows at 12.
constexpr size_t kIndexCountOffset = 12;

// Overwrites four bytes in place and leaves the length alone. The caller must keep offset + 4
// within the array; memcpy is used because the offset need not be aligned.
void Patch(dynamic_array<uint8_t>& bytes, size_t offset, uint32_t value)
{
    std::memcpy(bytes.data() + offset, &value, 4);
}

// The stored skin of MakeFullMesh (its count, then its first influence) cut to that first
// influence: the setter refuses a skin of the wrong length.
void CutSkinToOneInfluence(dynamic_array<uint8_t>& bytes)
{
    // The search looks for the count 4 together with the first influence. The count alone could
    // match some other 4 in the stream.
    const BoneInfluence first = {{1, 0, 0, 0}, {0, 0, 0, 0}};
    uint8_t pattern[4 + sizeof(BoneInfluence)];
    const uint32_t count = 4;
    std::memcpy(pattern, &count, 4);
    std::memcpy(pattern + 4, &first, sizeof(first));
    uint8_t* at = std::search(bytes.begin(), bytes.end(), pattern, pattern + sizeof(pattern));
    ASSERT_NE(at, bytes.end());
    const size_t offset = size_t(at - bytes.begin());
    Patch(bytes, offset, 1);
    // The pattern covers the count and influence 0, so this is where influence 1 starts. Removing
    // three influences from here leaves the data after the skin directly behind the single one
    // kept.
    const size_t rest = offset + sizeof(pattern);
    bytes.erase(bytes.begin() + rest, bytes.begin() + rest + 3 * sizeof(BoneInfluence));
}

// One way to damage a stored mesh. A null function means that stage is left alone, and the message
// is the complete text of the one log entry expected.
struct FaultCase
{
    const char* name;
    // Makes the fault in the source mesh or in its bytes.
    void (*inMesh)(Mesh& mesh);
    void (*inBytes)(dynamic_array<uint8_t>& bytes);
    const char* message;
};

class MeshValidationTest : public testing::TestWithParam<FaultCase>
{
};

// Applies the fault at its stage, loads the result, and then runs the code that walks indices,
// skin and blend shapes over whatever loading left in the mesh.
TEST_P(MeshValidationTest, LogsOnceAndNeverReadsOutside)
{
    const FaultCase& c = GetParam();
    Mesh* source = MakeFullMesh("");
    if (c.inMesh != nullptr)
        c.inMesh(*source);
    dynamic_array<uint8_t> bytes = Write(*source);
    if (c.inBytes != nullptr)
        c.inBytes(bytes);
    // Made after the fault and the write, so the exact comparison below counts what loading logs:
    // one entry, no more.
    LogCapture log;
    Mesh* mesh = Load(bytes);
    EXPECT_EQ(log.Texts(), std::vector<std::string>{c.message});
    // Every reader of the geometry copes.
    mesh->RecalculateBounds();
    mesh->GetPrimitiveCount();
    for (uint32_t s = 0; s < mesh->GetSubMeshCount(); ++s)
        mesh->ComputeSubMeshVertexRange(s);
    mesh->GetCachedBonesBounds();
    mesh->GetSkinInfluence(2);
    // Room for a 12-byte position per vertex, 48 bytes for four vertices. The extra byte keeps the
    // vector from being empty even with no vertices.
    std::vector<uint8_t> skinned(size_t(mesh->GetVertexCount()) * 12 + 1);
    BlendShapeApplyInfo info;
    info.source = mesh->GetVertexData().GetDataPtr();
    info.stride = 12;
    info.vertexCount = mesh->GetVertexCount();
    const float weight = 100.0f;
    info.weights = &weight;
    // Taken from the loaded mesh, not fixed at 1, so it matches the channels that are left after
    // the blend shapes were dropped.
    info.weightCount = uint32_t(mesh->GetBlendShapeData().channels.size());
    info.data = &mesh->GetBlendShapeData();
    ApplyBlendShapes(info, skinned.data());
    DeleteObject(mesh);
    DeleteObject(source);
}

// The numbers against a sound mesh: 1000 indices need 2000 bytes where 12 exist; firstByte 1 would
// still fit, 1 + 6 = 7, but splits a 16-bit index; a blend index of 4 is one past the last vertex;
// a run of 2 exceeds the one stored delta; 5 frames exceed the one stored frame; and that frame
// has no weight once the weights are cleared.
INSTANTIATE_TEST_SUITE_P(
    Faults, MeshValidationTest,
    testing::Values(
        FaultCase{"rangeBeyondBuffer", nullptr,
                  [](dynamic_array<uint8_t>& b) { Patch(b, kIndexCountOffset, 1000); },
                  "Mesh '': sub-mesh 0 lies outside its index buffer of 12 bytes"},
        FaultCase{"oddFirstByte", nullptr, [](dynamic_array<uint8_t>& b) { Patch(b, kFirstByteOffset, 1); },
                  "Mesh '': sub-mesh 0 lies outside its index buffer of 12 bytes"},
        FaultCase{"indexBeyondVertices",
                  [](Mesh& m)
                  {
                      // The count stays at three, so the byte range is valid and just the index 9
                      // exceeds the last vertex, 3.
                      const uint16_t bad[3] = {0, 1, 9};
                      m.ReplaceSubMeshIndices(1, 3, bad, kPrimitiveTriangles, kIndicesFrom16Bit);
                  },
                  nullptr, "Mesh '': sub-mesh 1 references vertices beyond its 4 vertices"},
        FaultCase{"blendIndexBeyondVertices", [](Mesh& m) { m.GetBlendShapeData().vertices[0].index = 4; },
                  nullptr, "Mesh '': its blend shapes reference data they do not hold; they are dropped"},
        FaultCase{"blendRunTooLong", [](Mesh& m) { m.GetBlendShapeData().shapes[0].vertexCount = 2; },
                  nullptr, "Mesh '': its blend shapes reference data they do not hold; they are dropped"},
        FaultCase{"blendFramesTooMany", [](Mesh& m) { m.GetBlendShapeData().channels[0].frameCount = 5; },
                  nullptr, "Mesh '': its blend shapes reference data they do not hold; they are dropped"},
        FaultCase{"blendWeightsShort", [](Mesh& m) { m.GetBlendShapeData().fullWeights.clear(); }, nullptr,
                  "Mesh '': its blend shapes reference data they do not hold; they are dropped"},
        FaultCase{"skinShort", nullptr, &CutSkinToOneInfluence,
                  "Mesh '': its skin has 1 influences for 4 vertices; it is dropped"}),
    [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// Loading reports a bad range but keeps the stored record; the clamp is applied when the count is
// asked for.
TEST(MeshValidationTest, StoredSubMeshesStayAndReadersClamp)
{
    Mesh* source = MakeFullMesh("");
    dynamic_array<uint8_t> bytes = Write(*source);
    Patch(bytes, kIndexCountOffset, 1000);
    LogCapture log;
    Mesh* mesh = Load(bytes);
    EXPECT_EQ(mesh->GetSubMesh(0).indexCount, 1000u);
    // Starting at byte 0, the 12-byte buffer holds 12 / 2 = 6 indices, so 1000 becomes 6. Sub-mesh
    // 1 starts at byte 6 and its 3 indices fit unchanged.
    EXPECT_EQ(mesh->GetSubMeshIndexCount(0), 6u);
    EXPECT_EQ(mesh->GetSubMeshIndexCount(1), 3u);
    DeleteObject(mesh);
    DeleteObject(source);
}
} // namespace

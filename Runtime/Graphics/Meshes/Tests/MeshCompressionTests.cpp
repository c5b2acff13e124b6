/*
 * Checks how mesh data is packed and unpacked, both directly through CompressedMesh and through
 * the object's stored bytes. MakeDenseMesh builds a mesh that fills the channels under test, Write
 * turns a mesh into bytes, and Load reads them into a new mesh and finishes it with PostLoad.
 * Values that are quantised are compared within a step worked out from the packed range and bit
 * count, while indices, colours and bone indices must match exactly. Other tests pin the byte
 * layout, the coding of skin weights and the handling of streams that are too short.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Meshes/MeshCompression.h"
#include "Runtime/Graphics/Meshes/Tests/MeshTestEnvironment.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"

namespace
{
constexpr uint32_t kVertexCount = 200;
// Six bits for the six channels MakeDenseMesh fills: positions, normals, tangents, colours and two
// uv sets.
constexpr uint32_t kEveryChannel = 0x3f;

// 200 vertices with every channel, a skin and two sub-meshes; one normal in ten has z = 0.
Mesh* MakeDenseMesh(uint8_t level)
{
    Mesh* mesh = NewMesh();
    mesh->SetName("dense");
    std::vector<Vector3f> positions(kVertexCount), normals(kVertexCount);
    std::vector<Vector4f> tangents(kVertexCount);
    std::vector<Vector2f> uv(kVertexCount), uv2(kVertexCount);
    std::vector<ColorRGBA32> colors(kVertexCount);
    std::vector<BoneInfluence> skin(kVertexCount);
    for (uint32_t v = 0; v < kVertexCount; ++v)
    {
        const float a = float(v) * 0.37f;
        positions[v] = Vector3f(std::sin(a) * 40.0f, float(v) * 0.05f - 3.0f, std::cos(a * 3.0f));
        const float z = v % 10 == 0 ? 0.0f : std::cos(a) * 0.6f;
        // Scaling x and y by r keeps the normal at length 1, which matters because z is not stored
        // but rebuilt from x and y.
        const float r = std::sqrt(1.0f - z * z);
        normals[v] = Vector3f(std::cos(a * 2.0f) * r, std::sin(a * 2.0f) * r, z);
        // Lies at right angles to the normal, since y * x - x * y = 0. w alternates irregularly
        // between -1 and 1 so that a lost or shifted sign shows up.
        tangents[v] = Vector4f(normals[v].y, -normals[v].x, 0.0f, v % 3 == 0 ? -1.0f : 1.0f);
        uv[v] = Vector2f(float(v % 17) / 16.0f, float(v % 5) * 0.5f);
        uv2[v] = Vector2f(float(v) / 199.0f, 3.0f - float(v % 7));
        // The factor v + 1 keeps the first colour from being 0. The largest product, 200 *
        // 0x01020304 = 3381812000, still fits 32 bits, so the colours all differ.
        colors[v].rgba = 0x01020304u * (v + 1);
        // The whole weight sits on one bone, which quantisation gives back as exactly 1.
        skin[v] = BoneInfluence{{1.0f, 0, 0, 0}, {int32_t(v % 4), 0, 0, 0}};
    }
    mesh->SetVertices(positions.data(), kVertexCount);
    mesh->SetNormals(normals.data(), kVertexCount);
    mesh->SetTangents(tangents.data(), kVertexCount);
    mesh->SetUV(0, uv.data(), kVertexCount);
    mesh->SetUV(1, uv2.data(), kVertexCount);
    mesh->SetColors32(colors.data(), kVertexCount);
    mesh->SetBoneWeights(skin.data(), kVertexCount);
    std::vector<uint16_t> first, second;
    // 99 indices make 33 triangles that count up from vertex 0, and 60 make 20 that count down
    // from vertex 199, so index steps of both signs are covered.
    for (uint16_t i = 0; i < 99; ++i)
        first.push_back(i);
    for (uint16_t i = 0; i < 60; ++i)
        second.push_back(uint16_t(199 - i));
    // The count comes first because the second call below writes to sub-mesh 1.
    mesh->SetSubMeshCount(2);
    mesh->ReplaceSubMeshIndices(0, uint32_t(first.size()), first.data(), kPrimitiveTriangles,
                                kIndicesFrom16Bit);
    mesh->ReplaceSubMeshIndices(1, uint32_t(second.size()), second.data(), kPrimitiveTriangles,
                                kIndicesFrom16Bit);
    // Only records the level on the mesh. The vertex data stays at full precision, so the source
    // can serve as the reference after it is written.
    mesh->m_MeshCompression = level;
    return mesh;
}

dynamic_array<uint8_t> Write(Mesh& mesh)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToMemory(mesh, bytes, 0);
    return bytes;
}

// PostLoad runs after the fields are read, as the last step of loading. The caller owns the mesh
// that is returned.
Mesh* Load(const dynamic_array<uint8_t>& bytes)
{
    Mesh* mesh = NewMesh();
    ReadObjectFromMemory(*mesh, bytes, 0);
    mesh->PostLoad(kPostLoadCreatedAtRunTime);
    return mesh;
}

// Takes the getter as a member pointer, from which T is deduced. GetUV also needs a channel number
// and doesn't fit, so the second uv set is read by hand in the test.
template <class T> std::vector<T> Channel(const Mesh& mesh, void (Mesh::*get)(T*) const)
{
    std::vector<T> out(mesh.GetVertexCount());
    (mesh.*get)(out.data());
    return out;
}

class MeshCompressionLevelTest : public testing::TestWithParam<int>
{
};

TEST_P(MeshCompressionLevelTest, RoundTripKeepsGeometryWithinItsQuantisation)
{
    const int level = GetParam();
    // Indexed directly by level; entry 0 is a filler, as the tests run levels 1 to 3.
    const int positionBits[] = {0, 20, 16, 10};
    Mesh* source = MakeDenseMesh(uint8_t(level));
    // Packed a second time on its own, because the ranges and bit sizes needed for the tolerances
    // can't be read from the loaded copy.
    CompressedMesh packed;
    CompressedMesh::Compress(packed, *source, level);
    // Two uv sets of two floats give four items per vertex in a single stream.
    EXPECT_EQ(packed.m_UV.m_NumItems, 4 * kVertexCount);
    EXPECT_EQ(packed.m_Vertices.m_BitSize, positionBits[level]);
    EXPECT_EQ(packed.m_BindPoses.m_NumItems, 0u);

    LogCapture log;
    Mesh* copy = Load(Write(*source));
    // The streamed text is evaluated only when the check fails, and then there is at least one
    // message, so index 0 exists.
    EXPECT_TRUE(log.Empty()) << log.Texts()[0];
    ASSERT_EQ(copy->GetVertexCount(), kVertexCount);
    EXPECT_EQ(copy->GetAvailableChannels(), kEveryChannel);
    ASSERT_EQ(copy->GetIndexBuffer().size(), source->GetIndexBuffer().size());
    // Indices are packed without loss, and the sizes are asserted equal first so that memcmp stays
    // within both buffers.
    EXPECT_EQ(std::memcmp(copy->GetIndexBuffer().data(), source->GetIndexBuffer().data(),
                          source->GetIndexBuffer().size()),
              0);
    EXPECT_EQ(copy->GetSubMeshCount(), 2u);

    const auto colorsIn = Channel(*source, &Mesh::GetColors32),
               colorsOut = Channel(*copy, &Mesh::GetColors32);
    const auto positionsIn = Channel(*source, &Mesh::GetVertices);
    const auto positionsOut = Channel(*copy, &Mesh::GetVertices);
    const auto normalsIn = Channel(*source, &Mesh::GetNormals),
               normalsOut = Channel(*copy, &Mesh::GetNormals);
    const auto tangentsIn = Channel(*source, &Mesh::GetTangents);
    const auto tangentsOut = Channel(*copy, &Mesh::GetTangents);
    std::vector<Vector2f> uv2In(kVertexCount), uv2Out(kVertexCount);
    source->GetUV(1, uv2In.data());
    copy->GetUV(1, uv2Out.data());
    // One step is the range divided by the highest stored value. The x positions span close to 80,
    // so at level 3, with 10 bits, a step is about 80 / 1023 = 0.078. The factor 1.01 below leaves
    // room for float rounding.
    const float positionStep = packed.m_Vertices.m_Range / float((1u << positionBits[level]) - 1);
    // Both uv sets share one range. The second set reaches from -3 to 3, which makes it 6.
    const float uvStep = packed.m_UV.m_Range / float((1u << packed.m_UV.m_BitSize) - 1);
    for (uint32_t v = 0; v < kVertexCount; ++v)
    {
        EXPECT_EQ(colorsOut[v].rgba, colorsIn[v].rgba);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(positionsOut[v][k], positionsIn[v][k], positionStep * 1.01f) << v;
        for (int k = 0; k < 2; ++k)
            EXPECT_NEAR(uv2Out[v][k], uv2In[v][k], uvStep * 1.01f) << v;
        EXPECT_NEAR(normalsOut[v].x, normalsIn[v].x, 0.05f);
        // The sign of z is stored apart, and a z of 0 doesn't count as positive. Rounding in x and
        // y can therefore rebuild it as a small negative value, but not as a positive one.
        if (normalsIn[v].z == 0.0f)
            EXPECT_LE(normalsOut[v].z, 0.0f) << v;
        else // a z near 0 can come back 0, never of the other sign
            EXPECT_GE(normalsOut[v].z * normalsIn[v].z, 0.0f) << v;
        EXPECT_EQ(tangentsOut[v].w, tangentsIn[v].w);
        EXPECT_EQ(copy->GetSkin()[v].boneIndex[0], source->GetSkin()[v].boneIndex[0]);
        EXPECT_EQ(copy->GetSkin()[v].weight[0], 1.0f);
    }
    DeleteObject(copy);
    DeleteObject(source);
}

INSTANTIATE_TEST_SUITE_P(Levels, MeshCompressionLevelTest, testing::Values(1, 2, 3));

// Writing a mesh with a compression level leaves the plain geometry fields empty. Copying one
// object to another must not go through the quantisation, so the clone's vertex bytes are
// identical although its source has level 2.
TEST(MeshCompressionTest, StoredFileHoldsNoRawGeometryAndACloneCopiesItExactly)
{
    Mesh* source = MakeDenseMesh(2);
    const dynamic_array<uint8_t> bytes = Write(*source);
    // The five flag bytes, the alignment, then zero counts for m_IndexBuffer and m_Skin and an
    // empty VertexData (no channels, no vertices).
    const uint8_t pattern[] = {2, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), pattern, pattern + sizeof(pattern)), bytes.end());

    Mesh* clone = NewMesh();
    CopySerializedObject(*source, *clone);
    // Equal sizes are required before memcmp reads that many bytes from both meshes.
    ASSERT_EQ(clone->GetVertexData().GetDataSize(), source->GetVertexData().GetDataSize());
    EXPECT_EQ(std::memcmp(clone->GetVertexData().GetDataPtr(), source->GetVertexData().GetDataPtr(),
                          source->GetVertexData().GetDataSize()),
              0);
    EXPECT_EQ(clone->GetSkin().size(), kVertexCount);
    EXPECT_EQ(clone->GetIndexBuffer().size(), source->GetIndexBuffer().size());
    DeleteObject(clone);
    DeleteObject(source);
}

TEST(MeshCompressionTest, IndexBytesArePaddedBeforeTheSkin)
{
    Mesh* source = NewMesh();
    source->SetVertexFormat(3, 1);
    // Three 16-bit indices take 6 bytes, which isn't a multiple of 4, so two padding bytes are
    // needed before the next count.
    const uint16_t triangle[3] = {0, 1, 2};
    source->SetSubMeshCount(1);
    source->ReplaceSubMeshIndices(0, 3, triangle, kPrimitiveTriangles, kIndicesFrom16Bit);
    const BoneInfluence skin[3] = {
        {{1, 0, 0, 0}, {7, 0, 0, 0}}, {{1, 0, 0, 0}, {7, 0, 0, 0}}, {{1, 0, 0, 0}, {7, 0, 0, 0}}};
    source->SetBoneWeights(skin, 3);
    const dynamic_array<uint8_t> bytes = Write(*source);
    // Count 6, the six index bytes, two padding bytes, then the skin's count of 3.
    const uint8_t pattern[] = {6, 0, 0, 0, 0, 0, 1, 0, 2, 0, 0, 0, 3, 0, 0, 0};
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), pattern, pattern + sizeof(pattern)), bytes.end());
    // The reader must step over the same padding, or it would take the skin's count from the wrong
    // bytes.
    Mesh* copy = Load(bytes);
    ASSERT_EQ(copy->GetSkin().size(), 3u);
    EXPECT_EQ(copy->GetSkin()[2].boneIndex[0], 7);
    DeleteObject(copy);
    DeleteObject(source);
}

TEST(MeshCompressionTest, SkinWeightsQuantiseToThirtyFirsts)
{
    struct Case
    {
        BoneInfluence in;
        // The expected streams, which hold only what is stored: a vertex ends once its weights
        // reach 31, so their lengths differ from case to case.
        std::vector<uint32_t> weights, bones;
        BoneInfluence out;
    };
    const Case cases[] = {
        {{{0.5f, 0.5f, 0, 0}, {3, 4, 0, 0}},
         {15, 16},
         {3, 4},
         {{15 / 31.0f, 16 / 31.0f, 0, 0}, {3, 4, 0, 0}}},
        {{{0.25f, 0.25f, 0.25f, 0.25f}, {1, 2, 3, 5}},
         {7, 7, 7},
         {1, 2, 3, 5},
         {{7 / 31.0f, 7 / 31.0f, 7 / 31.0f, 10 / 31.0f}, {1, 2, 3, 5}}},
        {{{0, 0, 0, 0}, {6, 2, 0, 0}}, {31}, {6}, {{1, 0, 0, 0}, {6, 0, 0, 0}}},
    };
    for (const Case& c : cases)
    {
        Mesh* source = NewMesh();
        source->SetVertexFormat(1, 1);
        source->SetBoneWeights(&c.in, 1);
        CompressedMesh packed;
        CompressedMesh::Compress(packed, *source, 2);
        // Sized from the packed counts, so the comparisons below check the number of items as well
        // as their values.
        std::vector<uint32_t> weights(packed.m_Weights.m_NumItems), bones(packed.m_BoneIndices.m_NumItems);
        PackedBitVector::UnpackInts(packed.m_Weights, weights.data());
        PackedBitVector::UnpackInts(packed.m_BoneIndices, bones.data());
        EXPECT_EQ(weights, c.weights);
        EXPECT_EQ(bones, c.bones);
        Mesh* copy = NewMesh();
        CompressedMesh::Decompress(packed, *copy);
        ASSERT_EQ(copy->GetSkin().size(), 1u);
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_FLOAT_EQ(copy->GetSkin()[0].weight[k], c.out.weight[k]) << k;
            EXPECT_EQ(copy->GetSkin()[0].boneIndex[k], c.out.boneIndex[k]) << k;
        }
        DeleteObject(copy);
        DeleteObject(source);
    }
}

// A second uv set can't be packed without the first. The loss is reported, and the positions are
// still packed: 2 vertices * 3 floats = 6 items.
TEST(MeshCompressionTest, SecondUVWithoutTheFirstIsDropped)
{
    Mesh* source = NewMesh();
    const Vector3f positions[2] = {Vector3f(0, 0, 0), Vector3f(1, 1, 1)};
    const Vector2f uv2[2] = {Vector2f(0, 0), Vector2f(1, 1)};
    source->SetVertices(positions, 2);
    source->SetUV(1, uv2, 2);
    CompressedMesh packed;
    LogCapture log;
    CompressedMesh::Compress(packed, *source, 1);
    EXPECT_EQ(log.Texts(),
              std::vector<std::string>{"Mesh compression doesn't work on Meshes wich only have a UV1 "
                                       "channel but no UV0 channel. UVs will be dropped."});
    EXPECT_EQ(packed.m_UV.m_NumItems, 0u);
    EXPECT_EQ(packed.m_Vertices.m_NumItems, 6u);
    DeleteObject(source);
}

// Counts that disagree with N: streams stop at their own end, the rest stays zero.
TEST(MeshCompressionTest, ShortStreamsLeaveTheirVerticesZero)
{
    Mesh* source = MakeDenseMesh(1);
    CompressedMesh packed;
    CompressedMesh::Compress(packed, *source, 1);
    // Holds x and y of two normals. For the second, (0, 0.8), the missing z has the size 0.6.
    const float twoNormals[4] = {0.6f, 0.0f, 0.0f, 0.8f};
    PackedBitVector::PackFloats(packed.m_Normals, twoNormals, 2, 8, 2, 8, false);
    const uint32_t oneWeight = 31, oneBone = 2;
    // 31 is the full weight, so this one item completes vertex 0 and leaves nothing for vertex 1.
    PackedBitVector::PackInts(packed.m_Weights, &oneWeight, 1);
    PackedBitVector::PackInts(packed.m_BoneIndices, &oneBone, 1);
    // A count of 0 empties the sign stream while the normals remain.
    PackedBitVector::PackInts(packed.m_NormalSigns, &oneWeight, 0);
    Mesh* copy = NewMesh();
    CompressedMesh::Decompress(packed, *copy);
    ASSERT_EQ(copy->GetVertexCount(), kVertexCount);
    const auto normals = Channel(*copy, &Mesh::GetNormals);
    EXPECT_NEAR(normals[1].y, 0.8f, 0.01f);
    EXPECT_LT(normals[1].z, 0.0f); // no stored sign reads as 0
    // A normal past the end of the stream stays zero; rebuilding z from x = y = 0 would have given
    // a length of 1 instead.
    EXPECT_EQ(normals[2], Vector3f(0, 0, 0));
    // The skin still has an entry for each of the 200 vertices, though only one was stored.
    ASSERT_EQ(copy->GetSkin().size(), kVertexCount);
    EXPECT_EQ(copy->GetSkin()[0].boneIndex[0], 2);
    EXPECT_EQ(copy->GetSkin()[1].weight[0], 0.0f);
    DeleteObject(copy);
    DeleteObject(source);
}
} // namespace

// CPU skinning of records: the strided routines against the packed kernels bit for bit, the
// record's offsets on a wide stride, the blend-shape and copy paths of SkinMeshCPU, the
// scratch block, the meshes' kernels through a skinning pass, skinning in vertex ranges,
// and vertex normals.

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <random>
#include <vector>

#include "Runtime/Core/Math/SkinningKernels.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Graphics/Meshes/BlendShapeData.h"
#include "Runtime/Graphics/Meshes/MeshSkinning.h"

namespace
{
constexpr int kBones = 8;
constexpr int kVertices = 17;
constexpr uint8_t kSentinel = 0xA5;

struct Channels
{
    bool normals;
    bool tangents;
    int32_t packedStride;
};
constexpr Channels kChannels[] = {{false, false, 12}, {true, false, 24}, {true, true, 40}};
constexpr int kBonesPerVertex[] = {1, 2, 4};

// Random bones, influences (weights not summing to one) and vertex floats, fixed seed.
struct SkinFixture
{
    explicit SkinFixture(int bonesPerVertex, uint32_t seed, int vertexCount = kVertices)
        : rng(seed), bonesPerVertex(bonesPerVertex), vertexCount(vertexCount)
    {
        std::uniform_real_distribution<float> value(-3.0f, 3.0f);
        for (Matrix4x4f& m : bones)
            for (float& e : m.m_Data)
                e = value(rng);
        std::uniform_int_distribution<int32_t> bone(0, kBones - 1);
        // Eight words per vertex hold any of the three influence layouts.
        influences.resize(vertexCount * 8);
        for (int v = 0; v < vertexCount; ++v)
        {
            int32_t* words = reinterpret_cast<int32_t*>(influences.data() +
                                                        v * (bonesPerVertex == 1 ? 1 : 2 * bonesPerVertex));
            if (bonesPerVertex == 1)
            {
                words[0] = bone(rng);
                continue;
            }
            for (int k = 0; k < bonesPerVertex; ++k)
            {
                const float w = std::uniform_real_distribution<float>(0.0f, 0.6f)(rng);
                std::memcpy(&words[k], &w, sizeof(w));
                words[bonesPerVertex + k] = bone(rng);
            }
        }
    }

    SkinRecord Record(const void* in, void* out, int32_t stride, const Channels& channels) const
    {
        SkinRecord record;
        record.inVertices = in;
        record.outVertices = out;
        record.inStride = stride;
        record.outStride = stride;
        // The packed layout's offsets.
        record.normalOffset = 12;
        record.tangentOffset = 24;
        record.vertexCount = vertexCount;
        record.bones = bones;
        record.boneCount = kBones;
        record.influences = influences.data();
        record.bonesPerVertex = bonesPerVertex;
        record.skinNormals = channels.normals;
        record.skinTangents = channels.tangents;
        return record;
    }

    std::vector<float> RandomFloats(size_t count)
    {
        std::vector<float> floats(count);
        for (float& f : floats)
            f = std::uniform_real_distribution<float>(-5.0f, 5.0f)(rng);
        return floats;
    }

    std::mt19937 rng;
    int bonesPerVertex;
    int vertexCount;
    alignas(16) Matrix4x4f bones[kBones];
    std::vector<float> influences;
};

// The core's packed kernel of a row of kBonesPerVertex and a column of kChannels, called
// directly: SkinVerticesVectorised may pick a wider form of it.
void RunCoreKernel(const SkinRecord& record, int row, int column)
{
    using Kernel1 = void (*)(const Matrix4x4f*, const float*, const float*, const BoneInfluence1*, float*);
    using Kernel2 = void (*)(const Matrix4x4f*, const float*, const float*, const BoneInfluence2*, float*);
    using Kernel4 = void (*)(const Matrix4x4f*, const float*, const float*, const BoneInfluence4*, float*);
    static constexpr Kernel1 kOne[] = {&Skin1BonePos, &Skin1BonePosNormal, &Skin1BonePosNormalTangent};
    static constexpr Kernel2 kTwo[] = {&Skin2BonesPos, &Skin2BonesPosNormal, &Skin2BonesPosNormalTangent};
    static constexpr Kernel4 kFour[] = {&Skin4BonesPos, &Skin4BonesPosNormal, &Skin4BonesPosNormalTangent};
    const auto* source = static_cast<const float*>(record.inVertices);
    const float* end = source + record.vertexCount * kChannels[column].packedStride / 4;
    auto* destination = static_cast<float*>(record.outVertices);
    if (row == 0)
        kOne[column](record.bones, source, end, static_cast<const BoneInfluence1*>(record.influences),
                     destination);
    else if (row == 1)
        kTwo[column](record.bones, source, end, static_cast<const BoneInfluence2*>(record.influences),
                     destination);
    else
        kFour[column](record.bones, source, end, static_cast<const BoneInfluence4*>(record.influences),
                      destination);
}

TEST(MeshSkinning, GenericRoutinesEqualThePackedKernelsBitForBit)
{
    for (int row = 0; row < 3; ++row)
    {
        const int bonesPerVertex = kBonesPerVertex[row];
        for (int column = 0; column < 3; ++column)
        {
            const Channels& channels = kChannels[column];
            SkinFixture fixture(bonesPerVertex, 7u + bonesPerVertex);
            const std::vector<float> source = fixture.RandomFloats(kVertices * channels.packedStride / 4);
            std::vector<float> core(source.size()), packed(source.size()), generic(source.size());
            RunCoreKernel(fixture.Record(source.data(), core.data(), channels.packedStride, channels), row,
                          column);
            const SkinRecord packedRecord =
                fixture.Record(source.data(), packed.data(), channels.packedStride, channels);
            ASSERT_TRUE(SkinVerticesVectorised(packedRecord));
            SkinVerticesGeneric(
                fixture.Record(source.data(), generic.data(), channels.packedStride, channels));
            EXPECT_EQ(0, std::memcmp(core.data(), packed.data(), core.size() * sizeof(float)))
                << bonesPerVertex << " bones, stride " << channels.packedStride;
            EXPECT_EQ(0, std::memcmp(core.data(), generic.data(), core.size() * sizeof(float)))
                << bonesPerVertex << " bones, stride " << channels.packedStride;
        }
    }
}

// Position at 0, normal at 16, tangent at 32 of 48 bytes: the packed kernels must decline
// (they would step by 40), the strided routines read and write at the offsets and leave the
// gaps alone.
TEST(MeshSkinning, StridedRoutinesUseTheRecordsOffsets)
{
    constexpr int32_t kStride = 48;
    for (int bonesPerVertex : kBonesPerVertex)
    {
        SkinFixture fixture(bonesPerVertex, 31u + bonesPerVertex);
        const std::vector<float> packedSource = fixture.RandomFloats(kVertices * 10);
        std::vector<uint8_t> wide(kVertices * kStride, kSentinel);
        for (int v = 0; v < kVertices; ++v)
        {
            std::memcpy(&wide[v * kStride], &packedSource[v * 10], 12);
            std::memcpy(&wide[v * kStride + 16], &packedSource[v * 10 + 3], 12);
            std::memcpy(&wide[v * kStride + 32], &packedSource[v * 10 + 6], 16);
        }
        std::vector<float> packed(packedSource.size());
        ASSERT_TRUE(
            SkinVerticesVectorised(fixture.Record(packedSource.data(), packed.data(), 40, kChannels[2])));

        std::vector<uint8_t> out(wide.size(), kSentinel);
        SkinRecord record = fixture.Record(wide.data(), out.data(), kStride, kChannels[2]);
        record.normalOffset = 16;
        record.tangentOffset = 32;
        EXPECT_FALSE(SkinVerticesVectorised(record));
        SkinMeshCPU(record);
        for (int v = 0; v < kVertices; ++v)
        {
            const uint8_t* vertex = &out[v * kStride];
            EXPECT_EQ(0, std::memcmp(vertex, &packed[v * 10], 12)) << v;
            EXPECT_EQ(0, std::memcmp(vertex + 16, &packed[v * 10 + 3], 12)) << v;
            EXPECT_EQ(0, std::memcmp(vertex + 32, &packed[v * 10 + 6], 16)) << v;
            for (int gap : {12, 13, 14, 15, 28, 29, 30, 31})
                EXPECT_EQ(vertex[gap], kSentinel) << v << " " << gap;
        }
    }
}

// One vertex of `stride` bytes skinned by `boneCount` bones, bonesPerVertex per vertex.
SkinRecord OneVertexRecord(const void* in, void* out, int32_t stride, const Matrix4x4f* bones,
                           int32_t boneCount, const void* influence, int32_t bonesPerVertex)
{
    SkinRecord record;
    record.inVertices = in;
    record.outVertices = out;
    record.inStride = record.outStride = stride;
    record.vertexCount = 1;
    record.bones = bones;
    record.boneCount = boneCount;
    record.influences = influence;
    record.bonesPerVertex = bonesPerVertex;
    return record;
}

TEST(MeshSkinning, TwoWeightedBonesMoveTheOriginBetweenTheirTranslations)
{
    alignas(16) Matrix4x4f bones[2];
    bones[0].SetTranslate(Vector3f(4, 0, 0));
    bones[1].SetTranslate(Vector3f(0, 4, 0));
    const BoneInfluence2 influence{{0.25f, 0.75f}, {0, 1}};
    // Stride 16: the generic path; stride 12: the packed one.
    for (int32_t stride : {12, 16})
    {
        const float source[4] = {0, 0, 0, 9};
        float out[4] = {-1, -1, -1, -1};
        SkinMeshCPU(OneVertexRecord(source, out, stride, bones, 2, &influence, 2));
        EXPECT_EQ(out[0], 1.0f);
        EXPECT_EQ(out[1], 3.0f);
        EXPECT_EQ(out[2], 0.0f);
        EXPECT_EQ(out[3], -1.0f) << "nothing past the position is written";
    }
}

TEST(MeshSkinning, TangentsWithoutNormalsSkinPositionsOnly)
{
    alignas(16) Matrix4x4f bone;
    bone.SetTranslate(Vector3f(1, 2, 3));
    const BoneInfluence1 influence{0};
    // Position then tangent: 28 bytes.
    const float source[7] = {1, 1, 1, 5, 6, 7, 1};
    uint8_t out[28];
    std::memset(out, kSentinel, sizeof(out));
    SkinRecord record = OneVertexRecord(source, out, 28, &bone, 1, &influence, 1);
    record.tangentOffset = 12;
    record.skinTangents = true;
    EXPECT_FALSE(SkinVerticesVectorised(record));
    SkinMeshCPU(record);
    float position[3];
    std::memcpy(position, out, sizeof(position));
    EXPECT_EQ(position[0], 2.0f);
    EXPECT_EQ(position[1], 3.0f);
    EXPECT_EQ(position[2], 4.0f);
    for (int i = 12; i < 28; ++i)
        EXPECT_EQ(out[i], kSentinel) << i;
}

TEST(MeshSkinning, WithoutBonesBlendShapesAreAddedAndPlainSourcesCopied)
{
    BlendShapeData data;
    BlendShapeVertex delta;
    delta.index = 1;
    delta.vertex = Vector3f(10, 0, 0);
    data.vertices.push_back(delta);
    MeshBlendShape shape;
    shape.firstVertex = 0;
    shape.vertexCount = 1;
    data.shapes.push_back(shape);
    data.fullWeights.push_back(100.0f);
    MeshBlendShapeChannel channel;
    channel.frameCount = 1;
    data.channels.push_back(channel);

    // Position and four padding bytes of any value; stride 16.
    const float source[8] = {1, 2, 3, 0.5f, 4, 5, 6, -0.5f};
    const float weight = 50.0f;
    float out[8] = {};
    SkinRecord record;
    record.inVertices = source;
    record.outVertices = out;
    record.inStride = record.outStride = 16;
    record.vertexCount = 2;
    record.blendShapeData = &data;
    record.blendShapeWeights = &weight;
    record.blendShapeCount = 1;
    SkinMeshCPU(record);
    const float blended[8] = {1, 2, 3, 0.5f, 9, 5, 6, -0.5f};
    EXPECT_EQ(0, std::memcmp(out, blended, sizeof(out)));

    record.blendShapeCount = 0;
    SkinMeshCPU(record);
    EXPECT_EQ(0, std::memcmp(out, source, sizeof(out)));
}

TEST(MeshSkinning, ScratchHoldsMatricesThenWeightsAligned)
{
    SkinRecord record;
    record.boneCount = 3;
    record.blendShapeCount = 2;
    record.AllocateScratch();
    ASSERT_NE(record.scratch, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(record.scratch) % 64, 0u);
    EXPECT_EQ(static_cast<const void*>(record.bones), record.scratch);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(record.blendShapeWeights) -
                  static_cast<uint8_t*>(record.scratch),
              192);
    // The whole 3 x 64 + 8 bytes are the record's (the memory checker sees any shortfall).
    record.ScratchBones()[2] = Matrix4x4f::identity;
    record.ScratchWeights()[1] = 1.0f;
    record.FreeScratch();
    EXPECT_EQ(record.scratch, nullptr);

    record.boneCount = 0;
    record.blendShapeCount = 2;
    record.AllocateScratch();
    EXPECT_EQ(record.bones, nullptr);
    EXPECT_EQ(static_cast<const void*>(record.blendShapeWeights), record.scratch);
    record.FreeScratch();

    record.Clear();
    record.AllocateScratch();
    EXPECT_EQ(record.scratch, nullptr);
    EXPECT_EQ(record.bones, nullptr);
    EXPECT_EQ(record.blendShapeWeights, nullptr);
}

// A pass runs the meshes' kernels unless given others: without a scheduler it skins at once
// and its end frees the record's scratch block.
TEST(MeshSkinning, ThePassRunsTheMeshKernels)
{
    ASSERT_EQ(kMeshSkinningJobs.skinMeshJob, &SkinMeshJob);
    const float source[3] = {1, 2, 3};
    float out[3] = {};
    const BoneInfluence1 influence{0};
    SkinRecord record = OneVertexRecord(source, out, 12, nullptr, 1, &influence, 1);
    record.AllocateScratch();
    record.ScratchBones()[0].SetTranslate(Vector3f(10, 20, 30));
    CpuSkinningJobs pass;
    pass.Begin(nullptr, 1);
    ASSERT_TRUE(pass.Add(record, nullptr));
    pass.End();
    EXPECT_EQ(out[0], 11.0f);
    EXPECT_EQ(out[1], 22.0f);
    EXPECT_EQ(out[2], 33.0f);
}

// A pass skins large records in vertex ranges on several threads: for every
// influence layout and channel set, packed and on a wide stride, ranges that together cover
// the record give its whole output bit for bit, also where a range starts on an odd vertex
// (the packed kernels then decline its unaligned pointers and the strided routine runs).
TEST(MeshSkinning, VertexRangesEqualTheWholeRecordBitForBit)
{
    ASSERT_EQ(kMeshSkinningJobs.skinVertexRange, &SkinMeshVertexRange);
    constexpr int kManyVertices = 3003;
    constexpr int32_t kWideStride = 48;
    const int32_t starts[] = {0, 64, 1024, 1025, 2048, 3002, kManyVertices};
    for (int bonesPerVertex : kBonesPerVertex)
    {
        for (const Channels& channels : kChannels)
        {
            for (int32_t stride : {channels.packedStride, kWideStride})
            {
                SCOPED_TRACE(testing::Message() << bonesPerVertex << " bones, stride " << stride);
                SkinFixture fixture(bonesPerVertex, 53u + bonesPerVertex, kManyVertices);
                const std::vector<float> source = fixture.RandomFloats(kManyVertices * stride / 4);
                std::vector<float> whole(source.size()), ranges(source.size());
                SkinMeshCPU(fixture.Record(source.data(), whole.data(), stride, channels));
                const SkinRecord record = fixture.Record(source.data(), ranges.data(), stride, channels);
                for (size_t r = 0; r + 1 < std::size(starts); ++r)
                    SkinMeshVertexRange(record, starts[r], starts[r + 1] - starts[r]);
                EXPECT_EQ(0, std::memcmp(whole.data(), ranges.data(), whole.size() * sizeof(float)));
            }
        }
    }
}

TEST(MeshSkinning, VertexNormalsSkipDegenerateTrianglesAndUnusedVertices)
{
    // A unit quad in z = 0 (0..3), a vertex used only by a degenerate triangle (4), an unused
    // one (5), and a triangle reaching past the vertices.
    Vector3f positions[6] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {5, 5, 5}, {7, 7, 7}};
    const uint32_t indices[] = {0, 1, 2, 2, 1, 3, 4, 4, 4, 5, 0, 6};
    // Normals interleaved with a sentinel float: stride 16.
    float normals[6][4];
    for (auto& n : normals)
        n[0] = n[1] = n[2] = n[3] = 9.0f;
    CalculateVertexNormals({reinterpret_cast<uint8_t*>(positions), sizeof(Vector3f)}, indices, 6, 4,
                           {reinterpret_cast<uint8_t*>(normals), 16});
    for (int v = 0; v < 4; ++v)
    {
        EXPECT_EQ(normals[v][0], 0.0f);
        EXPECT_EQ(normals[v][1], 0.0f);
        EXPECT_EQ(normals[v][2], 1.0f) << v;
    }
    for (int v = 4; v < 6; ++v)
        EXPECT_TRUE(normals[v][0] == 0.0f && normals[v][1] == 0.0f && normals[v][2] == 0.0f) << v;
    for (auto& n : normals)
        EXPECT_EQ(n[3], 9.0f);
}
} // namespace

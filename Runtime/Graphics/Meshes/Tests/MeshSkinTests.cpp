/*
 * Checks blend shapes, applied by weight to a single vertex, and the data a mesh derives from its
 * bone influences. One fixture fills blend-shape data by hand and runs it over one position and
 * normal. The other makes a two-vertex mesh whose reduced influences, largest bone index and
 * per-bone boxes are compared with worked values. The boxes are cached on the mesh, so they must
 * be computed afresh after its positions change.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Graphics/Meshes/Tests/MeshTestEnvironment.h"

namespace
{
// One channel "shape" over a single position (0, 0, 0) with one delta (10, 0, 0) per
// frame, frame f's delta scaled by deltaScales[f], at the given full weights.
struct BlendShapeFixture
{
    // Frame f gets its own shape holding the single delta at index f, so vertices, shapes and
    // fullWeights grow together. deltaScales is indexed by the same f and must be at least as long
    // as fullWeights.
    BlendShapeFixture(std::vector<float> fullWeights, std::vector<float> deltaScales)
    {
        for (size_t f = 0; f < fullWeights.size(); ++f)
        {
            BlendShapeVertex vertex;
            vertex.vertex = Vector3f(10.0f * deltaScales[f], 0, 0);
            vertex.normal = Vector3f(0, 1, 0);
            data.vertices.push_back(vertex);
            MeshBlendShape shape;
            shape.firstVertex = uint32_t(f);
            shape.vertexCount = 1;
            shape.hasNormals = true;
            data.shapes.push_back(shape);
            data.fullWeights.push_back(fullWeights[f]);
        }
        MeshBlendShapeChannel channel;
        channel.name.AssignCString("shape", kMemDefault);
        channel.nameHash = 77;
        channel.frameCount = int32_t(fullWeights.size());
        data.channels.push_back(channel);
    }

    // The position's x and the normal's y after applying the weight; the normal's z (1 in
    // the source) must come through unchanged.
    std::pair<float, float> Apply(float weight)
    {
        const float source[6] = {0, 0, 0, 0, 0, 1};
        float destination[6] = {};
        BlendShapeApplyInfo info;
        info.source = reinterpret_cast<const uint8_t*>(source);
        info.stride = 24;
        info.vertexCount = 1;
        info.normalOffset = 12;
        info.hasNormals = true;
        info.weights = &weight;
        info.weightCount = 1;
        info.data = &data;
        ApplyBlendShapes(info, reinterpret_cast<uint8_t*>(destination));
        EXPECT_EQ(destination[5], 1.0f);
        return {destination[0], destination[4]};
    }

    BlendShapeData data;
};

TEST(BlendShapeTest, WeightsBlendTheFramesAroundThem)
{
    struct Case
    {
        std::vector<float> fullWeights;
        std::vector<float> deltaScales;
        float weight;
        float addedX;
    };
    // With frames at 50 and 100 adding 10 and 20, weight 75 lies halfway and adds 15, and 25 is
    // half of the way from nothing to the first frame. Weights above the last frame stop there.
    // Equal full weights of 50 leave no span to divide by, and 60 takes the last frame.
    const Case cases[] = {
        {{100}, {1}, 50, 5},          {{100}, {1}, 150, 10},
        {{50, 100}, {1, 2}, 75, 15},  {{50, 100}, {1, 2}, 25, 5},
        {{50, 100}, {1, 2}, 150, 20}, {{50, 50}, {1, 2}, 60, 20},
        {{100}, {1}, 0.00005f, 0},    {{50, 100}, {1, 2}, 0.00005f, 0},
    };
    for (const Case& c : cases)
    {
        BlendShapeFixture fixture(c.fullWeights, c.deltaScales);
        EXPECT_FLOAT_EQ(fixture.Apply(c.weight).first, c.addedX) << c.fullWeights.size() << " " << c.weight;
    }
    BlendShapeFixture tiny({100}, {1});
    // Compared exactly: plain scaling would add 0.000005 to x, so a weight this small has to be
    // skipped altogether.
    EXPECT_EQ(tiny.Apply(0.00005f), std::make_pair(0.0f, 0.0f)) << "an exact copy";
    EXPECT_FLOAT_EQ(tiny.Apply(50).second, 0.5f) << "normal deltas too";
}

TEST(BlendShapeTest, LookupsAndValidity)
{
    BlendShapeFixture fixture({50, 100}, {1, 2});
    EXPECT_EQ(fixture.data.FindChannelByName("shape"), 0);
    EXPECT_EQ(fixture.data.FindChannelByName("Shape"), -1);
    EXPECT_EQ(fixture.data.FindChannelByNameHash(77), 0);
    EXPECT_EQ(fixture.data.FindChannelByNameHash(78), -1);
    EXPECT_TRUE(fixture.data.IsValid(1));
    EXPECT_FALSE(fixture.data.IsValid(0)) << "vertex index 0 beyond no vertices";
    // Each fault is undone before the next, so one cause lies behind each refusal: three frames
    // over two shapes, a shape whose two deltas start at 1 and run past the end, and one full
    // weight too few.
    fixture.data.channels[0].frameCount = 3;
    EXPECT_FALSE(fixture.data.IsValid(1));
    fixture.data.channels[0].frameCount = 2;
    fixture.data.shapes[1].vertexCount = 2;
    EXPECT_FALSE(fixture.data.IsValid(1));
    fixture.data.shapes[1].vertexCount = 1;
    fixture.data.fullWeights.pop_back();
    EXPECT_FALSE(fixture.data.IsValid(1));
    fixture.data.Clear();
    EXPECT_TRUE(fixture.data.channels.empty() && fixture.data.vertices.empty());
}

class MeshSkinTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mesh = NewMesh();
        mesh->SetVertexFormat(2, 1);
        auto positions = mesh->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelVertex);
        positions[0] = Vector3f(1, 0, 0);
        positions[1] = Vector3f(0, 2, 0);
    }
    // The mesh belongs to the fixture; gtest runs this even when an ASSERT has ended the test
    // early.
    void TearDown() override { DeleteObject(mesh); }
    Mesh* mesh = nullptr;
};

TEST_F(MeshSkinTest, CachesDeriveFromTheSkin)
{
    EXPECT_EQ(mesh->GetSkinInfluence(4), nullptr);
    // Keeping two bones rescales their weights to a sum of one: 0.5 / 0.8 = 0.625 and 0.3 / 0.8 =
    // 0.375. The second vertex has nothing on its first two bones, so it falls back to full weight
    // on the first instead of dividing by zero.
    const BoneInfluence skin[2] = {{{0.5f, 0.3f, 0.2f, 0}, {3, 7, 9, 0}}, {{0, 0, 1, 0}, {4, 5, 6, 11}}};
    mesh->SetBoneWeights(skin, 2);
    const auto* two = static_cast<const BoneInfluence2*>(mesh->GetSkinInfluence(2));
    EXPECT_FLOAT_EQ(two[0].weight[0], 0.625f);
    EXPECT_FLOAT_EQ(two[0].weight[1], 0.375f);
    EXPECT_EQ(two[0].boneIndex[0], 3);
    EXPECT_EQ(two[0].boneIndex[1], 7);
    EXPECT_EQ(two[1].weight[0], 1.0f) << "no weight on the first two bones";
    EXPECT_EQ(two[1].weight[1], 0.0f);
    const auto* one = static_cast<const BoneInfluence1*>(mesh->GetSkinInfluence(1));
    EXPECT_EQ(one[1].boneIndex, 4);
    EXPECT_EQ(mesh->GetSkinInfluence(3), nullptr);
    EXPECT_EQ(mesh->GetMaxBoneIndex(), 11) << "zero-weight influences count";
}

TEST_F(MeshSkinTest, BonesBoundsInBindPoseSpaceSkipBonesOutsideThePoses)
{
    // Vertex 1 is bound to bones -1 and 5 while there is one pose, so it is left out and vertex 0
    // alone makes the box: (1, 0, 0) moved by the pose to (1, 5, 0).
    const BoneInfluence skin[2] = {{{1, 0, 0, 0}, {0, 0, 0, 0}}, {{0.5f, 0.5f, 0, 0}, {-1, 5, 0, 0}}};
    mesh->SetBoneWeights(skin, 2);
    Matrix4x4f pose;
    pose.SetTranslate(Vector3f(0, 5, 0));
    mesh->SetBindposes(&pose, 1);
    const dynamic_array<MinMaxAABB>& bounds = mesh->GetCachedBonesBounds();
    ASSERT_EQ(bounds.size(), 1u);
    EXPECT_EQ(bounds[0].m_Min, Vector3f(1, 5, 0));
    EXPECT_EQ(bounds[0].m_Max, Vector3f(1, 5, 0));

    BlendShapeVertex moved;
    // The delta stretches the box of vertex 0 from z = 0 to z = 4, so it covers the vertex with
    // and without the shape.
    moved.vertex = Vector3f(0, 0, 4);
    mesh->GetBlendShapeData().vertices.push_back(moved);
    MinMaxAABB box;
    ComputeBonesBounds(&pose, 1, &mesh->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelVertex)[0],
                       12, mesh->GetSkin().data(), 2, mesh->GetBlendShapeData(), &box);
    EXPECT_EQ(box.m_Min, Vector3f(1, 5, 0));
    EXPECT_EQ(box.m_Max, Vector3f(1, 5, 4));
    EXPECT_STREQ(mesh->GetBlendShapeChannelName(-1), "");
    EXPECT_STREQ(mesh->GetBlendShapeChannelName(0), "");
}

// The bones' bounds are found again from positions set after them, however often they are set.
TEST_F(MeshSkinTest, BonesBoundsFollowPositionsSetAfterThem)
{
    const BoneInfluence skin[2] = {{{1, 0, 0, 0}, {0, 0, 0, 0}}, {{1, 0, 0, 0}, {0, 0, 0, 0}}};
    mesh->SetBoneWeights(skin, 2);
    Matrix4x4f pose;
    pose.SetIdentity();
    mesh->SetBindposes(&pose, 1);
    ASSERT_EQ(mesh->GetCachedBonesBounds().size(), 1u);
    EXPECT_EQ(mesh->GetCachedBonesBounds()[0].m_Max, Vector3f(1, 2, 0));
    // The second round starts from boxes cached for z = 3, so the upper z has to shrink back to 0
    // and not merely grow.
    for (float z : {3.0f, -5.0f})
    {
        const Vector3f positions[2] = {{1, 0, z}, {0, 2, 0}};
        mesh->SetVertices(positions, 2);
        const dynamic_array<MinMaxAABB>& bounds = mesh->GetCachedBonesBounds();
        ASSERT_EQ(bounds.size(), 1u);
        EXPECT_EQ(bounds[0].m_Min, Vector3f(0, 0, std::min(z, 0.0f))) << z;
        EXPECT_EQ(bounds[0].m_Max, Vector3f(1, 2, std::max(z, 0.0f))) << z;
    }
}
} // namespace

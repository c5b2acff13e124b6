/*
 * Feeds hand-made render entries to the canvas batch builder and checks the mesh, submeshes,
 * materials and property blocks that come out. The fixture's entries hold raw pointers into its
 * vertex store, so the store has to live until Build has run; Build writes into one geometry
 * object that the expectations then read. The depth checks need nothing but entry rects, with the
 * pairwise pass as the reference for the grid pass.
 */
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <vector>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Shaders/Assets/MaterialPropertyBlock.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/UI/CanvasBatchBuilder.h"
#include "Runtime/UI/CanvasProperties.h"
#include "Runtime/UI/Tests/UITestSupport.h"

namespace
{
using UI::CanvasBatchedGeometry;
using UI::CanvasRenderEntry;

// Entries made by hand, with their vertices kept alive beside them.
class CanvasBatchTest : public testing::Test
{
protected:
    CanvasRenderEntry& Add(const Rectf& quad, int32_t material, int32_t texture,
                           uint32_t vertexRGBA = 0xFFFFFFFFu, uint32_t tint = 0xFFFFFFFFu)
    {
        // The entry points at the inner vector's heap buffer. That buffer keeps its address when
        // the outer store grows and moves its elements, so earlier entries stay valid.
        vertexStore.push_back(MakeQuad(quad.x, quad.y, quad.width, quad.height, vertexRGBA));
        CanvasRenderEntry& entry = entries.emplace_back();
        entry.material = material;
        entry.texture = texture;
        entry.vertices = vertexStore.back().data();
        entry.vertexCount = 4;
        entry.color = ColorRGBA32{tint};
        for (const UIVertex& v : vertexStore.back())
            entry.localBounds.Encapsulate(v.position);
        // Derived from the box and the matrix as they are now; a test that sets the matrix
        // afterwards leaves this rect unchanged.
        entry.rect = UI::ComputeEntryRect(entry.localBounds, entry.matrix);
        return entry;
    }
    void AddPlaceholder()
    {
        CanvasRenderEntry& entry = entries.emplace_back();
        entry.isPlaceholder = 1;
        entry.rect = UI::ComputeEntryRect(entry.localBounds, entry.matrix);
    }
    void Build(float alpha = 1.0f, bool normals = false, bool positionUVs = false)
    {
        UI::BuildCanvasBatches(entries.data(), static_cast<int32_t>(entries.size()), alpha, normals,
                               positionUVs, geometry);
    }
    uint32_t SubMeshVertices(uint32_t subMesh) const
    {
        // A quad has 4 vertices and 6 indices, so 12 indices give 12 / 6 * 4 = 8 vertices. This
        // holds only for submeshes made of whole quads.
        return geometry.mesh->GetSubMesh(subMesh).indexCount / 6 * 4;
    }
    Vector3f Position(uint32_t vertex) const
    {
        return geometry.mesh->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelVertex)[vertex];
    }

    std::vector<std::vector<UIVertex>> vertexStore;
    std::vector<CanvasRenderEntry> entries;
    CanvasBatchedGeometry geometry;
};

TEST_F(CanvasBatchTest, ApartEntriesOfOneMaterialComeTogether)
{
    vertexStore.reserve(8);
    Add({0, 0, 10, 10}, 10, 0);
    Add({20, 0, 10, 10}, 20, 0);
    Add({40, 0, 10, 10}, 10, 0);
    Build();
    // Material 10 stands at both ends of the list, but as no quads overlap, the third entry may be
    // drawn ahead of the second: two quads in batch 0, one in batch 1.
    ASSERT_EQ(geometry.GetBatchCount(), 2);
    EXPECT_EQ(geometry.materials[0], 10);
    EXPECT_EQ(geometry.materials[1], 20);
    EXPECT_EQ(SubMeshVertices(0), 8u);
    EXPECT_EQ(SubMeshVertices(1), 4u);
    EXPECT_EQ(geometry.mesh->GetVertexCount(), 12u);
    EXPECT_EQ(std::string(geometry.mesh->GetName()), "BatchedMesh");
    EXPECT_EQ(geometry.mesh->GetHideFlags(), 13u);
}

TEST_F(CanvasBatchTest, OverlappingEntriesKeepTheirOrder)
{
    vertexStore.reserve(8);
    int32_t depths[3];
    Add({0, 0, 10, 10}, 10, 0);
    Add({5, 5, 10, 10}, 20, 0);
    Add({40, 0, 10, 10}, 10, 0);
    UI::ComputeCanvasDepths(entries.data(), 3, depths);
    // The second quad covers (5, 5) to (15, 15) and so lies on the first, giving depth 1. The
    // third overlaps neither and stays at 0, free to join the first. The outer parentheses keep
    // the commas from splitting the macro's arguments.
    EXPECT_EQ((std::vector<int32_t>(depths, depths + 3)), (std::vector<int32_t>{0, 1, 0}));
    Build();
    ASSERT_EQ(geometry.GetBatchCount(), 2);
    EXPECT_EQ(geometry.materials[0], 10);
    EXPECT_EQ(geometry.materials[1], 20);
    EXPECT_EQ(SubMeshVertices(0), 8u);
}

TEST(CanvasDepthTest, TheGridGivesTheDepthsOfThePairwisePassOnRandomSets)
{
    std::mt19937 random(2024);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const int32_t count : {0, 1, 7, 100, 1000, 3000})
        for (int round = 0; round < 4; ++round)
        {
            // Whole-number corners make touching rects common; a few are empty, huge or not finite.
            std::uniform_int_distribution<int> corner(0, 200 + count / 2);
            std::uniform_int_distribution<int> size(0, 40);
            std::uniform_int_distribution<int> kind(0, 99);
            std::vector<CanvasRenderEntry> entries(static_cast<size_t>(count));
            for (CanvasRenderEntry& entry : entries)
            {
                const int k = kind(random);
                // About one rect in a hundred is all NaN, one has an infinite x and width whose
                // sum is NaN, and one covers the whole field. Braced initialisers evaluate left to
                // right, so x, y, width and height draw their random numbers in a fixed order.
                entry.rect = k == 0   ? Rectf{nan, nan, nan, nan}
                             : k == 1 ? Rectf{-inf, 0, inf, 10}
                             : k == 2 ? Rectf{-1000, -1000, 3000, 3000}
                                      : Rectf{float(corner(random)), float(corner(random)),
                                              float(size(random)), float(size(random))};
            }
            std::vector<int32_t> naive(entries.size()), grid(entries.size());
            UI::ComputeCanvasDepths(entries.data(), count, naive.data());
            UI::ComputeCanvasDepthsGrid(entries.data(), count, grid.data());
            EXPECT_EQ(naive, grid) << count << " entries, round " << round;
        }
}

TEST_F(CanvasBatchTest, GroupingIgnoresDepthAndKeepsTheFirstEntryFirst)
{
    vertexStore.reserve(8);
    Add({0, 0, 10, 10}, 10, 0);
    // Touching counts as overlapping.
    Add({10, 0, 10, 10}, 10, 0);
    Build();
    ASSERT_EQ(geometry.GetBatchCount(), 1);
    // Both quads land in one batch, so only the vertex order can keep the first beneath the
    // second: vertices 0 to 3 are the first entry's, 4 to 7 the second's.
    EXPECT_EQ(Position(0), Vector3f(0, 0, 0));
    EXPECT_EQ(Position(4), Vector3f(10, 0, 0));
}

TEST_F(CanvasBatchTest, APlaceholderIsAnEmptyBatchOfItsOwn)
{
    vertexStore.reserve(8);
    Add({0, 0, 10, 10}, 10, 0);
    AddPlaceholder();
    Add({0, 0, 10, 10}, 10, 0);
    Build();
    // The two quads share a material, yet merging them would lose the place in the drawing order
    // that the placeholder holds between them.
    ASSERT_EQ(geometry.GetBatchCount(), 3);
    EXPECT_EQ(geometry.placeholders[1], 1);
    EXPECT_EQ(geometry.materials[1], 0);
    EXPECT_EQ(geometry.mesh->GetSubMesh(1).indexCount, 0u);
    EXPECT_EQ(geometry.mesh->GetSubMesh(1).vertexCount, 0u);
    EXPECT_EQ(geometry.mesh->GetSubMesh(2).firstVertex, 4u);
}

TEST_F(CanvasBatchTest, ColoursAreTintedByTheEntryAndTheAlpha)
{
    // 0.5 * 255 = 127.5, which has to round up.
    EXPECT_EQ(UI::CanvasAlphaByte(0.5f), 128);
    EXPECT_EQ(UI::CanvasAlphaByte(1.0f), 255);
    // (200, 100, 50, 255) under a white tint at alpha 0.5.
    EXPECT_EQ(UI::TintCanvasColor(ColorRGBA32{0xFF3264C8u}, ColorRGBA32{0xFFFFFFFFu}, 128).rgba, 0x803264C8u);
    EXPECT_EQ(UI::TintCanvasColor(ColorRGBA32{0x12345678u}, ColorRGBA32{0xFFFFFFFFu}, 255).rgba, 0x12345678u);

    // Red sits in the lowest byte, so (200, 100, 50, 255) is 0xFF3264C8. The white tint leaves the
    // colours alone and alpha becomes 255 * 128 / 255 = 128, or 0x80.
    Add({0, 0, 10, 10}, 10, 0, 0xFF3264C8u);
    Build(0.5f);
    EXPECT_EQ(geometry.mesh->GetVertexData().MakeColorIterator()[0].rgba, 0x803264C8u);
    EXPECT_EQ(geometry.builtAlpha, 0.5f);
}

TEST_F(CanvasBatchTest, NormalsAndPositionUVsFollowTheOptions)
{
    CanvasRenderEntry& entry = Add({2, 3, 10, 10}, 10, 0);
    entry.matrix.SetTranslate(Vector3f(100, 0, 0));
    Build(1.0f, true, true);
    const VertexData& data = geometry.mesh->GetVertexData();
    EXPECT_EQ(data.MakeStrideIterator<Vector3f>(kShaderChannelNormal)[0], Vector3f(0, 0, -1));
    EXPECT_EQ(data.MakeTangentIterator()[0], Vector4f(1, 0, 0, -1));
    // The second UV set carries the position before the matrix, (2, 3), while the vertex itself
    // moves to x = 2 + 100 = 102.
    EXPECT_EQ(data.MakeUVIterator(kShaderChannelTexCoord1)[0], Vector2f(2, 3));
    EXPECT_EQ(Position(0), Vector3f(102, 3, 0));
    EXPECT_EQ(geometry.mesh->GetAvailableChannels(), 63u);

    // Building again into the same geometry without the options must drop the normals, tangents
    // and second UV set: the channel mask goes from six bits (63) to three (13).
    Build();
    EXPECT_EQ(geometry.mesh->GetAvailableChannels(), 13u);
}

TEST_F(CanvasBatchTest, NoEntriesGiveAnEmptyMesh)
{
    Build();
    ASSERT_NE(geometry.mesh, nullptr);
    EXPECT_EQ(geometry.GetBatchCount(), 0);
    EXPECT_EQ(geometry.mesh->GetVertexCount(), 0u);
    EXPECT_EQ(geometry.mesh->GetSubMeshCount(), 0u);
    EXPECT_EQ(geometry.mesh->GetHideFlags(), 13u);
}

TEST_F(CanvasBatchTest, ATexturedBatchGetsAMainTextureBlock)
{
    SceneBuilder owner;
    Texture2D* texture = &NewTestTexture(owner);
    vertexStore.reserve(8);
    // Entries name a texture by instance ID and the block by texture ID, so the texture has to be
    // looked up during the build.
    Add({0, 0, 10, 10}, 10, texture->GetInstanceID());
    Add({40, 0, 10, 10}, 20, 0);
    Build();
    ASSERT_EQ(geometry.GetBatchCount(), 2);
    ASSERT_NE(geometry.propertyBlocks[0], nullptr);
    EXPECT_EQ(geometry.propertyBlocks[0]->GetTexture(UI::GetCanvasProperties().mainTex),
              texture->GetTextureID());
    EXPECT_EQ(geometry.propertyBlocks[1], nullptr);
}

TEST_F(CanvasBatchTest, BatchesPastTheIndexRangeAreLeftOutWithOneError)
{
    // 65536 / 4 = 16384 quads fill the limit exactly, so this entry still fits and the four
    // vertices after it do not.
    const int32_t quads = UI::kMaxCanvasVertices / 4;
    std::vector<UIVertex> many;
    for (int32_t q = 0; q < quads; ++q)
        for (const UIVertex& v : MakeQuad(0, 0, 1, 1))
            many.push_back(v);
    // Filled in by hand because Add makes one quad only. The data pointer is taken after the last
    // push_back, which could have moved the buffer, and the reference is not used after the Add
    // below.
    CanvasRenderEntry& big = entries.emplace_back();
    big.material = 10;
    big.vertices = many.data();
    big.vertexCount = static_cast<int32_t>(many.size());
    big.localBounds = MinMaxAABB(Vector3f(0, 0, 0), Vector3f(1, 1, 0));
    big.rect = UI::ComputeEntryRect(big.localBounds, big.matrix);
    Add({0, 0, 1, 1}, 20, 0);
    // Has to exist before Build to catch the message; comparing the whole list also proves that it
    // is logged once.
    LogCapture log;
    Build();
    EXPECT_EQ(geometry.GetBatchCount(), 1);
    EXPECT_EQ(geometry.mesh->GetVertexCount(), static_cast<uint32_t>(UI::kMaxCanvasVertices));
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{"A canvas's geometry holds more than 65536 vertices; the "
                                        "batches past them are not drawn"}));
}
} // namespace

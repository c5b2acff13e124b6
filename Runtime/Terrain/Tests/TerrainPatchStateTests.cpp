/*
 * Drives a TerrainRenderer on a counting null device and checks when a patch's vertices and
 * indices are rebuilt and how vertex buffers move between patches. Each test builds its terrain
 * with Make and sets node states, either by hand or through SelectLOD. UpdatePatches then turns
 * those states into dirty flags, edge masks and a draw queue, and PreparePatch gives a queued
 * patch its buffer and clears the flags. Tests that inspect the flags or the pool therefore stop
 * between those two calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/NullVertexBuffers.h"
#include "Runtime/Terrain/TerrainPatchIndices.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Terrain/Tests/TerrainEnvironment.h"

namespace
{
// Coordinates count patches of the node's own level, so they halve with each level up.
struct NodeKey
{
    int32_t x, y, level;
};

// The null device with its buffer list counted.
class CountingDevice : public NullGfxDevice
{
public:
    // Counts the buffers that exist on the device, whether a patch holds them or they wait in the
    // renderer's pool.
    int32_t LiveVBOs()
    {
        int32_t count = 0;
        ForEachVBO([&count](VBO&) { ++count; });
        return count;
    }
};

class TerrainPatchStateTest : public testing::Test
{
protected:
    // The initializer list runs before the body, so m_Previous holds the device that was current
    // before m_Device replaces it.
    TerrainPatchStateTest() : m_Previous(GetGfxDevice()) { SetGfxDevice(&m_Device); }
    ~TerrainPatchStateTest() override
    {
        // The renderer goes first, while its terrain data and the device that made its buffers are
        // still in place. Left to member destruction, it would outlive the data and the switch
        // back to m_Previous.
        m_Renderer.reset();
        if (m_Data != nullptr)
            DestroyTerrainData(*m_Data);
        SetGfxDevice(m_Previous);
    }
    TerrainRenderer& Make(int32_t resolution)
    {
        m_Data = &CreateTerrainData();
        Heightmap& map = m_Data->GetHeightmap();
        EXPECT_TRUE(map.SetResolution(resolution));
        // One unit per cell: 33 samples span 32 units.
        map.SetSize(Vector3f(float(resolution - 1), 50.0f, float(resolution - 1)));
        std::vector<float> heights(size_t(resolution) * size_t(resolution));
        // Rows run along x, and the heights stay within 0.2 to 0.8, uneven enough that a misplaced
        // sample shows.
        for (int32_t j = 0; j < resolution; ++j)
            for (int32_t i = 0; i < resolution; ++i)
                heights[size_t(j * resolution + i)] =
                    0.5f + 0.3f * std::sin(float(i) * 0.11f) * std::cos(float(j) * 0.05f);
        map.SetHeights(0, 0, resolution, resolution, heights.data(), false);
        m_Renderer.reset(
            new TerrainRenderer(PPtr<TerrainData>(m_Data->GetInstanceID()), Vector3f(0.0f, 0.0f, 0.0f), 3));
        return *m_Renderer;
    }
    // Draws exactly the listed patches: their ancestors split, everything else covered.
    void Choose(std::initializer_list<NodeKey> selected)
    {
        // Clears what an earlier Choose left, or old selections would be drawn along with the new
        // ones.
        for (QuadTreeNode& node : m_Renderer->GetNodes())
            node.state = kNodeCovered;
        for (const NodeKey& key : selected)
        {
            m_Renderer->GetNode(key.x, key.y, key.level)->state = kNodeSelected;
            // Each level up halves the coordinates: in a 129 grid, (3, 0, 1) splits (1, 0, 2) and
            // then the root (0, 0, 3).
            for (int32_t l = key.level + 1; l <= m_Renderer->GetLevels(); ++l)
                m_Renderer->GetNode(key.x >> (l - key.level), key.y >> (l - key.level), l)->state =
                    kNodeSplit;
        }
    }
    // One frame: the state pass, then the draws' preparation.
    void Frame()
    {
        // Must come first, because it fills the queue that the loop reads.
        m_Renderer->UpdatePatches();
        for (const TerrainPatchDraw& draw : m_Renderer->GetQueuedDraws())
            EXPECT_TRUE(m_Renderer->PreparePatch(*draw.node));
    }
    int32_t LiveVBOs() { return m_Device.LiveVBOs(); }

    SceneBuilder m_Scene;
    CountingDevice m_Device;
    GfxDevice* m_Previous;
    // Null until Make runs, and destroyed by the fixture. Make overwrites it, so call Make once
    // per test.
    TerrainData* m_Data = nullptr;
    std::unique_ptr<TerrainRenderer> m_Renderer;
};

TEST_F(TerrainPatchStateTest, ANewlyDrawnPatchTakesABufferAndBuildsBoth)
{
    TerrainRenderer& renderer = Make(33);
    QuadTreeNode& root = *renderer.GetRoot();
    Choose({{0, 0, 1}});
    renderer.UpdatePatches();
    EXPECT_TRUE(root.verticesDirty);
    EXPECT_TRUE(root.indicesDirty);
    // All four edge bits are set: the root has no coarser neighbour.
    EXPECT_EQ(root.edgeMask, 15);
    // The state pass only marks the work; the buffer is taken in PreparePatch.
    EXPECT_EQ(root.vbo, nullptr);
    ASSERT_EQ(renderer.GetQueuedDraws().size(), 1u);
    EXPECT_EQ(renderer.GetQueuedDraws()[0].node, &root);
    ASSERT_TRUE(renderer.PreparePatch(root));
    EXPECT_NE(root.vbo, nullptr);
    EXPECT_FALSE(root.verticesDirty || root.indicesDirty);
    // 17 x 17 vertices.
    EXPECT_EQ(root.vertexCount, 289);
    uint32_t strip = 0;
    GetPatchIndices(15, strip);
    EXPECT_EQ(root.indexCount, int32_t(strip));
    const AABB expected = m_Data->GetHeightmap().GetPatchBounds(0, 0, 1);
    for (int32_t axis = 0; axis < 3; ++axis)
    {
        EXPECT_NEAR(root.localBounds.m_Center[axis], expected.m_Center[axis], 1e-3f);
        EXPECT_NEAR(root.localBounds.m_Extent[axis], expected.m_Extent[axis], 1e-3f);
    }
    EXPECT_EQ(renderer.GetCreatedVBOCount(), 1);
    // Vertex 17 X + Z of the level-1 root is sample (2 X, 2 Z): position, normal, uv of 32 bytes.
    const auto& buffer = static_cast<const NullVBO&>(*root.vbo);
    ASSERT_EQ(buffer.GetVertexCount(), 289u);
    ASSERT_EQ(buffer.GetVertexDataSize(), 289u * 32u);
    const Heightmap& map = m_Data->GetHeightmap();
    for (int32_t X : {0, 5, 16})
        for (int32_t Z : {0, 9, 16})
        {
            // For X = 5, Z = 9 this is vertex 94 at byte 3008, holding sample (10, 18) with uv
            // (0.3125, 0.5625).
            const float* v = reinterpret_cast<const float*>(buffer.GetVertexData() + (17 * X + Z) * 32);
            EXPECT_FLOAT_EQ(v[0], float(2 * X) * map.GetScale().x);
            EXPECT_FLOAT_EQ(v[1], map.GetHeight(2 * X, 2 * Z));
            EXPECT_FLOAT_EQ(v[2], float(2 * Z) * map.GetScale().z);
            EXPECT_FLOAT_EQ(v[6], float(2 * X) / 32.0f);
            EXPECT_FLOAT_EQ(v[7], float(2 * Z) / 32.0f);
        }
    // The second uv set reads the first one's bytes, which keeps the vertex at 32 bytes.
    EXPECT_EQ(buffer.GetChannels()[kShaderChannelTexCoord1].offset,
              buffer.GetChannels()[kShaderChannelTexCoord0].offset);

    // Drawn again unchanged: nothing rebuilt, no buffer made.
    renderer.UpdatePatches();
    EXPECT_FALSE(root.verticesDirty || root.indicesDirty);
    renderer.PreparePatch(root);
    EXPECT_EQ(renderer.GetCreatedVBOCount(), 1);

    // Heights edited with a delayed update: the vertices every frame, the indices not.
    root.error = std::numeric_limits<float>::infinity();
    // Two rounds show that preparing the patch does not end the rebuilding while the error stays
    // infinite.
    for (int32_t frame = 0; frame < 2; ++frame)
    {
        renderer.UpdatePatches();
        EXPECT_TRUE(root.verticesDirty);
        EXPECT_FALSE(root.indicesDirty);
        renderer.PreparePatch(root);
    }
}

TEST_F(TerrainPatchStateTest, SplittingAndMergingPassBuffersThroughThePool)
{
    TerrainRenderer& renderer = Make(33);
    Choose({{0, 0, 1}});
    Frame();
    VBO* rootBuffer = renderer.GetRoot()->vbo;
    // 2 -> 1: the root's buffer goes back and is the first one its children take.
    Choose({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    renderer.UpdatePatches();
    EXPECT_EQ(renderer.GetRoot()->vbo, nullptr);
    EXPECT_EQ(renderer.GetFreeVBOCount(), 1u);
    for (const TerrainPatchDraw& draw : renderer.GetQueuedDraws())
        renderer.PreparePatch(*draw.node);
    EXPECT_EQ(renderer.GetNode(0, 0, 0)->vbo, rootBuffer);
    // The root's recycled buffer plus three new ones.
    EXPECT_EQ(renderer.GetCreatedVBOCount(), 4);
    // 1 -> 0 below a selected root: the subtree's buffers are released.
    Choose({{0, 0, 1}});
    renderer.UpdatePatches();
    EXPECT_EQ(renderer.GetFreeVBOCount(), 4u);
    // The four level-0 nodes come first in the node list.
    for (int32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(renderer.GetNodes()[size_t(i)].vbo, nullptr);
        EXPECT_EQ(renderer.GetNodes()[size_t(i)].previousState, kNodeCovered);
    }
    renderer.PreparePatch(*renderer.GetRoot());
    EXPECT_EQ(renderer.GetCreatedVBOCount(), 4);
}

TEST_F(TerrainPatchStateTest, AChangedMaskRebuildsOnlyTheIndices)
{
    TerrainRenderer& renderer = Make(129);
    // (1, 0, 1) borders the level-2 patch (1, 0, 2) on its right.
    Choose({{0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}, {1, 0, 2}, {0, 1, 2}, {1, 1, 2}});
    Frame();
    QuadTreeNode& node = *renderer.GetNode(1, 0, 1);
    // A bit is cleared where the neighbour is coarser. The patch also lies on the terrain's border
    // at y = 0, and that edge keeps its bit.
    EXPECT_EQ(node.edgeMask, 15 & ~kTerrainEdgeRight);
    // Replaces (1, 0, 2) with its four children, so the right neighbour is now of the same level.
    // The patch itself stays selected and keeps its vertices.
    Choose({{0, 0, 1},
            {1, 0, 1},
            {0, 1, 1},
            {1, 1, 1},
            {2, 0, 1},
            {3, 0, 1},
            {2, 1, 1},
            {3, 1, 1},
            {0, 1, 2},
            {1, 1, 2}});
    renderer.UpdatePatches();
    EXPECT_EQ(node.edgeMask, 15);
    EXPECT_TRUE(node.indicesDirty);
    EXPECT_FALSE(node.verticesDirty);
}

TEST_F(TerrainPatchStateTest, AFlyOverMakesAsManyBuffersAsPatchesDrawnAtOnce)
{
    TerrainRenderer& renderer = Make(129);
    size_t mostDrawn = 0;
    std::vector<int32_t> counts;
    for (int32_t frame = 0; frame < 100; ++frame)
    {
        TerrainLODView view;
        view.position =
            Vector3f(-20.0f + 1.7f * float(frame), 20.0f, 64.0f + 30.0f * std::sin(0.1f * float(frame)));
        view.viewportHeight = 1136.0f;
        // These calls set the node states in place of Choose, so they precede Frame.
        renderer.SelectLOD(view, 0, 5.0f, 0.0f);
        renderer.EnforceLevelDifference();
        Frame();
        mostDrawn = std::max(mostDrawn, renderer.GetQueuedDraws().size());
    }
    // Guards against a path that draws too few patches to exercise the pool.
    EXPECT_GT(mostDrawn, 4u);
    // Holds because UpdatePatches returns all released buffers before any PreparePatch takes one.
    // Frames drawing 7, 5 and 10 patches would make 7, 0 and 3 buffers, 10 in total.
    EXPECT_EQ(size_t(renderer.GetCreatedVBOCount()), mostDrawn);
    // A steady camera makes no buffer.
    const int32_t created = renderer.GetCreatedVBOCount();
    // No new selection, so the last frame's states are drawn again.
    Frame();
    EXPECT_EQ(renderer.GetCreatedVBOCount(), created);
    for (const TerrainPatchDraw& draw : renderer.GetQueuedDraws())
        counts.push_back(draw.node->indexCount);

    // Device loss: every buffer deleted; the next frame rebuilds the same patches.
    renderer.UnloadVBOs();
    EXPECT_EQ(LiveVBOs(), 0);
    EXPECT_EQ(renderer.GetFreeVBOCount(), 0u);
    Frame();
    EXPECT_EQ(size_t(LiveVBOs()), renderer.GetQueuedDraws().size());
    std::vector<int32_t> again;
    for (const TerrainPatchDraw& draw : renderer.GetQueuedDraws())
    {
        again.push_back(draw.node->indexCount);
        EXPECT_FALSE(draw.node->verticesDirty || draw.node->indicesDirty);
    }
    // Compares element by element, so the queue's order must repeat as well.
    EXPECT_EQ(again, counts);
    // Reset here so the count can be checked while the device lives; the destructor's own reset
    // then finds null.
    m_Renderer.reset();
    EXPECT_EQ(LiveVBOs(), 0);
}
} // namespace

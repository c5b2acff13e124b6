/*
 * Checks a terrain's quadtree of patches: how its nodes are laid out, which of them a camera
 * selects, how lookups cross into joined terrains and how the level rule keeps touching patches
 * within one level. The fixture makes heightmaps and renderers and holds them until TearDown. A
 * test sets node errors by hand or uses seeded hills, calls SelectLOD, and reads the node states
 * either directly or after EnforceLevelDifference. Joined terrains must both have selected before
 * the rule runs on either, because it reads and splits patches across the seam.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "Runtime/Terrain/TerrainPatchIndices.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Terrain/Tests/TerrainEnvironment.h"

namespace
{
// As a node error this forces a split at any finite distance, so a test can shape the tree without
// depending on the camera.
constexpr float kInf = std::numeric_limits<float>::infinity();

class TerrainRendererTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // The renderers go before the data, so that none is left referring to terrain data that
        // has already been destroyed.
        m_Renderers.clear();
        for (TerrainData* data : m_Datas)
            DestroyTerrainData(*data);
    }
    // A terrain of the resolution, 1 unit per cell and 100 high, of smooth random hills.
    TerrainData& MakeData(int32_t resolution, uint32_t seed = 0)
    {
        TerrainData& data = CreateTerrainData();
        m_Datas.push_back(&data);
        Heightmap& map = data.GetHeightmap();
        EXPECT_TRUE(map.SetResolution(resolution));
        map.SetSize(Vector3f(float(resolution - 1), 100.0f, float(resolution - 1)));
        // Seed 0 skips the hills and keeps the heights as created. The tests that write node
        // errors themselves use it, since they don't need relief.
        if (seed != 0)
        {
            std::mt19937 random(seed);
            std::uniform_real_distribution<float> phase(0.0f, 6.28f), noise(0.0f, 0.02f);
            const float p0 = phase(random), p1 = phase(random);
            std::vector<float> heights(size_t(resolution) * size_t(resolution));
            // Sample (i, j) is stored at j * resolution + i. The heights stay between 0.5 - 0.2 =
            // 0.3 and 0.5 + 0.2 + 0.02 = 0.72, so nothing reaches the ends of a 0 to 1 range.
            for (int32_t j = 0; j < resolution; ++j)
                for (int32_t i = 0; i < resolution; ++i)
                    heights[size_t(j * resolution + i)] =
                        0.5f + 0.2f * std::sin(float(i) * 0.05f + p0) * std::cos(float(j) * 0.07f + p1) +
                        noise(random);
            map.SetHeights(0, 0, resolution, resolution, heights.data(), false);
        }
        return data;
    }
    TerrainRenderer& MakeRenderer(TerrainData& data, const Vector3f& position = Vector3f(0.0f, 0.0f, 0.0f))
    {
        // Each renderer has its own heap allocation, so a reference returned earlier stays valid
        // when a later call makes the vector grow.
        m_Renderers.emplace_back(new TerrainRenderer(PPtr<TerrainData>(data.GetInstanceID()), position, -1));
        return *m_Renderers.back();
    }
    // The field of view and viewport height fix the projection: 1136 / (2 * tan 30°) is about
    // 983.8, and dividing by a pixel error of 5 gives the distance scale of 196.76 that a test
    // below expects.
    static TerrainLODView View(const Vector3f& position)
    {
        TerrainLODView view;
        view.position = position;
        view.fieldOfView = 60.0f;
        view.viewportHeight = 1136.0f;
        view.nearClip = 0.3f;
        return view;
    }
    // The level of the selected patch covering each finest cell (-1: none, -2: twice), x fastest.
    static std::vector<int32_t> CoverLevels(TerrainRenderer& renderer)
    {
        // A terrain has n by n finest cells, and a node of level l covers a square of 1 << l of
        // them per side. Node (1, 0) of level 1 therefore fills cells x 2 to 3 and y 0 to 1.
        const int32_t n = 1 << renderer.GetLevels();
        std::vector<int32_t> levels(size_t(n * n), -1);
        for (const QuadTreeNode& node : renderer.GetNodes())
            if (node.state == kNodeSelected)
                for (int32_t y = node.y << node.level; y < (node.y + 1) << node.level; ++y)
                    for (int32_t x = node.x << node.level; x < (node.x + 1) << node.level; ++x)
                    {
                        int32_t& cell = levels[size_t(y * n + x)];
                        // The first patch writes its level. Any further patch finds something
                        // other than -1 and leaves -2, which stays -2 however many more follow.
                        cell = cell == -1 ? node.level : -2;
                    }
        return levels;
    }

    // Declared first and so destroyed last, after the vectors below.
    SceneBuilder m_Scene;
    // Plain pointers that the fixture must hand to DestroyTerrainData; the vector does not free
    // them.
    std::vector<TerrainData*> m_Datas;
    std::vector<std::unique_ptr<TerrainRenderer>> m_Renderers;
};

TEST_F(TerrainRendererTest, NodesAreStoredFinestFirstWithTheHeightmapsErrors)
{
    struct Case
    {
        int32_t resolution, count;
    };
    // The counts are full quadtrees over patches of 16 cells: 33 samples give 4 + 1 = 5 nodes, 129
    // give 64 + 16 + 4 + 1 = 85, and 513 give 1024 + 256 + 64 + 16 + 4 + 1 = 1365.
    for (const Case c : {Case{33, 5}, Case{129, 85}, Case{513, 1365}})
    {
        TerrainRenderer& renderer = MakeRenderer(MakeData(c.resolution, 7));
        // MakeData has just appended this renderer's data, so it is the last entry.
        const Heightmap& map = m_Datas.back()->GetHeightmap();
        ASSERT_EQ(int32_t(renderer.GetNodes().size()), c.count);
        for (int32_t l = 0; l <= renderer.GetLevels(); ++l)
            for (int32_t y = 0; y < 1 << (renderer.GetLevels() - l); ++y)
                for (int32_t x = 0; x < 1 << (renderer.GetLevels() - l); ++x)
                {
                    const int32_t index = renderer.GetNodeIndex(x, y, l);
                    const QuadTreeNode& node = renderer.GetNodes()[size_t(index)];
                    ASSERT_EQ(index, map.GetPatchIndex(x, y, l));
                    ASSERT_EQ(node.x, x);
                    ASSERT_EQ(node.y, y);
                    ASSERT_EQ(node.level, l);
                    ASSERT_EQ(node.error, map.GetPatchError(x, y, l));
                    // Before any selection each node starts as covered.
                    ASSERT_EQ(node.state, kNodeCovered);
                }
        EXPECT_EQ(renderer.GetRoot()->level, renderer.GetLevels());
    }
    // The first case, with 33 samples: two nodes per side at level 0, then the root. Node (0, 1,
    // 0) is at 1 * 2 + 0 = 2, and the root follows the four finest nodes at 4.
    TerrainRenderer& small = *m_Renderers.front();
    EXPECT_EQ(small.GetLevels(), 1);
    EXPECT_EQ(small.GetNodeIndex(0, 1, 0), 2);
    EXPECT_EQ(small.GetNodeIndex(0, 0, 1), 4);
}

TEST_F(TerrainRendererTest, ATerrainWithoutDataHasNoNodesAndSelectsNothing)
{
    // Made on the stack rather than through MakeRenderer, as there is no data to pass. Selection
    // and the level rule run before the lookups to show that both accept an empty node list.
    TerrainRenderer renderer(PPtr<TerrainData>(0), Vector3f(0.0f, 0.0f, 0.0f), -1);
    renderer.SelectLOD(View(Vector3f(0.0f, 0.0f, 0.0f)), 0, 5.0f, 1000.0f);
    renderer.EnforceLevelDifference();
    EXPECT_TRUE(renderer.GetNodes().empty());
    EXPECT_EQ(renderer.GetRoot(), nullptr);
    EXPECT_EQ(renderer.FindNode(0, 0, 0), nullptr);
}

TEST_F(TerrainRendererTest, ARootOfErrorOneSplitsInsideItsProjectedDistance)
{
    TerrainRenderer& renderer = MakeRenderer(MakeData(33));
    // The error is overwritten after the renderer is built, and SelectLOD uses the stored value.
    // With an error of 1 the split distance equals the distance scale itself.
    renderer.GetRoot()->error = 1.0f;
    // The camera is above the centre of the 32 by 32 terrain, so its height is the distance: 196
    // lies below 196.76 and splits, 197 lies above and does not.
    renderer.SelectLOD(View(Vector3f(16.0f, 196.0f, 16.0f)), 0, 5.0f, 1000.0f);
    EXPECT_NEAR(renderer.GetDistanceScale(), 196.76f, 0.01f);
    EXPECT_EQ(renderer.GetRoot()->state, kNodeSplit);
    renderer.SelectLOD(View(Vector3f(16.0f, 197.0f, 16.0f)), 0, 5.0f, 1000.0f);
    EXPECT_EQ(renderer.GetRoot()->state, kNodeSelected);
    // Indices 0 to 3 are the finest nodes. The first selection split the root over them, so this
    // also shows that a second selection clears the states left from the one before.
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(renderer.GetNodes()[size_t(i)].state, kNodeCovered);
    // 197 is beyond a base-map distance of 100, inside one of 1000.
    EXPECT_TRUE(renderer.GetRoot()->near);
    renderer.SelectLOD(View(Vector3f(16.0f, 197.0f, 16.0f)), 0, 5.0f, 100.0f);
    EXPECT_FALSE(renderer.GetRoot()->near);
}

TEST_F(TerrainRendererTest, MaximumLODBoundsTheFinestSelectedLevel)
{
    struct Case
    {
        int32_t resolution, maximumLOD, expectedLevel;
    };
    // The maximum is clamped to the levels that exist: -3 becomes 0, and 9 becomes 5, the root
    // level of a terrain with 513 samples.
    const Case cases[] = {{129, 0, 0}, {129, 1, 1}, {513, -3, 0}, {513, 9, 5}, {33, 1, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.maximumLOD);
        TerrainRenderer& renderer = MakeRenderer(MakeData(c.resolution));
        for (QuadTreeNode& node : renderer.GetNodes())
            node.error = kInf;
        // With infinite errors even a height of a million units asks for the finest patches, so
        // the level bound alone decides where splitting stops.
        renderer.SelectLOD(View(Vector3f(0.0f, 1e6f, 0.0f)), c.maximumLOD, 5.0f, 1000.0f);
        EXPECT_EQ(renderer.GetMaxLODLevel(), c.expectedLevel);
        // The selected level forms one uniform layer: nodes above it are split and nodes below it
        // are covered.
        for (const QuadTreeNode& node : renderer.GetNodes())
            EXPECT_EQ(node.state, node.level == c.expectedLevel  ? kNodeSelected
                                  : node.level > c.expectedLevel ? kNodeSplit
                                                                 : kNodeCovered);
    }
}

TEST_F(TerrainRendererTest, FindNodeCrossesJoinedTerrainsWithTheLeftTerrainsCoordinates)
{
    TerrainRenderer& fine = MakeRenderer(MakeData(129));  // L = 3
    TerrainRenderer& coarse = MakeRenderer(MakeData(33)); // L = 1
    // The first argument is the left neighbour and the third the right one. Both directions are
    // linked, as the lookups below cross the seam each way.
    fine.SetNeighbors(nullptr, nullptr, &coarse, nullptr);
    coarse.SetNeighbors(&fine, nullptr, nullptr, nullptr);
    TerrainRenderer* owner = nullptr;
    // At level 0 the fine terrain has 8 nodes per side, so x = 8 is one past its right edge and
    // becomes x = 8 - 8 = 0 in the coarse terrain.
    QuadTreeNode* node = fine.FindNode(8, 1, 0, &owner);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(owner, &coarse);
    EXPECT_EQ(node, coarse.GetNode(0, 1, 0));
    // Leaving the coarse terrain to the left wraps x to its own n - 1 = 1, not the fine one's 7.
    EXPECT_EQ(coarse.FindNode(-1, 0, 0, &owner), fine.GetNode(1, 0, 0));
    EXPECT_EQ(owner, &fine);
    // A level the neighbour does not have ends the search.
    EXPECT_EQ(fine.FindNode(2, 0, 2, &owner), nullptr);
    // The owner still held the fine terrain from the lookup before, so a failed search has to
    // write null rather than leave it alone.
    EXPECT_EQ(owner, nullptr);
    // Three more ways to find nothing: a level below zero, and a step over the y or the x border
    // where no terrain is linked.
    EXPECT_EQ(fine.FindNode(0, 0, -1), nullptr);
    EXPECT_EQ(fine.FindNode(0, 8, 0), nullptr);
    EXPECT_EQ(fine.FindNode(-1, 0, 0), nullptr);
}

// Errors chosen so that the right edge of the left terrain is selected at level 0 while the
// right terrain is drawn at level 2 next to it: two levels apart until the constraint splits
// the coarser side.
TEST_F(TerrainRendererTest, ATwoLevelStepAcrossTheSeamIsSplitOnTheCoarserSide)
{
    TerrainRenderer& left = MakeRenderer(MakeData(129));
    TerrainRenderer& right = MakeRenderer(MakeData(129), Vector3f(128.0f, 0.0f, 0.0f));
    left.SetNeighbors(nullptr, nullptr, &right, nullptr);
    right.SetNeighbors(&left, nullptr, nullptr, nullptr);
    for (TerrainRenderer* r : {&left, &right})
    {
        // Errors of zero stop every split, then the infinite ones open a single path: root, (1, 0,
        // 2), (3, 1, 1), down to the four level 0 patches with x 6 to 7 and y 2 to 3.
        for (QuadTreeNode& node : r->GetNodes())
            node.error = 0.0f;
        r->GetRoot()->error = kInf;
    }
    left.GetNode(1, 0, 2)->error = kInf;
    left.GetNode(3, 1, 1)->error = kInf;
    const TerrainLODView view = View(Vector3f(0.0f, 1e5f, 0.0f));
    left.SelectLOD(view, 0, 5.0f, 1000.0f);
    right.SelectLOD(view, 0, 5.0f, 1000.0f);
    ASSERT_EQ(left.GetNode(7, 2, 0)->state, kNodeSelected);
    ASSERT_EQ(right.GetNode(0, 0, 2)->state, kNodeSelected);
    // Right and bottom (a level-1 patch below) are coarser.
    const int32_t stitched = kTerrainEdgeLeft | kTerrainEdgeTop;
    // A bit is set where the neighbour is not coarser. Left (6, 2) and top (7, 3) are level 0 too,
    // while the right and bottom neighbours are larger, so their bits are clear.
    EXPECT_EQ(left.GetEdgeMask(*left.GetNode(7, 2, 0)), stitched);

    left.EnforceLevelDifference();
    right.EnforceLevelDifference();
    // The level 2 patch touched a level 0 patch, so it gives way to its four level 1 children. Its
    // neighbour (1, 0, 2) is then one level away and stays whole.
    EXPECT_EQ(right.GetNode(0, 0, 2)->state, kNodeSplit);
    EXPECT_EQ(right.GetNode(0, 1, 1)->state, kNodeSelected);
    EXPECT_EQ(right.GetNode(1, 0, 2)->state, kNodeSelected);
    // The rule also acts inside the left terrain. Patch (7, 3, 0) touched the level 2 patch above
    // it, which is split, so y 2 and 3 are now selected at level 1. At y = 1 the node was split
    // from the start.
    for (int32_t y = 0; y < 4; ++y)
        EXPECT_EQ(left.GetNode(3, y, 1)->state, y == 1 ? kNodeSplit : kNodeSelected);
    // The finer side stitches toward the one-level-coarser neighbour.
    EXPECT_EQ(left.GetEdgeMask(*left.GetNode(7, 2, 0)), stitched);
    // Above this patch lies (0, 1, 2), still selected at level 2 and so one level coarser; the
    // other three neighbours are of the same level or finer.
    EXPECT_EQ(right.GetEdgeMask(*right.GetNode(0, 1, 1)), 15 & ~kTerrainEdgeTop);
}

TEST_F(TerrainRendererTest, RandomPosesKeepEdgeNeighboursWithinOneLevel)
{
    TerrainRenderer& single = MakeRenderer(MakeData(129, 3));
    TerrainRenderer& left = MakeRenderer(MakeData(129, 4));
    TerrainRenderer& right = MakeRenderer(MakeData(129, 5), Vector3f(128.0f, 0.0f, 0.0f));
    left.SetNeighbors(nullptr, nullptr, &right, nullptr);
    right.SetNeighbors(&left, nullptr, nullptr, nullptr);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> along(-40.0f, 300.0f), across(-40.0f, 170.0f), height(1.0f, 200.0f),
        pixels(0.5f, 12.0f);
    // Counts failures instead of asserting, because a fatal gtest assertion can't be used in a
    // function that returns a value. Looking right and down from each cell visits each
    // neighbouring pair once.
    const auto check = [](const std::vector<int32_t>& levels, int32_t width, int32_t n)
    {
        int32_t failures = 0;
        for (int32_t y = 0; y < n; ++y)
            for (int32_t x = 0; x < width; ++x)
            {
                const int32_t here = levels[size_t(y * width + x)];
                // Needed besides the level comparisons: an uncovered cell (-1) next to level 0
                // differs by just 1 and would pass them.
                if (here < 0)
                    ++failures;
                if (x + 1 < width && std::abs(here - levels[size_t(y * width + x + 1)]) > 1)
                    ++failures;
                if (y + 1 < n && std::abs(here - levels[size_t((y + 1) * width + x)]) > 1)
                    ++failures;
            }
        return failures;
    };
    for (int32_t pose = 0; pose < 200; ++pose)
    {
        const TerrainLODView view = View(Vector3f(along(random), height(random), across(random)));
        const float pixelError = pixels(random);
        single.SelectLOD(view, 0, pixelError, 1000.0f);
        single.EnforceLevelDifference();
        ASSERT_EQ(check(CoverLevels(single), 8, 8), 0) << "pose " << pose;

        left.SelectLOD(view, 0, pixelError, 1000.0f);
        right.SelectLOD(view, 0, pixelError, 1000.0f);
        left.EnforceLevelDifference();
        right.EnforceLevelDifference();
        const std::vector<int32_t> a = CoverLevels(left), b = CoverLevels(right);
        // Interleaves the two 8 by 8 grids row by row into one 16 wide grid, so that columns 7 and
        // 8 meet at the seam and the same check covers it.
        std::vector<int32_t> joined;
        for (int32_t y = 0; y < 8; ++y)
        {
            joined.insert(joined.end(), a.begin() + y * 8, a.begin() + y * 8 + 8);
            joined.insert(joined.end(), b.begin() + y * 8, b.begin() + y * 8 + 8);
        }
        ASSERT_EQ(check(joined, 16, 8), 0) << "pose " << pose;
    }
}

// A steady camera repeats the last frame's level rule and masks instead of working them out
// again: each held pose, alone, with another terrain reading into it and after that one lets
// go, gives the states and masks a fresh renderer works out.
TEST_F(TerrainRendererTest, AHeldPoseGivesTheStatesAndMasksOfAFreshRule)
{
    TerrainData& data = MakeData(513, 7);
    TerrainRenderer& steady = MakeRenderer(data);
    // It lies to the left, over x from -512 to 0, and the camera's x range of -150 to 150 falls on
    // both sides of the seam.
    TerrainRenderer& reader = MakeRenderer(MakeData(513, 8), Vector3f(-512.0f, 0.0f, 0.0f));
    std::mt19937 random(5);
    std::uniform_real_distribution<float> across(-150.0f, 150.0f), along(0.0f, 512.0f), height(1.0f, 60.0f);
    int32_t forcedPoses = 0;
    // The reader draws finer, so that its rule splits the held terrain's patches at the seam.
    constexpr float kReaderError = 0.5f;
    TerrainLODView view;
    // The order matters: both selections, then both rules, and the masks last, since the reader's
    // rule may still split patches of the held terrain.
    const auto hold = [&](int32_t frames)
    {
        for (int32_t frame = 0; frame < frames; ++frame)
        {
            steady.SelectLOD(view, 0, 5.0f, 1000.0f);
            reader.SelectLOD(view, 0, kReaderError, 1000.0f);
            steady.EnforceLevelDifference();
            reader.EnforceLevelDifference();
            steady.UpdatePatches();
        }
    };
    // Compares with a fresh renderer in the same neighbourhood; answers whether the rule split
    // anything.
    const auto compare = [&](bool linked, int32_t pose)
    {
        TerrainRenderer& fresh = MakeRenderer(data);
        fresh.SelectLOD(view, 0, 5.0f, 1000.0f);
        if (linked)
        {
            // The reader is moved over to the fresh renderer and selects again, repeating the
            // order used while holding. The steady renderer keeps the states of its last held
            // frame for the comparison.
            reader.SetNeighbors(nullptr, nullptr, &fresh, nullptr);
            reader.SelectLOD(view, 0, kReaderError, 1000.0f);
        }
        fresh.EnforceLevelDifference();
        if (linked)
        {
            reader.EnforceLevelDifference();
            reader.SetNeighbors(nullptr, nullptr, &steady, nullptr);
        }
        bool forced = false;
        for (size_t i = 0; i < fresh.GetNodes().size(); ++i)
        {
            const QuadTreeNode& expected = fresh.GetNodes()[i];
            const QuadTreeNode& held = steady.GetNodes()[i];
            EXPECT_EQ(held.state, expected.state) << "pose " << pose << " node " << i << " linked " << linked;
            // Masks are compared for selected patches only. The held one is the value stored by
            // UpdatePatches, the expected one is computed on the spot.
            if (held.state == kNodeSelected)
            {
                EXPECT_EQ(held.edgeMask, fresh.GetEdgeMask(expected)) << "pose " << pose << " node " << i;
            }
            // chosenState is what the selection picked and state is what remains after the rule,
            // so a difference means the rule had to act.
            forced = forced || expected.state != expected.chosenState;
        }
        // Destroys the fresh renderer, which is the last one added. The reader must have been
        // linked back to the steady one before this.
        m_Renderers.pop_back();
        return forced;
    };
    for (int32_t pose = 0; pose < 40 && !HasFailure(); ++pose)
    {
        view = View(Vector3f(across(random), height(random), along(random)));
        // Poses 0 to 19 hold the terrain alone, and 20 to 39 with the reader linked to it.
        const bool linked = pose >= 20;
        if (linked)
            reader.SetNeighbors(nullptr, nullptr, &steady, nullptr);
        // The first frame sees a new pose and the two after it are the steady ones.
        hold(3);
        forcedPoses += compare(linked, pose) ? 1 : 0;
        if (linked)
        {
            reader.SetNeighbors(nullptr, nullptr, nullptr, nullptr);
            // Unlinking changes the neighbourhood but not the pose, so splits that the reader had
            // forced must disappear although the camera stands still.
            hold(2);
            compare(false, pose);
        }
    }
    // The poses do need the level rule.
    EXPECT_GT(forcedPoses, 10);
}
} // namespace

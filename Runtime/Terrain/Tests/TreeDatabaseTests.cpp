#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Terrain/Tests/TerrainEnvironment.h"

namespace
{
class TreeDatabaseTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Data.GetHeightmap().SetResolution(0);
        dynamic_array<TreePrototype>& prototypes = Trees().GetTreePrototypes();
        prototypes.resize_initialized(5);
    }
    void TearDown() override { DestroyTerrainData(m_Data); }
    TreeDatabase& Trees() { return m_Data.GetTreeDatabase(); }
    static TreeInstance Tree(Vector3f position, int32_t index)
    {
        TreeInstance tree;
        tree.position = position;
        tree.index = index;
        return tree;
    }

    TerrainData& m_Data = CreateTerrainData();
};

TEST_F(TreeDatabaseTest, ValidationClampsPositionsAndDropsBadIndices)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    dynamic_array<TreeInstance> trees(kMemTerrain);
    trees.push_back(Tree(Vector3f(1.2f, 0.3f, -0.1f), 7));
    trees.push_back(Tree(Vector3f(1.2f, 0.3f, -0.1f), 1));
    trees.push_back(Tree(Vector3f(nan, 0.5f, 0.5f), 7));
    trees.push_back(Tree(Vector3f(nan, 0.5f, 0.5f), 2));
    trees.push_back(Tree(Vector3f(0.0f, 0.0f, 0.0f), 7));
    trees.push_back(Tree(Vector3f(0.0f, 0.0f, 0.0f), -2));
    LogCapture log;
    Trees().SetTreeInstances(trees);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Tree removed: invalid prototype index -2",
                                                     "Tree removed: invalid prototype index 7"}));
    ASSERT_EQ(Trees().GetInstances().size(), 2u);
    EXPECT_EQ(Trees().GetInstances()[0].position, Vector3f(1.0f, 0.3f, 0.0f));
    EXPECT_EQ(Trees().GetInstances()[1].position, Vector3f(0.0f, 0.5f, 0.5f));
}

TEST_F(TreeDatabaseTest, AddingStandsTheTreeOnTheTerrain)
{
    LogCapture log;
    EXPECT_FALSE(Trees().AddTree(Tree(Vector3f(0.5f, 0.9f, 0.5f), 5)));
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Cannot add tree instance: invalid prototype index 5"});
    EXPECT_TRUE(Trees().AddTree(Tree(Vector3f(0.5f, 0.9f, 0.5f), 4)));
    EXPECT_EQ(Trees().GetInstances().back().position.y, 0.0f);
}

TEST_F(TreeDatabaseTest, RemovingTakesTreesWithinTheRadius)
{
    Trees().AddTree(Tree(Vector3f(0.5f, 0.0f, 0.5f), 1));
    Trees().AddTree(Tree(Vector3f(0.6f, 0.0f, 0.5f), 2));
    Trees().AddTree(Tree(Vector3f(0.9f, 0.0f, 0.9f), 1));
    EXPECT_EQ(Trees().RemoveTrees(Vector2f(0.5f, 0.5f), 0.0f, -1), 1);
    EXPECT_EQ(Trees().RemoveTrees(Vector2f(0.5f, 0.5f), 0.2f, 1), 0);
    EXPECT_EQ(Trees().RemoveTrees(Vector2f(0.5f, 0.5f), 0.2f, -1), 1);
    ASSERT_EQ(Trees().GetInstances().size(), 1u);
    EXPECT_EQ(Trees().GetInstances()[0].position.x, 0.9f);
}

TEST(TreePrototypeTest, MetricsComeFromTheMeshBounds)
{
    TreeDatabase::Prototype prototype;
    prototype.SetBounds(AABB(Vector3f(0.0f, 5.0f, 0.0f), Vector3f(2.0f, 5.0f, 1.0f)));
    EXPECT_FLOAT_EQ(prototype.treeHeight, 10.0f);
    EXPECT_FLOAT_EQ(prototype.treeVisibleHeight, 10.0f);
    EXPECT_FLOAT_EQ(prototype.treeWidth, 3.8f);
    EXPECT_FLOAT_EQ(prototype.treeAspectRatio, 0.38f);
    prototype.SetBounds(AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 0.0f, 1.0f)));
    EXPECT_EQ(prototype.treeAspectRatio, 1.0f);
    prototype.SetBounds(AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f)));
    EXPECT_EQ(prototype.treeAspectRatio, 0.0f);
}

TEST_F(TreeDatabaseTest, MissingPrefabIsNamedWithTheAsset)
{
    m_Data.SetName("Hills");
    LogCapture log;
    Trees().RefreshPrototypes();
    EXPECT_EQ(
        log.Count(
            "A tree couldn't be loaded because the prefab is missing.\nPlease select any instance of the "
            "Hills asset in a scene and make it reference only tree prefabs that exist."),
        5);
    EXPECT_EQ(Trees().GetRuntimePrototypes().size(), 5u);
}
} // namespace

/*
 * Tests the manager reached through GetITerrainManager: its list of active terrains and its height
 * query for a world point. The manager is shared by the whole process, so the list test takes out
 * what it put in. Height queries are given an asset and a position directly and need no terrain
 * instance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Core/Interfaces/ITerrainManager.h"
#include "Runtime/Terrain/Tests/TerrainEnvironment.h"

namespace
{
TEST(TerrainManagerTest, ThePublishedManagerListsTerrainsOnce)
{
    ITerrainManager* manager = GetITerrainManager();
    ASSERT_NE(manager, nullptr);
    // These addresses point at no object. That works while the manager just stores and compares
    // them, so both must be removed before anything follows them.
    auto* first = reinterpret_cast<TerrainInstance*>(0x10);
    auto* second = reinterpret_cast<TerrainInstance*>(0x20);
    manager->AddTerrain(first);
    manager->AddTerrain(second);
    manager->AddTerrain(first);
    EXPECT_EQ(manager->GetActiveTerrains().size(), 2u);
    EXPECT_EQ(manager->GetActiveTerrain(), first);
    manager->RemoveTerrain(first);
    // Removing the active terrain leaves none active; the second is not promoted although it is
    // still listed.
    EXPECT_EQ(manager->GetActiveTerrain(), nullptr);
    EXPECT_EQ(manager->GetActiveTerrains().size(), 1u);
    manager->RemoveTerrain(second);
    EXPECT_TRUE(manager->GetActiveTerrains().empty());
}

TEST(TerrainManagerTest, SampleHeightAnswersOverTheTerrainOnly)
{
    TerrainData& data = CreateTerrainData();
    Heightmap& heightmap = data.GetHeightmap();
    heightmap.SetResolution(0);
    heightmap.SetSize(Vector3f(32.0f, 10.0f, 32.0f));
    const float corner = 0.5f;
    // Sample (32, 32) is the far corner, so the query at that corner must reach the very last
    // sample to find this height.
    heightmap.SetHeights(32, 32, 1, 1, &corner, false);
    ITerrainManager& manager = *GetITerrainManager();
    const Vector3f at(10.0f, 5.0f, 10.0f);
    float height = 0.0f;
    // 42 - 10 = 32 is the full size, so the far edge still counts as inside. The answer adds the
    // position's y of 5 to the asset's height.
    EXPECT_TRUE(manager.SampleHeight(&data, at, Vector3f(42.0f, 0.0f, 42.0f), height));
    EXPECT_FLOAT_EQ(height, 5.0f + heightmap.GetHeight(32, 32));
    struct Case
    {
        float x, z;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Three points lie 0.001 outside an edge. NaN fails every ordered comparison, so a test that
    // only looks for being outside would accept it.
    const Case refused[] = {{42.001f, 20.0f}, {9.999f, 20.0f}, {20.0f, 42.001f}, {nan, 20.0f}};
    for (const Case& c : refused)
        EXPECT_FALSE(manager.SampleHeight(&data, at, Vector3f(c.x, 0.0f, c.z), height)) << c.x << " " << c.z;
    EXPECT_FALSE(manager.SampleHeight(nullptr, at, Vector3f(20.0f, 0.0f, 20.0f), height));
    heightmap.SetSize(Vector3f(0.0f, 10.0f, 32.0f));
    // With a width of 0 the point sits at offset 0, inside by comparison alone, but its relative
    // position would be 0 / 0.
    EXPECT_FALSE(manager.SampleHeight(&data, at, Vector3f(10.0f, 0.0f, 20.0f), height));
    EXPECT_EQ(manager.GetTerrainSize(heightmap), Vector3f(0.0f, 10.0f, 32.0f));
    EXPECT_EQ(manager.GetPhysicMaterialIndex(heightmap), 0);
    DestroyTerrainData(data);
}

TEST(TerrainManagerTest, AnEmptyGridIsNoTerrain)
{
    TerrainData& data = CreateTerrainData();
    float height = 0.0f;
    // A new asset has no grid until a resolution is set, so there is no sample to read.
    EXPECT_FALSE(GetITerrainManager()->SampleHeight(&data, Vector3f(), Vector3f(), height));
    DestroyTerrainData(data);
}
} // namespace

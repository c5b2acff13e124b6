/*
 * Exercises a terrain asset's user notifications and its stored form. Users are game objects with
 * a recording component, so NotifyUsers leaves entries in the process-wide message log, which the
 * tests read back. The storage tests mostly fill an asset with FillFixture, turn it into bytes and
 * read those into a second asset, once unchanged and once with edited dimensions. The type tree
 * test checks the names and order of the stored fields.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Serialize/Testing/TransferTestSupport.h"
#include "Runtime/Serialize/TypeTreeBuilder.h"
#include "Runtime/Terrain/Tests/TerrainEnvironment.h"

namespace
{
// The message log and the hook outlive a single test, so the log is emptied before each one and
// the hook dropped after it.
class TerrainDataTest : public testing::Test
{
protected:
    void SetUp() override { ClearTerrainMessages(); }
    // A hook may capture a test's locals by reference. Clearing it here covers tests that return
    // early from a failed ASSERT.
    void TearDown() override { OnTerrainMessage() = nullptr; }

    // The test component is what hears the message; a bare game object would leave nothing in the
    // log.
    GameObject& User(const char* name)
    {
        GameObject& user = m_Scene.CreateGameObject(name);
        m_Scene.AddTestComponent(user);
        return user;
    }
    static std::vector<int32_t> Receivers()
    {
        std::vector<int32_t> ids;
        for (const TerrainMessage& message : TerrainMessages())
            ids.push_back(message.receiver);
        return ids;
    }

    SceneBuilder m_Scene;
};

// The index must be below the number of children, so callers assert that count first.
const TypeTreeNode& Child(const TypeTreeNode& node, size_t index)
{
    return *std::next(node.children.begin(), static_cast<std::ptrdiff_t>(index));
}

// A fixture asset: 2 splats, 2 detail layers, 2 trees, a 33 x 33 grid with a few heights.
void FillFixture(TerrainData& data)
{
    data.SetName("fixture");
    dynamic_array<SplatPrototype>& splats = data.GetSplatDatabase().GetSplatPrototypes();
    splats.resize_initialized(2);
    splats[1].tileSize = Vector2f(3.0f, 4.0f);
    data.GetDetailDatabase().GetDetailPrototypes().resize_initialized(2);
    data.GetDetailDatabase().GetDetailPrototypes()[0].renderMode = 1;
    dynamic_array<TreePrototype> prototypes(kMemTerrain);
    prototypes.resize_initialized(1);
    data.GetTreeDatabase().GetTreePrototypes() = prototypes;
    dynamic_array<TreeInstance>& trees = data.GetTreeDatabase().GetInstances();
    trees.resize_initialized(2);
    trees[0].position = Vector3f(0.25f, 0.0f, 0.5f);
    trees[1].color.rgba = 0x11223344u;
    Heightmap& heightmap = data.GetHeightmap();
    // The resolution comes first because SetHeights writes into the grid it creates.
    heightmap.SetResolution(0);
    heightmap.SetSize(Vector3f(64.0f, 20.0f, 64.0f));
    const float values[] = {0.1f, 0.2f, 0.3f, 0.4f};
    // The block covers samples 5 to 6 by 6 to 7, so (6, 7), which the round trip test compares,
    // gets the last value, 0.4.
    heightmap.SetHeights(5, 6, 2, 2, values, false);
}

TEST_F(TerrainDataTest, UsersHearChangesInInstanceIDOrder)
{
    TerrainData& data = CreateTerrainData();
    GameObject& a = User("a");
    GameObject& b = User("b");
    GameObject& c = User("c");
    // Adding in the order c, a, b makes insertion order differ from sorted order whether instance
    // IDs count up or down.
    EXPECT_TRUE(data.AddUser(&c));
    // A repeated add is refused, and the log below must hold c just once.
    EXPECT_FALSE(data.AddUser(&c));
    data.AddUser(&a);
    data.AddUser(&b);
    EXPECT_TRUE(data.HasUser(&b));
    EXPECT_EQ(data.RemoveUser(nullptr), 0);
    data.NotifyUsers(2);
    std::vector<int32_t> expected = {a.GetInstanceID(), b.GetInstanceID(), c.GetInstanceID()};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Receivers(), expected);

    // A destroyed user is skipped; destruction tells the others 256 first.
    ClearTerrainMessages();
    // The user is destroyed without RemoveUser, so the asset still has its entry and must pass
    // over it. Of three users, two are left to hear the destruction.
    DeleteObject(&b);
    DeleteObject(&data);
    ASSERT_EQ(TerrainMessages().size(), 2u);
    EXPECT_EQ(TerrainMessages()[0].flags, 256);
    EXPECT_EQ(TerrainMessages()[1].flags, 256);
}

TEST_F(TerrainDataTest, AUserLeavingWhileToldKeepsTheLoopWhole)
{
    TerrainData& data = CreateTerrainData();
    GameObject& a = User("a");
    GameObject& b = User("b");
    data.AddUser(&a);
    data.AddUser(&b);
    // Each receiver removes itself while NotifyUsers is still walking the users, so the walk must
    // survive its list shrinking. Two messages show that the removal of one user does not skip the
    // other.
    OnTerrainMessage() = [&data](GameObject& gameObject, int32_t)
    {
        data.RemoveUser(&gameObject);
        data.AddUser(nullptr);
    };
    data.NotifyUsers(1);
    EXPECT_EQ(TerrainMessages().size(), 2u);
    // Destroying the asset can send messages too, so the hook goes before the data it refers to.
    OnTerrainMessage() = nullptr;
    DeleteObject(&data);
}

TEST_F(TerrainDataTest, StoredFormRoundTripsByteForByte)
{
    TerrainData& data = CreateTerrainData();
    FillFixture(data);
    const std::vector<uint8_t> written = WriteToBytes(data);
    TerrainData& copy = CreateTerrainData();
    LogCapture log;
    EXPECT_EQ(ReadFromBytes(copy, written), written.size());
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Empty()) << log.Texts().front();
    EXPECT_EQ(WriteToBytes(copy), written);
    // Equal bytes would not reveal a field that is missing from the stored form altogether, so a
    // few values are compared directly.
    EXPECT_EQ(copy.GetHeightmap().GetRawHeight(6, 7), data.GetHeightmap().GetRawHeight(6, 7));
    EXPECT_EQ(copy.GetTreeDatabase().GetInstances()[1].color.rgba, 0x11223344u);
    EXPECT_EQ(copy.GetSplatDatabase().GetSplatPrototypes()[1].tileSize.y, 4.0f);
    DeleteObject(&copy);
    DeleteObject(&data);
}

TEST_F(TerrainDataTest, TypeTreeNamesTheDatabasesAndTheHeightmap)
{
    TerrainData& data = CreateTerrainData();
    TypeTreeNode tree;
    TypeTreeBuilder builder(0, tree, &data, static_cast<int32_t>(sizeof(data)));
    builder.Transfer(data, "Base");
    ASSERT_EQ(tree.children.size(), 4u);
    const char* names[] = {"m_Name", "m_SplatDatabase", "m_DetailDatabase", "m_Heightmap"};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_STREQ(Child(tree, i).fieldName.c_str(), names[i]);
    EXPECT_EQ(Child(tree, 1).metaFlags & 1u, 1u);
    const TypeTreeNode& detail = Child(tree, 2);
    ASSERT_EQ(detail.children.size(), 12u);
    EXPECT_STREQ(Child(detail, 5).fieldName.c_str(), "WavingGrassTint");
    // Tree instances have their own database in code but are stored inside the detail database's
    // node, which is why the root has four children and not five.
    EXPECT_STREQ(Child(detail, 9).fieldName.c_str(), "m_TreeInstances");
    const TypeTreeNode& heightmap = Child(tree, 3);
    ASSERT_EQ(heightmap.children.size(), 8u);
    EXPECT_STREQ(Child(heightmap, 7).typeName.c_str(), "Vector3f");
    DeleteObject(&data);
}

TEST_F(TerrainDataTest, StoredArraysOfTheWrongLengthAreResized)
{
    TerrainData& data = CreateTerrainData();
    FillFixture(data);
    std::vector<uint8_t> written = WriteToBytes(data);
    TerrainData& cut = CreateTerrainData();
    // Heights: a count of 1089 samples; find it and make the stored error array look shorter
    // by rewriting the grid's levels instead (2 levels need 21 errors, 5 are stored).
    const size_t levelsAt = written.size() - 16;
    int32_t levels = 0;
    memcpy(&levels, &written[levelsAt], 4);
    // Reading the known value 1 confirms the offset before anything is overwritten.
    ASSERT_EQ(levels, 1);
    // A 65-wide grid has 4 x 4 + 2 x 2 + 1 = 21 patch errors and 4225 samples, while the bytes
    // still carry 5 and 1089.
    const int32_t width = 65, newLevels = 2;
    memcpy(&written[levelsAt - 8], &width, 4);
    memcpy(&written[levelsAt - 4], &width, 4);
    memcpy(&written[levelsAt], &newLevels, 4);
    LogCapture log;
    ReadFromBytes(cut, written);
    // Several arrays have the wrong length, yet one message is expected for the whole read.
    EXPECT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(cut.GetHeightmap().GetRawHeights().size(), 65u * 65u);
    // Patch (3, 3) exists in the 4 x 4 patches of the enlarged grid but not in the stored 2 x 2,
    // so no error was stored for it and it must read as infinity.
    EXPECT_EQ(cut.GetHeightmap().GetPatchError(3, 3, 0), std::numeric_limits<float>::infinity());
    DeleteObject(&cut);
    DeleteObject(&data);
}
} // namespace

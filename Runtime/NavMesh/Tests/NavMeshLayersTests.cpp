// The layer table: its defaults, its stored form and the index checks of its calls.

#include <string>
#include <vector>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/NavMesh/Tests/NavMeshTestSupport.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeBuilder.h"

namespace
{
using NavMeshLayersTest = NavMeshAssetTest;

TEST_F(NavMeshLayersTest, ResetWritesTheDefaultTableAndTheFactoryLeavesNamesEmpty)
{
    struct Expected
    {
        int layer;
        const char* name;
        float cost;
        int32_t editType;
    };
    // The three built-in rows, then the first, a middle and the last user row, which share the
    // same defaults.
    const Expected kRows[] = {{0, "Default", 1.0f, 2}, {1, "Not Walkable", 1.0f, 0},
                              {2, "Jump", 2.0f, 2},    {3, "", 1.0f, 3},
                              {17, "", 1.0f, 3},       {31, "", 1.0f, 3}};
    for (const Expected& row : kRows)
    {
        const NavMeshLayerData& layer = layers().GetLayer(row.layer);
        // Wrapped in a string so that the characters are compared and not the pointers.
        EXPECT_EQ(std::string(row.name), layer.name.c_str()) << row.layer;
        EXPECT_EQ(row.cost, layer.cost) << row.layer;
        EXPECT_EQ(row.editType, layer.editType) << row.layer;
    }

    // An object straight from the factory has not been given the default table, so even the
    // built-in rows 0 to 2 have no name yet.
    Object* fresh = CreateObjectOfClass(ClassID::NavMeshLayers, 0, kMemNavigation, kCreateObjectDefault);
    for (int i = 0; i < NavMeshLayers::kLayerCount; ++i)
        EXPECT_TRUE(static_cast<NavMeshLayers*>(fresh)->GetLayer(i).name.empty()) << i;
    DeleteObject(fresh);
}

TEST_F(NavMeshLayersTest, TheTypeTreeNamesEveryLayerWithMetaflagsFromItsEditType)
{
    TypeTreeNode tree;
    GenerateTypeTree(layers(), tree, kNoTransferInstructionFlags);
    // The name's string aligns after its bytes (0x4000 on its array, 0x8000 above it); the
    // editor's read-only mark is 0x10.
    ASSERT_EQ(32u, tree.children.size());
    // Each line is depth, type, field name and metaflags in decimal. 32784 is 0x8000 + 0x10, an
    // aligned and read-only name; 16400 is 0x4000 + 0x10; 17 is 0x11. Layer 0 has edit type 2, so
    // its name is read-only while its cost, with flags 0, can be edited.
    EXPECT_EQ((std::vector<std::string>{
                  "0 NavMeshLayerData Built-in Layer 0 32768",
                  "1 string name 32784",
                  "2 Array Array 16400",
                  "3 int size 16",
                  "3 char data 16",
                  "1 float cost 0",
                  "1 int editType 17",
              }),
              DescribeTree(ChildAt(tree, 0), false));
    // Covers the remaining edit types: 0 (layer 1) marks name and cost read-only, 2 (layer 2) the
    // name only, 3 (user layers) neither. User layers are numbered from 0 after the three built-in
    // ones, so child 31 is User Layer 28.
    const struct
    {
        int child;
        const char* name;
        uint32_t nameFlags, costFlags;
    } kFields[] = {{1, "Built-in Layer 1", 0x10, 0x10},
                   {2, "Built-in Layer 2", 0x10, 0},
                   {3, "User Layer 0", 0, 0},
                   {31, "User Layer 28", 0, 0}};
    for (const auto& field : kFields)
    {
        const TypeTreeNode& node = ChildAt(tree, field.child);
        EXPECT_STREQ(field.name, node.fieldName.c_str());
        EXPECT_STREQ("NavMeshLayerData", node.typeName.c_str());
        // The alignment bit is masked out, which leaves only the editor's mark to compare.
        EXPECT_EQ(field.nameFlags, ChildAt(node, 0).metaFlags & ~kMetaChildAligns) << field.name;
        EXPECT_EQ(field.costFlags, ChildAt(node, 1).metaFlags) << field.name;
        // The edit type itself carries the read-only mark in every row, even where name and cost
        // are editable.
        EXPECT_EQ(0x11u, ChildAt(node, 2).metaFlags) << field.name;
    }
}

TEST_F(NavMeshLayersTest, AWriteReadRoundTripIsByteIdentical)
{
    // A cost that is no default, so that finding it in the copy proves it was read from the bytes.
    layers().SetLayerCost(5, 4.5f);
    dynamic_array<uint8_t> first;
    WriteObjectToMemory(layers(), first, kNoTransferInstructionFlags);
    // layer 0: name length, "Default" aligned to 8, cost, editType.
    ASSERT_GE(first.size(), 20u);
    // The first four bytes hold the length of "Default", 7 characters. With 8 bytes of padded name
    // and 4 each for cost and edit type, layer 0 takes the 20 bytes required above.
    EXPECT_EQ(7, *reinterpret_cast<const int32_t*>(first.data()));

    // The factory leaves names empty, so "Jump" in the copy can only come from the stored bytes.
    Object* copy = CreateObjectOfClass(ClassID::NavMeshLayers, 0, kMemNavigation, kCreateObjectDefault);
    ReadObjectFromMemory(*copy, first, kNoTransferInstructionFlags);
    auto& table = *static_cast<NavMeshLayers*>(copy);
    EXPECT_STREQ("Jump", table.GetLayer(2).name.c_str());
    EXPECT_EQ(4.5f, table.GetLayerCost(5));
    dynamic_array<uint8_t> second;
    WriteObjectToMemory(table, second, kNoTransferInstructionFlags);
    EXPECT_EQ(std::vector<uint8_t>(first.begin(), first.end()),
              std::vector<uint8_t>(second.begin(), second.end()));
    DeleteObject(copy);
}

TEST_F(NavMeshLayersTest, LayerIndicesByExactName)
{
    EXPECT_EQ(1, layers().GetLayerIndex("Not Walkable"));
    EXPECT_EQ(-1, layers().GetLayerIndex("not walkable"));
    // Unnamed rows match the empty string, and the lowest index wins: rows 0 to 2 are named, so
    // the answer is 3. Matching is case-sensitive and needs the whole name, so "Jum" does not find
    // "Jump".
    EXPECT_EQ(3, layers().GetLayerIndex(""));
    EXPECT_EQ(2, layers().GetLayerIndex("Jump"));
    EXPECT_EQ(-1, layers().GetLayerIndex("Jum"));
}

TEST_F(NavMeshLayersTest, IndicesOutsideTheTableAreLoggedAndChangeNothing)
{
    RecordingNavMeshManager manager;
    SetNavMeshManager(&manager);
    // 32 is the first index past the table; the negative ones would slip through a check of the
    // upper bound alone.
    for (int32_t index : {32, -1, 1000, INT32_MIN})
    {
        LogCapture log;
        layers().SetLayerCost(index, 5.0f);
        EXPECT_EQ(1, log.Count("Index out of bounds")) << index;
    }
    // Checks the whole table, so a write that landed on some other row would show. Only Jump has a
    // default cost other than 1.
    for (int i = 0; i < NavMeshLayers::kLayerCount; ++i)
        EXPECT_EQ(i == 2 ? 2.0f : 1.0f, layers().GetLayer(i).cost) << i;
    EXPECT_TRUE(manager.costs.empty());

    for (int32_t index : {40, -7})
    {
        LogCapture log;
        // A refused read answers 0, a cost no default row has, so it cannot be mistaken for a
        // stored default.
        EXPECT_EQ(0.0f, layers().GetLayerCost(index)) << index;
        EXPECT_EQ(1, log.Count("Index out of bounds")) << index;
    }
}

TEST_F(NavMeshLayersTest, ACostChangeIsStoredAndToldToTheManagerOnce)
{
    layers().SetLayerCost(4, 5.0f);
    EXPECT_EQ(5.0f, layers().GetLayerCost(4));

    RecordingNavMeshManager manager;
    SetNavMeshManager(&manager);
    LogCapture log;
    layers().SetLayerCost(4, 6.0f);
    EXPECT_EQ(6.0f, layers().GetLayerCost(4));
    // Holds only the second change, as a pair of layer and new cost; the change to 5 came before
    // this manager was registered.
    EXPECT_EQ((std::vector<std::pair<int, float>>{{4, 6.0f}}), manager.costs);
    EXPECT_TRUE(log.Empty());
}
} // namespace

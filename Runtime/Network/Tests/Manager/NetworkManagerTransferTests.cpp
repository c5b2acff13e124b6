/*
 * Checks how a NetworkManager is stored: the fields in its type tree, the order of its prefab
 * table and a full round trip through memory. The round trip writes one manager, reads the bytes
 * into a second one, compares the two and writes the second again.
 */
#include <string>
#include <vector>

#include "Runtime/Network/Tests/Manager/NetworkManagerTestSupport.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/ObjectTransfer.h"

namespace
{
// Lists the node before its children, each row starting with its depth, so the nested tree can be
// compared as a flat list.
std::vector<std::string> DescribeTree(const TypeTreeNode& node, int depth = 0)
{
    std::vector<std::string> rows{std::to_string(depth) + " " + node.typeName.c_str() + " " +
                                  node.fieldName.c_str()};
    for (const TypeTreeNode& child : node.children)
    {
        const std::vector<std::string> below = DescribeTree(child, depth + 1);
        rows.insert(rows.end(), below.begin(), below.end());
    }
    return rows;
}

// Sets the first and last GUID words. Callers vary just the first, so that word alone decides the
// order.
NetworkPrefabEntry Prefab(uint32_t word0, int32_t instanceID)
{
    NetworkPrefabEntry entry;
    entry.first.data[0] = word0;
    entry.first.data[3] = 9;
    entry.second = PPtr<GameObject>(instanceID);
    return entry;
}

TEST_F(FakePeerManagerTest, StoredFormNamesItsThreeFields)
{
    TypeTreeNode tree;
    GenerateTypeTree(*manager, tree, kNoTransferInstructionFlags);
    EXPECT_EQ((std::vector<std::string>{"0 NetworkManager Base", "1 int m_DebugLevel", "1 float m_Sendrate",
                                        "1 map m_AssetToPrefab", "2 Array Array", "3 int size", "3 pair data",
                                        "4 GUID first", "5 unsigned int data[0]", "5 unsigned int data[1]",
                                        "5 unsigned int data[2]", "5 unsigned int data[3]",
                                        "4 PPtr<GameObject> second", "5 int m_FileID", "5 int m_PathID"}),
              DescribeTree(tree));
}

TEST_F(FakePeerManagerTest, PrefabGUIDsSortAsUnsignedWordsAndReadBackWithTheirReverseLookup)
{
    // Given in the wrong order on purpose. As a signed number 0x80000000 is negative and would
    // sort before 1; as an unsigned one it comes after.
    manager->SetAssetToPrefab({Prefab(0x80000000u, 4), Prefab(1, 6)});
    ASSERT_EQ(2u, manager->GetAssetToPrefab().size());
    EXPECT_EQ(1u, manager->GetAssetToPrefab()[0].first.data[0]);
    EXPECT_TRUE(GUIDLess(Prefab(1, 0).first, Prefab(0x80000000u, 0).first));
    EXPECT_FALSE(GUIDLess(Prefab(0x80000000u, 0).first, Prefab(1, 0).first));

    manager->SetDebugLevel(2);
    manager->SetSendRate(20.0f);
    dynamic_array<uint8_t> bytes;
    WriteObjectToMemory(*manager, bytes, kNoTransferInstructionFlags);

    ScopedManager<NetworkManager> read(ClassID::NetworkManager);
    ReadObjectFromMemory(*read, bytes, kNoTransferInstructionFlags);
    EXPECT_EQ(2, read->GetDebugLevel());
    EXPECT_EQ(20.0f, read->GetSendRate());
    ASSERT_EQ(2u, read->GetAssetToPrefab().size());
    EXPECT_EQ(0x80000000u, read->GetAssetToPrefab()[1].first.data[0]);
    // The lookup from instance ID to GUID is not among the stored fields, so reading must rebuild
    // it from the table.
    ASSERT_NE(nullptr, read->GetPrefabGUID(4));
    EXPECT_EQ(0x80000000u, read->GetPrefabGUID(4)->data[0]);
    EXPECT_EQ(1u, read->GetPrefabGUID(6)->data[0]);
    EXPECT_EQ(nullptr, read->GetPrefabGUID(5));

    // Equal bytes show that reading lost or reordered nothing that is stored.
    dynamic_array<uint8_t> again;
    WriteObjectToMemory(*read, again, kNoTransferInstructionFlags);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()),
              std::vector<uint8_t>(again.begin(), again.end()));
}
} // namespace

/*
 * Builds the stored bytes of a resource list, wraps them in a serialized file in memory and reads
 * the manager back as a normal object, so layout, sorting and lookups are tested on real reads.
 * References are mapped to twice their path ID during the read, so expected IDs are double the
 * numbers in the bytes. Read leaves its result in m_Manager for TearDown to delete; a second Read
 * in the same test would lose the first manager. The preload test also swaps the loading of
 * objects for a recorder.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/PersistentManagerHooks.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Loading/ResourceManager.h"
#include "Runtime/Loading/Testing/LoadingTestClasses.h"
#include "Runtime/Serialize/ObjectTransfer.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
// References of file ID 0 read as instance ID 2 x path ID, as if the persistent manager
// had mapped the file there.
int32_t FakeLocalFileIDToInstanceID(const FileIDAndPathID& reference)
{
    // Path ID 12 becomes 24. A reference to another file, or one with path ID 0, becomes 0, the
    // null reference.
    return reference.fileID == 0 && reference.pathID != 0 ? reference.pathID * 2 : 0;
}

class ResourceManagerTest : public testing::Test
{
protected:
    void TearDown() override { DeleteObject(m_Manager); }

    // Writes a file holding the manager at path ID 1 and reads it back.
    ResourceManager& Read(const std::vector<uint8_t>& stored)
    {
        SerializedFileWriter writer;
        writer.AddObjectBytes(1, ClassID::ResourceManager, stored.data(), stored.size());
        const dynamic_array<uint8_t> fileBytes = writer.Write();
        // The blocks are pointers into fileBytes, so the bytes must outlive the file that reads
        // from them. The manager itself is used after both are gone.
        const core::vector<const uint8_t*> blocks = SplitIntoMemoryBlocks(fileBytes);
        SerializedFile file;
        EXPECT_TRUE(file.OpenFromMemory(blocks.data(), fileBytes.size(), 0, 0));
        Object* object = nullptr;
        file.ReadObject(1, 0, kCreateObjectDefault, false, object);
        EXPECT_NE(object, nullptr);
        // The cast is sound because the object was written above with the class ID of
        // ResourceManager.
        m_Manager = static_cast<ResourceManager*>(object);
        return *m_Manager;
    }

    static std::vector<std::pair<std::string, int32_t>> Entries(ResourceManager::Range range)
    {
        // Copies the range into plain pairs in its own order, so that whole results can be
        // compared at once.
        std::vector<std::pair<std::string, int32_t>> entries;
        for (auto it = range.first; it != range.second; ++it)
            entries.emplace_back(std::string(it->first.c_str()), it->second.GetInstanceID());
        return entries;
    }

    // Has to be in place before Read, as the references are mapped during reading.
    ScopedHookOverride<PersistentManagerHooks> m_PersistentManager{
        PersistentManagerHooks{.localFileIDToInstanceID = &FakeLocalFileIDToInstanceID}};
    ResourceManager* m_Manager = nullptr;
};

TEST_F(ResourceManagerTest, ReadsItsLayoutAndSortsTheDependentAssets)
{
    // Both lists are stored out of order, and "b/two" appears twice. The entries must come back
    // sorted by path, with both duplicates kept in stored order: path IDs 20 and 30 as 40 and 60.
    ResourceManager& manager = Read(ResourceManagerBytes({{"b/two", 20}, {"a/one", 10}, {"b/two", 30}},
                                                         {{30, {31}}, {10, {11, 12}}, {20, {}}}));
    EXPECT_EQ(Entries(manager.GetAll()),
              (std::vector<std::pair<std::string, int32_t>>{{"a/one", 20}, {"b/two", 40}, {"b/two", 60}}));
    std::vector<int32_t> recordOrder;
    for (const ResourceManager_Dependency& record : manager.GetDependentAssets())
        recordOrder.push_back(record.m_Object.GetInstanceID());
    // The records were stored as 30, 10, 20 and are now sorted by their object's instance ID.
    EXPECT_EQ(recordOrder, (std::vector<int32_t>{20, 40, 60}));
    EXPECT_EQ(manager.GetDependentAssets()[0].m_Dependencies.size(), 2u);
    // Record 0 is now the one for path ID 10, whose second dependency, 12, reads as 24.
    EXPECT_EQ(manager.GetDependentAssets()[0].m_Dependencies[1].GetInstanceID(), 24);
}

// One line per node: indentation by depth, field name, type name.
void Render(const TypeTreeNode& node, int depth, std::vector<std::string>& lines)
{
    // One space per level, so the expected lines below show the nesting by their indentation.
    lines.push_back(std::string(static_cast<size_t>(depth), ' ') + node.fieldName.c_str() + " " +
                    node.typeName.c_str());
    for (const TypeTreeNode& child : node.children)
        Render(child, depth + 1, lines);
}

TEST_F(ResourceManagerTest, TypeTreeNamesTheStoredFields)
{
    // The lists are empty on purpose: the tree must describe the element types even when there are
    // no elements.
    ResourceManager& manager = Read(ResourceManagerBytes({}, {}));
    TypeTreeNode tree;
    GenerateTypeTree(manager, tree, 0);
    std::vector<std::string> lines;
    Render(tree, 0, lines);
    const std::vector<std::string> expected = {
        "Base ResourceManager",
        " m_Container map",
        "  Array Array",
        "   size int",
        "   data pair",
        "    first string",
        "     Array Array",
        "      size int",
        "      data char",
        "    second PPtr<Object>",
        "     m_FileID int",
        "     m_PathID int",
        " m_DependentAssets vector",
        "  Array Array",
        "   size int",
        "   data ResourceManager_Dependency",
        "    m_Object PPtr<Object>",
        "     m_FileID int",
        "     m_PathID int",
        "    m_Dependencies vector",
        "     Array Array",
        "      size int",
        "      data PPtr<Object>",
        "       m_FileID int",
        "       m_PathID int",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(ResourceManagerTest, PathLookupsLowerTheQueryButNotTheStoredPaths)
{
    // "Sprites/Villain" is stored with capitals. As each query is lowered and stored paths are
    // not, no spelling can find it.
    ResourceManager& manager =
        Read(ResourceManagerBytes({{"sprites/hero", 1}, {"Sprites/Villain", 2}, {"sprites/hero", 3}}, {}));
    const struct
    {
        const char* query;
        std::vector<std::pair<std::string, int32_t>> found;
    } cases[] = {
        {"sprites/hero", {{"sprites/hero", 2}, {"sprites/hero", 6}}},
        {"Sprites/HERO", {{"sprites/hero", 2}, {"sprites/hero", 6}}},
        {"Sprites/Villain", {}},
        {"sprites/villain", {}},
        {"sprites", {}},
        {"", {}},
    };
    // A path must match as a whole: "sprites" finds nothing below it, and the empty query finds
    // nothing either.
    for (const auto& c : cases)
        EXPECT_EQ(Entries(manager.GetPathRange(c.query)), c.found) << c.query;
}

TEST_F(ResourceManagerTest, CollectingDependenciesFollowsThemTransitivelyThroughCycles)
{
    // By path ID: 1 -> 2, 3; 2 -> 4; 4 -> 1 (a cycle); 3 has no record.
    ResourceManager& manager = Read(ResourceManagerBytes({}, {{1, {2, 3}}, {2, {4}}, {4, {1}}}));
    core::set<int32_t> collected;
    // Instance ID 2 is path ID 1. It brings in 4 and 6, then 4 brings in 8, and 8 leads back to 2,
    // which is already in the set, so the walk ends. The starting object is part of the result.
    manager.CollectDependencies(2, collected);
    EXPECT_EQ(std::vector<int32_t>(collected.begin(), collected.end()), (std::vector<int32_t>{2, 4, 6, 8}));
    core::set<int32_t> alone;
    // An object without a record still yields itself.
    manager.CollectDependencies(6, alone);
    EXPECT_EQ(std::vector<int32_t>(alone.begin(), alone.end()), (std::vector<int32_t>{6}));
}

std::vector<int32_t> g_Loaded;

Object* RecordLoad(int32_t instanceID)
{
    g_Loaded.push_back(instanceID);
    // Null is enough, because the walk goes on by instance ID and does not need the loaded object.
    return nullptr;
}

TEST_F(ResourceManagerTest, PreloadingLoadsEachDependencyDepthFirstOnce)
{
    ResourceManager& manager = Read(ResourceManagerBytes({}, {{1, {2, 3}}, {2, {4, 3}}, {4, {1}}}));
    // Changes the fixture's own override, so it is undone together with it after the test.
    m_PersistentManager.Entries().loadObject = &RecordLoad;
    g_Loaded.clear();
    // Under 2 comes 4, under 4 comes 8, and 8 loads 2, which is not expanded again. Then 4 loads
    // its 6 and 2 loads its own. So 6 appears twice: only the expansion of a record happens once,
    // not the load request.
    manager.PreloadDependencies(2);
    // Instance IDs are twice the path IDs: 2 needs 4 and 6; 4 needs 8 and 6; 8 needs 2.
    // Each dependency is loaded, then expanded when it has a record it has not had yet.
    EXPECT_EQ(g_Loaded, (std::vector<int32_t>{4, 8, 2, 6, 6}));
    g_Loaded.clear();
    // 6 has no record, so nothing is loaded, not even the object itself.
    manager.PreloadDependencies(6);
    EXPECT_TRUE(g_Loaded.empty());
}

TEST_F(ResourceManagerTest, AContainerCountBeyondTheStoredBytesIsRefused)
{
    // Claims 268435456 entries in an object that holds nothing beyond the four bytes of the count.
    const int32_t count = 0x10000000;
    std::vector<uint8_t> stored(4);
    std::memcpy(stored.data(), &count, 4);
    SerializedFileWriter writer;
    writer.AddObjectBytes(1, ClassID::ResourceManager, stored.data(), stored.size());
    const dynamic_array<uint8_t> fileBytes = writer.Write();
    const core::vector<const uint8_t*> blocks = SplitIntoMemoryBlocks(fileBytes);
    SerializedFile file;
    ASSERT_TRUE(file.OpenFromMemory(blocks.data(), fileBytes.size(), 0, 0));
    Object* object = nullptr;
    file.ReadObject(1, 0, kCreateObjectDefault, false, object);
    // The refusal concerns the contents: an object is still created, and its container is empty.
    ASSERT_NE(object, nullptr);
    // Stored in the fixture so that TearDown deletes it, as Read would have done.
    m_Manager = static_cast<ResourceManager*>(object);
    EXPECT_EQ(m_Manager->GetAll().first, m_Manager->GetAll().second);
}
} // namespace

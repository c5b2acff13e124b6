// The tag and layer tables, the TagManager's stored form and the sorting-layer queries.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Named/TagManager.h"
#include "Runtime/Core/Objects/Named/TagsAndLayers.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"

using Strings = std::vector<std::string>;

namespace
{
struct StoredSortingLayer
{
    std::string name;
    uint32_t userID;
    uint32_t uniqueID;
};

// A TagManager's stored form, laid out byte by byte: tags, 32 layer names, sorting layers.
struct StoredTagManager
{
    Strings tags;
    // The built-in names as a write produces them; indices 3, 6 and 7 and the user layers from 8
    // on are left empty. Tests overwrite single entries.
    std::string layers[kLayerCount] = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
    std::vector<StoredSortingLayer> sortingLayers;

    // Builds the bytes without the serializer, so a change of the stored layout makes the
    // comparisons fail. The order is tag count and tags, 32 layer names without a count, then the
    // sorting layers with theirs.
    dynamic_array<uint8_t> Bytes() const
    {
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        auto int32 = [&](uint32_t value)
        {
            // The offset is taken before the resize, which moves the end. The bytes are copied in
            // the machine's own order.
            const size_t at = bytes.size();
            bytes.resize_uninitialized(at + 4);
            std::memcpy(bytes.data() + at, &value, 4);
        };
        auto string = [&](const std::string& text)
        {
            int32(static_cast<uint32_t>(text.size()));
            for (char c : text)
                bytes.push_back(static_cast<uint8_t>(c));
            // Pads on the total size, which works because all that precedes a string ends on a
            // multiple of four. "Enemy" takes 4 + 5 + 3 = 12 bytes, an empty name just its count.
            while (bytes.size() % 4 != 0)
                bytes.push_back(0);
        };
        int32(static_cast<uint32_t>(tags.size()));
        for (const std::string& tag : tags)
            string(tag);
        for (const std::string& layer : layers)
            string(layer);
        int32(static_cast<uint32_t>(sortingLayers.size()));
        for (const StoredSortingLayer& entry : sortingLayers)
        {
            string(entry.name);
            int32(entry.userID);
            int32(entry.uniqueID);
        }
        return bytes;
    }
};

std::vector<uint8_t> Vector(const dynamic_array<uint8_t>& bytes)
{
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Gives each test a fresh manager in the context and tables holding just the built-ins, since the
// tables outlive a single test.
class TagManagerTest : public testing::Test
{
protected:
    TagManagerTest()
        : manager(static_cast<TagManager*>(
              CreateObjectOfClass(ClassID::TagManager, 0, kMemBaseObject, kCreateObjectDefault)))
    {
        // The manager has to be in the context first: RegisterDefaultTagsAndLayers looks it up
        // there to give it the "Default" sorting layer.
        SetManagerPtrInContext(kTagManagerIndex, manager);
        RegisterDefaultTagsAndLayers();
    }
    // Deleting the manager also clears its context slot, which the tests without this fixture
    // depend on.
    ~TagManagerTest() override { DeleteObject(manager); }

    void Read(const StoredTagManager& stored) { ReadObjectFromMemory(*manager, stored.Bytes(), 0); }
    std::vector<uint8_t> Written()
    {
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        WriteObjectToMemory(*manager, bytes, 0);
        return Vector(bytes);
    }

    TagManager* manager;
};

TEST_F(TagManagerTest, BuiltInTagsAndLayers)
{
    const std::pair<const char*, int32_t> tags[] = {{"Untagged", 0},      {"Respawn", 1},    {"Finish", 2},
                                                    {"EditorOnly", 3},    {"MainCamera", 5}, {"Player", 6},
                                                    {"GameController", 7}};
    for (const auto& [name, number] : tags)
    {
        EXPECT_EQ(number, TagNameToTag(name)) << name;
        EXPECT_EQ(name, TagToTagName(number));
    }
    EXPECT_EQ(kUndefinedTag, TagNameToTag("Enemy"));
    EXPECT_EQ(kUndefinedTag, TagNameToTag("maincamera"));
    EXPECT_EQ("", TagToTagName(4));

    const std::pair<const char*, int32_t> layers[] = {
        {"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5}};
    for (const auto& [name, index] : layers)
    {
        EXPECT_EQ(index, LayerNameToIndex(name)) << name;
        EXPECT_EQ(name, LayerIndexToName(index));
    }
    for (int32_t unnamed : {3, 6, 7, 8, 31})
        EXPECT_EQ("", LayerIndexToName(unnamed)) << unnamed;
    // Leaving layers unnamed does not enter the empty name, so it has no index until a read
    // registers empty user layers.
    EXPECT_EQ(-1, LayerNameToIndex(""));
    EXPECT_EQ(-1, LayerNameToIndex("Ground"));

    // 32 is the first index past the end and -1 checks the lower bound. A capture per pass keeps
    // the messages apart.
    for (int32_t outside : {32, -1, 1000})
    {
        LogCapture capture;
        EXPECT_EQ("", LayerIndexToName(outside));
        EXPECT_EQ(Strings{"Layer index out of bounds"}, capture.Texts()) << outside;
    }
}

TEST_F(TagManagerTest, RepeatedRegistrationsKeepTheFirstEntryAndLog)
{
    LogCapture capture;
    // Each of the four calls clashes in one direction and succeeds in the other. "Player" is taken
    // by 6 while 20000 is free; "Hero" is new while 6 is taken; the layer calls repeat both
    // patterns.
    RegisterTagName(20000, "Player");
    RegisterTagName(6, "Hero");
    RegisterLayerName(9, "Water");
    RegisterLayerName(4, "Sea");
    EXPECT_EQ((Strings{"Default GameObject Tag: Player already registered",
                       "Default GameObject Tag for name: Hero already registered",
                       "Default GameObject BitMask: Water already registered",
                       "Default GameObject BitMask for name: Sea already registered"}),
              capture.Texts());
    for (const CapturedMessage& message : capture.Messages())
        EXPECT_EQ(LogType_Log, message.logType);

    EXPECT_EQ(6, TagNameToTag("Player"));
    EXPECT_EQ("Player", TagToTagName(20000));
    EXPECT_EQ(6, TagNameToTag("Hero"));
    EXPECT_EQ("Player", TagToTagName(6));
    EXPECT_EQ(4, LayerNameToIndex("Water"));
    EXPECT_EQ("Water", LayerIndexToName(9));
    EXPECT_EQ(4, LayerNameToIndex("Sea"));
    EXPECT_EQ("Water", LayerIndexToName(4));

    // Repeating the empty name is not a clash.
    capture.Clear();
    // The first call maps the empty name to 20001; the second finds it present and stays silent,
    // and the first number is kept.
    RegisterTagName(20001, "");
    RegisterTagName(20002, "");
    EXPECT_TRUE(capture.Empty());
    EXPECT_EQ(20001, TagNameToTag(""));
}

TEST_F(TagManagerTest, ReadingRegistersUserTagsAndLayersAndDropsBuiltInLayerNames)
{
    StoredTagManager stored;
    stored.tags = {"Enemy", ""};
    // Layer 3 has no built-in name, yet a stored one is dropped like the rename of layer 0,
    // because reading registers names from index 8 on.
    stored.layers[3] = "Hacked";
    stored.layers[0] = "Renamed";
    stored.layers[8] = "Ground";
    stored.layers[9] = "Sky";
    Read(stored);

    EXPECT_EQ(20000, TagNameToTag("Enemy"));
    EXPECT_EQ(20001, TagNameToTag(""));
    EXPECT_EQ("", LayerIndexToName(3));
    EXPECT_EQ(-1, LayerNameToIndex("Hacked"));
    EXPECT_EQ("Default", LayerIndexToName(0));
    EXPECT_EQ(8, LayerNameToIndex("Ground"));
    EXPECT_EQ(9, LayerNameToIndex("Sky"));
    // Layers 8 and 9 have names, so 10 is the first to register the empty one.
    EXPECT_EQ(10, LayerNameToIndex(""));

    // Written back: the tag list unchanged, the built-in layer names as they stand.
    StoredTagManager expected;
    // Layers 0 and 3 keep the defaults of StoredTagManager here, as the write takes names from the
    // tables and not from the bytes read.
    expected.tags = {"Enemy", ""};
    expected.layers[8] = "Ground";
    expected.layers[9] = "Sky";
    expected.sortingLayers = {{"Default", 0, 0}};
    EXPECT_EQ(Vector(expected.Bytes()), Written());
}

TEST_F(TagManagerTest, WritingEndsTheTagListWithOneEmptyName)
{
    struct Case
    {
        Strings read;
        Strings written;
    };
    // Covers a missing terminator, one already there, an empty list, and an empty name in front,
    // which stays where it is and does not count as the ending.
    const Case cases[] = {
        {{"Enemy"}, {"Enemy", ""}},
        {{"Enemy", ""}, {"Enemy", ""}},
        {{}, {""}},
        {{"", "Enemy"}, {"", "Enemy", ""}},
    };
    for (const Case& c : cases)
    {
        StoredTagManager stored;
        stored.tags = c.read;
        // Each read resets the tables, so the cases do not affect one another.
        Read(stored);
        StoredTagManager expected;
        expected.tags = c.written;
        expected.sortingLayers = {{"Default", 0, 0}};
        EXPECT_EQ(Vector(expected.Bytes()), Written()) << c.read.size();
    }
}

TEST_F(TagManagerTest, AllUserLayersEmptyMapsTheEmptyNameToTheFirstUserLayer)
{
    // All 24 user layers register the empty name; 8 comes first and the rest are silent repeats.
    Read(StoredTagManager());
    EXPECT_EQ(8, LayerNameToIndex(""));
}

TEST_F(TagManagerTest, ReadingAgainStartsOverFromTheBuiltIns)
{
    StoredTagManager first;
    first.tags = {"Enemy"};
    first.layers[8] = "Ground";
    Read(first);
    StoredTagManager second;
    second.tags = {"Boss"};
    // "Boss" can take 20000 because the read clears the tables first; otherwise "Enemy" would keep
    // that number.
    Read(second);
    EXPECT_EQ(kUndefinedTag, TagNameToTag("Enemy"));
    EXPECT_EQ(20000, TagNameToTag("Boss"));
    EXPECT_EQ(-1, LayerNameToIndex("Ground"));
    EXPECT_EQ(5, TagNameToTag("MainCamera"));
}

TEST_F(TagManagerTest, SortingLayerQueriesAreRelativeToTheDefaultLayer)
{
    StoredTagManager stored;
    // The default stands in the middle at position 1, so relative indices run from -1 to 1.
    stored.sortingLayers = {{"Back", 5, 11}, {"Default", 0, 0}, {"Front", 7, 12}};
    Read(stored);

    EXPECT_EQ(1, manager->GetDefaultSortingLayerIndex());
    EXPECT_EQ(-1, GetSortingLayerIndexFromName("Back"));
    EXPECT_EQ(1, GetSortingLayerIndexFromName("Front"));
    EXPECT_EQ(0, GetSortingLayerIndexFromName("Default"));
    EXPECT_EQ(0, GetSortingLayerIndexFromName(""));
    // A prefix is no match, and 0 is also the answer for no match.
    EXPECT_EQ(0, GetSortingLayerIndexFromName("Fron"));
    EXPECT_EQ(1, GetSortingLayerIndexFromUniqueID(12));
    EXPECT_EQ(-1, GetSortingLayerIndexFromUniqueID(11));
    EXPECT_EQ(0, GetSortingLayerIndexFromUniqueID(0));
    EXPECT_EQ(0, GetSortingLayerIndexFromUniqueID(99));
    EXPECT_EQ(5u, GetSortingLayerUserID(-1));
    // -2 means position -1, before the list; index 2 below means position 3, one past its last
    // entry.
    EXPECT_EQ(0u, GetSortingLayerUserID(-2));
    EXPECT_EQ("", GetSortingLayerName(2));
    EXPECT_EQ("Front", GetSortingLayerName(1));
    EXPECT_EQ(12u, GetSortingLayerUniqueIDFromUserID(7));
    EXPECT_EQ(0u, GetSortingLayerUniqueIDFromUserID(8));

    StoredTagManager expected;
    // No user tags were stored, so the write adds the closing empty name.
    expected.tags = {""};
    expected.sortingLayers = stored.sortingLayers;
    EXPECT_EQ(Vector(expected.Bytes()), Written());
}

TEST_F(TagManagerTest, SortingLayersWithoutADefaultGetOneInFront)
{
    StoredTagManager stored;
    stored.sortingLayers = {{"Back", 5, 11}, {"Front", 7, 12}};
    // No entry has userID 0, so the read inserts one at position 0 and "Front" moves from 1 to 2.
    Read(stored);
    ASSERT_EQ(3u, manager->GetSortingLayers().size());
    const SortingLayerEntry& inserted = manager->GetSortingLayers()[0];
    EXPECT_EQ("Default", inserted.name);
    EXPECT_EQ(0u, inserted.userID);
    EXPECT_EQ(0u, inserted.uniqueID);
    EXPECT_EQ(0, manager->GetDefaultSortingLayerIndex());
    EXPECT_EQ(2, GetSortingLayerIndexFromName("Front"));
}

TEST_F(TagManagerTest, TruncatedDataIsRefusedWithoutCrashing)
{
    StoredTagManager stored;
    stored.tags = {"Enemy"};
    stored.sortingLayers = {{"Back", 5, 11}};
    const dynamic_array<uint8_t> whole = stored.Bytes();
    // The cuts fall before any data, inside the tag count, after four letters of "Enemy" (4 + 4 +
    // 4 = 12), and before the last unique ID.
    for (size_t length : {size_t(0), size_t(3), size_t(12), size_t(whole.size() - 4)})
    {
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        bytes.assign(whole.begin(), whole.begin() + length);
        LogCapture capture;
        ReadObjectFromMemory(*manager, bytes, 0);
        EXPECT_FALSE(capture.Empty()) << length;
        // The built-in tags are registered before the first field is read, so a failed read leaves
        // them in place.
        EXPECT_EQ(5, TagNameToTag("MainCamera"));
    }
}

TEST_F(TagManagerTest, ClassAndTypeTree)
{
    EXPECT_TRUE(manager->ClassQuery10());
    EXPECT_STREQ("TagManager", manager->GetName());
    EXPECT_EQ(manager, GetManagerPtrFromContext(kTagManagerIndex));

    TypeTreeNode tree;
    GenerateTypeTree(*manager, tree, kNoTransferInstructionFlags);
    EXPECT_STREQ("TagManager", tree.typeName.c_str());
    // One tag list, 32 layer names and the sorting layers make 34, so layer i is at fields[i + 1].
    ASSERT_EQ(34u, tree.children.size());
    std::vector<const TypeTreeNode*> fields;
    for (const TypeTreeNode& child : tree.children)
        fields.push_back(&child);
    EXPECT_STREQ("tags", fields[0]->fieldName.c_str());
    EXPECT_STREQ("vector", fields[0]->typeName.c_str());
    EXPECT_EQ(0x800u, fields[0]->metaFlags & 0x800u);
    EXPECT_STREQ("Builtin Layer 0", fields[1]->fieldName.c_str());
    EXPECT_STREQ("Builtin Layer 7", fields[8]->fieldName.c_str());
    // 0x10 is kMetaNotEditable, given to layers below 8; user layers carry no flag in the low
    // byte.
    EXPECT_EQ(0x10u, fields[8]->metaFlags & 0xffu);
    EXPECT_STREQ("User Layer 8", fields[9]->fieldName.c_str());
    EXPECT_STREQ("string", fields[9]->typeName.c_str());
    EXPECT_EQ(0u, fields[9]->metaFlags & 0xffu);
    EXPECT_STREQ("User Layer 31", fields[32]->fieldName.c_str());
    EXPECT_STREQ("m_SortingLayers", fields[33]->fieldName.c_str());
    // Goes through the array node to its last child, which describes one element.
    const TypeTreeNode& entry = fields[33]->children.front().children.back();
    EXPECT_STREQ("SortingLayerEntry", entry.typeName.c_str());
    Strings entryFields;
    for (const TypeTreeNode& child : entry.children)
        entryFields.push_back(std::string(child.typeName.c_str()) + " " + child.fieldName.c_str());
    EXPECT_EQ((Strings{"string name", "unsigned int userID", "unsigned int uniqueID"}), entryFields);
}

TEST(TagManagerContext, RegisteringDefaultsWithoutATagManagerStillFillsTheTables)
{
    // No fixture is used, so the slot must be empty at the start.
    ASSERT_EQ(nullptr, GetManagerPtrFromContext(kTagManagerIndex));
    RegisterDefaultTagsAndLayers();
    EXPECT_EQ(5, TagNameToTag("MainCamera"));
    EXPECT_EQ("", GetSortingLayerName(0));
    EXPECT_EQ(0, GetSortingLayerIndexFromName("Default"));
}

TEST(TagManagerContext, DestroyingTheManagerEmptiesItsSlot)
{
    // The manager is deleted while still in the context; a slot left filled would give later
    // lookups a dangling pointer.
    Object* manager = CreateObjectOfClass(ClassID::TagManager, 0, kMemBaseObject, kCreateObjectDefault);
    SetManagerPtrInContext(kTagManagerIndex, manager);
    DeleteObject(manager);
    EXPECT_EQ(nullptr, GetManagerPtrFromContext(kTagManagerIndex));
}
} // namespace

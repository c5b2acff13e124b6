/*
 * Checks the builtin resource tables against a fake ID lookup, with no resource file involved.
 * RegisterResources asks FakeInstanceIDForLocalID for the ID of each row, and GetResource later
 * turns a name and class into the object with that ID. A test must therefore call Live before it
 * registers, since the entries keep the IDs they were given. The lookup is a plain function
 * without state of its own, so it works on two globals that SetUp empties for each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Testing/TestObject.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Loading/BuiltinResources.h"

namespace
{
// Instance IDs the fake persistent manager hands out per local ID; others get an ID no
// object has.
std::map<int32_t, int32_t> g_LiveLocalIDs;
// One path per lookup call, in call order, so both the number of calls and their argument can be
// checked.
std::vector<std::string> g_RegisteredPaths;

int32_t FakeInstanceIDForLocalID(const core::string& path, int32_t localID)
{
    g_RegisteredPaths.emplace_back(path.c_str());
    const auto found = g_LiveLocalIDs.find(localID);
    // Local ID 10213, for example, gets 1020426 when no live object stands for it.
    return found != g_LiveLocalIDs.end() ? found->second : 1000000 + 2 * localID;
}

class BuiltinResourcesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_LiveLocalIDs.clear();
        g_RegisteredPaths.clear();
        CreateBuiltinResourceTables();
    }
    void TearDown() override
    {
        // The tables go before the objects, so no entry is left holding the ID of a deleted
        // object.
        DestroyBuiltinResourceTables();
        for (Object* object : m_Objects)
            DeleteObject(object);
    }

    // A live object standing for the resource file's object at localID.
    Object* Live(int32_t localID, int32_t classID)
    {
        // The class is the caller's choice and need not match the table's row, which is how a test
        // sets up an object of the wrong class.
        TestObject* object = TestObject::Create(classID);
        g_LiveLocalIDs[localID] = object->GetInstanceID();
        m_Objects.push_back(object);
        return object;
    }

    std::vector<Object*> m_Objects;
};

TEST_F(BuiltinResourcesTest, RegistersSeventyRowsSortedByNameThenClass)
{
    BuiltinResourceTable& table = GetBuiltinResourceTable();
    EXPECT_FALSE(table.IsFilled());
    table.RegisterResources(&FakeInstanceIDForLocalID);
    EXPECT_TRUE(table.IsFilled());
    EXPECT_EQ(table.GetResourceFilePath(), "Library/vexel default resources");
    // Comparing with 70 copies checks two things at once: one lookup per row, and the same path in
    // each.
    EXPECT_EQ(g_RegisteredPaths, std::vector<std::string>(70, "Library/vexel default resources"));

    const auto& entries = table.GetEntries();
    ASSERT_EQ(entries.size(), 70u);
    for (size_t i = 1; i < entries.size(); ++i)
    {
        const int order = std::strcmp(entries[i - 1].fileName, entries[i].fileName);
        // The order is strict: rows may share a name only if their classes differ, so a repeated
        // pair of name and class fails here.
        EXPECT_TRUE(order < 0 || (order == 0 && entries[i - 1].classID < entries[i].classID))
            << entries[i - 1].fileName << " / " << entries[i].fileName;
    }
    // Byte-wise order puts upper case first: "Arial.ttf" leads, the lower-case meshes end.
    EXPECT_STREQ(entries.front().fileName, "Arial.ttf");
    // Three rows are named "Arial.ttf"; the material leads because its class ID is the lowest of
    // them.
    EXPECT_EQ(entries.front().classID, ClassID::Material);
    EXPECT_EQ(entries.front().localID, 10100);
    EXPECT_STREQ(entries.back().fileName, "pyramid.fbx");
    // No object was made live in this test, so the entry holds the fallback ID, 1020426.
    EXPECT_EQ(entries.back().instanceID, 1000000 + 2 * 10213);

    int skinImages = 0;
    for (const auto& entry : entries)
    {
        if (entry.localID >= 11001 && entry.localID <= 11026)
        {
            ++skinImages;
            EXPECT_EQ(entry.classID, ClassID::Texture2D);
            // 9 is the length of "GameSkin/", so only the folder part of the name is compared.
            EXPECT_EQ(std::strncmp(entry.fileName, "GameSkin/", 9), 0);
        }
        EXPECT_GT(entry.classID, 0) << entry.fileName;
    }
    // The range 11001 to 11026 includes both ends and so has room for 26 local IDs.
    EXPECT_EQ(skinImages, 26);
}

TEST_F(BuiltinResourcesTest, LooksUpByExactNameAndClass)
{
    Object* material = Live(10100, ClassID::Material);
    Object* font = Live(10102, ClassID::Font);
    Object* texture = Live(10103, ClassID::Texture2D);
    Object* skin = Live(11012, ClassID::Texture2D);
    BuiltinResourceTable& table = GetBuiltinResourceTable();
    table.RegisterResources(&FakeInstanceIDForLocalID);

    LogCapture log;
    EXPECT_EQ(table.GetResource(ClassID::Material, "Arial.ttf"), material);
    EXPECT_EQ(table.GetResource(ClassID::Font, "Arial.ttf"), font);
    EXPECT_EQ(table.GetResource(ClassID::Texture2D, "Arial.ttf"), texture);
    EXPECT_EQ(table.GetResource(ClassID::Texture2D, "GameSkin/slidert humb hover.png"), skin);
    EXPECT_EQ(table.GetResource(ClassID::Shader, "Arial.ttf"), nullptr);
    // The class has to be equal: asking for Texture does not find the Texture2D row.
    EXPECT_EQ(table.GetResource(ClassID::Texture, "Arial.ttf"), nullptr);
    EXPECT_EQ(table.GetResource(ClassID::Material, "arial.ttf"), nullptr);
    EXPECT_EQ(table.GetResource(ClassID::Material, "Missing.mat"), nullptr);
    // A name or class without a row is an ordinary miss that answers null silently, unlike a row
    // whose object cannot be had.
    EXPECT_TRUE(log.Empty());
}

TEST_F(BuiltinResourcesTest, AnEntryWithoutAnObjectOfItsClassIsAnError)
{
    // The font row of "Arial.ttf" has local ID 10102, so its ID now leads to a material.
    // "Cube.fbx" has no live object at all; both cases must fail alike.
    Live(10102, ClassID::Material);
    BuiltinResourceTable& table = GetBuiltinResourceTable();
    table.RegisterResources(&FakeInstanceIDForLocalID);
    LogCapture log;
    // Asked again (each frame, say), each failing entry is logged once.
    for (int frame = 0; frame < 3; ++frame)
    {
        EXPECT_EQ(table.GetResource(ClassID::Font, "Arial.ttf"), nullptr);
        EXPECT_EQ(table.GetResource(ClassID::Mesh, "Cube.fbx"), nullptr);
    }
    // Six failing calls leave two messages, in the order in which the entries first failed.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "The resource Arial.ttf could not be loaded from the resource file!",
                               "The resource Cube.fbx could not be loaded from the resource file!"}));
}

TEST_F(BuiltinResourcesTest, BeforeFillingOnlyTheStartUpNamesAreLookedUp)
{
    BuiltinResourceTable& table = GetBuiltinResourceTable();
    LogCapture log;
    EXPECT_EQ(table.GetResource(ClassID::Shader, "Internal-Halo.shader"), nullptr);
    EXPECT_EQ(table.GetResource(ClassID::Shader, "Normal-Diffuse.shader"), nullptr);
    EXPECT_EQ(table.GetResource(ClassID::Material, "Arial.ttf"), nullptr);
    EXPECT_TRUE(log.Empty());
    // SetUp creates the extra table too, but nothing registers resources in it here.
    EXPECT_TRUE(GetBuiltinExtraResourceTable().GetEntries().empty());
    EXPECT_FALSE(GetBuiltinExtraResourceTable().IsFilled());
}
} // namespace

// Text assets and script assets: content checks, what scripts read, and the serialized forms.

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/ScriptClasses/Testing/ScriptTestHarness.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"

using namespace scripttest;

namespace
{
// Passes the length along, because a conversion from a C string would end at the first NUL byte.
core::string Bytes(const std::string& text)
{
    return core::string(text.data(), text.size());
}

// The scene adopts the object, so callers don't delete it. The content goes through the checked
// setter: invalid UTF-8 is repaired, or kept as it is when verbatim is set.
TextAsset& CreateTextAsset(SceneBuilder& scene, const std::string& content, bool verbatim)
{
    Object* object = CreateObjectOfClass(ClassID::TextAsset, 0, kMemTextAsset, kCreateObjectDefault);
    scene.Adopt(*object);
    TextAsset& asset = static_cast<TextAsset&>(*object);
    asset.SetScriptChecked(Bytes(content), verbatim);
    return asset;
}

std::string ScriptText(TextAsset& asset)
{
    void* arguments[] = {Scripting::GetManagedWrapper(&asset)};
    return ToStd(CallStatic("TextReader", "Text", arguments));
}

// The bytes as a script receives them. An empty array has no element 0 whose address could be
// taken, so length 0 is handled first.
std::string ScriptBytes(TextAsset& asset)
{
    void* arguments[] = {Scripting::GetManagedWrapper(&asset)};
    ScriptingArrayPtr bytes =
        reinterpret_cast<ScriptingArrayPtr>(CallStatic("TextReader", "Bytes", arguments));
    const size_t length = GetScriptingArrayLength(bytes);
    return length == 0 ? std::string() : std::string(ScriptingArrayElementAddress<char>(bytes, 0), length);
}

struct Field
{
    std::string name;
    std::string type;
    uint32_t metaFlags;
};

// Lists the direct children of the type tree in serialized order. Only the low 16 bits of the meta
// flags are kept, so expected values must fit in them.
std::vector<Field> Fields(Object& object)
{
    TypeTreeNode tree;
    GenerateTypeTree(object, tree, 0);
    std::vector<Field> fields;
    for (const TypeTreeNode& child : tree.children)
        fields.push_back({child.fieldName.c_str(), child.typeName.c_str(), child.metaFlags & 0xffff});
    return fields;
}
} // namespace

TEST(TextAsset, ContentIsKeptOrRepairedAndReadByScripts)
{
    StartScriptRuntime();
    SceneBuilder scene;
    // The content is checked in two forms: stored is what the asset holds and what scripts get as
    // bytes, text is what they get as a string. The two differ for verbatim and embedded NUL
    // content.
    struct Case
    {
        const char* what;
        std::string content;
        bool verbatim;
        std::string stored;
        std::string text;
    };
    // The explicit length of 5 keeps the part after the NUL; without it the string would be just
    // "ab".
    const std::string nul("ab\0cd", 5);
    // Repair drops bytes and puts nothing in their place. In "a\xC3\x28z" the C3 opens a two-byte
    // sequence, but 28 is no continuation byte, so only C3 goes and "a(z" is left. Verbatim keeps
    // all four bytes, and the script's string is then empty.
    const std::vector<Case> cases = {
        {"valid UTF-8", "h\xC3\xA9llo \xE2\x82\xAC", false, "h\xC3\xA9llo \xE2\x82\xAC",
         "h\xC3\xA9llo \xE2\x82\xAC"},
        {"invalid, repaired", "a\xC3\x28z", false, "a(z", "a(z"},
        {"invalid, verbatim", "a\xC3\x28z", true, "a\xC3\x28z", ""},
        {"127 dropped, 126 kept", "\xC3\x7E\x7F", false, "~", "~"},
        {"overlong form", "\xC0\xAF", false, "", ""},
        {"surrogate", "x\xED\xA0\x80", false, "x", "x"},
        {"cut-off sequence", "ok\xE2\x82", false, "ok", "ok"},
        {"embedded NUL", nul, false, nul, "ab"},
        {"empty", "", false, "", ""},
    };
    for (const Case& c : cases)
    {
        TextAsset& asset = CreateTextAsset(scene, c.content, c.verbatim);
        EXPECT_EQ(std::string(asset.GetScript().data(), asset.GetScript().size()), c.stored) << c.what;
        EXPECT_EQ(ScriptText(asset), c.text) << c.what;
        // Compared with stored and not with text: the bytes reach the script whole even where the
        // string is cut at a NUL or empty.
        EXPECT_EQ(ScriptBytes(asset), c.stored) << c.what;
    }
}

TEST(TextAsset, SerializedFormRoundTrips)
{
    StartScriptRuntime();
    SceneBuilder scene;
    // Six bytes: four letters, a NUL and FF. FF is never valid in UTF-8, so without verbatim the
    // repair would drop it and the round trip would not be tested with such content.
    TextAsset& source = CreateTextAsset(scene, std::string("line\0\xFF", 6), true);
    source.SetName("Table");

    const std::vector<Field> fields = Fields(source);
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0].name, "m_Name");
    EXPECT_EQ(fields[1].name, "m_Script");
    EXPECT_EQ(fields[1].type, "string");
    EXPECT_EQ(fields[1].metaFlags & 1u, 1u);
    EXPECT_EQ(fields[2].name, "m_PathName");

    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToMemory(source, bytes, 0);
    // "Table" (4 + 5 + 3 padding), the content (4 + 6 + 2), the empty path (4).
    EXPECT_EQ(bytes.size(), 12u + 12u + 4u);
    // Starts with empty content, so the match below can come only from the read.
    TextAsset& copy = CreateTextAsset(scene, "", false);
    ReadObjectFromMemory(copy, bytes, 0);
    EXPECT_STREQ(copy.GetName(), "Table");
    EXPECT_EQ(copy.GetScript(), source.GetScript());
    EXPECT_TRUE(copy.GetPathName().empty());
}

TEST(MonoScript, NamesTheClassAndRoundTrips)
{
    StartScriptRuntime();
    // A class without a namespace: its full name has no leading dot, unlike the dotted name of the
    // other script.
    MonoScript& global = CreateScript("GlobalBehaviour", "");
    MonoScript& named = CreateScript("Recorder");
    EXPECT_EQ(global.GetScriptFullClassName(), "GlobalBehaviour");
    EXPECT_EQ(named.GetScriptFullClassName(), "ScriptTests.Recorder");
    EXPECT_EQ(named.GetAssemblyName(), "GameScripts.dll");
    EXPECT_EQ(named.GetScriptType(), kScriptKindBehaviour);
    // The key uses the assembly name without its .dll ending, and two colons before the class
    // name.
    EXPECT_EQ(MakeScriptClassKey(global.GetScriptClass()), "GameScripts::GlobalBehaviour");

    named.SetName("Recorder");
    // A negative order, to show that the sign survives writing and reading.
    named.SetExecutionOrder(-20);
    const std::vector<Field> fields = Fields(named);
    const std::vector<std::string> expected = {"m_Name",          "m_ExecutionOrder", "m_PropertiesHash",
                                               "m_ClassName",     "m_Namespace",      "m_AssemblyName",
                                               "m_IsEditorScript"};
    // The loop below indexes both lists by the same counter, so their sizes must match first.
    ASSERT_EQ(fields.size(), expected.size());
    for (size_t i = 0; i < fields.size(); ++i)
        EXPECT_EQ(fields[i].name, expected[i]);
    EXPECT_EQ(fields[1].metaFlags, 16u);
    EXPECT_EQ(fields[2].type, "unsigned int");
    EXPECT_EQ(fields[6].type, "bool");

    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToMemory(named, bytes, 0);
    // Made directly and not adopted by a scene, so the test has to delete it itself.
    Object* object = CreateObjectOfClass(ClassID::MonoScript, 0, kMemScriptManager, kCreateObjectDefault);
    MonoScript& copy = static_cast<MonoScript&>(*object);
    ReadObjectFromMemory(copy, bytes, 0);
    // Reading fills in the serialized names; the class and cache checks below come after this
    // step, as for an asset loaded on demand.
    copy.PostLoad(kPostLoadLoadedOnDemand);
    EXPECT_STREQ(copy.GetName(), "Recorder");
    EXPECT_EQ(copy.GetExecutionOrder(), -20);
    EXPECT_EQ(copy.GetScriptFullClassName(), "ScriptTests.Recorder");
    EXPECT_EQ(copy.GetScriptClass(), named.GetScriptClass());
    // Two scripts of one class share one cache: two holders and the registration.
    EXPECT_EQ(copy.GetScriptCache(), named.GetScriptCache());
    EXPECT_EQ(named.GetScriptCache()->referenceCount.load(), 3);
    DeleteObject(&copy);
    // Deleting the copy gives up its one reference: 3 becomes 2, held by the remaining script and
    // the registration, and that script still knows its kind.
    EXPECT_EQ(named.GetScriptCache()->referenceCount.load(), 2);
    EXPECT_EQ(named.GetScriptType(), kScriptKindBehaviour);
}

TEST(MonoScript, AMissingClassGivesTheMissingKind)
{
    StartScriptRuntime();
    Object* object = CreateObjectOfClass(ClassID::MonoScript, 0, kMemScriptManager, kCreateObjectDefault);
    MonoScript& script = static_cast<MonoScript&>(*object);
    // Namespace and assembly are the ones the other fixture scripts use; only the class name leads
    // nowhere.
    script.Init("", "Nowhere", "ScriptTests", "GameScripts.dll", false);
    script.PostLoad(kPostLoadCreatedAtRunTime);
    // A class that can't be found is no failure of PostLoad: the script stays usable, with a null
    // class and a kind of its own.
    EXPECT_EQ(script.GetScriptClass(), nullptr);
    EXPECT_EQ(script.GetScriptType(), kScriptKindMissing);
    core::string text;
    // The kind alone leads to this message; the class name passed in doesn't appear in it.
    MonoScriptCache::CheckScriptClass(text, script.GetScriptType(), "Nowhere");
    EXPECT_EQ(text, "The referenced script on this Behaviour is missing!");
    DeleteObject(&script);
}

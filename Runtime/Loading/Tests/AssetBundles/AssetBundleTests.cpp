/*
 * Checks AssetBundle objects from their serialized form up to their use: fields written and read
 * back, lookups by name and type, preload ranges loaded ahead of an asset, and the compatibility
 * check that can refuse a bundle. The layout test works on bare objects and a byte buffer, while
 * the other tests build an archive and load it through the shared fixture. A refusal shows as a
 * null bundle together with exact log text, so rewording a message means updating the expectations
 * here.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Loading/Testing/LoadingTestClasses.h"
#include "Runtime/Loading/Tests/AssetBundles/BundleTestFixture.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
// Flattens a type tree in pre-order, one line for each node, with one leading space per level. A
// node "size" of type "int" at depth 2 becomes "  size int", so comparing the lines checks names,
// types, order and nesting at once.
void Render(const TypeTreeNode& node, int depth, std::vector<std::string>& lines)
{
    lines.push_back(std::string(static_cast<size_t>(depth), ' ') + node.fieldName.c_str() + " " +
                    node.typeName.c_str());
    for (const TypeTreeNode& child : node.children)
        Render(child, depth + 1, lines);
}

TEST(AssetBundleLayout, RoundTripsItsVersionThreeLayout)
{
    AssetBundle bundle(kMemBaseObject);
    // Constructor defaults, checked before the test changes any field.
    EXPECT_EQ(bundle.GetHideFlags(), 4u);
    EXPECT_EQ(bundle.m_RuntimeCompatibility, 1u);
    bundle.SetName("bundle");
    bundle.m_PreloadTable = {PPtr<Object>(7), PPtr<Object>(8)};
    AssetBundleContainerEntry entry;
    entry.first = "b";
    entry.second.preloadIndex = 1;
    entry.second.preloadSize = 1;
    entry.second.asset = PPtr<Object>(8);
    // Filled out of order, as b, b, a, and with a repeated name, so that both the sorting and the
    // keeping of duplicates show up after the round trip.
    bundle.m_Container.entries = {entry, entry};
    AssetBundleContainerEntry entryA;
    entryA.first = "a";
    entryA.second = entry.second;
    bundle.m_Container.entries.push_back(entryA);
    bundle.m_MainAsset = entryA.second;
    AssetBundleScriptInfo script;
    script.className = "Hero";
    script.nameSpace = "Game";
    script.assemblyName = "GameScripts.dll";
    script.hash = 0x1234;
    bundle.m_ScriptCompatibility.push_back(script);
    bundle.m_ClassCompatibility = {{1, 0xABCD}};
    bundle.m_RuntimeCompatibility = 1;

    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToMemory(bundle, bytes, 0);
    AssetBundle read(kMemBaseObject);
    // The constructor already sets 1, the same value that was written. Starting from 7 proves that
    // the 1 found at the end came from the bytes.
    read.m_RuntimeCompatibility = 7;
    ReadObjectFromMemory(read, bytes, 0);
    EXPECT_STREQ(read.GetName(), "bundle");
    EXPECT_EQ(read.m_PreloadTable, bundle.m_PreloadTable);
    // Sorted by name, equal names kept.
    ASSERT_EQ(read.m_Container.entries.size(), 3u);
    // With three entries, "a" in front and "b" at the back show the order changed from b, b, a to
    // a, b, b.
    EXPECT_EQ(read.m_Container.entries[0].first, "a");
    EXPECT_EQ(read.m_Container.entries[2].first, "b");
    EXPECT_EQ(read.m_MainAsset.asset.GetInstanceID(), 8);
    ASSERT_EQ(read.m_ScriptCompatibility.size(), 1u);
    EXPECT_EQ(read.m_ScriptCompatibility[0].assemblyName, "GameScripts.dll");
    EXPECT_EQ(read.m_ScriptCompatibility[0].hash, 0x1234u);
    ASSERT_EQ(read.m_ClassCompatibility.size(), 1u);
    EXPECT_EQ(read.m_ClassCompatibility[0].second, 0xABCDu);
    EXPECT_EQ(read.m_RuntimeCompatibility, 1u);

    TypeTreeNode tree;
    GenerateTypeTree(bundle, tree, 0);
    EXPECT_EQ(tree.version, 3);
    std::vector<std::string> fields;
    for (const TypeTreeNode& child : tree.children)
        fields.push_back(std::string(child.fieldName.c_str()) + " " + child.typeName.c_str());
    // The children follow the serialized order of the fields, so moving, adding or retyping a
    // field breaks this list.
    EXPECT_EQ(fields, (std::vector<std::string>{"m_Name string", "m_PreloadTable vector", "m_Container map",
                                                "m_MainAsset AssetInfo", "m_ScriptCompatibility vector",
                                                "m_ClassCompatibility vector",
                                                "m_RuntimeCompatibility unsigned int"}));
    std::vector<std::string> lines;
    // Index 2 is m_Container in the list above; a field added before it would shift this index.
    Render(*std::next(tree.children.begin(), 2), 0, lines);
    // The tree describes types, not contents: a single "data" node stands for all three entries.
    // The string key is itself an array of char, which is why a second Array sits inside "first",
    // at depth 4.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "m_Container map", " Array Array", "  size int", "  data pair", "   first string",
                         "    Array Array", "     size int", "     data char", "   second AssetInfo",
                         "    preloadIndex int", "    preloadSize int", "    asset PPtr<Object>",
                         "     m_FileID int", "     m_PathID int"}));
}

// Gives each test a freshly loaded bundle, so the tests can tell what a lookup loads from what was
// live before it.
class AssetBundleLookupTest : public BundleTest
{
protected:
    void SetUp() override
    {
        BundleTest::SetUp();
        m_Bundle = FromMemory(Archive());
        ASSERT_NE(m_Bundle, nullptr);
    }
    AssetBundle* m_Bundle = nullptr;
};

TEST_F(AssetBundleLookupTest, LoadIgnoresTheCaseOfTheName)
{
    // Every asset passes a request for the base type Object, so the lookups using it depend on the
    // name alone.
    const ScriptTypeHandle object = TestScriptType(ClassID::Object);
    EXPECT_TRUE(m_Bundle->Contains("TEXTURE"));
    EXPECT_FALSE(m_Bundle->Contains("missing"));
    Object* texture = m_Bundle->Load("TeXtUrE", object);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetInstanceID(), ID("CAB-test", kTestBundleTextureID));
    // Keys are not lowered: one stored with capitals is never found.
    EXPECT_FALSE(m_Bundle->Contains("Upper"));
    EXPECT_EQ(m_Bundle->Load("Upper", object), nullptr);
    // The name matches, but the asset is a texture; a type mismatch gives null just as an unknown
    // name does.
    EXPECT_EQ(m_Bundle->Load("texture", TestScriptType(ClassID::Material)), nullptr);
}

TEST_F(AssetBundleLookupTest, DuplicateNamesAnswerTheFirstMatchAndLoadAllGivesBoth)
{
    const int32_t texture = ID("CAB-test", kTestBundleTextureID);
    const int32_t material = ID("CAB-test", kTestBundleMaterialID);
    EXPECT_EQ(m_Bundle->Load("dup", TestScriptType(ClassID::Object))->GetInstanceID(), texture);
    // The first "dup" entry is the texture, which does not fit the requested type, so the search
    // goes on to the second one instead of giving up.
    EXPECT_EQ(m_Bundle->Load("dup", TestScriptType(ClassID::Material))->GetInstanceID(), material);
    std::vector<int32_t> all;
    // LoadAll answers per matching entry, not per distinct object, so an asset listed under
    // several names comes back several times.
    for (Object* object : m_Bundle->LoadAll(TestScriptType(ClassID::Material)))
        all.push_back(object->GetInstanceID());
    // "dup"'s material, then "material".
    EXPECT_EQ(all, (std::vector<int32_t>{material, material}));
    std::vector<int32_t> textures;
    for (Object* object : m_Bundle->LoadAll(TestScriptType(ClassID::Texture2D)))
        textures.push_back(object->GetInstanceID());
    // Three entries lead to the same texture, and the repeats are not merged.
    EXPECT_EQ(textures, (std::vector<int32_t>{texture, texture, texture}));
}

TEST_F(AssetBundleLookupTest, AGameObjectEntryAnswersForItsComponentType)
{
    // The "hero" entry refers to a game object. Asked for a component type, Load returns the
    // matching component on that game object; asked for GameObject, as further down, it returns
    // the game object itself.
    Object* component = m_Bundle->Load("hero", TestScriptType(kReferencingComponentClassID));
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->GetInstanceID(), ID("CAB-test", kTestBundleHeroComponentID));
    EXPECT_EQ(component->GetClassID(), kReferencingComponentClassID);
    Object* hero = m_Bundle->Load("hero", TestScriptType(ClassID::GameObject));
    ASSERT_NE(hero, nullptr);
    EXPECT_STREQ(hero->GetName(), "hero");
}

TEST_F(AssetBundleLookupTest, TheAssetsPreloadRangeIsLoadedBeforeItIsHandedOut)
{
    const int32_t texture = ID("CAB-test", kTestBundleTextureID);
    const int32_t heroTransform = ID("CAB-test", kTestBundleHeroTransformID);
    // Looking up an ID does not load the object, so this is a true starting state for the checks
    // that follow.
    EXPECT_FALSE(IsLive(texture));
    ASSERT_NE(m_Bundle->Load("material", TestScriptType(ClassID::Material)), nullptr);
    EXPECT_TRUE(IsLive(texture));
    // The transform belongs to hero's range, not the material's: loading one asset pulls in its
    // own range and not the whole table.
    EXPECT_FALSE(IsLive(heroTransform));
    // The main asset is the material; its range is the texture.
    Object* main = m_Bundle->GetMainAsset();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->GetInstanceID(), ID("CAB-test", kTestBundleMaterialID));
    ASSERT_NE(m_Bundle->Load("hero", TestScriptType(ClassID::GameObject)), nullptr);
    EXPECT_TRUE(IsLive(heroTransform));
    // A range that reaches past the table loads what lies inside it.
    m_Bundle->PreloadRange(3, 100);
    // Indices -5 and -4 both lie before the table, so nothing remains to load. Neither call has an
    // expectation attached; the test passes if they return.
    m_Bundle->PreloadRange(-5, 2);
}

// One row of the compatibility table: what the bundle was built with, what the running player
// offers, and what the load should log.
struct CompatibilityCase
{
    // Appended to failed expectations, to tell which row broke.
    const char* what;
    TestBundleSettings settings;
    // Script hashes of the running scripts and the player's class hash of class 28.
    std::vector<std::pair<core::string, uint32_t>> runningScripts;
    uint32_t playerTextureHash;
    // Expected log texts in order. An empty list also means the bundle must load, and a filled one
    // that it must be refused.
    std::vector<std::string> messages;
};

// The hash hook below captures nothing, so the current row's value reaches it through this
// variable. Each row overwrites it before loading.
uint32_t g_PlayerTextureHash = 0;

std::vector<CompatibilityCase> CompatibilityCases()
{
    TestBundleSettings scripts;
    // No row runs a script called "Gone", so its hash is never compared. This is why the row with
    // matching hashes passes with only "Hero" registered.
    scripts.scripts = {{"Hero", "Game", "GameScripts.dll", 0x1234}, {"Gone", "", "GameScripts.dll", 0x5}};
    TestBundleSettings classes;
    classes.classes = {{ClassID::Texture2D, 0xABCD}};
    TestBundleSettings old;
    // A bundle constructed directly starts at 1; 0 is the value the runtime check refuses.
    old.runtimeCompatibility = 0;
    const std::string scriptError =
        "The asset bundle '<unknown>' could not be loaded because it references scripts that are not "
        "compatible "
        "with the currently loaded ones. Rebuild the AssetBundle to fix this error.";
    const std::string classError =
        "The asset bundle '<unknown>' could not be loaded because it contains run-time "
        "classes of incompatible version. Rebuild the AssetBundle to fix this error.";
    const std::string runtimeError = "The asset bundle '<unknown>' could not be loaded because it is not "
                                     "compatible with this newer version of "
                                     "the Vexel runtime. Rebuild the AssetBundle to fix this error.";
    // A script or class mismatch logs two messages, first the detail and then the general refusal,
    // while an old runtime logs only the refusal. Hashes are printed as eight hex digits, so 0x99
    // appears as 00000099. A player class hash of 0 turns the comparison off: the bundle carries
    // 0xABCD and still loads.
    return {
        {"scripts whose classes are not running", scripts, {}, 0, {}},
        {"matching script hashes", scripts, {{"Hero", 0x1234}}, 0, {}},
        {"a script hash that differs",
         scripts,
         {{"Hero", 0x99}},
         0,
         {"AssetBundle loading failed because the Hero script serialization hash does not match. Supported: "
          "00000099, loading: 00001234\n",
          scriptError}},
        {"a player class hash of 0", classes, {}, 0, {}},
        {"a matching class hash", classes, {}, 0xABCD, {}},
        {"a class hash that differs",
         classes,
         {},
         0x12,
         {"AssetBundle loading failed because the Texture2D class serialization hash does not match. "
          "Supported: "
          "00000012, loading: 0000abcd\n",
          classError}},
        {"an older runtime", old, {{"Hero", 0x1234}}, 0xABCD, {runtimeError}},
    };
}

// BundleTest is already a gtest fixture, so the parameter is mixed in through WithParamInterface;
// TestWithParam would bring in a second testing::Test base.
class AssetBundleCompatibilityTest : public BundleTest, public testing::WithParamInterface<CompatibilityCase>
{
};

TEST_P(AssetBundleCompatibilityTest, ChecksScriptsClassesAndRuntime)
{
    const CompatibilityCase& test = GetParam();
    // Script hashes and the class hook must be in place before FromMemory, because the check runs
    // during the load.
    for (const auto& [name, hash] : test.runningScripts)
        SetTestScriptHash(name, hash);
    g_PlayerTextureHash = test.playerTextureHash;
    m_BuildHooks.Entries().runtimeClassHash = [](int32_t classID)
    { return classID == ClassID::Texture2D ? g_PlayerTextureHash : 0u; };
    // Started just before the load. The whole list of texts is compared below, so an unexpected
    // extra message fails the row too.
    LogCapture capture;
    AssetBundle* bundle = FromMemory(Archive("CAB-test", true, test.settings));
    EXPECT_EQ(bundle != nullptr, test.messages.empty()) << test.what;
    EXPECT_EQ(capture.Texts(), test.messages) << test.what;
    // A refused bundle leaves none of its files loaded, and the next try meets no old one.
    EXPECT_EQ(GetPersistentManager().IsFileLoaded("CAB-test"), bundle != nullptr) << test.what;
    if (bundle == nullptr)
    {
        // Passing false skips the compatibility check. The same archive then loads, which shows
        // that the check refused it and not damaged data.
        EXPECT_NE(FromMemory(Archive("CAB-test", true, test.settings), false), nullptr) << test.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, AssetBundleCompatibilityTest, testing::ValuesIn(CompatibilityCases()));

// When the archive holds no AssetBundle object, the loader supplies an empty one. Its runtime
// compatibility is 0, so the normal load refuses it, and only a load with the check off lets the
// test look at it.
TEST_F(BundleTest, ABundleWithoutItsObjectGetsAnEmptyOneThatFailsTheCheck)
{
    TestBundleSettings none;
    none.withBundleObject = false;
    LogCapture capture;
    EXPECT_EQ(FromMemory(Archive("CAB-test", true, none)), nullptr);
    EXPECT_TRUE(
        capture.Has("The asset bundle '<unknown>' could not be loaded because it is not compatible with this "
                    "newer version of the Vexel runtime. Rebuild the AssetBundle to fix this error."));
    AssetBundle* unchecked = FromMemory(Archive("CAB-test", true, none), false);
    ASSERT_NE(unchecked, nullptr);
    EXPECT_EQ(unchecked->m_RuntimeCompatibility, 0u);
    EXPECT_TRUE(unchecked->m_Container.entries.empty());
    // The object was not read from the file, and its instance ID is negative.
    EXPECT_LT(unchecked->GetInstanceID(), 0);
}

TEST_F(BundleTest, TheBundleObjectMayLieAtLocalIDTwo)
{
    TestBundleSettings second;
    second.bundleLocalID = 2;
    AssetBundle* bundle = FromMemory(Archive("CAB-test", true, second));
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->GetInstanceID(), ID("CAB-test", 2));
    // Finding "hero" proves that the stored object was read, since the empty substitute of the
    // previous test would have no entries.
    EXPECT_TRUE(bundle->Contains("hero"));
}
} // namespace

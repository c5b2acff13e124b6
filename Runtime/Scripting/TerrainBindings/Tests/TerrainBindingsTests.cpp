// The terrain script API called from scripts: terrain data made by scripts, the prototype
// records both ways, trees, wind zones. Each test starts the object model with the terrain
// module and the managed runtime in a process of its own; the fixture's texts are compared
// case by case.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Interfaces/ITerrainManager.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Named/NamedClasses.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/OneTestPerProcess.h"
#include "Runtime/Graphics/Camera/SceneLightingClasses.h"
#include "Runtime/Graphics/Camera/WindZone.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderAssetClasses.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Testing/FixtureCases.h"
#include "Runtime/Mono/Testing/ScriptHostStartup.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"
#include "Runtime/Scripting/TerrainBindings/TerrainBindings.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainInstance.h"
#include "Runtime/Terrain/TerrainModule.h"
#include "Runtime/Terrain/Tree.h"

namespace
{
// SetUp passes these rows and the bindings below to StartScriptHost. A test that creates a
// component or asset of another module needs that module's row here before the class can be used.
constexpr const EngineSubsystem* kRows[] = {
    &kTerrainSubsystem,        &kMeshesSubsystem,           &kSceneLightingSubsystem,
    &kPhysicsSubsystem,        &kShaderAssetsSubsystem,     &kNamedObjectsSubsystem,
    &kPlayerManagersSubsystem, &kScriptingRuntimeSubsystem, &kScriptClassesSubsystem};

constexpr void (*const kBindings[])() = {&AddCoreScriptBindings, &AddTerrainScriptBindings};

// One line of a fixture's report. ExpectCases joins the two parts with a colon and a space, so
// {"alphamapLayers", "5"} matches only the exact text "alphamapLayers: 5".
struct TextCase
{
    const char* name;
    const char* expected;
};

// Starts the script host for each test and carries calls into the two fixture classes. A test
// usually compares the texts a fixture returns, then reads the native objects the script left
// behind, so both sides of a binding are checked.
class TerrainBindingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test calls into a host
        // that did not start.
        ASSERT_TRUE(StartScriptHost({.rows = kRows,
                                     .frameManagers = false,
                                     .bindings = kBindings,
                                     .dataFolder = VEXEL_BINDING_TEST_DATA}));
        // The host is started with frameManagers off, so the time manager is made by hand. It is
        // reset before it goes into the context slot, so that nobody finds it there without its
        // defaults.
        Object* time = CreateObjectOfClass(ClassID::TimeManager, 0, kMemBaseObject, kCreateObjectDefault);
        time->Reset();
        SetManagerPtrInContext(kTimeManagerIndex, time);
    }

    static ScriptingClassPtr Fixtures()
    {
        ScriptingClassPtr klass = GetMonoManager().FindClass("TerrainBindingTests", "TerrainFixtures");
        // EXPECT rather than ASSERT, because gtest's fatal assertions return without a value and
        // so compile only in void functions. The same holds for the other helpers that return
        // something.
        EXPECT_NE(klass, nullptr);
        return klass;
    }
    // Runs a static method of TerrainFixtures and turns the string array it returns into native
    // texts. The arguments are passed by position, so their order must be that of the script
    // method's parameters.
    static std::vector<std::string> Call(const char* method, std::vector<void*> arguments = {})
    {
        // A method without parameters gets a null argument array, since data() of an empty vector
        // may or may not be null.
        return FixtureTexts(reinterpret_cast<ScriptingArrayPtr>(CallStaticMethod(
            Fixtures(), "TerrainFixtures", method, arguments.empty() ? nullptr : arguments.data())));
    }
    // Does the same as Call for the second fixture class, whose methods take no arguments.
    static std::vector<std::string> CallComponent(const char* method)
    {
        ScriptingClassPtr klass =
            GetMonoManager().FindClass("TerrainBindingTests", "TerrainComponentFixtures");
        EXPECT_NE(klass, nullptr);
        return FixtureTexts(reinterpret_cast<ScriptingArrayPtr>(
            CallStaticMethod(klass, "TerrainComponentFixtures", method, nullptr)));
    }
    // The asset the last fixture made.
    static TerrainData& Made()
    {
        // The native object is reached through the script object that the fixture hands back, so
        // Made must follow a Call that created an asset in the same test.
        TerrainData* data = ScriptingObjectToNative<TerrainData>(
            CallStaticMethod(Fixtures(), "TerrainFixtures", "Made", nullptr));
        EXPECT_NE(data, nullptr);
        return *data;
    }
    // Compares in order, so a case added to a fixture must be added at the same place in the
    // test's list.
    static void ExpectCases(const std::vector<TextCase>& cases, const std::vector<std::string>& texts)
    {
        // The counts are checked first because the loop indexes texts by the number of cases. The
        // fatal failure leaves only this helper, and the calling test still goes on to its native
        // checks.
        ASSERT_EQ(cases.size(), texts.size());
        for (size_t i = 0; i < cases.size(); ++i)
            EXPECT_EQ(std::string(cases[i].name) + ": " + cases[i].expected, texts[i]) << "case " << i;
    }

    // Builds the native objects of WindZonesAndTrees. As a fixture member it is constructed before
    // SetUp runs, so the host is not yet started at that point.
    SceneBuilder scene;
};

TEST_F(TerrainBindingTest, HeightsFromScripts)
{
    // The 33 samples along an edge span 32 cells, so a size of 64 gives a scale of 64 / 32 = 2 on
    // x and z, while y keeps the full height of 10. A read of full width from x = 1 would need 34
    // samples and is refused.
    ExpectCases(
        {
            {"new heightmapResolution", "33"},
            {"new alphamapLayers", "0"},
            {"new detailResolution", "0"},
            {"size", "(64, 10, 64)"},
            {"heightmapScale", "(2, 10, 2)"},
            {"heights round trip within 1/32766", "True"},
            {"GetHeight(2, 3) is height times scale", "True"},
            {"GetHeights(0, 0, w, h)", "33x33"},
            {"GetHeights(1, 0, w, 1)",
             "ArgumentException Trying to access out-of-bounds terrain height information."},
            {"GetHeights with a negative width",
             "ArgumentException Trying to access out-of-bounds terrain height information."},
            {"SetHeights past the edge",
             "ArgumentException X or Y base out of bounds. Setting up to 35x1 while map size is 33x33"},
            {"SetHeights null", "NullReferenceException"},
        },
        Call("Heights"));
    // The script's block is the native heightmap's.
    const Heightmap& map = Made().GetHeightmap();
    // Reads 3 by 2 samples from base (1, 2), row by row. The expected values run from 1/8 to 6/8,
    // so swapped rows and columns would show up, and the tolerance is the one the script's own
    // round trip is held to.
    float native[6] = {};
    map.GetHeights(1, 2, 3, 2, native);
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(native[i], float(i + 1) / 8.0f, 1.0f / 32766.0f) << i;
}

TEST_F(TerrainBindingTest, SplatLayersFromScripts)
{
    // Script arrays are indexed by row first: a block 2 wide and 1 high with 5 layers comes back
    // as 1x2x5. The resolution of 5000 reads back as the limit of 2048.
    ExpectCases(
        {
            {"alphamapLayers", "5"},
            {"alphamapTextures", "2 SplatAlpha 0 SplatAlpha 1"},
            {"alphamap width, height, resolution", "16 16 16"},
            {"tileSize back", "3 4"},
            {"GetAlphamaps(0, 0, 2, 1)", "1x2x5 1 0"},
            {"GetAlphamaps(-1, 0, 1, 1)", "ArgumentException Invalid argument for GetAlphaMaps"},
            {"SetAlphamaps with 4 layers", "ArgumentException"},
            {"alpha block round trip within 1/255", "True"},
            {"baseMapResolution 5000", "2048"},
        },
        Call("Splats"));
    SplatDatabase& splats = Made().GetSplatDatabase();
    // The second prototype holds the y part of the "3 4" that the script read back, so the value
    // was stored natively and not only kept in the script's record.
    EXPECT_EQ(splats.GetSplatPrototypes()[1].tileSize.y, 4.0f);
    // The new base-map resolution rebuilt the base map after the painted block.
    EXPECT_FALSE(splats.IsBasemapDirty());
    // The texture itself has the limited width, not just the number that the property returns.
    EXPECT_EQ(splats.GetBasemap()->GetDataWidth(), 2048);
}

TEST_F(TerrainBindingTest, DetailLayersFromScripts)
{
    LogCapture log;
    ExpectCases(
        {
            {"detail width, height, resolution", "32 32 32"},
            {"detailPrototypes back", "2 3 VertexLit 0.1"},
            {"cells at 255", "100"},
            {"GetSupportedLayers", "[1]"},
            {"GetSupportedLayers outside", "[]"},
            {"waving grass", "(0.25, 0.5, 0.75, 1) 3 0.5"},
        },
        Call("Details"));
    // A round trip through scripts keeps the values and resets the light-map factor.
    TerrainData& data = Made();
    // The three values are set natively so that the fixture's records must come from the getter.
    // The fixture then reports noiseSpread and bendFactor as 10 and 1, which shows the getter
    // filled them in.
    DetailDatabase& details = data.GetDetailDatabase();
    details.GetDetailPrototypes()[0].lightmapFactor = 5.0f;
    details.GetDetailPrototypes()[0].noiseSpread = 10.0f;
    details.GetDetailPrototypes()[0].bendFactor = 1.0f;
    ScriptingObjectPtr wrapper = Scripting::GetManagedWrapper(&data);
    ExpectCases({{"getter-made noiseSpread, bendFactor", "10 1"}}, Call("RoundTripDetails", {wrapper}));
    // The factor was 5 before the round trip. Reading 1 here proves that the setter really wrote
    // the records back, while the width and render mode below show that it kept the other values.
    EXPECT_EQ(details.GetDetailPrototypes()[0].lightmapFactor, 1.0f);
    EXPECT_EQ(details.GetDetailPrototypes()[0].minWidth, 3.0f);
    EXPECT_EQ(details.GetDetailPrototypes()[0].renderMode, 1);
}

TEST_F(TerrainBindingTest, TreesFromScripts)
{
    ExpectCases(
        {
            {"treeInstances = null", "NullReferenceException (null)"},
            {"treePrototypes back", "1 0.5"},
            // Validation clamps the position and drops the tree of an unknown prototype.
            {"treeInstances back", "1 (0.25, 0, 1) 2"},
        },
        Call("Trees"));
    // Index 0 is the one tree that validation kept, as the count in the last case above shows.
    const TreeInstance& tree = Made().GetTreeDatabase().GetInstances()[0];
    // From the lowest byte up this is 255, 0, 127, 255. It is the same colour that
    // PrototypeRecordDefaults reads as (1, 0, 0.4980392, 1), since 127 / 255 is 0.4980392.
    EXPECT_EQ(tree.color.rgba, 0xFF7F00FFu);
}

TEST_F(TerrainBindingTest, PrototypeRecordDefaults)
{
    // Colour channels are limited to 0 to 1 and stored as bytes: 2 becomes 1, -1 becomes 0, and
    // 0.5 becomes 127 of 255, because 127.5 is cut and not rounded up. The marshalled size of
    // TreeInstance is pinned at 36 bytes, so a field added to the script struct fails here.
    ExpectCases(
        {
            {"TreePrototype", "True 0"},
            {"DetailPrototype colours",
             "(0.2627451, 0.9764706, 0.1647059, 1) (0.8039216, 0.7372549, 0.1019608, 1)"},
            {"DetailPrototype sizes", "1 2 1 2 0.1 0.1"},
            {"DetailPrototype mode", "2 False"},
            {"renderMode 7", "7"},
            {"raw 5", "True"},
            {"true stores", "1"},
            {"SplatPrototype", "True 15 15 0"},
            {"TreeInstance default", "(0, 0, 0) 0 (0, 0, 0, 0)"},
            {"color (2, -1, 0.5, 1)", "(1, 0, 0.4980392, 1) True"},
            {"lightmapColor NaN", "0"},
            {"Marshal.SizeOf(TreeInstance)", "36"},
        },
        Call("Prototypes"));
}

TEST_F(TerrainBindingTest, WindZonesAndTrees)
{
    GameObject& object = scene.CreateGameObject("wind");
    WindZone& zone = scene.AddComponent<WindZone>(object, ClassID::WindZone);
    Tree& tree = scene.AddComponent<Tree>(object, ClassID::Tree);
    // The wrappers are fetched while the components are alive and used again after their deletion.
    // The second call therefore gets the very script objects whose native side is gone.
    std::vector<void*> arguments = {Scripting::GetManagedWrapper(&zone), Scripting::GetManagedWrapper(&tree)};
    ExpectCases(
        {
            {"WindZone defaults", "0 20 1 1 0.5 0.01"},
            {"WindZone set", "1 -4 2.5 0 7 0.25"},
            {"Tree.data", "True"},
            {"Tree.data after set", "True"},
        },
        Call("Components", arguments));
    // A negative radius arrives unchanged, because the binding passes values on without limiting
    // them.
    EXPECT_EQ(zone.GetRadius(), -4.0f);
    EXPECT_EQ(zone.GetWindPulseFrequency(), 0.25f);
    // Only the native components go away here; the script wrappers in the argument list remain.
    // Reads and writes through them must raise instead of reaching freed memory.
    DeleteObject(&zone);
    DeleteObject(&tree);
    ExpectCases(
        {
            {"WindZone.radius", "NullReferenceException"},
            {"WindZone.mode =", "NullReferenceException"},
            {"Tree.data", "NullReferenceException"},
            {"Tree.data =", "NullReferenceException"},
        },
        Call("DestroyedComponents", arguments));
}

TEST_F(TerrainBindingTest, TerrainComponentSettings)
{
    // The script reads back the density of 1.5 and the light-map size of 512 that it set, while
    // the instance below holds 1 and 1024. The component's values and those of the instance are
    // thus separate and both need checking.
    ExpectCases(
        {
            {"defaults", "5000 50 5 50 80 1 5 1000 0 True -1 1024 True True"},
            {"editorRenderFlags", "7"},
            {"detailObjectDensity = 1.5", "1.5"},
            {"ShiftLightmapIndex(3)", "2"},
            {"lightmapSize = 512, twice", "512 512"},
            {"set back", "2 False"},
            {"SampleHeight at y 100", "5"},
            {"GetPosition", "100"},
            {"terrainData back", "True"},
            {"AddTreeInstance, prototypes 0 and 3", "1"},
            {"RemoveTrees", "1 0"},
            {"the rest", "1 True False False"},
        },
        CallComponent("Settings"));
    // The instance holds the limited density and its own light-map size.
    TerrainInstance* instance = GetITerrainManager()->GetActiveTerrain();
    // Fatal, because the lines below dereference the instance.
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->GetDetailObjectDensity(), 1.0f);
    EXPECT_EQ(instance->GetLightmapSize(), 1024);
    EXPECT_EQ(instance->GetLightmapIndex(), 2);
    // This and the shadow flag below are the native side of the "set back" case, "2 False".
    EXPECT_EQ(instance->GetHeightmapMaximumLOD(), 2);
    EXPECT_FALSE(instance->GetCastShadows());
    EXPECT_EQ(instance->GetGameObject()->GetName(), std::string("settings"));
    // The tree changes reached the component by message and wait for the next cull.
    EXPECT_EQ(instance->GetDirtyFlags(), kTerrainChangedTreeInstances);
}

TEST_F(TerrainBindingTest, TerrainComponentLifecycle)
{
    // Each case starts from the state the one before it left, so the order cannot be changed
    // freely. Disabling "late", for example, turns the list "Terrain kept late" into "Terrain
    // kept".
    ExpectCases(
        {
            // isStatic first: the player keeps no static flag, so the mark reads false.
            {"CreateTerrainGameObject", "False True True True"},
            {"activeTerrain", "True"},
            {"activeTerrains", "Terrain late plain kept"},
            {"users late, kept", "False True"},
            {"after ReconnectTerrainData", "Terrain kept late True"},
            {"late disabled", "Terrain kept False"},
            {"plain destroyed", "Terrain kept"},
            {"destroyed treeDistance", "NullReferenceException"},
            {"never enabled", "True"},
            {"OnDestroy", "True Terrain kept"},
        },
        CallComponent("Lifecycle"));
    // The two are "Terrain" and "kept" from the last case; the native manager must agree with the
    // list the script saw.
    EXPECT_EQ(GetITerrainManager()->GetActiveTerrains().size(), 2u);
}

TEST_F(TerrainBindingTest, DestroyedAssetsRaise)
{
    // The first number falls when a call on a destroyed asset does not raise, and the second
    // changes when the fixture tries more or fewer calls. A call added to the fixture therefore
    // needs a new text here.
    ExpectCases({{"raised", "48 of 48"}}, Call("Destroyed"));
}
} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // The environment must be added before RUN_ALL_TESTS. gtest takes ownership of it, so it is
    // not deleted here.
    testing::AddGlobalTestEnvironment(new OneTestPerProcess);
    return RUN_ALL_TESTS();
}

// The render and lightmap settings', the light probes', the geometry utility's and the
// occlusion area's and portal's script bindings called from scripts, and the classes whose
// calls convert `this` given a dead one. Each test starts the object model with the lighting,
// occlusion, texture and procedural classes and the managed runtime in a process of its own,
// on a null device, with the level's two lighting managers made by the test.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/OneTestPerProcess.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Camera/GraphicsClasses.h"
#include "Runtime/Graphics/Camera/LightProbes.h"
#include "Runtime/Graphics/Camera/LightmapSettings.h"
#include "Runtime/Graphics/Camera/OcclusionArea.h"
#include "Runtime/Graphics/Camera/OcclusionPortal.h"
#include "Runtime/Graphics/Camera/RenderPaths/RenderPathsClasses.h"
#include "Runtime/Graphics/Camera/RenderSettings.h"
#include "Runtime/Graphics/Camera/SceneLightingClasses.h"
#include "Runtime/Graphics/Scene/GraphicsSceneClasses.h"
#include "Runtime/Graphics/Scene/RendererScene.h"
#include "Runtime/Graphics/Scene/SceneSettings.h"
#include "Runtime/Graphics/Scene/Testing/TestOcclusionKit.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderAssetClasses.h"
#include "Runtime/Graphics/Textures/Substance/SubstanceClasses.h"
#include "Runtime/Graphics/Textures/Substance/Testing/ProceduralTestObjects.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"
#include "Runtime/Scripting/GraphicsBindings/Tests/InternalCallCount.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"

namespace
{
// Calls script fixtures over the settings, light probe, geometry and occlusion bindings, then
// checks the returned text against the native objects behind them. The set-up installs a null
// device, starts the object model and the runtime, and puts a render settings and a lightmap
// settings object in the manager slots through which the static script properties find them. Tests
// make further native objects, hand their managed wrappers to scripts, and in some cases destroy
// the object while keeping the wrapper. Failures raised in a script come back as the exception's
// name and message, so a refusal is compared like an ordinary result.
constexpr const EngineSubsystem* kSettingsRows[] = {
    &kGraphicsSceneSubsystem, &kCameraSubsystem,       &kRenderPathsSubsystem, &kSceneLightingSubsystem,
    &kTexturesSubsystem,      &kShaderAssetsSubsystem, &kSubstanceSubsystem,   &kScriptingRuntimeSubsystem};

// The cast isn't checked, so `classID` must name T's own class. Reset gives the object its default
// values before a test sees it. The caller gets a plain reference: a test that wants the object
// gone has to destroy it itself.
template <class T> T& MakeObject(int32_t classID)
{
    auto* object = static_cast<T*>(CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault));
    object->Reset();
    return *object;
}

class SettingsBindingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The device goes in before the object model starts. It is a member of the fixture, so it
        // outlives the test's body and the objects made there.
        SetGfxDevice(&m_Device);
        StartSceneRuntime(kSettingsRows);
        // The default material's shader is a built-in resource.
        CreateBuiltinResourceTables();
        AddGraphicsScriptBindings();
        ASSERT_TRUE(StartRuntimeWithScriptHost(VEXEL_BINDING_TEST_DATA));
        m_RenderSettings = &MakeObject<RenderSettings>(ClassID::RenderSettings);
        // Filling the slot is what connects scripts to this object; the pointer kept in the
        // fixture lets a test read the same object natively.
        SetManagerPtrInContext(kRenderSettingsIndex, m_RenderSettings);
        m_LightmapSettings = &MakeObject<LightmapSettings>(ClassID::LightmapSettings);
        SetManagerPtrInContext(kLightmapSettingsIndex, m_LightmapSettings);
    }

    // Two probes, no cells.
    static LightProbes& MakeProbes()
    {
        // The 3 in the second probe's first coefficient is a marker: a refused write must leave it
        // and an accepted one must replace it. Two probes of 9 coefficients in 3 colours make 54
        // floats, the length the coefficient tests rely on.
        auto& probes = MakeObject<LightProbes>(ClassID::LightProbes);
        dynamic_array<Vector3f> positions(kMemTempAlloc);
        positions.push_back(Vector3f(0, 0, 0));
        positions.push_back(Vector3f(1, 0, 0));
        dynamic_array<LightProbeCoefficients> coefficients(kMemTempAlloc);
        coefficients.resize_initialized(2);
        coefficients[1].sh[0] = 3.0f;
        dynamic_array<Tetrahedron> cells(kMemTempAlloc);
        probes.SetBakedData(positions, coefficients, cells, positions);
        return probes;
    }

    // MakeObject doesn't fit here, since it allocates under the base object label and stops after
    // Reset. A texture also needs its image, here 2 by 2, before PostLoad is called.
    static Texture2D& MakeTexture()
    {
        auto& texture = *static_cast<Texture2D*>(
            CreateObjectOfClass(ClassID::Texture2D, 0, kMemTexture, kCreateObjectDefault));
        texture.Reset();
        EXPECT_TRUE(texture.InitTexture(2, 2, kTexFormatRGBA32, 0, 1));
        texture.PostLoad(kPostLoadCreatedAtRunTime);
        return texture;
    }

    static std::string Call(const char* method, std::vector<void*> arguments = {})
    {
        return CallFixture("Settings", method, std::move(arguments));
    }

    // Looks the class up by name in the BindingTests namespace on each call. The result is taken
    // to be a string, so a fixture method called through here has to return text even when the
    // binding under test raises.
    static std::string CallFixture(const char* className, const char* method, std::vector<void*> arguments)
    {
        ScriptingClassPtr klass = GetMonoManager().FindClass("BindingTests", className);
        EXPECT_NE(klass, nullptr);
        auto* text = reinterpret_cast<ScriptingStringPtr>(
            CallStaticMethod(klass, className, method, arguments.data()));
        return ScriptingStringToStd(text).c_str();
    }

    // Searches the engine's own namespace, not the fixtures'. A class that isn't found counts as
    // 0, which matches none of the expected numbers and avoids handing a null class to the
    // counter.
    static int RegisteredInternalCalls(const char* className)
    {
        MonoClass* klass = GetMonoManager().FindClass("VexelEngine", className);
        EXPECT_NE(klass, nullptr) << className;
        return klass != nullptr ? CountRegisteredInternalCalls(klass) : 0;
    }

    NullGfxDevice m_Device;
    RenderSettings* m_RenderSettings = nullptr;
    LightmapSettings* m_LightmapSettings = nullptr;
};

TEST_F(SettingsBindingTest, EveryInternalCallOfTheSettingsClassesIsRegistered)
{
    // The numbers are exact, so adding or removing a registered internal call of one of these
    // classes means changing its number here too.
    EXPECT_EQ(RegisteredInternalCalls("RenderSettings"), 22);
    EXPECT_EQ(RegisteredInternalCalls("LightmapSettings"), 8);
    EXPECT_EQ(RegisteredInternalCalls("LightProbes"), 6);
    EXPECT_EQ(RegisteredInternalCalls("GeometryUtility"), 2);
    EXPECT_EQ(RegisteredInternalCalls("OcclusionArea"), 4);
    EXPECT_EQ(RegisteredInternalCalls("OcclusionPortal"), 2);
}

TEST_F(SettingsBindingTest, RenderSettingsReachTheLevelsManager)
{
    EXPECT_EQ(Call("Atmosphere"), "True 3 0.75 0.5 0.25 7");
    // The native reads show that the values reached the manager in the context slot, and weren't
    // just echoed on the script side. 0.5 has an exact float form, so plain equality is enough.
    EXPECT_TRUE(m_RenderSettings->GetUseFog());
    EXPECT_EQ(m_RenderSettings->GetAmbientLight().r, 0.5f);

    Material& material = *Material::CreateMaterial(nullptr, 0);
    EXPECT_EQ(Call("Skybox", {Scripting::GetManagedWrapper(&material)}), "True");
    // The settings keep the material as an instance ID, and assigning null from a script stores 0.
    EXPECT_EQ(m_RenderSettings->GetSkyboxMaterial(), material.GetInstanceID());
    EXPECT_EQ(Call("Skybox", {nullptr}), "null");
    EXPECT_EQ(m_RenderSettings->GetSkyboxMaterial(), 0);
}

TEST_F(SettingsBindingTest, LightmapsModeOutsideTheFourModesIsRefusedAndTheColourSpaceIsReadOnly)
{
    // -1 and 4 lie just outside the accepted range of 0 to 3. They are tried first, while the mode
    // is still the one the set-up left, because the accepted rows change it.
    const struct
    {
        int32_t mode;
        const char* expected;
    } cases[] = {{-1, "ArgumentException 'Invalid value for lightmapsmode' 1"},
                 {4, "ArgumentException 'Invalid value for lightmapsmode' 1"},
                 {3, "ok 3"},
                 {0, "ok 0"}};
    for (const auto& c : cases)
    {
        int32_t mode = c.mode;
        EXPECT_EQ(Call("SetLightmapsMode", {&mode}), c.expected) << c.mode;
    }
    EXPECT_EQ(Call("BakedColorSpace"), "True");
    // The native value is checked as well, because it must still be 0 after the script has run.
    EXPECT_EQ(m_LightmapSettings->GetBakedColorSpace(), 0);
}

TEST_F(SettingsBindingTest, LightProbesOfTheSettingsAreStoredByInstanceID)
{
    LightProbes& probes = MakeProbes();
    EXPECT_EQ(Call("SetLightProbes", {Scripting::GetManagedWrapper(&probes)}), "2");
    // The getter resolves the stored ID back to an object, so comparing addresses proves that it
    // is this very object and not a copy. The "2" from the script matches the two probes made
    // above.
    EXPECT_EQ(m_LightmapSettings->GetLightProbes(), &probes);
    EXPECT_EQ(Call("SetLightProbes", {nullptr}), "null");
    EXPECT_EQ(m_LightmapSettings->GetLightProbes(), nullptr);
}

TEST_F(SettingsBindingTest, LightmapsReadBackAsTheSameWrappers)
{
    Texture2D& texture = MakeTexture();
    EXPECT_EQ(Call("Lightmaps", {Scripting::GetManagedWrapper(&texture)}), "2 True True True True True");
    // This check has to stop the test when it fails, since the next lines index both entries. The
    // second entry has no texture and so holds ID 0.
    ASSERT_EQ(m_LightmapSettings->GetLightmaps().size(), 2u);
    EXPECT_EQ(m_LightmapSettings->GetLightmaps()[0].m_Lightmap.GetInstanceID(), texture.GetInstanceID());
    EXPECT_EQ(m_LightmapSettings->GetLightmaps()[1].m_Lightmap.GetInstanceID(), 0);
}

TEST_F(SettingsBindingTest, ANullLightmapEntryIsRefusedWithTheListUnchanged)
{
    Texture2D& texture = MakeTexture();
    // Puts a known list of two in place first; without it, an unchanged list couldn't be told from
    // an empty one.
    ASSERT_EQ(Call("Lightmaps", {Scripting::GetManagedWrapper(&texture)}), "2 True True True True True");
    EXPECT_EQ(Call("LightmapsWithANull"), "NullReferenceException '(null)' 2");
    // The first entry still names the texture, so the null was noticed before the stored list was
    // touched.
    EXPECT_EQ(m_LightmapSettings->GetLightmaps()[0].m_Lightmap.GetInstanceID(), texture.GetInstanceID());
}

TEST_F(SettingsBindingTest, ProbeCallsCheckTheArrayBeforeThisAndTheirLengths)
{
    LightProbes& probes = MakeProbes();
    ScriptingObjectPtr wrapper = Scripting::GetManagedWrapper(&probes);
    LightProbes& gone = MakeProbes();
    // The wrapper is taken while the object is alive and kept after its destruction, which gives
    // the script a `this` that is not null but has no native object behind it.
    ScriptingObjectPtr dead = Scripting::GetManagedWrapper(&gone);
    DestroyObjectChecked(&gone);
    // The dead rows show the order of the checks. With 26 floats, one short of 9 * 3 = 27, the
    // length is refused even for a dead `this`; with 27 that check passes and the dead `this`
    // raises instead.
    const struct
    {
        bool live;
        int32_t length;
        const char* expected;
    } interpolations[] = {
        {false, 26, "ArgumentException 'Coefficients array must have 9*3 elements' 9"},
        {false, 27, "NullReferenceException '' 9"},
        {true, 26, "ArgumentException 'Coefficients array must have 9*3 elements' 9"},
        // Without cells the look-up answers zero.
        {true, 27, "ok 0"},
    };
    for (const auto& c : interpolations)
    {
        int32_t length = c.length;
        EXPECT_EQ(Call("Interpolate", {c.live ? wrapper : dead, &length}), c.expected)
            << c.live << " " << c.length;
    }

    // The length must match exactly: 27 would do for one probe, and 55 is one more than the 2 * 9
    // * 3 = 54 needed, yet both are refused just as an empty array is.
    for (int32_t length : {0, 27, 55})
        EXPECT_EQ(Call("SetCoefficients", {wrapper, &length}),
                  "ArgumentException 'Coefficients array must have probeCount*9*3 elements' 54")
            << length;
    // Still the marker from MakeProbes, so the three refusals wrote nothing. The call with 54
    // floats then overwrites it with 0.
    EXPECT_EQ(probes.GetCoefficients()[1].sh[0], 3.0f);
    int32_t exact = 54;
    EXPECT_EQ(Call("SetCoefficients", {wrapper, &exact}), "ok 54");
    EXPECT_EQ(probes.GetCoefficients()[1].sh[0], 0.0f);

    EXPECT_EQ(Call("ProbeCounts", {wrapper}), "ok 4");
    // Destroyed last, because the checks above read the native object. The same wrapper that has
    // just worked now raises.
    DestroyObjectChecked(&probes);
    EXPECT_EQ(Call("ProbeCounts", {wrapper}), "NullReferenceException '' 0");
}

TEST_F(SettingsBindingTest, FrustumPlanesAreTheSixNormalizedPlanesOfTheMatrix)
{
    // Read as a normal and a distance, the planes enclose the cube from -1 to 1 on each axis with
    // the normals pointing inwards: (1 0 0 1) keeps x at -1 or more, and (-1 0 0 1) keeps it at 1
    // or less.
    EXPECT_EQ(Call("FrustumPlanes"), "6 (1 0 0 1) (-1 0 0 1) (0 1 0 1) (0 -1 0 1) (0 0 1 1) (0 0 -1 1)");
}

TEST_F(SettingsBindingTest, ABoxIsTestedAgainstAtMostTheFirst32Planes)
{
    // `rejecting` is the index of a plane that shuts the box out, or -1 for none. Of 40 planes,
    // index 31 is the last one looked at, so it rejects, while index 35 is passed over and the box
    // is accepted. With no planes nothing can reject, so the answer is True.
    const struct
    {
        int32_t count;
        int32_t rejecting;
        float z;
        const char* expected;
    } cases[] = {
        {6, -1, 0.0f, "True"},  {6, -1, -5.0f, "False"}, {7, 6, 0.0f, "False"},
        {40, 35, 0.0f, "True"}, {40, 31, 0.0f, "False"}, {0, -1, 0.0f, "True"},
    };
    for (const auto& c : cases)
    {
        int32_t count = c.count;
        int32_t rejecting = c.rejecting;
        float z = c.z;
        EXPECT_EQ(Call("TestBox", {&count, &rejecting, &z}), c.expected) << c.count << " " << c.rejecting;
    }
}

TEST_F(SettingsBindingTest, ExtractingIntoAShortArrayIsRefusedWithNothingWritten)
{
    // The length is checked before the first plane is written, so a refused array keeps its
    // contents.
    EXPECT_EQ(Call("ExtractIntoShortArray"),
              "ArgumentException 'Planes array must have at least 6 elements' 0 4 0");
}

TEST_F(SettingsBindingTest, AnOcclusionAreasBoxIsStoredAsItIs)
{
    SceneBuilder scene;
    auto& area = scene.AddComponent<OcclusionArea>(scene.CreateGameObject("Area"), ClassID::OcclusionArea);
    EXPECT_EQ(CallFixture("Occlusion", "Area", {Scripting::GetManagedWrapper(&area)}), "1 | 1,2,3 -4,0,5");
    EXPECT_EQ(area.GetCenter(), Vector3f(1, 2, 3));
    // The negative and the zero side come through unchanged: the size is neither clamped nor made
    // positive.
    EXPECT_EQ(area.GetSize(), Vector3f(-4, 0, 5));
}

// A level whose occlusion data has one gate, the portal's: the flag a script sets reaches the
// gate the occlusion queries read.
TEST_F(SettingsBindingTest, ThePortalFlagAScriptSetsReachesItsGate)
{
    TestOcclusionKit kit;
    // The kit is a local of this test, so it has to be taken out again before the test returns.
    SetOcclusionKit(&kit);
    SceneBuilder scene;
    auto& portal =
        scene.AddComponent<OcclusionPortal>(scene.CreateGameObject("Door"), ClassID::OcclusionPortal);
    TestOcclusionData data;
    data.gateUserIDs.push_back(0);
    TestOcclusionData::Cell cell;
    cell.bounds = MinMaxAABB(Vector3f(-10, -10, -10), Vector3f(10, 10, 10));
    data.cells.push_back(cell);
    auto* settings = static_cast<SceneSettings*>(
        CreateObjectOfClass(ClassID::SceneSettings, 0, kMemBaseObject, kCreateObjectDefault));
    // The settings get their occlusion data by being read from serialized bytes, with the portal's
    // instance ID as the only entry in the portal list.
    ReadObjectFromMemory(*settings, SceneSettingsBytes(data.ToBytes(), {}, {portal.GetInstanceID()}),
                         kNoTransferInstructionFlags);
    SetManagerPtrInContext(kSceneSettingsIndex, settings);
    settings->PostLoad(kPostLoadLoadedOnDemand);
    RendererScene& rendererScene = *GetRendererScene();
    // The rebuild has to run before the checks below, as it is what gives the portal its gate
    // index.
    rendererScene.RebuildOcclusionIfRequested();
    ASSERT_EQ(portal.GetGateIndex(), 0);
    // The gate must start open, or closing it from the script would prove nothing.
    ASSERT_TRUE(rendererScene.IsGateOpen(0));

    bool open = false;
    EXPECT_EQ(CallFixture("Occlusion", "SetOpen", {Scripting::GetManagedWrapper(&portal), &open}), "False");
    EXPECT_FALSE(rendererScene.IsGateOpen(0));
    open = true;
    EXPECT_EQ(CallFixture("Occlusion", "SetOpen", {Scripting::GetManagedWrapper(&portal), &open}), "True");
    EXPECT_TRUE(rendererScene.IsGateOpen(0));

    // The slot is cleared before the settings are deleted, so the context never holds a dangling
    // pointer. The scene then rebuilds without them while the kit is still installed, and the kit
    // goes last.
    SetManagerPtrInContext(kSceneSettingsIndex, nullptr);
    DeleteObject(settings);
    rendererScene.RebuildOcclusionIfRequested();
    SetOcclusionKit(nullptr);
}

// `this` that names no live object of the class: a null reference (which the runtime refuses
// before the engine is reached, as for any instance member) or a destroyed object.
TEST_F(SettingsBindingTest, ANullOrDestroyedThisRaisesANullReference)
{
    SceneBuilder scene;
    auto& area = scene.AddComponent<OcclusionArea>(scene.CreateGameObject("Area"), ClassID::OcclusionArea);
    auto& portal =
        scene.AddComponent<OcclusionPortal>(scene.CreateGameObject("Door"), ClassID::OcclusionPortal);
    ProceduralMaterial* material = NewTestMaterial(NewTestArchive("graph g\n"), "g", {{0x10, 1}}, {});
    // The order here must match `classes` below, because the loop pairs a wrapper with a class
    // name by index.
    Object* const objects[] = {&area, &portal, &MakeProbes(), material, OutputTextureOf(*material)};
    std::vector<ScriptingObjectPtr> dead;
    // All wrappers are collected before anything is destroyed, since they can only be taken from
    // live objects.
    for (Object* object : objects)
        dead.push_back(Scripting::GetManagedWrapper(object));
    // The area and the portal are components and go with their game objects; the other three are
    // destroyed directly.
    DestroyObjectChecked(&area.GetGameObject());
    DestroyObjectChecked(&portal.GetGameObject());
    DestroyObjectChecked(objects[2]);
    // The material first: it tells its textures it is gone.
    DestroyObjectChecked(material);
    DestroyObjectChecked(objects[4]);

    const char* const classes[] = {"OcclusionArea", "OcclusionPortal", "LightProbes", "ProceduralMaterial",
                                   "ProceduralTexture"};
    for (size_t i = 0; i < std::size(classes); ++i)
    {
        // A managed string is a reference type, so the object pointer itself is the argument and
        // not the address of a variable, unlike the numbers and flags passed elsewhere.
        auto* className = reinterpret_cast<ScriptingObjectPtr>(NewScriptingString(classes[i]));
        EXPECT_EQ(CallFixture("ThisOfClasses", "TouchAsThis", {className, nullptr}),
                  "NullReferenceException 'Object reference not set to an instance of an object'")
            << classes[i];
        // The message tells who refused: the runtime's own check on a null reference has a text,
        // while the binding's check on a destroyed object raises with an empty one.
        EXPECT_EQ(CallFixture("ThisOfClasses", "TouchAsThis", {className, dead[i]}),
                  "NullReferenceException ''")
            << classes[i] << " destroyed";
    }
}
} // namespace

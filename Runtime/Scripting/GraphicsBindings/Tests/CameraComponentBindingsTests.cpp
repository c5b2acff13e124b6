// The script bindings of the camera's scene components called from scripts: a projector's
// frustum, layers and material, the camera's own skybox, a lens flare's values (pushed to the
// flare manager only while registered) and a LOD group's levels and fields; `this` that names
// no live component of the class. Each test starts the object model with the camera and mesh
// classes and the managed runtime in a process of its own, on a null device.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Camera/Flare.h"
#include "Runtime/Graphics/Camera/FlareManager.h"
#include "Runtime/Graphics/Camera/GraphicsClasses.h"
#include "Runtime/Graphics/Camera/LODGroup.h"
#include "Runtime/Graphics/Camera/LODGroupManager.h"
#include "Runtime/Graphics/Camera/Projector.h"
#include "Runtime/Graphics/Camera/RenderPaths/RenderPathsClasses.h"
#include "Runtime/Graphics/Camera/Skybox.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Meshes/MeshRenderer.h"
#include "Runtime/Graphics/Scene/GraphicsSceneClasses.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderAssetClasses.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"
#include "Runtime/Scripting/GraphicsBindings/Tests/InternalCallCount.h"

namespace
{
// Wider than the list of the camera's own binding tests, because these tests also create materials
// and mesh renderers.
constexpr const EngineSubsystem* kComponentRows[] = {
    &kPlayerManagersSubsystem, &kGraphicsSceneSubsystem, &kTexturesSubsystem,    &kShaderAssetsSubsystem,
    &kMeshesSubsystem,         &kCameraSubsystem,        &kRenderPathsSubsystem, &kScriptingRuntimeSubsystem};

// Members are destroyed in reverse order, so the scene and its components go before the device.
// Tests build components with Make, run a script method that sets and reads them back as one text,
// then check the native objects, which shows whether a value really crossed the binding.
class CameraComponentBindingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetGfxDevice(&m_Device);
        StartSceneRuntime(kComponentRows);
        // Made once the classes have started and before the managed runtime runs.
        CreateBuiltinResourceTables();
        AddGraphicsScriptBindings();
        ASSERT_TRUE(StartRuntimeWithScriptHost(VEXEL_BINDING_TEST_DATA));
    }

    // The script methods used here return a string, in which exceptions appear as text too, so one
    // comparison covers both values and failures. Objects are passed as wrappers, an int32_t by
    // its address.
    std::string Call(const char* method, std::vector<void*> arguments)
    {
        ScriptingClassPtr klass = GetMonoManager().FindClass("BindingTests", "CameraComponents");
        EXPECT_NE(klass, nullptr);
        auto* text = reinterpret_cast<ScriptingStringPtr>(
            CallStaticMethod(klass, "CameraComponents", method, arguments.data()));
        return ScriptingStringToStd(text).c_str();
    }
    static ScriptingObjectPtr WrapperOf(Object* object) { return Scripting::GetManagedWrapper(object); }

    // T and classID must name the same class; nothing here checks that they match. The component
    // is left in the state AddComponent gives it, without an enabling call.
    template <class T> T& Make(const char* name, int32_t classID)
    {
        GameObject& gameObject = m_Scene.CreateGameObject(name);
        return m_Scene.AddComponent<T>(gameObject, classID);
    }
    // A material belongs to no game object, so a test that needs a dead one destroys it with
    // DeleteObject.
    Material& MakeMaterial() { return *Material::CreateMaterial(nullptr, 0); }

    NullGfxDevice m_Device;
    SceneBuilder m_Scene;
};

TEST_F(CameraComponentBindingTest, EveryInternalCallIsRegistered)
{
    const struct
    {
        const char* name;
        // The exact number of registered internal calls, to be changed together with the class's
        // bindings.
        int count;
    } classes[] = {{"Projector", 16}, {"Skybox", 2}, {"LensFlare", 8}, {"LODGroup", 10}};
    for (const auto& c : classes)
    {
        MonoClass* klass = GetMonoManager().FindClass("VexelEngine", c.name);
        // A missing class ends the test here, since the count needs a class; a wrong count lets
        // the loop go on to the next class.
        ASSERT_NE(klass, nullptr) << c.name;
        EXPECT_EQ(CountRegisteredInternalCalls(klass), c.count) << c.name;
    }
}

// The projector stores a destroyed material's instance ID (it reads back null); the skybox
// stores none for a destroyed material.
TEST_F(CameraComponentBindingTest, AProjectorAndASkyboxHoldWhatTheScriptSets)
{
    Projector& projector = Make<Projector>("projector", ClassID::Projector);
    Skybox& skybox = Make<Skybox>("skybox", ClassID::Skybox);
    Material& live = MakeMaterial();
    Material& destroyed = MakeMaterial();
    // Both the wrapper and the ID are taken before DeleteObject, after which the reference may no
    // longer be used.
    ScriptingObjectPtr destroyedWrapper = WrapperOf(&destroyed);
    const int32_t destroyedID = destroyed.GetInstanceID();
    DeleteObject(&destroyed);
    EXPECT_EQ(Call("Projectors", {WrapperOf(&projector), destroyedWrapper}), "0.5 50 45 2 True 3 6 True");
    // The ID of the deleted material is kept, not replaced by 0.
    EXPECT_EQ(projector.GetMaterial(), destroyedID);
    EXPECT_EQ(projector.GetIgnoreLayers(), 6u);
    EXPECT_EQ(Call("Skyboxes", {WrapperOf(&skybox), WrapperOf(&live), destroyedWrapper}), "True");
    // The skybox ends with no material although a live one was passed in the same call, because
    // the destroyed one is stored as 0.
    EXPECT_EQ(skybox.GetMaterial(), 0);
}

// A flare outside the manager only stores its values; a registered one updates its slot.
TEST_F(CameraComponentBindingTest, ALensFlaresValuesReachTheManagerOnlyWhileRegistered)
{
    ASSERT_NE(GetFlareManager(), nullptr);
    LensFlare& unregistered = Make<LensFlare>("unregistered", ClassID::LensFlare);
    // Disabling takes the flare out of the manager, which the slot of -1 confirms.
    unregistered.SetEnabled(false);
    ASSERT_EQ(unregistered.GetSlot(), -1);
    const size_t slots = GetFlareManager()->GetEntries().size();
    // The text equals the registered flare's below, because the values are read back from the
    // component and need no slot.
    EXPECT_EQ(Call("Flares", {WrapperOf(&unregistered)}), "2 5 RGBA(1.000, 0.500, 0.250, 1.000)");
    EXPECT_EQ(unregistered.GetBrightness(), 2.0f);
    EXPECT_EQ(unregistered.GetSlot(), -1);
    // The entry count is unchanged, so setting values did not register the flare by the way.
    EXPECT_EQ(GetFlareManager()->GetEntries().size(), slots);

    LensFlare& registered = Make<LensFlare>("registered", ClassID::LensFlare);
    // Fatal, because the slot is cast to size_t as an index below and -1 would become a huge one.
    ASSERT_GE(registered.GetSlot(), 0);
    EXPECT_EQ(Call("Flares", {WrapperOf(&registered)}), "2 5 RGBA(1.000, 0.500, 0.250, 1.000)");
    // Looked up after the script call, so that the entry holds the values just pushed.
    const FlareEntry& entry = GetFlareManager()->GetEntries()[static_cast<size_t>(registered.GetSlot())];
    EXPECT_EQ(entry.brightness, 2.0f);
    EXPECT_EQ(entry.fadeSpeed, 5.0f);
    EXPECT_EQ(entry.color.g, 0.5f);
}

TEST_F(CameraComponentBindingTest, ADeadOrForeignThisRaisesAnEmptyNullReference)
{
    Projector& projector = Make<Projector>("projector", ClassID::Projector);
    // A live object of the wrong class, which must be refused just as a deleted one is.
    ScriptingObjectPtr foreign = WrapperOf(&MakeMaterial());
    Projector& gone = Make<Projector>("gone", ClassID::Projector);
    ScriptingObjectPtr goneWrapper = WrapperOf(&gone);
    DeleteObject(&gone);
    LogCapture log;
    const std::string raised = "NullReferenceException ''";
    // One result for each of the four receivers passed to Touch, joined with a bar.
    const std::string all = raised + "|" + raised + "|" + raised + "|" + raised;
    EXPECT_EQ(Call("Touch", {goneWrapper, goneWrapper, goneWrapper, goneWrapper}), all);
    // The last receiver gets the projector instead of the material: it is live, but again of a
    // class that the call does not accept.
    EXPECT_EQ(Call("Touch", {foreign, foreign, foreign, WrapperOf(&projector)}), all);
    EXPECT_TRUE(log.Texts().empty());
}

// Collects the group's heights from its first level on, so a test can compare them in one step; a
// group without levels gives an empty vector.
std::vector<float> Heights(LODGroup& group)
{
    std::vector<float> heights;
    for (int32_t i = 0; i < group.GetLODCount(); ++i)
        heights.push_back(group.GetLOD(i).screenRelativeHeight);
    return heights;
}

// Heights are clamped to 0..1 and must fall; a rising or equal one refuses the whole array and
// the group keeps its levels; more than 8 are clamped to 8; a null renderer is ID 0.
TEST_F(CameraComponentBindingTest, LODLevelsFromAScript)
{
    LODGroup& group = Make<LODGroup>("group", ClassID::LODGroup);
    MeshRenderer& renderer = Make<MeshRenderer>("renderer", ClassID::MeshRenderer);
    const std::string kOrder =
        "SetLODs: Attempting to set LOD where the screen relative size is greater then or "
        "equal to a higher detail LOD level.";
    const std::string kTooMany =
        "SetLODs: Attempting to set more then the maximum number of LODS (8) clamping";
    // The cases run in order on one group, and `kept` is the state after each. A refused array
    // therefore expects the levels of the case before it: "equal" keeps 0.6 and 0.3 from
    // "descending", and "both below 0" keeps 1.0 and 0.5 from "clamped". Moving a case changes
    // what its neighbours must expect.
    const struct
    {
        const char* what;
        std::vector<float> heights;
        bool null;
        std::vector<float> kept;
        std::vector<std::string> logged;
    } cases[] = {
        {"descending", {0.6f, 0.3f}, false, {0.6f, 0.3f}, {}},
        {"equal", {0.6f, 0.3f, 0.3f}, false, {0.6f, 0.3f}, {kOrder}},
        {"nine",
         {0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f},
         false,
         {0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f},
         {kTooMany}},
        {"clamped", {1.5f, 0.5f}, false, {1.0f, 0.5f}, {}},
        {"both below 0", {-0.2f, -0.5f}, false, {1.0f, 0.5f}, {kOrder}},
        {"null array", {}, true, {}, {}},
    };
    for (const auto& c : cases)
    {
        // Stays null for the null array case, which is accepted and leaves the group with no
        // levels.
        ScriptingArrayPtr heights = nullptr;
        if (!c.null)
        {
            heights = NewScriptingArray(GetMonoManager().GetCommonClasses().floatSingle, c.heights.size());
            for (size_t i = 0; i < c.heights.size(); ++i)
                *ScriptingArrayElementAddress<float>(heights, i) = c.heights[i];
        }
        // Opened for each case after its array is built, so it holds the messages of this SetLODs
        // call only.
        LogCapture log;
        // The script reports "ok" even for a refused array, as the refusal is only logged; the
        // number is the group's level count afterwards. Nine heights give "ok 8" with 0.1 dropped.
        // The heights -0.2 and -0.5 both clamp to 0, so they count as equal and the two earlier
        // levels stay.
        EXPECT_EQ(Call("SetLODs", {WrapperOf(&group), heights, WrapperOf(&renderer)}),
                  "ok " + std::to_string(c.kept.size()))
            << c.what;
        EXPECT_EQ(Heights(group), c.kept) << c.what;
        EXPECT_EQ(log.Texts(), c.logged) << c.what;
    }
    // Empties the group first, so the single level checked below can only come from the next call.
    Call("SetLODs", {WrapperOf(&group), nullptr, WrapperOf(&renderer)});
    ScriptingArrayPtr one = NewScriptingArray(GetMonoManager().GetCommonClasses().floatSingle, 1);
    *ScriptingArrayElementAddress<float>(one, 0) = 0.5f;
    Call("SetLODs", {WrapperOf(&group), one, WrapperOf(&renderer)});
    ASSERT_EQ(group.GetLODCount(), 1);
    // The script gives the level two renderers, the one passed in and a null one. The size check
    // is fatal because both elements are indexed below.
    ASSERT_EQ(group.GetLOD(0).renderers.size(), 2u);
    EXPECT_EQ(group.GetLOD(0).renderers[0].renderer.GetInstanceID(), renderer.GetInstanceID());
    EXPECT_EQ(group.GetLOD(0).renderers[1].renderer.GetInstanceID(), 0);
}

// ForceLOD(-1) ends forcing without a word, the LOD count is outside the levels; the fields
// round-trip and RecalculateBounds is the component's.
TEST_F(CameraComponentBindingTest, ForcingALevelAndTheGroupsFields)
{
    LODGroup& group = Make<LODGroup>("group", ClassID::LODGroup);
    MeshRenderer& renderer = Make<MeshRenderer>("renderer", ClassID::MeshRenderer);
    // Two falling heights are accepted as levels 0 and 1, which makes index 2 the first one
    // outside.
    ScriptingArrayPtr two = NewScriptingArray(GetMonoManager().GetCommonClasses().floatSingle, 2);
    *ScriptingArrayElementAddress<float>(two, 0) = 0.5f;
    *ScriptingArrayElementAddress<float>(two, 1) = 0.25f;
    Call("SetLODs", {WrapperOf(&group), two, WrapperOf(&renderer)});
    LogCapture log;
    // Two calls but one expected message: only index 2 is refused, and -1 adds nothing to the log.
    for (int32_t index : {-1, 2})
        Call("ForceLOD", {WrapperOf(&group), &index});
    EXPECT_EQ(log.Texts(), std::vector<std::string>{
                               "SetLODs: Attempting to force a LOD outside the number available LODs"});
    EXPECT_EQ(Call("GroupFields", {WrapperOf(&group)}), "(1.0, 2.0, 3.0) 4 False True");
    // A size of 7 stands in for a stale value, so the native recalculation has something to
    // replace and its result can serve as the reference.
    group.SetSize(7.0f);
    group.RecalculateBounds();
    const Vector3f point = group.GetLocalReferencePoint();
    const float size = group.GetSize();
    // Set to 7 again before the script call; without this the size would already match and a
    // binding that did nothing would pass.
    group.SetSize(7.0f);
    Call("RecalculateBounds", {WrapperOf(&group)});
    // Exact comparison is enough, since both sides come from the same calculation over an
    // unchanged group.
    EXPECT_EQ(group.GetSize(), size);
    EXPECT_EQ(group.GetLocalReferencePoint(), point);
}
} // namespace

// Static batching called from scripts over game objects a fixture makes: a batch of one is
// left alone, batches hold at most 64000 vertices, surplus materials are cut, objects sort by
// material and lightmap, combined meshes are named by root and number, nothing is batched
// twice, and bad arguments raise the runtime's own exceptions. Each test starts the object
// model with the mesh classes and the managed runtime in a process of its own, on a null
// device.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Named/NamedClasses.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Scene/GraphicsSceneClasses.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderAssetClasses.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"

namespace
{
// Checks static batching by comparing one answer string per scenario: the script class combines
// objects and returns what it saw as text. Native code supplies only the materials, as managed
// wrappers, and two tests also look past the text, one at the log and one at the combined meshes
// themselves. Every script call goes through Call, which needs the runtime that SetUp starts last,
// after the subsystems listed here and both sets of bindings are in place.
constexpr const EngineSubsystem* kBatchingRows[] = {&kPlayerManagersSubsystem, &kGraphicsSceneSubsystem,
                                                    &kTexturesSubsystem,       &kShaderAssetsSubsystem,
                                                    &kMeshesSubsystem,         &kNamedObjectsSubsystem,
                                                    &kScriptClassesSubsystem,  &kScriptingRuntimeSubsystem};

class StaticBatchingBindingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetGfxDevice(&m_Device);
        StartSceneRuntime(kBatchingRows);
        CreateBuiltinResourceTables();
        AddGraphicsScriptBindings();
        AddCoreScriptBindings();
        // A fatal failure in SetUp makes the test framework skip the test body, so no test calls
        // into a runtime that did not start.
        ASSERT_TRUE(StartRuntimeWithScriptHost(VEXEL_BINDING_TEST_DATA));
    }

    std::string Call(const char* method, std::vector<void*> arguments)
    {
        ScriptingClassPtr klass = GetMonoManager().FindClass("BindingTests", "StaticBatches");
        EXPECT_NE(klass, nullptr);
        // The cast holds only for script methods that return a string, so any method called
        // through here has to return one.
        auto* text = reinterpret_cast<ScriptingStringPtr>(
            CallStaticMethod(klass, "StaticBatches", method, arguments.data()));
        return ScriptingStringToStd(text).c_str();
    }
    ScriptingObjectPtr NewMaterial()
    {
        // Each call makes a new material, so a test that lists three calls passes three different
        // ones.
        return Scripting::GetManagedWrapper(Material::CreateMaterial(nullptr, 0));
    }

    NullGfxDevice m_Device;
};

TEST_F(StaticBatchingBindingTest, ABatchOfOneIsLeftAlone)
{
    EXPECT_EQ(Call("Single", {NewMaterial()}), "only:3 0");
}

TEST_F(StaticBatchingBindingTest, ABatchHoldsAtMost64000Vertices)
{
    // The limit is inclusive: the expected text has combined meshes of exactly 64000 vertices.
    EXPECT_EQ(Call("VertexLimit", {NewMaterial()}),
              "Combined Mesh (root: scene):64000 Combined Mesh (root: scene):64000 alone alone c d");
}

TEST_F(StaticBatchingBindingTest, SurplusMaterialsAreCutAndSubMeshesWithoutOneAreNotDrawn)
{
    LogCapture log;
    EXPECT_EQ(Call("MaterialsAndSubMeshes", {NewMaterial(), NewMaterial(), NewMaterial()}), "2 2 3");
    EXPECT_EQ(log.Count("Mesh has more materials (3) than subsets (2)"), 2);
}

TEST_F(StaticBatchingBindingTest, EqualMaterialsSortByLightmap)
{
    EXPECT_EQ(Call("LightmapOrder", {NewMaterial()}), "zero two");
}

TEST_F(StaticBatchingBindingTest, CombinedMeshesAreNamedByRootAndNumberAndNothingIsBatchedTwice)
{
    // The literals join into one string. For root R the first combined mesh carries no number, and
    // the next ones end in 2 and 3.
    EXPECT_EQ(Call("Names", {NewMaterial()}),
              "alone Combined Mesh (root: R)|Combined Mesh (root: R)|Combined Mesh (root: R) 2|Combined Mesh "
              "(root: "
              "R) 2|Combined Mesh (root: R) 3|Combined Mesh (root: R) 3 Combined Mesh (root: scene) False");
    int combined = 0;
    dynamic_array<Object*> meshes(kMemTempAlloc);
    FindAllDerivedObjects(ClassID::Mesh, &meshes, true);
    for (Object* object : meshes)
    {
        const Mesh& mesh = static_cast<const Mesh&>(*object);
        // Whole names are compared, so the meshes ending in 2 and 3 are passed over and just the
        // unnumbered one is counted.
        if (mesh.GetName() != core::string_view("Combined Mesh (root: R)"))
            continue;
        ++combined;
        EXPECT_TRUE(mesh.m_KeepIndices);
        EXPECT_FALSE(mesh.GetIsReadable());
    }
    // Without this count the test would also pass when no such mesh exists, since the checks in
    // the loop would never run.
    EXPECT_EQ(combined, 1);
}

TEST_F(StaticBatchingBindingTest, ANullObjectOrArrayRaisesTheRuntimesOwnException)
{
    EXPECT_EQ(
        Call("Raises", {NewMaterial()}),
        "NullReferenceException 'Object reference not set to an instance of an object'|ArgumentNullException "
        "'Value cannot be null.\nParameter name: array'");
}
} // namespace

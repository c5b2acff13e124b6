// A hit's lightmap coordinate read from scripts: placed by the tiling and offset of the hit
// collider's renderer, and left as it is without one. The graphics classes and their script
// calls are started beside the physics ones, on a null device.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Named/NamedClasses.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Meshes/MeshRenderer.h"
#include "Runtime/Graphics/Scene/GraphicsSceneClasses.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderAssetClasses.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Testing/FixtureCases.h"
#include "Runtime/Mono/Testing/ScriptHostStartup.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"
#include "Runtime/Scripting/PhysicsBindings/PhysicsBindings.h"
#include "Runtime/Scripting/ScriptClasses/ScriptComponentLookup.h"

namespace
{
// Checks how a renderer's lightmap tiling and offset turn a hit's texture coordinate into a
// lightmap coordinate. SetUp puts a null graphics device in place, starts the script host with
// graphics and physics, and adds the time and physics managers. The test then sets out boxes with
// and without a renderer and compares the texts that a managed fixture returns for them.
constexpr const EngineSubsystem* kLightmapRows[] = {&kPhysicsSubsystem,        &kNamedObjectsSubsystem,
                                                    &kPlayerManagersSubsystem, &kTexturesSubsystem,
                                                    &kShaderAssetsSubsystem,   &kGraphicsSceneSubsystem,
                                                    &kMeshesSubsystem,         &kScriptingRuntimeSubsystem};

// The cast is unchecked, so T and classID must name the same class.
template <class T> T* CreateLightmapTestManager(int32_t classID)
{
    return static_cast<T*>(CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault));
}

constexpr void (*const kLightmapBindings[])() = {&AddCoreScriptBindings, &AddGraphicsScriptBindings,
                                                 &AddPhysicsScriptBindings, &AddComponentLookupInternalCalls};

class LightmapCoordTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Set before the host starts, so that the texture, shader and graphics scene rows find a
        // device in place when they come up.
        SetGfxDevice(&device);
        ASSERT_TRUE(StartScriptHost({.rows = kLightmapRows,
                                     .frameManagers = false,
                                     .bindings = kLightmapBindings,
                                     .dataFolder = VEXEL_BINDING_TEST_DATA}));
        SetManagerPtrInContext(kTimeManagerIndex,
                               CreateLightmapTestManager<TimeManager>(ClassID::TimeManager));
        SetManagerPtrInContext(kPhysicsManagerIndex,
                               CreateLightmapTestManager<PhysicsManager>(ClassID::PhysicsManager));
    }

    // A unit box at (x, 0, 0), with a renderer of the given tiling and offset when asked.
    void AddBox(const char* name, float x, const Vector4f* tilingOffset)
    {
        GameObject& object = scene.CreateGameObject(name);
        object.GetTransform()->SetPosition(Vector3f(x, 0.0f, 0.0f));
        scene.AddComponent<BoxCollider>(object, ClassID::BoxCollider).SetSize(Vector3f(1.0f, 1.0f, 1.0f));
        // Without a tiling the box gets no renderer at all, which is a different case from a
        // renderer whose tiling changes nothing.
        if (tilingOffset != nullptr)
            scene.AddComponent<MeshRenderer>(object, ClassID::MeshRenderer)
                .SetLightmapTilingOffset(*tilingOffset);
    }

    // Declared before the scene and so destroyed after it: the renderers go while the device still
    // exists.
    NullGfxDevice device;
    SceneBuilder scene;
};

TEST_F(LightmapCoordTest, TheRenderersTilingAndOffsetPlaceTheCoordinate)
{
    // The first two numbers are the tiling and the last two the offset. A box hit's coordinate is
    // (0, 0), so the result is 0 * 2 + 0.5 and 0 * 3 + 0.25, which is the offset alone.
    const Vector4f tiled{2.0f, 3.0f, 0.5f, 0.25f};
    // A tiling of 1 with no offset has to give the same coordinate as having no renderer.
    const Vector4f identity{1.0f, 1.0f, 0.0f, 0.0f};
    // The boxes stand 10 apart, so each can be hit on its own.
    AddBox("Plain", 0.0f, nullptr);
    AddBox("Tiled", 10.0f, &tiled);
    AddBox("Untiled", 20.0f, &identity);
    ScriptingClassPtr klass = GetMonoManager().FindClass("PhysicsBindingTests", "PhysicsFixtures");
    ASSERT_NE(klass, nullptr);
    // The method takes no arguments and can reach the boxes only through the scene, so they have
    // to be in place before this call.
    const std::vector<std::string> texts = FixtureTexts(reinterpret_cast<ScriptingArrayPtr>(
        CallStaticMethod(klass, "PhysicsFixtures", "LightmapCoords", nullptr)));
    // Each text holds the texture coordinate and then the lightmap coordinate; only the tiled box
    // makes them differ. The last line covers a hit without a collider, where both must read as
    // zero.
    const std::vector<std::string> expected = {
        "Plain: (0.00, 0.00) (0.00, 0.00)",
        "Tiled: (0.00, 0.00) (0.50, 0.25)",
        "Untiled: (0.00, 0.00) (0.00, 0.00)",
        "no hit: (0.00, 0.00) (0.00, 0.00)",
    };
    EXPECT_EQ(expected, texts);
}
} // namespace

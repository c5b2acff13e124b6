/*
 * Starts the scene runtime once for the test process and supplies the helpers the terrain tests
 * share. A global gtest environment brings up the subsystems and installs a test component whose
 * callback logs terrain changes and then runs an optional hook. The log and the hook are
 * function-local statics handed out by reference, so the callback and the tests work on the same
 * objects. The asset helpers create objects through the class registry and therefore need the
 * runtime to be up.
 */
#include "Runtime/Terrain/Tests/TerrainEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Component.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Graphics/Camera/SceneLightingClasses.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderAssetClasses.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Terrain/TerrainModule.h"
#if VEXEL_TERRAIN_RECORDING_KIT
#include "Runtime/Physics/Testing/RecordingPhysKit.h"
#endif

namespace
{
constexpr const EngineSubsystem* kTerrainTestRows[] = {&kTerrainSubsystem, &kMeshesSubsystem,
                                                       &kSceneLightingSubsystem, &kPhysicsSubsystem,
                                                       &kShaderAssetsSubsystem};

void RecordTerrainMessage(Object* receiver, int32_t, MessageData& data)
{
    // The unchecked cast holds because this callback is registered for the test component's class
    // alone. The game object's ID is logged, not the component's, so tests can compare it with the
    // users they added.
    GameObject& gameObject = static_cast<Component*>(receiver)->GetGameObject();
    TerrainMessages().push_back({gameObject.GetInstanceID(), data.value.intValue});
    // Calling an empty std::function throws, so the hook is tested first.
    if (OnTerrainMessage())
        OnTerrainMessage()(gameObject, data.value.intValue);
}

// This is the class's init function, so it must register the component's ordinary messages as well
// as the terrain one.
void RegisterTerrainTestMessages()
{
    scene_test_detail::RegisterTestComponentMessages(kTestComponentClassID);
    RegisterMessageCallback(kTestComponentClassID, kOnTerrainChanged, &RecordTerrainMessage,
                            kMessageParameterInt);
}

// The test component, hearing "OnTerrainChanged" too.
void InstallTerrainTestClasses()
{
    ClassImplementation implementation;
    implementation.factory = &scene_test_detail::CreateTestObject<TestComponent, kTestComponentClassID>;
    // The size must be that of the type the factory creates; change both together.
    implementation.size = static_cast<int32_t>(sizeof(TestComponent));
    implementation.init = &RegisterTerrainTestMessages;
    InstallClassImplementation(kTestComponentClassID, implementation);
}

class TerrainEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
#if VEXEL_TERRAIN_RECORDING_KIT
        // The kit is chosen before the runtime starts, so that the physics subsystem comes up with
        // it in place.
        RecordingKit::UseRecordingKit();
#endif
        StartSceneRuntime(kTerrainTestRows, &InstallTerrainTestClasses);
        // Wind pulses with the level's time.
        Object* time = CreateObjectOfClass(ClassID::TimeManager, 0, kMemBaseObject, kCreateObjectDefault);
        time->Reset();
        // The time manager is created by class ID, so this has to follow StartSceneRuntime.
        SetManagerPtrInContext(kTimeManagerIndex, time);
    }
    void TearDown() override
    {
        StopSceneRuntime();
    }
};

// Initialising a namespace-scope variable registers the environment before the tests run, without
// a custom main. gtest takes ownership of the object, so nothing here deletes it.
const testing::Environment* const g_Environment = testing::AddGlobalTestEnvironment(new TerrainEnvironment);
} // namespace

std::vector<TerrainMessage>& TerrainMessages()
{
    static std::vector<TerrainMessage> messages;
    return messages;
}

std::function<void(GameObject&, int32_t)>& OnTerrainMessage()
{
    static std::function<void(GameObject&, int32_t)> hook;
    return hook;
}

TerrainData& CreateTerrainData()
{
    Object* object = CreateObjectOfClass(ClassID::TerrainData, 0, kMemTerrain, kCreateObjectDefault);
    object->Reset();
    return *static_cast<TerrainData*>(object);
}

void DestroyTerrainData(TerrainData& data)
{
    DeleteObject(&data);
}

// The buffer and the world size use the number passed in, not the grid's own, so pass a resolution
// that SetResolution keeps as given. With 33 the terrain is 32 units wide.
void FillWavyTerrain(TerrainData& data, int32_t resolution)
{
    data.GetHeightmap().SetResolution(resolution);
    data.GetHeightmap().SetSize(Vector3f(float(resolution - 1), 40.0f, float(resolution - 1)));
    std::vector<float> heights(size_t(resolution) * size_t(resolution));
    // Heights stay between 0.1 and 0.9, or 4 to 36 units at a height of 40. Weighting j by 3 makes
    // the two axes differ, so swapped coordinates give different heights.
    for (int32_t j = 0; j < resolution; ++j)
        for (int32_t i = 0; i < resolution; ++i)
            heights[size_t(j * resolution + i)] = 0.5f + 0.4f * std::sin(float(i + 3 * j) * 0.09f);
    data.GetHeightmap().SetHeights(0, 0, resolution, resolution, heights.data(), false);
}

/*
 * Builds a small level out of game objects, one component and two managers, unloads it, and checks
 * by instance ID what is gone and what stayed. The IDs are collected before the unload because
 * destroyed objects can no longer be asked for them. A callback on the level-objects-destroyed
 * event takes a second snapshot while the unload is still running, passing it to the test through
 * two namespace-level vectors.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/GlobalCallbacks.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Loading/Testing/LoadingTestClasses.h"
#include "Runtime/Loading/UnloadLevelObjects.h"

namespace
{
bool IsLive(int32_t instanceID)
{
    return FindObjectInInstanceIDMap(instanceID) != nullptr;
}

// What was still live when the level-objects-destroyed event ran.
std::vector<int32_t> g_Watched;
std::vector<bool> g_LiveAtEvent;

void RecordAtEvent()
{
    g_LiveAtEvent.clear();
    for (int32_t id : g_Watched)
        g_LiveAtEvent.push_back(IsLive(id));
}

// The level flag picks the C++ type and classID goes to either one; the unload itself judges
// managers by class ID. Without registration the ID lookups could not find the manager.
Object& CreateManager(int32_t classID, bool level)
{
    Object* manager =
        level ? static_cast<Object*>(VEXEL_NEW(TestLevelManager, kMemBaseObject, kMemBaseObject, classID))
              : static_cast<Object*>(VEXEL_NEW(TestGlobalManager, kMemBaseObject, kMemBaseObject, classID));
    manager->AllocateAndRegisterInstanceID();
    return *manager;
}

TEST(UnloadLevelObjects, DestroysTheLevelsHierarchiesAndLevelManagersThenReports)
{
    SceneBuilder scene;
    GameObject& root = scene.CreateGameObject("Root");
    GameObject& child = scene.CreateGameObject("Child", root);
    TestComponent& childComponent = scene.AddTestComponent(child);
    childComponent.label = "child component";
    GameObject& other = scene.CreateGameObject("Other");
    GameObject& kept = scene.CreateGameObject("Kept");
    // The unload tests each object's own flags, so the child below needs the flag too: an
    // unflagged child of a kept parent would be destroyed.
    kept.SetHideFlags(4);
    GameObject& keptChild = scene.CreateGameObject("KeptChild", kept);
    keptChild.SetHideFlags(4);
    GameObject& persistent = scene.CreateGameObject("Persistent");
    persistent.SetIsPersistent(true);
    Object& lightmaps = CreateManager(ClassID::LightmapSettings, true);
    Object& quality = CreateManager(kTestGlobalManagerClassID, false);
    SetManagerPtrInContext(kLightmapSettingsIndex, &lightmaps);
    SetManagerPtrInContext(kQualitySettingsIndex, &quality);

    const int32_t gone[] = {root.GetInstanceID(), child.GetInstanceID(), childComponent.GetInstanceID(),
                            other.GetInstanceID(), lightmaps.GetInstanceID()};
    const int32_t stay[] = {kept.GetInstanceID(), keptChild.GetInstanceID(), persistent.GetInstanceID(),
                            quality.GetInstanceID()};
    g_Watched.assign(std::begin(gone), std::end(gone));
    GetGlobalCallbacks().events[kGlobalCallbackLevelObjectsDestroyed].Register(&RecordAtEvent);
    // Drops whatever was recorded while building, so the comparison below sees only the unload's
    // events.
    SceneEvents().clear();

    LogCapture log;
    UnloadLevelObjects();
    GetGlobalCallbacks().events[kGlobalCallbackLevelObjectsDestroyed].Unregister(&RecordAtEvent);

    for (int32_t id : gone)
        EXPECT_FALSE(IsLive(id)) << id;
    for (int32_t id : stay)
        EXPECT_TRUE(IsLive(id)) << id;
    // The event comes after everything was destroyed.
    EXPECT_EQ(g_LiveAtEvent, std::vector<bool>(std::size(gone), false));
    // UnloadLevelObjects never writes to the context, so the empty slot comes from the manager's
    // destruction.
    EXPECT_EQ(GetManagerPtrFromContext(kLightmapSettingsIndex), nullptr);
    EXPECT_EQ(GetManagerPtrFromContext(kQualitySettingsIndex), &quality);
    // The child's component was deactivated and destroyed once.
    EXPECT_EQ(SceneEvents(), (std::vector<std::string>{"Deactivate child component 3",
                                                       "WillDestroyComponent child component"}));
    // %f prints six decimals, hence the fixed count after the point.
    EXPECT_TRUE(std::regex_match(log.Console(), std::regex("UnloadTime: [0-9]+\\.[0-9]{6} ms\n")))
        << log.Console();
    EXPECT_TRUE(log.Messages().empty());

    // The global manager outlives the unload, so the test takes it out of the context and deletes
    // it.
    SetManagerPtrInContext(kQualitySettingsIndex, nullptr);
    DeleteObject(&quality);
}
} // namespace

// The unused-asset collection keeps what the native style of a reachable managed GUI style
// refers to: its states' backgrounds and its font. One test per process.

#include <gtest/gtest.h>

#include "Runtime/Core/GUI/GUIStyle.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Loading/UnusedAssetCollection.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/Testing/ScriptHostStartup.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Scripting/IMGUIBindings/IMGUIBindings.h"
#include "Runtime/Scripting/PlayerBindings/PlayerBindings.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"

namespace
{
constexpr const EngineSubsystem* kStyleTestRows[] = {&kPlayerManagersSubsystem, &kScriptingRuntimeSubsystem,
                                                     &kScriptClassesSubsystem};

// Any asset serves as what a style refers to: the collection goes by instance ID.
int32_t NewAsset(SceneBuilder& scene)
{
    Object* asset = CreateObjectOfClass(ClassID::TextAsset, 0, kMemBaseObject, kCreateObjectDefault);
    scene.Adopt(*asset);
    return asset->GetInstanceID();
}

bool IsLoaded(int32_t instanceID)
{
    return FindObjectInInstanceIDMap(instanceID) != nullptr;
}

void Collect()
{
    LogCapture quiet;
    CollectUnusedAssets(true);
}
} // namespace

TEST(UnusedAssetStyles, AStaticStyleKeepsItsBackgroundsAndFont)
{
    void (*const bindings[])() = {&AddPlayerScriptBindings, &AddIMGUIScriptBindings};
    ASSERT_TRUE(StartScriptHost({.rows = kStyleTestRows,
                                 .frameManagers = false,
                                 .bindings = bindings,
                                 .dataFolder = VEXEL_BINDING_TEST_DATA}));
    SceneBuilder scene;
    const int32_t normal = NewAsset(scene);
    const int32_t onFocused = NewAsset(scene);
    const int32_t font = NewAsset(scene);
    const int32_t unused = NewAsset(scene);
    ScriptingObjectPtr managed = CallStaticMethod(GetMonoManager().FindClass("BindingTests", "KeptStyle"),
                                                  "KeptStyle", "Make", nullptr);
    ASSERT_NE(nullptr, managed);
    GUIStyle& style = *static_cast<GUIStyle*>(ScriptingObjectGetNativeRecord(managed));
    style.normal.background = normal;
    style.onFocused.background = onFocused;
    style.font = font;

    Collect();
    EXPECT_TRUE(IsLoaded(normal));
    EXPECT_TRUE(IsLoaded(onFocused));
    EXPECT_TRUE(IsLoaded(font));
    EXPECT_FALSE(IsLoaded(unused));

    style.normal.background = 0;
    Collect();
    EXPECT_FALSE(IsLoaded(normal));
    EXPECT_TRUE(IsLoaded(onFocused));
    EXPECT_TRUE(IsLoaded(font));
}

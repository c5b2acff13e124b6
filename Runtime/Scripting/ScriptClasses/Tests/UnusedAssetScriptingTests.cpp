// The unused-asset collection with the script classes' answers: what managed fields reach
// stays loaded, and an unused scriptable object is disabled before it goes.

#include <gtest/gtest.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Named/TextAsset.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Loading/UnusedAssetCollection.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/ScriptClasses/Testing/ScriptTestHarness.h"

using namespace scripttest;

namespace
{
void SetKept(MonoBehaviour& behaviour, ScriptingObjectPtr value)
{
    SetScriptingObjectFieldByName(behaviour.GetInstance(), "kept", value);
}

int32_t NewTextAsset(SceneBuilder& scene)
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

// A scene behaviour's field holds a scriptable object, whose field holds a text asset: both
// are kept, the second through the walk that the first one's marking asks for. Once the
// field is cleared both go, the scriptable object disabled first.
TEST(UnusedAssetScripting, ManagedFieldsKeepAssetsAndUnusedScriptableObjectsAreDisabled)
{
    StartScriptRuntime();
    SceneBuilder scene;
    const int32_t kept = NewTextAsset(scene);
    const int32_t lost = NewTextAsset(scene);
    MonoBehaviour& asset = CreateScriptableObject(scene, FixtureClass("KeptAsset"));
    asset.SetScript(CreateScript("KeptAsset").GetInstanceID(), asset.GetInstance());
    SetKept(asset, Scripting::GetManagedWrapper(FindObjectInInstanceIDMap(kept)));
    const int32_t assetID = asset.GetInstanceID();
    MonoBehaviour& keeper = AddScript(scene, scene.CreateGameObject("Keeper"), CreateScript("Keeper"));
    SetKept(keeper, asset.GetInstance());
    ClearEvents();

    Collect();
    EXPECT_TRUE(IsLoaded(kept));
    EXPECT_TRUE(IsLoaded(assetID));
    EXPECT_TRUE(IsLoaded(asset.GetScriptInstanceID()));
    EXPECT_TRUE(IsLoaded(keeper.GetScriptInstanceID()));
    EXPECT_FALSE(IsLoaded(lost));
    EXPECT_EQ(Events(), "");

    SetKept(keeper, nullptr);
    Collect();
    EXPECT_FALSE(IsLoaded(assetID));
    EXPECT_FALSE(IsLoaded(kept));
    EXPECT_EQ(Events(), "KeptAsset.OnDisable|KeptAsset.OnDisableINTERNAL");
}

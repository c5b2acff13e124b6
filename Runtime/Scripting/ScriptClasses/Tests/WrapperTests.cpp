// Managed wrappers of engine objects: one per object, pinned, and cut off at destruction.

#include <gtest/gtest.h>
#include <mono/metadata/mono-gc.h>
#include <mono/metadata/object.h>

#include "Runtime/Mono/MonoManager.h"

#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/ScriptClasses/Testing/ScriptTestHarness.h"

using namespace scripttest;

TEST(ManagedWrappers, OneWrapperPerObjectMadeOnDemandAndPinned)
{
    StartScriptRuntime();
    SceneBuilder scene;
    GameObject& gameObject = scene.CreateGameObject("A");
    EXPECT_EQ(Scripting::GetManagedWrapper(nullptr), nullptr);
    EXPECT_EQ(gameObject.GetCachedScriptingObject(), nullptr);
    ScriptingObjectPtr wrapper = Scripting::GetManagedWrapper(&gameObject);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(ScriptingObjectGetInstanceID(wrapper), gameObject.GetInstanceID());
    EXPECT_EQ(ScriptingObjectGetCachedPtr(wrapper), &gameObject);
    EXPECT_NE(gameObject.GetScriptingGCHandle(), 0u);
    CollectManagedHeap();
    EXPECT_EQ(Scripting::GetManagedWrapper(&gameObject), wrapper);
    EXPECT_EQ(ScriptingGCHandleGetTarget(gameObject.GetScriptingGCHandle()), wrapper);

    // Binding another managed object keeps the first.
    ScriptingObjectPtr other = CreateObjectForClassID(ClassID::GameObject);
    EXPECT_EQ(Scripting::BindManagedWrapper(other, gameObject), wrapper);
    EXPECT_EQ(ScriptingObjectGetInstanceID(other), 0);
    EXPECT_TRUE(CompareBaseObjects(wrapper, wrapper));
    EXPECT_FALSE(CompareBaseObjects(wrapper, nullptr));
    EXPECT_TRUE(CompareBaseObjects(other, nullptr));
}

TEST(ManagedWrappers, ABehavioursWrapperIsItsScriptInstance)
{
    StartScriptRuntime();
    SceneBuilder scene;
    GameObject& gameObject = scene.CreateGameObject("A");
    MonoBehaviour& behaviour = AddScript(scene, gameObject, CreateScript("Recorder"));
    EXPECT_EQ(Scripting::GetManagedWrapper(&behaviour), behaviour.GetInstance());
    MonoBehaviour& unbound = AddScript(scene, gameObject, CreateScript("PlainClass"));
    EXPECT_EQ(Scripting::GetManagedWrapper(&unbound), nullptr);
    EXPECT_EQ(ScriptingClassToClassID(FixtureClass("Recorder")), ClassID::MonoBehaviour);
    EXPECT_EQ(ScriptingClassToClassID(FixtureClass("Asset")), ClassID::MonoBehaviour);
    EXPECT_EQ(ScriptingClassToClassID(FixtureClass("PlainClass")), -1);
}

TEST(ManagedWrappers, ADestroyedObjectComparesEqualToNull)
{
    StartScriptRuntime();
    SceneBuilder scene;
    GameObject& gameObject = scene.CreateGameObject("A");
    AddScript(scene, gameObject, CreateScript("Wrapped"));
    ScriptingObjectPtr gameObjectWrapper = Scripting::GetManagedWrapper(&gameObject);
    EXPECT_FALSE(*static_cast<bool*>(ScriptingObjectUnbox(CallStatic("Wrapped", "KeptIsNull"))));
    const int32_t gameObjectID = gameObject.GetInstanceID();
    DestroyGameObjectImmediate(gameObject);
    EXPECT_EQ(ScriptingObjectGetCachedPtr(gameObjectWrapper), nullptr);
    // The game object's wrapper keeps its ID, so a reloadable object can still be found.
    EXPECT_EQ(ScriptingObjectGetInstanceID(gameObjectWrapper), gameObjectID);
    EXPECT_FALSE(ScriptingObjectIsAlive(gameObjectWrapper));
    EXPECT_TRUE(CompareBaseObjects(gameObjectWrapper, nullptr));
    EXPECT_TRUE(*static_cast<bool*>(ScriptingObjectUnbox(CallStatic("Wrapped", "KeptIsNull"))));
}

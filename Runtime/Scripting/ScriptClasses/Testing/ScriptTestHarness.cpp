/*
 * Runs managed fixture classes inside a real script runtime for native tests. A test calls
 * StartScriptRuntime first, then creates scripts from fixture classes, attaches them to game
 * objects and pumps frames. What the scripts did is read back as text from the managed EventLog
 * class. In the other direction, fixtures reach the native functions registered under
 * ScriptTests.Native to destroy, deactivate or disable objects from script code.
 */
#include "Runtime/Scripting/ScriptClasses/Testing/ScriptTestHarness.h"

#include <utility>

#include <gtest/gtest.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Named/NamedClasses.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneTestClasses.h"
#include "Runtime/Core/Testing/OneTestPerProcess.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/Testing/ScriptFramePump.h"
#include "Runtime/Mono/Testing/ScriptHostStartup.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Player/DelayedCallManager.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"

namespace
{
constexpr const EngineSubsystem* kScriptTestHarnessRows[] = {
    &kNamedObjectsSubsystem, &kPlayerManagersSubsystem, &kScriptingRuntimeSubsystem,
    &kScriptClassesSubsystem};

void InstallClasses()
{
    // Engine components that component lookup tells apart.
    InstallTestComponentClass<ClassID::Camera>(false);
    InstallTestComponentClass<ClassID::MeshRenderer>(false);
}

// The player's managers that script behaviours use: the clock and the delayed calls.
void CreatePlayerManagers()
{
    // A failed ASSERT leaves only this function: the test is marked as failed, but the caller
    // carries on.
    ASSERT_TRUE(CreateScriptFrameManagers(false));
}

// May run inside a callback of the very behaviour it destroys. A managed object without a native
// component is ignored, as in the next three functions.
void DestroyGameObjectOf(ScriptingObjectPtr behaviour)
{
    if (Component* component = ScriptingObjectToNative<Component>(behaviour))
        scripttest::DestroyGameObjectImmediate(component->GetGameObject());
}

void DestroyImmediate(ScriptingObjectPtr behaviour)
{
    if (Component* component = ScriptingObjectToNative<Component>(behaviour))
        scripttest::DestroyComponentImmediate(*component);
}

// Acts on the whole game object, so its other components are affected too; Disable turns off just
// the one behaviour.
void DeactivateGameObjectOf(ScriptingObjectPtr behaviour)
{
    if (Component* component = ScriptingObjectToNative<Component>(behaviour))
        component->GetGameObject().Deactivate();
}

void Disable(ScriptingObjectPtr behaviour)
{
    if (MonoBehaviour* native = ScriptingObjectToNative<MonoBehaviour>(behaviour))
        native->SetEnabled(false);
}

const ScriptingClassCalls kNative("ScriptTests.Native");

// NameOf differs from the other entries: it raises into the calling script when the native object
// is gone, where they do nothing.
const ScriptingInternalCall kTestCalls[] = {
    kNative.Call("DestroyGameObjectOf", &DestroyGameObjectOf),
    kNative.Call("DestroyImmediate", &DestroyImmediate),
    kNative.Call("DeactivateGameObjectOf", &DeactivateGameObjectOf),
    kNative.Call("Disable", &Disable),
    kNative.Call("NameOf", [](ScriptingObjectPtr object)
                 { return NewScriptingString(ScriptingObjectToNativeOrRaise<Object>(object)->GetName()); }),
};
} // namespace

namespace scripttest
{
void StartScriptRuntime()
{
    // The managers come from CreatePlayerManagers, with frameManagers off. Designated initializers
    // have to keep the order in which the fields are declared.
    ASSERT_TRUE(StartScriptHost({.rows = kScriptTestHarnessRows,
                                 .installExtraClasses = &InstallClasses,
                                 .frameManagers = false,
                                 .createManagers = &CreatePlayerManagers,
                                 .standIns = kTestCalls,
                                 .dataFolder = VEXEL_SCRIPT_TEST_DATA}));
}

ScriptingClassPtr FixtureClass(const char* name, const char* nameSpace)
{
    ScriptingClassPtr klass = GetMonoManager().FindClass(nameSpace, name);
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    // A missing class is reported by name and null goes back to the caller.
    EXPECT_NE(klass, nullptr) << name;
    return klass;
}

MonoScript& CreateScript(const char* className, const char* nameSpace)
{
    return *CreateMonoScriptForClass(FixtureClass(className, nameSpace));
}

// The script is set before the behaviour is attached, because attaching can already run Awake.
MonoBehaviour& AddScript(SceneBuilder& scene, GameObject& gameObject, MonoScript& script, bool enabled)
{
    Object* object = CreateObjectOfClass(ClassID::MonoBehaviour, 0, kMemBaseObject, kCreateObjectDefault);
    MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(*object);
    scene.Adopt(behaviour);
    behaviour.Reset();
    // Comes after Reset and before attaching, so the behaviour is already disabled when it joins
    // the game object.
    if (!enabled)
        behaviour.SetEnabled(false);
    behaviour.SetScript(script.GetInstanceID());
    gameObject.AddComponentInternal(behaviour);
    // Awake may have destroyed it; callers that expect this do not touch the result.
    return behaviour;
}

// Follows the same steps as CreateScriptableObjectFromType, but hands the object to the scene
// builder and returns the native behaviour instead of the wrapper.
MonoBehaviour& CreateScriptableObject(SceneBuilder& scene, ScriptingClassPtr klass)
{
    Object* object = CreateObjectOfClass(ClassID::MonoBehaviour, 0, kMemBaseObject, kCreateObjectDefault);
    MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(*object);
    scene.Adopt(behaviour);
    behaviour.SetClassForScriptableObject(klass);
    behaviour.Reset();
    behaviour.ResetWithScripts();
    behaviour.PostLoad(kPostLoadCreatedAtRunTime);
    return behaviour;
}

// Skips the delay and the disabling step of DestroyObjectFromScripting. The reference must not be
// used afterwards.
void DestroyComponentImmediate(Component& component)
{
    DestroyObjectChecked(&component, true);
}

void DestroyGameObjectImmediate(GameObject& gameObject)
{
    DestroyObjectChecked(&gameObject);
}

void RunFrame()
{
    PumpScriptFrame();
}

// To check a single step, call ClearEvents before it; otherwise entries of earlier steps can be in
// the text as well.
std::string Events()
{
    return ToStd(CallStatic("EventLog", "Text"));
}

void ClearEvents()
{
    CallStatic("EventLog", "Clear");
}

ScriptingObjectPtr CallStatic(const char* className, const char* methodName, void** arguments)
{
    // Looks the class up in the default namespace of FixtureClass, so fixtures in another
    // namespace cannot be called this way.
    return CallStaticMethod(FixtureClass(className), className, methodName, arguments);
}

// The cast is unchecked: pass only a result known to be a managed string. The characters are
// copied into the returned string before the temporary goes away.
std::string ToStd(ScriptingObjectPtr managedString)
{
    return ScriptingStringToStd(reinterpret_cast<ScriptingStringPtr>(managedString)).c_str();
}
} // namespace scripttest

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // GoogleTest takes ownership of the environment, so it is not deleted here. It has to be added
    // before RUN_ALL_TESTS to take effect.
    testing::AddGlobalTestEnvironment(new OneTestPerProcess);
    return RUN_ALL_TESTS();
}

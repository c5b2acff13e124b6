// The life cycle of script behaviours: binding, Awake, OnEnable, Start, the frame methods,
// OnDisable and OnDestroy, and the update lists.

#include <string>

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Scene/AddComponent.h"
#include "Runtime/Core/Objects/Scene/BehaviourManager.h"
#include "Runtime/Core/Objects/Scene/ScriptComponents.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Player/DelayedCallManager.h"
#include "Runtime/Scripting/ScriptClasses/Testing/ScriptTestHarness.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"

using namespace scripttest;

TEST(MonoBehaviourLifeCycle, AwakeOnEnableThenStartBeforeTheFirstFrameMethod)
{
    StartScriptRuntime();
    SceneBuilder scene;
    GameObject& gameObject = scene.CreateGameObject("A");
    MonoBehaviour& behaviour = AddScript(scene, gameObject, CreateScript("Recorder"));
    // No frame has run yet: Awake and OnEnable are called while the script is being attached,
    // whereas Start is left for later.
    EXPECT_EQ(Events(), "Awake|OnEnable");
    EXPECT_TRUE(behaviour.IsAwakeCalled());
    EXPECT_FALSE(behaviour.IsStartCalled());
    ClearEvents();
    RunFrame();
    // FixedUpdate is the first pass of the frame, so Start runs right before it and not before
    // Update.
    EXPECT_EQ(Events(), "Start|FixedUpdate|Update|LateUpdate");
    ClearEvents();
    RunFrame();
    EXPECT_EQ(Events(), "FixedUpdate|Update|LateUpdate");
}

TEST(MonoBehaviourLifeCycle, MainRunsBeforeStartAndBothOnce)
{
    StartScriptRuntime();
    SceneBuilder scene;
    AddScript(scene, scene.CreateGameObject("A"), CreateScript("MainAndStart"));
    RunFrame();
    RunFrame();
    // The log spans two frames: Update appears twice, Main and Start once.
    EXPECT_EQ(Events(), "Main|Start|Update|Update");
}

TEST(MonoBehaviourLifeCycle, OnlyDeclaredFrameMethodsJoinTheirLists)
{
    StartScriptRuntime();
    SceneBuilder scene;
    AddScript(scene, scene.CreateGameObject("A"), CreateScript("LateOnly"));
    RunFrame();
    EXPECT_EQ(Events(), "LateUpdate");
    ClearEvents();
    // Without a frame method Start comes from the queued start call, at the frame's first
    // delayed-call point.
    MonoBehaviour& start = AddScript(scene, scene.CreateGameObject("B"), CreateScript("StartOnly"));
    // StartOnly is in no update list, so no frame method can trigger its Start; attaching it only
    // queues the call.
    EXPECT_FALSE(start.IsStartCalled());
    RunFrame();
    // B's Start precedes A's LateUpdate although A was added first, because the delayed call comes
    // before the late pass.
    EXPECT_EQ(Events(), "Start|LateUpdate");
    RunFrame();
    EXPECT_EQ(Events(), "Start|LateUpdate|LateUpdate");
}

TEST(MonoBehaviourLifeCycle, LeavingTheManagersCancelsThePendingStart)
{
    StartScriptRuntime();
    SceneBuilder scene;
    MonoBehaviour& start = AddScript(scene, scene.CreateGameObject("A"), CreateScript("StartOnly"));
    // Disabling before any frame has run takes the behaviour out while its start call is still
    // queued.
    start.SetEnabled(false);
    RunFrame();
    EXPECT_EQ(Events(), "");
    EXPECT_EQ(GetDelayedCallManager().GetQueuedCallCount(), 0u);
    // The cancelled start is not lost: enabling queues it again, and it runs in the next frame.
    start.SetEnabled(true);
    RunFrame();
    EXPECT_EQ(Events(), "Start");
}

TEST(MonoBehaviourLifeCycle, UpdateListsFollowTheExecutionOrder)
{
    StartScriptRuntime();
    SceneBuilder scene;
    MonoScript& early = CreateScript("MainAndStart");
    // Set before any component uses the script, so the behaviour joins the right queue when it is
    // added.
    early.SetExecutionOrder(-5);
    MonoScript& late = CreateScript("Recorder");
    // The later script is added first, so the expected order cannot come from the order of adding.
    AddScript(scene, scene.CreateGameObject("A"), late);
    AddScript(scene, scene.CreateGameObject("B"), early);
    ClearEvents();
    // Only the update pass runs, without the delayed-call points, so each Start here comes from
    // the behaviour's own first Update.
    GetBehaviourManager().Update();
    // The earlier queue runs first: its Main and Start, then its Update.
    EXPECT_EQ(Events(), "Main|Start|Update|Start|Update");
}

TEST(MonoBehaviourLifeCycle, ADisabledBehaviourGetsAwakeOnlyUntilEnabled)
{
    StartScriptRuntime();
    SceneBuilder scene;
    // Disabled but on an active game object: that is enough for Awake, while OnEnable, Start and
    // the update lists wait for enabling.
    MonoBehaviour& behaviour = AddScript(scene, scene.CreateGameObject("A"), CreateScript("Recorder"), false);
    RunFrame();
    EXPECT_EQ(Events(), "Awake");
    ClearEvents();
    // Awake is not repeated; the sequence picks up at OnEnable.
    behaviour.SetEnabled(true);
    RunFrame();
    EXPECT_EQ(Events(), "OnEnable|Start|FixedUpdate|Update|LateUpdate");
    ClearEvents();
    behaviour.SetEnabled(false);
    RunFrame();
    EXPECT_EQ(Events(), "OnDisable");
}

TEST(MonoBehaviourLifeCycle, NothingRunsOnAnInactiveObjectUntilItIsActivated)
{
    StartScriptRuntime();
    SceneBuilder scene;
    // With the game object inactive even Awake is held back, unlike for a behaviour that is merely
    // disabled.
    GameObject& gameObject = scene.CreateGameObject("A", nullptr, false);
    AddScript(scene, gameObject, CreateScript("Recorder"));
    RunFrame();
    EXPECT_EQ(Events(), "");
    // Activation calls Awake and OnEnable at once, without waiting for a frame.
    gameObject.Activate();
    EXPECT_EQ(Events(), "Awake|OnEnable");
    ClearEvents();
    // Deactivating ends in OnDisable only; OnDestroy belongs to destruction.
    gameObject.Deactivate();
    EXPECT_EQ(Events(), "OnDisable");
}

TEST(MonoBehaviourLifeCycle, AThrowingAwakeDisablesTheBehaviour)
{
    StartScriptRuntime();
    SceneBuilder scene;
    // Created before the script is added, because Awake throws inside AddScript.
    LogCapture capture;
    MonoBehaviour& behaviour = AddScript(scene, scene.CreateGameObject("A"), CreateScript("ThrowingAwake"));
    EXPECT_FALSE(behaviour.GetEnabled());
    RunFrame();
    // OnEnable never ran, yet disabling the behaviour after the exception still calls OnDisable.
    // The frame adds nothing, as the behaviour is in no list.
    EXPECT_EQ(Events(), "Awake|OnDisable");
    ASSERT_FALSE(capture.Messages().empty());
    EXPECT_EQ(capture.Messages()[0].message, "InvalidOperationException: no waking");
}

TEST(MonoBehaviourLifeCycle, AThrowingFrameMethodIsLoggedWithItsStackAndThePassGoesOn)
{
    StartScriptRuntime();
    SceneBuilder scene;
    AddScript(scene, scene.CreateGameObject("A"), CreateScript("ThrowingUpdate"));
    // The second thrower is there to show that the first one's exception does not cut the pass
    // short.
    AddScript(scene, scene.CreateGameObject("B"), CreateScript("ThrowingUpdate"));
    LogCapture capture;
    GetBehaviourManager().Update();
    EXPECT_EQ(Events(), "Update|Update");
    const std::string thrown = "InvalidOperationException: no update";
    EXPECT_EQ(capture.Texts(), (std::vector<std::string>{thrown, thrown}));
    // The captured texts hold just the message; the managed stack with the method's name goes to
    // the console output.
    EXPECT_NE(capture.Console().find("ScriptTests.ThrowingUpdate.Update"), std::string::npos)
        << capture.Console();
}

TEST(MonoBehaviourLifeCycle, AStartThatEndsTheBehaviourSkipsItsFirstUpdate)
{
    StartScriptRuntime();
    SceneBuilder scene;
    GameObject& deactivated = scene.CreateGameObject("A");
    AddScript(scene, deactivated, CreateScript("DeactivateInStart"));
    GameObject& destroyed = scene.CreateGameObject("B");
    AddScript(scene, destroyed, CreateScript("DestroyInStart"));
    // Each Start runs as part of its behaviour's first Update. Once it returns, the pass has to
    // check that the behaviour is still there and active before calling Update itself.
    GetBehaviourManager().Update();
    EXPECT_EQ(Events(), "Start|Start");
    EXPECT_FALSE(deactivated.IsActive());
    // The script component is gone; what remains is the one component the game object had before.
    EXPECT_EQ(destroyed.GetComponentCount(), 1);
}

TEST(MonoBehaviourLifeCycle, BehavioursTakenOutDuringThePassAreNotCalled)
{
    StartScriptRuntime();
    SceneBuilder scene;
    // Added first so that its Update comes ahead of both targets in the same pass.
    AddScript(scene, scene.CreateGameObject("R"), CreateScript("Remover"));
    MonoBehaviour& disabled = AddScript(scene, scene.CreateGameObject("A"), CreateScript("Recorder"));
    MonoBehaviour& destroyed = AddScript(scene, scene.CreateGameObject("B"), CreateScript("Recorder"));
    // Managed objects are passed as the argument pointers themselves, unlike a value type, which
    // is passed by its address.
    void* targets[] = {disabled.GetInstance(), destroyed.GetInstance()};
    CallStatic("Remover", "Target", targets);
    ClearEvents();
    GetBehaviourManager().Update();
    // The Remover disables the first target, giving one OnDisable, and destroys the second, giving
    // OnDisable and OnDestroy. Neither logs Start or Update, though both were listed when the pass
    // began.
    EXPECT_EQ(Events(), "Remover.Update|OnDisable|OnDisable|OnDestroy");
}

TEST(MonoBehaviourLifeCycle, DestroyingItselfInAwakeEndsTheSequence)
{
    StartScriptRuntime();
    SceneBuilder scene;
    GameObject& gameObject = scene.CreateGameObject("A");
    // The component is destroyed while AddScript is still attaching it, so the returned reference
    // must not be used.
    AddScript(scene, gameObject, CreateScript("DestroyInAwake"));
    RunFrame();
    // OnEnable and Update never run: the behaviour is gone after Awake.
    EXPECT_EQ(Events(), "Awake");
    EXPECT_EQ(gameObject.GetComponentCount(), 1);
}

TEST(MonoBehaviourLifeCycle, OnDestroyOnlyAfterAwake)
{
    StartScriptRuntime();
    SceneBuilder scene;
    GameObject& inactive = scene.CreateGameObject("A", nullptr, false);
    AddScript(scene, inactive, CreateScript("Recorder"));
    // This behaviour never woke, so it gets neither OnDisable nor OnDestroy: scripts are not asked
    // to clean up what they never set up.
    DestroyGameObjectImmediate(inactive);
    EXPECT_EQ(Events(), "");

    GameObject& active = scene.CreateGameObject("B");
    AddScript(scene, active, CreateScript("Recorder"));
    ClearEvents();
    DestroyGameObjectImmediate(active);
    // An awake and enabled behaviour is disabled first, then destroyed.
    EXPECT_EQ(Events(), "OnDisable|OnDestroy");
}

TEST(MonoBehaviourLifeCycle, DestroyingAgainWhileDestroyingIsRefused)
{
    StartScriptRuntime();
    SceneBuilder scene;
    GameObject& gameObject = scene.CreateGameObject("A");
    AddScript(scene, gameObject, CreateScript("DestroyTwice"));
    LogCapture capture;
    // OnDestroy destroys its own behaviour again: the destruction code refuses it.
    DestroyGameObjectImmediate(gameObject);
    EXPECT_EQ(Events(), "OnDestroy");
    EXPECT_EQ(capture.Texts(),
              std::vector<std::string>{"Destroying object multiple times. Don't use DestroyImmediate "
                                       "on the same object in OnDisable or OnDestroy."});

    // A second destruction request reaching the behaviour itself does nothing but report.
    capture.Clear();
    ClearEvents();
    MonoBehaviour& behaviour = AddScript(scene, scene.CreateGameObject("B"), CreateScript("Recorder"));
    // Called directly, past the destruction code that would refuse the repeat. It does not disable
    // the behaviour, so the log has OnDestroy without OnDisable, and the second call adds only the
    // report.
    behaviour.WillDestroyComponent();
    behaviour.WillDestroyComponent();
    EXPECT_EQ(Events(), "Awake|OnEnable|OnDestroy");
    EXPECT_EQ(capture.Texts(),
              std::vector<std::string>{"DestroyImmediate should not be called on the same game "
                                       "object when destroying a MonoBehaviour"});
}

TEST(MonoBehaviourLifeCycle, AddingAScriptComponentByClassBindsIt)
{
    StartScriptRuntime();
    SceneBuilder scene;
    GameObject& gameObject = scene.CreateGameObject("A");
    core::string error;
    ScriptingClassPtr klass = FixtureClass("Recorder");
    Component* added =
        AddComponent(gameObject, ClassID::MonoBehaviour, reinterpret_cast<ScriptingClass*>(klass), &error);
    ASSERT_NE(added, nullptr) << error.c_str();
    // The component was added without the builder, so it is handed over explicitly.
    scene.Adopt(*added);
    MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(*added);
    EXPECT_EQ(behaviour.GetScriptClass(), klass);
    // No script asset was registered for the class, so the behaviour is bound to it directly.
    EXPECT_EQ(behaviour.GetScriptInstanceID(), 0);
    EXPECT_EQ(behaviour.GetScriptFullName(), "ScriptTests.Recorder");
    // The display name uses the class name without its namespace.
    EXPECT_EQ(GetComponentDisplayName(behaviour), "Recorder (Script)");
    RunFrame();
    EXPECT_EQ(Events(), "Awake|OnEnable|Start|FixedUpdate|Update|LateUpdate");
}

TEST(MonoBehaviourLifeCycle, ScriptableObjectsWakeAtCreationAndNeverUpdate)
{
    StartScriptRuntime();
    SceneBuilder scene;
    // A scriptable object has no game object: it wakes when it is created and joins no update
    // list, so the frame below adds nothing to the log.
    MonoBehaviour& asset = CreateScriptableObject(scene, FixtureClass("Asset"));
    EXPECT_EQ(asset.GetScriptType(), kScriptKindScriptableObject);
    RunFrame();
    EXPECT_EQ(Events(), "Asset.Awake|Asset.OnEnable");
    ClearEvents();
    // Destruction follows the same order as for a component: OnDisable, then OnDestroy.
    DestroyComponentImmediate(asset);
    EXPECT_EQ(Events(), "Asset.OnDisable|Asset.OnDestroy");
}

TEST(MonoBehaviourLifeCycle, UnusableScriptsLeaveTheBehaviourUnbound)
{
    StartScriptRuntime();
    SceneBuilder scene;
    LogCapture capture;
    MonoScript& wrongBase = CreateScript("PlainClass");
    MonoBehaviour& behaviour = AddScript(scene, scene.CreateGameObject("A"), wrongBase);
    EXPECT_EQ(behaviour.GetInstance(), nullptr);
    // The reason is kept in the script kind: a class that exists with an unsuitable base differs
    // from one that cannot be found. In both cases there is no managed instance.
    EXPECT_EQ(behaviour.GetScriptType(), kScriptKindWrongBase);
    // The class was found, so its name is still known although the behaviour cannot be bound to
    // it.
    EXPECT_EQ(behaviour.GetScriptFullName(), "ScriptTests.PlainClass");
    // Assigning the same script again keeps the binding; it reports only a missing class.
    behaviour.SetScript(wrongBase.GetInstanceID());

    // The script asset is built by hand so that Init can name a class the assemblies do not
    // contain. Init has to come before PostLoad, which works from those names.
    Object* object = CreateObjectOfClass(ClassID::MonoScript, 0, kMemScriptManager, kCreateObjectDefault);
    scene.Adopt(*object);
    MonoScript& missing = static_cast<MonoScript&>(*object);
    missing.Init("", "Gone", "ScriptTests", "GameScripts.dll", false);
    missing.PostLoad(kPostLoadCreatedAtRunTime);
    MonoBehaviour& orphan = AddScript(scene, scene.CreateGameObject("B"), missing);
    EXPECT_EQ(orphan.GetInstance(), nullptr);
    EXPECT_EQ(orphan.GetScriptType(), kScriptKindMissing);
    // Unlike the wrong base, a missing class is reported again on reassignment.
    orphan.SetScript(missing.GetInstanceID());
    // One report for the wrong base, from attaching, and two for the missing script, from
    // attaching and from SetScript.
    const std::vector<std::string> expected = {
        "The class named 'ScriptTests.PlainClass' is not derived from MonoBehaviour or ScriptableObject!",
        "The referenced script on this Behaviour is missing!",
        "The referenced script on this Behaviour is missing!",
    };
    EXPECT_EQ(capture.Texts(), expected);
}

TEST(MonoBehaviourLifeCycle, RebindingReleasesTheOldInstance)
{
    StartScriptRuntime();
    SceneBuilder scene;
    MonoBehaviour& behaviour = AddScript(scene, scene.CreateGameObject("A"), CreateScript("Recorder"));
    // Kept so that the old managed object can still be examined after the behaviour has moved on
    // to another.
    ScriptingObjectPtr old = behaviour.GetInstance();
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(ScriptingObjectGetInstanceID(old), behaviour.GetInstanceID());
    ClearEvents();
    // Swaps the script on a live, enabled behaviour; the old instance gets OnDisable before it is
    // let go, but no OnDestroy, as the component itself lives on.
    behaviour.SetScript(CreateScript("LateOnly").GetInstanceID());
    EXPECT_EQ(Events(), "OnDisable");
    // The released object is cut off from the engine: its instance ID is 0, its native pointer is
    // null and it counts as no longer alive. A script still holding it cannot reach the behaviour
    // through it.
    EXPECT_EQ(ScriptingObjectGetInstanceID(old), 0);
    EXPECT_EQ(ScriptingObjectGetCachedPtr(old), nullptr);
    EXPECT_FALSE(ScriptingObjectIsAlive(old));
    EXPECT_NE(behaviour.GetInstance(), old);
    ClearEvents();
    RunFrame();
    // The new script's methods replace the old ones in the update lists: nothing of Recorder runs
    // any more.
    EXPECT_EQ(Events(), "LateUpdate");
}

TEST(MonoBehaviourLifeCycle, BaseFieldsRoundTripAndRebindTheScript)
{
    StartScriptRuntime();
    SceneBuilder scene;
    MonoScript& script = CreateScript("Recorder");
    Object* object = CreateObjectOfClass(ClassID::MonoBehaviour, 0, kMemBaseObject, kCreateObjectDefault);
    scene.Adopt(*object);
    MonoBehaviour& source = static_cast<MonoBehaviour&>(*object);
    // An object made through CreateObjectOfClass is reset before use, so its fields hold their
    // defaults.
    source.Reset();
    source.SetScript(script.GetInstanceID());
    source.SetName("Settings");

    TypeTreeNode tree;
    GenerateTypeTree(source, tree, 0);
    EXPECT_EQ(std::string(tree.typeName.c_str()), "MonoBehaviour");
    std::vector<std::string> fields;
    for (const TypeTreeNode& child : tree.children)
        fields.push_back(std::string(child.typeName.c_str()) + " " + child.fieldName.c_str());
    // Both the order and the type names are part of the stored form, so a change here means that
    // existing data reads differently. Recorder contributes no fields of its own.
    const std::vector<std::string> expected = {"PPtr<GameObject> m_GameObject", "UInt8 m_Enabled",
                                               "PPtr<MonoScript> m_Script", "string m_Name"};
    EXPECT_EQ(fields, expected);

    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    // The enabled byte is padded to four. "Settings" takes four bytes of length and eight
    // characters, which end on a multiple of four and need no padding: 8 + 4 + 8 + 12 = 32.
    WriteObjectToMemory(source, bytes, 0);
    // Game object (8), enabled (1 + 3), script (8), "Settings" (4 + 8).
    EXPECT_EQ(bytes.size(), 32u);
    Object* copyObject = CreateObjectOfClass(ClassID::MonoBehaviour, 0, kMemBaseObject, kCreateObjectDefault);
    scene.Adopt(*copyObject);
    MonoBehaviour& copy = static_cast<MonoBehaviour&>(*copyObject);
    // Reading is enough to bind the copy: SetScript is never called on it, yet it ends up with an
    // instance of its own.
    ReadObjectFromMemory(copy, bytes, 0);
    EXPECT_EQ(copy.GetScriptInstanceID(), script.GetInstanceID());
    EXPECT_STREQ(copy.GetName(), "Settings");
    EXPECT_TRUE(copy.GetEnabled());
    EXPECT_NE(copy.GetInstance(), nullptr);
    // The cache belongs to the script class, so both behaviours share one while their instances
    // differ.
    EXPECT_EQ(copy.GetScriptCache(), source.GetScriptCache());
}

// Before an unused scriptable object is unloaded it is disabled; behaviours and objects
// without a script are left alone.
TEST(MonoBehaviourLifeCycle, ScriptableObjectsAreDisabledBeforeUnload)
{
    StartScriptRuntime();
    SceneBuilder scene;
    // Bound by class alone, without a script asset, so the unload step leaves it as it is.
    MonoBehaviour& classOnly = CreateScriptableObject(scene, FixtureClass("Asset"));
    MonoBehaviour& asset = CreateScriptableObject(scene, FixtureClass("Asset"));
    // Passing the existing instance binds the asset to its script while keeping the managed object
    // it already has.
    asset.SetScript(CreateScript("Asset").GetInstanceID(), asset.GetInstance());
    MonoBehaviour& behaviour = AddScript(scene, scene.CreateGameObject("A"), CreateScript("Recorder"));
    RunFrame();
    ClearEvents();

    // True is returned for objects left alone too, so the result does not say whether anything was
    // disabled; only the log does.
    EXPECT_TRUE(classOnly.DisableScriptableObjectBeforeUnload());
    EXPECT_TRUE(behaviour.DisableScriptableObjectBeforeUnload());
    EXPECT_EQ(Events(), "");
    EXPECT_TRUE(asset.DisableScriptableObjectBeforeUnload());
    EXPECT_EQ(Events(), "Asset.OnDisable");
}

// The script property useGUILayout reads and writes the behaviour's flag, on by default.
TEST(MonoBehaviourLifeCycle, UseGUILayoutIsAScriptProperty)
{
    StartScriptRuntime();
    SceneBuilder scene;
    MonoBehaviour& behaviour = AddScript(scene, scene.CreateGameObject("A"), CreateScript("LayoutProbe"));
    EXPECT_TRUE(behaviour.GetUseGUILayout());
    // One call logs the flag, changes it and logs it again, which covers the getter and the setter
    // from the script's side; the native getter then confirms the stored value.
    EXPECT_TRUE(behaviour.CallMethodByName("Toggle"));
    EXPECT_EQ(Events(), "layout True|layout False");
    EXPECT_FALSE(behaviour.GetUseGUILayout());
}

TEST(MonoBehaviourLifeCycle, AnAssemblyReloadReleasesEveryBehavioursInstanceAndCache)
{
    StartScriptRuntime();
    SceneBuilder scene;
    GameObject& gameObject = scene.CreateGameObject("A");
    MonoBehaviour& first = AddScript(scene, gameObject, CreateScript("Recorder"));
    MonoBehaviour& second = AddScript(scene, gameObject, CreateScript("LateOnly"));
    // Taken before the reload, since the behaviour gives up its pointer and the object could not
    // be found through it afterwards.
    ScriptingObjectPtr instance = first.GetInstance();
    LogCapture log;
    GetMonoManager().ReloadAssembly();
    // Two different script classes on one game object, so that the release is seen to cover more
    // than a single cache. The behaviours themselves survive and can still be asked.
    for (MonoBehaviour* behaviour : {&first, &second})
    {
        EXPECT_EQ(behaviour->GetInstance(), nullptr);
        EXPECT_EQ(behaviour->GetScriptCache(), nullptr);
    }
    // The old managed object is detached as well, so it cannot lead back to a behaviour that no
    // longer knows it.
    EXPECT_EQ(ScriptingObjectGetInstanceID(instance), 0);
    EXPECT_EQ(ScriptingObjectGetCachedPtr(instance), nullptr);
}

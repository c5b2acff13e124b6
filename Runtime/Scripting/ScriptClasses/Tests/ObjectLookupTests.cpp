// What scripts do to engine objects as a whole: component lookup by managed type and name,
// finding objects of a type, creating scriptable objects, destroying objects, and wrapper
// lookups by instance ID.

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/PersistentManagerHooks.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/ScriptClasses/MonoScript.h"
#include "Runtime/Scripting/ScriptClasses/ScriptComponentLookup.h"
#include "Runtime/Scripting/ScriptClasses/ScriptObjects.h"
#include "Runtime/Scripting/ScriptClasses/Testing/ScriptTestHarness.h"

using namespace scripttest;

namespace
{
ScriptingSystemTypeObjectPtr TypeOf(ScriptingClassPtr klass)
{
    return ScriptingClassToSystemType(klass);
}

ScriptingSystemTypeObjectPtr EngineType(const char* name)
{
    return TypeOf(GetMonoManager().FindClass("VexelEngine", name));
}

ScriptingSystemTypeObjectPtr FixtureType(const char* name)
{
    return TypeOf(FixtureClass(name));
}

// Copies the managed array into a vector so that EXPECT_EQ compares length, order and object
// identity in one step; a right set in the wrong order still fails.
std::vector<ScriptingObjectPtr> Elements(ScriptingArrayPtr array)
{
    std::vector<ScriptingObjectPtr> elements;
    for (size_t i = 0; i < GetScriptingArrayLength(array); ++i)
        elements.push_back(ScriptingArrayGetObjectElement(array, i));
    return elements;
}

// Takes the element class from the array object itself and not from its elements, so it also
// answers for an empty array. The tests use that to tell an empty Component array from an empty
// array of the requested type.
const char* ElementClassName(ScriptingArrayPtr array)
{
    return ScriptingClassGetName(
        ScriptingClassGetElementClass(ScriptingClassFromObject(reinterpret_cast<MonoObject*>(array))));
}

// Builds the expected side for Elements. The comparison is by pointer, so it relies on an object
// giving the same wrapper each time it is asked.
std::vector<ScriptingObjectPtr> Wrappers(std::vector<Object*> objects)
{
    std::vector<ScriptingObjectPtr> wrappers;
    for (Object* object : objects)
        wrappers.push_back(Scripting::GetManagedWrapper(object));
    return wrappers;
}

// Run-time instance IDs count down, so ascending ID order is not creation order.
std::vector<ScriptingObjectPtr> WrappersInIDOrder(std::vector<Object*> objects)
{
    // The vector was passed by value, so sorting it leaves the caller's list alone.
    std::sort(objects.begin(), objects.end(),
              [](const Object* a, const Object* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return Wrappers(objects);
}
} // namespace

TEST(ComponentLookup, EngineAndScriptTypesMatchTheirComponents)
{
    StartScriptRuntime();
    SceneBuilder scene;
    GameObject& gameObject = scene.CreateGameObject("A");
    Component& renderer = scene.AddComponent(gameObject, ClassID::MeshRenderer);
    Component& camera = scene.AddComponent(gameObject, ClassID::Camera);
    // Only a DerivedProbe is attached, so the matches for BaseProbe and IProbe further down can
    // come only through inheritance.
    MonoBehaviour& derived = AddScript(scene, gameObject, CreateScript("DerivedProbe"));

    // The engine class Renderer finds its subclasses; Transform and Camera match exactly.
    EXPECT_EQ(GetComponentOfScriptingType(gameObject, EngineType("Renderer")),
              Scripting::GetManagedWrapper(&renderer));
    // Camera was added after the renderer, so this match also shows that the lookup doesn't just
    // return the first component.
    EXPECT_EQ(GetComponentOfScriptingType(gameObject, EngineType("Camera")),
              Scripting::GetManagedWrapper(&camera));
    EXPECT_EQ(Elements(GetComponentsOfScriptingType(gameObject, EngineType("Transform"), {})),
              Wrappers({gameObject.GetTransform()}));
    // The Transform, which the test never adds itself, comes first; the others follow in the order
    // they were added, and the script component is listed along with the engine ones.
    EXPECT_EQ(Elements(GetComponentsOfScriptingType(gameObject, EngineType("Component"), {})),
              Wrappers({gameObject.GetTransform(), &renderer, &camera, &derived}));
    // A script base class and an interface find the derived script.
    for (const char* type : {"DerivedProbe", "BaseProbe", "IProbe"})
        EXPECT_EQ(GetComponentOfScriptingType(gameObject, FixtureType(type)), derived.GetInstance()) << type;
    // The single lookup reports no match as null, while the array lookup below reports it as an
    // empty array.
    EXPECT_EQ(GetComponentOfScriptingType(gameObject, FixtureType("UnusedProbe")), nullptr);

    // No match: an empty array, of the type when typed, else of Component.
    ScriptingArrayPtr untyped = GetComponentsOfScriptingType(gameObject, FixtureType("UnusedProbe"), {});
    // Later steps read the array, so a null here has to end the test.
    ASSERT_NE(untyped, nullptr);
    EXPECT_EQ(GetScriptingArrayLength(untyped), 0u);
    EXPECT_STREQ(ElementClassName(untyped), "Component");
    ComponentSearch typed;
    // Sets the element class of the result to the requested type. It changes the array, not the
    // search: the same UnusedProbe request gives Component without it and UnusedProbe with it.
    typed.typedArray = true;
    ScriptingArrayPtr typedEmpty =
        GetComponentsOfScriptingType(gameObject, FixtureType("UnusedProbe"), typed);
    EXPECT_EQ(GetScriptingArrayLength(typedEmpty), 0u);
    EXPECT_STREQ(ElementClassName(typedEmpty), "UnusedProbe");
    // The component found is a DerivedProbe, yet the array is one of BaseProbe: the element class
    // follows the request and not what was found.
    EXPECT_STREQ(ElementClassName(GetComponentsOfScriptingType(gameObject, FixtureType("BaseProbe"), typed)),
                 "BaseProbe");
    // The native call takes a null type as no match. The exception checked below is what a script
    // sees when it passes null.
    EXPECT_EQ(GetScriptingArrayLength(GetComponentsOfScriptingType(gameObject, nullptr, {})), 0u);

    // A null type raises into the script.
    void* arguments[] = {Scripting::GetManagedWrapper(&renderer)};
    // The fixture method hands its outcome back as a managed string, so exception type and message
    // are compared together.
    EXPECT_EQ(ToStd(CallStatic("Lookup", "GetComponentOfNull", arguments)),
              "ArgumentException: Type cannot be null.");
}

TEST(ComponentLookup, WalksChildrenAndParentsWithTheInactiveFlag)
{
    StartScriptRuntime();
    SceneBuilder scene;
    GameObject& root = scene.CreateGameObject("Root");
    // The last argument makes this object inactive. Below is not created inactive itself; it is
    // there to show what an inactive parent does to its children.
    GameObject& inactive = scene.CreateGameObject("Inactive", root, false);
    GameObject& below = scene.CreateGameObject("Below", inactive);
    GameObject& active = scene.CreateGameObject("Active", root);
    MonoBehaviour& onRoot = AddScript(scene, root, CreateScript("BaseProbe"));
    MonoBehaviour& onInactive = AddScript(scene, inactive, CreateScript("BaseProbe"));
    MonoBehaviour& onBelow = AddScript(scene, below, CreateScript("DerivedProbe"));
    MonoBehaviour& onActive = AddScript(scene, active, CreateScript("DerivedProbe"));
    const ScriptingSystemTypeObjectPtr type = FixtureType("BaseProbe");

    // Only the recursive flag is set, so this first search also pins down the default: inactive
    // objects are included.
    ComponentSearch children;
    children.recursive = true;
    // The walk is depth first and starts with the object itself. Below, the child of Inactive,
    // comes before Active, the next child of Root.
    EXPECT_EQ(Elements(GetComponentsOfScriptingType(root, type, children)),
              Wrappers({&onRoot, &onInactive, &onBelow, &onActive}));
    // This drops two components: the one on Inactive and the one on Below, which is left out
    // because of its parent's state.
    children.includeInactive = false;
    EXPECT_EQ(Elements(GetComponentsOfScriptingType(root, type, children)), Wrappers({&onRoot, &onActive}));

    ComponentSearch parents;
    parents.recursive = true;
    parents.parents = true;
    // Upwards the walk also starts with the object itself, then goes parent by parent to the root.
    // The inactive flag is still at its default here, so Below and Inactive are kept.
    EXPECT_EQ(Elements(GetComponentsOfScriptingType(below, type, parents)),
              Wrappers({&onBelow, &onInactive, &onRoot}));
    // Not recursive: the game object alone, even while inactive.
    EXPECT_EQ(Elements(GetComponentsOfScriptingType(inactive, type, {})), Wrappers({&onInactive}));
}

TEST(ComponentLookup, ByNameFindsEngineClassesAndScripts)
{
    StartScriptRuntime();
    SceneBuilder scene;
    GameObject& gameObject = scene.CreateGameObject("A");
    Component& renderer = scene.AddComponent(gameObject, ClassID::MeshRenderer);
    MonoBehaviour& derived = AddScript(scene, gameObject, CreateScript("DerivedProbe"));
    // The object holds a MeshRenderer, so a lookup by name accepts an engine base class just as
    // the lookup by type does.
    EXPECT_EQ(GetScriptComponentByName(gameObject, "Renderer"), Scripting::GetManagedWrapper(&renderer));
    EXPECT_EQ(GetScriptComponentByName(gameObject, "Transform"),
              Scripting::GetManagedWrapper(gameObject.GetTransform()));
    EXPECT_EQ(GetScriptComponentByName(gameObject, "DerivedProbe"), derived.GetInstance());
    // The full script name is found through the game object's script components.
    EXPECT_EQ(GetScriptComponentByName(gameObject, "ScriptTests.DerivedProbe"), derived.GetInstance());
    // UnusedProbe is a real fixture class that isn't on this object; like the empty name below, it
    // gives null.
    EXPECT_EQ(GetScriptComponentByName(gameObject, "UnusedProbe"), nullptr);
    EXPECT_EQ(GetScriptComponentByName(gameObject, ""), nullptr);

    // Zero is the ID of no object and gives null.
    EXPECT_EQ(Scripting::GetManagedWrapperForInstanceID(0), nullptr);
    EXPECT_EQ(Scripting::GetManagedWrapperForInstanceID(gameObject.GetInstanceID()),
              Scripting::GetManagedWrapper(&gameObject));
    // Called on the main thread here, the thread-safe variant has to return the very same wrapper
    // as the plain lookup.
    EXPECT_EQ(Scripting::GetManagedWrapperForInstanceIDThreadSafe(renderer.GetInstanceID(), true),
              Scripting::GetManagedWrapper(&renderer));
}

TEST(FindObjectsOfType, KeepsSceneObjectsOfTheTypeInInstanceIDOrder)
{
    StartScriptRuntime();
    SceneBuilder scene;
    GameObject& a = scene.CreateGameObject("A");
    // No parent and inactive: the behaviour on it separates the two search modes below.
    GameObject& hidden = scene.CreateGameObject("Hidden", nullptr, false);
    MonoBehaviour& first = AddScript(scene, a, CreateScript("DerivedProbe"));
    MonoBehaviour& onInactive = AddScript(scene, hidden, CreateScript("BaseProbe"));
    MonoBehaviour& second = AddScript(scene, a, CreateScript("BaseProbe"));
    // Shares the game object with two matches but has no tie to BaseProbe, so it must stay out of
    // both results.
    AddScript(scene, a, CreateScript("UnusedProbe"));
    MonoBehaviour& item = CreateScriptableObject(scene, FixtureClass("Item"));

    // The scene mode leaves out the behaviour on the inactive object. The DerivedProbe is found
    // through its base class, and the array has the requested element class.
    ScriptingArrayPtr found = FindAllObjectsOfType(FixtureType("BaseProbe"), kFindSceneObjects);
    EXPECT_EQ(Elements(found), WrappersInIDOrder({&first, &second}));
    EXPECT_STREQ(ElementClassName(found), "BaseProbe");
    // The same type with the wider mode: the one added result is the behaviour on the inactive
    // object.
    EXPECT_EQ(Elements(FindAllObjectsOfType(FixtureType("BaseProbe"), kFindAllObjects)),
              WrappersInIDOrder({&first, &onInactive, &second}));
    // A scriptable object sits on no game object, yet the scene mode finds it.
    EXPECT_EQ(Elements(FindAllObjectsOfType(FixtureType("Item"), kFindSceneObjects)), Wrappers({&item}));
    // With this flag value set, the item is missing even from the mode that covers assets as well
    // as scene objects.
    item.SetHideFlags(4);
    EXPECT_EQ(Elements(FindAllObjectsOfType(FixtureType("Item"), kFindAssetsAndSceneObjects)).size(), 0u);

    // Capture starts after the successful searches, and the whole list is compared below, so one
    // extra message would fail the test.
    LogCapture log;
    // An invalid type gives null and a message, unlike a valid type without matches, which gives
    // an empty array.
    EXPECT_EQ(FindAllObjectsOfType(nullptr, kFindSceneObjects), nullptr);
    EXPECT_EQ(FindAllObjectsOfType(FixtureType("PlainClass"), kFindSceneObjects), nullptr);
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{
                  "FindAllObjectsOfType: Invalid Type",
                  "FindAllObjectsOfType: The type has to be derived from VexelEngine.Object. Type is "
                  "PlainClass.",
              }));
}

TEST(ScriptableObjectCreation, ByNameByTypeAndByNew)
{
    StartScriptRuntime();
    // Creation by name needs a script asset of that name, so both assets have to exist before the
    // calls below.
    CreateScript("Item");
    CreateScript("Recorder");
    LogCapture log;
    // The two failures differ: Nope has no script at all, while Recorder has one whose class is
    // not a ScriptableObject. Each has its own message.
    EXPECT_EQ(CreateScriptableObjectByName("Nope"), nullptr);
    EXPECT_EQ(CreateScriptableObjectByName("Recorder"), nullptr);
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{
                  "Instance of Nope couldn't be created because there is no script with that name.",
                  "Instance of Recorder couldn't be created. The the script class needs to derive "
                  "from ScriptableObject.",
              }));
    // The refused requests must not have run any script callback that writes to the event log.
    EXPECT_EQ(Events(), "");

    ScriptingObjectPtr byName = CreateScriptableObjectByName("Item");
    ASSERT_NE(byName, nullptr);
    EXPECT_TRUE(ScriptingObjectIsAlive(byName));
    // Awake and OnEnable have both run, in this order, by the time the creating call returns.
    EXPECT_EQ(Events(), "Item.Awake|Item.OnEnable");
    ClearEvents();
    ScriptingObjectPtr byType = CreateScriptableObjectFromType(FixtureType("Item"));
    EXPECT_TRUE(ScriptingObjectIsAlive(byType));
    EXPECT_EQ(Events(), "Item.Awake|Item.OnEnable");
    ClearEvents();

    // new warns and still makes a working object.
    EXPECT_TRUE(ScriptingBooleanObjectIsTrue(CallStatic("Lookup", "NewItemIsAlive")));
    // The capture still holds the two messages from the failed creations, so this looks for one
    // message instead of comparing the whole list.
    EXPECT_TRUE(
        log.Has("ScriptTests.Item must be instantiated using the ScriptableObject.CreateInstance method "
                "instead of new Item."));
    EXPECT_EQ(Events(), "Item.Awake|Item.OnEnable");
}

TEST(DestroyFromScript, WithoutDelayDisablesTheBehavioursOfTheObjectAndItsChildrenAtOnce)
{
    StartScriptRuntime();
    SceneBuilder scene;
    GameObject& root = scene.CreateGameObject("Root");
    GameObject& child = scene.CreateGameObject("Child", root);
    // Three levels are needed: the immediate disabling reaches the object and its direct children,
    // and the grandchild shows where it stops.
    GameObject& grandchild = scene.CreateGameObject("Grandchild", child);
    for (GameObject* gameObject : {&root, &child, &grandchild})
        AddScript(scene, *gameObject, CreateScript("Disabler"));
    // Copied up front because root refers to a destroyed object once the frame has run, while the
    // ID can still be looked up and passed on.
    const int32_t rootID = root.GetInstanceID();
    DestroyObjectFromScripting(rootID, 0.0f);
    // Without a delay only the disabling happens inside the call. The object itself is still in
    // the instance ID map until the frame runs.
    EXPECT_EQ(Events(), "Root.OnDisable|Child.OnDisable");
    EXPECT_NE(FindObjectInInstanceIDMap(rootID), nullptr);
    ClearEvents();
    RunFrame();
    EXPECT_EQ(FindObjectInInstanceIDMap(rootID), nullptr);
    // Root and Child were disabled earlier and get no second OnDisable; only the grandchild, still
    // enabled until now, gets its call during the destruction.
    EXPECT_EQ(Events(), "Grandchild.OnDisable");

    // With a delay nothing happens before it is due; a gone object is ignored.
    GameObject& later = scene.CreateGameObject("Later");
    AddScript(scene, later, CreateScript("Disabler"));
    // One RunFrame must fall short of this delay and a second must reach it, so the value is tied
    // to the time step of the harness's frames.
    DestroyObjectFromScripting(later.GetInstanceID(), 0.15f);
    // The ID no longer leads to an object, and the call must pass without effect.
    DestroyObjectFromScripting(rootID, 0.0f);
    ClearEvents();
    RunFrame();
    EXPECT_EQ(Events(), "");
    RunFrame();
    EXPECT_EQ(Events(), "Later.OnDisable");
}

TEST(UnloadAssetFromScript, RefusesWhatIsNotAnAssetFromAFile)
{
    StartScriptRuntime();
    SceneBuilder scene;
    GameObject& gameObject = scene.CreateGameObject("A");
    MonoBehaviour& item = CreateScriptableObject(scene, FixtureClass("Item"));
    LogCapture log;
    // Three calls but two messages in the count below: null is skipped silently, while the game
    // object and the item made at run time are each refused with the message.
    UnloadAssetFromScripting(nullptr);
    UnloadAssetFromScripting(&gameObject);
    UnloadAssetFromScripting(&item);
    EXPECT_EQ(log.Count("UnloadAsset: only assets loaded from a file can be unloaded, never game objects, "
                        "components or asset bundles."),
              2);
    // Refusal leaves the objects in place; both can still be found by ID.
    EXPECT_NE(FindObjectInInstanceIDMap(gameObject.GetInstanceID()), nullptr);
    EXPECT_NE(FindObjectInInstanceIDMap(item.GetInstanceID()), nullptr);
}

namespace
{
// Raised on the reader thread and read on the main one, hence atomic. They are never reset, so the
// counts below hold for a single run of the test in a process.
std::atomic<int> g_MainThreadLoads{0};
std::atomic<int> g_LoadingThreadLoads{0};
} // namespace

// A behaviour read on the loading thread resolves its script off the main thread: through the
// loading thread's path, which enters nothing into the instance-ID map that the main thread
// reads without a lock; on the main thread through the main thread's.
TEST(MonoScriptReferences, AScriptIsResolvedOffTheMainThreadThroughTheLoadingThreadsPath)
{
    // Both loaders are replaced while this object lives. They only count and return null, so
    // GetMonoScript finds no script, and the counters tell which path it took.
    ScopedHookOverride<PersistentManagerHooks> loads{
        PersistentManagerHooks{.loadObject = [](int32_t) -> Object*
                               {
                                   ++g_MainThreadLoads;
                                   return nullptr;
                               },
                               .loadObjectOnLoadingThread = [](int32_t) -> Object*
                               {
                                   ++g_LoadingThreadLoads;
                                   return nullptr;
                               }}};
    // Being on another thread is enough to choose the loading path; the call itself carries no
    // flag for it.
    std::thread reader([] { EXPECT_EQ(GetMonoScript(42), nullptr); });
    // The join comes before the counters are read, so the reader's load is certain to have been
    // counted.
    reader.join();
    EXPECT_EQ(g_MainThreadLoads, 0);
    EXPECT_EQ(g_LoadingThreadLoads, 1);
    // The same call on the main thread raises the other counter and leaves the loading thread's at
    // 1.
    EXPECT_EQ(GetMonoScript(44), nullptr);
    EXPECT_EQ(g_MainThreadLoads, 1);
    EXPECT_EQ(g_LoadingThreadLoads, 1);
}

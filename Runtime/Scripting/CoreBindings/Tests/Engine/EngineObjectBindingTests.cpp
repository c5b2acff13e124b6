// The engine-object script API on a running engine: the player's start-up on a data folder
// built by the data builder, level 0 loaded, then fixture scripts (Scripts/) that return
// their results as texts (or exact numbers) in the order of each test's table. One test per
// process: the engine and the managed runtime start once.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Named/TextAsset.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/PersistentManagerHooks.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/OneTestPerProcess.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Loading/AssetBundle.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Player/Engine/LevelLoading.h"
#include "Runtime/Player/Engine/PlayerLoop.h"
#include "Runtime/Player/Engine/PlayerStartup.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Serialize/PreloadManager.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"
#include "Tools/WebArchiveWriter/WebArchiveWriter.h"

using Texts = std::vector<std::string>;

namespace
{
// The null device that StartEngine hands to the engine by address. It has static storage because
// the engine holds that address until the process ends, and std::_Exit in main skips its
// destructor.
NullGfxDevice g_Device;

// A tag number that the tag table does not name.
constexpr uint16_t kUnnamedTag = 12345;

// Defined before kFixtureCalls on purpose: objects of one source file are initialized in the order
// of their definitions, and the table below calls Call on this one.
const ScriptingClassCalls kNative("EngineObjectTests.Native");

// Native entry points for states the fixture scripts need but the script API refuses to make. The
// lambdas capture nothing; kUnnamedTag can be named in one because it is a constant expression.
// SetUnnamedTag writes the tag number directly, past the lookup by name that would raise for an
// undefined tag.
const ScriptingInternalCall kFixtureCalls[] = {
    kNative.Call("SetUnnamedTag", [](ScriptingObjectPtr gameObject)
                 { ScriptingObjectToNativeOrRaise<GameObject>(gameObject)->SetTag(kUnnamedTag); }),
    kNative.Call("NewDetachedTransform",
                 []
                 {
                     // A Transform created on its own and never added to a game object, so a
                     // script can hold a component whose owner is missing. The script receives the
                     // managed wrapper, not the native object.
                     Object* transform =
                         CreateObjectOfClass(ClassID::Transform, 0, kMemBaseObject, kCreateObjectDefault);
                     return Scripting::GetManagedWrapper(transform);
                 }),
};

// The platform layer's launch, both engine starts and the first level.
void StartEngine()
{
    // The steps depend on their order: the fixture calls are registered and the module start-ups
    // installed before the managed runtime comes up, and the level is loaded only after both
    // engine starts have succeeded.
    RuntimeInitialize();
    AddScriptingInternalCalls(kFixtureCalls);
    // The managed folder lies inside the test data folder. The same path serves below both as the
    // one entry of the folder list and as the second argument.
    const core::string managed = AppendPathName(VEXEL_ENGINE_BINDING_DATA, kManagedFolderName);
    InstallEngineModuleStartups();
    // A failed ASSERT_TRUE returns from the function it stands in, so the later start steps are
    // not run on a half-started engine. The macro needs a function returning void, which is why
    // this helper gives back no status.
    ASSERT_TRUE(InitializeScriptingRuntime({managed}, managed));
    ASSERT_TRUE(PlayerInitEngineNoGraphics(VEXEL_ENGINE_BINDING_DATA, VEXEL_ENGINE_BINDING_DATA));
    // Set between the two engine starts: the first one runs without graphics, and
    // PlayerInitEngineGraphics then finds the null device in place, so the tests need no window or
    // graphics card.
    SetGfxDevice(&g_Device);
    ASSERT_TRUE(PlayerInitEngineGraphics());
    LoadFirstLevel();
}

// Finds the fixture class in the EngineObjectTests namespace and calls its static method. The
// result is cast without a check, so the method has to return an array. EXPECT_NE is used because
// ASSERT macros cannot stand in a function that returns a value; the class name is added to the
// failure text.
ScriptingArrayPtr CallFixture(const char* className, const char* methodName, void** arguments = nullptr)
{
    ScriptingClassPtr klass = GetMonoManager().FindClass("EngineObjectTests", className);
    EXPECT_NE(klass, nullptr) << className;
    return reinterpret_cast<ScriptingArrayPtr>(CallStaticMethod(klass, className, methodName, arguments));
}

// For fixture methods that return an array of strings: each element is read as a string reference
// and copied into a std::string, so the returned texts no longer depend on managed memory. A
// method returning numbers, such as Seeded, goes through CallFixture instead.
Texts CallTexts(const char* className, const char* methodName, void** arguments = nullptr)
{
    ScriptingArrayPtr results = CallFixture(className, methodName, arguments);
    Texts texts;
    for (size_t i = 0; i < GetScriptingArrayLength(results); ++i)
        texts.push_back(
            ScriptingStringToStd(static_cast<ScriptingStringPtr>(ScriptingArrayGetPtrElement(results, i)))
                .c_str());
    return texts;
}

// One row of a table. Rows and results are matched by position alone, so a row added, removed or
// moved here needs the same change in the fixture method.
struct TextCase
{
    // Only a label, printed when the row fails; nothing is looked up or called by it.
    const char* call;
    // Compared with a std::string, so the characters are compared and not the pointers.
    const char* expected;
};

// Taking the table as a reference to an array lets the compiler count its rows, also for a list
// written in the call: {{"isDone", "True"}, {"progress", "1"}} gives N = 2.
template <size_t N> void ExpectTexts(const TextCase (&cases)[N], const Texts& actual)
{
    // Fatal, because the loop reads actual[i] for every row: a fixture that returned too few texts
    // would otherwise be read past its end. Differences in single rows are not fatal, so one run
    // shows them all.
    ASSERT_EQ(N, actual.size());
    for (size_t i = 0; i < N; ++i)
        EXPECT_EQ(cases[i].expected, actual[i]) << cases[i].call;
}

// Runs whole player frames between two fixture calls, for effects that come only with the loop,
// such as delayed destruction, fixed steps and coroutines. It stops at the first frame that
// reports failure.
void RunFrames(int count)
{
    for (int i = 0; i < count; ++i)
        ASSERT_TRUE(PlayerLoop());
}

// Raised texts have the form "type: message". Here the message is empty, so the text ends in a
// colon and a space; that keeps it apart from "NullReferenceException: (null)" and
// "NullReferenceException: GetRef", which other tables expect.
constexpr const char* kEmptyNullReference = "NullReferenceException: ";
constexpr const char* kNotAttached = "VexelException: The component is not attached to any game object!";
constexpr const char* kChildOutOfBounds = "VexelException: Transform child out of bounds";
// Compared as a whole, closing parenthesis included. The limit itself is refused: the Behaviours
// table expects this text for a rate of 0.00001 and a working invoke for 0.00002.
constexpr const char* kBadRepeatRate = "VexelException: Invoke repeat rate has to be larger than 0.00001F)";
} // namespace

// A wrapper outlives its native object, so equality has to look at the native side. A destroyed
// wrapper equals null, another destroyed wrapper and even a non-engine object passed to Equals; a
// live one equals neither a destroyed wrapper nor a non-engine object. Clearing the cached pointer
// alone has the same effect as destroying.
TEST(EngineObjects, EqualityCountsDestroyedWrappersAsNull)
{
    StartEngine();
    const TextCase cases[] = {
        {"two destroyed wrappers ==", "True"},
        {"destroyed == null", "True"},
        {"destroyed.Equals(non-engine object)", "True"},
        {"live.Equals(non-engine object)", "False"},
        {"live == destroyed", "False"},
        {"cached pointer cleared, game object", "True"},
        {"cached pointer cleared, script behaviour == null", "True"},
        {"destroyed.ToString()", "null"},
        {"live.ToString()", "Live (VexelEngine.GameObject)"},
        {"script behaviour ToString()", "Hero (EngineObjectTests.Probe)"},
    };
    ExpectTexts(cases, CallTexts("ObjectCases", "Equality"));
}

TEST(EngineObjects, MembersRaiseTheirFixedMessages)
{
    StartEngine();
    // Members read on a destroyed object raise, while Destroy, DestroyImmediate and
    // DontDestroyOnLoad accept null or a destroyed target quietly and give "none". A detached
    // component raises for transform and tag, but its gameObject is plain null and its active is
    // False.
    const TextCase cases[] = {
        {"destroyed.name", kEmptyNullReference},
        {"destroyed.SetActive", kEmptyNullReference},
        {"Destroy(null)", "none"},
        {"Destroy(destroyed)", "none"},
        {"DestroyImmediate(destroyed)", "none"},
        {"DontDestroyOnLoad(null)", "none"},
        {"DontDestroyOnLoad(destroyed)", "none"},
        {"detached.transform", kNotAttached},
        {"detached.tag", kNotAttached},
        {"detached.gameObject == null", "True"},
        {"detached.active", "False"},
        {"tag = undefined", "VexelException: Tag: NoSuchTag is not defined!"},
        {"CompareTag(undefined)", "VexelException: Tag: NoSuchTag is not defined!"},
        {"tag = Enemy", "Enemy"},
        {"CompareTag(Enemy)", "True"},
        {"component CompareTag(Enemy)", "True"},
        {"tag without a name", "VexelException: GameObject has undefined tag!"},
        {"GetChild(0) of a leaf", kChildOutOfBounds},
        {"GameObject.GetComponent(null)", "ArgumentException: Type cannot be null."},
        {"Component.GetComponent(null)", "ArgumentException: Type cannot be null."},
        {"Instantiate(null)", "ArgumentException: The thing you want to instantiate is null."},
        {"Instantiate(null, position, rotation)", "ArgumentException: The prefab you want to instantiate is "
                                                  "null. Instantiate at a position needs an object."},
        {"Instantiate(destroyed)", kEmptyNullReference},
        {"Instantiate(live).name", "Tagged(Clone)"},
    };
    ExpectTexts(cases, CallTexts("ObjectCases", "Raising"));
    // Neither the null nor the destroyed target was kept; a target kept twice is listed twice.
    EXPECT_TRUE(GetDontDestroyOnLoadIDs().empty());
    ScriptingClassPtr klass = GetMonoManager().FindClass("EngineObjectTests", "ObjectCases");
    // KeepTwice returns a boxed int, and unboxing gives a pointer into that managed object, so the
    // value is copied out at once. It has to run after the check for an empty list above, since it
    // adds to the same list.
    const int32_t kept = *static_cast<int32_t*>(
        ScriptingObjectUnbox(CallStaticMethod(klass, "ObjectCases", "KeepTwice", nullptr)));
    // The list does not merge duplicates: the same instance ID stands in both places.
    EXPECT_EQ(GetDontDestroyOnLoadIDs().size(), 2u);
    EXPECT_EQ(GetDontDestroyOnLoadIDs()[0], kept);
    EXPECT_EQ(GetDontDestroyOnLoadIDs()[1], kept);
}

// Cloning is checked from both ends, through the game object and through the behaviour itself.
// Either way the copy must have the Carried type and the serialized values 7 and "seven", and it
// must be a separate instance.
TEST(EngineObjects, AClonedScriptBehaviourKeepsItsScriptAndData)
{
    StartEngine();
    const TextCase cases[] = {
        {"the clone has its own Carried", "True"},
        {"the clone's data", "7 seven"},
        {"Instantiate(behaviour) type", "Carried"},
        {"Instantiate(behaviour) data", "7 seven"},
    };
    ExpectTexts(cases, CallTexts("ObjectCases", "Cloning"));
}

TEST(GameObjects, CreationRefusalsAndLayers)
{
    StartEngine();
    // Made after StartEngine so that messages from the start-up do not enter the counts; the other
    // tests that capture the log do the same.
    LogCapture log;
    // Two rows are refusals that leave the object as it was. Adding a second Transform logs one
    // message, and setting layer 32 after 5 logs the range 0 to 31 and keeps 5. The isStatic row
    // expects False even after the property was set.
    const TextCase cases[] = {
        {"new GameObject(null).name", "New Game Object"},
        {"has a Transform", "True"},
        {"gameObject is itself", "True"},
        {"a second Transform", "True"},
        {"name after setting it", "Renamed"},
        {"hideFlags after setting them", "13"},
        {"FindObjectOfType<Probe>", "Hero"},
        {"FindObjectOfType without a match", "True"},
        {"DestroyImmediate(obj, true)", "True"},
        {"constructed with a script type", "True"},
        {"GetComponent by name", "True"},
        {"isStatic after setting it", "False"},
        {"layer after 5, then 32", "5"},
    };
    ExpectTexts(cases, CallTexts("GameObjectCases", "Creation"));
    EXPECT_EQ(
        log.Count("Can't add component 'Transform' to New Game Object because such a component is already "
                  "added to the game object!"),
        1);
    EXPECT_EQ(
        log.Count("A game object can only be in one layer. The layer needs to be in the range [0...31]"), 1);
}

// Each primitive is its named game object with a mesh filter, its collider and a renderer,
// the kind's built-in mesh, the collider fitted to it and one default material for all (on
// the error shader: the data has no "Diffuse"); the plane and the quad get a mesh collider.
TEST(GameObjects, PrimitivesOfTheSixKinds)
{
    StartEngine();
    LogCapture log;
    // Each row joins the object's name, its components in order, the mesh and the shader; the
    // capsule and the cylinder add the collider's height, the cube its size and center. Kinds 0 to
    // 5 are valid. The values just outside, 6, 7 and -1, must leave no game object behind, which
    // the last row counts.
    const TextCase cases[] = {
        {"kind 0", "Sphere True Transform MeshFilter SphereCollider MeshRenderer New-Sphere.fbx "
                   "Hidden/InternalErrorShader"},
        {"kind 1", "Capsule True Transform MeshFilter CapsuleCollider MeshRenderer New-Capsule.fbx "
                   "Hidden/InternalErrorShader height 2"},
        {"kind 2", "Cylinder True Transform MeshFilter CapsuleCollider MeshRenderer New-Cylinder.fbx "
                   "Hidden/InternalErrorShader height 2"},
        {"kind 3",
         "Cube True Transform MeshFilter BoxCollider MeshRenderer Cube.fbx Hidden/InternalErrorShader "
         "size (1.0, 1.0, 1.0) center (0.0, 0.0, 0.0)"},
        {"kind 4", "Plane True Transform MeshFilter MeshCollider MeshRenderer New-Plane.fbx "
                   "Hidden/InternalErrorShader"},
        {"kind 5",
         "Quad True Transform MeshFilter MeshCollider MeshRenderer Quad.fbx Hidden/InternalErrorShader"},
        {"one default material", "True"},
        {"kind 6", "True"},
        {"kind 7", "True"},
        {"kind -1", "True"},
        {"game objects made by 6, 7 and -1", "0"},
    };
    ExpectTexts(cases, CallTexts("GameObjectCases", "Primitives"));
    // A component class that cannot be produced would be logged by name. All counts are 0, so each
    // component a primitive needs was really available; the table gives one failure line per
    // component.
    const struct
    {
        const char* component;
        int count;
    } refusals[] = {
        {"MeshFilter", 0},      {"MeshRenderer", 0}, {"SphereCollider", 0},
        {"CapsuleCollider", 0}, {"BoxCollider", 0},  {"MeshCollider", 0},
    };
    for (const auto& refusal : refusals)
        EXPECT_EQ(log.Count("Can't add component because the component '" + std::string(refusal.component) +
                            "' can't be produced."),
                  refusal.count)
            << refusal.component;
}

// With a shader named "Diffuse" in the data the default material is made on it; a mesh the
// built-in resources cannot give leaves the filter without one, and the object is made.
TEST(GameObjects, APrimitiveTakesTheDiffuseShaderAndOutlivesAMissingMesh)
{
    StartEngine();
    // The shader has to exist under its name before the first primitive is made, because all
    // primitives share one default material and that material picks its shader when it is created.
    Shader* diffuse =
        static_cast<Shader*>(CreateObjectOfClass(ClassID::Shader, 0, kMemShader, kCreateObjectDefault));
    diffuse->SetScript(R"(Shader "Diffuse" { SubShader { Pass { } } })");
    // The script mapper finds shaders by name, so setting the script text is not enough; this
    // entry ties "Diffuse" to the instance ID.
    GetScriptMapper()->GetShaders().Add(diffuse->GetInstanceID(), "Diffuse");
    // Fetching the mesh first makes sure it is loaded, so the deletion below removes the very
    // object the built-in table would hand out. The cube made by the fixture then finds none, logs
    // one message and is still created.
    Object* cube = GetBuiltinResourceTable().GetResource(ClassID::Mesh, "Cube.fbx");
    ASSERT_NE(cube, nullptr);
    DeleteObject(cube);
    LogCapture log;
    ExpectTexts({{"material's shader", "Diffuse"}, {"mesh", "no mesh"}},
                CallTexts("GameObjectCases", "PrimitiveMaterialAndMissingMesh"));
    EXPECT_EQ(log.Count("The resource Cube.fbx could not be loaded from the resource file!"), 1);
}

// On a live object StopAnimation only logs that it is no longer supported; on a destroyed one it
// raises before that, so the log holds the message exactly once.
TEST(GameObjects, AbsentComponentPropertiesAndStopAnimation)
{
    StartEngine();
    LogCapture log;
    const TextCase cases[] = {
        {"game object's properties", "True"},
        {"component's properties", "True"},
        {"destroyed.StopAnimation()", kEmptyNullReference},
        {"destroyed.collider", kEmptyNullReference},
    };
    ExpectTexts(cases, CallTexts("GameObjectCases", "AbsentComponentsAndAnimation"));
    EXPECT_EQ(log.Count("gameObject.StopAnimation(); is not supported anymore. Use animation.Stop();"), 1);
}

TEST(GameObjects, SearchesAndMessagesSkipInactiveSubtrees)
{
    StartEngine();
    // Rows build on the state left by earlier ones. With the subtree inactive,
    // GetComponentsInChildren finds 0 behaviours, or 2 with includeInactive, and BroadcastMessage
    // reaches only Other; the later broadcast with a value reaches Mid, Leaf and Other. Receivers
    // are joined with "|", so an empty text means nobody heard the message.
    const TextCase cases[] = {
        {"GetComponentInChildren under an inactive child", "True"},
        {"GetComponentsInChildren", "0"},
        {"GetComponentsInChildren(includeInactive)", "2"},
        {"GetComponentInParent from an inactive leaf", "True"},
        {"GetComponentsInParent(includeInactive)", "2"},
        {"GetComponentInChildren after an inactive sibling", "Other"},
        {"  from the transform", "Other"},
        {"BroadcastMessage", "Other.Hello"},
        {"SendMessage to inactive, SendMessageUpwards from inactive", ""},
        {"BroadcastMessage with a value", "Mid.HelloWith 7|Leaf.HelloWith 7|Other.HelloWith 7"},
        {"component SendMessageUpwards", "Leaf.Hello|Mid.Hello"},
        {"each behaviour that removes itself hears the message", "Pair.RemoveSelf|Pair.RemoveSelf"},
        {"FindGameObjectsWithTag(Untagged)", "0"},
        {"FindGameObjectsWithTag(Enemy) before", "0"},
        {"FindGameObjectsWithTag(Enemy) after", "1"},
        {"FindWithTag", "Root"},
        {"Find by path", "True"},
    };
    ExpectTexts(cases, CallTexts("GameObjectCases", "Hierarchy"));
}

TEST(GameObjects, DestroyDisablesAtOnceAndRemovesAtTheDelayedCallPoint)
{
    StartEngine();
    // Read in the same frame as the Destroy call: the behaviours on the object and on its child
    // are already disabled, but the objects still compare as alive.
    const TextCase now[] = {
        {"own behaviour enabled", "False"},
        {"child's behaviour enabled", "False"},
        {"still alive", "True"},
    };
    ExpectTexts(now, CallTexts("GameObjectCases", "DestroyNow"));
    // One frame is enough to reach the point where delayed destruction is carried out.
    // DestroyAfterFrame looks at the objects DestroyNow left behind, so the two calls belong
    // together in this order.
    RunFrames(1);
    const TextCase after[] = {
        {"game object == null", "True"},
        {"child's behaviour == null", "True"},
    };
    ExpectTexts(after, CallTexts("GameObjectCases", "DestroyAfterFrame"));
}

TEST(Transforms, MovesAndRotations)
{
    StartEngine();
    // The Translate rows add up, forward being (0, 0, 1). Under the turned parent it moves along x
    // to (1, 0, 0); in world space it adds 1 to z, giving (1, 0, 1); a null transform also means
    // world space, giving (1, 0, 2); relative to the turned transform it is x again, giving (2, 0,
    // 2). RotateAround(up, 1.5708) takes radians, a quarter turn. LookAt at the own position has
    // no direction and leaves the rotation alone.
    const TextCase cases[] = {
        {"Translate(forward) under a turned parent", "(1.0000, 0.0000, 0.0000)"},
        {"Translate(forward, World)", "(1.0000, 0.0000, 1.0000)"},
        {"Translate(forward, null transform)", "(1.0000, 0.0000, 2.0000)"},
        {"Translate(0, 0, 1, turned)", "(2.0000, 0.0000, 2.0000)"},
        {"Rotate(0, 90, 0) under a tilted parent: up", "(0.0000, 0.0000, 1.0000)"},
        {"  localEulerAngles", "(0.0000, 90.0000, 0.0000)"},
        {"Rotate(0, 90, 0, World): up", "(1.0000, 0.0000, 0.0000)"},
        {"RotateAround(point, axis, 360) position", "True"},
        {"  rotation", "True"},
        {"RotateAround(up, 1.5708) forward", "(1.0000, 0.0000, 0.0000)"},
        {"LookAt(own position) forward", "(1.0000, 0.0000, 0.0000)"},
        {"LookAt straight up", "(0.0000, 1.0000, 0.0000)"},
        {"LookAt (3, 0, 0)", "(1.0000, 0.0000, 0.0000)"},
    };
    ExpectTexts(cases, CallTexts("TransformCases", "Moves"));
}

TEST(Transforms, SiblingsAndChildren)
{
    StartEngine();
    // The order carries over from row to row. Index -5 is clamped to the front, so c2 leads;
    // SetAsLastSibling puts it back; index 1 moves c0 behind c1; index 10 is clamped to the end,
    // where c1 then reports index 2. Reading Current before MoveNext raises the same error as
    // asking for the child at childCount.
    const TextCase cases[] = {
        {"root GetSiblingIndex", "0"},
        {"SetSiblingIndex(-5)", "c2,c0,c1"},
        {"SetAsLastSibling", "c0,c1,c2"},
        {"SetSiblingIndex(1)", "c1,c0,c2"},
        {"SetSiblingIndex(10)", "c0,c2,c1"},
        {"GetSiblingIndex", "2"},
        {"Current before MoveNext", kChildOutOfBounds},
        {"GetChild(childCount)", kChildOutOfBounds},
        {"IsChildOf(parent)", "True"},
        {"IsChildOf(child)", "False"},
        {"Find", "True"},
        {"root", "True"},
        {"DetachChildren: childCount", "0"},
        {"  parent", "True"},
    };
    ExpectTexts(cases, CallTexts("TransformCases", "Hierarchy"));
}

TEST(TimeAndRandom, TheSeedRestartsTheXorshiftSequence)
{
    StartEngine();
    // This fixture returns doubles, so the array is read directly and not through CallTexts. A
    // double holds any float and any 32-bit integer exactly, which allows EXPECT_EQ without a
    // tolerance.
    ScriptingArrayPtr results = CallFixture("TimeRandomCases", "Seeded");
    ASSERT_EQ(GetScriptingArrayLength(results), 3u);
    // The seed reads back as it was set.
    EXPECT_EQ(*ScriptingArrayElementAddress<double>(results, 0), 42);
    EXPECT_EQ(*ScriptingArrayElementAddress<double>(results, 1), static_cast<double>(0.00085771095f));
    // The old second state word, 3107752595, read as a signed int.
    EXPECT_EQ(*ScriptingArrayElementAddress<double>(results, 2), -1187214701);
}

TEST(TimeAndRandom, RangesStayInsideTheirEnds)
{
    StartEngine();
    // Random values are checked by their bounds, and each text is the outcome of such a check. For
    // integers the second end is excluded in both directions: Range(0, 10) gives 0 to 9 and
    // Range(10, 0) gives 1 to 10. For floats both ends belong to the range, also when they are
    // given in reverse.
    const TextCase cases[] = {
        {"Range(5, 5)", "True"},     {"Range(10, 0) in 1..10", "True"},     {"Range(0, 10) in 0..9", "True"},
        {"rotation.w >= 0", "True"}, {"Range(2.0, 1.0) in [1, 2]", "True"}, {"insideUnitSphere", "True"},
        {"onUnitSphere", "True"},    {"insideUnitCircle", "True"},          {"rotationUniform", "True"},
    };
    ExpectTexts(cases, CallTexts("TimeRandomCases", "Ranges"));
}

TEST(TimeAndRandom, SettersClampAndRefuseThroughTheTimeManager)
{
    StartEngine();
    LogCapture log;
    // Two rules side by side. An out-of-range timeScale is refused and the old value stays, with 0
    // and 100 still allowed; fixedDeltaTime is clamped instead, 0 to 0.0001 and 20 to 10. Raising
    // the fixed step to 10 pulls maximumDeltaTime up with it, as the maximum may not be below the
    // fixed step. NaN never changes a value.
    const TextCase cases[] = {
        {"timeScale = 150", "1"},
        {"timeScale = NaN", "1"},
        {"timeScale = 0", "0"},
        {"timeScale = 100", "100"},
        {"fixedDeltaTime = 0", "0.0001"},
        {"fixedDeltaTime = 20", "10"},
        {"  maximumDeltaTime follows", "10"},
        {"fixedDeltaTime = NaN", "10"},
        {"maximumDeltaTime below fixedDeltaTime", "0.02"},
        {"maximumDeltaTime = NaN", "0.02"},
        {"captureFramerate", "10"},
    };
    ExpectTexts(cases, CallTexts("TimeRandomCases", "Settings"));
    // One message for 150 and one for NaN; the accepted values 0 and 100 log nothing.
    EXPECT_EQ(log.Count("Time.timeScale is out of range. Needs to be between 0 and 100."), 2);
    EXPECT_TRUE(log.Has("Time.fixedDeltaTime must be a finite number."));
    EXPECT_TRUE(log.Has("Time.maximumDeltaTime must be a finite number."));

    // The captureFramerate of 10 set above makes each frame advance by 1 / 10 = 0.1 seconds,
    // whatever the real time. Inside FixedUpdate deltaTime reads as the fixed step, 0.02, and
    // outside it as 0.1.
    RunFrames(4);
    const TextCase after[] = {
        {"fixedDeltaTime in FixedUpdate", "0.02"},
        {"deltaTime in FixedUpdate", "0.02"},
        {"deltaTime between fixed steps", "0.1"},
        {"frameCount", "True"},
        {"time and fixedTime", "True"},
        {"realtimeSinceStartup", "True"},
        {"Mathf.SmoothDamp with the frame's delta time", "True"},
        {"Mathf.SmoothDampAngle", "True"},
        {"Vector3.SmoothDamp", "True"},
    };
    ExpectTexts(after, CallTexts("TimeRandomCases", "AfterFrames"));
}

TEST(Behaviours, SwitchesInvokesAndCoroutineChecks)
{
    StartEngine();
    // StartCoroutine checks its argument before its target: null raises the "(null)" text even on
    // a destroyed behaviour, where other members raise the empty one. Coroutines belong to script
    // behaviours, so a transform refuses to start or stop them with an ArgumentException.
    const TextCase cases[] = {
        {"InvokeRepeating rate 0.00001", kBadRepeatRate},
        {"  rate -1", kBadRepeatRate},
        {"  rate NaN", kBadRepeatRate},
        {"IsInvoking", "False"},
        {"InvokeRepeating rate 0.00002: IsInvoking(Ping), IsInvoking(Hello)", "True False"},
        {"IsInvoking after CancelInvoke(Ping)", "False"},
        {"StartCoroutine(null)", "NullReferenceException: (null)"},
        {"StartCoroutine(null) on a destroyed behaviour", "NullReferenceException: (null)"},
        {"enabled on a destroyed behaviour", kEmptyNullReference},
        {"Invoke on a script-made behaviour", kEmptyNullReference},
        {"enabled = false", "False"},
        {"enabled = true", "True"},
        {"useGUILayout = false", "False"},
        {"InvokeMember with null, then with 5; InvokeStatic",
         "Hero.Hello|Hero.HelloWith 5|Probe.StaticHello"},
        {"StartCoroutine on a transform",
         "ArgumentException: Coroutines can only be started from a MonoBehaviour"},
        {"StartCoroutine by name on a transform",
         "ArgumentException: Coroutines can only be started from a MonoBehaviour"},
        {"StopCoroutine on a transform",
         "ArgumentException: Coroutines can only be stopped on a MonoBehaviour"},
    };
    ExpectTexts(cases, CallTexts("BehaviourCases", "Calls"));
    // Gives the coroutines started by Calls time to resume, so AfterFrames has to be asked
    // afterwards.
    RunFrames(3);
    // Neither coroutine named Named resumed; the second waiter did when its coroutine ended.
    EXPECT_EQ(CallTexts("BehaviourCases", "AfterFrames"), Texts{"Hero.Waiter 2 ended"});
}

// Tests defined below main run as well, because each TEST registers itself during static
// initialization, before main starts.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Has to be added before RUN_ALL_TESTS. The framework takes ownership of the environment, so
    // it is not deleted here.
    testing::AddGlobalTestEnvironment(new OneTestPerProcess);
    const int result = RUN_ALL_TESTS();
    // The engine and the managed runtime stay up to the end; the process leaves without
    // their shutdown.
    std::fflush(stdout);
    // std::_Exit runs no static destructors or exit handlers and need not write out buffered
    // output, hence the flush before it. The test result still becomes the exit code.
    std::_Exit(result);
}

TEST(Application, LevelsOfTheBuildSettings)
{
    StartEngine();
    LogCapture log;
    // Level names are matched without regard to case: "main" finds "Main". A level index equal to
    // levelCount is outside the list and reports progress 0, without raising.
    const TextCase cases[] = {
        {"loadedLevel", "0"},
        {"loadedLevelName", "Main"},
        {"levelCount", "1"},
        {"GetStreamProgressForLevel(0)", "1"},
        {"GetStreamProgressForLevel(levelCount)", "0"},
        {"CanStreamedLevelBeLoaded(main)", "True"},
        {"CanStreamedLevelBeLoaded(Nowhere)", "False"},
        {"LoadLevelAsync(Nowhere) == null", "True"},
        {"isLoadingLevel after LoadLevel(Nowhere)", "False"},
    };
    ExpectTexts(cases, CallTexts("ApplicationCases", "Levels"));
    // Expected twice, once from LoadLevelAsync and once from LoadLevel; CanStreamedLevelBeLoaded
    // asks about the same name without logging. The -1 is the index of a name that was not found.
    EXPECT_EQ(
        log.Count("Level 'Nowhere' (-1) couldn't be loaded because it has not been added to the build "
                  "settings.\nTo add a level to the build settings use the menu File->Build Settings..."),
        2);
}

TEST(Application, QuitBackgroundAndStoredTexts)
{
    StartEngine();
    // The two texts are put into the player settings natively and read back through the script
    // properties.
    GetPlayerSettings().absoluteURL = "https://example.com/game";
    GetPlayerSettings().srcValue = "game.vexel3d";
    // Paused first, so that the later check for kPlayerRunning shows an effect: switching
    // runInBackground on has to resume the player.
    SetPlayerPause(kPlayerPaused);
    const TextCase cases[] = {
        {"runInBackground", "False"},
        {"runInBackground after setting it", "True"},
        {"absoluteURL", "https://example.com/game"},
        {"srcValue", "game.vexel3d"},
        {"targetFrameRate after setting 30", "30"},
    };
    ExpectTexts(cases, CallTexts("ApplicationCases", "Settings"));
    // Checked before and after the Quit call, so the flag is known to come from the script and not
    // from the start-up.
    EXPECT_FALSE(GetInputManager().GetShouldQuit());
    EXPECT_EQ(GetPlayerPause(), kPlayerRunning);
    ScriptingClassPtr klass = GetMonoManager().FindClass("EngineObjectTests", "ApplicationCases");
    CallStaticMethod(klass, "ApplicationCases", "Quit", nullptr);
    EXPECT_TRUE(GetInputManager().GetShouldQuit());
    CallStaticMethod(klass, "ApplicationCases", "Keep", nullptr);
    EXPECT_EQ(GetDontDestroyOnLoadIDs().size(), 1u);
}

TEST(Events, ListenerOrderAndChangesWhileInvoking)
{
    StartEngine();
    EXPECT_EQ(CallTexts("EventCases", "Order"), (Texts{"Hero.Hello", "Hero.Ping", "R1", "R2"}));
    // The "--" separates two invocations. A listener added while the event is being invoked is
    // heard at the end of that same invocation, so "added" comes once in the first part and twice
    // in the second, when "adds" has run twice. The listener that removes itself is heard once in
    // all.
    EXPECT_EQ(CallTexts("EventCases", "ChangesWhileInvoking"),
              (Texts{"adds", "removes itself", "after", "added", "--", "adds", "skipped", "after", "added",
                     "added"}));
    // The first listener invokes the event again with "inner". Both invocations share their
    // arguments, so when the outer one goes on, its last listener hears "inner" too and not
    // "outer".
    EXPECT_EQ(CallTexts("EventCases", "SharedArguments"),
              (Texts{"first outer", "first inner", "last inner", "last inner"}));
    EXPECT_EQ(CallTexts("EventCases", "InvokeAllocations"), (Texts{"0", "8000"}));
}

TEST(Events, StoredListenersByMode)
{
    StartEngine();
    EXPECT_EQ(CallTexts("EventCases", "StoredModes"),
              (Texts{"Hero.HearInt 7", "Hero.HearString fixed", "Hero.HearTransform Hero",
                     "Hero.HearTransform null", "Hero.HearEventText from the event", "7 HearInt True True"}));
    // While one listener is off, only Hero.Ping is heard; after the "--" both are, in their stored
    // order.
    EXPECT_EQ(CallTexts("EventCases", "OffState"), (Texts{"Hero.Ping", "--", "Hero.Hello", "Hero.Ping"}));
}

TEST(Events, ArgumentChecksNativeReferencesAndTheNativeCallbackList)
{
    StartEngine();
    EXPECT_EQ(CallTexts("EventCases", "Failures"),
              (Texts{"ArgumentException", "ArgumentException", "ArgumentOutOfRangeException"}));
    EXPECT_EQ(CallTexts("EventCases", "NativeReferences"), (Texts{"True", "False", "True", "True"}));
    // Made only now, after Failures and NativeReferences have run, because the message count below
    // has to cover the Callbacks call alone.
    LogCapture log;
    // An exception thrown by one callback does not stop the list: both Hero listeners are heard,
    // and the exception becomes a single log message.
    EXPECT_EQ(CallTexts("EventCases", "Callbacks"), (Texts{"Hero.Hello", "Hero.Ping"}));
    const std::vector<CapturedMessage> messages = log.Messages();
    // Fatal, since the lines below read messages[0].
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, "Error Invoking VexelEvent\nInvalidOperationException: boom");
    EXPECT_EQ(messages[0].logType, 4);
}

TEST(Resources, LoadsByPathTypeAndFolder)
{
    StartEngine();
    // Paths ignore case. The path a/b is both an object and a folder, so LoadAll(a/b) gives
    // ResourceHero and c, while the closing slash in A/B/ leaves only the folder's content. A
    // folder matches by whole name: bc is found under a but not under a/b. Asking for a Transform
    // gives the component of the game object at that path; a type that does not fit gives null.
    ExpectTexts(
        {
            {"Load(a/b)", "GameObject ResourceHero"},
            {"Load(A/B, Transform)", "Transform ResourceHero"},
            {"Load(a/b/c, TextAsset)", "TextAsset c"},
            {"Load(a/b/c, Transform)", "null"},
            {"Load(missing)", "null"},
            {"LoadAll(a/b)", "2 ResourceHero c"},
            {"LoadAll(A/B/)", "1 c"},
            {"LoadAll<TextAsset>(a)", "2 c bc"},
            {"LoadAll(\"\", TextAsset)", "2"},
            {"LoadAssetAtPath", "null"},
            {"LoadAsync(A/B/C).isDone", "True"},
            {"LoadAsync(A/B/C).requestedAsset", "TextAsset c"},
            {"Load(a/b, null)", "ArgumentException: Type cannot be null."},
            {"LoadAsync(a/b, null)", "ArgumentException: Type cannot be null."},
        },
        CallTexts("ResourceCases", "Resources"));
}

// Read by digit: FindObjectsOfType finds only the DontSave object, the variant including assets
// finds the asset and the inactive object instead, and the Resources search finds all three. A
// null type raises before any search.
TEST(Resources, FindingEveryLoadedObject)
{
    StartEngine();
    // Each text marks the resource asset, the inactive object and the DontSave object as
    // found (1) or not (0).
    ExpectTexts(
        {
            {"Object.FindObjectsOfType", "001"},
            {"Object.FindObjectsOfTypeIncludingAssets", "110"},
            {"Resources.FindObjectsOfTypeAll", "111"},
            {"Resources.FindObjectsOfTypeAll<GameObject>", "111"},
            {"Object.FindObjectsOfTypeAll", "111"},
            {"Resources.FindObjectsOfTypeAll(null)", "ArgumentException: Type cannot be null."},
        },
        CallTexts("ResourceCases", "FindAll"));
}

// SetDirty has no visible effect here, yet it still needs a live target and raises on a destroyed
// one.
TEST(Resources, ScriptableObjectsByType)
{
    StartEngine();
    ExpectTexts(
        {
            {"CreateInstance<Settings>()", "True"},
            {"SetDirty()", "none"},
            {"destroyed.SetDirty()", kEmptyNullReference},
        },
        CallTexts("ResourceCases", "ScriptableObjects"));
}

TEST(Resources, BuiltinResourcesAndUnloadingUnusedAssets)
{
    StartEngine();
    // A missing name and a name that exists under another type both give null; only a null type or
    // an empty path raises.
    ExpectTexts(
        {
            {"GetBuiltinResource<Material>(Sprites-Default.mat)", "Material Sprites-Default"},
            {"GetBuiltinResource(Shader, Internal-ErrorShader.shader)", "True"},
            {"GetBuiltinResource<Shader>(the material's name)", "null"},
            {"GetBuiltinResource<Material>(missing.mat)", "null"},
            {"GetBuiltinResource(null, ...)", "ArgumentException: Type cannot be null."},
            {"GetBuiltinResource<Mesh>(\"\")", "ArgumentException: Invalid path"},
            {"GetBuiltinResource<Mesh>(Cube.fbx)", "Mesh Cube.fbx"},
            {"GetBuiltinResource<Mesh>(a texture's name)", "null"},
            {"UnloadUnusedAssets() != null", "True"},
        },
        CallTexts("ResourceCases", "Builtins"));
    // UnloadUnusedAssets returns an operation that runs on. Waiting for the preload manager and
    // then running a frame makes sure it has finished before isDone and progress are read.
    GetPreloadManager().WaitForAllOperations();
    RunFrames(1);
    ExpectTexts({{"isDone", "True"}, {"progress", "1"}}, CallTexts("ResourceCases", "Unloaded"));
}

namespace
{
// An uncompressed bundle file written by the project's writers: the AssetBundle at 1, the
// text assets "notes" (the main asset) at 2 and "more" at 3.
void WriteTextBundle(const std::string& path)
{
    // In effect until the function returns, so it covers file.Write() below. It decides how
    // references between objects are written.
    ScopedHookOverride<PersistentManagerHooks> references;
    // The IDs in this function are already local ones, so each passes through unchanged with file
    // ID 0, the file itself: PPtr<Object>(2) is written as {0, 2} and points to the object added
    // under 2.
    references.Entries().instanceIDToLocalFileID = [](int32_t localID) {
        return FileIDAndPathID{0, localID};
    };
    AssetBundle bundle(kMemBaseObject);
    // Entries of the container refer to this table by index: "more" has preloadIndex 1 and size 1,
    // which covers just the reference to 3.
    bundle.m_PreloadTable = {PPtr<Object>(2), PPtr<Object>(3)};
    const struct
    {
        const char* name;
        int32_t preloadIndex, localID;
    } entries[] = {{"more", 1, 3}, {"notes", 0, 2}};
    // The container is filled directly, in the order of the names, and LoadAll() later lists the
    // assets in this order.
    for (const auto& entry : entries)
    {
        AssetBundleContainerEntry stored;
        stored.first = entry.name;
        stored.second.preloadIndex = entry.preloadIndex;
        stored.second.preloadSize = 1;
        stored.second.asset = PPtr<Object>(entry.localID);
        bundle.m_Container.entries.push_back(stored);
    }
    // Entry 1 is "notes" only because of the order of the table above; reordering it would change
    // the main asset.
    bundle.m_MainAsset = bundle.m_Container.entries[1].second;
    TextAsset notes(kMemBaseObject);
    notes.SetName("notes");
    notes.AssignScript("first text");
    TextAsset more(kMemBaseObject);
    more.SetName("more");
    more.AssignScript("second text");
    SerializedFileWriter file;
    // These IDs must agree with the references written above: 2 for notes and 3 for more.
    file.AddObject(1, bundle);
    file.AddObject(2, notes);
    file.AddObject(3, more);
    WebArchiveWriter archive;
    archive.compressed = false;
    archive.AddFile("CAB-texts", file.Write());
    ASSERT_TRUE(archive.WriteToFile(path));
}
} // namespace

TEST(Resources, ABundleFileOfTextAssets)
{
    StartEngine();
    // Outlives the fixture call, which ends with Unload(true), so the bundle is already given up
    // when the folder goes.
    TemporaryFolder folder;
    const std::string path = folder.Child("texts.vexel3d");
    WriteTextBundle(path);
    // The string is created after StartEngine because it needs the running managed runtime. A
    // string argument is passed as the reference itself, one array element for each parameter.
    void* arguments[] = {NewScriptingString(path.c_str())};
    // Asset names ignore case too. "2 second text" is the number of text assets and the text of
    // the first, which is "more". Unload(true) destroys the loaded assets along with the bundle,
    // so both compare as null.
    ExpectTexts(
        {
            {"CreateFromFile", "True"},
            {"Contains(NOTES), Contains(missing)", "True False"},
            {"mainAsset", "TextAsset notes"},
            {"Load(Notes)", "TextAsset notes"},
            {"Load(more, Material)", "null"},
            {"LoadAll()", "2 more notes"},
            {"LoadAll(TextAsset)", "2 second text"},
            {"LoadAsync(MORE): isDone, requestedAsset", "True TextAsset more"},
            {"Load(notes, null)", "ArgumentException: Type cannot be null."},
            {"after Unload(true): notes == null, bundle == null", "True True"},
        },
        CallTexts("ResourceCases", "BundleFromFile", arguments));
}

TEST(Resources, BundlesFromBytesThatAreNoBundle)
{
    StartEngine();
    LogCapture capture;
    ExpectTexts(
        {
            {"Immediate(null)", "True"},
            {"Immediate(bad)", "True"},
            {"Immediate(truncated)", "True"},
            {"CreateFromMemory(null)", "True"},
            {"CreateFromFile(missing)", "True"},
            {"CreateFromMemory(bad)", "True True"},
        },
        CallTexts("ResourceCases", "Bundles"));
    const Texts texts = capture.Texts();
    // At least three texts, so that the last one is not one of the two checked by index; how many
    // lie between is left open.
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[0], "Error parsing asset bundle");
    EXPECT_EQ(texts[1], "Asset bundle is incomplete");
    EXPECT_EQ(texts.back(), "Error parsing asset bundle");
}

TEST(Resources, OperationPriorityAndNullHandles)
{
    StartEngine();
    LogCapture capture;
    // A negative priority is refused with a log message and stays 0. A handle made with new has no
    // native operation behind it, so its members raise, and they add nothing to the log.
    ExpectTexts(
        {
            {"priority = -5", "0"},
            {"new AsyncOperation().priority", "NullReferenceException: GetRef"},
            {"new ResourceRequest().isDone", "NullReferenceException: GetRef"},
        },
        CallTexts("ResourceCases", "Operations"));
    EXPECT_EQ(capture.Texts(), Texts{"Priority can't be set to negative value"});
}

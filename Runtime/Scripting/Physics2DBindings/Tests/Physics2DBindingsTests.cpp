// The 2D physics script API called from scripts over the Box2D world: the queries and their hit
// values, the colliders and joints, the internal-call tables, the allocation-free forms and the
// managed objects of the 2D collision messages. Each test starts the object model with the 2D physics module
// and the managed runtime in a process of its own; the fixture's texts are compared case by case.

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/OneTestPerProcess.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Testing/FixtureCases.h"
#include "Runtime/Mono/Testing/ScriptHostStartup.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/EdgeCollider2D.h"
#include "Runtime/Physics2D/Joints/Joints2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/Physics2DBindings/Physics2DBindings.h"
#include "Runtime/Scripting/ScriptClasses/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptClasses/MonoScript.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"
#include "Runtime/Scripting/ScriptClasses/ScriptComponentLookup.h"

namespace
{
// Runs the 2D physics script API end to end: native code builds a small scene, calls a static
// method of a managed fixture class and compares the strings it returns with a table of expected
// ones. Physics2DBindingTest supplies the host startup, the object builders and the call helpers,
// and most tests end by passing Texts to ExpectCases. State survives on both sides between managed
// calls, so some tests call one method, destroy a native object or step the simulation, and then
// call a second method that reads the outcome. The order of steps inside a test is therefore part
// of what it checks. Simulated time advances only where a test calls Physics2DFixedUpdateHook
// itself.
constexpr const EngineSubsystem* kRows[] = {&kPhysics2DSubsystem, &kPlayerManagersSubsystem,
                                            &kScriptingRuntimeSubsystem, &kScriptClassesSubsystem,
                                            &kCoreScriptBindingsSubsystem};

// One expected line of a fixture's answer. ExpectCases joins the two members with a colon and a
// space, so the name is compared as well: {"Raycast miss", "False null"} must meet the text
// "Raycast miss: False null".
struct TextCase
{
    const char* name;
    const char* expected;
};

// Creates the manager, resets it and only then publishes it in the context, so the accessors used
// afterwards in SetUp find an object that already has its reset values.
void CreateManager(int32_t classID, int32_t index)
{
    Object* object = CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    SetManagerPtrInContext(index, object);
}

// The functions that add the internal calls, handed to the script host at startup. The counts in
// EachClassRegistersItsInternalCalls depend on this list: a class filled by two of these functions
// shows the sum of both.
constexpr void (*const kBindings[])() = {&AddCoreScriptBindings, &AddPhysics2DScriptBindings,
                                         &AddComponentLookupInternalCalls};

// GoogleTest makes a new instance for each test, so the scene and the part pointer start fresh
// every time.
class Physics2DBindingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here ends SetUp, and GoogleTest then skips the test body, so no test
        // calls into a host that did not start.
        ASSERT_TRUE(StartScriptHost({.rows = kRows,
                                     .frameManagers = false,
                                     .bindings = kBindings,
                                     .dataFolder = VEXEL_BINDING_TEST_DATA}));
        // The host is started with frameManagers off, so the two managers these tests rely on are
        // made by hand. They must exist before the GetTimeManager and GetPhysics2DSettings calls
        // below.
        CreateManager(ClassID::TimeManager, kTimeManagerIndex);
        CreateManager(ClassID::Physics2DSettings, kPhysics2DSettingsIndex);
        // One call of the fixed update hook is meant to cover 0.02 seconds, whatever the default
        // step is.
        GetTimeManager().SetFixedTimestep(0.02f);
        // With gravity at zero, bodies move only by the velocities, forces and joints a test gives
        // them, which keeps expected values such as a contact velocity of exactly -2.0 free of a
        // gravity term.
        GetPhysics2DSettings()->SetGravity(Vector2f(0.0f, 0.0f));
        GetPhysics2DSettings()->ApplyGravity();
    }

    // Creates a named object, under the parent when one is given. The position is set after the
    // parenting, so it is applied to a transform that already sits in its final place in the
    // hierarchy.
    GameObject& Object(const char* name, const Vector3f& position, GameObject* parent = nullptr)
    {
        GameObject& object =
            parent != nullptr ? scene.CreateGameObject(name, *parent) : scene.CreateGameObject(name);
        object.GetTransform()->SetPosition(position);
        return object;
    }
    // An object with one box collider and no body of its own. Without a parent that carries a body
    // it is static ground; callers that want it to move add a Rigidbody2D to the returned
    // collider's object.
    BoxCollider2D& Box(const char* name, const Vector3f& position, GameObject* parent = nullptr)
    {
        return scene.AddComponent<BoxCollider2D>(Object(name, position, parent), ClassID::BoxCollider2D);
    }

    // The query scene the fixture's comment describes.
    void BuildQueryScene()
    {
        // Five boxes along the x axis at 0, 2, 4, 6 and 8. The names carry the x position, so an
        // expected list such as [B0 B2 B4 B6 B8] also shows that hits arrive sorted by distance.
        const char* row[] = {"B0", "B2", "B4", "B6", "B8"};
        for (int i = 0; i < 5; ++i)
            Box(row[i], Vector3f(2.0f * static_cast<float>(i), 0.0f, 0.0f));
        // Layer 2 is the one bit missing from the default mask: -5 is all ones except bit 2.
        // Hidden therefore stays out of the default queries and appears only in the case that asks
        // for every layer.
        Box("Hidden", Vector3f(10.0f, 0.0f, 0.0f)).GetGameObject().SetLayer(2);
        // Three boxes at the same x and y that differ only in depth. They are created in the order
        // 3, 1, 2, so an expected [Z1 Z2 Z3] cannot come from creation order.
        Box("Z3", Vector3f(20.0f, 20.0f, 3.0f));
        Box("Z1", Vector3f(20.0f, 20.0f, 1.0f));
        Box("Z2", Vector3f(20.0f, 20.0f, 2.0f));
        // The body and its collider sit on separate objects, which lets a test tell the collider's
        // own object (Part) from the body and transform a hit reports (Body).
        GameObject& body = Object("Body", Vector3f(0.0f, 10.0f, 0.0f));
        scene.AddComponent<Rigidbody2D>(body, ClassID::Rigidbody2D);
        // Kept so that tests can destroy this collider and look at what scripts still holding it
        // see.
        part = &Box("Part", Vector3f(0.0f, 10.0f, 0.0f), &body);
    }

    void AddReceiver(GameObject& object)
    {
        // Looks up the managed receiver class and makes a script object for it, which the
        // behaviour below refers to by instance ID.
        MonoScript* script =
            CreateMonoScriptForClass(GetMonoManager().FindClass("Physics2DBindingTests", "ContactReceiver"));
        // A fatal assertion leaves only this helper, not the calling test, so a missing class
        // shows up both here and later as messages that were not heard.
        ASSERT_NE(script, nullptr);
        auto& behaviour = static_cast<MonoBehaviour&>(
            *CreateObjectOfClass(ClassID::MonoBehaviour, 0, kMemBaseObject, kCreateObjectDefault));
        scene.Adopt(behaviour);
        // The reset comes before the script is assigned, so it cannot undo the assignment, and the
        // behaviour is attached last, when it already knows its script.
        behaviour.Reset();
        behaviour.SetScript(script->GetInstanceID());
        object.AddComponentInternal(behaviour);
    }

    // Calls a static fixture method that takes no arguments. Tests that have to pass an object
    // call CallStaticMethod themselves with an argument array.
    static ScriptingObjectPtr CallFixture(const char* className, const char* method)
    {
        ScriptingClassPtr klass = GetMonoManager().FindClass("Physics2DBindingTests", className);
        // A nonfatal check, because GoogleTest's fatal assertions can be used only in functions
        // that return void.
        EXPECT_NE(klass, nullptr);
        return CallStaticMethod(klass, className, method, nullptr);
    }
    // The named method must return a managed string array: the cast to an array is unchecked, and
    // FixtureTexts turns the elements into native strings.
    static std::vector<std::string> Texts(const char* className, const char* method)
    {
        return FixtureTexts(reinterpret_cast<ScriptingArrayPtr>(CallFixture(className, method)));
    }
    static void ExpectCases(const std::vector<TextCase>& cases, const std::vector<std::string>& texts)
    {
        // The sizes have to match before the loop, since it indexes both lists with the same i. On
        // a mismatch the helper returns and no single case is compared.
        ASSERT_EQ(cases.size(), texts.size());
        for (size_t i = 0; i < cases.size(); ++i)
            EXPECT_EQ(std::string(cases[i].name) + ": " + cases[i].expected, texts[i]) << "case " << i;
    }

    SceneBuilder scene;
    // Null until BuildQueryScene runs. It is not cleared when a test destroys the collider, so it
    // must not be used after that.
    BoxCollider2D* part = nullptr;
};

// Covers rays, lines, shape casts, depth rays and overlaps, each in single, all and buffer form
// where the table lists them. The scene stays unchanged throughout, so the cases do not depend on
// one another.
TEST_F(Physics2DBindingTest, QueriesFromScripts)
{
    BuildQueryScene();
    // The numbers fit together. The ray meets B0 after 9.50 units, so the 5 long ray finds
    // nothing. The linecast has the same 9.50 at fraction 0.73, so its line is about 13 long: it
    // reaches B2, whose near face is 2 units further at 11.5, but not B4 at 13.5. That is why
    // LinecastAll gives two results.
    const std::vector<TextCase> cases = {
        // Defaults: infinite distance (the fraction is then in world units), mask -5.
        {"Raycast", "B0 9.50 9.50"},
        {"Raycast 5 long", "False null"},
        {"Raycast miss", "False null"},
        // A finite distance gives the fraction of it.
        {"Raycast depth 1 to 2 at the stack", "Z2 9.50 0.10"},
        {"RaycastAll", "5 [B0 B2 B4 B6 B8]"},
        {"RaycastAll every layer", "6 [B0 B2 B4 B6 B8 Hidden]"},
        {"RaycastAll miss", "0 []"},
        {"RaycastNonAlloc 2 of 5", "2 2 [B0 B2]"},
        {"RaycastNonAlloc 5 into 8", "5 [B0 B2 B4 B6 B8] then 42 null"},
        {"RaycastNonAlloc empty", "0"},
        {"RaycastNonAlloc null", "0"},
        {"Linecast", "B0 9.50 0.73"},
        {"LinecastAll", "2 [B0 B2]"},
        {"LinecastNonAlloc", "1"},
        // Casts: the distance to the hit point, the fraction the path of the centre.
        {"CircleCast", "B0 9.50 9.01"},
        {"CircleCastAll", "5 [B0 B2 B4 B6 B8]"},
        {"CircleCastNonAlloc", "3"},
        {"BoxCast", "B0 9.51 9.00"},
        {"BoxCastAll 5 long", "0 []"},
        {"BoxCastNonAlloc", "3"},
        {"GetRayIntersection", "Z1"},
        {"GetRayIntersectionAll", "3 [Z1 Z2 Z3]"},
        {"GetRayIntersection miss", "False null"},
        {"OverlapPoint", "Z1"},
        {"OverlapPointAll", "3 [Z1 Z2 Z3]"},
        {"OverlapPointAll miss", "0 []"},
        {"OverlapPointNonAlloc 2 of 3", "2 2 [Z1 Z2]"},
        {"OverlapPointNonAlloc null", "0"},
        {"OverlapCircle", "Z1"},
        {"OverlapCircleAll depth 2 up", "2 [Z2 Z3]"},
        {"OverlapCircleNonAlloc", "3"},
        {"OverlapArea", "Z1"},
        {"OverlapAreaAll", "3 [Z1 Z2 Z3]"},
        {"OverlapAreaNonAlloc", "1"},
    };
    ExpectCases(cases, Texts("QueryFixtures", "Queries"));
}

// Compares what a hit reports for a collider under a body with one on static ground. Part answers
// with Body as both rigidbody and transform, while B0 has a null rigidbody and its own transform.
TEST_F(Physics2DBindingTest, HitValuesFollowTheirColliders)
{
    BuildQueryScene();
    const std::vector<TextCase> cases = {
        {"collider, rigidbody, transform", "Part Body Body"},
        {"ground collider's rigidbody, transform", "null B0"},
        {"ground attachedRigidbody", "null"},
        {"empty hit", "False null null"},
        {"sorted", "3 [B0 B4 null]"},
        {"CompareTo", "-1 1 0 1 -1"},
    };
    ExpectCases(cases, Texts("QueryFixtures", "HitValues"));

    // A hit kept across the destruction of its collider reads as empty.
    CallFixture("QueryFixtures", "KeepHit");
    // This must fall between KeepHit and KeptHit: the first stores a hit on the managed side and
    // the second reads it once the native collider is gone.
    DestroyObjectChecked(part);
    ExpectCases({{"kept hit", "null null null False"}}, Texts("QueryFixtures", "KeptHit"));
}

TEST_F(Physics2DBindingTest, SettingsAndIgnoreRules)
{
    BuildQueryScene();
    // The wrapper is fetched while the collider is still alive. After the destruction it is a
    // managed object whose native side is gone, which is what the destroyed case needs.
    ScriptingObjectPtr destroyed = Scripting::GetManagedWrapper(part);
    DestroyObjectChecked(part);
    // Opened before the fixture call so that the error logged during it is captured.
    LogCapture log;
    // A managed object is passed as the reference itself, not as the address of a variable holding
    // it.
    void* arguments[] = {destroyed};
    ScriptingClassPtr klass = GetMonoManager().FindClass("Physics2DBindingTests", "QueryFixtures");
    const std::vector<std::string> texts = FixtureTexts(
        reinterpret_cast<ScriptingArrayPtr>(CallStaticMethod(klass, "QueryFixtures", "Settings", arguments)));
    // Values below the allowed range come back raised to the minimum: 0 iterations read as 1 while
    // 7 is kept, and a velocity threshold of 0 reads as 0.0001. A layer number of 40 raises
    // nothing in the script and is reported in the log instead.
    const std::vector<TextCase> cases = {
        {"gravity", "(0.0, -5.0)"},
        {"iterations 0 and 7", "1 7"},
        {"velocityThreshold 0, baumgarteTOIScale", "0.0001 0.5"},
        {"switches", "False False"},
        {"IgnoreLayerCollision 4 3", "True"},
        {"IgnoreLayerCollision false", "False"},
        {"IgnoreLayerCollision 40 1", "ok"},
        {"IgnoreCollision", "True"},
        {"IgnoreCollision destroyed", "ok False"},
        {"IgnoreCollision null", "ok"},
    };
    ExpectCases(cases, texts);
    EXPECT_TRUE(log.Has("Failed IgnoreLayerCollision : layer numbers must be between 0 and 31"));
    // Reads the native settings directly, to prove the script's setters reached them. SetUp left
    // gravity at zero, so -5 can only come from the fixture.
    EXPECT_EQ(Vector2f(0.0f, -5.0f), GetPhysics2DSettings()->GetGravity());
    EXPECT_FALSE(GetPhysics2DSettings()->m_RaycastsHitTriggers);
}

// Covers the properties of the box and circle colliders, together with the trigger switch and the
// shared material of the base class.
TEST_F(Physics2DBindingTest, CollidersFromScripts)
{
    BuildQueryScene();
    // Placed at x 40, clear of the query scene's boxes, so the circle's own overlap test cannot
    // meet another collider.
    scene.AddComponent<CircleCollider2D>(Object("Round", Vector3f(40.0f, 0.0f, 0.0f)),
                                         ClassID::CircleCollider2D);
    const std::vector<TextCase> cases = {
        {"box", "(2.0, 4.0) (0.5, 0.0) 1 None"},
        {"box bounds", "0.50 4.00"},
        {"box OverlapPoint", "True False"},
        {"sharedMaterial", "null Rubber null"},
        {"isTrigger", "True"},
        {"circle", "2 (1.0, 0.0) True"},
    };
    ExpectCases(cases, Texts("QueryFixtures", "Colliders"));
}

TEST_F(Physics2DBindingTest, EdgeAndPolygonCollidersFromScripts)
{
    scene.AddComponent<EdgeCollider2D>(Object("Edge", Vector3f(60.0f, 0.0f, 0.0f)), ClassID::EdgeCollider2D);
    // Made without the reset that gives an edge collider its two points.
    auto& bare = *static_cast<EdgeCollider2D*>(
        CreateObjectOfClass(ClassID::EdgeCollider2D, 0, kMemBaseObject, kCreateObjectDefault));
    // The scene takes the hand-made collider over before it is attached, the same order
    // AddReceiver uses.
    scene.Adopt(bare);
    Object("Bare", Vector3f(80.0f, 0.0f, 0.0f)).AddComponentInternal(bare);
    scene.AddComponent<PolygonCollider2D>(Object("Poly", Vector3f(100.0f, 0.0f, 0.0f)),
                                          ClassID::PolygonCollider2D);

    LogCapture log;
    // The rows form one sequence, and rejected calls must leave the previous shape alone: a
    // one-point or null edge still has 3 points, and the refused primitives still show the 1 path
    // of 3 points. An edge count is the point count minus one, so 3 points give 2 edges and no
    // points give -1. A primitive starts at the top and goes round clockwise: (0, 1), then (0.87,
    // -0.50), then (-0.87, -0.50).
    const std::vector<TextCase> cases = {
        {"edge after reset", "2 1 [(-0.50, 0.00) (0.50, 0.00)]"},
        {"edge three points", "3 2 1 [(0.00, 0.00) (1.00, 0.00) (1.00, 1.00)]"},
        {"edge one point", "3"},
        {"edge null", "3"},
        {"edge Reset", "[(-0.50, 0.00) (0.50, 0.00)]"},
        {"edge without points", "0 -1 []"},
        {"CreatePrimitive 3", "1 3 [(0.00, 1.00) (0.87, -0.50) (-0.87, -0.50)]"},
        {"CreatePrimitive 2", "1 3"},
        {"CreatePrimitive 5 scale (1, 0)", "1 3"},
        {"CreatePrimitive 10^9", "1 3"},
        {"CreatePrimitive 4 scaled and moved", "1 4 (1.00, 2.00)"},
        {"GetPath -1", "ArgumentException Path -1 does not exist; negative path index is invalid."},
        {"GetPath pathCount", "ArgumentException Path 1 does not exist."},
        {"SetPath -1", "ArgumentException Path -1 does not exist; negative path index is invalid."},
        {"SetPath 3 of 1", "1 4"},
        {"pathCount -1", "ArgumentException Negative path count is invalid."},
        {"after pathCount -1", "1 4"},
        {"no paths", "0 0 [] 0"},
        {"SetPath 0 without paths", "1 3 1 True"},
        {"pathCount 3", "3 3 0"},
        {"points set", "1 4 [(-1.00, -1.00) (-1.00, 1.00) (1.00, 1.00) (1.00, -1.00)]"},
        {"points null", "1 0"},
        {"attachedRigidbody on the ground", "null"},
    };
    ExpectCases(cases, Texts("ShapeFixtures", "Shapes"));
    // These refusals are logged and the script carries on, unlike the bad path indices and
    // negative path counts in the table, which raise ArgumentException.
    for (const char* error :
         {"Invalid points assigned to 2D edge collider.",
          "Cannot create a 2D polygon primitive collider with less than three sides.",
          "Cannot create a 2D polygon primitive collider with an axis scale less than or equal "
          "to zero.",
          "Cannot create a 2D polygon primitive collider with more than 10000 sides.",
          "Failed setting path. Index is out of bounds."})
        EXPECT_TRUE(log.Has(error)) << error;
}

// Runs in two halves around one simulation step. Settings checks properties and the read-outs
// before any step, and AfterStep checks what the solver produced from the state Settings left
// behind.
TEST_F(Physics2DBindingTest, JointsFromScripts)
{
    // The body that the connectedBody case expects to read back by name.
    scene.AddComponent<Rigidbody2D>(Object("Other", Vector3f(0.0f, -50.0f, 0.0f)), ClassID::Rigidbody2D);
    // Two hinges on purpose: Idle is switched off below, so its read-outs can be compared with
    // those of the working Hinge.
    const std::pair<const char*, int32_t> joints[] = {
        {"Hinge", ClassID::HingeJoint2D},   {"Idle", ClassID::HingeJoint2D},
        {"Slider", ClassID::SliderJoint2D}, {"Wheel", ClassID::WheelJoint2D},
        {"Spring", ClassID::SpringJoint2D}, {"Distance", ClassID::DistanceJoint2D},
    };
    float x = 0.0f;
    for (const auto& [name, classID] : joints)
    {
        GameObject& object = Object(name, Vector3f(x, 0.0f, 0.0f));
        x += 20.0f;
        // The body goes on before the joint, since a Box2D joint connects bodies and needs one on
        // its own object.
        scene.AddComponent<Rigidbody2D>(object, ClassID::Rigidbody2D);
        // The template argument is only the common base; the class ID decides which concrete joint
        // is created.
        auto& joint = scene.AddComponent<Joint2D>(object, classID);
        if (std::string(name) == "Idle")
            joint.SetEnabled(false);
    }

    // No step has run yet, so the forces, torques and speeds read as zero even for enabled joints.
    // The disabled hinge reads as zero too and keeps doing so after the step.
    const std::vector<TextCase> cases = {
        {"connectedBody", "Other null"},
        {"collideConnected", "True"},
        {"anchors", "(0.0, 1.0) (0.0, 1.0)"},
        {"hinge motor", "False 90 50 True"},
        {"hinge limits", "-30 45 True"},
        {"hinge switches off", "False False Inactive 0"},
        {"disabled hinge", "0 0 (0.0, 0.0) 0 0"},
        {"slider", "30 -1 2 True 3 True"},
        {"slider read-outs", "0 0"},
        {"slider switches off", "False False Inactive"},
        {"wheel", "0.5 3 60 -45 False 0"},
        {"spring", "2 0.5 3 (0.0, 0.0) 0"},
        {"distance", "4 True (0.0, 0.0) 0"},
    };
    ExpectCases(cases, Texts("JointFixtures", "Settings"));

    // The hinge holds the sideways-moving body at its pivot, so the first step turns it.
    Physics2DFixedUpdateHook();
    // After one step the working hinge and the spring report a pull, while the disabled hinge
    // still gives zero force and torque.
    const std::vector<TextCase> afterStep = {
        {"hinge pulls", "True True True"},
        {"hinge disabled", "0 (0.0, 0.0)"},
        {"spring pulls", "True"},
        {"slider and wheel read-outs", "4"},
    };
    ExpectCases(afterStep, Texts("JointFixtures", "AfterStep"));
}

TEST_F(Physics2DBindingTest, BodiesFromScripts)
{
    auto& still =
        scene.AddComponent<Rigidbody2D>(Object("Still", Vector3f(200.0f, 0.0f, 0.0f)), ClassID::Rigidbody2D);
    // A kinematic body ignores forces, so AddForce must leave its velocity at (0.0, 0.0).
    still.SetIsKinematic(true);
    auto& heavy =
        scene.AddComponent<Rigidbody2D>(Object("Heavy", Vector3f(100.0f, 0.0f, 0.0f)), ClassID::Rigidbody2D);
    // A mass other than 1 makes the division visible: an impulse of 4 on mass 2 changes the
    // velocity by 4 / 2 = 2.
    heavy.SetMass(2.0f);
    // A body with a second body on a child object, so that dragging the parent has to handle both.
    GameObject& pair = Object("Pair", Vector3f(300.0f, 0.0f, 0.0f));
    scene.AddComponent<Rigidbody2D>(pair, ClassID::Rigidbody2D);
    auto& second = scene.AddComponent<Rigidbody2D>(Object("Second", Vector3f(300.0f, 5.0f, 0.0f), &pair),
                                                   ClassID::Rigidbody2D);
    auto& gone =
        scene.AddComponent<Rigidbody2D>(Object("Gone", Vector3f(400.0f, 0.0f, 0.0f)), ClassID::Rigidbody2D);
    // As with the destroyed collider above, the wrapper has to be taken first. Calls on it must
    // raise NullReferenceException in the script rather than reach the freed body.
    ScriptingObjectPtr destroyed = Scripting::GetManagedWrapper(&gone);
    DestroyObjectChecked(&gone);

    void* arguments[] = {destroyed};
    ScriptingClassPtr klass = GetMonoManager().FindClass("Physics2DBindingTests", "BodyFixtures");
    // The plain force is checked without a step, so the velocity stays at the (2.0, 0.0) left by
    // the impulse. The point conversions are inverses for a body at (100, 0) without rotation:
    // local (1, 2) becomes (101, 2), and (101, 2) becomes (1, 2) again.
    const std::vector<TextCase> cases = {
        {"AddForce on a kinematic body", "(0.0, 0.0)"},
        {"mass", "2"},
        {"impulse (4, 0) on mass 2", "(2.0, 0.0)"},
        {"force waits for the step", "(2.0, 0.0)"},
        {"position, rotation", "(100.0, 0.0) 0"},
        {"GetRelativePoint (1, 2)", "(101.0, 2.0)"},
        {"GetPoint (101, 2)", "(1.0, 2.0)"},
        {"worldCenterOfMass", "(100.0, 0.0)"},
        {"awake, simulated", "True True"},
        {"after Sleep", "True False"},
        {"interpolation", "Extrapolate"},
        {"new material", "Ice 0.4 0"},
        {"unnamed material, bounciness", "'' 0.5"},
        {"destroyed rotation", "NullReferenceException"},
        {"destroyed AddForce", "NullReferenceException"},
        {"dragging", "True True"},
        {"dropped", "False False"},
        {"dragged twice", "True True"},
    };
    ExpectCases(cases, FixtureTexts(reinterpret_cast<ScriptingArrayPtr>(
                           CallStaticMethod(klass, "BodyFixtures", "Bodies", arguments))));

    // A dragged body destroyed before the drop: the others still come back.
    DestroyObjectChecked(&second);
    ExpectCases({{"drop with a destroyed body", "ok"}, {"first", "False"}},
                Texts("BodyFixtures", "DropAfterDestruction"));
}

// The nine counts add up to 27 results, so 100 rounds give 2700. The expected 5400 is two such
// runs. The result count is checked next to the bytes so that queries which find nothing cannot
// pass as free of allocations.
TEST_F(Physics2DBindingTest, TheBufferFormsAndARepeatedPointOverlapAllocateNoManagedMemory)
{
    BuildQueryScene();
    // Nine queries 100 times a run into arrays of 4: 4 + 2 + 4 + 4 + 3 + 3 + 3 + 3 + 1 results.
    ExpectCases({{"allocated", "0"}, {"results", "5400"}}, Texts("QueryFixtures", "NonAllocLoopBytes"));
}

// Guards the binding tables against entries that are dropped or added by accident. A deliberate
// change to a table needs both its row and the total updated.
TEST_F(Physics2DBindingTest, EachClassRegistersItsInternalCalls)
{
    std::map<std::string, int> counts;
    // Walks every call the host startup added, the core bindings' included; classes outside the
    // expected table are counted but not checked.
    for (const ScriptingInternalCall& call : GetAddedScriptingInternalCalls())
        ++counts[call.className];
    const std::vector<std::pair<std::string, int>> expected = {
        {"VexelEngine.Physics2D", 58},        {"VexelEngine.Rigidbody2D", 49},
        {"VexelEngine.Collider2D", 9},        {"VexelEngine.CircleCollider2D", 4},
        {"VexelEngine.PhysicsMaterial2D", 5}, {"VexelEngine.BoxCollider2D", 4},
        {"VexelEngine.EdgeCollider2D", 5},    {"VexelEngine.PolygonCollider2D", 8},
        {"VexelEngine.Joint2D", 4},           {"VexelEngine.AnchoredJoint2D", 4},
        {"VexelEngine.SpringJoint2D", 8},     {"VexelEngine.DistanceJoint2D", 6},
        {"VexelEngine.HingeJoint2D", 15},     {"VexelEngine.SliderJoint2D", 15},
        {"VexelEngine.WheelJoint2D", 9},
    };
    int total = 0;
    for (const auto& [className, count] : expected)
    {
        // Indexing the map yields 0 for a class with no calls, so a missing table fails here with
        // its class name.
        EXPECT_EQ(counts[className], count) << className;
        total += counts[className];
    }
    // The core bindings' ray intersection buffer form and point overlaps among them.
    EXPECT_EQ(total, 203);
}

// A dynamic box resting on a static ground box, both listening, and a second dynamic box
// inside a trigger.
TEST_F(Physics2DBindingTest, CollisionMessagesCarryTheOtherSide)
{
    // Ground gets no body and stays static, which is why the message Ball hears has a null body.
    GameObject& ground = Box("Ground", Vector3f(30.0f, 0.0f, 0.0f)).GetGameObject();
    // Unit boxes one unit apart: the top of Ground and the bottom of Ball both lie at y 0.5, so
    // they touch from the first step. The expected contacts are the ends of that shared side, x
    // 29.5 and 30.5.
    GameObject& ball = Box("Ball", Vector3f(30.0f, 1.0f, 0.0f)).GetGameObject();
    auto& body = scene.AddComponent<Rigidbody2D>(ball, ClassID::Rigidbody2D);
    body.SetVelocity(Vector2f(0.0f, -2.0f));
    BoxCollider2D& sensor = Box("Sensor", Vector3f(50.0f, 0.0f, 0.0f));
    sensor.SetIsTrigger(true);
    // Visitor starts at the sensor's own position, so the overlap begins in the first step without
    // any movement.
    GameObject& visitor = Box("Visitor", Vector3f(50.0f, 0.0f, 0.0f)).GetGameObject();
    scene.AddComponent<Rigidbody2D>(visitor, ClassID::Rigidbody2D);
    // Visitor gets no receiver, so the trigger pair produces one text, heard by Sensor, while the
    // collision pair produces two.
    AddReceiver(ground);
    AddReceiver(ball);
    AddReceiver(sensor.GetGameObject());

    Physics2DFixedUpdateHook();
    std::vector<std::string> heard = Texts("ContactReceiver", "TakeHeard");
    // Sorting makes the comparison independent of the order in which the receivers are called.
    std::sort(heard.begin(), heard.end());
    // Both sides describe the same contact from their own view. The velocity is the receiver's
    // minus the other's: (0, -2) - (0, 0) for Ball and (0, 2) for Ground. The normals flip as well
    // and point towards the receiver, and each contact names the other collider first.
    const std::vector<std::string> expected = {
        "Ball hit Ground body null transform Ground gameObject Ground v (0.0, -2.0) contacts 2 "
        "[(29.5, 0.5) n (0.0, 1.0) Ground Ball] [(30.5, 0.5) n (0.0, 1.0) Ground Ball]",
        "Ground hit Ball body Ball transform Ball gameObject Ball v (0.0, 2.0) contacts 2 "
        "[(29.5, 0.5) n (0.0, -1.0) Ball Ground] [(30.5, 0.5) n (0.0, -1.0) Ball Ground]",
        "Sensor trigger Visitor body Visitor",
    };
    EXPECT_EQ(heard, expected);
}
} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // GoogleTest takes ownership of the environment, so it is not deleted here. It has to be added
    // before RUN_ALL_TESTS, which sets environments up ahead of the first test.
    testing::AddGlobalTestEnvironment(new OneTestPerProcess);
    return RUN_ALL_TESTS();
}

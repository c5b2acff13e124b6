// The physics script API called from scripts over the Bullet kit: a row of colliders along
// +z (a trigger box at 5 on layer 0, a box at 10 on layer 8, a box at 20 on the ignore-raycast
// layer 2) and a sphere at x = 30. Each test starts the object model with the physics module
// and the managed runtime in a process of its own; the fixture's texts are compared case by
// case.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Named/NamedClasses.h"
#include "Runtime/Core/Objects/Scene/BehaviourManager.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/OneTestPerProcess.h"
#include "Runtime/GfxDevice/ImmediateMode.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Testing/FixtureCases.h"
#include "Runtime/Mono/Testing/ScriptHostStartup.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Physics/WheelCollider.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/PhysicsBindings/PhysicsBindings.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"

namespace
{
// The subsystems the script host starts for the tests. The mesh classes are among them because
// MeshCollidersFromScripts creates Mesh objects, while the time and physics managers are not
// started by the host here: SetUp creates both by hand.
constexpr const EngineSubsystem* kRows[] = {&kPhysicsSubsystem,        &kNamedObjectsSubsystem,
                                            &kPlayerManagersSubsystem, &kScriptingRuntimeSubsystem,
                                            &kScriptClassesSubsystem,  &kMeshesSubsystem};

// One expected line of a fixture's answer, split at the colon: name "Raycast" and expected
// "Trigger 4.50" stand for the text "Raycast: Trigger 4.50". Both members are borrowed pointers,
// so the characters must outlive the case; string literals do, and strings built at run time need
// an owner.
struct TextCase
{
    const char* name;
    const char* expected;
};

// The cast is unchecked, so T has to be the class that classID stands for. A mismatched pair
// compiles and then goes wrong at the first use of the pointer.
template <class T> T* CreateManager(int32_t classID)
{
    return static_cast<T*>(CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault));
}

constexpr void (*const kBindings[])() = {&AddCoreScriptBindings, &AddPhysicsScriptBindings};

// Shared ground of the tests: SetUp builds the world, the Call helpers run a static managed method
// and turn its string array into texts, and ExpectCases compares those with a table. Much of the
// checking therefore rests on the order in which the managed method adds its lines.
class PhysicsBindingTest : public testing::Test
{
protected:
    // The order matters: the hooks go in before the host starts, the host has to run before
    // managers can be created, and both managers have to be in the context before the first
    // collider is added, since colliders put their shapes into the physics scene.
    void SetUp() override
    {
        // The script classes let scripts add engine components.
        InstallPhysicsScriptHooks();
        // A failed start leaves SetUp at once, and GoogleTest then skips the test body, so no test
        // runs with a null manager or null colliders.
        ASSERT_TRUE(StartScriptHost({.rows = kRows,
                                     .frameManagers = false,
                                     .bindings = kBindings,
                                     .dataFolder = VEXEL_BINDING_TEST_DATA}));
        SetManagerPtrInContext(kTimeManagerIndex, CreateManager<TimeManager>(ClassID::TimeManager));
        // Kept as a pointer as well as in the context, since tests read gravity from it, set
        // gravity on it and step it directly.
        manager = CreateManager<PhysicsManager>(ClassID::PhysicsManager);
        SetManagerPtrInContext(kPhysicsManagerIndex, manager);

        trigger = &AddBox("Trigger", 5.0f, 0, true);
        middle = &AddBox("Middle", 10.0f, 8, false);
        // The reference is dropped because the tests meet this box by its name alone, in query
        // results. Its layer 2 makes the difference between a query with the default layers and
        // one with every layer.
        AddBox("Far", 20.0f, 2, false);
        GameObject& ball = scene.CreateGameObject("Ball");
        // The ball and the pill stand 30 units to either side of the row, so a ray or sweep along
        // +z passes both by and the expected hits stay limited to the boxes.
        ball.GetTransform()->SetPosition(Vector3f(30.0f, 0.0f, 0.0f));
        sphere = &scene.AddComponent<SphereCollider>(ball, ClassID::SphereCollider);
        GameObject& pill = scene.CreateGameObject("Pill");
        pill.GetTransform()->SetPosition(Vector3f(-30.0f, 0.0f, 0.0f));
        capsule = &scene.AddComponent<CapsuleCollider>(pill, ClassID::CapsuleCollider);
    }

    // Layer and position are set before the collider is added, so its shape can start from the
    // final values. The box keeps its default size of 1, which puts its faces half a unit either
    // side of z. The scene builder owns the result; callers only borrow it.
    BoxCollider& AddBox(const char* name, float z, uint32_t layer, bool isTrigger)
    {
        GameObject& object = scene.CreateGameObject(name);
        object.SetLayer(layer);
        object.GetTransform()->SetPosition(Vector3f(0.0f, 0.0f, z));
        auto& box = scene.AddComponent<BoxCollider>(object, ClassID::BoxCollider);
        box.SetIsTrigger(isTrigger);
        return box;
    }

    // Runs a method of PhysicsFixtures. The arguments are passed by position, so their order must
    // match the managed parameters, and an empty list becomes a null pointer. The class check is
    // an EXPECT because GoogleTest's ASSERT macros cannot be used in a function that returns a
    // value.
    static std::vector<std::string> Call(const char* method, std::vector<void*> arguments = {})
    {
        ScriptingClassPtr klass = GetMonoManager().FindClass("PhysicsBindingTests", "PhysicsFixtures");
        EXPECT_NE(klass, nullptr);
        return FixtureTexts(reinterpret_cast<ScriptingArrayPtr>(CallStaticMethod(
            klass, "PhysicsFixtures", method, arguments.empty() ? nullptr : arguments.data())));
    }

    // Returns the raw managed result, since not every RigidbodyFixtures method answers with texts:
    // AddTurningBody returns a component's wrapper and the result of PushWithDefaults is ignored.
    // CallBody is the variant for methods that return a string array.
    static ScriptingObjectPtr CallBodyFixture(const char* method, std::vector<void*> arguments)
    {
        ScriptingClassPtr klass = GetMonoManager().FindClass("PhysicsBindingTests", "RigidbodyFixtures");
        EXPECT_NE(klass, nullptr);
        return CallStaticMethod(klass, "RigidbodyFixtures", method, arguments.data());
    }
    // The same steps as Call, on the CollisionFixtures class. The constant force test uses it too,
    // because its managed method lives in that class.
    static std::vector<std::string> CallCollisionFixture(const char* method, std::vector<void*> arguments)
    {
        ScriptingClassPtr klass = GetMonoManager().FindClass("PhysicsBindingTests", "CollisionFixtures");
        EXPECT_NE(klass, nullptr);
        return FixtureTexts(reinterpret_cast<ScriptingArrayPtr>(CallStaticMethod(
            klass, "CollisionFixtures", method, arguments.empty() ? nullptr : arguments.data())));
    }
    static std::vector<std::string> CallBody(const char* method, std::vector<void*> arguments)
    {
        return FixtureTexts(reinterpret_cast<ScriptingArrayPtr>(CallBodyFixture(method, arguments)));
    }

    // A body over a unit box at (0, 100, 0).
    Rigidbody& AddBody(const char* name)
    {
        // The height of 100 keeps the body clear of the row of boxes, the ball and the pill. Each
        // call uses the same spot, so a test that adds several bodies has to move them apart or
        // deactivate one, or they overlap.
        GameObject& object = scene.CreateGameObject(name);
        object.GetTransform()->SetPosition(Vector3f(0.0f, 100.0f, 0.0f));
        scene.AddComponent<BoxCollider>(object, ClassID::BoxCollider);
        return scene.AddComponent<Rigidbody>(object, ClassID::Rigidbody);
    }

    // Compares by index, so a table must list its cases in the order in which the script produces
    // them. A mismatch is an EXPECT, so one run reports each differing line and not just the
    // first.
    static void ExpectCases(const std::vector<TextCase>& cases, const std::vector<std::string>& texts)
    {
        // Guards the loop from reading past the shorter list. The ASSERT returns from this helper
        // only; the calling test carries on with its remaining checks.
        ASSERT_EQ(cases.size(), texts.size());
        for (size_t i = 0; i < cases.size(); ++i)
            EXPECT_EQ(std::string(cases[i].name) + ": " + cases[i].expected, texts[i]) << "case " << i;
    }

    // Owns the game objects and components made through it; the collider pointers below are
    // borrowed from it.
    SceneBuilder scene;
    PhysicsManager* manager = nullptr;
    BoxCollider* trigger = nullptr;
    BoxCollider* middle = nullptr;
    SphereCollider* sphere = nullptr;
    CapsuleCollider* capsule = nullptr;
};

// Distances follow from the unit boxes. The trigger at 5 has its near face at 4.5, so a ray of
// length 4 from the origin misses and one of length 5 hits. A cast shape stops earlier by its
// radius: 4.00 for the sphere is 4.5 - 0.5, and 4.25 for the capsule is 4.5 - 0.25. Trigger
// colliders count as hits, and a zero or tiny direction gives no hit instead of an error.
TEST_F(PhysicsBindingTest, QueriesFromScripts)
{
    const std::vector<TextCase> cases = {
        {"Raycast", "Trigger 4.50"},
        {"Raycast long direction", "Trigger 4.50"},
        {"Raycast zero direction", "False null"},
        {"Raycast direction 1e-6", "False"},
        {"Raycast ray, 4 long", "False"},
        {"Raycast ray, 5 long", "True"},
        {"Raycast layer 8 only", "Middle 9.50"},
        {"RaycastAll", "2 [Trigger Middle]"},
        {"RaycastAll every layer", "3 [Trigger Middle Far]"},
        {"RaycastAll zero direction", "0 []"},
        {"Linecast to itself", "False"},
        {"Linecast into the trigger", "Trigger 4.50"},
        {"Linecast short of it", "False"},
        {"SphereCast", "Trigger 4.00"},
        {"SphereCast ray", "False"},
        {"CapsuleCast", "Trigger 4.25"},
        {"CapsuleCastAll every layer", "3 [Trigger Middle Far]"},
        {"SphereCastAll", "2 [Trigger Middle]"},
        {"OverlapSphere at the far box", "1 [Far]"},
        {"OverlapSphere at the ball", "1 [Ball]"},
        {"OverlapSphere in empty space", "0 []"},
        {"CheckSphere at the far box", "False"},
        {"CheckSphere at the far box, every layer", "True"},
        {"CheckCapsule across the middle box", "True"},
        {"CheckCapsule beside it", "False"},
    };
    ExpectCases(cases, Call("Queries"));
}

// The solver count is clamped and not refused: 500 reads back as 100 and 0 as 1. Ignoring a layer
// pair holds in a symmetric way that can be switched off again, as the pair of lines for it shows.
TEST_F(PhysicsBindingTest, SettingsAndHitValues)
{
    const std::vector<TextCase> cases = {
        {"gravity", "(0.0, -5.0, 0.0)"},
        {"solverIterationCount 500", "100"},
        {"solverIterationCount 0", "1"},
        {"penetrationPenaltyForce", "0"},
        {"GetIgnoreLayerCollision 4 3", "True"},
        {"GetIgnoreLayerCollision after false", "False"},
        {"barycentricCoordinate written back", "(0.50, 0.20, 0.30)"},
        {"textureCoord of a box hit", "(0.0, 0.0) (0.0, 0.0) Trigger"},
    };
    ExpectCases(cases, Call("Settings"));
    // Reads the engine's own manager, which shows that the script's gravity reached it and was not
    // merely remembered on the managed side.
    EXPECT_EQ(-5.0f, manager->GetGravity().y);
}

// Extents are half the size, so (1, 2, 3) reads back as (2, 4, 6). The sphere line has radius 2
// and centre (0, 1, 0) on a ball at x = 30, which gives bounds centred at (30, 1, 0) and 4 wide.
// The capsule's radius 0.25, height 3 and direction 2 (z) give bounds of (0.5, 0.5, 3). A disabled
// collider cannot be hit and has bounds of zero size at its position.
TEST_F(PhysicsBindingTest, CollidersFromScripts)
{
    const std::vector<TextCase> cases = {
        {"extents (1, 2, 3) gives size", "(2.0, 4.0, 6.0)"},
        {"bounds", "(0.0, 0.0, 10.0) (2.0, 4.0, 6.0)"},
        {"ClosestPointOnBounds", "(0.5, 0.0, 10.0)"},
        {"Collider.Raycast", "Middle 9.50"},
        {"Collider.Raycast short", "False null"},
        {"disabled: enabled", "False"},
        {"disabled: Collider.Raycast", "False null"},
        {"disabled: bounds", "(0.0, 0.0, 10.0) (0.0, 0.0, 0.0)"},
        {"isTrigger", "True"},
        {"attachedRigidbody", "null"},
        {"sphere", "2 (0.0, 1.0, 0.0) (30.0, 1.0, 0.0) (4.0, 4.0, 4.0)"},
        {"capsule", "0.25 3 2 (0.5, 0.5, 3.0)"},
        {"material", "shared null, Default (Instance), same True, shared now Default (Instance), "
                     "Ice (Instance) 0.05 3"},
        {"null receiver radius", "NullReferenceException"},
        {"null receiver height", "NullReferenceException"},
    };
    ExpectCases(cases,
                Call("Colliders", {Scripting::GetManagedWrapper(middle), Scripting::GetManagedWrapper(sphere),
                                   Scripting::GetManagedWrapper(capsule)}));
    // These two check what the script leaves behind on the engine's box: the trigger flag stays
    // on, and the size is back at 1 after the extents case had changed it.
    EXPECT_TRUE(middle->GetIsTrigger());
    EXPECT_EQ(Vector3f(1.0f, 1.0f, 1.0f), middle->GetSize());
}

TEST_F(PhysicsBindingTest, MeshCollidersFromScripts)
{
    // The mesh is made outside the scene builder, so the test itself has to destroy it, which it
    // does on its last line. One triangle is enough for a mesh collider to accept.
    Mesh* mesh = CreateMeshObject(kPostLoadCreatedFromCode, kMemBaseObject);
    const Vector3f points[3] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    const uint32_t triangle[3] = {0, 1, 2};
    mesh->SetVertices(points, 3);
    mesh->SetSubMeshIndices(0, triangle, 3, kPrimitiveTriangles, 0);
    Mesh* destroyed = CreateMeshObject(kPostLoadCreatedFromCode, kMemBaseObject);
    // The wrapper has to be fetched while the mesh is alive. Destroying the mesh afterwards leaves
    // a managed object with no engine object behind it, which is the state the script is meant to
    // meet.
    ScriptingObjectPtr destroyedWrapper = Scripting::GetManagedWrapper(destroyed);
    DestroyObjectChecked(destroyed);
    auto& collider = scene.AddComponent<MeshCollider>(scene.CreateGameObject("Mesh"), ClassID::MeshCollider);
    // A second collider, destroyed before the call, serves as the receiver that raises. The first
    // must stay alive because the engine side is read from it after the script.
    auto& gone = scene.AddComponent<MeshCollider>(scene.CreateGameObject("Gone"), ClassID::MeshCollider);
    ScriptingObjectPtr goneWrapper = Scripting::GetManagedWrapper(&gone);
    DestroyObjectChecked(&gone);
    const std::vector<TextCase> cases = {
        {"sharedMesh", "True"},
        {"mesh is sharedMesh", "True"},
        {"mesh set to null", "True"},
        {"flags", "True True"},
        {"destroyed mesh", "True"},
        {"destroyed receiver", "NullReferenceException"},
        {"destroyed receiver sharedMesh", "NullReferenceException"},
    };
    ExpectCases(cases,
                Call("MeshColliders", {Scripting::GetManagedWrapper(&collider),
                                       Scripting::GetManagedWrapper(mesh), destroyedWrapper, goneWrapper}));
    EXPECT_TRUE(collider.GetConvex());
    // An instance ID of 0 is the null reference: neither the null nor the destroyed mesh assigned
    // by the script leaves a reference to an object behind.
    EXPECT_EQ(0, collider.GetSharedMesh().GetInstanceID());
    DestroyObjectChecked(mesh);
}

// Calls on a wrapper whose engine object is gone must raise a managed exception and never reach
// the freed memory. Both wrappers are taken before the destruction, for afterwards there is
// nothing left to ask for one.
TEST_F(PhysicsBindingTest, DestroyedReceiversRaise)
{
    PhysicMaterial* material = CreatePhysicMaterialForScript("Gone");
    ASSERT_NE(material, nullptr);
    ScriptingObjectPtr capsuleWrapper = Scripting::GetManagedWrapper(capsule);
    ScriptingObjectPtr materialWrapper = Scripting::GetManagedWrapper(material);
    // From here on the fixture's capsule pointer dangles, so the rest of the test uses only the
    // wrapper.
    DestroyObjectChecked(capsule);
    DestroyObjectChecked(material);
    const std::vector<TextCase> cases = {
        {"destroyed capsule height", "NullReferenceException"},
        {"destroyed capsule enabled", "NullReferenceException"},
        {"destroyed capsule Raycast", "NullReferenceException"},
        {"destroyed material bounciness", "NullReferenceException"},
    };
    ExpectCases(cases, Call("Destroyed", {capsuleWrapper, materialWrapper}));
}

TEST_F(PhysicsBindingTest, IgnoredColliderPairsFromScripts)
{
    PhysKit::Scene& kitScene = *GetMainScene();
    PhysKit::Shape& middleShape = *middle->GetShape();
    BoxCollider& disabled = AddBox("Off", 40.0f, 0, false);
    // Disabling the box takes it out of play, and the pair call then has to log a message and
    // leave the pair alone. The script still sees "ok", since this case raises nothing.
    disabled.SetEnabled(false);
    LogCapture capture;
    const std::vector<TextCase> cases = {
        {"middle and ball", "ok"},
        {"middle and capsule, on and off", "ok"},
        {"disabled box", "ok"},
        {"null second", "NullReferenceException"},
        {"null first", "NullReferenceException"},
    };
    ExpectCases(cases,
                Call("IgnoredPairs",
                     {Scripting::GetManagedWrapper(middle), Scripting::GetManagedWrapper(sphere),
                      Scripting::GetManagedWrapper(capsule), Scripting::GetManagedWrapper(&disabled)}));
    // The flags are read from the kit's scene, below the script API. The capsule pair was ignored
    // and then restored, so its flags are back at 0, while the sphere pair still carries the
    // ignore flag.
    EXPECT_EQ(0u, kitScene.getShapePairFlags(middleShape, *capsule->GetShape()));
    EXPECT_EQ(PhysKit::kShapePairIgnore, kitScene.getShapePairFlags(middleShape, *sphere->GetShape()));
    // One message for the one disabled box. The null arguments raise exceptions and add nothing to
    // the log, and the successful pairs are silent.
    EXPECT_EQ(std::vector<std::string>({"Ignore collision failed. Both colliders need to be activated when "
                                        "calling this IgnoreCollision"}),
              capture.Texts());
}

// Values out of range are pulled to the nearest limit and reported: bounciness 2 reads back as 1
// and staticFriction -1 as 0. The log names the value that was asked for, not the one stored.
TEST_F(PhysicsBindingTest, MaterialsFromScripts)
{
    LogCapture capture;
    const std::vector<TextCase> cases = {
        {"unnamed", "ok ''"},
        {"bounciness 2", "1"},
        {"staticFriction -1", "0"},
        {"frictionCombine 2", "2"},
        {"frictionDirection2", "(0.0, 0.0, 1.0)"},
        {"second pair", "0.25 0.75"},
    };
    ExpectCases(cases, Call("Materials"));
    EXPECT_EQ(std::vector<std::string>({"Physics material Rubber cannot have bounciness = 2.000000",
                                        "Physics material Rubber cannot have staticFriction = -1.000000"}),
              capture.Texts());
}
// The position line shows two places: the body is at (5, 6, 7) at once while the transform still
// reads (0, 100, 0). The world centre of mass follows the body: (5, 6, 7) plus (0, 0.5, 0) is (5,
// 6.5, 7). Constraints keep only bits 1 to 6, so 0xff reads back as 126 (0x7e).
TEST_F(PhysicsBindingTest, RigidbodySettersReadBackFromScripts)
{
    Rigidbody& body = AddBody("Body");
    const std::vector<TextCase> cases = {
        {"velocity", "(1.0, 2.0, 3.0)"},
        {"angularVelocity", "(0.0, 0.5, 0.0)"},
        {"drag", "0.25"},
        {"angularDrag", "0.75"},
        {"mass", "4.00"},
        {"mass -1", "1.0E-007"},
        {"useGravity", "False"},
        {"isKinematic", "True"},
        {"constraints", "20"},
        {"constraints 0xff", "126"},
        {"freezeRotation", "True FreezeRotation"},
        {"collisionDetectionMode", "ContinuousDynamic"},
        {"interpolation", "Extrapolate"},
        {"centerOfMass", "(0.0, 0.5, 0.0)"},
        {"inertiaTensor", "(2.0, 3.0, 4.0)"},
        {"inertiaTensorRotation", "True"},
        {"detectCollisions", "False"},
        {"useConeFriction", "True"},
        {"position", "(5.0, 6.0, 7.0) (0.0, 100.0, 0.0)"},
        {"rotation", "True"},
        {"solverIterationCount", "9"},
        {"sleepVelocity", "0.50"},
        {"sleepAngularVelocity", "0.25"},
        {"SetMaxAngularVelocity", "12.00"},
        {"WakeUp", "False"},
        {"Sleep", "True"},
        {"GetPointVelocity", "(0.0, 0.0, -1.0)"},
        {"worldCenterOfMass", "(5.0, 6.5, 7.0)"},
        {"ClosestPointOnBounds", "(5.0, 6.5, 7.0)"},
        {"attachedRigidbody", "True"},
    };
    LogCapture capture;
    ExpectCases(cases, CallBody("Setters", {Scripting::GetManagedWrapper(&body)}));
    // A mass of -1 would turn the body into one that never moves.
    EXPECT_EQ(std::vector<std::string>{"Mass must be larger than zero; the smallest mass is used instead."},
              capture.Texts());
    // The managed enum names and the engine's numbers must agree: Extrapolate and
    // ContinuousDynamic are both 2 here.
    EXPECT_EQ(2, body.GetInterpolation());
    EXPECT_EQ(2, body.GetCollisionDetectionMode());
}

// Each text holds the linear and then the angular velocity, read without a physics step in
// between. Impulses and velocity changes therefore show at once, a force without a mode still
// reads zero because it acts over the next step, and a kinematic body takes no push.
TEST_F(PhysicsBindingTest, RigidbodyForcesFromScripts)
{
    Rigidbody& body = AddBody("Body");
    const std::vector<TextCase> cases = {
        {"AddForce impulse", "(1.0, 0.0, 0.0) (0.0, 0.0, 0.0)"},
        {"AddForce velocity change", "(0.0, 3.0, 0.0) (0.0, 0.0, 0.0)"},
        {"AddForce, no mode", "(0.0, 0.0, 0.0) (0.0, 0.0, 0.0)"},
        {"AddRelativeForce turned", "(4.0, 0.0, 0.0) (0.0, 0.0, 0.0)"},
        {"AddTorque velocity change", "(0.0, 0.0, 0.0) (0.0, 0.0, 1.0)"},
        {"AddForceAtPosition impulse", "(0.0, 0.0, 1.0) (0.0, 0.0, 0.0)"},
        {"kinematic AddForce", "(0.0, 0.0, 0.0) (0.0, 0.0, 0.0)"},
    };
    ExpectCases(cases, CallBody("Forces", {Scripting::GetManagedWrapper(&body)}));
}

TEST_F(PhysicsBindingTest, RigidbodyForcesWithoutAModeActOverTheNextStep)
{
    // Fixed explicitly because the expected speed is proportional to the step length.
    GetTimeManager().SetFixedTimestep(0.02f);
    std::vector<void*> bodies;
    for (const auto& [name, x] :
         {std::pair{"Plain", 0.0f}, std::pair{"Defaults", 10.0f}, std::pair{"Full", 20.0f}})
    {
        Rigidbody& body = AddBody(name);
        // The bodies start at the same point, so they are spread 10 units apart along x before the
        // step; overlapping boxes would push each other and spoil the speeds.
        body.GetGameObject().GetTransform()->SetPosition(Vector3f(x, 100.0f, 0.0f));
        bodies.push_back(Scripting::GetManagedWrapper(&body));
    }
    // The pushes must come before the step, which is what turns the stored forces into velocity.
    // The same list goes to both managed calls, so its order (Plain, Defaults, Full) has to suit
    // the parameters of both.
    CallBodyFixture("PushWithDefaults", bodies);
    PhysicsFixedUpdate();
    const std::vector<TextCase> cases = {
        // 4 / 2 * 0.02.
        {"plain force over a step", "0.040"},
        {"explosion moves", "True"},
        {"explosion defaults", "True"},
    };
    ExpectCases(cases, CallBody("Pushed", bodies));
}

TEST_F(PhysicsBindingTest, RigidbodyCallsOnBadReceiversRaise)
{
    Rigidbody& body = AddBody("Gone");
    ScriptingObjectPtr wrapper = Scripting::GetManagedWrapper(&body);
    DestroyObjectChecked(&body);
    std::vector<TextCase> cases;
    // Owns the characters that the cases point to. The list is filled completely before the first
    // c_str is taken, because a growing vector moves its strings and short ones keep their
    // characters inside the object.
    std::vector<std::string> names;
    // Two receivers with eight members each and two null cases make 18 lines, in the nesting order
    // used here: all members for "destroyed" first, then all for "unbound".
    for (const char* receiver : {"destroyed", "unbound"})
    {
        for (const char* member : {"mass", "useGravity", "velocity", "rotation", "AddForce", "MoveRotation",
                                   "IsSleeping", "SweepTestAll"})
            names.push_back(std::string(receiver) + " " + member);
    }
    names.push_back("null AddForce");
    names.push_back("null IsSleeping");
    for (const std::string& name : names)
        cases.push_back({name.c_str(), "NullReferenceException"});
    ExpectCases(cases, CallBody("BadReceivers", {wrapper}));
}

// The swept unit box starts at the origin with its front face at 0.5, so the trigger's near face
// at 4.5 is 4.00 away, and Middle and Far are 9.00 and 19.00 away. A limit of 12 therefore drops
// Far. Unlike a default raycast, the sweep does report the box on layer 2. The ball's surface at
// 29.5 is 29.00 away, beyond a limit of 20.
TEST_F(PhysicsBindingTest, RigidbodySweepsFromScripts)
{
    Rigidbody& body = AddBody("Body");
    body.GetGameObject().GetTransform()->SetPosition(Vector3f(0.0f, 0.0f, 0.0f));
    Rigidbody& inactive = AddBody("Inactive");
    inactive.GetGameObject().GetTransform()->SetPosition(Vector3f(0.0f, 0.0f, 0.0f));
    // Both bodies stand at the origin, and the inactive one must neither be hit by the other's
    // sweep nor find anything itself. Its empty result after a full one shows that hits of an
    // earlier sweep are not handed out again.
    inactive.GetGameObject().Deactivate();
    const std::vector<TextCase> cases = {
        {"SweepTest forward", "Trigger 4.00"},
        {"SweepTest long direction", "Trigger 4.00"},
        {"SweepTest short of it", "False null"},
        {"SweepTest zero direction", "False null"},
        {"SweepTest to the ball, no distance", "Ball 29.00"},
        {"SweepTest to the ball, 20", "False null"},
        {"SweepTest up", "False null"},
        {"SweepTestAll forward", "3 [Trigger 4.00, Middle 9.00, Far 19.00]"},
        {"SweepTestAll forward, 12", "2 [Trigger 4.00, Middle 9.00]"},
        {"SweepTestAll direction 1e-6", "0 []"},
        {"inactive SweepTest", "False null"},
        {"inactive SweepTestAll after a full one", "0 []"},
        {"moved body SweepTest back", "Middle 4.00"},
    };
    ExpectCases(cases, CallBody("Sweeps", {Scripting::GetManagedWrapper(&body),
                                           Scripting::GetManagedWrapper(&inactive)}));
}

TEST_F(PhysicsBindingTest, AScriptAddsAKinematicBodyAndTurnsIt)
{
    GameObject& panel = scene.CreateGameObject("Panel");
    panel.GetTransform()->SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    // The turn is a move, not a teleport: the transform follows after the step.
    scene.AddComponent<BoxCollider>(panel, ClassID::BoxCollider);
    ScriptingObjectPtr wrapper = CallBodyFixture("AddTurningBody", {Scripting::GetManagedWrapper(&panel)});
    // Looks the component up on the engine side, so the test covers that the script's call really
    // added a body to this object. The wrapper check after it shows that there is one managed
    // object per component.
    Rigidbody* body = panel.QueryComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(wrapper, Scripting::GetManagedWrapper(body));
    // Carries out the requested move; the body and the transform are compared with the target only
    // after it.
    PhysicsFixedUpdate();
    const std::vector<TextCase> cases = {
        {"found", "True"},
        {"switches", "True False"},
        {"body on target", "True"},
        {"transform on target", "True"},
        {"position", "(1.0, 2.0, 3.0)"},
    };
    ExpectCases(cases, CallBody("Turned", {wrapper}));
}

TEST_F(PhysicsBindingTest, AFallingBodysVelocityAfterOneFixedStep)
{
    GetTimeManager().SetFixedTimestep(0.02f);
    // Set before the step and replacing the default, so that the expected speed comes out as a
    // round number: -10 * 0.02 = -0.2.
    manager->SetGravity(Vector3f(0.0f, -10.0f, 0.0f));
    Rigidbody& body = AddBody("Falling");
    PhysicsFixedUpdate();
    // Explicit Euler over one step of 0.02 s under gravity 10.
    ExpectCases({{"velocity", "(0.0000, -0.2000, 0.0000)"}},
                CallBody("Velocity", {Scripting::GetManagedWrapper(&body)}));
}
// The two reports mirror each other: each side names the other as the thing it hit, the normal
// points towards the listener (1.0 for the crate above, -1.0 for the ground), and the relative
// velocity changes sign. Only the crate has a body, so the crate sees a null rigidbody and the
// ground sees Crate.
TEST_F(PhysicsBindingTest, BothPartiesOfACollisionSeeItFromTheirSide)
{
    GameObject& ground = scene.CreateGameObject("Ground");
    ground.GetTransform()->SetPosition(Vector3f(100.0f, -0.5f, 0.0f));
    scene.AddComponent<BoxCollider>(ground, ClassID::BoxCollider).SetSize(Vector3f(10.0f, 1.0f, 10.0f));
    GameObject& crate = scene.CreateGameObject("Crate");
    // The ground's top is at -0.5 + 0.5 = 0 and the crate's underside at 0.51 - 0.5 = 0.01. They
    // start apart, so the contact begins during the steps, after the listeners are in place.
    crate.GetTransform()->SetPosition(Vector3f(100.0f, 0.51f, 0.0f));
    scene.AddComponent<BoxCollider>(crate, ClassID::BoxCollider);
    Rigidbody& body = scene.AddComponent<Rigidbody>(crate, ClassID::Rigidbody);
    body.SetVelocity(Vector3f(3.0f, 0.0f, 0.0f));
    CallCollisionFixture("Listen",
                         {Scripting::GetManagedWrapper(&crate), Scripting::GetManagedWrapper(&ground)});
    // Several steps, since the crate first has to fall through the gap of 0.01 before anything can
    // be heard.
    for (int i = 0; i < 10; ++i)
        PhysicsFixedUpdate();
    // Sorted by text, the crate's lines before the ground's, and compared as a whole, so a new
    // line has to go in at its sorted place.
    const std::vector<std::string> expected = {
        "Crate collider: Ground",
        "Crate colliders: Crate Ground",
        "Crate contacts: True",
        "Crate enumerated: True",
        "Crate frictionForceSum: (0.0, 0.0, 0.0)",
        "Crate gameObject: Ground",
        "Crate impactForceSum: True",
        "Crate normal y: 1.0",
        "Crate other: Ground",
        "Crate relativeVelocity x: -1",
        "Crate rigidbody: null",
        "Crate transform: Ground",
        "Ground collider: Crate",
        "Ground colliders: Ground Crate",
        "Ground contacts: True",
        "Ground enumerated: True",
        "Ground frictionForceSum: (0.0, 0.0, 0.0)",
        "Ground gameObject: Crate",
        "Ground impactForceSum: True",
        "Ground normal y: -1.0",
        "Ground other: Crate",
        "Ground relativeVelocity x: 1",
        "Ground rigidbody: Crate",
        "Ground transform: Crate",
    };
    EXPECT_EQ(expected, CallCollisionFixture("Heard", {}));
}

TEST_F(PhysicsBindingTest, ConstantForceVectorsReadBackAndActAtTheNextStep)
{
    GetTimeManager().SetFixedTimestep(0.02f);
    Rigidbody& body = AddBody("Pushed");
    // Without this, gravity would add to the y velocity that the test attributes to the force of
    // 10.
    body.SetUseGravity(false);
    const std::vector<TextCase> cases = {
        {"force", "(0.0, 10.0, 0.0)"},   {"relativeForce", "(1.0, 0.0, 0.0)"},
        {"torque", "(0.0, 0.0, 2.0)"},   {"relativeTorque", "(0.0, 3.0, 0.0)"},
        {"constantForce found", "True"},
    };
    ExpectCases(cases, CallCollisionFixture("ConstantForceVectors",
                                            {Scripting::GetManagedWrapper(&body.GetGameObject())}));
    // Storing the vectors pushes nothing by itself; the body stays at rest until the component is
    // updated.
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), body.GetVelocity());
    // The fixed update of the behaviours has to run before the physics step: it lets the component
    // hand its forces to the body, and the step then integrates them. The body is still unturned,
    // so the relative force (1, 0, 0) acts along world x: 1 * 0.02 = 0.02, and 10 * 0.02 = 0.2
    // along y.
    GetFixedBehaviourManager().Update();
    PhysicsFixedUpdate();
    // (force + relative force) / mass 1 over one step of 0.02 s.
    EXPECT_NEAR(0.02f, body.GetVelocity().x, 1e-5f);
    EXPECT_NEAR(0.2f, body.GetVelocity().y, 1e-5f);
}
TEST_F(PhysicsBindingTest, CharacterControllerFromScripts)
{
    GameObject& ground = scene.CreateGameObject("Ground");
    ground.GetTransform()->SetPosition(Vector3f(200.0f, -0.5f, 0.0f));
    scene.AddComponent<BoxCollider>(ground, ClassID::BoxCollider).SetSize(Vector3f(10.0f, 1.0f, 10.0f));
    // The player gets only a transform here; the script adds the controller. The ground's top lies
    // at y = 0, which is the contact height in the expected hit, and x = 200 keeps the scene away
    // from the other colliders.
    GameObject& player = scene.CreateGameObject("Player");
    player.GetTransform()->SetPosition(Vector3f(200.0f, 1.0f, 0.0f));
    ScriptingClassPtr klass = GetMonoManager().FindClass("PhysicsBindingTests", "ControllerFixtures");
    ASSERT_NE(klass, nullptr);
    void* arguments[] = {Scripting::GetManagedWrapper(&player)};
    const std::vector<std::string> expected = {
        "settings: 0.3 2 (0.0, 1.0, 0.0) 50 0.25 True",
        "flags: Below Below grounded True",
        "hit Ground: normal y 1.0, point y 0.0, length 2.0, direction y -1.0, push False, controller True, "
        "rigidbody True, transform Ground, gameObject Ground",
        "push set: True",
        "simple move grounded: True",
        "velocity x positive: True",
        "radius: NullReferenceException",
        "null stepOffset: NullReferenceException",
    };
    EXPECT_EQ(expected, FixtureTexts(reinterpret_cast<ScriptingArrayPtr>(
                            CallStaticMethod(klass, "ControllerFixtures", "Drive", arguments))));
}

// Done in two managed calls around the steps: Build reads the settings and the state without
// ground contact, and Ground reads the contact once the scene has been stepped. Swapping them or
// dropping the steps would leave no contact to report.
TEST_F(PhysicsBindingTest, WheelColliderFromScripts)
{
    GameObject& ground = scene.CreateGameObject("Ground");
    ground.GetTransform()->SetPosition(Vector3f(-200.0f, -0.5f, 0.0f));
    scene.AddComponent<BoxCollider>(ground, ClassID::BoxCollider).SetSize(Vector3f(10.0f, 1.0f, 10.0f));
    GameObject& car = scene.CreateGameObject("Car");
    car.GetTransform()->SetPosition(Vector3f(-200.0f, 0.5f, 0.0f));
    // The wheel needs a body to carry, so the car has one before the script runs. The car has no
    // box of its own, which leaves the wheel as its only support on the ground.
    scene.AddComponent<Rigidbody>(car, ClassID::Rigidbody);
    ScriptingClassPtr klass = GetMonoManager().FindClass("PhysicsBindingTests", "WheelFixtures");
    ASSERT_NE(klass, nullptr);
    void* arguments[] = {Scripting::GetManagedWrapper(&car)};
    EXPECT_EQ((std::vector<std::string>{
                  "settings: 0.4 0.3 100 10 1E-05 2 20000 (0.0, 0.1, 0.0)",
                  "kit: 30.0000 100 5 0 False",
                  "no contact: False force 7",
                  "forwardSlip 0.25 force 7",
              }),
              FixtureTexts(reinterpret_cast<ScriptingArrayPtr>(
                  CallStaticMethod(klass, "WheelFixtures", "Build", arguments))));
    GetTimeManager().SetFixedTimestep(0.02f);
    // The contact is found during the fixed updates, so the wheel has nothing to report until some
    // have run. The manager is stepped directly.
    for (int i = 0; i < 5; ++i)
        manager->FixedUpdate();
    EXPECT_EQ((std::vector<std::string>{
                  "ground: True True Ground normal y 1.0 force positive True",
                  "radius: NullReferenceException",
                  "null rpm: NullReferenceException",
              }),
              FixtureTexts(reinterpret_cast<ScriptingArrayPtr>(
                  CallStaticMethod(klass, "WheelFixtures", "Ground", arguments))));
}
} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // GoogleTest takes ownership of the environment and deletes it, so it must come from new and
    // must not be deleted here. It has to be registered before the tests are run.
    testing::AddGlobalTestEnvironment(new OneTestPerProcess);
    return RUN_ALL_TESTS();
}

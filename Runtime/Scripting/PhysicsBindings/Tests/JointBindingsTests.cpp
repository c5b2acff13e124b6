// The joints' script API called from scripts over the Bullet kit: the value types by
// reference, the free-spin slot's upper bytes, the connected body, inactive joints, the
// recomputed connected anchor and dead receivers. One test per process, as the managed
// runtime starts once.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Named/NamedClasses.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Testing/FixtureCases.h"
#include "Runtime/Mono/Testing/ScriptHostStartup.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/Joints/CharacterJoint.h"
#include "Runtime/Physics/Joints/ConfigurableJoint.h"
#include "Runtime/Physics/Joints/HingeJoint.h"
#include "Runtime/Physics/Joints/SpringJoint.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/PhysicsBindings/PhysicsBindings.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"

namespace
{
// Runs managed fixture methods against native joints and compares what both sides see. A test
// builds bodies and joints in the scene, wraps them as script objects and hands them to a static
// method of JointFixtures. It then checks the returned texts, the native joint, or the description
// saved from the kit's joint. The host and the time and physics managers have to be up first,
// which SetUp sees to.
constexpr const EngineSubsystem* kJointRows[] = {&kPhysicsSubsystem,        &kNamedObjectsSubsystem,
                                                 &kPlayerManagersSubsystem, &kScriptingRuntimeSubsystem,
                                                 &kScriptClassesSubsystem,  &kMeshesSubsystem};
constexpr void (*const kJointBindings[])() = {&AddCoreScriptBindings, &AddPhysicsScriptBindings};

// The cast is unchecked, so T has to be the class that classID stands for.
template <class T> T* CreateJointTestManager(int32_t classID)
{
    return static_cast<T*>(CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault));
}

class JointBindingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        InstallPhysicsScriptHooks();
        ASSERT_TRUE(StartScriptHost({.rows = kJointRows,
                                     .frameManagers = false,
                                     .bindings = kJointBindings,
                                     .dataFolder = VEXEL_BINDING_TEST_DATA}));
        // A failed host start returns at the assertion above, so no manager is created without a
        // running host, and Google Test then skips the test body as well.
        SetManagerPtrInContext(kTimeManagerIndex, CreateJointTestManager<TimeManager>(ClassID::TimeManager));
        SetManagerPtrInContext(kPhysicsManagerIndex,
                               CreateJointTestManager<PhysicsManager>(ClassID::PhysicsManager));
    }

    // A body over a unit box at the position, active or not.
    GameObject& Body(const char* name, const Vector3f& position, bool active = true)
    {
        GameObject& object = scene.CreateGameObject(name, nullptr, active);
        // The position is set before the collider and body are added, so both are created where
        // the test wants them.
        object.GetTransform()->SetPosition(position);
        scene.AddComponent<BoxCollider>(object, ClassID::BoxCollider);
        scene.AddComponent<Rigidbody>(object, ClassID::Rigidbody);
        return object;
    }
    template <class T> T& Add(GameObject& object, int32_t classID)
    {
        return scene.AddComponent<T>(object, classID);
    }

    // Arguments follow the runtime's calling convention: a script object is passed as its own
    // pointer, an int as the address of a variable that must outlive the call. An empty list is
    // passed as null.
    static ScriptingObjectPtr Fixture(const char* method, std::vector<void*> arguments)
    {
        ScriptingClassPtr klass = GetMonoManager().FindClass("PhysicsBindingTests", "JointFixtures");
        EXPECT_NE(klass, nullptr);
        return CallStaticMethod(klass, "JointFixtures", method,
                                arguments.empty() ? nullptr : arguments.data());
    }
    // Only for fixture methods that return an array of texts, since the cast of the returned
    // object is unchecked.
    static std::vector<std::string> Texts(const char* method, std::vector<void*> arguments)
    {
        return FixtureTexts(reinterpret_cast<ScriptingArrayPtr>(Fixture(method, std::move(arguments))));
    }
    static ScriptingObjectPtr Wrap(Object* object) { return Scripting::GetManagedWrapper(object); }

    SceneBuilder scene;
};

TEST_F(JointBindingTest, ValueTypesCrossByReference)
{
    GameObject& object = Body("Joints", Vector3f(0, 0, 0));
    auto& hinge = Add<HingeJoint>(object, ClassID::HingeJoint);
    auto& character = Add<CharacterJoint>(object, ClassID::CharacterJoint);
    auto& configurable = Add<ConfigurableJoint>(object, ClassID::ConfigurableJoint);
    // The numbers are chosen to differ within a line, so swapped fields would show. The 0.25 of
    // the limits is looked up again below as the restitution of the kit's lower limit.
    const std::vector<std::string> expected = {
        "limits: -10.00 0.25 20.00 0.50",
        "second bounciness: 0.30",
        "first bounciness: 0.70",
        "swing1Limit: 30.00 0.70 2.00 3.00",
        "slerpDrive: Velocity 4.00 5.00 6.00",
        "angularZMotion: Limited",
        "rotationDriveMode: Slerp",
        "projectionAngle: 12.00",
        "spring: 45.00",
    };
    EXPECT_EQ(expected, Texts("Values", {Wrap(&hinge), Wrap(&character), Wrap(&configurable)}));
    // A script's limits reach the kit with both hardness values 0.
    PhysKit::RevoluteJointDesc kit;
    ASSERT_NE(nullptr, hinge.GetKitJoint());
    // Saving the live joint's description shows what the kit really holds, apart from the values
    // HingeJoint keeps itself.
    hinge.GetKitJoint()->isRevoluteJoint()->saveToDesc(kit);
    EXPECT_EQ(0.0f, kit.limit.low.hardness);
    EXPECT_EQ(0.0f, kit.limit.high.hardness);
    EXPECT_EQ(0.25f, kit.limit.low.restitution);
    // Only the mode is compared here; the drive's 4, 5 and 6 are covered by the slerpDrive text
    // above.
    EXPECT_EQ(JointDrive({2, 4, 5, 6}).mode, configurable.GetDrive(ConfigurableJoint::kSlerpDrive).mode);
    // The native value 1 is the motion that the script's text shows as Limited.
    EXPECT_EQ(1, configurable.GetMotion(ConfigurableJoint::kMotionAngularZ));
}

TEST_F(JointBindingTest, FreeSpinReadsOnlyTheSlotsLowByte)
{
    GameObject& object = Body("Wheel", Vector3f(0, 0, 0));
    auto& hinge = Add<HingeJoint>(object, ClassID::HingeJoint);
    // 0x7F7F7F00 and 0x00000100 are non-zero as ints but have a low byte of 0, so they must read
    // as off; 0x7F7F7F01 must read as on, just like a plain 1.
    for (int32_t slot : {0x7F7F7F00, 0x7F7F7F01, 0x00000100, 1, 0})
    {
        SCOPED_TRACE(slot);
        int32_t value = slot;
        Fixture("SetMotorSlot", {Wrap(&hinge), &value});
        const bool on = (slot & 0xFF) != 0;
        // The stored flag has to be exactly 1 or 0. For 0x7F7F7F01 a value that is merely non-zero
        // would fail, so the upper bytes must not be carried along.
        EXPECT_EQ(on ? 1 : 0, hinge.GetMotor().freeSpin);
        PhysKit::RevoluteJointDesc kit;
        hinge.GetKitJoint()->isRevoluteJoint()->saveToDesc(kit);
        EXPECT_EQ(on, kit.motor.freeSpin);
        // The force belongs to the same motor and must arrive unchanged whatever the slot's upper
        // bytes hold.
        EXPECT_EQ(5.0f, kit.motor.maxForce);
    }
}

TEST_F(JointBindingTest, ADestroyedConnectedBodyKeepsItsIDAndLeavesTheJointUnconnected)
{
    GameObject& object = Body("Own", Vector3f(0, 0, 0));
    GameObject& other = Body("Other", Vector3f(0, 2, 0));
    auto& hinge = Add<HingeJoint>(object, ClassID::HingeJoint);
    Rigidbody* body = other.QueryComponent<Rigidbody>();
    // The ID and the wrapper are both taken while the body is alive, as the native pointer may not
    // be used after the destruction below.
    const int32_t id = body->GetInstanceID();
    ScriptingObjectPtr wrapper = Wrap(body);
    DestroyObjectChecked(body);
    Fixture("Connect", {Wrap(&hinge), wrapper});
    // The joint still names the destroyed body by its ID, although that ID no longer leads to an
    // object.
    EXPECT_EQ(id, hinge.GetConnectedBody().GetInstanceID());
    PhysKit::RevoluteJointDesc kit;
    ASSERT_NE(nullptr, hinge.GetKitJoint());
    hinge.GetKitJoint()->isRevoluteJoint()->saveToDesc(kit);
    // The kit's second actor is null, so the hinge is built without a connected body and the dead
    // reference never reaches the kit.
    EXPECT_EQ(nullptr, kit.actor[1]);
}

TEST_F(JointBindingTest, InactiveJointsReadZeroAndDropTheCharacterTarget)
{
    // The object is inactive from its creation, so the joints are added to it in that state and
    // the hinge's angle and velocity must read as 0.
    GameObject& object = Body("Asleep", Vector3f(0, 0, 0), false);
    auto& hinge = Add<HingeJoint>(object, ClassID::HingeJoint);
    auto& character = Add<CharacterJoint>(object, ClassID::CharacterJoint);
    const std::vector<std::string> expected = {"angle and velocity: 0.00 0.00", "targetRotation kept: True"};
    EXPECT_EQ(expected, Texts("Inactive", {Wrap(&hinge), Wrap(&character)}));
}

TEST_F(JointBindingTest, AConnectedAnchorWrittenUnderAutoConfigurationIsRecomputed)
{
    GameObject& object = Body("Own", Vector3f(1, 2, 3));
    auto& hinge = Add<HingeJoint>(object, ClassID::HingeJoint);
    // The body stands unrotated at (1, 2, 3), so the anchor (0, 1, 0) lies at (1, 3, 3) in the
    // world, which is the text expected below.
    hinge.SetAnchor(Vector3f(0, 1, 0));
    // The test never switches automatic configuration on and relies on it being the default, so it
    // stops here if that changes.
    ASSERT_TRUE(hinge.GetAutoConfigureConnectedAnchor());
    // Unconnected: the world point of the anchor.
    EXPECT_EQ(std::vector<std::string>{"connectedAnchor: (1.0, 3.0, 3.0)"},
              Texts("ConnectedAnchor", {Wrap(&hinge)}));
}

TEST_F(JointBindingTest, DeadAndNullJointsRaiseWithAnEmptyMessage)
{
    GameObject& object = Body("Gone", Vector3f(0, 0, 0));
    auto* hinge = &Add<HingeJoint>(object, ClassID::HingeJoint);
    auto* spring = &Add<SpringJoint>(object, ClassID::SpringJoint);
    auto* configurable = &Add<ConfigurableJoint>(object, ClassID::ConfigurableJoint);
    // The wrappers are made before the destruction, so the scripts hold references to joints that
    // once lived. Only the components are destroyed; their game object stays.
    ScriptingObjectPtr wrappers[] = {Wrap(hinge), Wrap(spring), Wrap(configurable)};
    DestroyObjectChecked(hinge);
    DestroyObjectChecked(spring);
    DestroyObjectChecked(configurable);
    for (bool null : {false, true})
    {
        SCOPED_TRACE(null ? "null" : "destroyed");
        const std::string which = null ? "null" : "destroyed";
        std::vector<void*> arguments = {NewScriptingString(which.c_str()), wrappers[0], wrappers[1],
                                        wrappers[2]};
        // The first argument, the label, is kept so that the texts of both rounds can be told
        // apart.
        if (null)
            arguments = {arguments[0], nullptr, nullptr, nullptr};
        // A destroyed joint raises from its native body with an empty message; a null reference
        // is refused by the runtime before any call, with the runtime's own message.
        const std::string message = null ? "Object reference not set to an instance of an object" : "";
        std::vector<std::string> expected;
        // The whole list is compared, so the members must stand in the order in which the fixture
        // tries them. The first text of the first round is "destroyed breakForce:
        // NullReferenceException[]".
        for (const char* member : {"breakForce", "set breakForce", "angle", "motor", "connectedBody",
                                   "spring", "projectionAngle", "set xDrive"})
            expected.push_back(which + " " + member + ": NullReferenceException[" + message + "]");
        EXPECT_EQ(expected, Texts("BadReceivers", arguments));
    }
}

TEST_F(JointBindingTest, ConnectedAnchorsWrittenEveryFrameUpdateLiveJointsInPlace)
{
    constexpr int kPairs = 8;
    ScriptingClassPtr bodyClass = GetMonoManager().FindClass("VexelEngine", "Rigidbody");
    ScriptingClassPtr jointClass = GetMonoManager().FindClass("VexelEngine", "Joint");
    ASSERT_NE(nullptr, bodyClass);
    ASSERT_NE(nullptr, jointClass);
    ScriptingArrayPtr carriers = NewScriptingArray(bodyClass, kPairs);
    ScriptingArrayPtr joints = NewScriptingArray(jointClass, kPairs);
    std::vector<HingeJoint*> hinges;
    std::vector<GameObject*> loads;
    std::vector<GameObject*> carriersNative;
    for (int i = 0; i < kPairs; ++i)
    {
        // Unit boxes placed 3 apart leave gaps of 2, which keeps neighbouring pairs from touching.
        const float x = 3.0f * static_cast<float>(i);
        GameObject& carrier = Body("Carrier", Vector3f(x, 0, 0));
        Rigidbody& kinematic = *carrier.QueryComponent<Rigidbody>();
        kinematic.SetIsKinematic(true);
        GameObject& load = Body("Load", Vector3f(x, -1, 0));
        auto& hinge = Add<HingeJoint>(load, ClassID::HingeJoint);
        // Both anchors start at the same world point: the load's is at -1 + 0.5 and the carrier's
        // at 0 - 0.5, so y is -0.5 for each and the joint begins without an error to correct.
        hinge.SetAnchor(Vector3f(0, 0.5f, 0));
        // Automatic configuration goes off before the anchor is written, because while it is on a
        // written anchor is replaced by a computed one.
        hinge.SetAutoConfigureConnectedAnchor(false);
        hinge.SetConnectedAnchor(Vector3f(0, -0.5f, 0));
        hinge.SetConnectedBody(PPtr<Rigidbody>(kinematic.GetInstanceID()));
        SetScriptingArrayObjectElement(carriers, i, Wrap(&kinematic));
        SetScriptingArrayObjectElement(joints, i, Wrap(&hinge));
        hinges.push_back(&hinge);
        loads.push_back(&load);
        carriersNative.push_back(&carrier);
    }
    // Taken once the joints are fully set up. The loop compares against these pointers to show
    // that writing an anchor changes the existing kit joint and does not build a new one.
    std::vector<const PhysKit::Joint*> kitJoints;
    for (HingeJoint* hinge : hinges)
        kitJoints.push_back(hinge->GetKitJoint());
    for (int frame = 0; frame < 60; ++frame)
    {
        int32_t frameNumber = frame;
        Fixture("MoveAndAnchor", {carriers, joints, &frameNumber});
        // The step runs after the script has moved the carriers and written the anchors, so the
        // checks below see how the solver answered this frame's values.
        PhysicsFixedUpdate();
        for (int i = 0; i < kPairs; ++i)
        {
            ASSERT_EQ(kitJoints[i], hinges[i]->GetKitJoint()) << "pair " << i << " frame " << frame;
            const Vector3f own = loads[i]->GetTransform()->TransformPoint(Vector3f(0, 0.5f, 0));
            const Vector3f other = carriersNative[i]->GetTransform()->TransformPoint(Vector3f(0, -0.5f, 0));
            // The two anchor points must still meet in the world, with 0.01 left for the solver's
            // error.
            EXPECT_LE(Magnitude(own - other), 0.01f) << "pair " << i << " frame " << frame;
        }
    }
    // One joint remains for each pair; joints left behind by a rebuild would raise the count.
    EXPECT_EQ(static_cast<uint32_t>(kPairs), GetMainScene()->getNbJoints());
}
} // namespace

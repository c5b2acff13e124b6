/*
 * Checks the 2D joint components against the live Box2D world: defaults and clamps, creation and
 * rebuilding, limits and motors, simulated motion, and serialized form. A global environment
 * starts the scene runtime and its two managers once, and the tests then share that runtime, the
 * physics world and the settings object. The fixture therefore resets settings and gravity before
 * each test and offers helpers that put a body and then a joint on a new object. Tests set values
 * through the component and read them back from it or from the Box2D joint behind it. That Box2D
 * pointer goes stale whenever a change rebuilds the joint, so it has to be fetched again after
 * such a change.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/Joints/Joints2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeBuilder.h"

namespace
{
// Subsystem rows handed to StartSceneRuntime. The 2D physics module is added separately by the
// install callback below.
constexpr const EngineSubsystem* kJointTestRows[] = {&kPlayerManagersSubsystem};

// Passed to StartSceneRuntime as a callback, so the physics module is registered as part of
// runtime startup and not by the tests themselves.
void InstallJointTestClasses()
{
    InstallEngineModuleStartup(kEngineModulePhysics2D, &RegisterPhysics2DModule);
}

// Creates a manager, resets it to its defaults and only then publishes it in the context slot. The
// cast is unchecked, so T has to be the class that classID names, and index has to be that
// manager's own slot.
template <class T> T& CreateManager(int32_t classID, int32_t index)
{
    Object* object = CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    SetManagerPtrInContext(index, object);
    return *static_cast<T*>(object);
}

// Runs once around the whole test program, not per test. The runtime has to be started before the
// managers are made, because their classes and the context they go into belong to it.
class Joint2DEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        StartSceneRuntime(kJointTestRows, &InstallJointTestClasses);
        CreateManager<TimeManager>(ClassID::TimeManager, kTimeManagerIndex);
        CreateManager<Physics2DSettings>(ClassID::Physics2DSettings, kPhysics2DSettingsIndex);
    }
    void TearDown() override { StopSceneRuntime(); }
};

// Registered during static initialization, which is before RUN_ALL_TESTS. GoogleTest takes
// ownership of the environment and deletes it, so this pointer must not be deleted here.
const testing::Environment* const g_Environment = testing::AddGlobalTestEnvironment(new Joint2DEnvironment);

// Fifty steps per simulated second. The reaction force test relies on the inverse, 1 / 0.02 = 50.
constexpr float kStep = 0.02f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Base of the tests below. GoogleTest builds a new fixture for each test, so m_Scene is new each
// time, while the settings and the physics world carry over from one test to the next.
class Joint2DTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Undoes what an earlier test left behind, such as zero gravity. Setting the value alone
        // is not enough for the simulation, so ApplyGravity follows each gravity change in these
        // tests.
        Settings().Reset();
        Settings().SetGravity(Vector2f(0.0f, -9.81f));
        Settings().ApplyGravity();
    }
    static Physics2DSettings& Settings() { return *GetPhysics2DSettings(); }

    // The position is set before any component is added, so a body or joint added later starts out
    // in that pose.
    GameObject& Object(const char* name, const Vector3f& position = Vector3f(0.0f, 0.0f, 0.0f))
    {
        GameObject& gameObject = m_Scene.CreateGameObject(name);
        gameObject.GetTransform()->SetPosition(position);
        return gameObject;
    }
    Rigidbody2D& Body(GameObject& gameObject)
    {
        return m_Scene.AddComponent<Rigidbody2D>(gameObject, ClassID::Rigidbody2D);
    }
    // The joint is added to the object as it stands. Without a body already on it no Box2D joint
    // results, which one of the tests uses on purpose.
    template <class T> T& Joint(GameObject& gameObject)
    {
        return m_Scene.AddComponent<T>(gameObject, T::kClassID);
    }
    // A dynamic body on a new object with a joint of the given class on it.
    template <class T> T& Jointed(const char* name, const Vector3f& position = Vector3f(0.0f, 0.0f, 0.0f))
    {
        GameObject& gameObject = Object(name, position);
        // The body goes on first because the joint needs it as body A when it is created.
        Body(gameObject);
        return Joint<T>(gameObject);
    }
    // Dereferences the lookup result without a check, so the joint's object must hold a
    // Rigidbody2D. Objects made by Jointed do.
    static Rigidbody2D& BodyOf(Joint2D& joint)
    {
        return *static_cast<Rigidbody2D*>(
            joint.GetGameObject().QueryComponentExactClassID(ClassID::Rigidbody2D));
    }
    // Advances the Box2D world directly with 8 velocity and 3 position iterations. Tests that
    // simulate therefore read positions from the b2Body and not from the Transform.
    static void Step(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            GetPhysics2DWorld()->Step(kStep, 8, 3);
    }
    // The times at which f goes from above to below zero, over `seconds` of steps.
    static std::vector<float> DownCrossings(const std::function<float()>& f, float seconds)
    {
        std::vector<float> times;
        float previous = f();
        // Time is computed from the step index and not summed up, so rounding errors do not pile
        // up over hundreds of steps.
        for (int i = 1; i * kStep <= seconds; ++i)
        {
            Step();
            const float current = f();
            // Interpolates linearly between the two samples. With 0.3 before and -0.1 after step 5
            // the crossing is at 4 * 0.02 + 0.02 * 0.3 / 0.4 = 0.095 s. The divisor is above zero
            // because previous is positive and current is not. A sample of exactly zero counts
            // once, since the next round then starts from a previous that is not above zero.
            if (previous > 0.0f && current <= 0.0f)
                times.push_back((i - 1) * kStep + kStep * previous / (previous - current));
            previous = current;
        }
        return times;
    }
    // Mean time between neighbouring crossings: 0.25, 1.25 and 2.25 give 2.0 / 2 = 1.0. Fewer than
    // two crossings give 0, which fails the callers' comparisons instead of reading outside the
    // vector.
    static float Period(const std::vector<float>& crossings)
    {
        if (crossings.size() < 2)
            return 0.0f;
        return (crossings.back() - crossings.front()) / static_cast<float>(crossings.size() - 1);
    }

    SceneBuilder m_Scene;
};

// Defaults and clamps ------------------------------------------------------------------------

TEST_F(Joint2DTest, DefaultsAfterReset)
{
    // Nothing is set on these joints, so the values read are the ones that adding the component
    // leaves. Exact comparison is right here because the numbers are stored constants and not
    // results of arithmetic.
    auto& distance = Jointed<DistanceJoint2D>("Distance");
    auto& hinge = Jointed<HingeJoint2D>("Hinge");
    auto& slider = Jointed<SliderJoint2D>("Slider");
    auto& spring = Jointed<SpringJoint2D>("Spring");
    auto& wheel = Jointed<WheelJoint2D>("Wheel");
    EXPECT_EQ(distance.GetDistance(), 1.0f);
    EXPECT_FALSE(distance.GetMaxDistanceOnly());
    EXPECT_EQ(spring.GetDistance(), 1.0f);
    EXPECT_EQ(spring.GetDampingRatio(), 0.0f);
    EXPECT_EQ(spring.GetFrequency(), 1.0f);
    EXPECT_EQ(hinge.GetMotor().m_MotorSpeed, 0.0f);
    EXPECT_EQ(hinge.GetMotor().m_MaximumMotorForce, 10000.0f);
    EXPECT_EQ(hinge.GetLimits().m_LowerAngle, 0.0f);
    EXPECT_EQ(hinge.GetLimits().m_UpperAngle, 359.0f);
    EXPECT_EQ(slider.GetLimits().m_LowerTranslation, 0.0f);
    EXPECT_EQ(slider.GetLimits().m_UpperTranslation, 0.0f);
    EXPECT_EQ(wheel.GetSuspension().m_DampingRatio, 0.7f);
    EXPECT_EQ(wheel.GetSuspension().m_Frequency, 2.0f);
    EXPECT_EQ(wheel.GetSuspension().m_Angle, 90.0f);
    // The element type is spelled out because the five addresses have different types and only
    // share the anchored base class.
    for (AnchoredJoint2D* joint : std::vector<AnchoredJoint2D*>{&distance, &hinge, &slider, &spring, &wheel})
    {
        EXPECT_EQ(joint->GetAnchor(), Vector2f(0.0f, 0.0f));
        EXPECT_EQ(joint->GetConnectedAnchor(), Vector2f(0.0f, 0.0f));
        EXPECT_EQ(joint->GetConnectedBody(), nullptr);
        EXPECT_FALSE(joint->GetCollideConnected());
    }
}

// Each case writes an out-of-range value and reads back what was kept. Values past a bound move to
// that bound, so a distance of 0.001 becomes 0.005 and one of 2e6 becomes 1e6.
TEST_F(Joint2DTest, SettersKeepValuesInRange)
{
    auto& distance = Jointed<DistanceJoint2D>("Distance");
    auto& hinge = Jointed<HingeJoint2D>("Hinge");
    auto& slider = Jointed<SliderJoint2D>("Slider");
    auto& spring = Jointed<SpringJoint2D>("Spring");
    auto& wheel = Jointed<WheelJoint2D>("Wheel");
    // One row of the table. The callback does both the write and the read, so rows for different
    // joints and fields fit one type, and the name tells which row failed.
    struct Case
    {
        const char* name;
        std::function<float()> setAndRead;
        float expected;
    };
    // Fills both motor fields, so a case can push one of them out of range while the other stays
    // valid.
    const auto motor = [](float speed, float force)
    {
        JointMotor2D value;
        value.m_MotorSpeed = speed;
        value.m_MaximumMotorForce = force;
        return value;
    };
    // Leaves the angle at the value the struct starts with, since only damping and frequency are
    // tested here.
    const auto suspension = [](float damping, float frequency)
    {
        JointSuspension2D value;
        value.m_DampingRatio = damping;
        value.m_Frequency = frequency;
        return value;
    };
    const std::vector<Case> cases = {
        {"distance too short",
         [&]
         {
             distance.SetDistance(0.001f);
             return distance.GetDistance();
         },
         0.005f},
        {"distance too long",
         [&]
         {
             distance.SetDistance(2e6f);
             return distance.GetDistance();
         },
         1e6f},
        {"spring distance too short",
         [&]
         {
             spring.SetDistance(0.001f);
             return spring.GetDistance();
         },
         0.005f},
        {"spring damping",
         [&]
         {
             spring.SetDampingRatio(1.5f);
             return spring.GetDampingRatio();
         },
         1.0f},
        {"spring frequency",
         [&]
         {
             spring.SetFrequency(-3.0f);
             return spring.GetFrequency();
         },
         0.0f},
        {"hinge motor force",
         [&]
         {
             hinge.SetMotor(motor(0.0f, -5.0f));
             return hinge.GetMotor().m_MaximumMotorForce;
         },
         0.0f},
        {"hinge motor speed",
         [&]
         {
             hinge.SetMotor(motor(2e6f, 1.0f));
             return hinge.GetMotor().m_MotorSpeed;
         },
         1e6f},
        {"slider upper raised",
         [&]
         {
             // A lower limit above the upper one pulls the upper limit up: 3 and 1 are kept as 3
             // and 3. The two are not swapped, unlike the hinge limits when they are handed to
             // Box2D.
             JointTranslationLimits2D limits;
             limits.m_LowerTranslation = 3.0f;
             limits.m_UpperTranslation = 1.0f;
             slider.SetLimits(limits);
             return slider.GetLimits().m_UpperTranslation;
         },
         3.0f},
        {"wheel suspension damping",
         [&]
         {
             wheel.SetSuspension(suspension(2.0f, 2.0f));
             return wheel.GetSuspension().m_DampingRatio;
         },
         1.0f},
        {"wheel suspension frequency",
         [&]
         {
             wheel.SetSuspension(suspension(0.5f, -4.0f));
             return wheel.GetSuspension().m_Frequency;
         },
         0.0f},
        {"wheel suspension NaN",
         [&]
         {
             // NaN has a case of its own because every ordered comparison with it is false, so a
             // plain clamp can let it through. The expected result is the lower bound, 0.
             wheel.SetSuspension(suspension(kNaN, 2.0f));
             return wheel.GetSuspension().m_DampingRatio;
         },
         0.0f},
        {"wheel motor force",
         [&]
         {
             wheel.SetMotor(motor(0.0f, -5.0f));
             return wheel.GetMotor().m_MaximumMotorForce;
         },
         0.0f},
        {"wheel motor speed",
         [&]
         {
             wheel.SetMotor(motor(-2e6f, 1.0f));
             return wheel.GetMotor().m_MotorSpeed;
         },
         -1e6f},
    };
    // The callbacks run here and not while the table is built. They capture the joints by
    // reference and run in table order, so later rows see the state earlier ones left.
    for (const Case& c : cases)
        EXPECT_EQ(c.setAndRead(), c.expected) << c.name;

    // Hinge limits stay as given; Box2D gets them ordered.
    JointAngleLimits2D limits;
    limits.m_LowerAngle = 30.0f;
    limits.m_UpperAngle = -30.0f;
    hinge.SetLimits(limits);
    EXPECT_EQ(hinge.GetLimits().m_LowerAngle, 30.0f);
    EXPECT_EQ(hinge.GetLimits().m_UpperAngle, -30.0f);
}

TEST_F(Joint2DTest, AnchorsWithANonFiniteComponentBecomeZero)
{
    // One bad component discards the whole vector: (NaN, 1) becomes (0, 0), not (0, 1).
    auto& hinge = Jointed<HingeJoint2D>("Hinge");
    const Vector2f inputs[] = {Vector2f(kNaN, 1.0f), Vector2f(1.0f, std::numeric_limits<float>::infinity()),
                               Vector2f(-std::numeric_limits<float>::infinity(), kNaN)};
    for (const Vector2f& input : inputs)
    {
        // A valid non-zero anchor goes in first. Otherwise a setter that merely ignored the bad
        // input would leave the default zero and pass.
        hinge.SetAnchor(Vector2f(3.0f, 4.0f));
        hinge.SetAnchor(input);
        EXPECT_EQ(hinge.GetAnchor(), Vector2f(0.0f, 0.0f));
        hinge.SetConnectedAnchor(Vector2f(3.0f, 4.0f));
        hinge.SetConnectedAnchor(input);
        EXPECT_EQ(hinge.GetConnectedAnchor(), Vector2f(0.0f, 0.0f));
    }
    // The rejected input must not cost the hinge its Box2D joint either.
    EXPECT_NE(hinge.GetJoint(), nullptr);
}

// Replaces the first stored occurrence of one float by another.
void PatchFloat(dynamic_array<uint8_t>& bytes, float from, float to)
{
    // Searches for the exact bit pattern, so from has to be the very float that was written, and
    // the first match wins. Callers need a value that no earlier field holds. The assertion leaves
    // only this helper, so the calling test goes on after a failure.
    void* at = memmem(bytes.data(), bytes.size(), &from, sizeof from);
    ASSERT_NE(at, nullptr) << from;
    std::memcpy(at, &to, sizeof to);
}

// Patches bad values into the serialized bytes, because the setters would clamp them before they
// could be written. The loaded object is then repaired by CheckConsistency, which has to run after
// the read.
TEST_F(Joint2DTest, LoadCheckKeepsStoredValuesInRange)
{
    auto& wheel = Jointed<WheelJoint2D>("Wheel");
    auto& spring = Jointed<SpringJoint2D>("Spring");
    auto& hinge = Jointed<HingeJoint2D>("Hinge");
    dynamic_array<uint8_t> bytes;
    WriteObjectToMemory(wheel, bytes, kNoTransferInstructionFlags);
    // 0.7 is the default damping ratio of the suspension, so the wheel needs no setup before it is
    // written.
    PatchFloat(bytes, 0.7f, 2.0f);
    ReadObjectFromMemory(wheel, bytes, kNoTransferInstructionFlags);
    wheel.CheckConsistency();
    EXPECT_EQ(wheel.GetSuspension().m_DampingRatio, 1.0f);

    // 0.25 and 0.125 are exact in binary and differ from each other and from the default frequency
    // of 1, so each patch finds the field it is meant for.
    spring.SetDistance(0.25f);
    spring.SetDampingRatio(0.125f);
    WriteObjectToMemory(spring, bytes, kNoTransferInstructionFlags);
    PatchFloat(bytes, 0.25f, 2e6f);
    PatchFloat(bytes, 0.125f, 1.5f);
    ReadObjectFromMemory(spring, bytes, kNoTransferInstructionFlags);
    spring.CheckConsistency();
    EXPECT_EQ(spring.GetDistance(), 1e6f);
    EXPECT_EQ(spring.GetDampingRatio(), 1.0f);

    hinge.SetAnchor(Vector2f(0.375f, 2.0f));
    WriteObjectToMemory(hinge, bytes, kNoTransferInstructionFlags);
    // Only x is damaged. The stored y of 2 is dropped with it, as in the setter.
    PatchFloat(bytes, 0.375f, kNaN);
    ReadObjectFromMemory(hinge, bytes, kNoTransferInstructionFlags);
    hinge.CheckConsistency();
    EXPECT_EQ(hinge.GetAnchor(), Vector2f(0.0f, 0.0f));
}

// Creation -----------------------------------------------------------------------------------

// The object each message named, in order.
std::vector<int>& MessageContexts()
{
    // The log hook is a free function with no state of its own, so the recorded IDs live in this
    // static list. It outlasts a single test, and its user has to clear it first.
    static std::vector<int> contexts;
    return contexts;
}
void RecordContext(const char*, core::string&, core::string&, int, core::string&, int&, int, int instanceID)
{
    MessageContexts().push_back(instanceID);
}

TEST_F(Joint2DTest, AJointConnectedToItsOwnBodyWarnsAtEveryRebuild)
{
    GameObject& hero = Object("Hero");
    Rigidbody2D& body = Body(hero);
    auto& hinge = Joint<HingeJoint2D>(hero);
    LogCapture log;
    MessageContexts().clear();
    // The hook is global. It is installed just for this one call and removed at once, so that
    // messages from later steps or other tests are not recorded.
    SetLogPreprocessHook(&RecordContext);
    hinge.SetConnectedBody(&body);
    SetLogPreprocessHook(nullptr);
    EXPECT_EQ(MessageContexts(), std::vector<int>{hinge.GetInstanceID()});
    const std::string message = "Cannot create 2D joint on 'Hero' as it connects to itself.\n";
    EXPECT_EQ(log.Count(message), 1);
    EXPECT_EQ(log.Messages().front().logType, LogTypeFromModeFlags(kLogWarning));
    EXPECT_EQ(hinge.GetJoint(), nullptr);
    // Nothing has changed since the last attempt, yet the rebuild fails and warns again, taking
    // the count from 1 to 2. The warning is not limited to the first failure.
    hinge.RecreateJoint();
    EXPECT_EQ(log.Count(message), 2);
    EXPECT_EQ(hinge.GetJoint(), nullptr);
}

TEST_F(Joint2DTest, WithoutAConnectedBodyTheConnectedAnchorIsAWorldPoint)
{
    // The body sits at (5, 0) so that the two readings differ: taken as a world point the anchor
    // is (5, 2), while relative to the body it would be (10, 2).
    auto& hinge = Jointed<HingeJoint2D>("Hinge", Vector3f(5.0f, 0.0f, 0.0f));
    hinge.SetConnectedAnchor(Vector2f(5.0f, 2.0f));
    ASSERT_NE(hinge.GetJoint(), nullptr);
    EXPECT_EQ(hinge.GetJoint()->GetBodyB(), GetPhysics2DGroundBody());
    // GetAnchorB gives world coordinates, so it compares directly with the value that was set.
    const b2Vec2 ground = hinge.GetJoint()->GetAnchorB();
    EXPECT_FLOAT_EQ(ground.x, 5.0f);
    EXPECT_FLOAT_EQ(ground.y, 2.0f);
}

TEST_F(Joint2DTest, AnchorsAreScaledIntoTheBodyFrame)
{
    GameObject& gameObject = Object("Scaled");
    // Box2D bodies have no scale, so the joint has to multiply it into the anchor: 1 * 2 = 2 along
    // x.
    gameObject.GetTransform()->SetLocalScale(Vector3f(2.0f, 2.0f, 1.0f));
    Body(gameObject);
    auto& hinge = Joint<HingeJoint2D>(gameObject);
    hinge.SetAnchor(Vector2f(1.0f, 0.0f));
    ASSERT_NE(hinge.GetJoint(), nullptr);
    const b2Vec2 local = static_cast<b2RevoluteJoint*>(hinge.GetJoint())->GetLocalAnchorA();
    EXPECT_FLOAT_EQ(local.x, 2.0f);
    EXPECT_FLOAT_EQ(local.y, 0.0f);
}

TEST_F(Joint2DTest, ADisabledJointStoresItsAnchorAndUsesItWhenEnabled)
{
    auto& hinge = Jointed<HingeJoint2D>("Hinge");
    // Disabling removes the Box2D joint, and setting an anchor must not bring it back. The stored
    // anchor is applied when the joint is built on enabling.
    hinge.SetEnabled(false);
    EXPECT_EQ(hinge.GetJoint(), nullptr);
    hinge.SetAnchor(Vector2f(0.5f, 0.25f));
    EXPECT_EQ(hinge.GetJoint(), nullptr);
    hinge.SetEnabled(true);
    ASSERT_NE(hinge.GetJoint(), nullptr);
    const b2Vec2 local = static_cast<b2RevoluteJoint*>(hinge.GetJoint())->GetLocalAnchorA();
    EXPECT_FLOAT_EQ(local.x, 0.5f);
    EXPECT_FLOAT_EQ(local.y, 0.25f);
}

TEST_F(Joint2DTest, ConnectedBodyChangesRebuildTheJoint)
{
    auto& hinge = Jointed<HingeJoint2D>("Hinge");
    GameObject& other = Object("Other", Vector3f(1.0f, 0.0f, 0.0f));
    Rigidbody2D& otherBody = Body(other);
    hinge.SetConnectedBody(&otherBody);
    ASSERT_NE(hinge.GetJoint(), nullptr);
    // The joint is fetched anew after each change, because a Box2D joint cannot switch bodies and
    // has to be replaced. Clearing the connected body falls back to the ground body.
    EXPECT_EQ(hinge.GetJoint()->GetBodyB(), otherBody.GetBody());
    hinge.SetConnectedBody(nullptr);
    ASSERT_NE(hinge.GetJoint(), nullptr);
    EXPECT_EQ(hinge.GetJoint()->GetBodyB(), GetPhysics2DGroundBody());

    // A connected body on an inactive object: no joint and no message.
    other.Deactivate();
    // Capturing starts after the deactivation, so only messages from the connection attempt count.
    LogCapture log;
    hinge.SetConnectedBody(&otherBody);
    EXPECT_EQ(hinge.GetJoint(), nullptr);
    EXPECT_TRUE(log.Empty());
}

TEST_F(Joint2DTest, JointsThatCannotBeMadeReadZero)
{
    // A wheel without a connected body gets no Box2D joint, whereas a hinge is tied to the ground.
    // The readers have to cope with the null joint and return zeros.
    auto& wheel = Jointed<WheelJoint2D>("Wheel");
    wheel.RecreateJoint();
    EXPECT_EQ(wheel.GetJoint(), nullptr);
    EXPECT_EQ(wheel.GetJointTranslation(), 0.0f);
    EXPECT_EQ(wheel.GetJointSpeed(), 0.0f);
    EXPECT_EQ(wheel.GetMotorTorque(kStep), 0.0f);
    EXPECT_EQ(wheel.GetReactionForce(kStep), Vector2f(0.0f, 0.0f));

    // The dependency table bypassed: no Rigidbody2D on the joint's object.
    GameObject& bare = Object("Bare");
    auto& hinge = Joint<HingeJoint2D>(bare);
    hinge.RecreateJoint();
    EXPECT_EQ(hinge.GetJoint(), nullptr);
    EXPECT_EQ(hinge.GetJointAngle(), 0.0f);
    EXPECT_EQ(hinge.GetLimitState(), 0);
}

TEST_F(Joint2DTest, TeleportingBodyARebuildsAndTheHingeKeepsItsReference)
{
    GameObject& gameObject = Object("Hinge");
    // The factor is pi / 180, as EulerToQuaternion takes radians. Box2D's reference angle is B's
    // angle minus A's, so with the ground as B it is 0 - 45 = -45 degrees, and the joint angle
    // starts at zero.
    gameObject.GetTransform()->SetRotation(EulerToQuaternion(Vector3f(0.0f, 0.0f, 45.0f * 0.017453292f)));
    Body(gameObject);
    auto& hinge = Joint<HingeJoint2D>(gameObject);
    ASSERT_NE(hinge.GetJoint(), nullptr);
    EXPECT_NEAR(hinge.GetJointAngle(), 0.0f, 1e-4f);
    EXPECT_NEAR(hinge.GetReferenceAngle(), -45.0f, 1e-3f);
    // Compared as a difference, since the counter also includes joints built before this point.
    // One position change must cause exactly one rebuild.
    const uint32_t created = Joint2D::GetCreatedJointCount();
    gameObject.GetTransform()->SetPosition(Vector3f(3.0f, 1.0f, 0.0f));
    EXPECT_EQ(Joint2D::GetCreatedJointCount(), created + 1);
    EXPECT_NEAR(hinge.GetReferenceAngle(), -45.0f, 1e-3f);

    // An anchor change keeps the first pose's zero.
    hinge.SetAnchor(Vector2f(0.5f, 0.0f));
    EXPECT_NEAR(hinge.GetJointAngle(), 0.0f, 1e-4f);
    // The joint angle is B minus A minus the reference: 0 - 60 - (-45) = -15 degrees. A reference
    // taken anew on this rebuild would give 0 instead.
    gameObject.GetTransform()->SetRotation(EulerToQuaternion(Vector3f(0.0f, 0.0f, 60.0f * 0.017453292f)));
    EXPECT_NEAR(hinge.GetJointAngle(), -15.0f, 1e-3f);
    // Disabling forgets it: the new joint starts at zero in its present pose.
    hinge.SetEnabled(false);
    hinge.SetEnabled(true);
    EXPECT_NEAR(hinge.GetJointAngle(), 0.0f, 1e-4f);
    EXPECT_NEAR(hinge.GetReferenceAngle(), -60.0f, 1e-3f);
}

TEST_F(Joint2DTest, LosingBodyADropsTheJointUntilActiveAgain)
{
    auto& hinge = Jointed<HingeJoint2D>("Hinge");
    GameObject& gameObject = hinge.GetGameObject();
    // The hinge was built at angle zero, so its reference is still 0 here. The -30 expected at the
    // end shows that losing the body makes the next joint take a new reference from the present
    // pose.
    gameObject.GetTransform()->SetRotation(EulerToQuaternion(Vector3f(0.0f, 0.0f, 30.0f * 0.017453292f)));
    ASSERT_NE(hinge.GetJoint(), nullptr);
    const int32_t joints = GetPhysics2DWorld()->GetJointCount();
    // Destroying a b2Body also destroys the joints attached to it, so the component has to let go
    // of its pointer at this moment.
    BodyOf(hinge).DestroyBody();
    EXPECT_EQ(hinge.GetJoint(), nullptr);
    EXPECT_EQ(GetPhysics2DWorld()->GetJointCount(), joints - 1);
    // The body and joint come back through reactivation of the object; nothing here recreates them
    // directly.
    gameObject.Deactivate();
    gameObject.Activate();
    ASSERT_NE(hinge.GetJoint(), nullptr);
    EXPECT_NEAR(hinge.GetReferenceAngle(), -30.0f, 1e-3f);
}

TEST_F(Joint2DTest, DestroyingTheComponentRemovesItsBox2DJoint)
{
    auto& spring = Jointed<SpringJoint2D>("Spring");
    ASSERT_NE(spring.GetJoint(), nullptr);
    // Read before the destruction, because the spring reference must not be used after it. The
    // check looks only at the world's joint count.
    const int32_t joints = GetPhysics2DWorld()->GetJointCount();
    DestroyObjectChecked(&spring, true);
    EXPECT_EQ(GetPhysics2DWorld()->GetJointCount(), joints - 1);
}

TEST_F(Joint2DTest, AWorldThatGoesAwayLeavesItsJointsForgotten)
{
    auto& hinge = Jointed<HingeJoint2D>("Hinge");
    ASSERT_NE(hinge.GetJoint(), nullptr);
    // Tears down the world while the joint is still attached. The component must then report null
    // and not keep a pointer into freed memory.
    CleanupPhysics2D();
    EXPECT_EQ(hinge.GetJoint(), nullptr);
    // Destroyed without a world: nothing of the old one is touched.
    DestroyObjectChecked(&hinge.GetGameObject(), true);
    // Later tests share this process and need a world, so a new one is made. It needs the gravity
    // applied again, and it must not contain any joint from the old world.
    InitializePhysics2D();
    Settings().ApplyGravity();
    EXPECT_EQ(GetPhysics2DWorld()->GetJointCount(), 0);
}

// Per joint ----------------------------------------------------------------------------------

TEST_F(Joint2DTest, HingeLimitsReachBox2DOrdered)
{
    // The component keeps 30 and -30 as given, while Box2D requires lower <= upper and gets
    // -0.5235988 and 0.5235988, which is 30 degrees in radians. This is checked for the update of
    // a live joint and again for a rebuilt one.
    auto& hinge = Jointed<HingeJoint2D>("Hinge");
    JointAngleLimits2D limits;
    limits.m_LowerAngle = 30.0f;
    limits.m_UpperAngle = -30.0f;
    hinge.SetLimits(limits);
    auto* live = static_cast<b2RevoluteJoint*>(hinge.GetJoint());
    EXPECT_TRUE(live->IsLimitEnabled());
    EXPECT_FLOAT_EQ(live->GetLowerLimit(), -0.5235988f);
    EXPECT_FLOAT_EQ(live->GetUpperLimit(), 0.5235988f);
    hinge.RecreateJoint();
    // RecreateJoint replaced the Box2D joint, so the old pointer must not be used any more.
    live = static_cast<b2RevoluteJoint*>(hinge.GetJoint());
    EXPECT_FLOAT_EQ(live->GetLowerLimit(), -0.5235988f);
    EXPECT_FLOAT_EQ(live->GetUpperLimit(), 0.5235988f);

    EXPECT_FALSE(live->IsMotorEnabled());
    JointMotor2D motor;
    motor.m_MotorSpeed = 90.0f;
    // SetMotor also switches the motor on and passes the speed on in radians, 90 degrees per
    // second being 1.5707964. The pointer is not fetched again because the live joint is changed
    // in place.
    hinge.SetMotor(motor);
    EXPECT_TRUE(hinge.GetUseMotor());
    EXPECT_TRUE(live->IsMotorEnabled());
    EXPECT_FLOAT_EQ(live->GetMotorSpeed(), 1.5707964f);
}

TEST_F(Joint2DTest, LimitStates)
{
    auto& hinge = Jointed<HingeJoint2D>("Hinge");
    b2Body* body = BodyOf(hinge).GetBody();
    // Expected states are 0 for between the limits or limits off, 1 for at the lower limit, 2 for
    // at the upper and 3 for equal limits. Equal limits win over the position: with 5 and 5 the
    // state is 3 even at angle 0.
    struct Case
    {
        bool use;
        float lower, upper;
        float jointAngle;
        int32_t expected;
    };
    const Case cases[] = {
        {true, -10.0f, 10.0f, 0.0f, 0}, {true, -10.0f, 10.0f, -10.0f, 1},  {true, -10.0f, 10.0f, 10.0f, 2},
        {true, 5.0f, 5.0f, 0.0f, 3},    {false, -10.0f, 10.0f, -10.0f, 0},
    };
    for (const Case& c : cases)
    {
        JointAngleLimits2D limits;
        limits.m_LowerAngle = c.lower;
        limits.m_UpperAngle = c.upper;
        hinge.SetLimits(limits);
        // Has to follow SetLimits, which turns the limits on by itself. In the other order the
        // case with limits off would be evaluated with them on.
        hinge.SetUseLimits(c.use);
        // Against the ground the joint angle is minus body A's angle.
        body->SetTransform(body->GetPosition(), -(c.jointAngle * 0.017453292f));
        EXPECT_EQ(hinge.GetLimitState(), c.expected) << c.lower << " " << c.upper << " at " << c.jointAngle;
    }

    // The slider's rule is the same along its axis.
    auto& slider = Jointed<SliderJoint2D>("Slider");
    JointTranslationLimits2D translation;
    translation.m_LowerTranslation = -1.0f;
    translation.m_UpperTranslation = 1.0f;
    slider.SetLimits(translation);
    EXPECT_EQ(slider.GetLimitState(), 0);
    b2Body* sliding = BodyOf(slider).GetBody();
    // Translation is measured from A to the ground anchor: moving A by +1 reads -1.
    sliding->SetTransform(b2Vec2(1.0f, 0.0f), 0.0f);
    EXPECT_EQ(slider.GetLimitState(), 1);
    // The body still sits at the lower limit, which alone would read 1. Making both limits -1
    // changes the answer to 3.
    translation.m_UpperTranslation = -1.0f;
    slider.SetLimits(translation);
    EXPECT_EQ(slider.GetLimitState(), 3);
}

TEST_F(Joint2DTest, SliderAxisAndMotorSpeedAreConvertedLikeAngles)
{
    // Without gravity the motor alone moves the body, so its path shows the joint axis.
    Settings().SetGravity(Vector2f(0.0f, 0.0f));
    Settings().ApplyGravity();
    auto& slider = Jointed<SliderJoint2D>("Slider");
    // Turning the body by 0.5 radians separates its own axes from the world's. The 90 degree
    // slider angle then has to give (0, 1) in the body's frame.
    BodyOf(slider).GetBody()->SetTransform(b2Vec2(0.0f, 0.0f), 0.5f);
    slider.SetAngle(90.0f);
    auto* live = static_cast<b2PrismaticJoint*>(slider.GetJoint());
    ASSERT_NE(live, nullptr);
    EXPECT_NEAR(live->GetLocalAxisA().x, 0.0f, 1e-6f);
    EXPECT_NEAR(live->GetLocalAxisA().y, 1.0f, 1e-6f);
    JointMotor2D motor;
    motor.m_MotorSpeed = 180.0f;
    // The speed is converted by the angle factor although a slider moves in a line: 180 becomes
    // 3.1415927 units per second in Box2D, and GetJointSpeed turns it back into 180.
    slider.SetMotor(motor);
    EXPECT_FLOAT_EQ(live->GetMotorSpeed(), 3.1415927f);
    Step(10);
    EXPECT_NEAR(slider.GetJointSpeed(), 180.0f, 0.05f);
    // The body moved along its own rotated y axis.
    const b2Vec2 moved = BodyOf(slider).GetBody()->GetPosition();
    const b2Vec2 axis = BodyOf(slider).GetBody()->GetWorldVector(b2Vec2(0.0f, 1.0f));
    // The cross product is near zero when the path is parallel to the axis in either direction. At
    // about 3.14 units per second, 10 steps cover some 0.6 units, so the length check rules out a
    // body that never moved.
    EXPECT_NEAR(std::fabs(b2Cross(moved, axis)), 0.0f, 1e-3f);
    EXPECT_GT(moved.Length(), 0.1f);
}

TEST_F(Joint2DTest, DistanceJointSwitchesToAMaximumAndChangesLengthInPlace)
{
    auto& distance = Jointed<DistanceJoint2D>("Distance", Vector3f(2.0f, 0.0f, 0.0f));
    distance.SetDistance(2.0f);
    auto* live = static_cast<b2DistanceJoint*>(distance.GetJoint());
    ASSERT_NE(live, nullptr);
    // A rigid distance is one where Box2D's minimum and maximum length are equal. The maximum-only
    // form lowers the minimum to b2_linearSlop and leaves the maximum alone.
    EXPECT_FLOAT_EQ(live->GetMinLength(), 2.0f);
    EXPECT_FLOAT_EQ(live->GetMaxLength(), 2.0f);

    distance.SetMaxDistanceOnly(true);
    live = static_cast<b2DistanceJoint*>(distance.GetJoint());
    EXPECT_FLOAT_EQ(live->GetMinLength(), b2_linearSlop);
    EXPECT_FLOAT_EQ(live->GetMaxLength(), 2.0f);

    // An unchanged counter proves that SetDistance edits the existing joint, which is also why
    // live stays valid across that call.
    const uint32_t created = Joint2D::GetCreatedJointCount();
    distance.SetDistance(3.0f);
    EXPECT_EQ(Joint2D::GetCreatedJointCount(), created);
    EXPECT_FLOAT_EQ(live->GetMaxLength(), 3.0f);
    distance.SetMaxDistanceOnly(false);
    live = static_cast<b2DistanceJoint*>(distance.GetJoint());
    distance.SetDistance(1.5f);
    EXPECT_FLOAT_EQ(live->GetMinLength(), 1.5f);
    EXPECT_FLOAT_EQ(live->GetMaxLength(), 1.5f);
    EXPECT_FLOAT_EQ(live->GetLength(), 1.5f);

    // A rope: the body may come closer but not go farther.
    distance.SetMaxDistanceOnly(true);
    Settings().SetGravity(Vector2f(0.0f, 0.0f));
    Settings().ApplyGravity();
    b2Body* body = BodyOf(distance).GetBody();
    const b2Vec2 anchor = distance.GetJoint()->GetAnchorB();
    const float start = (body->GetPosition() - anchor).Length();
    body->SetLinearVelocity(b2Vec2(-5.0f, 0.0f));
    // Five steps at speed 5 cover 0.5 units towards the anchor, a little more than the 0.4 that is
    // asked for.
    Step(5);
    EXPECT_LT((body->GetPosition() - anchor).Length(), start - 0.4f);
    // At speed 10 the body would travel 10 units in these 50 steps if nothing held it. The joint
    // has to stop it at 1.5, with 0.01 allowed for solver error.
    body->SetLinearVelocity(b2Vec2(10.0f, 0.0f));
    for (int i = 0; i < 50; ++i)
    {
        Step();
        EXPECT_LE((body->GetPosition() - anchor).Length(), 1.5f + 0.01f) << i;
    }
    distance.SetMaxDistanceOnly(false);

    // A disabled joint only stores the flag.
    distance.SetEnabled(false);
    distance.SetMaxDistanceOnly(true);
    EXPECT_TRUE(distance.GetMaxDistanceOnly());
    EXPECT_EQ(distance.GetJoint(), nullptr);
}

TEST_F(Joint2DTest, ReactionForceNeedsAUsableStep)
{
    auto& distance = Jointed<DistanceJoint2D>("Distance", Vector3f(1.0f, 0.0f, 0.0f));
    Step(5);
    // Box2D takes the inverse time step, so 50 matches the 0.02 passed to the component below. A
    // step of 0.00005 is too short to invert usefully and gives zero.
    const b2Vec2 expected = distance.GetJoint()->GetReactionForce(50.0f);
    // Makes sure there is a real force from holding the body against gravity. If it were zero, the
    // zero results below would prove nothing.
    EXPECT_NE(expected.Length(), 0.0f);
    EXPECT_EQ(distance.GetReactionForce(0.00005f), Vector2f(0.0f, 0.0f));
    EXPECT_EQ(distance.GetReactionForce(0.02f), Vector2f(expected.x, expected.y));
    EXPECT_EQ(distance.GetReactionTorque(0.00005f), 0.0f);
}

// Physics ------------------------------------------------------------------------------------

TEST_F(Joint2DTest, HingePendulumSwingsWithThePointMassPeriod)
{
    const float swing = 5.0f * 0.017453292f;
    const float rod = 2.0f;
    auto& hinge = Jointed<HingeJoint2D>("Bob", Vector3f(rod * std::sin(swing), -rod * std::cos(swing), 0.0f));
    // A small round bob: close to a point mass.
    m_Scene.AddComponent<CircleCollider2D>(hinge.GetGameObject(), ClassID::CircleCollider2D).SetRadius(0.05f);
    // The anchor is the opposite of the bob's position, which puts the pivot at the world origin.
    // That is also the default connected anchor, so the joint starts without any error to correct.
    hinge.SetAnchor(Vector2f(-rod * std::sin(swing), rod * std::cos(swing)));
    b2Body* bob = BodyOf(hinge).GetBody();
    // The bob starts at positive x and crosses zero downwards once per swing. Twelve seconds hold
    // about four crossings, so the period is averaged over roughly three swings.
    const float period = Period(DownCrossings([&] { return bob->GetPosition().x; }, 12.0f));
    // 2 * pi * sqrt(2 / 9.81) is 2.837 s. The 2% tolerance covers the time steps, the 5 degree
    // swing and the small size of the bob.
    EXPECT_NEAR(period, 2.837f, 2.837f * 0.02f);
}

TEST_F(Joint2DTest, RigidDistanceAndZeroFrequencySpringHoldTheirLength)
{
    auto& distance = Jointed<DistanceJoint2D>("Distance", Vector3f(1.5f, 0.0f, 0.0f));
    distance.SetDistance(1.5f);
    auto& spring = Jointed<SpringJoint2D>("Spring", Vector3f(-1.5f, 0.0f, 0.0f));
    // Places the anchor 1.5 units to the left of the body, so the spring starts at its rest length
    // and swings clear of the other body.
    spring.SetConnectedAnchor(Vector2f(-3.0f, 0.0f));
    spring.SetDistance(1.5f);
    // Zero frequency means a rigid joint and not a limp spring, so it has to pass the same length
    // check as the distance joint for 10 simulated seconds.
    spring.SetFrequency(0.0f);
    for (int i = 0; i < 500; ++i)
    {
        Step();
        const b2Vec2 a = distance.GetJoint()->GetAnchorA();
        EXPECT_NEAR((a - distance.GetJoint()->GetAnchorB()).Length(), 1.5f, 0.01f) << i;
        const b2Vec2 s = spring.GetJoint()->GetAnchorA();
        EXPECT_NEAR((s - spring.GetJoint()->GetAnchorB()).Length(), 1.5f, 0.01f) << i;
        // Leaves the loop at the first bad step, since a broken joint would otherwise report a
        // failure on nearly every step that follows.
        if (HasFailure())
            break;
    }
}

TEST_F(Joint2DTest, SpringAndWheelOscillateAtTheirFrequency)
{
    Settings().SetGravity(Vector2f(0.0f, 0.0f));
    Settings().ApplyGravity();
    // Hangs 1.3 below the origin with a rest length of 1, so it swings 0.3 either way around y =
    // -1. Adding 1 below moves that centre to zero for the crossing search. The default frequency
    // of 1 gives a period of 1 s.
    auto& spring = Jointed<SpringJoint2D>("Spring", Vector3f(0.0f, -1.3f, 0.0f));
    spring.SetDistance(1.0f);
    b2Body* weight = BodyOf(spring).GetBody();
    const float springPeriod = Period(DownCrossings([&] { return weight->GetPosition().y + 1.0f; }, 6.0f));
    EXPECT_NEAR(springPeriod, 1.0f, 0.05f);

    GameObject& chassis = Object("Chassis", Vector3f(10.0f, 0.0f, 0.0f));
    // A kinematic chassis does not react to the spring, so only the tyre moves and the measured
    // frequency depends on its mass alone.
    Body(chassis).SetIsKinematic(true);
    auto& wheel = Joint<WheelJoint2D>(chassis);
    GameObject& tyre = Object("Tyre", Vector3f(10.0f, 0.2f, 0.0f));
    Rigidbody2D& tyreBody = Body(tyre);
    wheel.SetConnectedBody(&tyreBody);
    JointSuspension2D undamped;
    // The default damping ratio of 0.7 would let the swing die out before enough crossings were
    // seen. The frequency stays at the struct's own value, which the check expects to be 2.
    undamped.m_DampingRatio = 0.0f;
    wheel.SetSuspension(undamped);
    ASSERT_NE(wheel.GetJoint(), nullptr);
    const float wheelPeriod =
        Period(DownCrossings([&] { return tyreBody.GetBody()->GetPosition().y; }, 4.0f));
    EXPECT_NEAR(1.0f / wheelPeriod, 2.0f, 0.2f);
}

TEST_F(Joint2DTest, SpringStiffnessFollowsTheBodyMass)
{
    auto& spring = Jointed<SpringJoint2D>("Spring");
    auto* live = static_cast<b2DistanceJoint*>(spring.GetJoint());
    const float before = live->GetStiffness();
    // The ground does not move, so the body's mass alone sets the stiffness, mass * (2 * pi *
    // frequency)^2. Four times the mass gives four times the stiffness, and live must see it
    // without a rebuild.
    BodyOf(spring).SetMass(4.0f);
    EXPECT_FLOAT_EQ(live->GetStiffness(), 4.0f * before);
    spring.SetFrequency(0.0f);
    // At zero frequency the stiffness is zero and equal minimum and maximum lengths hold the
    // distance instead.
    EXPECT_EQ(live->GetStiffness(), 0.0f);
    EXPECT_FLOAT_EQ(live->GetMinLength(), 1.0f);
    EXPECT_FLOAT_EQ(live->GetMaxLength(), 1.0f);
    spring.SetFrequency(2.0f);
    // Stiffness grows with the square of the frequency: the mass contributes 4 and doubling the
    // frequency another 4, 16 times the first value. The length bounds open up again so that the
    // spring can stretch.
    EXPECT_FLOAT_EQ(live->GetStiffness(), 4.0f * 4.0f * before);
    EXPECT_FLOAT_EQ(live->GetMinLength(), b2_linearSlop);
    EXPECT_GT(live->GetMaxLength(), 1e30f);
}

// Serialization ------------------------------------------------------------------------------

std::vector<std::string> Fields(Object& object, TypeTreeNode& tree)
{
    // Fills the caller's tree as well as the returned list of type and name pairs, so tests can
    // look up single nodes by path afterwards.
    GenerateTypeTree(object, tree, kNoTransferInstructionFlags);
    std::vector<std::string> fields;
    for (const TypeTreeNode& child : tree.children)
        fields.push_back(std::string(child.typeName.c_str()) + " " + child.fieldName.c_str());
    return fields;
}

TEST_F(Joint2DTest, TypeTreesNameTheFieldsInOrder)
{
    auto& slider = Jointed<SliderJoint2D>("Slider");
    TypeTreeNode tree;
    const std::vector<std::string> fields = Fields(slider, tree);
    // Fields of the base classes come first, so only the last nine are compared. Their order and
    // spelling are part of the serialized layout, and renaming or moving a member shows up here.
    const std::vector<std::string> tail(fields.end() - 9, fields.end());
    EXPECT_EQ((std::vector<std::string>{"bool m_CollideConnected", "PPtr<Rigidbody2D> m_ConnectedRigidBody",
                                        "Vector2f m_Anchor", "Vector2f m_ConnectedAnchor", "float m_Angle",
                                        "bool m_UseMotor", "JointMotor2D m_Motor", "bool m_UseLimits",
                                        "JointTranslationLimits2D m_TranslationLimits"}),
              tail);
    EXPECT_EQ(tree.version, 2);
    const TypeTreeNode* collide = FindTypeTreeNodeByPath(tree, "m_CollideConnected");
    ASSERT_NE(collide, nullptr);
    // The bool takes one byte, and this flag marks the alignment that must follow it before the
    // next field.
    EXPECT_EQ(collide->metaFlags & kMetaAlignAfter, kMetaAlignAfter);
    const TypeTreeNode* body = FindTypeTreeNodeByPath(tree, "m_ConnectedRigidBody");
    ASSERT_NE(body, nullptr);
    std::vector<std::string> pointer;
    for (const TypeTreeNode& child : body->children)
        pointer.push_back(std::string(child.typeName.c_str()) + " " + child.fieldName.c_str());
    EXPECT_EQ((std::vector<std::string>{"int m_FileID", "int m_PathID"}), pointer);

    auto& wheel = Jointed<WheelJoint2D>("Wheel");
    TypeTreeNode wheelTree;
    Fields(wheel, wheelTree);
    const TypeTreeNode* suspension = FindTypeTreeNodeByPath(wheelTree, "m_Suspension");
    ASSERT_NE(suspension, nullptr);
    EXPECT_EQ(suspension->version, 2);
    auto& hinge = Jointed<HingeJoint2D>("Hinge");
    TypeTreeNode hingeTree;
    const std::vector<std::string> hingeFields = Fields(hinge, hingeTree);
    // The serialized type name is JointAngleLimit2D, without the plural of the C++ struct
    // JointAngleLimits2D. Making the two match would change the type tree.
    EXPECT_EQ(hingeFields.back(), "JointAngleLimit2D m_AngleLimits");
}

// Writes the joint, resets it, reads it back and writes again: the bytes must match.
void ExpectRoundTrip(Object& object)
{
    dynamic_array<uint8_t> bytes;
    WriteObjectToMemory(object, bytes, kNoTransferInstructionFlags);
    // Reset wipes the fields, so whatever the second write contains must have come from the read.
    // A field left out of both writes would still match, which is why the caller also checks the
    // getters.
    object.Reset();
    ReadObjectFromMemory(object, bytes, kNoTransferInstructionFlags);
    dynamic_array<uint8_t> again;
    WriteObjectToMemory(object, again, kNoTransferInstructionFlags);
    EXPECT_EQ(std::vector<uint8_t>(again.begin(), again.end()),
              std::vector<uint8_t>(bytes.begin(), bytes.end()))
        << object.GetClassID();
}

TEST_F(Joint2DTest, EveryJointRoundTripsEveryField)
{
    GameObject& other = Object("Other");
    Rigidbody2D& otherBody = Body(other);
    // The numbers set from here on differ from the defaults, so a field lost in the round trip
    // shows up as a default value.
    JointMotor2D motor;
    motor.m_MotorSpeed = 12.0f;
    motor.m_MaximumMotorForce = 34.0f;

    auto& distance = Jointed<DistanceJoint2D>("Distance");
    distance.SetDistance(2.5f);
    distance.SetMaxDistanceOnly(true);
    auto& hinge = Jointed<HingeJoint2D>("Hinge");
    JointAngleLimits2D angles;
    angles.m_LowerAngle = 20.0f;
    // Limits in reverse order must survive loading as they are, since ordering applies only to
    // what Box2D receives.
    angles.m_UpperAngle = -40.0f;
    hinge.SetLimits(angles);
    hinge.SetMotor(motor);
    auto& slider = Jointed<SliderJoint2D>("Slider");
    slider.SetAngle(33.0f);
    JointTranslationLimits2D translation;
    translation.m_LowerTranslation = -1.0f;
    translation.m_UpperTranslation = 2.0f;
    slider.SetLimits(translation);
    slider.SetMotor(motor);
    auto& spring = Jointed<SpringJoint2D>("Spring");
    spring.SetDistance(0.75f);
    spring.SetDampingRatio(0.5f);
    spring.SetFrequency(3.0f);
    auto& wheel = Jointed<WheelJoint2D>("Wheel");
    JointSuspension2D suspension;
    suspension.m_DampingRatio = 0.25f;
    suspension.m_Frequency = 5.0f;
    suspension.m_Angle = 45.0f;
    wheel.SetSuspension(suspension);
    wheel.SetMotor(motor);
    for (AnchoredJoint2D* joint : std::vector<AnchoredJoint2D*>{&distance, &hinge, &slider, &spring, &wheel})
    {
        joint->SetCollideConnected(true);
        joint->SetConnectedBody(&otherBody);
        joint->SetAnchor(Vector2f(0.5f, -0.5f));
        joint->SetConnectedAnchor(Vector2f(1.5f, 2.5f));
        ExpectRoundTrip(*joint);
        EXPECT_TRUE(joint->GetCollideConnected());
        EXPECT_EQ(joint->GetConnectedBody(), &otherBody);
        EXPECT_EQ(joint->GetAnchor(), Vector2f(0.5f, -0.5f));
        EXPECT_EQ(joint->GetConnectedAnchor(), Vector2f(1.5f, 2.5f));
    }
    EXPECT_EQ(distance.GetDistance(), 2.5f);
    EXPECT_TRUE(distance.GetMaxDistanceOnly());
    EXPECT_EQ(hinge.GetLimits().m_LowerAngle, 20.0f);
    EXPECT_EQ(hinge.GetLimits().m_UpperAngle, -40.0f);
    // The use flags were not set directly. SetLimits and SetMotor switched them on, and the round
    // trip has to keep that.
    EXPECT_TRUE(hinge.GetUseLimits());
    EXPECT_TRUE(hinge.GetUseMotor());
    EXPECT_EQ(hinge.GetMotor().m_MaximumMotorForce, 34.0f);
    EXPECT_EQ(slider.GetAngle(), 33.0f);
    EXPECT_EQ(slider.GetLimits().m_UpperTranslation, 2.0f);
    EXPECT_EQ(slider.GetMotor().m_MotorSpeed, 12.0f);
    EXPECT_EQ(spring.GetFrequency(), 3.0f);
    EXPECT_EQ(spring.GetDampingRatio(), 0.5f);
    EXPECT_EQ(wheel.GetSuspension().m_Angle, 45.0f);
    EXPECT_TRUE(wheel.GetUseMotor());
}
} // namespace

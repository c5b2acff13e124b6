// The wheel collider over the recording kit: the body it needs, the wheel descriptor and the
// values handed to the kit shape, the wake on every setter, the illegal curve, the ground
// hit and the stored form.

#include <functional>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/Tests/JointTestSupport.h"
#include "Runtime/Physics/Tests/PhysicsTestSupport.h"
#include "Runtime/Physics/WheelCollider.h"

namespace
{
// Repeats the literal WheelCollider::Create logs when no body is found. The two strings have to be
// changed together, or the counts below fail.
constexpr const char* kNoBody = "WheelCollider requires an attached Rigidbody to function.";

class WheelColliderTest : public PhysicsTest
{
protected:
    // Adds no body: on an object without one the component exists, but its GetShape() is null.
    WheelCollider& Wheel(GameObject& object)
    {
        return scene.AddComponent<WheelCollider>(object, ClassID::WheelCollider);
    }
    // A wheel on a car body.
    WheelCollider& WheelOnBody()
    {
        // The body goes on first, so the wheel finds it and has its shape as soon as it is added.
        GameObject& car = scene.CreateGameObject("Car");
        scene.AddComponent<Rigidbody>(car, ClassID::Rigidbody);
        return Wheel(car);
    }
    // Unchecked on two counts: the collider must have a shape, and that shape must come from the
    // recording kit. Fetch it again after ForceRecreate, since Create cleans up the old shape and
    // a kept reference would point at it.
    static RecordingKit::RecordingShape& KitShape(const Collider& collider)
    {
        return *static_cast<RecordingKit::RecordingShape*>(collider.GetShape());
    }
    static bool Called(const std::string& prefix)
    {
        // The call list is shared by the whole kit, so clear it first when a test asks about one
        // call. rfind from position 0 matches at the start alone: "setInverseWheelMass 1" is found
        // by that prefix, but "setInverseWheelMass 100000" would be as well.
        for (const std::string& call : RecordingKit::Calls())
            if (call.rfind(prefix, 0) == 0)
                return true;
        return false;
    }

    SceneBuilder scene;
};

TEST_F(WheelColliderTest, WithoutABodyItLogsAtEachBuildAndABodyBuildsIt)
{
    GameObject& car = scene.CreateGameObject("Car");
    WheelCollider& wheel = Wheel(car);
    EXPECT_EQ(nullptr, wheel.GetShape());
    // Capture starts after the wheel was added, so the counts cover the forced rebuilds alone: one
    // message for each.
    LogCapture log;
    wheel.ForceRecreate();
    EXPECT_EQ(1, log.Count(kNoBody));
    wheel.ForceRecreate();
    EXPECT_EQ(2, log.Count(kNoBody));

    // No ForceRecreate here: the arrival of the body is itself what gets the wheel built, and the
    // count staying at 2 shows that this build found it.
    scene.AddComponent<Rigidbody>(car, ClassID::Rigidbody);
    ASSERT_NE(nullptr, wheel.GetShape());
    EXPECT_EQ(2, log.Count(kNoBody));
    const PhysKit::ShapeDesc& desc = KitShape(wheel).desc;
    EXPECT_EQ(PhysKit::kShapeWheel, desc.type);
    EXPECT_EQ(2, desc.materialIndex);
    EXPECT_EQ(0u, desc.flags & PhysKit::kShapeTriggerFlags);
    // The two slip-velocity flags Create joins in kSlipsAsVelocities, as one number.
    EXPECT_EQ(6u, desc.wheel.wheelFlags);
    // Create fills in neither torque nor steer angle, so a new shape starts from the descriptor's
    // zeros.
    EXPECT_EQ(0.0f, desc.wheel.motorTorque);
    EXPECT_EQ(0.0f, desc.wheel.steerAngle);
}

TEST_F(WheelColliderTest, HandsItsValuesToTheKitShape)
{
    WheelCollider& wheel = WheelOnBody();
    wheel.SetRadius(0.4f);
    wheel.SetSuspensionDistance(0.2f);
    wheel.SetSuspensionSpring(JointSpring{35000.0f, 4500.0f, 0.5f});
    wheel.SetForwardFriction(WheelFrictionCurve{0.5f, 1.0f, 0.8f, 0.5f, 2.0f});
    // 0 differs from the mass of 1 and is raised to 1e-5, which gives the inverse mass of 1 / 1e-5
    // = 100000 checked below.
    wheel.SetMass(0.0f);
    EXPECT_FLOAT_EQ(1e-5f, wheel.GetMass());
    // The setters have already changed the live shape. The rebuild makes the descriptor come from
    // Create, so the checks below cover its reading of the stored fields.
    wheel.ForceRecreate();
    const PhysKit::ShapeDesc& desc = KitShape(wheel).desc;
    EXPECT_FLOAT_EQ(0.4f, desc.dimensions.x);
    EXPECT_FLOAT_EQ(0.2f, desc.wheel.suspensionTravel);
    EXPECT_FLOAT_EQ(35000.0f, desc.wheel.spring);
    EXPECT_FLOAT_EQ(4500.0f, desc.wheel.damper);
    EXPECT_FLOAT_EQ(0.5f, desc.wheel.targetValue);
    EXPECT_FLOAT_EQ(0.8f, desc.wheel.longitudalTireForceFunction.asymptoteSlip);
    EXPECT_FLOAT_EQ(2.0f, desc.wheel.longitudalTireForceFunction.stiffnessFactor);
    // Reset's curve, not the constructor's.
    EXPECT_FLOAT_EQ(20000.0f, desc.wheel.lateralTireForceFunction.extremumValue);
    EXPECT_FLOAT_EQ(100000.0f, desc.wheel.inverseWheelMass);

    // Y scale alone: radius and travel double.
    wheel.GetGameObject().GetTransform()->SetLocalScale(Vector3f(3.0f, 2.0f, 3.0f));
    // No rebuild is asked for: the live shape is given 0.4 x 2 = 0.8 and 0.2 x 2 = 0.4, while the
    // 3 on x and z has no effect. The stored radius and distance stay unscaled.
    EXPECT_FLOAT_EQ(0.8f, KitShape(wheel).desc.dimensions.x);
    EXPECT_FLOAT_EQ(0.4f, KitShape(wheel).desc.wheel.suspensionTravel);

    // Steer angle and torques live in the shape: read back, and lost on a rebuild.
    wheel.SetSteerAngle(30.0f);
    // Near, not equal: 30 degrees go in as about 0.5236 radians and are converted back, which may
    // round. The torques pass through unconverted and can be compared exactly.
    EXPECT_NEAR(30.0f, wheel.GetSteerAngle(), 1e-5f);
    wheel.SetMotorTorque(120.0f);
    wheel.SetBrakeTorque(40.0f);
    EXPECT_EQ(120.0f, wheel.GetMotorTorque());
    EXPECT_EQ(40.0f, wheel.GetBrakeTorque());
    // One turn (2 pi radians) a second, so 60 turns a minute.
    KitShape(wheel).axleSpeed = 6.2831855f;
    EXPECT_FLOAT_EQ(60.0f, wheel.GetRpm());
    wheel.ForceRecreate();
    EXPECT_EQ(0.0f, wheel.GetSteerAngle());
    EXPECT_EQ(0.0f, wheel.GetMotorTorque());

    // Without a shape: the kit values read 0 and what is set is lost.
    wheel.SetEnabled(false);
    // Wheel() is null now, so the setter has nowhere to put the angle, and no field keeps it for a
    // later shape.
    wheel.SetSteerAngle(30.0f);
    EXPECT_EQ(0.0f, wheel.GetSteerAngle());
    EXPECT_EQ(0.0f, wheel.GetRpm());
    EXPECT_FALSE(wheel.IsGrounded());
}

TEST_F(WheelColliderTest, EverySetterWakesTheBodyEvenWithTheSameValue)
{
    WheelCollider& wheel = WheelOnBody();
    // The first seven hand back the value the wheel already has; the last three pass 0, which is
    // what a fresh shape holds. A setter that returned early on an unchanged value would fail
    // here.
    const std::vector<std::pair<const char*, std::function<void()>>> setters = {
        {"center", [&] { wheel.SetCenter(wheel.GetCenter()); }},
        {"radius", [&] { wheel.SetRadius(wheel.GetRadius()); }},
        {"suspensionDistance", [&] { wheel.SetSuspensionDistance(wheel.GetSuspensionDistance()); }},
        {"suspensionSpring", [&] { wheel.SetSuspensionSpring(wheel.GetSuspensionSpring()); }},
        {"forwardFriction", [&] { wheel.SetForwardFriction(wheel.GetForwardFriction()); }},
        {"sidewaysFriction", [&] { wheel.SetSidewaysFriction(wheel.GetSidewaysFriction()); }},
        {"mass", [&] { wheel.SetMass(wheel.GetMass()); }},
        {"motorTorque", [&] { wheel.SetMotorTorque(0.0f); }},
        {"brakeTorque", [&] { wheel.SetBrakeTorque(0.0f); }},
        {"steerAngle", [&] { wheel.SetSteerAngle(0.0f); }},
    };
    for (const auto& [name, set] : setters)
    {
        // Cleared for each setter, so a wakeUp found afterwards belongs to this one and not to the
        // build or the setter before.
        RecordingKit::Calls().clear();
        set();
        EXPECT_TRUE(Called("wakeUp")) << name;
        EXPECT_EQ(0.39999998f,
                  static_cast<RecordingKit::RecordingActor&>(wheel.GetShape()->getActor()).wakeCounter)
            << name;
    }
    RecordingKit::Calls().clear();
    wheel.SetMass(wheel.GetMass());
    // An unchanged mass is still handed on, as its inverse: 1 / 1 = 1.
    EXPECT_TRUE(Called("setInverseWheelMass 1"));
}

TEST_F(WheelColliderTest, AnAsymptoteNotAboveTheExtremumLeavesNoShape)
{
    WheelCollider& wheel = WheelOnBody();
    // Both slips are 2, so equality is already refused. The setter only stores the curve and
    // passes it on; Create does not check it either, so the refusal comes out of BuildShape during
    // the rebuild below.
    wheel.SetSidewaysFriction(WheelFrictionCurve{2.0f, 1.0f, 2.0f, 0.5f, 1.0f});
    LogCapture log;
    wheel.ForceRecreate();
    EXPECT_EQ(nullptr, wheel.GetShape());
    EXPECT_EQ(1, log.Count("This collider has some illegal parameters. Choose 'Reset' in the component popup "
                           "menu to fix it."));
}

TEST_F(WheelColliderTest, GroundHitCopiesTheContactOrLeavesTheOutValue)
{
    WheelCollider& wheel = WheelOnBody();
    WheelGroundHit hit;
    // A value other than the default 0, so that a failed call which cleared the struct would be
    // noticed.
    hit.force = 7.0f;
    EXPECT_FALSE(wheel.GetGroundHit(hit));
    EXPECT_EQ(7.0f, hit.force);

    GameObject& ground = scene.CreateGameObject("Ground");
    BoxCollider& box = scene.AddComponent<BoxCollider>(ground, ClassID::BoxCollider);
    RecordingKit::RecordingShape& shape = KitShape(wheel);
    // It has to be the shape of a real collider: GetGroundHit takes hit.collider from the shape's
    // user data, which leads back to box.
    shape.contactShape = box.GetShape();
    // The vectors differ from one another, and so do the force and the two slips, so two fields
    // swapped in the copy would fail a check.
    shape.contact.contactPoint = Vector3f(1.0f, 0.0f, 2.0f);
    shape.contact.contactNormal = Vector3f(0.0f, 1.0f, 0.0f);
    shape.contact.longitudalDirection = Vector3f(0.0f, 0.0f, 1.0f);
    shape.contact.lateralDirection = Vector3f(1.0f, 0.0f, 0.0f);
    shape.contact.contactForce = 2452.5f;
    shape.contact.longitudalSlip = 0.25f;
    shape.contact.lateralSlip = -0.5f;
    ASSERT_TRUE(wheel.GetGroundHit(hit));
    EXPECT_TRUE(wheel.IsGrounded());
    EXPECT_EQ(Vector3f(1.0f, 0.0f, 2.0f), hit.point);
    EXPECT_EQ(Vector3f(0.0f, 1.0f, 0.0f), hit.normal);
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 1.0f), hit.forwardDir);
    EXPECT_EQ(Vector3f(1.0f, 0.0f, 0.0f), hit.sidewaysDir);
    EXPECT_EQ(2452.5f, hit.force);
    EXPECT_EQ(0.25f, hit.forwardSlip);
    EXPECT_EQ(-0.5f, hit.sidewaysSlip);
    EXPECT_EQ(&box, hit.collider);
}

TEST_F(WheelColliderTest, StoredFormSkipsTheColliderFields)
{
    GameObject& car = scene.CreateGameObject("Car");
    // No body is needed: the stored form comes from the fields, not from the kit shape.
    WheelCollider& wheel = Wheel(car);
    // Both curves have the same five rows. The leading space joins them to the row of the curve
    // itself, and 2048 is the 0x800 in WheelFrictionCurve::Transfer.
    const std::string curve =
        " float extremumSlip 2048 float extremumValue 2048 float asymptoteSlip 2048 float "
        "asymptoteValue 2048 float stiffnessFactor 2048";
    // The list fixes the order as well as the names: the mass stands before the curves, and no
    // material or trigger row appears because Transfer calls the component's part directly. The
    // last flag is 257 + 16384 = 16641, the second part coming from Align().
    EXPECT_EQ((std::vector<std::string>{
                  "PPtr<GameObject> m_GameObject 65601 int m_FileID 65601 int m_PathID 65601",
                  "Vector3f m_Center 0 float x 0 float y 0 float z 0",
                  "float m_Radius 2048",
                  "float m_SuspensionDistance 2048",
                  "JointSpring m_SuspensionSpring 2048 float spring 2048 float damper 2048 float "
                  "targetPosition 2048",
                  "float m_Mass 2048",
                  "WheelFrictionCurve m_ForwardFriction 0" + curve,
                  "WheelFrictionCurve m_SidewaysFriction 0" + curve,
                  // The align-after bit (0x4000) on m_Enabled.
                  "bool m_Enabled 16641",
              }),
              TreeRows(wheel));
}
} // namespace

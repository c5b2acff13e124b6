// The character and configurable joints over the Bullet kit: a limited linear axis, the
// twist range, a position drive and a velocity drive within its force limit.

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Physics/Joints/CharacterJoint.h"
#include "Runtime/Physics/Joints/ConfigurableJoint.h"
#include "Runtime/Physics/Tests/PhysicsWorldTestSupport.h"

namespace
{
class D6JointWorldTest : public PhysicsWorldTest
{
protected:
    GameObject& Weight(const char* name, const Vector3f& position)
    {
        GameObject& object = Object(name, position);
        Box(object, Vector3f(0.2f, 0.2f, 0.2f));
        Body(object).SetMass(1.0f);
        return object;
    }
    static Vector3f PositionOf(GameObject& object) { return object.GetTransform()->GetPosition(); }
    static Rigidbody& BodyOf(GameObject& object) { return *object.QueryComponent<Rigidbody>(); }
    // Every motion locked but the ones given.
    static void LockAllBut(ConfigurableJoint& joint, ConfigurableJoint::Motion open, int32_t motion)
    {
        for (int i = 0; i < ConfigurableJoint::kMotionCount; ++i)
            joint.SetMotion(static_cast<ConfigurableJoint::Motion>(i), i == open ? motion : 0);
    }
};

TEST_F(D6JointWorldTest, ALimitedLinearAxisHoldsTheBodyWithinItsLimit)
{
    // Not the default: an earlier test may have left the kit scene without gravity, and the
    // manager passes only a changed value on.
    manager->SetGravity(Vector3f(0, -10.0f, 0));
    GameObject& load = Weight("Load", Vector3f(0, 0, 0));
    auto& joint = scene.AddComponent<ConfigurableJoint>(load, ClassID::ConfigurableJoint);
    // The frame's x is the world's y: gravity pulls along the limited axis.
    joint.SetAxis(Vector3f(0, 1, 0));
    joint.SetSecondaryAxis(Vector3f(1, 0, 0));
    LockAllBut(joint, ConfigurableJoint::kMotionX, 1);
    joint.SetLimit(ConfigurableJoint::kLinearLimit, SoftJointLimit{0.5f, 0, 0, 0});
    float lowest = 0.0f;
    for (int i = 0; i < 100; ++i)
    {
        Steps(1);
        lowest = std::min(lowest, PositionOf(load).y);
        EXPECT_NEAR(0.0f, PositionOf(load).x, 0.02f);
        EXPECT_NEAR(0.0f, PositionOf(load).z, 0.02f);
    }
    EXPECT_NEAR(-0.5f, lowest, 0.02f);
    EXPECT_NEAR(-0.5f, PositionOf(load).y, 0.02f);
}

TEST_F(D6JointWorldTest, ACharacterJointsTwistStaysWithinItsLimits)
{
    manager->SetGravity(Vector3f(0, 0, 0));
    GameObject& arm = Weight("Arm", Vector3f(0, 0, 0));
    auto& joint = scene.AddComponent<CharacterJoint>(arm, ClassID::CharacterJoint);
    ASSERT_NE(nullptr, joint.GetKitJoint());
    // Twist -20 to 70 degrees about x.
    for (float spin : {6.0f, -6.0f})
    {
        SCOPED_TRACE(spin);
        float lowest = 0.0f;
        float highest = 0.0f;
        for (int i = 0; i < 60; ++i)
        {
            BodyOf(arm).SetAngularVelocity(Vector3f(spin, 0, 0));
            Steps(1);
            const Quaternionf q = arm.GetTransform()->GetRotation();
            const float twist = 2.0f * std::atan2(q.x, q.w) * 57.29578f;
            lowest = std::min(lowest, twist);
            highest = std::max(highest, twist);
        }
        EXPECT_GE(lowest, -21.0f);
        EXPECT_LE(highest, 71.0f);
        // Pushed against the limit at a step of about 7 degrees.
        if (spin > 0.0f)
            EXPECT_GT(highest, 60.0f);
        else
            EXPECT_LT(lowest, -12.0f);
    }
}

TEST_F(D6JointWorldTest, APositionDrivePullsTheBodyToItsTarget)
{
    manager->SetGravity(Vector3f(0, 0, 0));
    GameObject& load = Weight("Load", Vector3f(0, 0, 0));
    auto& joint = scene.AddComponent<ConfigurableJoint>(load, ClassID::ConfigurableJoint);
    LockAllBut(joint, ConfigurableJoint::kMotionX, 2);
    joint.SetDrive(ConfigurableJoint::kXDrive, JointDrive{1, 40, 8, 3.4028235e38f});
    joint.SetTargetPosition(Vector3f(1, 0, 0));
    Steps(20);
    const float early = PositionOf(load).x;
    EXPECT_GT(early, 0.2f);
    Steps(300);
    EXPECT_NEAR(1.0f, PositionOf(load).x, 0.05f);
}

TEST_F(D6JointWorldTest, AnAngularPositionDriveTurnsTheBodyToItsTarget)
{
    manager->SetGravity(Vector3f(0, 0, 0));
    GameObject& flap = Weight("Flap", Vector3f(0, 0, 0));
    auto& joint = scene.AddComponent<ConfigurableJoint>(flap, ClassID::ConfigurableJoint);
    LockAllBut(joint, ConfigurableJoint::kMotionAngularX, 2);
    joint.SetDrive(ConfigurableJoint::kAngularXDrive, JointDrive{1, 2, 0.3f, 3.4028235e38f});
    // 30 degrees about x.
    joint.SetTargetRotation(Quaternionf(0.25881905f, 0, 0, 0.9659258f));
    Steps(300);
    const Quaternionf q = flap.GetTransform()->GetRotation();
    EXPECT_NEAR(30.0f, 2.0f * std::atan2(q.x, q.w) * 57.29578f, 1.5f);
}

TEST_F(D6JointWorldTest, AVelocityDriveReachesItsSpeedWithinItsForceLimit)
{
    manager->SetGravity(Vector3f(0, 0, 0));
    GameObject& wheel = Weight("Wheel", Vector3f(0, 0, 0));
    auto& joint = scene.AddComponent<ConfigurableJoint>(wheel, ClassID::ConfigurableJoint);
    LockAllBut(joint, ConfigurableJoint::kMotionAngularX, 2);
    joint.SetTargetAngularVelocity(Vector3f(2, 0, 0));
    // A weak drive: the box's inertia is 1/150 kg m^2, 0.001 N m gives 0.15 rad/s^2.
    joint.SetDrive(ConfigurableJoint::kAngularXDrive, JointDrive{2, 0, 0, 0.001f});
    Steps(10);
    EXPECT_LT(std::fabs(BodyOf(wheel).GetAngularVelocity().x), 0.1f);
    joint.SetDrive(ConfigurableJoint::kAngularXDrive, JointDrive{2, 0, 0, 10.0f});
    Steps(20);
    EXPECT_NEAR(2.0f, BodyOf(wheel).GetAngularVelocity().x, 0.05f);
}
} // namespace

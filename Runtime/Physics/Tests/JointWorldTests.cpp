// The joints over the Bullet kit in a simulated world: a limited pendulum and a motor on a
// hinge, a welded pair, a spring's distance range, the kit's joint count, and setters that
// allocate nothing on live joints.

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/Physics/Joints/FixedJoint.h"
#include "Runtime/Physics/Joints/HingeJoint.h"
#include "Runtime/Physics/Joints/SpringJoint.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Tests/PhysicsWorldTestSupport.h"

namespace
{
class JointWorldTest : public PhysicsWorldTest
{
protected:
    // A 1 m box body of the given mass.
    GameObject& Weight(const char* name, const Vector3f& position, float mass = 1.0f)
    {
        GameObject& object = Object(name, position);
        Box(object, Vector3f(0.2f, 0.2f, 0.2f));
        Body(object).SetMass(mass);
        return object;
    }
    static PPtr<Rigidbody> Ref(GameObject& object)
    {
        return PPtr<Rigidbody>(object.QueryComponent<Rigidbody>()->GetInstanceID());
    }
    static Vector3f PositionOf(GameObject& object) { return object.GetTransform()->GetPosition(); }
};

// The angle in degrees between two rotations.
float AngleBetween(const Quaternionf& a, const Quaternionf& b)
{
    const float dot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.0f * std::acos(std::min(1.0f, dot)) * 57.29578f;
}

TEST_F(JointWorldTest, ALimitedHingePendulumStaysWithinItsLimits)
{
    // Horizontal at the start, hinged about z one metre to its left.
    GameObject& bob = Weight("Bob", Vector3f(1, 0, 0));
    auto& hinge = scene.AddComponent<HingeJoint>(bob, ClassID::HingeJoint);
    hinge.SetAxis(Vector3f(0, 0, 1));
    hinge.SetAnchor(Vector3f(-1, 0, 0));
    hinge.SetLimits(JointLimits{-30, 0, 0, 30, 0, 0});
    hinge.SetUseLimits(true);
    float lowest = 0.0f;
    float largest = 0.0f;
    for (int i = 0; i < 150; ++i)
    {
        Steps(1);
        largest = std::max(largest, std::fabs(hinge.GetAngle()));
        lowest = std::min(lowest, PositionOf(bob).y);
        // The bob stays on its circle about the hinge.
        EXPECT_NEAR(1.0f, Magnitude(PositionOf(bob)), 0.02f);
    }
    EXPECT_LE(largest, 31.0f);
    EXPECT_GT(largest, 25.0f);
    // It fell to the limit: sin(30 degrees) below the hinge, no further.
    EXPECT_NEAR(-0.5f, lowest, 0.03f);
}

TEST_F(JointWorldTest, AHingeMotorDrivesToItsTargetVelocity)
{
    manager->SetGravity(Vector3f(0, 0, 0));
    GameObject& wheel = Weight("Wheel", Vector3f(0, 0, 0));
    auto& hinge = scene.AddComponent<HingeJoint>(wheel, ClassID::HingeJoint);
    hinge.SetAxis(Vector3f(0, 1, 0));
    hinge.SetMotor(JointMotor{90, 50, 0});
    hinge.SetUseMotor(true);
    Steps(30);
    EXPECT_NEAR(90.0f, hinge.GetVelocity(), 2.0f);
    // Turning the right way round the axis.
    EXPECT_NEAR(3.1415927f / 2.0f, wheel.QueryComponent<Rigidbody>()->GetAngularVelocity().y, 0.04f);
    hinge.SetMotor(JointMotor{-45, 50, 0});
    Steps(30);
    EXPECT_NEAR(-45.0f, hinge.GetVelocity(), 2.0f);
}

TEST_F(JointWorldTest, AHingeSpringSettlesAtItsTargetAngle)
{
    manager->SetGravity(Vector3f(0, 0, 0));
    GameObject& flap = Weight("Flap", Vector3f(0, 0, 0));
    auto& hinge = scene.AddComponent<HingeJoint>(flap, ClassID::HingeJoint);
    hinge.SetAxis(Vector3f(0, 0, 1));
    hinge.SetSpring(JointSpring{0.5f, 0.1f, 45});
    hinge.SetUseSpring(true);
    Steps(200);
    EXPECT_NEAR(45.0f, hinge.GetAngle(), 2.0f);
    EXPECT_NEAR(0.0f, hinge.GetVelocity(), 2.0f);
}

TEST_F(JointWorldTest, AFixedJointKeepsTheRelativePoseUnderGravity)
{
    GameObject& holder = Weight("Holder", Vector3f(0, 0, 0));
    holder.QueryComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject& load = Weight("Load", Vector3f(1, 0.5f, 0), 3.0f);
    load.GetTransform()->SetRotation(Quaternionf(0.0f, 0.0f, 0.3826834f, 0.9238795f));
    auto& fixed = scene.AddComponent<FixedJoint>(load, ClassID::FixedJoint);
    fixed.SetConnectedBody(Ref(holder));
    const Quaternionf startRotation = load.GetTransform()->GetRotation();
    for (int i = 0; i < 100; ++i)
    {
        Steps(1);
        const Vector3f offset = PositionOf(load) - Vector3f(1, 0.5f, 0);
        EXPECT_LE(Magnitude(offset), 1e-3f) << i;
        EXPECT_LE(AngleBetween(startRotation, load.GetTransform()->GetRotation()), 0.1f) << i;
    }
}

TEST_F(JointWorldTest, ASpringJointKeepsTheAnchorsWithinItsRange)
{
    GameObject& bob = Weight("Bob", Vector3f(0, -1.5f, 0));
    bob.QueryComponent<Rigidbody>()->SetVelocity(Vector3f(2, 3, 0));
    auto& spring = scene.AddComponent<SpringJoint>(bob, ClassID::SpringJoint);
    spring.SetMinDistance(1.0f);
    spring.SetMaxDistance(2.0f);
    // The connected anchor is the world point at the bob's centre.
    spring.SetAutoConfigureConnectedAnchor(false);
    spring.SetConnectedAnchor(Vector3f(0, 0, 0));
    float shortest = 10.0f;
    float longest = 0.0f;
    for (int i = 0; i < 200; ++i)
    {
        Steps(1);
        const float distance = Magnitude(PositionOf(bob));
        shortest = std::min(shortest, distance);
        longest = std::max(longest, distance);
    }
    EXPECT_GE(shortest, 0.98f);
    EXPECT_LE(longest, 2.02f);
    // Gravity took it out to the far end.
    EXPECT_GT(longest, 1.9f);
}

TEST_F(JointWorldTest, TheKitCountsLiveJointsAndReleasesThemWithTheirComponents)
{
    GameObject& a = Weight("A", Vector3f(0, 0, 0));
    GameObject& b = Weight("B", Vector3f(0, 1, 0));
    auto& hinge = scene.AddComponent<HingeJoint>(a, ClassID::HingeJoint);
    auto& fixed = scene.AddComponent<FixedJoint>(b, ClassID::FixedJoint);
    fixed.SetConnectedBody(Ref(a));
    EXPECT_EQ(2u, GetMainScene()->getNbJoints());
    a.Deactivate();
    // The fixed joint's partner left the main scene: its joint is unbound until re-created.
    EXPECT_EQ(nullptr, hinge.GetKitJoint());
    ASSERT_NE(nullptr, fixed.GetKitJoint());
    EXPECT_EQ(PhysKit::kJointUnbound, fixed.GetKitJoint()->getState());
    fixed.Create();
    EXPECT_EQ(PhysKit::kJointSimulating, fixed.GetKitJoint()->getState());
    EXPECT_EQ(1u, GetMainScene()->getNbJoints());
    Steps(5);
    b.Deactivate();
    EXPECT_EQ(0u, GetMainScene()->getNbJoints());
}

TEST_F(JointWorldTest, LiveSettersAllocateNothing)
{
    GameObject& a = Weight("A", Vector3f(0, 0, 0));
    GameObject& b = Weight("B", Vector3f(0, 1, 0));
    auto& hinge = scene.AddComponent<HingeJoint>(a, ClassID::HingeJoint);
    hinge.SetConnectedBody(Ref(b));
    auto& spring = scene.AddComponent<SpringJoint>(b, ClassID::SpringJoint);
    auto& fixed = scene.AddComponent<FixedJoint>(a, ClassID::FixedJoint);
    Steps(2);
    // Once round first: arrays that grow on a first use (a body's constraint list) have.
    for (int round = 0; round < 2; ++round)
    {
        const uint64_t before = GetLabelledAllocationCount();
        hinge.SetAnchor(Vector3f(0, 0.5f, 0));
        hinge.SetAxis(Vector3f(0, 0, 1));
        hinge.SetConnectedAnchor(Vector3f(0, -0.5f, 0));
        hinge.SetAutoConfigureConnectedAnchor(round == 0);
        hinge.SetEnableCollision(round == 0);
        hinge.SetLimits(JointLimits{-10, 0, 0, 10, 0, 0});
        hinge.SetMotor(JointMotor{10, 1, 0});
        hinge.SetSpring(JointSpring{1, 0.1f, 5});
        hinge.SetUseLimits(round == 0);
        hinge.SetBreakForce(round == 0 ? 1000.0f : 2000.0f);
        spring.SetSpring(3.0f);
        spring.SetDamper(0.5f);
        spring.SetMinDistance(0.1f);
        spring.SetMaxDistance(1.5f);
        fixed.SetAnchor(Vector3f(0, 0.1f, 0));
        fixed.SetEnableCollision(round == 0);
        if (round == 1)
            EXPECT_EQ(before, GetLabelledAllocationCount());
    }
}
} // namespace

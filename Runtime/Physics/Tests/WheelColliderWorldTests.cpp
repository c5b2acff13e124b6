// Wheels over the Bullet kit: a four-wheeled box settles on its springs, drives under motor
// torque, stops under the brake, and its wheels spin at the speed they roll.

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Physics/Tests/PhysicsWorldTestSupport.h"
#include "Runtime/Physics/WheelCollider.h"

namespace
{
constexpr float kMass = 1000.0f;
constexpr float kSpring = 35000.0f;
constexpr float kRadius = 0.4f;
// Longer than the sag at rest of about 0.07, so the springs carry the car before the travel is
// used up.
constexpr float kTravel = 0.3f;

class WheelWorldTest : public PhysicsWorldTest
{
protected:
    WheelWorldTest()
    {
        // One unit thick and centred at -0.5, so the top is at y = 0, where the contact points are
        // expected.
        Box(Object("Ground", Vector3f(0.0f, -0.5f, 0.0f)), Vector3f(400.0f, 1.0f, 400.0f));
        // The wheels are mounted at the car's height and reach 0.4 + 0.3 = 0.7 down, so the car
        // starts 0.1 clear of the ground and drops onto its springs.
        GameObject& car = Object("Car", Vector3f(0.0f, 0.8f, 0.0f));
        Box(car, Vector3f(2.0f, 0.5f, 4.0f));
        body = &Body(car);
        body->SetMass(kMass);
        for (const Vector3f& at : {Vector3f(-0.9f, 0.0f, 1.5f), Vector3f(0.9f, 0.0f, 1.5f),
                                   Vector3f(-0.9f, 0.0f, -1.5f), Vector3f(0.9f, 0.0f, -1.5f)})
        {
            GameObject& object = Object("Wheel", at, car.GetTransform());
            // Makes the offset relative to the car, so each wheel is mounted at world height 0.8.
            object.GetTransform()->SetLocalPosition(at);
            auto& wheel = scene.AddComponent<WheelCollider>(object, ClassID::WheelCollider);
            wheel.SetRadius(kRadius);
            wheel.SetSuspensionDistance(kTravel);
            wheel.SetSuspensionSpring(JointSpring{kSpring, 4500.0f, 0.0f});
            wheels.push_back(&wheel);
        }
    }
    // Seconds of 0.02 s steps.
    void Run(float seconds) { Steps(static_cast<int>(seconds / 0.02f + 0.5f)); }
    // Sets both torques each time, so braking also takes the motor off. The shape keeps them over
    // the steps that follow, until the next call or a rebuild.
    void Drive(float motor, float brake)
    {
        for (WheelCollider* wheel : wheels)
        {
            wheel->SetMotorTorque(motor);
            wheel->SetBrakeTorque(brake);
        }
    }
    // World z, which is the forward speed as long as the car keeps its heading; no test here
    // steers.
    float ForwardSpeed() const { return body->GetVelocity().z; }

    Rigidbody* body = nullptr;
    std::vector<WheelCollider*> wheels;
};

TEST_F(WheelWorldTest, SettlesOnItsSpringsByTheWeightItCarries)
{
    Run(4.0f);
    // 1000 x 9.81 / 4 = 2452.5 on each wheel, over 35000 gives about 0.07.
    const float expected = kMass * 9.81f / 4.0f / kSpring;
    for (WheelCollider* wheel : wheels)
    {
        ASSERT_NE(nullptr, wheel->GetShape());
        WheelGroundHit hit;
        ASSERT_TRUE(wheel->GetGroundHit(hit));
        EXPECT_TRUE(wheel->IsGrounded());
        const Vector3f top = wheel->GetGameObject().GetTransform()->GetPosition();
        // A hanging wheel reaches radius plus travel, 0.7, below its mount; whatever is missing
        // from that distance is the compression.
        const float compression = kRadius + kTravel - Magnitude(top - hit.point);
        EXPECT_NEAR(expected, compression, expected * 0.05f);
        EXPECT_NEAR(0.0f, hit.point.y, 1e-3f);
        EXPECT_NEAR(1.0f, hit.normal.y, 1e-4f);
        EXPECT_EQ("Ground", std::string(hit.collider->GetGameObject().GetName()));
    }
}

TEST_F(WheelWorldTest, MotorDrivesItBrakeStopsItAndTheWheelsSpinAsTheyRoll)
{
    Run(2.0f);
    Drive(400.0f, 0.0f);
    Run(3.0f);
    const float driven = ForwardSpeed();
    // Also keeps the spin check meaningful: its tolerance is a share of the rolling speed and
    // would shrink to 0 with a standing car.
    EXPECT_GT(driven, 1.0f);

    // Rolling free: the spin matches the ground speed.
    Drive(0.0f, 0.0f);
    Run(0.5f);
    const float v = ForwardSpeed();
    // Speed over circumference, times 60: at 2 units a second, 2 / 2.513 x 60 is about 47.7 turns
    // a minute.
    const float rolling = v / (2.0f * 3.1415927f * kRadius) * 60.0f;
    for (WheelCollider* wheel : wheels)
        EXPECT_NEAR(rolling, wheel->GetRpm(), std::fabs(rolling) * 0.05f);

    Drive(0.0f, 3000.0f);
    Run(4.0f);
    EXPECT_NEAR(0.0f, ForwardSpeed(), 0.05f);
    for (WheelCollider* wheel : wheels)
        EXPECT_NEAR(0.0f, wheel->GetRpm(), 1.0f);
}
} // namespace

#pragma once

// The wheel part of a Bullet wheel shape, stepped by its scene before each internal step (its
// impulses join gravity's in that step's velocities). A ray down the shape's -Y over radius plus travel finds
// the ground; the suspension pushes the body up by spring times compression plus damper times its rate; the
// two tire functions of the slips (as velocities) times the load push it along and across the ground; motor
// and brake torque turn the spin through the inverse wheel mass (the wheel a disc of radius r), and the
// longitudinal force turns it back.

#include <btBulletDynamicsCommon.h>

#include "Runtime/Physics/PhysKit.h"

namespace PhysKit
{
class BulletShape;

class BulletWheel final : public WheelShape
{
public:
    BulletWheel(BulletShape& shape, const WheelDesc& desc);
    ~BulletWheel();

    void setSuspensionTravel(float travel) override { m_Desc.suspensionTravel = travel; }
    float getSuspensionTravel() const override { return m_Desc.suspensionTravel; }
    void setSuspension(float spring, float damper, float targetValue) override;
    void setLongitudalTireForceFunction(const TireFunctionDesc& function) override
    {
        m_Desc.longitudalTireForceFunction = function;
    }
    void setLateralTireForceFunction(const TireFunctionDesc& function) override
    {
        m_Desc.lateralTireForceFunction = function;
    }
    void setInverseWheelMass(float inverseMass) override { m_Desc.inverseWheelMass = inverseMass; }
    float getInverseWheelMass() const override { return m_Desc.inverseWheelMass; }
    void setMotorTorque(float torque) override { m_Desc.motorTorque = torque; }
    float getMotorTorque() const override { return m_Desc.motorTorque; }
    void setBrakeTorque(float torque) override { m_Desc.brakeTorque = torque; }
    float getBrakeTorque() const override { return m_Desc.brakeTorque; }
    void setSteerAngle(float radians) override { m_Desc.steerAngle = radians; }
    float getSteerAngle() const override { return m_Desc.steerAngle; }
    float getAxleSpeed() const override { return m_AxleSpeed; }
    Shape* getContact(WheelContactData& data) const override;

    // A step in two halves: every wheel of the scene senses the ground and works out its
    // impulse from the bodies' velocities before any wheel pushes, so that no wheel sees
    // another's push (which would tilt a car at rest).
    void Sense(btCollisionWorld& world, float timeStep);
    void Push();

private:
    // Slows the spin towards 0 by at most spinChange.
    void Brake(float spinChange);

    BulletShape& m_Shape;
    WheelDesc m_Desc;
    float m_AxleSpeed = 0.0f;
    // The impulse of this step and where it acts, from the body's centre.
    btVector3 m_Push = btVector3(0.0f, 0.0f, 0.0f);
    btVector3 m_Offset = btVector3(0.0f, 0.0f, 0.0f);
    WheelContactData m_Contact;
    // The ground: its object and, for a body, its child; re-found when asked, as the ground
    // may have gone since the step.
    const btCollisionObject* m_Ground = nullptr;
    int m_GroundChild = -1;
};
} // namespace PhysKit

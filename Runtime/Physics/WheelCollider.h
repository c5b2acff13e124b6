#pragma once

// A vehicle wheel: a kit wheel shape (radius, suspension travel and spring, wheel mass, two
// tire friction curves) on the actor of a rigid body on the game object or above; without
// one it has no shape and says so. Never a trigger, no physic material: the shape stands on
// the frictionless material index 2, as the wheel model does its own friction. Motor and
// brake torque and the steer angle live only in the kit shape, so they are lost without one
// and on every rebuild. Main thread.

#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/Joints/JointValues.h"
#include "Runtime/Physics/WheelFrictionCurve.h"

// The ground contact a wheel reports.
struct WheelGroundHit
{
    Vector3f point = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f normal = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f forwardDir = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f sidewaysDir = Vector3f(0.0f, 0.0f, 0.0f);
    float force = 0.0f;
    float forwardSlip = 0.0f;
    float sidewaysSlip = 0.0f;
    Collider* collider = nullptr;
};

class WheelCollider final : public Collider
{
public:
    static constexpr int32_t kClassID = ClassID::WheelCollider;

    explicit WheelCollider(MemoryLabel label);

    // Stored (version 1) after the component part, without the collider's fields: m_Center,
    // m_Radius, m_SuspensionDistance, m_SuspensionSpring, m_Mass, m_ForwardFriction,
    // m_SidewaysFriction, m_Enabled.
    DECLARE_OBJECT_SERIALIZE(WheelCollider)
    int32_t GetClassID() const override { return kClassID; }
    void Reset() override;
    // Centre and radius from the local bounds (travel a tenth of the radius), then both
    // curves to their defaults.
    void ResetWithScripts() override;
    void PostLoad(int32_t mode) override;
    bool SupportsMaterial() const override { return false; }

    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    float GetSuspensionDistance() const { return m_SuspensionDistance; }
    void SetSuspensionDistance(float distance);
    const JointSpring& GetSuspensionSpring() const { return m_SuspensionSpring; }
    void SetSuspensionSpring(const JointSpring& spring);
    const WheelFrictionCurve& GetForwardFriction() const { return m_ForwardFriction; }
    void SetForwardFriction(const WheelFrictionCurve& curve);
    const WheelFrictionCurve& GetSidewaysFriction() const { return m_SidewaysFriction; }
    void SetSidewaysFriction(const WheelFrictionCurve& curve);
    float GetMass() const { return m_Mass; }
    // Never below 1e-5.
    void SetMass(float mass);
    // The kit shape's values: 0 without a shape.
    float GetMotorTorque() const;
    void SetMotorTorque(float torque);
    float GetBrakeTorque() const;
    void SetBrakeTorque(float torque);
    // Degrees.
    float GetSteerAngle() const;
    void SetSteerAngle(float degrees);
    // Revolutions per minute.
    float GetRpm() const;
    bool IsGrounded() const;
    // False, hit untouched, without a shape or a contact.
    bool GetGroundHit(WheelGroundHit& hit) const;

    // max(1e-5, |value x world scale y|).
    float GetGlobalRadius() const;
    float GetGlobalSuspensionDistance() const;
    // The pose only (a new parent does not move the wheel to another body), then the scale.
    void TransformChanged(int32_t mask) override;

protected:
    void Create() override;
    void ScaleChanged() override;
    void SyncStaticPose() override;

private:
    PhysKit::WheelShape* Wheel() const { return m_Shape != nullptr ? m_Shape->getWheel() : nullptr; }
    void WakeBody() const;

    Vector3f m_Center = Vector3f(0.0f, 0.0f, 0.0f);
    JointSpring m_SuspensionSpring;
    WheelFrictionCurve m_ForwardFriction;
    WheelFrictionCurve m_SidewaysFriction;
    float m_Radius = 1.0f;
    float m_SuspensionDistance = 0.1f;
    float m_Mass = 1.0f;
};

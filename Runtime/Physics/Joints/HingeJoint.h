#pragma once

// A joint with one rotation about its axis: an optional spring towards a target angle, a
// motor towards a target speed and angle limits, all in degrees here and radians in the kit.
// The kit joint is the kit's revolute joint; limits, motor, spring and the three switches go
// to it by its own setters, the frames and the collision flag by a descriptor reload.

#include "Runtime/Physics/Joints/Joint.h"
#include "Runtime/Physics/Joints/JointValues.h"

class HingeJoint final : public Joint
{
public:
    static constexpr int32_t kClassID = ClassID::HingeJoint;

    explicit HingeJoint(MemoryLabel label) : Joint(label) {}
    ~HingeJoint() override = default;

    DECLARE_OBJECT_SERIALIZE(HingeJoint)
    int32_t GetClassID() const override { return kClassID; }
    void SetEnableCollision(bool enable) override;
    void Create() override;
    void ApplyFrames(int flags) override;

    const JointLimits& GetLimits() const { return m_Limits; }
    // With a kit joint: setLimits with the converted pair, then setMotor again.
    void SetLimits(const JointLimits& limits);
    const JointMotor& GetMotor() const { return m_Motor; }
    void SetMotor(const JointMotor& motor);
    const JointSpring& GetSpring() const { return m_Spring; }
    void SetSpring(const JointSpring& spring);
    bool GetUseLimits() const { return m_UseLimits; }
    bool GetUseMotor() const { return m_UseMotor; }
    bool GetUseSpring() const { return m_UseSpring; }
    // With a kit joint, only the switch's own flag bit of the kit's flags changes.
    void SetUseLimits(bool use);
    void SetUseMotor(bool use);
    void SetUseSpring(bool use);
    // Degrees and degrees per second; 0 without a kit joint.
    float GetAngle() const;
    float GetVelocity() const;

    // The limits as the kit takes them: clamped to [-360, 360] degrees (each value beyond
    // logs an error), in radians, low and high exchanged when low is above high.
    static PhysKit::JointLimitPairDesc ConvertLimits(const JointLimits& limits);

private:
    PhysKit::RevoluteJoint* LiveJoint() const;
    void SetFlagBit(uint32_t bit, bool on);
    PhysKit::MotorDesc KitMotor() const;

    JointLimits m_Limits;
    JointSpring m_Spring;
    JointMotor m_Motor;
    bool m_UseLimits = false;
    bool m_UseMotor = false;
    bool m_UseSpring = false;
};

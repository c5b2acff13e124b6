#pragma once

// The five concrete 2D joints over Box2D 2.4's joints. Each maps its serialized settings
// onto one definition, keeps a live joint in step when a setting changes (through Box2D's
// setter where one exists, by a rebuild where the definition itself changes) and reads back
// the joint's state. Angles are degrees outside Box2D.
//
// Box2D 2.4 has no rope joint and takes stiffness and damping rather than a frequency:
// - a rigid distance is a distance joint with length = min = max and no stiffness;
// - a maximum distance only is min 0, max the distance (the bodies may come closer);
// - a spring of frequency f > 0 is length L, min 0, max unbounded, with stiffness and damping
//   from b2LinearStiffness; f = 0 is the rigid row;
// - the wheel's suspension stiffness and damping come from b2LinearStiffness too.
// The stiffness depends on the bodies' masses, so it is recomputed when either changes.

#include "Runtime/Physics2D/Joints/Joint2D.h"
#include "Runtime/Serialize/SerializeTraits.h"

struct JointMotor2D
{
    DECLARE_SERIALIZE(JointMotor2D)
    float m_MotorSpeed = 0.0f;
    float m_MaximumMotorForce = 10000.0f;
};

struct JointAngleLimits2D
{
    static const char* GetTypeString() { return "JointAngleLimit2D"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    float m_LowerAngle = 0.0f;
    float m_UpperAngle = 359.0f;
};

struct JointTranslationLimits2D
{
    DECLARE_SERIALIZE(JointTranslationLimits2D)
    float m_LowerTranslation = 0.0f;
    float m_UpperTranslation = 0.0f;
};

struct JointSuspension2D
{
    DECLARE_SERIALIZE(JointSuspension2D)
    float m_DampingRatio = 0.7f;
    float m_Frequency = 2.0f;
    float m_Angle = 90.0f;
};

template <class TransferFunction> void JointMotor2D::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_MotorSpeed);
    TRANSFER(m_MaximumMotorForce);
}

template <class TransferFunction> void JointAngleLimits2D::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_LowerAngle);
    TRANSFER(m_UpperAngle);
}

template <class TransferFunction> void JointTranslationLimits2D::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_LowerTranslation);
    TRANSFER(m_UpperTranslation);
}

template <class TransferFunction> void JointSuspension2D::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    TRANSFER(m_DampingRatio);
    TRANSFER(m_Frequency);
    TRANSFER(m_Angle);
}

// The ranges the load check and the setters keep.
JointMotor2D ClampMotor2D(const JointMotor2D& motor);
JointAngleLimits2D ClampAngleLimits2D(const JointAngleLimits2D& limits);
JointTranslationLimits2D ClampTranslationLimits2D(const JointTranslationLimits2D& limits);
JointSuspension2D ClampSuspension2D(const JointSuspension2D& suspension);

enum JointLimitState2D : int32_t
{
    kJointLimitInactive = 0,
    kJointLimitAtLower = 1,
    kJointLimitAtUpper = 2,
    kJointLimitEqual = 3,
};
// The limit state of a value between two limits; slop is Box2D's tolerance for the kind.
int32_t ComputeLimitState2D(bool enabled, float value, float lower, float upper, float slop);

class DistanceJoint2D : public AnchoredJoint2D
{
public:
    static constexpr int32_t kClassID = ClassID::DistanceJoint2D;

    explicit DistanceJoint2D(MemoryLabel label) : AnchoredJoint2D(label) {}

    DECLARE_OBJECT_SERIALIZE(DistanceJoint2D)
    int32_t GetClassID() const override { return kClassID; }
    void Reset() override;
    void CheckConsistency() override;

    float GetDistance() const { return m_Distance; }
    void SetDistance(float distance);
    bool GetMaxDistanceOnly() const { return m_MaxDistanceOnly; }
    void SetMaxDistanceOnly(bool maxOnly);

protected:
    void CreateJoint() override;

private:
    float m_Distance = 1.0f;
    bool m_MaxDistanceOnly = false;
};

class HingeJoint2D : public AnchoredJoint2D
{
public:
    static constexpr int32_t kClassID = ClassID::HingeJoint2D;

    explicit HingeJoint2D(MemoryLabel label) : AnchoredJoint2D(label) {}

    DECLARE_OBJECT_SERIALIZE(HingeJoint2D)
    int32_t GetClassID() const override { return kClassID; }
    void Reset() override;
    void CheckConsistency() override;
    void DestroyJoint(bool keepState) override;

    bool GetUseMotor() const { return m_UseMotor; }
    void SetUseMotor(bool use);
    bool GetUseLimits() const { return m_UseLimits; }
    void SetUseLimits(bool use);
    const JointMotor2D& GetMotor() const { return m_Motor; }
    void SetMotor(const JointMotor2D& motor);
    const JointAngleLimits2D& GetLimits() const { return m_AngleLimits; }
    void SetLimits(const JointAngleLimits2D& limits);

    int32_t GetLimitState() const;
    float GetReferenceAngle() const;
    float GetJointAngle() const;
    float GetJointSpeed() const;
    float GetMotorTorque(float timeStep) const;

protected:
    void CreateJoint() override;

private:
    JointMotor2D m_Motor;
    JointAngleLimits2D m_AngleLimits;
    bool m_UseMotor = false;
    bool m_UseLimits = false;
    bool m_KeepReferenceAngle = false;
    float m_SavedReferenceAngle = 0.0f;
};

class SliderJoint2D : public AnchoredJoint2D
{
public:
    static constexpr int32_t kClassID = ClassID::SliderJoint2D;

    explicit SliderJoint2D(MemoryLabel label) : AnchoredJoint2D(label) {}

    DECLARE_OBJECT_SERIALIZE(SliderJoint2D)
    int32_t GetClassID() const override { return kClassID; }
    void Reset() override;
    void CheckConsistency() override;
    void DestroyJoint(bool keepState) override;

    float GetAngle() const { return m_Angle; }
    void SetAngle(float degrees);
    bool GetUseMotor() const { return m_UseMotor; }
    void SetUseMotor(bool use);
    bool GetUseLimits() const { return m_UseLimits; }
    void SetUseLimits(bool use);
    const JointMotor2D& GetMotor() const { return m_Motor; }
    void SetMotor(const JointMotor2D& motor);
    const JointTranslationLimits2D& GetLimits() const { return m_TranslationLimits; }
    void SetLimits(const JointTranslationLimits2D& limits);

    int32_t GetLimitState() const;
    float GetReferenceAngle() const;
    float GetJointTranslation() const;
    float GetJointSpeed() const;
    float GetMotorForce(float timeStep) const;

protected:
    void CreateJoint() override;

private:
    float m_Angle = 0.0f;
    JointMotor2D m_Motor;
    JointTranslationLimits2D m_TranslationLimits;
    bool m_UseMotor = false;
    bool m_UseLimits = false;
    bool m_KeepReferenceAngle = false;
    float m_SavedReferenceAngle = 0.0f;
};

class SpringJoint2D : public AnchoredJoint2D
{
public:
    static constexpr int32_t kClassID = ClassID::SpringJoint2D;

    explicit SpringJoint2D(MemoryLabel label) : AnchoredJoint2D(label) {}

    DECLARE_OBJECT_SERIALIZE(SpringJoint2D)
    int32_t GetClassID() const override { return kClassID; }
    void Reset() override;
    void CheckConsistency() override;
    void OnBodyMassChanged() override { ApplySpring(); }

    float GetDistance() const { return m_Distance; }
    void SetDistance(float distance);
    float GetDampingRatio() const { return m_DampingRatio; }
    void SetDampingRatio(float ratio);
    float GetFrequency() const { return m_Frequency; }
    void SetFrequency(float frequency);

protected:
    void CreateJoint() override;

private:
    // Puts length, range, stiffness and damping onto the live joint.
    void ApplySpring();

    float m_Distance = 1.0f;
    float m_DampingRatio = 0.0f;
    float m_Frequency = 1.0f;
};

class WheelJoint2D : public AnchoredJoint2D
{
public:
    static constexpr int32_t kClassID = ClassID::WheelJoint2D;

    explicit WheelJoint2D(MemoryLabel label) : AnchoredJoint2D(label) {}

    DECLARE_OBJECT_SERIALIZE(WheelJoint2D)
    int32_t GetClassID() const override { return kClassID; }
    void Reset() override;
    void CheckConsistency() override;
    void OnBodyMassChanged() override;

    const JointSuspension2D& GetSuspension() const { return m_Suspension; }
    void SetSuspension(const JointSuspension2D& suspension);
    bool GetUseMotor() const { return m_UseMotor; }
    void SetUseMotor(bool use);
    const JointMotor2D& GetMotor() const { return m_Motor; }
    void SetMotor(const JointMotor2D& motor);

    float GetJointTranslation() const;
    float GetJointSpeed() const;
    float GetMotorTorque(float timeStep) const;

protected:
    void CreateJoint() override;

private:
    JointSuspension2D m_Suspension;
    JointMotor2D m_Motor;
    bool m_UseMotor = false;
};

#pragma once

// A ball-and-socket joint: the three translations locked, the rotations limited to a twist
// range about the axis and a limit about each swing axis (the swing axis, then the axis
// orthogonal to both). A rotational drive with a target rotation turns the body within
// them. The kit joint is the kit's six-degree joint; limits and the drive go to it by a
// descriptor reload, the targets by their own kit calls.

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Physics/Joints/Joint.h"
#include "Runtime/Physics/Joints/JointValues.h"

class CharacterJoint final : public Joint
{
public:
    static constexpr int32_t kClassID = ClassID::CharacterJoint;

    explicit CharacterJoint(MemoryLabel label) : Joint(label) {}
    ~CharacterJoint() override = default;

    DECLARE_OBJECT_SERIALIZE(CharacterJoint)
    int32_t GetClassID() const override { return kClassID; }
    // Also: the twist limits into [-180, 180], the swing limits into [0, 180] (not a number
    // becomes the lower bound).
    void CheckConsistency() override;
    // Also: twist -20 / 70, swing 1 40, swing 2 0 degrees; the drive's spring 50, damper 5 and
    // force 20.
    void Reset() override;
    void SetEnableCollision(bool enable) override;
    // The normal is the swing axis; also keeps the frame rotation.
    void GetWorldAnchorAndFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const override;
    void Create() override;
    void ApplyFrames(int flags) override;
    virtual void SetSwingAxis(const Vector3f& axis);

    Vector3f GetSwingAxis() const { return m_SwingAxis; }
    const SoftJointLimit& GetLowTwistLimit() const { return m_LowTwistLimit; }
    const SoftJointLimit& GetHighTwistLimit() const { return m_HighTwistLimit; }
    const SoftJointLimit& GetSwing1Limit() const { return m_Swing1Limit; }
    const SoftJointLimit& GetSwing2Limit() const { return m_Swing2Limit; }
    const JointDrive& GetRotationDrive() const { return m_RotationDrive; }
    Quaternionf GetTargetRotation() const { return m_TargetRotation; }
    Vector3f GetTargetAngularVelocity() const { return m_TargetAngularVelocity; }
    // Store; with a kit joint, a descriptor reload.
    void SetLowTwistLimit(const SoftJointLimit& limit);
    void SetHighTwistLimit(const SoftJointLimit& limit);
    void SetSwing1Limit(const SoftJointLimit& limit);
    void SetSwing2Limit(const SoftJointLimit& limit);
    void SetRotationDrive(const JointDrive& drive);
    // Only with a kit joint: stored normalised ((0, 0, 0, 1) for a near-zero one) and handed
    // over in the joint frame. Without one the value is dropped.
    void SetTargetRotation(const Quaternionf& rotation);
    void SetTargetAngularVelocity(const Vector3f& velocity);

private:
    // The mapped fields of the descriptor (the frames and actors aside).
    void FillDescriptor(PhysKit::D6JointDesc& desc) const;
    // Reads the live descriptor, changes it with the angular motions limited, loads it.
    template <class Change> void Reload(Change change);

    Quaternionf m_TargetRotation = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    Vector3f m_TargetAngularVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    // World to joint frame, times the inverse of the body's rotation, from the last frame
    // computation.
    mutable Quaternionf m_FrameRotation = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    Vector3f m_SwingAxis = Vector3f(0.0f, 1.0f, 0.0f);
    JointDrive m_RotationDrive;
    SoftJointLimit m_LowTwistLimit;
    SoftJointLimit m_HighTwistLimit;
    SoftJointLimit m_Swing1Limit;
    SoftJointLimit m_Swing2Limit;
};

#pragma once

// A joint whose six motions (three translations along the frame's axes, the twist about
// the axis and the swings about the secondary axis and the third) are each locked, limited
// or free, with a linear limit, angular limits, six drives and their targets. The frame may
// be given in world space, and the two bodies may swap sides. The kit joint is the kit's
// six-degree joint: settings go to it by a descriptor reload, the targets by their own kit
// calls, the world-space and swap switches by a re-creation.

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Physics/Joints/Joint.h"
#include "Runtime/Physics/Joints/JointValues.h"

class ConfigurableJoint final : public Joint
{
public:
    static constexpr int32_t kClassID = ClassID::ConfigurableJoint;

    // Starts with the values Reset gives.
    explicit ConfigurableJoint(MemoryLabel label);
    ~ConfigurableJoint() override = default;

    DECLARE_OBJECT_SERIALIZE(ConfigurableJoint)
    int32_t GetClassID() const override { return kClassID; }
    // Also: motions free, limits zero, drives without a type and with the largest force,
    // projection off at 0.1 and 5 degrees, targets zero.
    void Reset() override;
    void SetEnableCollision(bool enable) override;
    // The normal is the secondary axis; configured in world space, the axes are used as given.
    void GetWorldAnchorAndFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const override;
    void Create() override;
    void ApplyFrames(int flags) override;
    virtual void SetSecondaryAxis(const Vector3f& axis);
    Vector3f GetSecondaryAxis() const { return m_SecondaryAxis; }

    // The motions (0 locked, 1 limited, 2 free), in the order x, y, z, angular x, y, z.
    enum Motion
    {
        kMotionX,
        kMotionY,
        kMotionZ,
        kMotionAngularX,
        kMotionAngularY,
        kMotionAngularZ,
        kMotionCount,
    };
    int32_t GetMotion(Motion motion) const { return m_Motions[motion]; }
    void SetMotion(Motion motion, int32_t value);

    enum Limit
    {
        kLinearLimit,
        kLowAngularXLimit,
        kHighAngularXLimit,
        kAngularYLimit,
        kAngularZLimit,
        kLimitCount,
    };
    const SoftJointLimit& GetLimit(Limit limit) const { return m_Limits[limit]; }
    void SetLimit(Limit limit, const SoftJointLimit& value);

    enum Drive
    {
        kXDrive,
        kYDrive,
        kZDrive,
        kAngularXDrive,
        kAngularYZDrive,
        kSlerpDrive,
        kDriveCount,
    };
    const JointDrive& GetDrive(Drive drive) const { return m_Drives[drive]; }
    void SetDrive(Drive drive, const JointDrive& value);

    int32_t GetProjectionMode() const { return m_ProjectionMode; }
    void SetProjectionMode(int32_t mode);
    float GetProjectionDistance() const { return m_ProjectionDistance; }
    void SetProjectionDistance(float distance);
    // Degrees.
    float GetProjectionAngle() const { return m_ProjectionAngle; }
    void SetProjectionAngle(float degrees);
    // 0 the twist and swing drives, anything else the slerp drive.
    int32_t GetRotationDriveMode() const { return m_RotationDriveMode; }
    void SetRotationDriveMode(int32_t mode);

    Vector3f GetTargetPosition() const { return m_TargetPosition; }
    Quaternionf GetTargetRotation() const { return m_TargetRotation; }
    Vector3f GetTargetVelocity() const { return m_TargetVelocity; }
    Vector3f GetTargetAngularVelocity() const { return m_TargetAngularVelocity; }
    // Store; with a kit joint, its own kit call (the rotation as given, not normalised).
    void SetTargetPosition(const Vector3f& position);
    void SetTargetRotation(const Quaternionf& rotation);
    void SetTargetVelocity(const Vector3f& velocity);
    void SetTargetAngularVelocity(const Vector3f& velocity);

    bool GetConfiguredInWorldSpace() const { return m_ConfiguredInWorldSpace; }
    bool GetSwapBodies() const { return m_SwapBodies; }
    // Store (also an unchanged value), release the kit joint and, while active, Create: the
    // frames come from the current poses.
    void SetConfiguredInWorldSpace(bool worldSpace);
    void SetSwapBodies(bool swap);

private:
    // The values of a joint made from code.
    void ResetOwnFields();
    void FillDescriptor(PhysKit::D6JointDesc& desc) const;
    // The settings into a live kit joint that is not broken; actors and frames stay.
    void ApplyD6Settings();
    void Recreate();

    int32_t m_Motions[kMotionCount];
    SoftJointLimit m_Limits[kLimitCount];
    Vector3f m_TargetPosition;
    Vector3f m_TargetVelocity;
    JointDrive m_Drives[kDriveCount];
    Quaternionf m_TargetRotation;
    Vector3f m_TargetAngularVelocity;
    int32_t m_RotationDriveMode;
    int32_t m_ProjectionMode;
    float m_ProjectionDistance;
    float m_ProjectionAngle;
    bool m_ConfiguredInWorldSpace;
    bool m_SwapBodies;
    Vector3f m_SecondaryAxis;
};

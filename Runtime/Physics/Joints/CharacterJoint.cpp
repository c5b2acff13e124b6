/*
 * Turns the stored twist range, swing limits, drive and targets into a kit descriptor and keeps a
 * live kit joint in step with them. Create reads a starting descriptor, fills it, creates or loads
 * the kit joint and then sets the rotation target. Later changes to limits, drive, frames or
 * collision pass through Reload, which does nothing without a kit joint. GetWorldAnchorAndFrame
 * leaves m_FrameRotation behind for SetTargetRotation, so the frames must have been computed
 * before a target is converted.
 */
#include "Runtime/Physics/Joints/CharacterJoint.h"

#include <cmath>

#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Core/Math/VectorFunctions.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Physics/Joints/D6JointValues.h"
#include "Runtime/Physics/Joints/JointTransfer.h"
#include "Runtime/Physics/Rigidbody.h"

IMPLEMENT_OBJECT_SERIALIZE(CharacterJoint)

template <class TransferFunction> void CharacterJoint::Transfer(TransferFunction& transfer)
{
    // The rotation drive and both targets are not among the values transferred here; the joint's
    // own part is the swing axis and the four limits.
    TransferHead(transfer, kHeadAll);
    transfer.Transfer(m_SwingAxis, "m_SwingAxis", kMetaCompactStyle);
    transfer.Transfer(m_LowTwistLimit, "m_LowTwistLimit", 0);
    transfer.Transfer(m_HighTwistLimit, "m_HighTwistLimit", 0);
    transfer.Transfer(m_Swing1Limit, "m_Swing1Limit", 0);
    transfer.Transfer(m_Swing2Limit, "m_Swing2Limit", 0);
    TransferTail(transfer);
}

namespace
{
// Not a number becomes the lower bound.
float ClampLimit(float value, float low, float high)
{
    // Not a number fails both comparisons and would pass through as it is, hence its own test.
    // With bounds -180 and 180, 200 gives 180 and not a number gives -180.
    if (std::isnan(value) || value < low)
        return low;
    return value > high ? high : value;
}

void LimitAngularMotions(PhysKit::D6JointDesc& desc)
{
    // Limited, not locked, even for a limit of 0, so a later change of the limit needs no change
    // of motion.
    desc.swing1Motion = desc.swing2Motion = desc.twistMotion = PhysKit::kD6MotionLimited;
}

void SetRotationDrives(PhysKit::D6JointDesc& desc, const JointDrive& drive)
{
    // The drive's mode is not handed over: the kit's drive type stays 0.
    const PhysKit::JointDriveDesc kit{0u, drive.positionSpring, drive.positionDamper, drive.maximumForce};
    // One record fills all three drives, so the swing, twist and slerp drives hold the same
    // spring, damper and force.
    desc.swingDrive = desc.twistDrive = desc.slerpDrive = kit;
}
} // namespace

void CharacterJoint::CheckConsistency()
{
    Joint::CheckConsistency();
    // Each bound is clamped on its own. A low twist above the high one stays in the fields;
    // KitTwistLimits puts the pair in order on its way to the kit.
    m_LowTwistLimit.limit = ClampLimit(m_LowTwistLimit.limit, -180.0f, 180.0f);
    m_HighTwistLimit.limit = ClampLimit(m_HighTwistLimit.limit, -180.0f, 180.0f);
    m_Swing1Limit.limit = ClampLimit(m_Swing1Limit.limit, 0.0f, 180.0f);
    m_Swing2Limit.limit = ClampLimit(m_Swing2Limit.limit, 0.0f, 180.0f);
}

void CharacterJoint::Reset()
{
    Joint::Reset();
    m_RotationDrive.positionSpring = 50.0f;
    m_RotationDrive.positionDamper = 5.0f;
    m_RotationDrive.maximumForce = 20.0f;
    m_LowTwistLimit.limit = -20.0f;
    m_LowTwistLimit.bounciness = 0.0f;
    m_HighTwistLimit.limit = 70.0f;
    m_HighTwistLimit.bounciness = 0.0f;
    m_Swing1Limit.limit = 40.0f;
    m_Swing1Limit.bounciness = 0.0f;
    m_Swing2Limit.limit = 0.0f;
    m_Swing2Limit.bounciness = 0.0f;
}

void CharacterJoint::GetWorldAnchorAndFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const
{
    axis = m_Axis;
    // The squared length is compared, so an axis shorter than about 0.0032 counts as zero: (0.003,
    // 0, 0) gives 9e-6 and is replaced by x.
    if (SqrMagnitude(axis) < 1e-5f)
        axis = Vector3f(1.0f, 0.0f, 0.0f);
    normal = m_SwingAxis;
    // Makes both unit length and the normal perpendicular to the axis; the third axis and the
    // rotation matrix below depend on that.
    OrthoNormalize(axis, normal);
    const Transform& own = *GetGameObject().GetTransform();
    anchor = own.TransformPoint(m_Anchor);
    axis = own.TransformDirection(axis);
    normal = own.TransformDirection(normal);
    // The rotation taking the world frame's axes onto x, y and z.
    const Vector3f third = Cross(axis, normal);
    // With the three orthonormal axes as rows, multiplying the world axis gives (1, 0, 0) and the
    // normal (0, 1, 0).
    const Matrix3x3f rows(axis.x, axis.y, axis.z, normal.x, normal.y, normal.z, third.x, third.y, third.z);
    Quaternionf toFrame;
    MatrixToQuaternion(rows, toFrame);
    // Written from a const method, hence the mutable field: a call made only to read the frame
    // also changes what SetTargetRotation hands over next.
    m_FrameRotation = toFrame * Inverse(own.GetRotation());
}

void CharacterJoint::FillDescriptor(PhysKit::D6JointDesc& desc) const
{
    desc.xMotion = desc.yMotion = desc.zMotion = PhysKit::kD6MotionLocked;
    LimitAngularMotions(desc);
    desc.twistLimit = KitTwistLimits(m_LowTwistLimit, m_HighTwistLimit);
    desc.swing1Limit = KitSoftLimit(m_Swing1Limit, true);
    desc.swing2Limit = KitSoftLimit(m_Swing2Limit, true);
    SetRotationDrives(desc, m_RotationDrive);
    desc.driveAngularVelocity = m_TargetAngularVelocity;
    // Assigned whole, replacing whatever D6 flags the descriptor came with; the collision bit
    // lives in jointFlags and is not touched.
    desc.flags = PhysKit::kD6SlerpDrive;
}

void CharacterJoint::Create()
{
    PhysKit::D6JointDesc desc;
    ReadSimulatingDescriptor(desc);
    // Has to follow the read, so that the stored settings win over what the descriptor came with.
    FillDescriptor(desc);
    CreateOrLoad(desc);
    // Last, because SetTargetRotation drops its value while there is no kit joint. The target
    // becomes the rotation the body has now, so a target set earlier does not outlive a Create.
    SetTargetRotation(GetGameObject().GetTransform()->GetRotation());
}

template <class Change> void CharacterJoint::Reload(Change change)
{
    // Setters have stored their value before they get here, so without a kit joint it waits in the
    // field for FillDescriptor.
    if (m_KitJoint == nullptr)
        return;
    PhysKit::D6JointDesc desc;
    // Starting from the live descriptor keeps whatever the change does not write, such as the
    // other limits.
    SaveKitDescriptor(*m_KitJoint, desc);
    LimitAngularMotions(desc);
    change(desc);
    LoadKitDescriptor(*m_KitJoint, desc);
}

void CharacterJoint::ApplyFrames(int flags)
{
    if (!IsGameObjectActive())
        return;
    Reload([&](PhysKit::D6JointDesc& desc) { CalculateLocalFrames(desc, flags); });
}

void CharacterJoint::SetEnableCollision(bool enable)
{
    Reload(
        [&](PhysKit::D6JointDesc& desc)
        {
            // Only the one bit changes; the other joint flags keep their live values.
            desc.jointFlags = enable ? (desc.jointFlags | PhysKit::kJointCollisionEnabled)
                                     : (desc.jointFlags & ~PhysKit::kJointCollisionEnabled);
        });
    m_EnableCollision = enable;
}

void CharacterJoint::SetSwingAxis(const Vector3f& axis)
{
    // Stored first, since GetWorldAnchorAndFrame builds the normal from this field.
    m_SwingAxis = axis;
    ApplyFrames(kFrameAxes);
}

void CharacterJoint::SetLowTwistLimit(const SoftJointLimit& limit)
{
    m_LowTwistLimit = limit;
    // The whole pair is rebuilt from both fields, since its ends may be exchanged. Low set to 80
    // with high at 70 gives the kit 70 to 80, while the fields keep 80 and 70.
    Reload([&](PhysKit::D6JointDesc& desc)
           { desc.twistLimit = KitTwistLimits(m_LowTwistLimit, m_HighTwistLimit); });
}

void CharacterJoint::SetHighTwistLimit(const SoftJointLimit& limit)
{
    m_HighTwistLimit = limit;
    Reload([&](PhysKit::D6JointDesc& desc)
           { desc.twistLimit = KitTwistLimits(m_LowTwistLimit, m_HighTwistLimit); });
}

void CharacterJoint::SetSwing1Limit(const SoftJointLimit& limit)
{
    m_Swing1Limit = limit;
    Reload([&](PhysKit::D6JointDesc& desc) { desc.swing1Limit = KitSoftLimit(m_Swing1Limit, true); });
}

void CharacterJoint::SetSwing2Limit(const SoftJointLimit& limit)
{
    m_Swing2Limit = limit;
    Reload([&](PhysKit::D6JointDesc& desc) { desc.swing2Limit = KitSoftLimit(m_Swing2Limit, true); });
}

void CharacterJoint::SetRotationDrive(const JointDrive& drive)
{
    m_RotationDrive = drive;
    Reload([&](PhysKit::D6JointDesc& desc) { SetRotationDrives(desc, m_RotationDrive); });
}

void CharacterJoint::SetTargetRotation(const Quaternionf& rotation)
{
    PhysKit::D6Joint* live = m_KitJoint != nullptr ? m_KitJoint->isD6Joint() : nullptr;
    if (live == nullptr)
        return;
    // Here the length itself is compared, not its square. A rotation of (0, 0, 0, 2) has length 2
    // and is stored as (0, 0, 0, 1).
    const float length = Magnitude(rotation);
    m_TargetRotation = length < 1e-5f ? Quaternionf(0.0f, 0.0f, 0.0f, 1.0f) : rotation / length;
    // The inverse of the target, carried into the joint frame: the angle changes sign and the axis
    // is turned by m_FrameRotation. If that takes y onto x, a target of 30 degrees about y is
    // handed over as -30 degrees about x.
    live->setDriveOrientation(m_FrameRotation * Inverse(m_TargetRotation) * Inverse(m_FrameRotation));
}

void CharacterJoint::SetTargetAngularVelocity(const Vector3f& velocity)
{
    // Unlike the target rotation, this is kept without a kit joint too, and FillDescriptor passes
    // it on at the next Create.
    m_TargetAngularVelocity = velocity;
    if (PhysKit::D6Joint* live = m_KitJoint != nullptr ? m_KitJoint->isD6Joint() : nullptr)
        live->setDriveAngularVelocity(m_TargetAngularVelocity);
}

/*
 * Maps six motions, five limits, six drives, projection and targets onto a D6 descriptor and keeps
 * the live kit joint matched to them. Setters for settings store the value and resend the whole
 * set through ApplyD6Settings, target setters call the live joint directly, and the world-space
 * and swap switches release the joint and run Create again. Frames are worked out with the own
 * body's side first; with swapped bodies they are exchanged before they reach the kit, and
 * exchanged back for the time they are recomputed.
 */
#include "Runtime/Physics/Joints/ConfigurableJoint.h"

#include "Runtime/Core/Math/VectorFunctions.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Physics/Joints/D6JointValues.h"
#include "Runtime/Physics/Joints/JointTransfer.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Serialize/QuaternionTransfer.h"

IMPLEMENT_OBJECT_SERIALIZE(ConfigurableJoint)

template <class TransferFunction> void ConfigurableJoint::Transfer(TransferFunction& transfer)
{
    // Indexed by the Motion enum, as the next table is by Limit. Entries and enumerators must keep
    // the same order, or values end up under another field's name.
    static const char* const kMotionNames[kMotionCount] = {
        "m_XMotion", "m_YMotion", "m_ZMotion", "m_AngularXMotion", "m_AngularYMotion", "m_AngularZMotion"};
    static const char* const kLimitNames[kLimitCount] = {
        "m_LinearLimit", "m_LowAngularXLimit", "m_HighAngularXLimit", "m_AngularYLimit", "m_AngularZLimit"};
    TransferHead(transfer, kHeadAll);
    transfer.Transfer(m_SecondaryAxis, "m_SecondaryAxis", kMetaCompactStyle);
    for (int i = 0; i < kMotionCount; ++i)
        transfer.Transfer(m_Motions[i], kMotionNames[i], 0);
    for (int i = 0; i < kLimitCount; ++i)
        transfer.Transfer(m_Limits[i], kLimitNames[i], 0);
    transfer.Transfer(m_TargetPosition, "m_TargetPosition", kMetaCompactStyle);
    transfer.Transfer(m_TargetVelocity, "m_TargetVelocity", kMetaCompactStyle);
    // Named one by one, not looped like the motions and limits, because the targets and the
    // rotation mode lie between the drives in the stored order.
    transfer.Transfer(m_Drives[kXDrive], "m_XDrive", 0);
    transfer.Transfer(m_Drives[kYDrive], "m_YDrive", 0);
    transfer.Transfer(m_Drives[kZDrive], "m_ZDrive", 0);
    transfer.Transfer(m_TargetRotation, "m_TargetRotation", kMetaCompactStyle);
    transfer.Transfer(m_TargetAngularVelocity, "m_TargetAngularVelocity", kMetaCompactStyle);
    transfer.Transfer(m_RotationDriveMode, "m_RotationDriveMode", 0);
    transfer.Transfer(m_Drives[kAngularXDrive], "m_AngularXDrive", 0);
    transfer.Transfer(m_Drives[kAngularYZDrive], "m_AngularYZDrive", 0);
    transfer.Transfer(m_Drives[kSlerpDrive], "m_SlerpDrive", 0);
    transfer.Transfer(m_ProjectionMode, "m_ProjectionMode", 0);
    transfer.Transfer(m_ProjectionDistance, "m_ProjectionDistance", 0);
    transfer.Transfer(m_ProjectionAngle, "m_ProjectionAngle", 0);
    transfer.Transfer(m_ConfiguredInWorldSpace, "m_ConfiguredInWorldSpace", 0);
    transfer.Transfer(m_SwapBodies, "m_SwapBodies", 0);
    // Realigns the stream after the two bools, before the common tail.
    transfer.Align();
    TransferTail(transfer);
}

namespace
{
// A D6 descriptor's frames with the own body's side first, whichever side it is on.
class OwnSideFirst
{
public:
    // Holding one of these gives code that expects the own body on side 0 that view of a swapped
    // joint's descriptor.
    OwnSideFirst(PhysKit::JointDesc& desc, bool swapped) : m_Desc(desc), m_Swapped(swapped)
    {
        if (m_Swapped)
            SwapFrameSides(m_Desc);
    }
    ~OwnSideFirst()
    {
        // A second exchange undoes the first, so new frame values land on the sides their actors
        // have.
        if (m_Swapped)
            SwapFrameSides(m_Desc);
    }
    // A copy would exchange the sides once more on its destruction and leave them reversed.
    OwnSideFirst(const OwnSideFirst&) = delete;
    OwnSideFirst& operator=(const OwnSideFirst&) = delete;

private:
    // Held by reference, so the descriptor must outlive this object.
    PhysKit::JointDesc& m_Desc;
    // Kept from construction, so the destructor undoes exactly what the constructor did.
    bool m_Swapped;
};
} // namespace

ConfigurableJoint::ConfigurableJoint(MemoryLabel label) : Joint(label)
{
    // The motions, modes and switches have no initialisers in the class; this gives them their
    // first values.
    ResetOwnFields();
}

void ConfigurableJoint::Reset()
{
    Joint::Reset();
    ResetOwnFields();
}

void ConfigurableJoint::ResetOwnFields()
{
    for (int32_t& motion : m_Motions)
        motion = PhysKit::kD6MotionFree;
    for (SoftJointLimit& limit : m_Limits)
        limit = SoftJointLimit();
    // Spring and damper are zero, so with the force at its largest the drive starts to act as soon
    // as one of them is set.
    for (JointDrive& drive : m_Drives)
        drive = JointDrive{0, 0.0f, 0.0f, PhysKit::kMaxReal};
    m_TargetPosition = m_TargetVelocity = m_TargetAngularVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    m_TargetRotation = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    m_RotationDriveMode = 0;
    m_ProjectionMode = 0;
    // Distance and angle get usable values although the mode is 0, ready for when projection is
    // switched on.
    m_ProjectionDistance = 0.1f;
    m_ProjectionAngle = 5.0f;
    m_ConfiguredInWorldSpace = false;
    m_SwapBodies = false;
    m_SecondaryAxis = Vector3f(0.0f, 1.0f, 0.0f);
}

void ConfigurableJoint::GetWorldAnchorAndFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const
{
    axis = m_Axis;
    // Compares the squared length: an axis shorter than about 0.0032 is replaced by x.
    if (SqrMagnitude(axis) < 1e-5f)
        axis = Vector3f(1.0f, 0.0f, 0.0f);
    normal = m_SecondaryAxis;
    OrthoNormalize(axis, normal);
    const Transform& own = *GetGameObject().GetTransform();
    anchor = own.TransformPoint(m_Anchor);
    // The anchor is in the body's space either way; only the axes skip the transform. For a body
    // turned 90 degrees about z, axis (1, 0, 0) stays (1, 0, 0) here and becomes (0, 1, 0)
    // otherwise.
    if (m_ConfiguredInWorldSpace)
        return;
    axis = own.TransformDirection(axis);
    normal = own.TransformDirection(normal);
}

void ConfigurableJoint::FillDescriptor(PhysKit::D6JointDesc& desc) const
{
    // A plain cast, so the stored numbers must match the kit's own motion values.
    desc.xMotion = static_cast<PhysKit::D6Motion>(m_Motions[kMotionX]);
    desc.yMotion = static_cast<PhysKit::D6Motion>(m_Motions[kMotionY]);
    desc.zMotion = static_cast<PhysKit::D6Motion>(m_Motions[kMotionZ]);
    // The joint's axis is the frame's x, so angular x is the twist; angular y and z are the first
    // and second swing.
    desc.twistMotion = static_cast<PhysKit::D6Motion>(m_Motions[kMotionAngularX]);
    desc.swing1Motion = static_cast<PhysKit::D6Motion>(m_Motions[kMotionAngularY]);
    desc.swing2Motion = static_cast<PhysKit::D6Motion>(m_Motions[kMotionAngularZ]);
    // A distance, so it is not converted to radians; this one limit serves all three translations.
    desc.linearLimit = KitSoftLimit(m_Limits[kLinearLimit], false);
    desc.twistLimit = KitTwistLimits(m_Limits[kLowAngularXLimit], m_Limits[kHighAngularXLimit]);
    desc.swing1Limit = KitSoftLimit(m_Limits[kAngularYLimit], true);
    desc.swing2Limit = KitSoftLimit(m_Limits[kAngularZLimit], true);
    desc.xDrive = KitDrive(m_Drives[kXDrive]);
    desc.yDrive = KitDrive(m_Drives[kYDrive]);
    desc.zDrive = KitDrive(m_Drives[kZDrive]);
    desc.twistDrive = KitDrive(m_Drives[kAngularXDrive]);
    desc.swingDrive = KitDrive(m_Drives[kAngularYZDrive]);
    desc.slerpDrive = KitDrive(m_Drives[kSlerpDrive]);
    desc.projectionMode = m_ProjectionMode;
    desc.projectionDistance = m_ProjectionDistance;
    // Stored in degrees, handed over in radians: 5 becomes about 0.087.
    desc.projectionAngle = JointDegreesToRadians(m_ProjectionAngle);
    desc.flags = m_RotationDriveMode != 0 ? PhysKit::kD6SlerpDrive : 0u;
    // The targets go in as well, so reloading for some other setting keeps what the target setters
    // sent, and targets stored without a kit joint arrive at creation.
    desc.drivePosition = m_TargetPosition;
    desc.driveOrientation = m_TargetRotation;
    desc.driveLinearVelocity = m_TargetVelocity;
    desc.driveAngularVelocity = m_TargetAngularVelocity;
}

void ConfigurableJoint::Create()
{
    PhysKit::D6JointDesc desc;
    ReadSimulatingDescriptor(desc);
    FillDescriptor(desc);
    // On failure nothing is created or loaded, and an existing kit joint stays as it is.
    if (!SetupJointDescriptor(desc, m_SwapBodies ? 1 : 0))
        return;
    if (m_KitJoint != nullptr)
    {
        // Frames read from the live joint are already on their actors' sides.
        LoadKitDescriptor(*m_KitJoint, desc);
        // A joint still broken after the load is replaced by a new one made from the same
        // descriptor. Its frames came from the live joint, so this path skips the exchange below.
        if (m_KitJoint->getState() != PhysKit::kJointBroken)
            return;
        ReleaseKitJoint();
    }
    else if (m_SwapBodies)
    {
        // For a first creation the frames still have the own body on side 0, while the swapped
        // joint needs it on side 1.
        SwapFrameSides(desc);
    }
    m_KitJoint = CreateKitJoint(desc);
}

void ConfigurableJoint::ApplyFrames(int flags)
{
    if (!IsGameObjectActive() || m_KitJoint == nullptr)
        return;
    PhysKit::D6JointDesc desc;
    SaveKitDescriptor(*m_KitJoint, desc);
    {
        // The block ends before the load on purpose: the destructor has to put the sides back
        // first, or a swapped joint would get each frame on the other body.
        const OwnSideFirst ownFirst(desc, m_SwapBodies);
        CalculateLocalFrames(desc, flags);
    }
    LoadKitDescriptor(*m_KitJoint, desc);
}

void ConfigurableJoint::SetEnableCollision(bool enable)
{
    SetEnableCollisionAs<PhysKit::D6JointDesc>(enable);
}

void ConfigurableJoint::SetSecondaryAxis(const Vector3f& axis)
{
    // Stored before the frames are recomputed, as GetWorldAnchorAndFrame takes the normal from it.
    // Without an active object or a kit joint the value just waits for Create.
    m_SecondaryAxis = axis;
    ApplyFrames(kFrameAxes);
}

void ConfigurableJoint::ApplyD6Settings()
{
    // The value stays stored for a missing or broken joint and reaches the kit with the next
    // Create.
    if (m_KitJoint == nullptr || m_KitJoint->getState() == PhysKit::kJointBroken)
        return;
    PhysKit::D6JointDesc desc;
    // FillDescriptor does not write actors or frames; reading the live descriptor first is what
    // preserves them.
    SaveKitDescriptor(*m_KitJoint, desc);
    FillDescriptor(desc);
    LoadKitDescriptor(*m_KitJoint, desc);
}

void ConfigurableJoint::SetMotion(Motion motion, int32_t value)
{
    // The index must be below kMotionCount and the value one of the kit's motions; neither is
    // checked here.
    m_Motions[motion] = value;
    ApplyD6Settings();
}

void ConfigurableJoint::SetLimit(Limit limit, const SoftJointLimit& value)
{
    m_Limits[limit] = value;
    ApplyD6Settings();
}

void ConfigurableJoint::SetDrive(Drive drive, const JointDrive& value)
{
    // kAngularYZDrive sets the one swing drive that serves both swings.
    m_Drives[drive] = value;
    ApplyD6Settings();
}

void ConfigurableJoint::SetProjectionMode(int32_t mode)
{
    m_ProjectionMode = mode;
    ApplyD6Settings();
}

void ConfigurableJoint::SetProjectionDistance(float distance)
{
    m_ProjectionDistance = distance;
    ApplyD6Settings();
}

void ConfigurableJoint::SetProjectionAngle(float degrees)
{
    m_ProjectionAngle = degrees;
    ApplyD6Settings();
}

void ConfigurableJoint::SetRotationDriveMode(int32_t mode)
{
    // Only chooses which rotational drives the kit uses; the records of the twist, swing and slerp
    // drives are all kept and sent either way.
    m_RotationDriveMode = mode;
    ApplyD6Settings();
}

namespace
{
// Null both without a kit joint and for one of another kind, so the target setters need a single
// test.
PhysKit::D6Joint* LiveD6(PhysKit::Joint* joint)
{
    return joint != nullptr ? joint->isD6Joint() : nullptr;
}
} // namespace

void ConfigurableJoint::SetTargetPosition(const Vector3f& position)
{
    m_TargetPosition = position;
    if (PhysKit::D6Joint* live = LiveD6(m_KitJoint))
        live->setDrivePosition(m_TargetPosition);
}

void ConfigurableJoint::SetTargetRotation(const Quaternionf& rotation)
{
    // Goes to the kit as given, with no conversion into the joint frame such as CharacterJoint
    // makes; the caller supplies it in the form the kit expects.
    m_TargetRotation = rotation;
    if (PhysKit::D6Joint* live = LiveD6(m_KitJoint))
        live->setDriveOrientation(m_TargetRotation);
}

void ConfigurableJoint::SetTargetVelocity(const Vector3f& velocity)
{
    m_TargetVelocity = velocity;
    if (PhysKit::D6Joint* live = LiveD6(m_KitJoint))
        live->setDriveLinearVelocity(m_TargetVelocity);
}

void ConfigurableJoint::SetTargetAngularVelocity(const Vector3f& velocity)
{
    m_TargetAngularVelocity = velocity;
    if (PhysKit::D6Joint* live = LiveD6(m_KitJoint))
        live->setDriveAngularVelocity(m_TargetAngularVelocity);
}

void ConfigurableJoint::Recreate()
{
    // Released first so that Create takes its path for a new joint and does not reuse the old
    // frames. An inactive object is then left without a kit joint.
    ReleaseKitJoint();
    if (GetGameObjectOrNull() != nullptr && IsGameObjectActive())
        Create();
}

void ConfigurableJoint::SetConfiguredInWorldSpace(bool worldSpace)
{
    // ApplyD6Settings would not do here, since it leaves the frames alone and this switch changes
    // how they are computed.
    m_ConfiguredInWorldSpace = worldSpace;
    Recreate();
}

void ConfigurableJoint::SetSwapBodies(bool swap)
{
    // Swapping changes which side each body is on, which the settings reload does not touch
    // either.
    m_SwapBodies = swap;
    Recreate();
}

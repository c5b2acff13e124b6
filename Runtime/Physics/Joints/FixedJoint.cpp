/*
 * Welds bodies with a D6 kit joint whose six motions are all locked, leaving frame and collision
 * changes to the base class's templates for that descriptor type.
 */
#include "Runtime/Physics/Joints/FixedJoint.h"

#include "Runtime/Physics/Joints/JointTransfer.h"

IMPLEMENT_OBJECT_SERIALIZE(FixedJoint)

template <class TransferFunction> void FixedJoint::Transfer(TransferFunction& transfer)
{
    // Anchor and axis are not stored, as no motion is left for them to shape.
    TransferHead(transfer, kHeadConnectedBodyOnly);
    TransferTail(transfer);
}

void FixedJoint::Create()
{
    PhysKit::D6JointDesc desc;
    desc.xMotion = desc.yMotion = desc.zMotion = PhysKit::kD6MotionLocked;
    desc.swing1Motion = desc.swing2Motion = desc.twistMotion = PhysKit::kD6MotionLocked;
    ReadSimulatingDescriptor(desc);
    CreateOrLoad(desc);
}

void FixedJoint::ApplyFrames(int flags)
{
    ApplyFramesAs<PhysKit::D6JointDesc>(flags);
}

void FixedJoint::SetEnableCollision(bool enable)
{
    SetEnableCollisionAs<PhysKit::D6JointDesc>(enable);
}

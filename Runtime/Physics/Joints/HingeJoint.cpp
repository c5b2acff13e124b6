/*
 * Drives a revolute kit joint from stored limits, motor and spring, converting degrees to radians
 * on the way in and back for the angle and velocity read out. Create sends everything in one
 * descriptor; later setters store the value and, if LiveJoint finds a joint, call it directly.
 * Each of the three features has a record and a separate enable flag.
 */
#include "Runtime/Physics/Joints/HingeJoint.h"

#include <utility>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Physics/Joints/JointTransfer.h"

IMPLEMENT_OBJECT_SERIALIZE(HingeJoint)

template <class TransferFunction> void HingeJoint::Transfer(TransferFunction& transfer)
{
    TransferHead(transfer, kHeadAll);
    transfer.Transfer(m_UseSpring, "m_UseSpring", 0);
    // Each bool is followed by an alignment, so the record after it starts aligned.
    transfer.Align();
    transfer.Transfer(m_Spring, "m_Spring", 0);
    transfer.Transfer(m_UseMotor, "m_UseMotor", 0);
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor", 0);
    transfer.Transfer(m_UseLimits, "m_UseLimits", 0);
    transfer.Align();
    transfer.Transfer(m_Limits, "m_Limits", 0);
    TransferTail(transfer);
}

namespace
{
float ClampHingeLimit(float degrees)
{
    // Values out of range are reported and then clamped, so the joint is still made: 400 logs an
    // error and becomes 360.
    if (degrees < -360.0f || degrees > 360.0f)
    {
        ErrorString(
            "Joint limits for hinge joint out of bounds. Limits need to be between -360 and 360 degrees.");
        return degrees < -360.0f ? -360.0f : 360.0f;
    }
    return degrees;
}
} // namespace

PhysKit::JointLimitPairDesc HingeJoint::ConvertLimits(const JointLimits& limits)
{
    PhysKit::JointLimitPairDesc pair;
    pair.low = PhysKit::JointLimitDesc{limits.min, limits.minBounce, limits.minHardness};
    pair.high = PhysKit::JointLimitDesc{limits.max, limits.maxBounce, limits.maxHardness};
    // The clamp works in degrees and so comes before the conversion.
    pair.low.value = JointDegreesToRadians(ClampHingeLimit(pair.low.value));
    pair.high.value = JointDegreesToRadians(ClampHingeLimit(pair.high.value));
    // Compared after clamping. Bounce and hardness move with their angle: min 90 and max -45 give
    // a low end of -45 with the max's bounce and hardness.
    if (pair.low.value > pair.high.value)
        std::swap(pair.low, pair.high);
    return pair;
}

PhysKit::RevoluteJoint* HingeJoint::LiveJoint() const
{
    // Null without a kit joint or for one that is not revolute; callers then only store, or return
    // zero.
    return m_KitJoint != nullptr ? m_KitJoint->isRevoluteJoint() : nullptr;
}

PhysKit::MotorDesc HingeJoint::KitMotor() const
{
    // The target velocity is stored in degrees: 90 becomes about 1.571 radians.
    return PhysKit::MotorDesc{JointDegreesToRadians(m_Motor.targetVelocity), m_Motor.force,
                              m_Motor.freeSpin != 0};
}

void HingeJoint::Create()
{
    PhysKit::RevoluteJointDesc desc;
    ReadSimulatingDescriptor(desc);
    desc.motor = KitMotor();
    desc.limit = ConvertLimits(m_Limits);
    desc.spring =
        PhysKit::SpringDesc{m_Spring.spring, m_Spring.damper, JointDegreesToRadians(m_Spring.targetPosition)};
    // The records above are filled even for features that are off, so switching one on later takes
    // only its flag bit.
    desc.flags = (m_UseLimits ? PhysKit::kRevoluteLimitEnabled : 0u) |
                 (m_UseMotor ? PhysKit::kRevoluteMotorEnabled : 0u) |
                 (m_UseSpring ? PhysKit::kRevoluteSpringEnabled : 0u);
    CreateOrLoad(desc);
}

void HingeJoint::ApplyFrames(int flags)
{
    ApplyFramesAs<PhysKit::RevoluteJointDesc>(flags);
}

void HingeJoint::SetEnableCollision(bool enable)
{
    SetEnableCollisionAs<PhysKit::RevoluteJointDesc>(enable);
}

void HingeJoint::SetLimits(const JointLimits& limits)
{
    m_Limits = limits;
    if (PhysKit::RevoluteJoint* live = LiveJoint())
    {
        // ConvertLimits runs on the way to the kit; m_Limits keeps the values as given, unclamped
        // and in their given order.
        live->setLimits(ConvertLimits(m_Limits));
        live->setMotor(KitMotor());
    }
}

void HingeJoint::SetMotor(const JointMotor& motor)
{
    m_Motor = motor;
    if (PhysKit::RevoluteJoint* live = LiveJoint())
        live->setMotor(KitMotor());
}

void HingeJoint::SetSpring(const JointSpring& spring)
{
    m_Spring = spring;
    if (PhysKit::RevoluteJoint* live = LiveJoint())
        live->setSpring(PhysKit::SpringDesc{m_Spring.spring, m_Spring.damper,
                                            JointDegreesToRadians(m_Spring.targetPosition)});
}

void HingeJoint::SetFlagBit(uint32_t bit, bool on)
{
    if (PhysKit::RevoluteJoint* live = LiveJoint())
    {
        // The live flags are read first so that the other two features keep their state. Without a
        // live joint nothing happens here, and Create builds the flags from the m_Use fields.
        const uint32_t flags = live->getFlags();
        live->setFlags(on ? (flags | bit) : (flags & ~bit));
    }
}

void HingeJoint::SetUseLimits(bool use)
{
    m_UseLimits = use;
    SetFlagBit(PhysKit::kRevoluteLimitEnabled, use);
}

void HingeJoint::SetUseMotor(bool use)
{
    m_UseMotor = use;
    SetFlagBit(PhysKit::kRevoluteMotorEnabled, use);
}

void HingeJoint::SetUseSpring(bool use)
{
    m_UseSpring = use;
    SetFlagBit(PhysKit::kRevoluteSpringEnabled, use);
}

float HingeJoint::GetAngle() const
{
    const PhysKit::RevoluteJoint* live = LiveJoint();
    // Zero also stands for no live joint, so a caller can't tell that from a hinge at angle zero.
    return live != nullptr ? JointRadiansToDegrees(live->getAngle()) : 0.0f;
}

float HingeJoint::GetVelocity() const
{
    const PhysKit::RevoluteJoint* live = LiveJoint();
    // Converted from radians like the angle, with the same zero when no joint is live.
    return live != nullptr ? JointRadiansToDegrees(live->getVelocity()) : 0.0f;
}

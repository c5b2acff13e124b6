/*
 * Converts stored limits and drives, with angles in degrees, into the kit's records in radians,
 * and exchanges the two sides of a descriptor's frames.
 */
#include "Runtime/Physics/Joints/D6JointValues.h"

#include <utility>

#include "Runtime/Physics/Joints/Joint.h"

PhysKit::SoftJointLimitDesc KitSoftLimit(const SoftJointLimit& limit, bool angular)
{
    return PhysKit::SoftJointLimitDesc{angular ? JointDegreesToRadians(limit.limit) : limit.limit,
                                       limit.bounciness, limit.spring, limit.damper};
}

PhysKit::SoftJointLimitPairDesc KitTwistLimits(const SoftJointLimit& low, const SoftJointLimit& high)
{
    PhysKit::SoftJointLimitPairDesc pair{KitSoftLimit(low, true), KitSoftLimit(high, true)};
    // Whole records are exchanged, so bounciness, spring and damper stay with their angle: low 30
    // and high -10 become -10 to 30.
    if (pair.high.value < pair.low.value)
        std::swap(pair.low, pair.high);
    return pair;
}

PhysKit::JointDriveDesc KitDrive(const JointDrive& drive)
{
    return PhysKit::JointDriveDesc{static_cast<uint32_t>(drive.mode), drive.positionSpring,
                                   drive.positionDamper, drive.maximumForce};
}

void SwapFrameSides(PhysKit::JointDesc& desc)
{
    // The actors are left alone; only normal, axis and anchor change sides.
    std::swap(desc.localNormal[0], desc.localNormal[1]);
    std::swap(desc.localAxis[0], desc.localAxis[1]);
    std::swap(desc.localAnchor[0], desc.localAnchor[1]);
}

#pragma once

// The six-degree joints' records as the kit takes them (CharacterJoint, ConfigurableJoint).

#include "Runtime/Physics/Joints/JointValues.h"
#include "Runtime/Physics/PhysKit.h"

// A limit as the kit's soft limit: an angular one in radians.
PhysKit::SoftJointLimitDesc KitSoftLimit(const SoftJointLimit& limit, bool angular);
// The twist pair (radians), exchanged when high is below low.
PhysKit::SoftJointLimitPairDesc KitTwistLimits(const SoftJointLimit& low, const SoftJointLimit& high);
PhysKit::JointDriveDesc KitDrive(const JointDrive& drive);
// Side 0 and side 1 of the frames exchanged (a joint with its bodies swapped).
void SwapFrameSides(PhysKit::JointDesc& desc);

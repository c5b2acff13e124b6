#include "Runtime/Physics2D/Physics2DPendingCalls.h"

#include "Runtime/Physics2D/Joints/Joint2D.h"

void RecreateJoint(Joint2D& joint)
{
    joint.RecreateJoint();
}

void DestroyJoint(Joint2D& joint, bool keepState)
{
    joint.DestroyJoint(keepState);
}

void OnJointBodyMassChanged(Joint2D& joint)
{
    joint.OnBodyMassChanged();
}

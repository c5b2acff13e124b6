/*
 * Forwards each free function to the matching Joint2D method, through GetJointOwner for a whole
 * world.
 */
#include "Runtime/Physics2D/Physics2DPendingCalls.h"

#include "Runtime/Physics2D/Box2DAdapter.h"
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

void ForgetWorldJoints(b2World& world)
{
    for (b2Joint* joint = world.GetJointList(); joint != nullptr; joint = joint->GetNext())
    {
        // GetNext is read after ForgetJoint, so that call must leave the b2Joint alive.
        if (Joint2D* owner = GetJointOwner(joint))
            owner->ForgetJoint();
    }
}

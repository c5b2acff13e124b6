// The body's side of root motion: the animator's "OnAnimatorMoveBuiltin" record moves a
// kinematic body to the new pose and gives a dynamic one the velocity that gets it there,
// keeping as much of its own vertical velocity (and of gravity) as the gravity weight says.

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Player/TimeManager.h"

void Rigidbody::OnAnimatorMoveBuiltin(AnimatorMoveRecord& record)
{
    if (m_Actor == nullptr || record.handled != 0)
        return;
    if (m_Actor->readBodyFlag(PhysKit::kBodyKinematic))
    {
        SetPosition(m_Actor->getGlobalPosition() + record.deltaPosition);
        SetRotation(record.rotation);
    }
    else
    {
        const float w = record.gravityWeight;
        const Quaternionf orientation = m_Actor->getGlobalOrientation();
        const Quaternionf inverse = Inverse(orientation);
        const Vector3f local =
            RotateVectorByQuat(inverse, record.deltaPosition * GetTimeManager().GetInvDeltaTime());
        const Vector3f velocity = RotateVectorByQuat(inverse, m_Actor->getLinearVelocity());
        if (!m_Actor->readBodyFlag(PhysKit::kBodyDisableGravity))
        {
            const PhysicsManager* manager = GetPhysicsManager();
            const Vector3f gravity =
                manager != nullptr ? manager->GetGravity() : Vector3f(0.0f, -9.81f, 0.0f);
            m_Actor->addForce(gravity * -(1.0f - w), PhysKit::kForceModeForce, true);
        }
        const Vector3f moved(local.x, w * velocity.y + (1.0f - w) * local.y, local.z);
        m_Actor->setLinearVelocity(RotateVectorByQuat(orientation, moved));
        MoveRotation(record.rotation);
    }
    record.handled = 1;
}

/*
 * Builds a ray probe as a thin capsule and keeps its height and pose in step with the stored
 * centre, length and transform. Create is where the radius and the first height are set; later
 * changes touch the live shape only, through ScaleChanged for the height and SyncStaticPose for
 * the pose. Without a live shape the setters just store their values, which the next Create reads.
 */
#include "Runtime/Physics/RaycastCollider.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Serialize/VectorTransfer.h"

namespace
{
constexpr float kRayRadius = 1e-5f;
constexpr float kTriggerRayRadius = 0.05f;
// Keeps the capsule's height above zero when the length or the scale is 0.
constexpr float kShortestRay = 1e-5f;
// The kit's capsule lies along Y; half a turn about X points it down the ray.
const Quaternionf kHalfTurnAboutX(1.0f, 0.0f, 0.0f, -4.371139e-8f);
} // namespace

IMPLEMENT_OBJECT_SERIALIZE(RaycastCollider)

template <class TransferFunction> void RaycastCollider::Transfer(TransferFunction& transfer)
{
    Collider::Transfer(transfer);
    transfer.SetVersion(1);
    transfer.Transfer(m_Center, "m_Center", 2048);
    transfer.Transfer(m_Length, "m_Length", 2048);
}

void RaycastCollider::Reset()
{
    Collider::Reset();
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
    m_Length = 1.0f;
}

void RaycastCollider::ResetWithScripts()
{
    Collider::ResetWithScripts();
    GameObject* gameObject = GetGameObjectOrNull();
    AABB bounds;
    if (gameObject != nullptr && GetColliderFittingBounds(*gameObject, bounds))
    {
        // The extent is half the height: bounds 2 high give a length of 1, so the ray runs from
        // the middle to the bottom.
        SetLength(bounds.m_Extent.y);
        SetCenter(bounds.m_Center);
    }
    else
    {
        SetLength(1.0f);
        SetCenter(Vector3f(0.0f, 0.0f, 0.0f));
    }
}

void RaycastCollider::PostLoad(int32_t mode)
{
    if (m_Shape != nullptr)
    {
        // A live shape takes the loaded length and centre before the base class goes on.
        m_Shape->setHeight(GetGlobalLength());
        SyncStaticPose();
    }
    Collider::PostLoad(mode);
}

float RaycastCollider::GetGlobalLength() const
{
    const Transform* transform = GetTransformOrNull();
    const float scaleY = transform != nullptr ? transform->GetWorldScale().y : 1.0f;
    // Mirrored scale still gives a positive height: length 2 at scale y -3 gives 6.
    return std::max(kShortestRay, std::fabs(m_Length * scaleY));
}

void RaycastCollider::SetLength(float length)
{
    if (length == m_Length)
        return;
    m_Length = length;
    ScaleChanged();
}

void RaycastCollider::SetCenter(const Vector3f& center)
{
    if (center == m_Center)
        return;
    m_Center = center;
    // No scale bit, so only the pose is renewed and the height stays.
    TransformChanged(kPositionChanged | kRotationChanged);
}

void RaycastCollider::SyncStaticPose()
{
    // The capsule's middle: half the length below the start.
    SetGlobalPoseWithCenter(Vector3f(m_Center.x, m_Center.y - m_Length * 0.5f, m_Center.z), kHalfTurnAboutX);
}

void RaycastCollider::TransformChanged(int32_t mask)
{
    if (m_Shape == nullptr)
        return;
    SyncStaticPose();
    if ((mask & kScaleChanged) != 0)
        ScaleChanged();
}

void RaycastCollider::ScaleChanged()
{
    if (m_Shape != nullptr)
        m_Shape->setHeight(GetGlobalLength());
}

void RaycastCollider::Create()
{
    Cleanup();
    PhysKit::ShapeDesc desc;
    desc.type = PhysKit::kShapeCapsule;
    // The radius is chosen only here, so a change of m_IsTrigger shows after a rebuild.
    const float radius = m_IsTrigger ? kTriggerRayRadius : kRayRadius;
    desc.dimensions = Vector3f(radius, 0.0f, 0.0f);
    desc.height = GetGlobalLength();
    BuildShape(desc, true);
}

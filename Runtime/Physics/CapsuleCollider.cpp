/*
 * Maps a capsule stored as radius, total height, axis index and local centre onto a physics shape
 * measured in world units. The physics side takes a radius plus the length of the straight middle
 * section, so stored sizes pass through one scaling routine before they reach the shape, the
 * bounds or the CCD mesh. Setters store the field first and then touch the shape only if one
 * exists, which lets values be set before creation. The axis is handled purely as an extra
 * rotation of a capsule built along local Y.
 */
#include "Runtime/Physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Serialize/VectorTransfer.h"

namespace
{
// Floor for the scaled radius and straight length, so zero scale or a squat capsule still yields
// positive dimensions.
constexpr float kSmallestCapsuleDimension = 1e-5f;

bool IsFinitePoint(const Vector3f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

IMPLEMENT_OBJECT_SERIALIZE(CapsuleCollider)

template <class TransferFunction> void CapsuleCollider::Transfer(TransferFunction& transfer)
{
    Collider::Transfer(transfer);
    transfer.SetVersion(1);
    transfer.Transfer(m_Radius, "m_Radius", 2048);
    transfer.Transfer(m_Height, "m_Height", 2048);
    transfer.Transfer(m_Direction, "m_Direction", 0);
    transfer.Transfer(m_Center, "m_Center", 0);
}

// With these defaults the straight section is 1 - 2 * 0.5 = 0 at unit scale, which clamps to the
// floor, so a fresh capsule is practically a sphere.
void CapsuleCollider::Reset()
{
    Collider::Reset();
    m_Radius = 0.5f;
    m_Height = 1.0f;
    m_Direction = 1;
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
}

void CapsuleCollider::ResetWithScripts()
{
    Collider::ResetWithScripts();
    GameObject* gameObject = GetGameObjectOrNull();
    if (gameObject == nullptr)
        return;
    AABB bounds;
    if (GetColliderFittingBounds(*gameObject, bounds))
    {
        // Bounds store half sizes: extents (0.5, 1, 0.3) give radius 0.5, the wider horizontal
        // side, and height 2.
        SetRadius(std::max(bounds.m_Extent.x, bounds.m_Extent.z));
        SetHeight(bounds.m_Extent.y * 2.0f);
        SetCenter(bounds.m_Center);
    }
    else
    {
        SetRadius(0.5f);
        SetHeight(1.0f);
        SetCenter(Vector3f(0.0f, 0.0f, 0.0f));
    }
}

void CapsuleCollider::PostLoad(int32_t mode)
{
    // Loading writes the fields directly, so an existing shape still has its former size; running
    // the setters on the fields' own values pushes them across.
    if (m_Shape != nullptr)
    {
        SetRadius(m_Radius);
        SetHeight(m_Height);
        MoveShapeToCenter();
    }
    Collider::PostLoad(mode);
}

void CapsuleCollider::ScaledCapsuleSize(float radius, float height, const Vector3f& scale, float& kitRadius,
                                        float& kitHeight)
{
    const float k = std::max(std::fabs(scale.x), std::fabs(scale.z));
    kitRadius = std::max(kSmallestCapsuleDimension, radius * k);
    kitHeight =
        std::max(kSmallestCapsuleDimension,
                 std::max(kSmallestCapsuleDimension, std::fabs(height * scale.y)) - 2.0f * radius * k);
}

void CapsuleCollider::GetGlobalRadiusAndHeight(float& radius, float& height) const
{
    const Transform* transform = GetTransformOrNull();
    const Vector3f s = transform != nullptr ? transform->GetWorldScale() : Vector3f(1.0f, 1.0f, 1.0f);
    ScaledCapsuleSize(m_Radius, m_Height, s, radius, height);
}

// Turns local Y onto the chosen axis: 0 is a quarter turn about Z, 2 a quarter turn about X. Any
// other value gets a half turn about X, which leaves the capsule along Y because its ends are
// interchangeable.
Quaternionf CapsuleCollider::DirectionRotation(int32_t direction)
{
    constexpr float kHalfRoot = 0.70710677f;
    switch (direction)
    {
    case 0:
        return Quaternionf(0.0f, 0.0f, kHalfRoot, kHalfRoot);
    case 2:
        return Quaternionf(kHalfRoot, 0.0f, 0.0f, kHalfRoot);
    default:
        return Quaternionf(1.0f, 0.0f, 0.0f, -4.371139e-8f);
    }
}

AABB CapsuleCollider::GetBounds() const
{
    const Transform* transform = GetTransformOrNull();
    if (m_Shape == nullptr || transform == nullptr)
        return Collider::GetBounds();
    float r, h;
    GetGlobalRadiusAndHeight(r, h);
    const Vector3f position = transform->TransformPoint(m_Center);
    const Quaternionf rotation = transform->GetRotation() * DirectionRotation(m_Direction);
    // The end points are the cap centres, so boxing them and growing by the radius encloses the
    // capsule at any rotation. Upright with r 0.5 and h 1, the extents are (0.5, 1, 0.5).
    const Vector3f top = position + RotateVectorByQuat(rotation, Vector3f(0.0f, h * 0.5f, 0.0f));
    const Vector3f bottom = position + RotateVectorByQuat(rotation, Vector3f(0.0f, -h * 0.5f, 0.0f));
    const Vector3f minimum(std::min(top.x, bottom.x), std::min(top.y, bottom.y), std::min(top.z, bottom.z));
    const Vector3f maximum(std::max(top.x, bottom.x), std::max(top.y, bottom.y), std::max(top.z, bottom.z));
    return AABB((minimum + maximum) * 0.5f, (maximum - minimum) * 0.5f + Vector3f(r, r, r));
}

void CapsuleCollider::SetRadius(float radius)
{
    m_Radius = radius;
    if (m_Shape == nullptr)
        return;
    float r, h;
    GetGlobalRadiusAndHeight(r, h);
    m_Shape->setRadius(r);
    ShapeDimensionsChanged();
}

void CapsuleCollider::SetHeight(float height)
{
    m_Height = height;
    if (m_Shape == nullptr)
        return;
    float r, h;
    GetGlobalRadiusAndHeight(r, h);
    m_Shape->setHeight(h);
    ShapeDimensionsChanged();
}

void CapsuleCollider::SetDirection(int32_t direction)
{
    if (direction == m_Direction)
        return;
    m_Direction = direction;
    TransformChanged(kColliderGeometryChanged);
}

void CapsuleCollider::SyncStaticPose()
{
    const Transform* transform = GetTransformOrNull();
    if (m_Shape == nullptr || transform == nullptr)
        return;
    const Vector3f position = transform->TransformPoint(m_Center);
    // A NaN or infinite position leaves the actor at its previous pose, with neither position nor
    // orientation written.
    if (!IsFinitePoint(position))
    {
        ErrorString(kInvalidPoseError);
        return;
    }
    PhysKit::Actor& actor = m_Shape->getActor();
    actor.setGlobalPosition(position);
    actor.setGlobalOrientation(transform->GetRotation() * DirectionRotation(m_Direction));
}

void CapsuleCollider::Create()
{
    Cleanup();
    PhysKit::ShapeDesc desc;
    desc.type = PhysKit::kShapeCapsule;
    float r, h;
    GetGlobalRadiusAndHeight(r, h);
    desc.dimensions = Vector3f(r, 0.0f, 0.0f);
    desc.height = h;
    BuildShape(desc, true);
}

void CapsuleCollider::ScaleChanged()
{
    if (m_Shape == nullptr)
        return;
    float r, h;
    GetGlobalRadiusAndHeight(r, h);
    // Both sizes depend on scale, and the straight length also depends on the radius, so they are
    // pushed together.
    m_Shape->setRadius(r);
    m_Shape->setHeight(h);
    UpdateCCDSkeleton();
}

PhysKit::CCDSkeleton* CapsuleCollider::CreateCCDSkeleton(float scale)
{
    float r, h;
    GetGlobalRadiusAndHeight(r, h);
    const float R = scale * r, H = scale * h;
    const Vector3f points[10] = {{0, -(R + H), 0}, {-R, -H, 0}, {0, -H, -R}, {R, -H, 0}, {0, -H, R},
                                 {-R, H, 0},       {0, H, -R},  {R, H, 0},   {0, H, R},  {0, R + H, 0}};
    // Vertex 0 is the bottom tip, 1-4 the lower ring, 5-8 the upper ring and 9 the top tip. Four
    // triangles per tip and eight around the side make 16; reordering the points breaks these
    // indices.
    static constexpr uint32_t kTriangles[48] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 1, 5, 6, 1,
                                                6, 2, 2, 6, 7, 2, 7, 3, 3, 7, 8, 3, 8, 4, 4, 8,
                                                5, 4, 5, 1, 9, 6, 5, 9, 7, 6, 9, 8, 7, 9, 5, 8};
    return MakeCCDSkeleton(points, 10, kTriangles, 16);
}

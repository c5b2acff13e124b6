/*
 * Keeps one sphere shape in step with a stored radius and local centre. Create describes the shape
 * once, and later radius or scale changes resize it in place rather than building it again.
 * GetGlobalRadius supplies the scaled radius to the shape, the bounds and the CCD skeleton, so the
 * three agree.
 */
#include "Runtime/Physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Serialize/VectorTransfer.h"

namespace
{
constexpr float kSmallestSphereRadius = 1e-5f;
}

IMPLEMENT_OBJECT_SERIALIZE(SphereCollider)

template <class TransferFunction> void SphereCollider::Transfer(TransferFunction& transfer)
{
    Collider::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Radius, "m_Radius", 2048);
    transfer.Transfer(m_Center, "m_Center", 0);
}

void SphereCollider::Reset()
{
    Collider::Reset();
    m_Radius = 0.5f;
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
}

void SphereCollider::ResetWithScripts()
{
    Collider::ResetWithScripts();
    GameObject* gameObject = GetGameObjectOrNull();
    if (gameObject == nullptr)
        return;
    AABB bounds;
    if (GetColliderFittingBounds(*gameObject, bounds))
    {
        // The extents are half sizes: (1, 2, 0.5) gives radius 2, which reaches the farthest faces
        // but not the box's corners.
        SetRadius(std::max(bounds.m_Extent.x, std::max(bounds.m_Extent.y, bounds.m_Extent.z)));
        SetCenter(bounds.m_Center);
    }
    else
    {
        SetRadius(0.5f);
        SetCenter(Vector3f(0.0f, 0.0f, 0.0f));
    }
}

void SphereCollider::PostLoad(int32_t mode)
{
    // Values loaded over a live shape must be pushed into it here, since only Create reads them
    // otherwise.
    if (m_Shape != nullptr)
    {
        SetRadius(m_Radius);
        MoveShapeToCenter();
    }
    Collider::PostLoad(mode);
}

float SphereCollider::GetGlobalRadius() const
{
    const Transform* transform = GetTransformOrNull();
    const Vector3f s = transform != nullptr ? transform->GetWorldScale() : Vector3f(1.0f, 1.0f, 1.0f);
    const float largest = std::max(std::fabs(s.x), std::max(std::fabs(s.y), std::fabs(s.z)));
    // Radius 0.5 under scale (1, -3, 2) gives 1.5. A zero scale or a NaN radius ends at the floor,
    // so the shape keeps a positive radius.
    return std::max(kSmallestSphereRadius, std::fabs(m_Radius * largest));
}

AABB SphereCollider::GetBounds() const
{
    const Transform* transform = GetTransformOrNull();
    if (m_Shape == nullptr || transform == nullptr)
        return Collider::GetBounds();
    const float r = GetGlobalRadius();
    return AABB(transform->TransformPoint(m_Center), Vector3f(r, r, r));
}

void SphereCollider::SetRadius(float radius)
{
    // Stored even without a shape, so that a later Create picks it up.
    m_Radius = radius;
    if (m_Shape == nullptr)
        return;
    m_Shape->setRadius(GetGlobalRadius());
    ShapeDimensionsChanged();
}

void SphereCollider::Create()
{
    Cleanup();
    PhysKit::ShapeDesc desc;
    desc.type = PhysKit::kShapeSphere;
    desc.dimensions = Vector3f(GetGlobalRadius(), 0.0f, 0.0f);
    BuildShape(desc, true);
}

void SphereCollider::ScaleChanged()
{
    if (m_Shape == nullptr)
        return;
    m_Shape->setRadius(GetGlobalRadius());
    UpdateCCDSkeleton();
}

PhysKit::CCDSkeleton* SphereCollider::CreateCCDSkeleton(float scale)
{
    const float a = GetGlobalRadius() * scale;
    // An octahedron with its corners at distance a: 0 is the bottom, 1 to 4 the ring, 5 the top.
    const Vector3f points[6] = {{0, -a, 0}, {-a, 0, 0}, {0, 0, -a}, {a, 0, 0}, {0, 0, a}, {0, a, 0}};
    static constexpr uint32_t kTriangles[24] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1,
                                                5, 2, 1, 5, 3, 2, 5, 4, 3, 5, 1, 4};
    return MakeCCDSkeleton(points, 6, kTriangles, 8);
}

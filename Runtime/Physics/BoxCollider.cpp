/*
 * Keeps a physics box in step with a size stored as full edge lengths. GetGlobalExtents turns that
 * size and the world scale into half extents, and creation, resizing, rescaling and loading all
 * take their dimensions from it. While no shape exists, a new size is only stored, and Create
 * reads it later.
 */
#include "Runtime/Physics/BoxCollider.h"

#include <cmath>

#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Serialize/VectorTransfer.h"

IMPLEMENT_OBJECT_SERIALIZE(BoxCollider)

template <class TransferFunction> void BoxCollider::Transfer(TransferFunction& transfer)
{
    Collider::Transfer(transfer);
    transfer.SetVersion(2);
    // Size before centre.
    transfer.Transfer(m_Size, "m_Size", 2048);
    transfer.Transfer(m_Center, "m_Center", 0);
}

void BoxCollider::Reset()
{
    Collider::Reset();
    // Written straight to the members, whereas ResetWithScripts uses the setters and so reaches a
    // live shape.
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
    m_Size = Vector3f(1.0f, 1.0f, 1.0f);
}

void BoxCollider::ResetWithScripts()
{
    Collider::ResetWithScripts();
    GameObject* gameObject = GetGameObjectOrNull();
    if (gameObject == nullptr)
        return;
    AABB bounds;
    if (GetColliderFittingBounds(*gameObject, bounds))
    {
        // Extents are half lengths: (1, 2, 0.5) gives a size of (2, 4, 1).
        SetSize(bounds.m_Extent * 2.0f);
        SetCenter(bounds.m_Center);
    }
    else
    {
        SetSize(Vector3f(1.0f, 1.0f, 1.0f));
        SetCenter(Vector3f(0.0f, 0.0f, 0.0f));
    }
}

void BoxCollider::PostLoad(int32_t mode)
{
    // Values written straight into the members (loading, cloning) reach a live shape.
    if (m_Shape != nullptr)
    {
        m_Shape->setDimensions(GetGlobalExtents());
        ShapeDimensionsChanged();
        MoveShapeToCenter();
    }
    Collider::PostLoad(mode);
}

Vector3f BoxCollider::GetGlobalExtents() const
{
    const Transform* transform = GetTransformOrNull();
    const Vector3f scale = transform != nullptr ? transform->GetWorldScale() : Vector3f(1.0f, 1.0f, 1.0f);
    // The absolute value keeps a mirrored scale from giving negative extents: size 2 with scale -3
    // gives 3.
    return Vector3f(std::fabs(m_Size.x * scale.x * 0.5f), std::fabs(m_Size.y * scale.y * 0.5f),
                    std::fabs(m_Size.z * scale.z * 0.5f));
}

void BoxCollider::SetSize(const Vector3f& size)
{
    if (size == m_Size)
        return;
    m_Size = size;
    if (m_Shape == nullptr)
        return;
    m_Shape->setDimensions(GetGlobalExtents());
    ShapeDimensionsChanged();
}

void BoxCollider::Create()
{
    Cleanup();
    PhysKit::ShapeDesc desc;
    desc.type = PhysKit::kShapeBox;
    desc.dimensions = GetGlobalExtents();
    BuildShape(desc, true);
}

void BoxCollider::ScaleChanged()
{
    if (m_Shape == nullptr)
        return;
    m_Shape->setDimensions(GetGlobalExtents());
    UpdateCCDSkeleton();
}

PhysKit::CCDSkeleton* BoxCollider::CreateCCDSkeleton(float scale)
{
    const Vector3f e = GetGlobalExtents() * scale;
    const float a = e.x, b = e.y, c = e.z;
    // The index encodes the corner: bit 2 is -x, bit 1 is +y, bit 0 is +z, so 5 is (-a, -b, c).
    const Vector3f points[8] = {{a, -b, -c},  {a, -b, c},  {a, b, -c},  {a, b, c},
                                {-a, -b, -c}, {-a, -b, c}, {-a, b, -c}, {-a, b, c}};
    // Two triangles per face, all wound alike; 0, 1, 3 and 0, 3, 2 form the +x face.
    static constexpr uint32_t kTriangles[36] = {0, 1, 3, 0, 3, 2, 3, 7, 6, 3, 6, 2, 1, 5, 7, 1, 7, 3,
                                                4, 6, 7, 4, 7, 5, 1, 0, 4, 5, 1, 4, 4, 0, 2, 4, 2, 6};
    return MakeCCDSkeleton(points, 8, kTriangles, 12);
}

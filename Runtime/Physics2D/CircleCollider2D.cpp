/*
 * Holds a circle as a local radius and centre and builds it as a single Box2D circle fixture. The
 * centre goes through the shape-to-body matrix while the radius takes only the transform's scale,
 * so the two are computed apart and checked together before Box2D sees them. The setters store a
 * new value first and then have the base class rebuild.
 */
#include "Runtime/Physics2D/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"

namespace
{
constexpr float kMinRadius = 0.0001f;
constexpr float kMaxRadius = 1000000.0f;

float ClampRadius(float radius)
{
    // A NaN radius takes the floor.
    return std::isnan(radius) ? kMinRadius : std::clamp(radius, kMinRadius, kMaxRadius);
}
} // namespace

IMPLEMENT_OBJECT_SERIALIZE(CircleCollider2D)

template <class TransferFunction> void CircleCollider2D::Transfer(TransferFunction& transfer)
{
    Collider2D::Transfer(transfer);
    TRANSFER(m_Radius);
    TRANSFER(m_Center);
}

void CircleCollider2D::Reset()
{
    Collider2D::Reset();
    m_Radius = 0.5f;
    m_Center = Vector2f(0.0f, 0.0f);
}

void CircleCollider2D::ResetWithScripts()
{
    GameObject* gameObject = GetGameObjectOrNull();
    AABB bounds;
    if (gameObject == nullptr || !GetCollider2DFittingBounds(*gameObject, bounds))
    {
        m_Radius = 0.5f;
        m_Center = Vector2f(0.0f, 0.0f);
        return;
    }
    const Vector3f& center = bounds.m_Center;
    const Vector3f& extent = bounds.m_Extent;
    // The larger half extent makes the circle span the longer side: extents (2, 0.5) give radius
    // 2.
    m_Radius = ClampRadius(std::max(extent.x, extent.y));
    m_Center = Vector2f(center.x, center.y);
}

void CircleCollider2D::CheckConsistency()
{
    Collider2D::CheckConsistency();
    m_Radius = ClampRadius(m_Radius);
    if (!std::isfinite(m_Center.x) || !std::isfinite(m_Center.y))
        m_Center = Vector2f(0.0f, 0.0f);
}

void CircleCollider2D::SetRadius(float radius)
{
    // NaN never equals the stored radius, so it goes on to the clamp; a radius is adjusted, never
    // refused as a centre can be.
    if (radius == m_Radius)
        return;
    m_Radius = ClampRadius(radius);
    // Without fixtures the next build picks the value up.
    if (GetShapeCount() > 0)
        RecreateShapes(true, nullptr);
}

void CircleCollider2D::SetCenter(const Vector2f& center)
{
    if (center == m_Center || !AcceptValue("centre", center))
        return;
    m_Center = center;
    RecreateShapes(true, nullptr);
}

void CircleCollider2D::CreateShapes(Rigidbody2D* ignoredBody)
{
    if (!IsGameObjectActive())
        return;
    Matrix4x4f m;
    b2Body* body = FindAttachedBody(ignoredBody, m);
    const b2Vec2 center(m.Get(0, 0) * m_Center.x + m.Get(0, 1) * m_Center.y + m.Get(0, 3),
                        m.Get(1, 0) * m_Center.x + m.Get(1, 1) * m_Center.y + m.Get(1, 3));
    const Vector3f scale = GetGameObject().GetTransform()->GetWorldScale();
    // Absolute values keep a mirrored transform from giving a negative radius: 0.5 under scale
    // (-2, 3) becomes 1.5.
    const float scaled = m_Radius * std::fmax(std::fabs(scale.x), std::fabs(scale.y));
    // A scale or centre that is not finite would reach Box2D's broad phase as NaN bounds.
    if (!std::isfinite(scaled) || !std::isfinite(center.x) || !std::isfinite(center.y))
    {
        SetErrorState(kColliderErrorNoShapes);
        return;
    }
    b2CircleShape shape;
    // Clamped again because scale can undo the first clamp: a zero scale gives radius 0, which
    // becomes 0.0001.
    shape.m_radius = ClampRadius(scaled);
    shape.m_p = center;
    b2FixtureDef def;
    def.shape = &shape;
    CreateFixtures(def, body, nullptr, 0);
}

/*
 * Keeps a box's size and centre in local units and turns them into one four-cornered Box2D polygon
 * on whichever body carries the collider. A setter stores its new value and then calls the base
 * class's RecreateShapes, which tears the old fixture down before CreateShapes builds the next.
 * CreateShapes must ask FindAttachedBody first, since that call supplies both the body and the
 * matrix the corners are carried through.
 */
#include "Runtime/Physics2D/BoxCollider2D.h"

#include <cmath>

#include "Runtime/Core/Objects/Scene/GameObject.h"

namespace
{
constexpr float kMinSize = 0.0001f;

bool IsFinite(const Vector2f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// The z column is left out because a collider's points have z = 0; the fourth column adds the
// offset.
b2Vec2 Carry(const Matrix4x4f& m, float x, float y)
{
    return b2Vec2(m.Get(0, 0) * x + m.Get(0, 1) * y + m.Get(0, 3),
                  m.Get(1, 0) * x + m.Get(1, 1) * y + m.Get(1, 3));
}
} // namespace

IMPLEMENT_OBJECT_SERIALIZE(BoxCollider2D)

template <class TransferFunction> void BoxCollider2D::Transfer(TransferFunction& transfer)
{
    Collider2D::Transfer(transfer);
    TRANSFER(m_Size);
    TRANSFER(m_Center);
}

void BoxCollider2D::Reset()
{
    Collider2D::Reset();
    m_Size = Vector2f(1.0f, 1.0f);
    m_Center = Vector2f(0.0f, 0.0f);
}

void BoxCollider2D::ResetWithScripts()
{
    GameObject* gameObject = GetGameObjectOrNull();
    AABB bounds;
    if (gameObject == nullptr || !GetCollider2DFittingBounds(*gameObject, bounds))
    {
        m_Size = Vector2f(1.0f, 1.0f);
        m_Center = Vector2f(0.0f, 0.0f);
        return;
    }
    const Vector3f& center = bounds.m_Center;
    const Vector3f& extent = bounds.m_Extent;
    // Extents are half sizes, so an extent of (1.5, 0.5) gives a 3 by 1 box.
    m_Size = Vector2f(2.0f * extent.x, 2.0f * extent.y);
    m_Center = Vector2f(center.x, center.y);
}

void BoxCollider2D::CheckConsistency()
{
    Collider2D::CheckConsistency();
    if (!IsFinite(m_Size))
        m_Size = Vector2f(1.0f, 1.0f);
    m_Size.x = std::fmax(m_Size.x, kMinSize);
    m_Size.y = std::fmax(m_Size.y, kMinSize);
    if (!IsFinite(m_Center))
        m_Center = Vector2f(0.0f, 0.0f);
}

void BoxCollider2D::SetSize(const Vector2f& size)
{
    if (size == m_Size || !AcceptValue("size", size))
        return;
    // fmax also turns a NaN component into the floor.
    m_Size = Vector2f(std::fmax(size.x, kMinSize), std::fmax(size.y, kMinSize));
    RecreateShapes(true, nullptr);
}

void BoxCollider2D::SetCenter(const Vector2f& center)
{
    if (center == m_Center || !AcceptValue("centre", center))
        return;
    m_Center = center;
    RecreateShapes(true, nullptr);
}

void BoxCollider2D::CreateShapes(Rigidbody2D* ignoredBody)
{
    if (!IsGameObjectActive())
        return;
    Matrix4x4f m;
    b2Body* body = FindAttachedBody(ignoredBody, m);
    const float hx = m_Size.x * 0.5f;
    const float hy = m_Size.y * 0.5f;
    const float cx = m_Center.x;
    const float cy = m_Center.y;
    const b2Vec2 corners[4] = {Carry(m, cx - hx, cy - hy), Carry(m, cx + hx, cy - hy),
                               Carry(m, cx + hx, cy + hy), Carry(m, cx - hx, cy + hy)};
    // b2PolygonShape::Set asserts on a degenerate polygon, so the corners are tested first. A box
    // 0.04 wide in the body's frame fails: its corners merge in pairs and only two points remain.
    if (!ValidateConvexPolygon(corners, 4))
    {
        SetErrorState(kColliderErrorNoShapes);
        return;
    }
    b2PolygonShape shape;
    shape.Set(corners, 4);
    shape.m_radius = kPolygonSkinRadius2D;
    b2FixtureDef def;
    def.shape = &shape;
    CreateFixtures(def, body, nullptr, 0);
}

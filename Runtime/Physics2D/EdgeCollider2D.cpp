/*
 * Stores a list of local points and turns it into Box2D edge fixtures. SetPoints replaces the list
 * as given and asks for a rebuild; Reset and the fallback in ResetWithScripts write the fields
 * alone. The filtering happens in CreateShapes, which carries each point through the matrix from
 * FindAttachedBody, drops unusable or near-duplicate ones and links the rest. The stored list can
 * therefore hold more points than the fixtures use.
 */
#include "Runtime/Physics2D/EdgeCollider2D.h"

#include <cmath>
#include <vector>

#include "Runtime/Core/Objects/Scene/GameObject.h"

namespace
{
// Points closer than this to the last kept one collapse into it.
constexpr float kWeldDistanceSquared = 5.0249997e-5f;
constexpr int32_t kStackPoints = 248;
} // namespace

IMPLEMENT_OBJECT_SERIALIZE(EdgeCollider2D)

template <class TransferFunction> void EdgeCollider2D::Transfer(TransferFunction& transfer)
{
    Collider2D::Transfer(transfer);
    TRANSFER(m_Points);
}

void EdgeCollider2D::Reset()
{
    Collider2D::Reset();
    m_Points.clear();
    m_Points.push_back(Vector2f(-0.5f, 0.0f));
    m_Points.push_back(Vector2f(0.5f, 0.0f));
}

// Lays a horizontal segment across the bounds at their centre height: centre (2, 1) with extent 3
// gives (-1, 1) to (5, 1). Without a game object or fitting bounds the points stay as they are.
void EdgeCollider2D::ResetWithScripts()
{
    GameObject* gameObject = GetGameObjectOrNull();
    AABB bounds;
    if (gameObject == nullptr || !GetCollider2DFittingBounds(*gameObject, bounds))
        return;
    const Vector3f& center = bounds.m_Center;
    const float extent = bounds.m_Extent.x;
    if (!(extent >= kWeldDistanceSquared))
    {
        // Too narrow for a segment that survives the weld: the unit segment, fields only.
        m_Points.clear();
        m_Points.push_back(Vector2f(-0.5f, 0.0f));
        m_Points.push_back(Vector2f(0.5f, 0.0f));
        return;
    }
    const Vector2f points[2] = {Vector2f(center.x - extent, center.y), Vector2f(center.x + extent, center.y)};
    SetPoints(points, 2);
}

bool EdgeCollider2D::SetPoints(const Vector2f* points, int32_t count)
{
    if (points == nullptr || count < 2)
        return false;
    m_Points.assign(points, points + count);
    RecreateShapes(true, nullptr);
    return true;
}

void EdgeCollider2D::CreateShapes(Rigidbody2D* ignoredBody)
{
    if (!IsGameObjectActive())
        return;
    // SetPoints refuses short lists, but Transfer fills m_Points unchecked, so the count is tested
    // again here.
    if (m_Points.size() < 2)
    {
        SetErrorState(kColliderErrorNoShapes);
        return;
    }
    Matrix4x4f m;
    b2Body* body = FindAttachedBody(ignoredBody, m);
    b2Vec2 stack[kStackPoints];
    dynamic_array<b2Vec2> heap(kMemTempAlloc);
    b2Vec2* kept = stack;
    // Up to 248 points fit the stack buffer; a longer list takes temporary heap memory, sized for
    // the case where no point is dropped.
    if (m_Points.size() > kStackPoints)
    {
        heap.resize_uninitialized(m_Points.size());
        kept = heap.data();
    }
    int32_t keptCount = 0;
    for (const Vector2f& p : m_Points)
    {
        const b2Vec2 carried(m.Get(0, 0) * p.x + m.Get(0, 1) * p.y + m.Get(0, 3),
                             m.Get(1, 0) * p.x + m.Get(1, 1) * p.y + m.Get(1, 3));
        // A dropped point leaves no gap: its neighbours are joined directly.
        if (!std::isfinite(carried.x) || !std::isfinite(carried.y))
            continue;
        // Measured from the last kept point, so tiny steps still add up: of x = 0, 0.005 and 0.01,
        // the second is dropped and the third kept.
        if (keptCount > 0 && b2DistanceSquared(carried, kept[keptCount - 1]) <= kWeldDistanceSquared)
            continue;
        kept[keptCount++] = carried;
    }
    if (keptCount < 2)
    {
        SetErrorState(kColliderErrorNoShapes);
        return;
    }
    // One two-sided segment per pair of neighbours: the one-sided chain would let bodies
    // through from its back.
    // A standard vector: Box2D's shapes have virtual functions (see PolygonCollider2D.cpp).
    std::vector<b2EdgeShape> edges;
    dynamic_array<const b2Shape*> shapes(kMemTempAlloc);
    // Sized once before the loop, because shapes holds pointers into this vector and a later
    // growth would leave them dangling.
    edges.resize(keptCount - 1);
    shapes.resize_uninitialized(keptCount - 1);
    for (int32_t i = 0; i + 1 < keptCount; ++i)
    {
        edges[i].SetTwoSided(kept[i], kept[i + 1]);
        edges[i].m_radius = kPolygonSkinRadius2D;
        shapes[i] = &edges[i];
    }
    b2FixtureDef def;
    CreateFixtures(def, body, shapes.data(), keptCount - 1);
}

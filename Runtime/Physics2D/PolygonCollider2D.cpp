/*
 * Turns a Polygon2D's paths into Box2D fixtures and supplies the polygon collider's default,
 * fitted and edited paths. CreateShapes does the main work: it carries each path into the body's
 * frame, welds close points, lets PolygonTessellator2D cut the contours into convex pieces and
 * hands one b2PolygonShape per accepted piece to CreateFixtures. Reset and ResetWithScripts
 * rewrite m_Poly and make no RecreateShapes call themselves, while CreatePrimitive, SetPath and
 * SetPathCount do, so that the fixtures follow the edit.
 */
#include "Runtime/Physics2D/PolygonCollider2D.h"

#include <cmath>
#include <vector>

#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Physics2D/PolygonTessellator2D.h"
#include "Runtime/Serialize/Polygon2DTransfer.h"

namespace
{
// A squared distance: points no more than 0.005 apart (0.005 * 0.005 = 2.5e-5) count as one.
constexpr float kPointWeldSquared = 2.5e-5f;
// Also squared: a point more than 1,000,000 from the origin (1e6 * 1e6 = 1e12) makes its path
// unusable.
constexpr float kFarSquared = 1e12f;
} // namespace

void MakeRegularPolygonPath(int32_t sides, float scaleX, float scaleY, float offsetX, float offsetY,
                            Polygon2D& target)
{
    // Without sides the target keeps its old paths. One or two sides are stored, but CreateShapes
    // needs three points to build anything.
    if (sides < 1)
        return;
    dynamic_array<Vector2f> points(kMemTempAlloc);
    for (int32_t i = 0; i < sides; ++i)
    {
        // Sine goes to x and cosine to y, so angle 0 is the top: 4 sides at scale 1 without offset
        // give (0, 1), (1, 0), (0, -1), (-1, 0).
        const float a = static_cast<float>(i) * (6.2831855f / static_cast<float>(sides));
        points.push_back(Vector2f(offsetX + scaleX * std::sin(a), offsetY + scaleY * std::cos(a)));
    }
    target.SetOnePath(points.data(), static_cast<uint32_t>(points.size()));
}

void PolygonColliderBase2D::CreateShapes(Rigidbody2D* ignoredBody)
{
    if (!IsGameObjectActive())
        return;
    const Polygon2D& polygon = GetPolygon();
    // Nothing to build is an outcome the caller should see: no shapes.
    if (polygon.GetPathCount() == 0 || polygon.GetPath(0).size() < 3)
    {
        SetErrorState(kColliderErrorNoShapes);
        return;
    }
    Matrix4x4f m;
    b2Body* body = FindAttachedBody(ignoredBody, m);
    PolygonTessellator2D tessellator;
    dynamic_array<Vector2f> carried(kMemTempAlloc);
    for (uint32_t p = 0; p < polygon.GetPathCount(); ++p)
    {
        const Polygon2D::Path& path = polygon.GetPath(p);
        if (path.size() < 3)
            continue;
        carried.resize_uninitialized(0);
        bool usable = true;
        for (const Vector2f& point : path)
        {
            const Vector3f q = m.MultiplyPoint3(Vector3f(point.x, point.y, 0.0f));
            if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) ||
                q.x * q.x + q.y * q.y + q.z * q.z > kFarSquared)
            {
                // One bad point drops the whole path, since leaving out just that point would
                // change the outline. The other paths still build.
                usable = false;
                break;
            }
            const Vector2f flat(q.x, q.y);
            if (!carried.empty())
            {
                // Measured from the last point kept, not the last one read, so tiny steps add up:
                // x = 0, 0.003, 0.006 keeps 0 and 0.006.
                const Vector2f d = flat - carried.back();
                if (d.x * d.x + d.y * d.y <= kPointWeldSquared)
                    continue;
            }
            carried.push_back(flat);
        }
        if (usable && carried.size() >= 3)
            tessellator.AddContour(carried.data(), static_cast<int32_t>(carried.size()));
    }
    ConvexPieces2D pieces;
    // The result needs no check here: after a failure pieces is empty and the shapes.empty() exit
    // below reports it.
    tessellator.Tessellate(b2_maxPolygonVertices, pieces);

    // Box2D's shapes have virtual functions: a container that moves its elements bytewise
    // would copy their vtable pointers.
    std::vector<b2PolygonShape> shapes;
    shapes.reserve(pieces.GetPieceCount());
    for (int32_t piece = 0; piece < pieces.GetPieceCount(); ++piece)
    {
        b2Vec2 vertices[b2_maxPolygonVertices];
        int32_t count = 0;
        for (int32_t k = 0; k < pieces.counts[piece] && count < b2_maxPolygonVertices; ++k)
        {
            const Vector2f& v = pieces.vertices[pieces.indices[pieces.firsts[piece] + k]];
            const b2Vec2 vertex(v.x, v.y);
            // The tessellator may add vertices where edges cross, so close neighbours can appear
            // again after the weld above.
            if (count > 0 && b2DistanceSquared(vertex, vertices[count - 1]) <= kPointWeldSquared)
                continue;
            vertices[count++] = vertex;
        }
        // A rejected piece is left out and flagged, and the remaining pieces still become
        // fixtures.
        if (count > 2 && ValidateConvexPolygon(vertices, count))
        {
            shapes.emplace_back().Set(vertices, count);
            shapes.back().m_radius = kPolygonSkinRadius2D;
        }
        else
        {
            SetErrorState(kColliderErrorRemovedShapes);
        }
    }
    if (shapes.empty())
    {
        SetErrorState(kColliderErrorNoShapes);
        return;
    }
    dynamic_array<const b2Shape*> list(kMemTempAlloc);
    // Pointers are taken only once shapes is complete, because a growing vector could move its
    // elements.
    for (const b2PolygonShape& shape : shapes)
        list.push_back(&shape);
    b2FixtureDef def;
    CreateFixtures(def, body, list.data(), static_cast<int32_t>(list.size()));
}

IMPLEMENT_OBJECT_SERIALIZE(PolygonCollider2D)

template <class TransferFunction> void PolygonCollider2D::Transfer(TransferFunction& transfer)
{
    Collider2D::Transfer(transfer);
    TRANSFER(m_Poly);
}

void PolygonCollider2D::Reset()
{
    PolygonColliderBase2D::Reset();
    MakeRegularPolygonPath(5, 1.0f, 1.0f, 0.0f, 0.0f, m_Poly);
}

void PolygonCollider2D::ResetWithScripts()
{
    GameObject* gameObject = GetGameObjectOrNull();
    if (gameObject == nullptr)
        return;
    if (Sprite* sprite = GetCollider2DFittingSprite(*gameObject))
    {
        m_Poly.GenerateFromSprite(*sprite, Vector2f(0.0f, 0.0f), 0.25f, 200, true);
        // A sprite that yields no path falls through to the bounds below.
        if (m_Poly.GetPathCount() > 0)
            return;
    }
    AABB bounds;
    if (!GetCollider2DFittingBounds(*gameObject, bounds))
    {
        MakeRegularPolygonPath(5, 1.0f, 1.0f, 0.0f, 0.0f, m_Poly);
        return;
    }
    const Vector3f& center = bounds.m_Center;
    const Vector3f& extent = bounds.m_Extent;
    float radius = std::fmax(extent.x, extent.y);
    // The negated test catches a NaN as well as zero, either of which would collapse the pentagon.
    if (!(radius > 0.0f))
        radius = 1.0f;
    MakeRegularPolygonPath(5, radius, radius, center.x, center.y, m_Poly);
}

void PolygonCollider2D::CreatePrimitive(int32_t sides, const Vector2f& scale, const Vector2f& offset)
{
    MakeRegularPolygonPath(sides, scale.x, scale.y, offset.x, offset.y, m_Poly);
    RecreateShapes(true, nullptr);
}

void PolygonCollider2D::SetPath(int32_t index, const Vector2f* points, uint32_t count)
{
    m_Poly.SetPath(index, points, count);
    RecreateShapes(true, nullptr);
}

void PolygonCollider2D::SetPathCount(uint32_t count)
{
    m_Poly.SetPathCount(count);
    RecreateShapes(true, nullptr);
}

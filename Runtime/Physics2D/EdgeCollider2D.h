#pragma once

// A 2D edge chain through its points (local units). Box2D's chains collide from one side
// only, so each segment becomes a two-sided edge fixture; the collider still counts as one
// logical chain. Main thread.

#include "Runtime/Physics2D/Collider2D.h"

class EdgeCollider2D : public Collider2D
{
public:
    static constexpr int32_t kClassID = ClassID::EdgeCollider2D;

    explicit EdgeCollider2D(MemoryLabel label) : Collider2D(label) {}

    DECLARE_OBJECT_SERIALIZE(EdgeCollider2D)
    int32_t GetClassID() const override { return kClassID; }
    void Reset() override;
    // Fits the shape to the game object's local bounds (fields only, except where noted).
    void ResetWithScripts() override;
    void CreateShapes(Rigidbody2D* ignoredBody) override;
    int32_t GetShapeCount() const override { return GetFixtures().empty() ? 0 : 1; }

    // False with fewer than two points (nothing changes); otherwise replaces and rebuilds.
    bool SetPoints(const Vector2f* points, int32_t count);
    const dynamic_array<Vector2f>& GetPoints() const { return m_Points; }
    int32_t GetPointCount() const { return static_cast<int32_t>(m_Points.size()); }
    int32_t GetEdgeCount() const { return GetPointCount() > 0 ? GetPointCount() - 1 : 0; }

private:
    dynamic_array<Vector2f> m_Points{kMemDynamicArray};
};

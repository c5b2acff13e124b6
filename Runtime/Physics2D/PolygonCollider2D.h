#pragma once

// A 2D polygon collider whose shape is its own Polygon2D (a pentagon after reset). Main thread.

#include "Runtime/Physics2D/PolygonColliderBase2D.h"

class PolygonCollider2D : public PolygonColliderBase2D
{
public:
    static constexpr int32_t kClassID = ClassID::PolygonCollider2D;

    explicit PolygonCollider2D(MemoryLabel label) : PolygonColliderBase2D(label) {}

    DECLARE_OBJECT_SERIALIZE(PolygonCollider2D)
    int32_t GetClassID() const override { return kClassID; }
    void Reset() override;
    // Fits the shape to the game object's local bounds (fields only, except where noted).
    void ResetWithScripts() override;
    const Polygon2D& GetPolygon() const override { return m_Poly; }
    Polygon2D& GetPolygonForEdit() { return m_Poly; }

    // A regular polygon replaces the paths, then the shapes are rebuilt.
    void CreatePrimitive(int32_t sides, const Vector2f& scale, const Vector2f& offset);
    // Path edits rebuild the shapes.
    void SetPath(int32_t index, const Vector2f* points, uint32_t count);
    void SetPathCount(uint32_t count);

private:
    Polygon2D m_Poly;
};

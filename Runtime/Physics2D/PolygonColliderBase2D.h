#pragma once

// The base of the colliders built from a Polygon2D: its paths are carried into the body's
// frame, cut into convex pieces of at most eight vertices with the odd winding rule
// (overlaps and inner paths are holes) and each piece becomes a fixture. Main thread.

#include "Runtime/Core/Geometry/Polygon2D.h"
#include "Runtime/Physics2D/Collider2D.h"

class PolygonColliderBase2D : public Collider2D
{
public:
    static constexpr int32_t kClassID = ClassID::PolygonColliderBase2D;

    explicit PolygonColliderBase2D(MemoryLabel label) : Collider2D(label) {}
    int32_t GetClassID() const override { return kClassID; }
    void CreateShapes(Rigidbody2D* ignoredBody) override;
    virtual const Polygon2D& GetPolygon() const = 0;
};

// Replaces the paths by one regular polygon of `sides` vertices, the first straight above
// the offset, running clockwise.
void MakeRegularPolygonPath(int32_t sides, float scaleX, float scaleY, float offsetX, float offsetY,
                            Polygon2D& target);

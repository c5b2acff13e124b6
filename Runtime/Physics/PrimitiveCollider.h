#pragma once

// What the colliders of one primitive shape about a local centre share (box, sphere,
// capsule): the centre, the static shape's pose at it and the shape's move with the
// transform. Main thread.

#include "Runtime/Physics/Collider.h"

class PrimitiveCollider : public Collider
{
public:
    explicit PrimitiveCollider(MemoryLabel label) : Collider(label) {}

    void TransformChanged(int32_t mask) override { MoveShapeAfterTransformChange(mask); }

    Vector3f GetCenter() const { return m_Center; }
    // Moves a live shape to the new centre.
    void SetCenter(const Vector3f& center);

protected:
    void SyncStaticPose() override { SetGlobalPoseWithCenter(m_Center); }
    // A live shape took new dimensions: the body's mass and the CCD skeleton follow.
    void ShapeDimensionsChanged();
    // Places a live shape at the centre as a changed geometry.
    void MoveShapeToCenter()
    {
        TransformChanged(kColliderGeometryChanged | kPositionChanged | kRotationChanged);
    }

    Vector3f m_Center = Vector3f(0.0f, 0.0f, 0.0f);
};

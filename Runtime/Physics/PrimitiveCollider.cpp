/*
 * Keeps a primitive collider's centre and passes centre or size changes on to shape, mass and CCD
 * skeleton.
 */
#include "Runtime/Physics/PrimitiveCollider.h"

#include "Runtime/Physics/PhysKit.h"

void PrimitiveCollider::SetCenter(const Vector3f& center)
{
    if (center == m_Center)
        return;
    m_Center = center;
    if (m_Shape != nullptr)
        MoveShapeToCenter();
}

void PrimitiveCollider::ShapeDimensionsChanged()
{
    UpdateBodyMass();
    UpdateCCDSkeleton();
}

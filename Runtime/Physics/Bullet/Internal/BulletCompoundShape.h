#pragma once

// A body's compound shape. Bullet recomputes a compound's bounds over all its children
// whenever one child moves: a panel of 200 widgets with 50 moving a frame would pay 10,000
// child bounds a frame. Here a moved child only widens the bounds (still enclosing every
// child, so queries and pairs stay right), and the scene tightens them once before it steps.

#include <btBulletDynamicsCommon.h>

namespace PhysKit
{
class BulletCompoundShape final : public btCompoundShape
{
public:
    // True when the bounds grew.
    bool MoveChild(int index, const btTransform& transform)
    {
        btCompoundShapeChild& moved = m_children[index];
        moved.m_transform = transform;
        btVector3 minimum, maximum;
        moved.m_childShape->getAabb(transform, minimum, maximum);
        // The children's tree keeps each leaf a little larger than its child, so that the
        // small moves of a widget leave the tree alone (it only culls child pairs).
        if (m_dynamicAabbTree != nullptr && moved.m_node != nullptr)
        {
            btDbvtVolume bounds = btDbvtVolume::FromMM(minimum, maximum);
            m_dynamicAabbTree->update(moved.m_node, bounds, kTreeMargin);
        }
        m_Loose = true;
        const btVector3 oldMinimum = m_localAabbMin;
        const btVector3 oldMaximum = m_localAabbMax;
        m_localAabbMin.setMin(minimum);
        m_localAabbMax.setMax(maximum);
        return !(m_localAabbMin == oldMinimum) || !(m_localAabbMax == oldMaximum);
    }
    // True when the bounds changed.
    bool Tighten()
    {
        if (!m_Loose)
            return false;
        m_Loose = false;
        recalculateLocalAabb();
        return true;
    }

private:
    static constexpr btScalar kTreeMargin = 0.05f;
    bool m_Loose = false;
};
} // namespace PhysKit

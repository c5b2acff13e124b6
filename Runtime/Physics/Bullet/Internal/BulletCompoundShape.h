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
        updateChildTransform(index, transform, false);
        btVector3 minimum, maximum;
        getChildShape(index)->getAabb(transform, minimum, maximum);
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
    bool m_Loose = false;
};
} // namespace PhysKit

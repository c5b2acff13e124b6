// The shapes' share of pair handling: triggers never respond, layers per shape.

#include "Runtime/Physics/Bullet/Internal/BulletDispatcher.h"
#include "Runtime/Physics/Bullet/Internal/BulletActor.h"
#include "Runtime/Physics/Bullet/Internal/BulletScene.h"
#include "Runtime/Physics/Bullet/Internal/BulletShape.h"

namespace PhysKit
{
namespace
{
bool TouchesTrigger(const btPersistentManifold& manifold)
{
    const auto* actor0 = static_cast<const BulletActor*>(manifold.getBody0()->getUserPointer());
    const auto* actor1 = static_cast<const BulletActor*>(manifold.getBody1()->getUserPointer());
    if (actor0 == nullptr || actor1 == nullptr || manifold.getNumContacts() == 0)
        return false;
    // The points of one manifold belong to one pair of shapes.
    const btManifoldPoint& point = manifold.getContactPoint(0);
    const BulletShape* shape0 = actor0->ShapeAt(point.m_index0);
    const BulletShape* shape1 = actor1->ShapeAt(point.m_index1);
    return (shape0 != nullptr && shape0->PushesNothing()) || (shape1 != nullptr && shape1->PushesNothing());
}
} // namespace

void BulletDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairCache,
                                                 const btDispatcherInfo& info, btDispatcher* dispatcher)
{
    btCollisionDispatcher::dispatchAllCollisionPairs(pairCache, info, dispatcher);
    for (int i = 0; i < getNumManifolds(); ++i)
    {
        btPersistentManifold& manifold = *getManifoldByIndexInternal(i);
        // The solver uses points no farther apart than the threshold; none is below this.
        if (TouchesTrigger(manifold))
            manifold.setContactProcessingThreshold(-BT_LARGE_FLOAT);
    }
}

bool ChildShapesCollide(const btCollisionShape* shape0, const btCollisionShape* shape1)
{
    const auto* kitShape0 = static_cast<const BulletShape*>(shape0->getUserPointer());
    const auto* kitShape1 = static_cast<const BulletShape*>(shape1->getUserPointer());
    if (kitShape0 == nullptr || kitShape1 == nullptr)
        return true;
    const auto& actor = static_cast<const BulletActor&>(kitShape0->getActor());
    return actor.GetScene().getGroupCollisionFlag(kitShape0->getGroup(), kitShape1->getGroup());
}
} // namespace PhysKit

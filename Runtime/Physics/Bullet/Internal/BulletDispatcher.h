#pragma once

// Bullet answers contacts and filters pairs per body, but a body's shapes differ: a trigger
// child of a body with solid shapes must push nothing, and each shape collides by its own
// layer. The dispatcher does the shapes' share: after collision detection it switches off
// the solver's use of every manifold that touches a trigger shape (the compound algorithm
// keeps one manifold per child pair), and the child-pair test keeps apart child shapes
// whose layers do not collide.

#include <btBulletDynamicsCommon.h>

namespace PhysKit
{
class BulletDispatcher final : public btCollisionDispatcher
{
public:
    using btCollisionDispatcher::btCollisionDispatcher;

    void dispatchAllCollisionPairs(btOverlappingPairCache* pairCache, const btDispatcherInfo& info,
                                   btDispatcher* dispatcher) override;
};

// The compound algorithm's child-pair test (gCompoundChildShapePairCallback): false when the
// two shapes' layers do not collide.
bool ChildShapesCollide(const btCollisionShape* shape0, const btCollisionShape* shape1);
} // namespace PhysKit

// The scene's queries: rays, sweeps and overlaps, filtered by shape group, and an actor's
// sweep along a direction.

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "Runtime/Physics/Bullet/Internal/BulletActor.h"
#include "Runtime/Physics/Bullet/Internal/BulletConversions.h"
#include "Runtime/Physics/Bullet/Internal/BulletScene.h"
#include "Runtime/Physics/Bullet/Internal/BulletShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace PhysKit
{
namespace
{
// Rays of everyday length meet convex shapes through the GJK cast: Bullet's default one misses
// a face when the ray starts within the shape's collision margin of it, and grazes past very
// large boxes. The GJK cast loses its precision over rays of hundreds of kilometres, where the
// default one holds: those keep it.
constexpr float kLongestGjkRay = 10000.0f;

// A ray of exactly 10000 still uses the GJK cast, one of 10000.5 the default. Callers pass the
// length after ClipRayLength, so a very long request in a small scene still counts as short.
unsigned int RayCastFlags(float length)
{
    return length <= kLongestGjkRay ? btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest : 0u;
}

// The nearest hit of one ray; reports only what the filter lets through.
struct ClosestShapeCallback final : btCollisionWorld::ClosestRayResultCallback
{
    ClosestShapeCallback(const btVector3& from, const btVector3& to, uint32_t mask, float length)
        : ClosestRayResultCallback(from, to), groupMask(mask)
    {
        m_flags |= RayCastFlags(length);
    }
    // Replaces Bullet's own group and mask test. It decides for a whole object, so addSingleResult
    // has to check the shape that was actually hit.
    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override;
    uint32_t groupMask;
    // Stays null until a hit is accepted, and is then the shape that belongs to the base class's
    // hit point and normal.
    BulletShape* shape = nullptr;
};

// Whether a ray query considers a shape: its group in the mask and not hidden from rays.
bool ShapeConsideredByRays(const BulletShape& shape, uint32_t groupMask)
{
    return shape.InMask(groupMask) && !shape.HidesFromRaycasts();
}

// Whether a ray query considers the object: any of its shapes.
bool RayConsiders(const btCollisionObject* object, uint32_t groupMask)
{
    // Objects with no actor behind them are passed over by ray queries.
    const auto* actor =
        object != nullptr ? static_cast<const BulletActor*>(object->getUserPointer()) : nullptr;
    return actor != nullptr && actor->AnyShape([groupMask](const BulletShape& shape)
                                               { return ShapeConsideredByRays(shape, groupMask); });
}

// The shape of one ray or sweep result: a compound's child is named by the result's
// triangle index.
BulletShape* ShapeOfResult(const btCollisionObject* object, const btCollisionWorld::LocalShapeInfo* info)
{
    const auto* actor =
        object != nullptr ? static_cast<const BulletActor*>(object->getUserPointer()) : nullptr;
    if (actor == nullptr)
        return nullptr;
    // An actor without a body has its one collision object for a single shape, so index 0 is used
    // and the triangle index, which could be a real mesh triangle, is ignored.
    return actor->ShapeAt(actor->IsBody() ? (info != nullptr ? info->m_triangleIndex : -1) : 0);
}

bool ClosestShapeCallback::needsCollision(btBroadphaseProxy* proxy) const
{
    return RayConsiders(static_cast<const btCollisionObject*>(proxy->m_clientObject), groupMask);
}

btScalar ClosestShapeCallback::addSingleResult(btCollisionWorld::LocalRayResult& result,
                                               bool normalInWorldSpace)
{
    BulletShape* hitShape = ShapeOfResult(result.m_collisionObject, result.m_localShapeInfo);
    // A body's other shapes may be outside the mask or hidden from rays.
    if (hitShape == nullptr || !ShapeConsideredByRays(*hitShape, groupMask))
        return m_closestHitFraction;
    // Bullet reports only hits nearer than m_closestHitFraction, and the base call lowers that
    // fraction. The last shape stored is therefore the nearest. A rejected shape returns the
    // fraction unchanged, so it can't hide something behind it.
    shape = hitShape;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
}

// Every hit of one ray, up to a capacity.
struct AllShapesCallback final : btCollisionWorld::RayResultCallback
{
    AllShapesCallback(const btVector3& from, const btVector3& to, uint32_t mask, float length, RayHit* out,
                      uint32_t room)
        : rayFrom(from), rayTo(to), groupMask(mask), rayLength(length), hits(out), capacity(room)
    {
        m_flags |= RayCastFlags(length);
    }
    // Once the array is full, further objects are skipped before the costly shape test.
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        return count < capacity &&
               RayConsiders(static_cast<const btCollisionObject*>(proxy->m_clientObject), groupMask);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
    {
        // Needed besides needsCollision, because one object can report several hits after it has
        // been let through.
        if (count >= capacity)
            return m_closestHitFraction;
        BulletShape* shape = ShapeOfResult(result.m_collisionObject, result.m_localShapeInfo);
        if (shape == nullptr || !ShapeConsideredByRays(*shape, groupMask))
            return m_closestHitFraction;
        // Bullet says whether the normal is already in world space; if not, the object's rotation
        // brings it there.
        const btVector3 normal =
            normalInWorldSpace
                ? result.m_hitNormalLocal
                : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        RayHit& hit = hits[count++];
        // The caller's array may hold old values, so the entry is reset before the known fields
        // are filled in.
        hit = RayHit();
        hit.shape = shape;
        hit.point = FromBullet(rayFrom.lerp(rayTo, result.m_hitFraction));
        hit.normal = FromBullet(normal);
        // The fraction is of the clipped ray, so it's scaled by that length and not by the
        // distance the caller asked for.
        hit.distance = result.m_hitFraction * rayLength;
        // Marks the callback as having a hit. The closest fraction isn't lowered, which keeps
        // objects farther along the ray in the search.
        m_collisionObject = result.m_collisionObject;
        // Keep looking along the whole ray.
        return m_closestHitFraction;
    }
    btVector3 rayFrom, rayTo;
    uint32_t groupMask;
    float rayLength;
    RayHit* hits;
    uint32_t capacity;
    // Hits are stored in the order Bullet reports them, which isn't sorted by distance.
    uint32_t count = 0;
};

// The scene's ray names a body's shape but not the triangle in it: a mesh hit asks its
// shape alone for the triangle, its u, v and its own normal.
void DescribeMeshHit(const Vector3f& origin, const Vector3f& direction, float maxDistance, RayHit& hit)
{
    if (hit.shape == nullptr || hit.shape->getType() != kShapeTriangleMesh)
        return;
    RayHit precise;
    // The second ray replaces the whole hit, not just the triangle fields. If it misses, the
    // scene's hit stays as it was.
    if (hit.shape->raycast(origin, direction, maxDistance, precise))
        hit = precise;
}
} // namespace

// Shortens a ray to just beyond the scene's bounds. Nothing in a box is farther from the origin
// than its farthest corner, so no hit is lost, while shorter rays keep better precision and can
// use the GJK cast.
float BulletScene::ClipRayLength(const Vector3f& origin, float maxDistance)
{
    btVector3 low, high;
    m_Broadphase.getBroadphaseAabb(low, high);
    const btVector3 from = ToBullet(origin);
    float farthest = 0.0f;
    for (int corner = 0; corner < 8; ++corner)
    {
        // The three bits of the counter choose low or high for x, y and z: corner 5, binary 101,
        // is high x, low y, high z.
        const btVector3 point((corner & 1) != 0 ? high.x() : low.x(), (corner & 2) != 0 ? high.y() : low.y(),
                              (corner & 4) != 0 ? high.z() : low.z());
        farthest = std::max(farthest, (point - from).length());
    }
    // Bounds that reach infinity give no usable length, so the request is left unclipped.
    if (!std::isfinite(farthest))
        return maxDistance;
    // For a box from -10 to 10 on each axis and a ray from its centre, the farthest corner is
    // about 17.3 away, so a request of 1000 becomes about 18.3. The extra 1 keeps a surface on the
    // bounds from falling at the very end of the ray.
    return std::min(maxDistance, farthest + 1.0f);
}

// The direction has to be of unit length, since distances are taken as fraction times length. The
// caller's hit is changed only when something was hit.
bool BulletScene::raycastClosestShape(const Vector3f& origin, const Vector3f& direction, float maxDistance,
                                      uint32_t groupMask, RayHit& hit)
{
    const float length = ClipRayLength(origin, maxDistance);
    // The negated comparison turns away NaN as well as zero and negative lengths.
    if (!(length > 0.0f))
        return false;
    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + direction * length);
    ClosestShapeCallback callback(from, to, groupMask, length);
    m_World.rayTest(from, to, callback);
    if (!callback.hasHit())
        return false;
    hit = RayHit();
    hit.shape = callback.shape;
    hit.point = FromBullet(callback.m_hitPointWorld);
    hit.normal = FromBullet(callback.m_hitNormalWorld);
    hit.distance = callback.m_closestHitFraction * length;
    // Runs last, because it needs the shape found above and may overwrite the fields just set.
    DescribeMeshHit(origin, direction, maxDistance, hit);
    return true;
}

// Returns how many entries were written, at most the capacity. A full array can mean that further
// hits were left out, and these need not be the farthest ones.
uint32_t BulletScene::raycastAllShapes(const Vector3f& origin, const Vector3f& direction, float maxDistance,
                                       uint32_t groupMask, RayHit* hits, uint32_t capacity)
{
    const float length = ClipRayLength(origin, maxDistance);
    if (!(length > 0.0f) || hits == nullptr || capacity == 0)
        return 0;
    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + direction * length);
    AllShapesCallback callback(from, to, groupMask, length, hits, capacity);
    m_World.rayTest(from, to, callback);
    // Mesh hits are refined after the scene's ray has finished, each one with a second ray against
    // its own shape.
    for (uint32_t i = 0; i < callback.count; ++i)
        DescribeMeshHit(origin, direction, maxDistance, hits[i]);
    return callback.count;
}

namespace
{
// Whether a sweep or an overlap considers the object: its group in the mask.
bool GroupInMask(const btCollisionObject* object, uint32_t groupMask)
{
    // Unlike RayConsiders, this doesn't look at whether shapes are hidden from raycasts, so sweeps
    // and overlaps find those shapes too.
    const auto* actor =
        object != nullptr ? static_cast<const BulletActor*>(object->getUserPointer()) : nullptr;
    return actor != nullptr &&
           actor->AnyShape([groupMask](const BulletShape& shape) { return shape.InMask(groupMask); });
}

// The hits of one sweep: the nearest alone, or every one up to a capacity.
struct SweepCallback final : btCollisionWorld::ConvexResultCallback
{
    // In nearest mode the hit goes to hits[0] whatever the capacity, so the array needs room for
    // at least one entry.
    SweepCallback(uint32_t mask, bool all, float length, RayHit* out, uint32_t room,
                  const btCollisionObject* sweeping = nullptr)
        : groupMask(mask), allHits(all), motionLength(length), hits(out), capacity(room), self(sweeping)
    {
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // The nearest-hit sweep keeps looking once it has a hit.
        return (!allHits || count < capacity) && object != self && GroupInMask(object, groupMask);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override
    {
        const btCollisionObject* object = result.m_hitCollisionObject;
        BulletShape* shape = ShapeOfResult(object, result.m_localShapeInfo);
        // The object was let through if one of its shapes matched; the shape hit may be another
        // one. Returning the current fraction discards it without shortening the sweep.
        if (shape == nullptr || !shape->InMask(groupMask))
            return m_closestHitFraction;
        RayHit hit;
        hit.shape = shape;
        // Despite its name, Bullet gives this point in world space for convex sweeps, so it isn't
        // transformed, unlike the normal.
        hit.point = FromBullet(result.m_hitPointLocal);
        hit.normal =
            FromBullet(normalInWorldSpace ? result.m_hitNormalLocal
                                          : object->getWorldTransform().getBasis() * result.m_hitNormalLocal);
        hit.distance = result.m_hitFraction * motionLength;
        if (allHits)
        {
            if (count < capacity)
                hits[count++] = hit;
            // The fraction is left alone, so objects behind this one are still reported.
            return m_closestHitFraction;
        }
        // The nearest so far; later hits must come closer.
        hits[0] = hit;
        count = 1;
        // Lowering the fraction makes Bullet drop whatever lies farther, so hits[0] ends up as the
        // nearest.
        m_closestHitFraction = result.m_hitFraction;
        return result.m_hitFraction;
    }
    uint32_t groupMask;
    bool allHits;
    float motionLength;
    RayHit* hits;
    uint32_t capacity;
    // The sweeping actor's own object, never hit.
    const btCollisionObject* self;
    uint32_t count = 0;
};
} // namespace

// Sweeps the capsule between two end-sphere centres and returns the number of hits written. The
// direction has to be of unit length for the reported distances to be right. Bad sizes, a missing
// array or no capacity give 0.
uint32_t BulletScene::sweepCapsule(const Vector3f& point1, const Vector3f& point2, float radius,
                                   const Vector3f& direction, float distance, uint32_t groupMask,
                                   bool allHits, RayHit* hits, uint32_t capacity)
{
    if (hits == nullptr || capacity == 0 || !(radius >= 0.0f) || !std::isfinite(radius) ||
        !(distance > 0.0f) || !std::isfinite(distance))
        return 0;
    const btVector3 a = ToBullet(point1);
    const btVector3 b = ToBullet(point2);
    const btVector3 axis = b - a;
    const float height = axis.length();
    // Also catches end points with NaN or infinite coordinates, as these carry through to the
    // length.
    if (!std::isfinite(height))
        return 0;
    // Bullet's convex sweeps need some thickness.
    const float sweptRadius = std::max(radius, 1e-5f);
    // Both shapes are made on the stack, and the height decides which is swept. Points closer than
    // 1e-6 give no axis to turn the capsule to, so the sphere is used.
    btSphereShape sphere(sweptRadius);
    btCapsuleShape capsule(sweptRadius, height);
    btConvexShape* shape = height > 1e-6f ? static_cast<btConvexShape*>(&capsule) : &sphere;
    const btQuaternion orientation = height > 1e-6f
                                         ? shortestArcQuat(btVector3(0.0f, 1.0f, 0.0f), axis / height)
                                         : btQuaternion::getIdentity();
    // Bullet centres a capsule on its origin along y, and its height runs between the sphere
    // centres. Points (0, 0, 0) and (0, 0, 2) give height 2, centre (0, 0, 1) and a turn from y to
    // z.
    const btVector3 centre = (a + b) * 0.5f;
    const btTransform from(orientation, centre);
    // The same orientation at both ends makes the sweep a pure translation.
    const btTransform to(orientation, centre + ToBullet(direction) * distance);
    SweepCallback callback(groupMask, allHits, distance, hits, allHits ? capacity : 1u);
    m_World.convexSweepTest(shape, from, to, callback);
    return callback.count;
}

// Sweeps each convex shape of the actor on its own, from where it is now. The nearest mode
// compares the results across shapes; the other mode appends them, so an object met by two of the
// actor's shapes can appear twice.
uint32_t BulletActor::linearSweep(const Vector3f& direction, float distance, bool allHits, RayHit* hits,
                                  uint32_t capacity)
{
    if (hits == nullptr || capacity == 0 || !(distance > 0.0f) || !std::isfinite(distance))
        return 0;
    const btVector3 motion = ToBullet(direction) * distance;
    uint32_t count = 0;
    float nearest = std::numeric_limits<float>::infinity();
    const uint32_t shapeCount = getNbShapes();
    for (uint32_t i = 0; i < shapeCount && (!allHits || count < capacity); ++i)
    {
        const auto& shape = *static_cast<const BulletShape*>(getShapes()[i]);
        const btCollisionShape& collisionShape = shape.GetCollisionShape();
        // Bullet sweeps convex shapes only; the primitives all are.
        if (!collisionShape.isConvex())
            continue;
        const btTransform from = shape.WorldTransform();
        btTransform to = from;
        to.setOrigin(from.getOrigin() + motion);
        // The nearest mode writes to a local entry first, so a farther hit from a later shape
        // can't overwrite a nearer one in the caller's array.
        RayHit found[1];
        RayHit* out = allHits ? hits + count : found;
        // Each shape writes behind the hits found so far: with a capacity of 8 and 3 found, the
        // next gets hits + 3 and room for 5. All mask bits are set, and the actor's own body is
        // excluded.
        SweepCallback callback(~0u, allHits, distance, out, allHits ? capacity - count : 1u, m_Body);
        m_Scene.GetWorld().convexSweepTest(static_cast<const btConvexShape*>(&collisionShape), from, to,
                                           callback);
        if (allHits)
            count += callback.count;
        else if (callback.count != 0 && found[0].distance < nearest)
        {
            // The count stays at 1 in this mode, however many shapes find something.
            nearest = found[0].distance;
            hits[0] = found[0];
            count = 1;
        }
    }
    return count;
}

namespace
{
// The shapes one temporary sphere truly touches, each once.
struct SphereContactCallback final : btCollisionWorld::ContactResultCallback
{
    SphereContactCallback(const btCollisionObject& self, uint32_t mask, Shape** out, uint32_t room)
        : sphere(self), groupMask(mask), shapes(out), capacity(room)
    {
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        return count < capacity &&
               GroupInMask(static_cast<const btCollisionObject*>(proxy->m_clientObject), groupMask);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int, int index0,
                             const btCollisionObjectWrapper* second, int, int index1) override
    {
        // Bullet may hand over the pair in either order, so the sphere's side is found first and
        // the other side's object and index are used.
        const bool firstIsSphere = first->getCollisionObject() == &sphere;
        const btCollisionObject* other =
            firstIsSphere ? second->getCollisionObject() : first->getCollisionObject();
        // A positive distance is a gap: Bullet can report points that are near but not touching.
        // Zero counts as touching.
        if (point.getDistance() > 0.0f || count >= capacity)
            return 0.0f;
        // No null check is needed here, since needsCollision lets through only objects that have
        // an actor.
        const auto* actor = static_cast<const BulletActor*>(other->getUserPointer());
        BulletShape* shape = actor->ShapeAt(actor->IsBody() ? (firstIsSphere ? index1 : index0) : 0);
        if (shape == nullptr || !shape->InMask(groupMask))
            return 0.0f;
        // One shape can give several contact points, so the array is searched before adding. The
        // cost grows with the number of shapes already found.
        if (std::find(shapes, shapes + count, shape) == shapes + count)
            shapes[count++] = shape;
        return 0.0f;
    }
    const btCollisionObject& sphere;
    uint32_t groupMask;
    Shape** shapes;
    uint32_t capacity;
    uint32_t count = 0;
};
} // namespace

// Tests real contact with the shapes, not just their bounds, and lists each shape once. A radius
// of 0 is allowed and becomes a tiny sphere.
uint32_t BulletScene::overlapSphereShapes(const Vector3f& centre, float radius, uint32_t groupMask,
                                          Shape** shapes, uint32_t capacity)
{
    if (shapes == nullptr || capacity == 0 || !(radius >= 0.0f) || !std::isfinite(radius) ||
        !std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(centre.z))
        return 0;
    btSphereShape sphere(std::max(radius, 1e-5f));
    // This object is never added to the world, so it can't turn up in its own results, and it
    // needs to live only until contactTest returns.
    btCollisionObject object;
    object.setCollisionShape(&sphere);
    object.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(centre)));
    SphereContactCallback callback(object, groupMask, shapes, capacity);
    m_World.contactTest(&object, callback);
    return callback.count;
}

namespace
{
// The shapes whose broadphase bounds touch a box.
struct BoundsCallback final : btBroadphaseAabbCallback
{
    bool process(const btBroadphaseProxy* proxy) override
    {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Checked on entry too, so a call that comes after the array has filled up writes nothing.
        if (count >= capacity)
            return false;
        // Returning true skips this object and goes on with the search. With staticOnly set,
        // kinematic objects are left out as well as dynamic ones.
        if (!GroupInMask(object, groupMask) || (staticOnly && !object->isStaticObject()))
            return true;
        const auto* actor = static_cast<const BulletActor*>(object->getUserPointer());
        // The bounds tested are those of the whole object. A body with two shapes lists both if
        // they match the mask, even if only one of them is near the box.
        for (uint32_t i = 0; i < actor->getNbShapes() && count < capacity; ++i)
        {
            auto* shape = static_cast<BulletShape*>(actor->getShapes()[i]);
            if (shape->InMask(groupMask))
                shapes[count++] = shape;
        }
        return count < capacity;
    }
    uint32_t groupMask = 0;
    bool staticOnly = false;
    Shape** shapes = nullptr;
    uint32_t capacity = 0;
    uint32_t count = 0;
};
} // namespace

// A coarse query that compares bounding boxes and never looks at the shapes' geometry, so it can
// list shapes that don't reach the box. Use overlapSphereShapes where real contact matters.
uint32_t BulletScene::overlapBoundsShapes(const Vector3f& minimum, const Vector3f& maximum,
                                          uint32_t groupMask, bool staticOnly, Shape** shapes,
                                          uint32_t capacity) const
{
    if (shapes == nullptr || capacity == 0)
        return 0;
    BoundsCallback callback;
    callback.groupMask = groupMask;
    callback.staticOnly = staticOnly;
    callback.shapes = shapes;
    callback.capacity = capacity;
    // The tree is only read here.
    const_cast<btDbvtBroadphase&>(m_Broadphase).aabbTest(ToBullet(minimum), ToBullet(maximum), callback);
    return callback.count;
}
} // namespace PhysKit

/*
 * Builds Bullet collision shapes from descriptors and carries changes of a shape's pose, size,
 * group and flags over to the body that holds it. A shape lives in one of two ways: as a child of
 * a body's compound, with its child pointer set, or as the single shape of a static actor, with
 * that pointer null. Nearly every method branches on this, handing children to the actor and
 * changing a static actor's body directly. The descriptor is updated first, because the rebuild
 * and refresh steps work from it. Ray and bounds queries use the shape's own geometry and world
 * transform.
 */
#include "Runtime/Physics/Bullet/Internal/BulletShape.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "Runtime/Physics/Bullet/Internal/BulletActor.h"
#include "Runtime/Physics/Bullet/Internal/BulletAllocation.h"
#include "Runtime/Physics/Bullet/Internal/BulletConversions.h"
#include "Runtime/Physics/Bullet/Internal/BulletHeightField.h"
#include "Runtime/Physics/Bullet/Internal/BulletMesh.h"
#include "Runtime/Physics/Bullet/Internal/BulletScene.h"
#include "Runtime/Physics/Bullet/Internal/BulletWheel.h"

namespace PhysKit
{
namespace
{
// A wheel's half width over its radius.
constexpr float kWheelWidthShare = 0.1f;
} // namespace

// The new shape belongs to the caller. What dimensions holds depends on the type: half extents for
// a box, the normal for a plane, and the radius in x for spheres, capsules and wheels. The moving
// flag matters to triangle meshes alone, and an unknown type becomes a sphere.
btCollisionShape* CreateShape(const ShapeDesc& desc, bool moving)
{
    switch (desc.type)
    {
    case kShapeConvex:
        return CreateConvexShape(desc);
    case kShapeTriangleMesh:
        return CreateTriangleMeshShape(desc, moving);
    case kShapePlane:
        return KitNew<btStaticPlaneShape>(ToBullet(desc.dimensions), desc.planeDistance);
    case kShapeBox:
        return KitNew<btBoxShape>(ToBullet(desc.dimensions));
    // Bullet's capsule height runs between the centres of the two caps: radius 0.5 and height 1
    // stand 2 tall.
    case kShapeCapsule:
        return KitNew<btCapsuleShape>(desc.dimensions.x, desc.height);
    case kShapeHeightField:
        return CreateHeightFieldShape(desc);
    // A radius of 0.5 gives half extents of 0.05, 0.5 and 0.5, with the axle along x.
    case kShapeWheel:
        // What the scene's queries see: a flat disc about the axle.
        return KitNew<btCylinderShapeX>(
            btVector3(desc.dimensions.x * kWheelWidthShare, desc.dimensions.x, desc.dimensions.x));
    case kShapeSphere:
    default:
        return KitNew<btSphereShape>(desc.dimensions.x);
    }
}

// The volume a shape's mass is spread by.
float ShapeVolume(const ShapeDesc& desc)
{
    constexpr float kPi = 3.1415927f;
    const Vector3f& d = desc.dimensions;
    switch (desc.type)
    {
    // The dimensions are half extents, hence the 8: 0.5 on each axis makes a volume of 1.
    case kShapeBox:
        return 8.0f * d.x * d.y * d.z;
    case kShapeSphere:
        return 4.0f / 3.0f * kPi * d.x * d.x * d.x;
    // Cylinder plus the two caps, which make one sphere: radius 0.5 and height 1 give about 0.785
    // + 0.524 = 1.309.
    case kShapeCapsule:
        return kPi * d.x * d.x * desc.height + 4.0f / 3.0f * kPi * d.x * d.x * d.x;
    case kShapeConvex:
    case kShapeTriangleMesh:
        return MeshShapeVolume(desc);
    // Planes, and by the default also height fields and wheels, have no volume and so take no
    // share of the mass.
    case kShapePlane:
    default:
        return 0.0f;
    }
}

// The wheel takes itself off the scene's list as it is destroyed, and reaches the scene through
// this shape and its actor, so both must still be usable here. The child collision shape is not
// freed here.
BulletShape::~BulletShape()
{
    KitDelete(m_Wheel);
}

WheelShape* BulletShape::getWheel()
{
    return m_Wheel;
}

// Creating the wheel also enters it in the scene's list, from which it is stepped. A second call,
// or one for another type, does nothing.
void BulletShape::AttachWheel()
{
    if (m_Desc.type == kShapeWheel && m_Wheel == nullptr)
        m_Wheel = KitNew<BulletWheel>(*this, m_Desc.wheel);
}

Actor& BulletShape::getActor() const
{
    return m_Actor;
}

const btCollisionShape& BulletShape::GetCollisionShape() const
{
    return child != nullptr ? *child : m_Actor.GetStaticShape();
}

// A static actor's body transform already is the shape's pose, so the local pose is left out
// there.
btTransform BulletShape::WorldTransform() const
{
    const btTransform& body = m_Actor.GetBody().getWorldTransform();
    return child != nullptr ? body * LocalTransform() : body;
}

void BulletShape::setGroup(uint16_t group)
{
    m_Desc.group = group;
    // A static actor's body carries the group in its user index; a child's group is worked out
    // again with those of its siblings.
    if (child == nullptr)
        m_Actor.GetBody().setUserIndex(group);
    else
        m_Actor.RefreshShapeState();
}

void BulletShape::setFlag(uint32_t flags, bool value)
{
    m_Desc.flags = value ? (m_Desc.flags | flags) : (m_Desc.flags & ~flags);
    if (child != nullptr)
    {
        m_Actor.RefreshShapeState();
        return;
    }
    btRigidBody& body = m_Actor.GetBody();
    // The bit is cleared first and set again if any trigger flag is left, so removing one of
    // several leaves the shape a trigger. The body's other collision flags are kept.
    const int collisionFlags = body.getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.setCollisionFlags((m_Desc.flags & kShapeTriggerFlags) != 0
                               ? collisionFlags | btCollisionObject::CF_NO_CONTACT_RESPONSE
                               : collisionFlags);
}

void BulletShape::setLocalPose(const Vector3f& position, const Quaternionf& orientation)
{
    m_Desc.localPosition = position;
    m_Desc.localOrientation = orientation;
    if (child != nullptr)
        m_Actor.SetChildLocalPose(*this);
}

void BulletShape::setGlobalPose(const Vector3f& position, const Quaternionf& orientation)
{
    if (child != nullptr)
    {
        // A shape of a body keeps its body where it is: the pose becomes the local one.
        const btTransform local =
            m_Actor.GetBody().getWorldTransform().inverse() *
            btTransform(btQuaternion(orientation.x, orientation.y, orientation.z, orientation.w),
                        ToBullet(position));
        const btQuaternion q = local.getRotation();
        setLocalPose(FromBullet(local.getOrigin()), Quaternionf(q.x(), q.y(), q.z(), q.w()));
        return;
    }
    // A static actor moves as a whole with its one shape.
    m_Actor.setGlobalPose(position, orientation);
}

void BulletShape::setDimensions(const Vector3f& halfExtents)
{
    m_Desc.dimensions = halfExtents;
    Rebuild();
}

void BulletShape::setRadius(float radius)
{
    // Only x changes. A wheel reads its radius from the descriptor at each step, so its ground ray
    // follows too.
    m_Desc.dimensions.x = radius;
    Rebuild();
}

void BulletShape::setHeight(float height)
{
    m_Desc.height = height;
    Rebuild();
}

// The replacement is made from the descriptor, so callers change that first. The actor takes over
// the new shape and deletes the old one.
void BulletShape::Rebuild()
{
    // A mesh shape's geometry is its mesh's.
    if (m_Desc.type != kShapePlane && m_Desc.type != kShapeConvex && m_Desc.type != kShapeTriangleMesh)
        m_Actor.ReplaceShape(*this, CreateShape(m_Desc));
}

void BulletShape::getWorldBounds(Vector3f& minimum, Vector3f& maximum) const
{
    btVector3 low, high;
    GetCollisionShape().getAabb(WorldTransform(), low, high);
    minimum = FromBullet(low);
    maximum = FromBullet(high);
}

namespace
{
// The nearest hit with the triangle it was on; a mesh's normal is its triangle's own, facing
// away from the ray when the ray meets the back of the triangle.
struct TriangleRayCallback final : btCollisionWorld::ClosestRayResultCallback
{
    TriangleRayCallback(const btVector3& from, const btVector3& to, bool mesh)
        : ClosestRayResultCallback(from, to)
    {
        if (mesh)
            m_flags = btTriangleRaycastCallback::kF_KeepUnflippedNormal;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
    {
        // Bullet reports a hit only if it is nearer than the last, so the final value belongs to
        // the nearest triangle. Shapes without triangles may give no local info, which leaves -1.
        triangle = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    int triangle = -1;
};
} // namespace

bool BulletShape::raycast(const Vector3f& origin, const Vector3f& direction, float maxDistance,
                          RayHit& hit) const
{
    // The direction has to be of unit length for the reported distance to be right: the fraction
    // is scaled by this length, so 0.25 of a 20 m ray is 5 m.
    const float length = m_Actor.GetScene().ClipRayLength(origin, maxDistance);
    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + direction * length);
    const bool mesh = m_Desc.type == kShapeTriangleMesh;
    TriangleRayCallback callback(from, to, mesh);
    const btRigidBody& body = m_Actor.GetBody();
    const btTransform world = WorldTransform();
    // Tests this shape's own geometry rather than the body's compound, so sibling shapes cannot be
    // hit.
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to),
                                    const_cast<btRigidBody*>(&body),
                                    const_cast<btCollisionShape*>(&GetCollisionShape()), world, callback);
    if (!callback.hasHit())
        return false;
    // Cleared only once there is a hit: on a miss the caller's data stays as it was.
    hit = RayHit();
    hit.shape = const_cast<BulletShape*>(this);
    hit.point = FromBullet(callback.m_hitPointWorld);
    hit.normal = FromBullet(callback.m_hitNormalWorld);
    hit.distance = callback.m_closestHitFraction * length;
    // The mesh works in its own space, so the world point is taken back through the shape's
    // transform.
    if (mesh)
        static_cast<const BulletTriangleMesh*>(m_Desc.triangleMesh)
            ->DescribeHit(callback.triangle, world.invXform(callback.m_hitPointWorld), hit);
    return true;
}
} // namespace PhysKit

#pragma once

#include <btBulletDynamicsCommon.h>

#include "Runtime/Physics/PhysKit.h"

namespace PhysKit
{
class BulletActor;
class BulletWheel;

// The Bullet shape of a descriptor (the kit's allocation); moving: the shape of a dynamic,
// non-kinematic body.
btCollisionShape* CreateShape(const ShapeDesc& desc, bool moving = false);
// The volume a shape's mass is spread by.
float ShapeVolume(const ShapeDesc& desc);

// A shape of a Bullet actor: the descriptor's state. The one shape of a static actor is
// the actor's Bullet shape itself (its world pose is the actor's); a dynamic actor's shapes
// are the children of its compound shape, each with a Bullet shape of its own placed at
// the local pose.
class BulletShape final : public Shape
{
public:
    BulletShape(BulletActor& actor, const ShapeDesc& desc) : m_Actor(actor), m_Desc(desc) {}
    ~BulletShape();

    Actor& getActor() const override;
    void* getUserData() const override { return m_Desc.userData; }
    ShapeType getType() const override { return m_Desc.type; }
    uint16_t getGroup() const override { return m_Desc.group; }
    void setGroup(uint16_t group) override;
    uint32_t getFlags() const override { return m_Desc.flags; }
    void setFlag(uint32_t flags, bool value) override;
    void setLocalPose(const Vector3f& position, const Quaternionf& orientation) override;
    void setGlobalPose(const Vector3f& position, const Quaternionf& orientation) override;
    uint16_t getMaterial() const override { return m_Desc.materialIndex; }
    void setMaterial(uint16_t materialIndex) override { m_Desc.materialIndex = materialIndex; }
    void setDimensions(const Vector3f& halfExtents) override;
    void setRadius(float radius) override;
    void setHeight(float height) override;
    uint32_t getMeshFlags() const override { return m_Desc.meshFlags; }
    CCDSkeleton* getCCDSkeleton() const override { return m_Desc.ccdSkeleton; }
    void setCCDSkeleton(CCDSkeleton* skeleton) override { m_Desc.ccdSkeleton = skeleton; }
    void getWorldBounds(Vector3f& minimum, Vector3f& maximum) const override;
    bool raycast(const Vector3f& origin, const Vector3f& direction, float maxDistance,
                 RayHit& hit) const override;
    WheelShape* getWheel() override;
    // A wheel shape's model joins the world.
    void AttachWheel();

    const ShapeDesc& GetDesc() const { return m_Desc; }
    bool HidesFromRaycasts() const { return (m_Desc.flags & kShapeDisableRaycasting) != 0; }
    bool IsTrigger() const { return (m_Desc.flags & kShapeTriggerFlags) != 0; }
    // Triggers and wheels (whose model pushes instead) take no part in contacts.
    bool PushesNothing() const { return IsTrigger() || m_Desc.type == kShapeWheel; }
    bool InMask(uint32_t groupMask) const
    {
        return m_Desc.group < 32 && ((groupMask >> m_Desc.group) & 1u) != 0;
    }
    // The shape's own Bullet shape and its world transform.
    const btCollisionShape& GetCollisionShape() const;
    btTransform WorldTransform() const;
    btTransform LocalTransform() const
    {
        const Quaternionf& q = m_Desc.localOrientation;
        return btTransform(btQuaternion(q.x, q.y, q.z, q.w),
                           btVector3(m_Desc.localPosition.x, m_Desc.localPosition.y, m_Desc.localPosition.z));
    }
    // A dynamic actor's child shape; null for a static actor's shape.
    btCollisionShape* child = nullptr;
    // Where the actor last found the shape among its children (BulletActor::IndexOf).
    mutable int childIndexHint = -1;

private:
    void Rebuild();

    BulletActor& m_Actor;
    ShapeDesc m_Desc;
    BulletWheel* m_Wheel = nullptr;
};
} // namespace PhysKit

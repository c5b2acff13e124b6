/*
 * Wraps one Bullet rigid body as an actor of the kit, either static with a single built-in shape
 * or a dynamic body whose shapes are children of a compound. The flag m_IsBody tells the two
 * apart, and the shape, mass and flag queries branch on it. Simple setters write straight to the
 * Bullet body, while mass, body flags and sleep thresholds are stored first and then applied by a
 * private or shared step. The scene reads some stored values itself, such as the iteration count
 * and the spin limit, as it steps.
 */
#pragma once

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "Runtime/Physics/Bullet/Internal/BulletConversions.h"
#include "Runtime/Physics/Bullet/Internal/BulletShape.h"
#include "Runtime/Physics/PhysKit.h"

namespace PhysKit
{
class BulletScene;

// Holds a pointer into itself and is known to its scene by address, so an actor must not be copied
// or moved.
class BulletActor final : public Actor
{
public:
    BulletActor(BulletScene& scene, const ActorDesc& desc);
    ~BulletActor();

    // A kinematic body has no inverse mass in Bullet, so m_IsBody is asked first and keeps it
    // dynamic.
    bool isDynamic() const override { return m_IsBody || m_Body->getInvMass() > 0.0f; }
    bool isSleeping() const override { return !m_Body->isActive(); }
    // Bullet ignores the new state for a body whose deactivation or simulation is disabled.
    void wakeUp(float wakeCounter) override
    {
        m_Body->setActivationState(ACTIVE_TAG);
        // A body falls asleep once it has rested for the deactivation time.
        m_Body->setDeactivationTime(std::max(0.0f, gDeactivationTime - wakeCounter));
    }
    Vector3f getGlobalPosition() const override
    {
        return FromBullet(m_Body->getWorldTransform().getOrigin());
    }
    Quaternionf getGlobalOrientation() const override
    {
        const btQuaternion q = m_Body->getWorldTransform().getRotation();
        return Quaternionf(q.x(), q.y(), q.z(), q.w());
    }
    void setGlobalPose(const Vector3f& position, const Quaternionf& orientation) override
    {
        const btTransform transform(btQuaternion(orientation.x, orientation.y, orientation.z, orientation.w),
                                    ToBullet(position));
        m_Body->setWorldTransform(transform);
        // A teleport: the kinematic velocity of the next step starts here.
        m_Body->setInterpolationWorldTransform(transform);
        // The bounds depend on the transform, so they are brought up to date after it is set. A
        // sleeping body is moved without being woken.
        UpdateBounds();
    }
    Vector3f getLinearVelocity() const override { return FromBullet(m_Body->getLinearVelocity()); }
    void setLinearVelocity(const Vector3f& velocity) override
    {
        m_Body->setLinearVelocity(ToBullet(velocity));
    }
    Vector3f getAngularVelocity() const override { return FromBullet(m_Body->getAngularVelocity()); }
    void setAngularVelocity(const Vector3f& velocity) override
    {
        m_Body->setAngularVelocity(ToBullet(velocity));
    }
    int32_t getSolverIterationCount() const override { return m_SolverIterations; }
    // Kept within 1 to 255, so 0 becomes 1 and 300 becomes 255. The value is not used for this
    // body alone: before stepping, the scene takes the highest count among its awake dynamic
    // actors.
    void setSolverIterationCount(int32_t count) override { m_SolverIterations = std::clamp(count, 1, 255); }
    void setGlobalPosition(const Vector3f& position) override;
    void setGlobalOrientation(const Quaternionf& orientation) override;
    void* getUserData() const override { return m_UserData; }
    uint16_t getGroup() const override { return m_ActorGroup; }
    // Only stored: the shapes keep their own groups, which BulletShape::setGroup changes.
    void setGroup(uint16_t group) override { m_ActorGroup = group; }
    uint32_t getNbShapes() const override
    {
        return m_IsBody ? static_cast<uint32_t>(m_BodyShapes.size()) : 1u;
    }
    Shape* const* getShapes() const override
    {
        // A body may have no shapes, and then there is no first element to point at, so the result
        // is null. The array belongs to the actor, and adding or releasing a shape may make the
        // pointer stale.
        return m_IsBody ? (m_BodyShapes.size() > 0 ? &m_BodyShapes[0] : nullptr) : &m_ShapePointer;
    }
    uint32_t linearSweep(const Vector3f& direction, float distance, bool allHits, RayHit* hits,
                         uint32_t capacity) override;

    void raiseActorFlag(uint32_t flag) override;
    void clearActorFlag(uint32_t flag) override;
    // True only if all bits of the mask are set: asking for 3 when just 1 is set gives false.
    bool readActorFlag(uint32_t flag) const override { return (m_ActorFlags & flag) == flag; }
    Shape* createShape(const ShapeDesc& desc) override;
    void releaseShape(Shape& shape) override;
    bool saveBodyToDesc(BodyDesc& desc) const override;
    // Raising and clearing both pass the complete new set on, so whatever follows from a change of
    // flags is handled in one place.
    void raiseBodyFlag(uint32_t flag) override { SetBodyFlags(m_BodyFlags | flag); }
    void clearBodyFlag(uint32_t flag) override { SetBodyFlags(m_BodyFlags & ~flag); }
    // A static actor answers false whatever the mask, which lets callers such as the scene's
    // setGravity ask without checking the kind first.
    bool readBodyFlag(uint32_t flag) const override { return m_IsBody && (m_BodyFlags & flag) == flag; }
    float getMass() const override { return m_IsBody ? m_Mass : 0.0f; }
    // Mass and inertia reach the Bullet body through the same step, so changing either one applies
    // both again.
    void setMass(float mass) override
    {
        m_Mass = mass;
        ApplyMassProperties();
    }
    void updateMassFromShapes(float density, float totalMass) override;
    Vector3f getCMassLocalPosition() const override { return m_MassLocalPosition; }
    void setCMassOffsetLocalPosition(const Vector3f& position) override { m_MassLocalPosition = position; }
    Quaternionf getCMassLocalOrientation() const override { return m_MassLocalOrientation; }
    void setCMassOffsetLocalOrientation(const Quaternionf& orientation) override
    {
        m_MassLocalOrientation = orientation;
    }
    Vector3f getCMassGlobalPosition() const override
    {
        return FromBullet(m_Body->getWorldTransform() * ToBullet(m_MassLocalPosition));
    }
    Vector3f getMassSpaceInertiaTensor() const override { return m_Inertia; }
    void setMassSpaceInertiaTensor(const Vector3f& inertia) override
    {
        m_Inertia = inertia;
        ApplyMassProperties();
    }
    float getLinearDamping() const override { return m_Body->getLinearDamping(); }
    void setLinearDamping(float damping) override
    {
        // Bullet sets both dampings in one call, so the other one is read back and passed along
        // unchanged. It also clamps each to the range 0 to 1.
        m_Body->setDamping(damping, m_Body->getAngularDamping());
    }
    float getAngularDamping() const override { return m_Body->getAngularDamping(); }
    void setAngularDamping(float damping) override
    {
        m_Body->setDamping(m_Body->getLinearDamping(), damping);
    }
    float getMaxAngularVelocity() const override;
    // Needs no further step: the scene asks for the limit after every internal step and scales the
    // spin down to it.
    void setMaxAngularVelocity(float velocity) override { m_MaxAngularVelocity = velocity; }
    float getSleepLinearVelocity() const override;
    // Unlike the spin limit, the threshold lives in the Bullet body, so it has to be applied again
    // after each change.
    void setSleepLinearVelocity(float velocity) override
    {
        m_SleepLinearVelocity = velocity;
        ApplySleepingThresholds();
    }
    float getSleepAngularVelocity() const override;
    void setSleepAngularVelocity(float velocity) override
    {
        m_SleepAngularVelocity = velocity;
        ApplySleepingThresholds();
    }
    // Static actors are left alone. The velocities are cleared so that the body does not resume
    // its old motion when woken, and the state is forced because the plain setter refuses when
    // deactivation is disabled.
    void putToSleep() override
    {
        if (!m_IsBody)
            return;
        m_Body->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        m_Body->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
        m_Body->forceActivationState(ISLAND_SLEEPING);
    }
    void moveGlobalPosition(const Vector3f& position) override;
    void moveGlobalOrientation(const Quaternionf& orientation) override;
    void addForce(const Vector3f& force, ForceMode mode, bool wakeUp) override;
    void addLocalForce(const Vector3f& force, ForceMode mode, bool wakeUp) override
    {
        // Only the rotation is applied, since a force is a direction and the body's position must
        // not enter into it.
        addForce(FromBullet(m_Body->getWorldTransform().getBasis() * ToBullet(force)), mode, wakeUp);
    }
    void addTorque(const Vector3f& torque, ForceMode mode, bool wakeUp) override;
    void addLocalTorque(const Vector3f& torque, ForceMode mode, bool wakeUp) override
    {
        addTorque(FromBullet(m_Body->getWorldTransform().getBasis() * ToBullet(torque)), mode, wakeUp);
    }
    void addForceAtPos(const Vector3f& force, const Vector3f& position, ForceMode mode, bool wakeUp) override;
    Vector3f getPointVelocity(const Vector3f& point) const override
    {
        // Bullet wants the offset from the centre of mass, not a world point. With a spin of (0,
        // 0, 2) and an offset of (1, 0, 0), (0, 2, 0) is added to the linear velocity.
        return FromBullet(
            m_Body->getVelocityInLocalPoint(ToBullet(point) - m_Body->getCenterOfMassPosition()));
    }

    bool IsBody() const { return m_IsBody; }
    // Whether any of the actor's shapes is a trigger (kept by RefreshShapeState, and by the
    // shapes' flag changes).
    bool HasTrigger() const { return m_IsBody ? m_HasTrigger : m_ShapeState.IsTrigger(); }
    // The shape a query hit: a static actor's one shape, or the child of a dynamic actor's
    // compound shape; null when the index names none.
    BulletShape* ShapeAt(int childIndex) const;
    // Whether any of the actor's shapes passes the test (for the broadphase, which sees the
    // actor whole).
    template <class Test> bool AnyShape(Test test) const
    {
        // A static actor has just the built-in shape to test.
        if (!m_IsBody)
            return test(m_ShapeState);
        for (int i = 0; i < m_BodyShapes.size(); ++i)
        {
            // Stops at the first shape that passes; a body without shapes fails every test.
            if (test(*static_cast<const BulletShape*>(m_BodyShapes[i])))
                return true;
        }
        return false;
    }
    // Puts a new Bullet shape in place of a shape's current one, which it deletes.
    void ReplaceShape(BulletShape& shape, btCollisionShape* collisionShape);
    // Called by BulletShape::setLocalPose after the descriptor has the new pose, and only for
    // shapes that are children of a compound.
    void SetChildLocalPose(BulletShape& shape);
    // The shape's place among the compound's children; the child count when it has none.
    int IndexOf(const Shape& shape) const;
    // The body's contact response and broadphase group follow its shapes.
    void RefreshShapeState();
    BulletScene& GetScene() const { return m_Scene; }
    btRigidBody& GetBody() const { return *m_Body; }
    // Used by shapes that have no child of their own, which take the actor's whole collision shape
    // as theirs.
    const btCollisionShape& GetStaticShape() const { return *m_Shape; }
    uint16_t GetMaterialIndex() const { return m_MaterialIndex; }
    void ApplyAnisotropy(const MaterialDesc& material);
    void ApplySleepingThresholds();
    // The body's own maximum angular velocity, else the SDK's.
    float MaxAngularVelocity() const { return getMaxAngularVelocity(); }
    void UpdateBounds();
    // Exact bounds again after children moved (they only widen meanwhile).
    void TightenBounds();

private:
    // Takes the whole set of flags, not a change to it.
    void SetBodyFlags(uint32_t flags);
    void AddBodyToWorld();
    void ApplyMassProperties();
    void SetMassPropertiesOnBody();

    // A reference, so the scene has to outlive its actors; a wheel also reaches the scene through
    // it while being destroyed.
    BulletScene& m_Scene;
    btCollisionShape* m_Shape = nullptr;
    btRigidBody* m_Body = nullptr;
    uint16_t m_MaterialIndex;
    int32_t m_SolverIterations = 4;
    void* m_UserData = nullptr;
    uint16_t m_ActorGroup = 0;
    // The one shape of a static actor, held by value. For a body the shape queries use
    // m_BodyShapes instead.
    BulletShape m_ShapeState;
    // Lets getShapes hand out the built-in shape as an array of one.
    Shape* m_ShapePointer = &m_ShapeState;
    bool m_IsBody = false;
    bool m_HasTrigger = false;
    uint32_t m_ActorFlags = 0;
    uint32_t m_BodyFlags = 0;
    float m_Mass = 0.0f;
    Vector3f m_Inertia = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_MassLocalPosition = Vector3f(0.0f, 0.0f, 0.0f);
    Quaternionf m_MassLocalOrientation = Quaternionf::identity;
    // Negative until a limit is set for this actor; the SDK's value stands in until then.
    float m_MaxAngularVelocity = -1.0f;
    float m_SleepLinearVelocity = -1.0f;
    float m_SleepAngularVelocity = -1.0f;
    // A dynamic actor's shapes, in the order of its compound shape's children.
    btAlignedObjectArray<Shape*> m_BodyShapes;
};
} // namespace PhysKit

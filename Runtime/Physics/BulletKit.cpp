// The physics kit over Bullet (the single-precision build). Every scene is a soft-rigid
// dynamics world with a dynamic-tree broadphase; the kit's parameters, group collision
// flags and material table live here and are applied as Bullet has no equivalent of them:
// the group matrix through an overlap filter, materials combined per contact in the
// contact-added callback (with the bounce threshold), the angular clamp after every internal
// step, the sleeping thresholds on every body when they change.

#include <btBulletDynamicsCommon.h>

#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <utility>

#include "Runtime/Physics/PhysKit.h"

namespace PhysKit
{
namespace
{
// The allocator of the kit's blocks. Bullet's aligned allocation hooks are process-wide, so
// they are set once, at the first SDK creation, to the allocator given then; the engine's
// allocator is a static object that lives as long as the process.
Allocator* g_KitAllocator = nullptr;

// Bullet calls this hook for its own aligned blocks and for those of KitNew. g_KitAllocator must
// be set before the first call, which CreateBulletSDK ensures by filling it before it installs the
// hook. The allocator's answer is passed back unchanged.
void* KitAlignedAllocate(size_t size, int alignment)
{
    // Bullet asks for 16-byte alignment (its aligned classes and arrays); the kit's allocator
    // gives exactly that.
    (void)alignment;
    return g_KitAllocator->malloc(size);
}

void KitAlignedFree(void* block)
{
    // A null block stops here, so the kit's allocator does not have to accept one.
    if (block != nullptr)
        g_KitAllocator->free(block);
}

// Builds an object in a block from Bullet's aligned allocation, so that Bullet's objects and the
// kit's own share one allocator. The result belongs to the caller and must go back through
// KitDelete; plain delete would hand the block to the wrong heap.
template <class T, class... Args> T* KitNew(Args&&... args)
{
    // The block is requested with 16-byte alignment, so a type that needs more has to fail at
    // compile time rather than be built at a misaligned address.
    static_assert(alignof(T) <= 16);
    void* block = btAlignedAlloc(sizeof(T), 16);
    // A failed allocation gives null and runs no constructor.
    return block != nullptr ? new (block) T(std::forward<Args>(args)...) : nullptr;
}

// Ends an object made by KitNew. A base pointer will do when its destructor is virtual and it
// holds the same address as the block, as with the btCollisionShape pointers that actors keep.
template <class T> void KitDelete(T* object)
{
    if (object == nullptr)
        return;
    // Placement new has no matching delete, so the destructor is called by hand before the raw
    // block is returned.
    object->~T();
    btAlignedFree(object);
}

btVector3 ToBullet(const Vector3f& v)
{
    return btVector3(v.x, v.y, v.z);
}

Vector3f FromBullet(const btVector3& v)
{
    return Vector3f(v.x(), v.y(), v.z());
}

// Groups run from 0 to 31, so that a row of the group matrix fits in one 32-bit word and a group
// can be tested as one bit of a query's mask.
constexpr int32_t kGroupCount = 32;

// For 0.2 and 0.6 the modes give 0.2 (min), 0.12 (multiply), 0.6 (max) and 0.4 (average). A mode
// outside the list averages.
float Combine(CombineMode mode, float a, float b)
{
    switch (mode)
    {
    case kCombineMin:
        return std::min(a, b);
    case kCombineMultiply:
        return a * b;
    case kCombineMax:
        return std::max(a, b);
    case kCombineAverage:
    default:
        return (a + b) * 0.5f;
    }
}

class BulletSDK;

// Bullet's default pools hold 4,096 contact manifolds and 4,096 pair algorithms, and its
// pool allocator writes its free list through all of them: megabytes touched by every
// scene at start-up, most of a game's physics start. A pool that runs out falls back to
// the heap, so small pools cost nothing but that fallback in crowded scenes.
btDefaultCollisionConstructionInfo SmallPoolConstructionInfo()
{
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

class BulletScene;

// One entry of the scene's material table. Friction, restitution and the combine modes are looked
// up when a contact point is added, so storing them is enough. The anisotropic values are turned
// into factors held by each body, so setters for those have to call ReapplyAnisotropy.
class BulletMaterial final : public Material
{
public:
    BulletMaterial(BulletScene& scene, uint16_t index, const MaterialDesc& desc)
        : m_Scene(scene), m_Index(index), m_Desc(desc)
    {
    }

    uint16_t getMaterialIndex() const override { return m_Index; }
    void loadFromDesc(const MaterialDesc& desc) override;
    void saveToDesc(MaterialDesc& desc) const override { desc = m_Desc; }
    void setDynamicFriction(float value) override { m_Desc.dynamicFriction = value; }
    void setStaticFriction(float value) override { m_Desc.staticFriction = value; }
    void setRestitution(float value) override { m_Desc.restitution = value; }
    void setDynamicFrictionV(float value) override;
    void setStaticFrictionV(float value) override { m_Desc.staticFrictionV = value; }
    void setDirOfAnisotropy(const Vector3f& direction) override;
    uint32_t getFlags() const override { return m_Desc.flags; }
    void setFlags(uint32_t flags) override;
    void setFrictionCombineMode(CombineMode mode) override { m_Desc.frictionCombineMode = mode; }
    void setRestitutionCombineMode(CombineMode mode) override { m_Desc.restitutionCombineMode = mode; }

    const MaterialDesc& GetDesc() const { return m_Desc; }

private:
    BulletScene& m_Scene;
    // Equal to the material's slot in the scene's table for as long as it lives; releaseMaterial
    // and ReapplyAnisotropy rely on that.
    uint16_t m_Index;
    MaterialDesc m_Desc;
};

class BulletActor;

btCollisionShape* CreateShape(const ShapeDesc& desc);

// A shape of a Bullet actor: the descriptor's state. The one shape of a static actor is
// the actor's Bullet shape itself (its world pose is the actor's); a dynamic actor's shapes
// are the children of its compound shape, each with a Bullet shape of its own placed at
// the local pose.
class BulletShape final : public Shape
{
public:
    // Copies the descriptor but makes no Bullet shape. The actor makes it: as its own m_Shape when
    // it has no body, or as this shape's child in BulletActor::createShape.
    BulletShape(BulletActor& actor, const ShapeDesc& desc) : m_Actor(actor), m_Desc(desc) {}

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
    CCDSkeleton* getCCDSkeleton() const override { return m_Desc.ccdSkeleton; }
    void setCCDSkeleton(CCDSkeleton* skeleton) override { m_Desc.ccdSkeleton = skeleton; }
    void getWorldBounds(Vector3f& minimum, Vector3f& maximum) const override;
    bool raycast(const Vector3f& origin, const Vector3f& direction, float maxDistance,
                 RayHit& hit) const override;

    const ShapeDesc& GetDesc() const { return m_Desc; }
    bool HidesFromRaycasts() const { return (m_Desc.flags & kShapeDisableRaycasting) != 0; }
    bool IsTrigger() const { return (m_Desc.flags & kShapeTriggerFlags) != 0; }
    bool InMask(uint32_t groupMask) const
    {
        // The range test comes first because shifting a 32-bit value by 32 or more is undefined. A
        // shape of group 32 or above is therefore in no mask. Group 3 with mask 0x8 gives (8 >> 3)
        // & 1 = 1.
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

private:
    void Rebuild();

    BulletActor& m_Actor;
    ShapeDesc m_Desc;
};

// Wraps one btRigidBody in one of two forms, fixed at construction by whether the descriptor has a
// body. Without one, the actor has the single shape m_ShapeState. With one, it has a compound
// shape whose children match m_BodyShapes index by index, and every change to one list must be
// made to the other. Calls that apply forces or mass do nothing on the first form.
class BulletActor final : public Actor
{
public:
    BulletActor(BulletScene& scene, const ActorDesc& desc);
    ~BulletActor();

    // An actor without a body still counts as dynamic when its descriptor gave it mass. One with a
    // body counts even while kinematic, when its inverse mass is 0.
    bool isDynamic() const override { return m_IsBody || m_Body->getInvMass() > 0.0f; }
    bool isSleeping() const override { return !m_Body->isActive(); }
    void wakeUp(float wakeCounter) override
    {
        // The state alone is not enough: a body whose rest timer has already run out could fall
        // asleep again at once. With Bullet's default gDeactivationTime of 2 seconds, a counter of
        // 0.4 sets the timer to 1.6 and leaves a resting body about 0.4 seconds awake. Counters
        // above 2 are held at a timer of 0.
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
    // Stored per actor, though Bullet has one count per world: the scene takes the highest count
    // among awake actors at the next simulate.
    void setSolverIterationCount(int32_t count) override { m_SolverIterations = std::clamp(count, 1, 255); }
    void setGlobalPosition(const Vector3f& position) override;
    void setGlobalOrientation(const Quaternionf& orientation) override;
    void* getUserData() const override { return m_UserData; }
    uint16_t getGroup() const override { return m_ActorGroup; }
    void setGroup(uint16_t group) override { m_ActorGroup = group; }
    uint32_t getNbShapes() const override
    {
        return m_IsBody ? static_cast<uint32_t>(m_BodyShapes.size()) : 1u;
    }
    Shape* const* getShapes() const override
    {
        // For a body this points into m_BodyShapes, so it goes stale when a shape is created or
        // released, and it is null while there are none. Without a body it is an array of one.
        return m_IsBody ? (m_BodyShapes.size() > 0 ? &m_BodyShapes[0] : nullptr) : &m_ShapePointer;
    }
    uint32_t linearSweep(const Vector3f& direction, float distance, bool allHits, RayHit* hits,
                         uint32_t capacity) override;

    void raiseActorFlag(uint32_t flag) override;
    void clearActorFlag(uint32_t flag) override;
    // With several bits in flag, all of them must be raised for the answer to be true.
    bool readActorFlag(uint32_t flag) const override { return (m_ActorFlags & flag) == flag; }
    Shape* createShape(const ShapeDesc& desc) override;
    void releaseShape(Shape& shape) override;
    bool saveBodyToDesc(BodyDesc& desc) const override;
    // The complete new flag word goes through SetBodyFlags, which compares it with the old one to
    // see whether the body turns kinematic or back.
    void raiseBodyFlag(uint32_t flag) override { SetBodyFlags(m_BodyFlags | flag); }
    void clearBodyFlag(uint32_t flag) override { SetBodyFlags(m_BodyFlags & ~flag); }
    bool readBodyFlag(uint32_t flag) const override { return m_IsBody && (m_BodyFlags & flag) == flag; }
    // The mass as it was given, even when SetMassPropertiesOnBody simulates a small positive one
    // in its place.
    float getMass() const override { return m_IsBody ? m_Mass : 0.0f; }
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
        // unchanged.
        m_Body->setDamping(damping, m_Body->getAngularDamping());
    }
    float getAngularDamping() const override { return m_Body->getAngularDamping(); }
    void setAngularDamping(float damping) override
    {
        m_Body->setDamping(m_Body->getLinearDamping(), damping);
    }
    float getMaxAngularVelocity() const override;
    void setMaxAngularVelocity(float velocity) override { m_MaxAngularVelocity = velocity; }
    float getSleepLinearVelocity() const override;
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
    void putToSleep() override
    {
        if (!m_IsBody)
            return;
        // Clearing the velocities first keeps the body from resuming its old motion when something
        // wakes it.
        m_Body->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        m_Body->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
        // forceActivationState sets the state even where setActivationState would refuse, as it
        // does for a body marked DISABLE_DEACTIVATION.
        m_Body->forceActivationState(ISLAND_SLEEPING);
    }
    void moveGlobalPosition(const Vector3f& position) override;
    void moveGlobalOrientation(const Quaternionf& orientation) override;
    void addForce(const Vector3f& force, ForceMode mode, bool wakeUp) override;
    void addLocalForce(const Vector3f& force, ForceMode mode, bool wakeUp) override
    {
        // Uses the rotation without the translation, since a force is a direction. For a body
        // turned 90 degrees about Z, local (1, 0, 0) becomes world (0, 1, 0).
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
        // Bullet wants the point as an offset from the centre of mass and adds the spin's share to
        // the linear velocity. A spin of (0, 0, 2) at offset (1, 0, 0) adds (0, 2, 0).
        return FromBullet(
            m_Body->getVelocityInLocalPoint(ToBullet(point) - m_Body->getCenterOfMassPosition()));
    }

    bool IsBody() const { return m_IsBody; }
    // The shape a query hit: a static actor's one shape, or the child of a dynamic actor's
    // compound shape; null when the index names none.
    BulletShape* ShapeAt(int childIndex) const;
    // Whether any of the actor's shapes passes the test (for the broadphase, which sees the
    // actor whole).
    template <class Test> bool AnyShape(Test test) const
    {
        if (!m_IsBody)
            return test(m_ShapeState);
        for (int i = 0; i < m_BodyShapes.size(); ++i)
        {
            if (test(*static_cast<const BulletShape*>(m_BodyShapes[i])))
                return true;
        }
        // A body without shapes ends here, so ray, sweep and overlap queries pass over it.
        return false;
    }
    // Puts a new Bullet shape in place of a shape's current one, which it deletes.
    void ReplaceShape(BulletShape& shape, btCollisionShape* collisionShape);
    void SetChildLocalPose(BulletShape& shape);
    // The body's contact response and broadphase group follow its shapes.
    void RefreshShapeState();
    BulletScene& GetScene() const { return m_Scene; }
    btRigidBody& GetBody() const { return *m_Body; }
    const btCollisionShape& GetStaticShape() const { return *m_Shape; }
    uint16_t GetMaterialIndex() const { return m_MaterialIndex; }
    void ApplyAnisotropy(const MaterialDesc& material);
    void ApplySleepingThresholds();
    // The body's own maximum angular velocity, else the SDK's.
    float MaxAngularVelocity() const { return getMaxAngularVelocity(); }
    void UpdateBounds();

private:
    void SetBodyFlags(uint32_t flags);
    void ApplyMassProperties();
    void SetMassPropertiesOnBody();

    BulletScene& m_Scene;
    // The actor owns both the shape and the body. The body points at the shape, so the body is
    // deleted first.
    btCollisionShape* m_Shape = nullptr;
    btRigidBody* m_Body = nullptr;
    // One index serves the whole actor, because contacts are combined per body. It comes from the
    // descriptor's shape, or for an actor with a body from the first shape created on it.
    uint16_t m_MaterialIndex;
    int32_t m_SolverIterations = 4;
    void* m_UserData = nullptr;
    uint16_t m_ActorGroup = 0;
    BulletShape m_ShapeState;
    // Lets getShapes return an array of one when there is no body. It points into this object, so
    // an actor must stay at the address where it was built.
    Shape* m_ShapePointer = &m_ShapeState;
    bool m_IsBody = false;
    uint32_t m_ActorFlags = 0;
    uint32_t m_BodyFlags = 0;
    float m_Mass = 0.0f;
    Vector3f m_Inertia = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_MassLocalPosition = Vector3f(0.0f, 0.0f, 0.0f);
    Quaternionf m_MassLocalOrientation = Quaternionf::identity;
    // Negative means not set, here and in the two fields below: the getters then answer with the
    // SDK's parameter.
    float m_MaxAngularVelocity = -1.0f;
    float m_SleepLinearVelocity = -1.0f;
    float m_SleepAngularVelocity = -1.0f;
    // A dynamic actor's shapes, in the order of its compound shape's children.
    btAlignedObjectArray<Shape*> m_BodyShapes;
};

// Keeps pairs of shapes whose groups the matrix says do not collide, and pairs set apart one
// by one, out of the broadphase.
struct GroupCollisionFilter final : btOverlapFilterCallback
{
    // Points at the scene's own matrix, so a changed flag holds for the next pair tested without
    // any copying.
    const uint32_t* groupCollision = nullptr;

    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override
    {
        // An overlap callback replaces Bullet's built-in group and mask test, so that test is
        // repeated here. Without it static bodies would be paired with one another.
        if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 ||
            (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0)
            return false;
        const auto* objectA = static_cast<const btCollisionObject*>(a->m_clientObject);
        const auto* objectB = static_cast<const btCollisionObject*>(b->m_clientObject);
        if (objectA == nullptr || objectB == nullptr)
            return true;
        // Each object keeps its own list of objects to ignore, so both sides are asked.
        if (!objectA->checkCollideWith(objectB) || !objectB->checkCollideWith(objectA))
            return false;
        const int groupA = objectA->getUserIndex();
        const int groupB = objectB->getUserIndex();
        // The user index carries the shape's group and may lie outside the matrix, as Bullet's
        // default of -1 does. Such pairs are let through instead of being looked up past the 32
        // words.
        if (groupA < 0 || groupA >= kGroupCount || groupB < 0 || groupB >= kGroupCount)
            return true;
        // For groups 2 and 5, word 2 is shifted right by 5 and its lowest bit read.
        // setGroupCollisionFlag keeps the matrix symmetric, so the order of the two proxies makes
        // no difference.
        return ((groupCollision[groupA] >> groupB) & 1u) != 0;
    }
};

// Owns the Bullet world and all actors and materials in it. simulate first refilters pairs after a
// group change and chooses the solver's iterations, then steps the world. During a step Bullet
// asks the filter about new pairs and CombineContactMaterials about new contacts, and after it
// AfterInternalStep limits the spins. Queries read the broadphase as it stands, so they can be
// made between simulates.
class BulletScene final : public Scene
{
public:
    BulletScene(BulletSDK& sdk, const SceneDesc& desc);
    ~BulletScene();

    void setGravity(const Vector3f& gravity) override;
    Vector3f getGravity() const override { return m_Gravity; }
    void setTiming(float maxTimestep, uint32_t maxIterations, TimeStepMethod method) override
    {
        m_MaxTimestep = maxTimestep;
        // At least 1, because simulate divides the elapsed time by a step count that this value
        // can limit.
        m_MaxIterations = std::max(1u, maxIterations);
        m_Method = method;
    }
    void simulate(float elapsed) override;
    void flushStream() override {}
    // Bullet steps on the calling thread: the results are in when simulate returns.
    bool fetchResults(bool) override { return true; }
    void flushCaches() override {}

    void setActorGroupPairFlags(uint16_t group1, uint16_t group2, uint32_t flags) override
    {
        // Both orders are written, so the flags read the same whichever group is named first.
        // Groups of 32 and above are ignored here and read as 0.
        if (group1 < kGroupCount && group2 < kGroupCount)
            m_ActorGroupPairFlags[group1][group2] = m_ActorGroupPairFlags[group2][group1] = flags;
    }
    uint32_t getActorGroupPairFlags(uint16_t group1, uint16_t group2) const override
    {
        return group1 < kGroupCount && group2 < kGroupCount ? m_ActorGroupPairFlags[group1][group2] : 0;
    }
    void setGroupCollisionFlag(uint16_t group1, uint16_t group2, bool collide) override;
    bool getGroupCollisionFlag(uint16_t group1, uint16_t group2) const override
    {
        return group1 < kGroupCount && group2 < kGroupCount &&
               ((m_GroupCollision[group1] >> group2) & 1u) != 0;
    }
    void setShapePairFlags(Shape& shape1, Shape& shape2, uint32_t flags) override;
    uint32_t getShapePairFlags(Shape& shape1, Shape& shape2) const override;

    Material* createMaterial(const MaterialDesc& desc) override;
    void releaseMaterial(Material& material) override;
    Material* getMaterialFromIndex(uint16_t index) override
    {
        // Null both for an index past the table and for a slot whose material was released.
        return index < m_Materials.size() ? m_Materials[index] : nullptr;
    }

    Actor* createActor(const ActorDesc& desc) override;
    void releaseActor(Actor& actor) override;
    uint32_t getNbActors() const override { return static_cast<uint32_t>(m_Actors.size()); }
    // Points into the actor list, so creating or releasing an actor makes it stale.
    Actor* const* getActors() const override { return m_Actors.size() > 0 ? &m_Actors[0] : nullptr; }
    uint32_t getNbStaticShapes() const override;
    uint32_t getNbJoints() const override { return 0; }
    bool raycastClosestShape(const Vector3f& origin, const Vector3f& direction, float maxDistance,
                             uint32_t groupMask, RayHit& hit) override;
    uint32_t raycastAllShapes(const Vector3f& origin, const Vector3f& direction, float maxDistance,
                              uint32_t groupMask, RayHit* hits, uint32_t capacity) override;
    uint32_t sweepCapsule(const Vector3f& point1, const Vector3f& point2, float radius,
                          const Vector3f& direction, float distance, uint32_t groupMask, bool allHits,
                          RayHit* hits, uint32_t capacity) override;
    uint32_t overlapSphereShapes(const Vector3f& centre, float radius, uint32_t groupMask, Shape** shapes,
                                 uint32_t capacity) override;
    uint32_t overlapBoundsShapes(const Vector3f& minimum, const Vector3f& maximum, uint32_t groupMask,
                                 bool staticOnly, Shape** shapes, uint32_t capacity) const override;
    // Bullet misses rays of huge length: a ray is cut where it leaves the broadphase's bounds
    // (plus 1).
    float ClipRayLength(const Vector3f& origin, float maxDistance);

    BulletSDK& GetSDK() const { return m_SDK; }
    btSoftRigidDynamicsWorld& GetWorld() { return m_World; }
    // The material of an index; index 0 when the index holds none.
    const MaterialDesc& MaterialAt(uint16_t index) const
    {
        const BulletMaterial* material = index < m_Materials.size() ? m_Materials[index] : nullptr;
        // Relies on slot 0 being filled: the constructor creates that material and releaseMaterial
        // refuses to remove it.
        return material != nullptr ? material->GetDesc() : m_Materials[0]->GetDesc();
    }
    void ApplySleepingThresholds();
    void ReapplyAnisotropy(uint16_t materialIndex);

private:
    static void AfterInternalStep(btDynamicsWorld* world, btScalar);
    void UseSolverIterationsOfAwakeBodies();
    void RefilterPairsIfGroupsChanged();

    BulletSDK& m_SDK;
    // The order of these members matters. The world is built from the four before it, and since
    // members are destroyed in reverse order it also goes before them.
    btSoftBodyRigidBodyCollisionConfiguration m_Configuration{SmallPoolConstructionInfo()};
    btCollisionDispatcher m_Dispatcher{&m_Configuration};
    btDbvtBroadphase m_Broadphase;
    btSequentialImpulseConstraintSolver m_Solver;
    btSoftRigidDynamicsWorld m_World{&m_Dispatcher, &m_Broadphase, &m_Solver, &m_Configuration};
    GroupCollisionFilter m_Filter;
    Vector3f m_Gravity;
    float m_MaxTimestep;
    uint32_t m_MaxIterations;
    TimeStepMethod m_Method;
    // Bit j of word i: shapes of groups i and j collide.
    uint32_t m_GroupCollision[kGroupCount];
    // Pairs that the broadphase found before a flag changed are filtered again at the next
    // simulate.
    bool m_GroupsChanged = false;
    uint32_t m_ActorGroupPairFlags[kGroupCount][kGroupCount] = {};
    // By index; a released material leaves its slot empty for the next one.
    btAlignedObjectArray<BulletMaterial*> m_Materials;
    btAlignedObjectArray<Actor*> m_Actors;
};

class BulletSDK final : public SDK
{
public:
    BulletSDK(OutputStream& output) : m_Output(output)
    {
        for (const InitialParameter& initial : kInitialParameterValues)
            m_Parameters[initial.parameter] = initial.value;
    }

    Scene* createScene(const SceneDesc& desc) override
    {
        BulletScene* scene = KitNew<BulletScene>(*this, desc);
        // Listed so that setParameter can reach the scene's bodies and release can end the scene.
        m_Scenes.push_back(scene);
        return scene;
    }
    void releaseScene(Scene& scene) override
    {
        auto* bulletScene = static_cast<BulletScene*>(&scene);
        m_Scenes.remove(bulletScene);
        KitDelete(bulletScene);
    }
    void setParameter(SDKParameter parameter, float value) override;
    float getParameter(SDKParameter parameter) const override
    {
        return parameter >= 0 && parameter < kParameterCount ? m_Parameters[parameter] : 0.0f;
    }
    bool initCooking(OutputStream&) override { return true; }
    void closeCooking() override {}
    // Bullet sweeps a sphere for continuous collision; the skeleton is kept as given.
    CCDSkeleton* createCCDSkeleton(const SimpleTriangleMesh& mesh) override;
    void releaseCCDSkeleton(CCDSkeleton& skeleton) override;
    void release() override
    {
        // releaseScene takes the scene off the list, which is what ends this loop. Scenes hold a
        // reference to the SDK, so they go first.
        while (m_Scenes.size() > 0)
            releaseScene(*m_Scenes[m_Scenes.size() - 1]);
        // The object frees its own block here, so no member may be touched after this line, nor
        // the SDK pointer by the caller.
        KitDelete(this);
    }

    OutputStream& GetOutput() const { return m_Output; }

private:
    OutputStream& m_Output;
    float m_Parameters[kParameterCount] = {};
    btAlignedObjectArray<BulletScene*> m_Scenes;
};

namespace
{
// A kept skeleton; Bullet's continuous collision sweeps a sphere instead.
struct BulletSkeleton final : CCDSkeleton
{
    uint32_t vertexCount = 0;
    uint32_t triangleCount = 0;
};
} // namespace

CCDSkeleton* BulletSDK::createCCDSkeleton(const SimpleTriangleMesh& mesh)
{
    // An empty mesh gives null. For any other, the two counts are copied and no pointer into the
    // mesh is kept, so the caller may free it afterwards.
    if (mesh.numVertices == 0 || mesh.numTriangles == 0)
        return nullptr;
    BulletSkeleton* skeleton = KitNew<BulletSkeleton>();
    if (skeleton != nullptr)
    {
        skeleton->vertexCount = mesh.numVertices;
        skeleton->triangleCount = mesh.numTriangles;
    }
    return skeleton;
}

void BulletSDK::releaseCCDSkeleton(CCDSkeleton& skeleton)
{
    // The cast holds because createCCDSkeleton makes every skeleton as a BulletSkeleton; one of
    // another origin must not be passed in.
    KitDelete(static_cast<BulletSkeleton*>(&skeleton));
}

void BulletMaterial::loadFromDesc(const MaterialDesc& desc)
{
    m_Desc = desc;
    // The anisotropic values may have changed with the rest, and the bodies still hold factors
    // worked out from the old ones.
    m_Scene.ReapplyAnisotropy(m_Index);
}

void BulletMaterial::setDynamicFrictionV(float value)
{
    m_Desc.dynamicFrictionV = value;
    m_Scene.ReapplyAnisotropy(m_Index);
}

void BulletMaterial::setDirOfAnisotropy(const Vector3f& direction)
{
    m_Desc.dirOfAnisotropy = direction;
    m_Scene.ReapplyAnisotropy(m_Index);
}

void BulletMaterial::setFlags(uint32_t flags)
{
    m_Desc.flags = flags;
    // kMaterialDisableFriction is read at each contact, but kMaterialAnisotropic lives on in each
    // body's friction mode, which has to be written again when the flag changes.
    m_Scene.ReapplyAnisotropy(m_Index);
}

// Makes the Bullet shape with Bullet's default margin; the caller owns it and sets the margin. The
// type decides how dimensions is read: a plane's normal, a box's half extents, or a radius in x.
// An unlisted type becomes a sphere, and a failed allocation gives null.
btCollisionShape* CreateShape(const ShapeDesc& desc)
{
    switch (desc.type)
    {
    case kShapePlane:
        return KitNew<btStaticPlaneShape>(ToBullet(desc.dimensions), desc.planeDistance);
    case kShapeBox:
        return KitNew<btBoxShape>(ToBullet(desc.dimensions));
    case kShapeCapsule:
        // Bullet measures a capsule's height between the centres of its end spheres, along Y.
        // Radius 0.5 and height 2 make a capsule 3 long overall.
        return KitNew<btCapsuleShape>(desc.dimensions.x, desc.height);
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
    case kShapeBox:
        // The dimensions are half extents, hence the 8: for (1, 2, 3) the box is 2 by 4 by 6, and
        // 8 * 6 = 48.
        return 8.0f * d.x * d.y * d.z;
    case kShapeSphere:
        return 4.0f / 3.0f * kPi * d.x * d.x * d.x;
    case kShapeCapsule:
        // A cylinder plus two half spheres. Radius 1 and height 2 give about 6.28 + 4.19 = 10.47.
        return kPi * d.x * d.x * desc.height + 4.0f / 3.0f * kPi * d.x * d.x * d.x;
    case kShapePlane:
    default:
        // A plane has no volume and so takes no share of a body's mass.
        return 0.0f;
    }
}

// Builds either form and adds it to the world. A descriptor with a body gives an empty compound
// that createShape fills later. One without gives a single shape, which stays static unless the
// descriptor has a mass. The scene's world and its material 0 must exist already.
BulletActor::BulletActor(BulletScene& scene, const ActorDesc& desc)
    : m_Scene(scene), m_MaterialIndex(desc.shape.materialIndex), m_UserData(desc.userData),
      m_ActorGroup(desc.group), m_ShapeState(*this, desc.shape), m_IsBody(desc.body != nullptr),
      m_ActorFlags(desc.flags)
{
    const BulletSDK& sdk = scene.GetSDK();
    const btTransform start(
        btQuaternion(desc.orientation.x, desc.orientation.y, desc.orientation.z, desc.orientation.w),
        ToBullet(desc.position));
    if (m_IsBody)
    {
        // A dynamic actor: its shapes are children of a compound shape, none yet.
        const BodyDesc& body = *desc.body;
        m_Shape = KitNew<btCompoundShape>();
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, m_Shape, btVector3(0.0f, 0.0f, 0.0f));
        info.m_startWorldTransform = start;
        m_Body = KitNew<btRigidBody>(info);
        m_Body->setUserPointer(this);
        m_Body->setUserIndex(0);
        // Bullet calls gContactAddedCallback just for pairs in which at least one object carries
        // this flag. Without it, contacts would keep Bullet's own friction and restitution.
        m_Body->setCollisionFlags(m_Body->getCollisionFlags() |
                                  btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
        m_Mass = body.mass;
        m_Inertia = body.massSpaceInertia;
        m_MassLocalPosition = body.massLocalPosition;
        m_MassLocalOrientation = body.massLocalOrientation;
        m_MaxAngularVelocity = body.maxAngularVelocity;
        m_SleepLinearVelocity = body.sleepLinearVelocity;
        m_SleepAngularVelocity = body.sleepAngularVelocity;
        m_SolverIterations = std::clamp(body.solverIterationCount, 1, 255);
        m_Body->setDamping(body.linearDamping, body.angularDamping);
        m_Body->setLinearVelocity(ToBullet(body.linearVelocity));
        m_Body->setAngularVelocity(ToBullet(body.angularVelocity));
        ApplySleepingThresholds();
        // Set before SetBodyFlags is called, so that it sees no change of the kinematic flag and
        // leaves the mass to the ApplyMassProperties call below.
        m_BodyFlags = body.flags;
        // The body still has no mass here, so Bullet files it as static and puts it to sleep.
        // ApplyMassProperties then adds it again as a moving body unless it is kinematic, and the
        // wakeUp at the end makes it active.
        scene.GetWorld().addRigidBody(m_Body);
        SetBodyFlags(body.flags);
        ApplyMassProperties();
        // There are no shapes yet, so this turns contact response off until createShape adds one
        // that is not a trigger.
        RefreshShapeState();
        if (m_ActorFlags != 0)
            raiseActorFlag(m_ActorFlags);
        wakeUp(body.wakeUpCounter);
        return;
    }

    m_Shape = CreateShape(desc.shape);
    // A plane keeps Bullet's own margin; other shapes take the kit's skin width.
    if (desc.shape.type != kShapePlane)
        m_Shape->setMargin(sdk.getParameter(kSkinWidth));
    // Bullet's plane shape is meant for static bodies, so a plane stays static whatever mass the
    // descriptor gives.
    const bool dynamic = desc.mass > 0.0f && desc.shape.type != kShapePlane;
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    if (dynamic)
        m_Shape->calculateLocalInertia(desc.mass, inertia);
    // A mass of 0 is how Bullet marks a body as static.
    btRigidBody::btRigidBodyConstructionInfo info(dynamic ? desc.mass : 0.0f, nullptr, m_Shape, inertia);
    info.m_startWorldTransform = start;
    m_Body = KitNew<btRigidBody>(info);
    m_Body->setUserPointer(this);
    // The broadphase filter reads the group from here, so this must be set before the body is
    // added and its first pairs are looked for.
    m_Body->setUserIndex(desc.shape.group);
    m_Body->setCollisionFlags(m_Body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    if ((desc.shape.flags & kShapeTriggerFlags) != 0)
        m_Body->setCollisionFlags(m_Body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (dynamic)
    {
        // The SDK keeps these parameters as squares, while Bullet wants plain speeds.
        m_Body->setSleepingThresholds(std::sqrt(sdk.getParameter(kDefaultSleepLinearVelocitySquared)),
                                      std::sqrt(sdk.getParameter(kDefaultSleepAngularVelocitySquared)));
        if (sdk.getParameter(kContinuousCollisionDetection) != 0.0f)
        {
            btVector3 center;
            btScalar radius;
            m_Shape->getBoundingSphere(center, radius);
            // Bullet sweeps the body just in steps where it moves further than this threshold. The
            // swept sphere is half the bounding radius: a radius of 1 gives a sphere of 0.5.
            m_Body->setCcdMotionThreshold(sdk.getParameter(kContinuousCollisionEpsilon));
            m_Body->setCcdSweptSphereRadius(radius * 0.5f);
        }
    }
    ApplyAnisotropy(scene.MaterialAt(m_MaterialIndex));
    scene.GetWorld().addRigidBody(m_Body);
    if (dynamic)
        m_Body->setGravity(ToBullet(scene.getGravity()));
}

void BulletActor::UpdateBounds()
{
    // Before the body is added to the world it has no proxy to update. Afterwards this lets a
    // query made before the next simulate find the body at its new place.
    if (m_Body->getBroadphaseHandle() != nullptr)
        m_Scene.GetWorld().updateSingleAabb(m_Body);
}

void BulletActor::setGlobalPosition(const Vector3f& position)
{
    btTransform transform = m_Body->getWorldTransform();
    transform.setOrigin(ToBullet(position));
    m_Body->setWorldTransform(transform);
    // Moving this transform too makes the change a jump without velocity. moveGlobalPosition
    // differs from this method in leaving it behind.
    m_Body->setInterpolationWorldTransform(transform);
    UpdateBounds();
}

void BulletActor::setGlobalOrientation(const Quaternionf& q)
{
    btTransform transform = m_Body->getWorldTransform();
    transform.setRotation(btQuaternion(q.x, q.y, q.z, q.w));
    m_Body->setWorldTransform(transform);
    m_Body->setInterpolationWorldTransform(transform);
    UpdateBounds();
}

// A kinematic target: the body's world transform moves and the step derives its velocity
// from where it was (the interpolation transform) to here.
void BulletActor::moveGlobalPosition(const Vector3f& position)
{
    btTransform transform = m_Body->getWorldTransform();
    transform.setOrigin(ToBullet(position));
    // The interpolation transform stays where it was, and the distance to it becomes the velocity
    // of a kinematic body: a target 0.1 away with a step of 0.02 gives a speed of 5.
    m_Body->setWorldTransform(transform);
    UpdateBounds();
}

void BulletActor::moveGlobalOrientation(const Quaternionf& q)
{
    // Starts from the current transform and changes the rotation alone. A position target set
    // before the same simulate is therefore kept, and the two calls add up to one target.
    btTransform transform = m_Body->getWorldTransform();
    transform.setRotation(btQuaternion(q.x, q.y, q.z, q.w));
    m_Body->setWorldTransform(transform);
    UpdateBounds();
}

// Takes ownership of collisionShape. A null, as from a failed CreateShape, leaves the current
// Bullet shape in place.
void BulletActor::ReplaceShape(BulletShape& shape, btCollisionShape* collisionShape)
{
    if (collisionShape == nullptr)
        return;
    if (!m_IsBody)
    {
        // CreateShape does not set the kit's margin, so the new shape takes over that of the old
        // one.
        collisionShape->setMargin(m_Shape->getMargin());
        // The body is pointed at the new shape before the old one is deleted, so it does not hold
        // a dangling pointer.
        m_Body->setCollisionShape(collisionShape);
        KitDelete(m_Shape);
        m_Shape = collisionShape;
        UpdateBounds();
        return;
    }
    auto* compound = static_cast<btCompoundShape*>(m_Shape);
    const int index = m_BodyShapes.findLinearSearch(&shape);
    // findLinearSearch returns the size when it finds nothing. The new shape has no owner then and
    // is deleted here.
    if (index >= m_BodyShapes.size())
    {
        KitDelete(collisionShape);
        return;
    }
    collisionShape->setMargin(shape.child->getMargin());
    compound->removeChildShapeByIndex(index);
    // Removal moves the last child into the slot; the shape list follows.
    m_BodyShapes.swap(index, m_BodyShapes.size() - 1);
    // After the swap the last entry is the shape being replaced. It is taken off and pushed back
    // at the end, as its new child is in the compound: with shapes 1, 2, 3 and shape 1 rebuilt,
    // both lists end as 3, 2, 1.
    Shape* moved = m_BodyShapes[m_BodyShapes.size() - 1];
    m_BodyShapes.pop_back();
    // Deleted once the compound has let go of it, and before the pointer to it is overwritten.
    KitDelete(shape.child);
    shape.child = collisionShape;
    compound->addChildShape(shape.LocalTransform(), collisionShape);
    m_BodyShapes.push_back(moved);
    UpdateBounds();
}

void BulletActor::SetChildLocalPose(BulletShape& shape)
{
    const int index = m_BodyShapes.findLinearSearch(&shape);
    if (!m_IsBody || index >= m_BodyShapes.size())
        return;
    // The last argument makes the compound recompute its own bounds, which UpdateBounds then
    // passes on to the broadphase.
    static_cast<btCompoundShape*>(m_Shape)->updateChildTransform(index, shape.LocalTransform(), true);
    UpdateBounds();
}

BulletShape* BulletActor::ShapeAt(int childIndex) const
{
    // An actor without a body has one shape, so the index is ignored.
    if (!m_IsBody)
        return const_cast<BulletShape*>(&m_ShapeState);
    // Callers pass -1 when Bullet names no child, and get null for it as for any index past the
    // list.
    return childIndex >= 0 && childIndex < m_BodyShapes.size()
               ? static_cast<BulletShape*>(m_BodyShapes[childIndex])
               : nullptr;
}

// Adds a shape to an actor that has a body; without one, or with an invalid descriptor, the answer
// is null. The mass is left as it was, and updateMassFromShapes is the call that takes the new
// volume into account.
Shape* BulletActor::createShape(const ShapeDesc& desc)
{
    if (!m_IsBody || !desc.isValid())
        return nullptr;
    BulletShape* shape = KitNew<BulletShape>(*this, desc);
    if (shape == nullptr)
        return nullptr;
    shape->child = CreateShape(desc);
    if (shape->child == nullptr)
    {
        // No child was made, so the half-built shape is deleted before anything points at it.
        KitDelete(shape);
        return nullptr;
    }
    if (desc.type != kShapePlane)
        shape->child->setMargin(m_Scene.GetSDK().getParameter(kSkinWidth));
    // Both lists grow at the end together, which keeps a child's index equal to its shape's index.
    static_cast<btCompoundShape*>(m_Shape)->addChildShape(shape->LocalTransform(), shape->child);
    m_BodyShapes.push_back(shape);
    // The first shape gives the whole body its material, because friction factors and contact
    // materials are held per body.
    if (m_BodyShapes.size() == 1)
    {
        m_MaterialIndex = desc.materialIndex;
        ApplyAnisotropy(m_Scene.MaterialAt(m_MaterialIndex));
    }
    RefreshShapeState();
    UpdateBounds();
    return shape;
}

void BulletActor::releaseShape(Shape& shape)
{
    const int index = m_BodyShapes.findLinearSearch(&shape);
    if (!m_IsBody || index >= m_BodyShapes.size())
        return;
    auto* bulletShape = static_cast<BulletShape*>(&shape);
    // Bullet moves the last child into the gap; the swap and pop below do the same to the shape
    // list, so the indices still match.
    static_cast<btCompoundShape*>(m_Shape)->removeChildShapeByIndex(index);
    m_BodyShapes.swap(index, m_BodyShapes.size() - 1);
    m_BodyShapes.pop_back();
    // The compound does not own its children, so the Bullet shape is deleted here, after its
    // removal from the compound and before the shape that points at it.
    KitDelete(bulletShape->child);
    KitDelete(bulletShape);
    // The released shape may have been the last solid one, or the first one, whose group the
    // broadphase uses.
    RefreshShapeState();
    UpdateBounds();
}

void BulletActor::RefreshShapeState()
{
    if (!m_IsBody)
        return;
    // Bullet answers contacts per body: a body whose shapes are all triggers (or that has
    // none) pushes nothing, as does one whose collisions are off.
    bool solid = false;
    for (int i = 0; i < m_BodyShapes.size(); ++i)
        solid = solid || !static_cast<BulletShape*>(m_BodyShapes[i])->IsTrigger();
    // The bit is cleared and decided afresh, so the result depends on the current shapes and flags
    // and not on earlier calls. A body with a trigger and a box counts as solid; once the box is
    // released it no longer does.
    int flags = m_Body->getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (!solid || (m_ActorFlags & kActorDisableCollision) != 0)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    m_Body->setCollisionFlags(flags);
    // The broadphase filters the body by its first shape's group.
    m_Body->setUserIndex(m_BodyShapes.size() > 0 ? static_cast<BulletShape*>(m_BodyShapes[0])->getGroup()
                                                 : 0);
}

void BulletActor::raiseActorFlag(uint32_t flag)
{
    m_ActorFlags |= flag;
    // kActorDisableCollision is carried out through the body's contact response, which has to be
    // worked out again.
    RefreshShapeState();
}

void BulletActor::clearActorFlag(uint32_t flag)
{
    m_ActorFlags &= ~flag;
    RefreshShapeState();
}

void BulletActor::SetBodyFlags(uint32_t flags)
{
    if (!m_IsBody)
        return;
    // Read before m_BodyFlags is overwritten, or a change of the kinematic flag could not be
    // noticed.
    const bool wasKinematic = (m_BodyFlags & kBodyKinematic) != 0;
    m_BodyFlags = flags;
    // Bullet multiplies forces and impulses by these factors axis by axis, so a 0 blocks an axis.
    // With only Y frozen the linear factor is (1, 0, 1).
    const btVector3 linear((flags & kBodyFrozenPositionX) != 0 ? 0.0f : 1.0f,
                           (flags & kBodyFrozenPositionY) != 0 ? 0.0f : 1.0f,
                           (flags & kBodyFrozenPositionZ) != 0 ? 0.0f : 1.0f);
    const btVector3 angular((flags & kBodyFrozenRotationX) != 0 ? 0.0f : 1.0f,
                            (flags & kBodyFrozenRotationY) != 0 ? 0.0f : 1.0f,
                            (flags & kBodyFrozenRotationZ) != 0 ? 0.0f : 1.0f);
    m_Body->setLinearFactor(linear);
    m_Body->setAngularFactor(angular);
    const bool gravityOff = (flags & kBodyDisableGravity) != 0;
    // The flag keeps Bullet from giving the body the world's gravity later, as
    // btDynamicsWorld::setGravity and addRigidBody would. The gravity it holds already is set
    // apart, in the next statement.
    m_Body->setFlags(gravityOff ? (m_Body->getFlags() | BT_DISABLE_WORLD_GRAVITY)
                                : (m_Body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY));
    m_Body->setGravity(gravityOff ? btVector3(0.0f, 0.0f, 0.0f) : ToBullet(m_Scene.getGravity()));
    // Mass properties depend on the kinematic flag and on no other, so they are left alone unless
    // that one changed.
    if (wasKinematic != ((flags & kBodyKinematic) != 0))
        ApplyMassProperties();
}

// Hands the stored mass and inertia to Bullet. Every path that changes the mass, the inertia or
// the kinematic flag comes through here, so that the body is also filed correctly in the world.
void BulletActor::ApplyMassProperties()
{
    if (!m_IsBody)
        return;
    // Bullet files bodies as moving or not when they are added: a change re-adds the body.
    const bool wasMoving = !m_Body->isStaticOrKinematicObject();
    SetMassPropertiesOnBody();
    const bool inWorld = m_Body->getBroadphaseHandle() != nullptr;
    if (inWorld && wasMoving != !m_Body->isStaticOrKinematicObject())
    {
        // Adding also chooses Bullet's filter group: static and kinematic bodies go into one that
        // does not pair with itself. A body that kept its old group would find the wrong pairs.
        m_Scene.GetWorld().removeRigidBody(m_Body);
        m_Scene.GetWorld().addRigidBody(m_Body);
        // Adding gives every moving body the world's gravity.
        if ((m_BodyFlags & kBodyDisableGravity) != 0)
            m_Body->setGravity(btVector3(0.0f, 0.0f, 0.0f));
    }
}

void BulletActor::SetMassPropertiesOnBody()
{
    const bool kinematic = (m_BodyFlags & kBodyKinematic) != 0;
    // Both bits are cleared first, so each branch below starts from a plain moving body.
    int flags = m_Body->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic)
    {
        // Kinematic: no mass for the solver, moved by its targets alone.
        m_Body->setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        // Comes after setMassProps, because a mass of 0 makes Bullet raise CF_STATIC_OBJECT.
        // Writing the flags now leaves the body kinematic and not static.
        m_Body->setCollisionFlags(flags);
        m_Body->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        m_Body->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
        // The next step derives the velocity from this transform, so it starts at the present pose
        // and the switch to kinematic brings no sudden motion.
        m_Body->setInterpolationWorldTransform(m_Body->getWorldTransform());
        return;
    }
    // A mass the kit cannot simulate (zero, negative, NaN) is kept as given and simulated
    // as the smallest positive one.
    const float mass = m_Mass > 1e-7f ? m_Mass : 1e-7f;
    // Bullet reads an inertia of 0 as an axis the body does not turn about. Negative, infinite and
    // NaN components are mapped to that; NaN fails the v > 0 test.
    const auto positive = [](float v) { return v > 0.0f && std::isfinite(v) ? v : 0.0f; };
    m_Body->setCollisionFlags(flags);
    m_Body->setMassProps(mass,
                         btVector3(positive(m_Inertia.x), positive(m_Inertia.y), positive(m_Inertia.z)));
    // setMassProps changes the inertia in body space; the world-space inverse that the solver
    // reads is a separate copy and has to be refreshed.
    m_Body->updateInertiaTensor();
    // Bullet stores gravity as a force, mass times acceleration, so it must be set after the mass.
    // Mass 2 under -9.8 is stored as -19.6.
    if ((m_BodyFlags & kBodyDisableGravity) == 0)
        m_Body->setGravity(ToBullet(m_Scene.getGravity()));
}

// Spreads a mass over the shapes by volume and takes the inertia from the result. Volumes of 8 and
// 24 with density 0.5 give a mass of 16, split into 4 and 12; with a totalMass of 8 the split is 2
// and 6.
void BulletActor::updateMassFromShapes(float density, float totalMass)
{
    if (!m_IsBody)
        return;
    auto* compound = static_cast<btCompoundShape*>(m_Shape);
    const int count = m_BodyShapes.size();
    btAlignedObjectArray<btScalar> masses;
    masses.resize(count, 0.0f);
    float volume = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        const BulletShape& shape = *static_cast<BulletShape*>(m_BodyShapes[i]);
        // Triggers weigh nothing, since they are not a solid part of the body.
        const float v = shape.IsTrigger() ? 0.0f : ShapeVolume(shape.GetDesc());
        masses[i] = v;
        volume += v;
    }
    // With no volume the old mass stays. The test also keeps the division below from dividing by 0
    // and &masses[0] from reading an empty array; written this way, it catches a NaN volume too.
    if (!(volume > 0.0f))
        return;
    // A positive total mass takes precedence over the density.
    const float mass = totalMass > 0.0f ? totalMass : density * volume;
    for (int i = 0; i < count; ++i)
        masses[i] = masses[i] / volume * mass;
    btTransform principal;
    btVector3 inertia;
    // Takes one mass per child, in child order, which works because masses follows m_BodyShapes.
    // It returns the common centre and principal axes as a transform, and the inertia about those
    // axes.
    compound->calculatePrincipalAxisTransform(&masses[0], principal, inertia);
    m_Mass = mass;
    m_Inertia = FromBullet(inertia);
    m_MassLocalPosition = FromBullet(principal.getOrigin());
    const btQuaternion q = principal.getRotation();
    m_MassLocalOrientation = Quaternionf(q.x(), q.y(), q.z(), q.w());
    ApplyMassProperties();
}

// Writes the state back for building a similar body. The sleep speeds and the maximum spin are
// saved as they were given, so a negative one still means the SDK's parameter. The descriptor's
// wakeUpCounter is left as the caller had it.
bool BulletActor::saveBodyToDesc(BodyDesc& desc) const
{
    if (!m_IsBody)
        return false;
    desc.mass = m_Mass;
    desc.massSpaceInertia = m_Inertia;
    desc.massLocalPosition = m_MassLocalPosition;
    desc.massLocalOrientation = m_MassLocalOrientation;
    desc.linearVelocity = getLinearVelocity();
    desc.angularVelocity = getAngularVelocity();
    desc.linearDamping = m_Body->getLinearDamping();
    desc.angularDamping = m_Body->getAngularDamping();
    desc.maxAngularVelocity = m_MaxAngularVelocity;
    desc.flags = m_BodyFlags;
    desc.sleepLinearVelocity = m_SleepLinearVelocity;
    desc.sleepAngularVelocity = m_SleepAngularVelocity;
    desc.solverIterationCount = m_SolverIterations;
    return true;
}

float BulletActor::getMaxAngularVelocity() const
{
    // 0 is a valid limit, which stops all spin; a negative value falls back to the SDK's
    // parameter, read anew at each call.
    return m_MaxAngularVelocity >= 0.0f ? m_MaxAngularVelocity
                                        : m_Scene.GetSDK().getParameter(kMaxAngularVelocity);
}

float BulletActor::getSleepLinearVelocity() const
{
    // The SDK's parameter is a square: 0.04 stands for a speed of 0.2.
    return m_SleepLinearVelocity >= 0.0f
               ? m_SleepLinearVelocity
               : std::sqrt(m_Scene.GetSDK().getParameter(kDefaultSleepLinearVelocitySquared));
}

float BulletActor::getSleepAngularVelocity() const
{
    return m_SleepAngularVelocity >= 0.0f
               ? m_SleepAngularVelocity
               : std::sqrt(m_Scene.GetSDK().getParameter(kDefaultSleepAngularVelocitySquared));
}

void BulletActor::ApplySleepingThresholds()
{
    m_Body->setSleepingThresholds(getSleepLinearVelocity(), getSleepAngularVelocity());
}

void BulletActor::addForce(const Vector3f& force, ForceMode mode, bool wake)
{
    // A kinematic body is moved by its targets alone, so forces on it are dropped, and it is not
    // woken either.
    if (!m_IsBody || (m_BodyFlags & kBodyKinematic) != 0)
        return;
    // Gives a body that is at rest about 0.4 seconds before it may sleep again.
    if (wake)
        wakeUp(0.4f);
    const btVector3 f = ToBullet(force);
    switch (mode)
    {
    case kForceModeImpulse:
    // The smooth modes share the path of the plain ones: both change the velocity at once. Forces
    // and accelerations are instead gathered by Bullet and act in the next step.
    case kForceModeSmoothImpulse:
        m_Body->applyCentralImpulse(f);
        break;
    case kForceModeVelocityChange:
    case kForceModeSmoothVelocityChange:
        // setLinearVelocity does not apply the linear factor, unlike the impulse and force calls,
        // so it is multiplied in here to keep frozen axes still.
        m_Body->setLinearVelocity(m_Body->getLinearVelocity() + f * m_Body->getLinearFactor());
        break;
    case kForceModeAcceleration:
        // Uses the same lower limit as SetMassPropertiesOnBody, so the mass cancels out and the
        // body gets the acceleration asked for even when its stored mass is 0.
        m_Body->applyCentralForce(f * (m_Mass > 1e-7f ? m_Mass : 1e-7f));
        break;
    case kForceModeForce:
    default:
        m_Body->applyCentralForce(f);
        break;
    }
}

void BulletActor::addTorque(const Vector3f& torque, ForceMode mode, bool wake)
{
    if (!m_IsBody || (m_BodyFlags & kBodyKinematic) != 0)
        return;
    if (wake)
        wakeUp(0.4f);
    const btVector3 t = ToBullet(torque);
    switch (mode)
    {
    case kForceModeImpulse:
    case kForceModeSmoothImpulse:
        m_Body->applyTorqueImpulse(t);
        break;
    case kForceModeVelocityChange:
    case kForceModeSmoothVelocityChange:
        // As for linear velocity, the factor is applied by hand so that frozen rotation axes stay
        // frozen.
        m_Body->setAngularVelocity(m_Body->getAngularVelocity() + t * m_Body->getAngularFactor());
        break;
    case kForceModeAcceleration:
    {
        const btMatrix3x3& inverse = m_Body->getInvInertiaTensorWorld();
        // Torque is inertia times angular acceleration, and Bullet keeps the inverse inertia,
        // hence the inversion. An axis with no inertia makes the determinant 0 and the matrix
        // impossible to invert; the value is then used as a plain torque.
        m_Body->applyTorque(inverse.determinant() != 0.0f ? inverse.inverse() * t : t);
        break;
    }
    case kForceModeForce:
    default:
        m_Body->applyTorque(t);
        break;
    }
}

void BulletActor::addForceAtPos(const Vector3f& force, const Vector3f& position, ForceMode mode, bool wake)
{
    if (!m_IsBody || (m_BodyFlags & kBodyKinematic) != 0)
        return;
    // The arm from the centre to the point makes the torque: 10 along Y applied 2 along X from the
    // centre gives arm x force = (0, 0, 20).
    const btVector3 arm = ToBullet(position) - m_Body->getCenterOfMassPosition();
    const btVector3 f = ToBullet(force);
    // This call wakes the body if asked to, so the torque call passes false.
    addForce(force, mode, wake);
    // The lever arm's torque, in the same mode.
    addTorque(FromBullet(arm.cross(f)), mode, false);
}

Actor& BulletShape::getActor() const
{
    return m_Actor;
}

const btCollisionShape& BulletShape::GetCollisionShape() const
{
    // child tells the two forms apart: it is null for a shape that shares its actor's Bullet
    // shape.
    return child != nullptr ? *child : m_Actor.GetStaticShape();
}

btTransform BulletShape::WorldTransform() const
{
    const btTransform& body = m_Actor.GetBody().getWorldTransform();
    // The local transform is applied first and the body's second, so the child turns and moves
    // with its body.
    return child != nullptr ? body * LocalTransform() : body;
}

void BulletShape::setGroup(uint16_t group)
{
    m_Desc.group = group;
    // An actor without a body keeps its shape's group directly in the user index that the
    // broadphase reads. For a body the first shape decides, so the index is worked out again.
    if (child == nullptr)
        m_Actor.GetBody().setUserIndex(group);
    else
        m_Actor.RefreshShapeState();
}

void BulletShape::setFlag(uint32_t flags, bool value)
{
    // flags may hold several bits, which are all raised or all cleared.
    m_Desc.flags = value ? (m_Desc.flags | flags) : (m_Desc.flags & ~flags);
    if (child != nullptr)
    {
        m_Actor.RefreshShapeState();
        return;
    }
    btRigidBody& body = m_Actor.GetBody();
    const int collisionFlags = body.getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.setCollisionFlags((m_Desc.flags & kShapeTriggerFlags) != 0
                               ? collisionFlags | btCollisionObject::CF_NO_CONTACT_RESPONSE
                               : collisionFlags);
}

void BulletShape::setLocalPose(const Vector3f& position, const Quaternionf& orientation)
{
    m_Desc.localPosition = position;
    m_Desc.localOrientation = orientation;
    // Without a child there is nothing to place, since the shape sits at its actor's pose; the
    // pose is then just remembered in the descriptor.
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
        // With the body unrotated at (10, 0, 0), a world pose at (12, 0, 0) arrives here as the
        // local pose (2, 0, 0).
        const btQuaternion q = local.getRotation();
        setLocalPose(FromBullet(local.getOrigin()), Quaternionf(q.x(), q.y(), q.z(), q.w()));
        return;
    }
    m_Actor.setGlobalPose(position, orientation);
}

void BulletShape::setDimensions(const Vector3f& halfExtents)
{
    m_Desc.dimensions = halfExtents;
    Rebuild();
}

void BulletShape::setRadius(float radius)
{
    // Spheres and capsules keep their radius in dimensions.x, which is where CreateShape looks for
    // it.
    m_Desc.dimensions.x = radius;
    Rebuild();
}

void BulletShape::setHeight(float height)
{
    m_Desc.height = height;
    Rebuild();
}

void BulletShape::Rebuild()
{
    // A changed size means a new Bullet shape made from the updated descriptor. A plane is left
    // out: none of the size setters applies to it, and its normal sits in dimensions.
    if (m_Desc.type != kShapePlane)
        m_Actor.ReplaceShape(*this, CreateShape(m_Desc));
}

void BulletShape::getWorldBounds(Vector3f& minimum, Vector3f& maximum) const
{
    btVector3 low, high;
    // Worked out from the shape's present transform instead of being read from the broadphase,
    // which holds one box for the whole actor.
    GetCollisionShape().getAabb(WorldTransform(), low, high);
    minimum = FromBullet(low);
    maximum = FromBullet(high);
}

// The nearest hit of one ray; reports only what the filter lets through.
struct ClosestShapeCallback final : btCollisionWorld::ClosestRayResultCallback
{
    ClosestShapeCallback(const btVector3& from, const btVector3& to, uint32_t mask)
        : ClosestRayResultCallback(from, to), groupMask(mask)
    {
    }
    // Sorts out whole objects before the exact test. An object passes when any one of its shapes
    // does, so addSingleResult has to check the shape that was really hit.
    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override;
    uint32_t groupMask;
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
    // Objects without an actor behind them are skipped.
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
    // A body's result without shape info becomes index -1, for which ShapeAt gives null, and the
    // callers drop such a hit.
    return actor->ShapeAt(actor->IsBody() ? (info != nullptr ? info->m_triangleIndex : -1) : 0);
}

bool ClosestShapeCallback::needsCollision(btBroadphaseProxy* proxy) const
{
    return RayConsiders(static_cast<const btCollisionObject*>(proxy->m_clientObject), groupMask);
}

btScalar ClosestShapeCallback::addSingleResult(btCollisionWorld::LocalRayResult& result,
                                               bool normalInWorldSpace)
{
    // A rejected hit returns the nearest fraction so far, unchanged, so the ray goes on and can
    // still find what lies behind the rejected shape.
    BulletShape* hitShape = ShapeOfResult(result.m_collisionObject, result.m_localShapeInfo);
    // A body's other shapes may be outside the mask or hidden from rays.
    if (hitShape == nullptr || !ShapeConsideredByRays(*hitShape, groupMask))
        return m_closestHitFraction;
    shape = hitShape;
    // The base keeps the fraction, normal and point of the same hit, and the smaller fraction
    // makes Bullet pass over anything further away.
    return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
}

// Every hit of one ray, up to a capacity.
struct AllShapesCallback final : btCollisionWorld::RayResultCallback
{
    // The array must have room for as many hits as the capacity. Hits are written in the order
    // Bullet finds them, which is not sorted by distance, so a full array need not hold the
    // nearest ones.
    AllShapesCallback(const btVector3& from, const btVector3& to, uint32_t mask, float length, RayHit* out,
                      uint32_t room)
        : rayFrom(from), rayTo(to), groupMask(mask), rayLength(length), hits(out), capacity(room)
    {
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        return count < capacity &&
               RayConsiders(static_cast<const btCollisionObject*>(proxy->m_clientObject), groupMask);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
    {
        // Tested again although needsCollision did so, because one body can report several of its
        // shapes after passing that test.
        if (count >= capacity)
            return m_closestHitFraction;
        BulletShape* shape = ShapeOfResult(result.m_collisionObject, result.m_localShapeInfo);
        if (shape == nullptr || !ShapeConsideredByRays(*shape, groupMask))
            return m_closestHitFraction;
        // Bullet says whether the normal is already in world space; if not, the object's rotation
        // turns it there.
        const btVector3 normal =
            normalInWorldSpace
                ? result.m_hitNormalLocal
                : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        RayHit& hit = hits[count++];
        hit = RayHit();
        hit.shape = shape;
        hit.point = FromBullet(rayFrom.lerp(rayTo, result.m_hitFraction));
        hit.normal = FromBullet(normal);
        // The fraction runs from 0 to 1 over the clipped ray: 0.25 of a length of 40 is 10. This
        // is a world distance as long as the direction has length 1.
        hit.distance = result.m_hitFraction * rayLength;
        m_collisionObject = result.m_collisionObject;
        // Keep looking along the whole ray.
        return m_closestHitFraction;
    }
    btVector3 rayFrom, rayTo;
    uint32_t groupMask;
    float rayLength;
    RayHit* hits;
    uint32_t capacity;
    uint32_t count = 0;
};

// Tests this one shape without using the broadphase. Its group and its raycast flag are not looked
// at, so a shape hidden from scene queries can still be hit this way.
bool BulletShape::raycast(const Vector3f& origin, const Vector3f& direction, float maxDistance,
                          RayHit& hit) const
{
    const float length = m_Actor.GetScene().ClipRayLength(origin, maxDistance);
    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + direction * length);
    btCollisionWorld::ClosestRayResultCallback callback(from, to);
    const btRigidBody& body = m_Actor.GetBody();
    // Passing the shape's own Bullet shape and world transform, and not the body's, keeps the
    // body's other shapes out of the test.
    btCollisionWorld::rayTestSingle(
        btTransform(btQuaternion::getIdentity(), from), btTransform(btQuaternion::getIdentity(), to),
        const_cast<btRigidBody*>(&body), const_cast<btCollisionShape*>(&GetCollisionShape()),
        WorldTransform(), callback);
    if (!callback.hasHit())
        return false;
    hit = RayHit();
    hit.shape = const_cast<BulletShape*>(this);
    hit.point = FromBullet(callback.m_hitPointWorld);
    hit.normal = FromBullet(callback.m_hitNormalWorld);
    hit.distance = callback.m_closestHitFraction * length;
    return true;
}

BulletActor::~BulletActor()
{
    // The pairs this body was kept apart from end with it: no other body may keep a pointer
    // that a later body could be allocated at.
    while (m_Body->getNumObjectsWithoutCollision() > 0)
    {
        // The link is removed on both sides. Removing it from m_Body shortens the list that the
        // loop counts, so the loop comes to an end.
        auto* other = const_cast<btCollisionObject*>(m_Body->getObjectWithoutCollision(0));
        other->setIgnoreCollisionCheck(m_Body, false);
        m_Body->setIgnoreCollisionCheck(other, false);
    }
    // The world points at the body and the body at its shapes, so they are taken down in that
    // order.
    m_Scene.GetWorld().removeRigidBody(m_Body);
    KitDelete(m_Body);
    for (int i = 0; i < m_BodyShapes.size(); ++i)
    {
        auto* shape = static_cast<BulletShape*>(m_BodyShapes[i]);
        // The compound does not delete its children, so each is deleted with the shape that holds
        // it, and the compound itself goes last.
        KitDelete(shape->child);
        KitDelete(shape);
    }
    KitDelete(m_Shape);
}

// Bullet has one friction per contact; the second friction pair is approximated by scaling
// friction along the material's direction by the ratio of the two dynamic frictions.
void BulletActor::ApplyAnisotropy(const MaterialDesc& material)
{
    // The friction must be positive for the ratio below to be defined. Otherwise the mode is
    // switched off, which also clears factors left from an earlier material.
    if ((material.flags & kMaterialAnisotropic) == 0 || material.dynamicFriction <= 0.0f)
    {
        m_Body->setAnisotropicFriction(btVector3(1.0f, 1.0f, 1.0f),
                                       btCollisionObject::CF_ANISOTROPIC_FRICTION_DISABLED);
        return;
    }
    const float ratio = material.dynamicFrictionV / material.dynamicFriction;
    const Vector3f& d = material.dirOfAnisotropy;
    // Each axis is scaled by the ratio as far as the direction points along it. With frictions 0.5
    // and 0.25 the ratio is 0.5, and the direction (1, 0, 0) gives the factors (0.5, 1, 1). Bullet
    // applies them in the body's own axes.
    const btVector3 factors(1.0f + (ratio - 1.0f) * std::fabs(d.x), 1.0f + (ratio - 1.0f) * std::fabs(d.y),
                            1.0f + (ratio - 1.0f) * std::fabs(d.z));
    m_Body->setAnisotropicFriction(factors, btCollisionObject::CF_ANISOTROPIC_FRICTION);
}

BulletScene::BulletScene(BulletSDK& sdk, const SceneDesc& desc)
    : m_SDK(sdk), m_Gravity(desc.gravity), m_MaxTimestep(desc.maxTimestep),
      m_MaxIterations(std::max(1u, desc.maxIterations)), m_Method(desc.timeStepMethod)
{
    // All bits set: at the start every group collides with every other and with itself.
    std::fill(std::begin(m_GroupCollision), std::end(m_GroupCollision), 0xFFFFFFFFu);
    // The matrix is filled and linked before the filter is installed, because the filter reads it
    // without a null check.
    m_Filter.groupCollision = m_GroupCollision;
    m_World.getPairCache()->setOverlapFilterCallback(&m_Filter);
    m_World.setGravity(ToBullet(desc.gravity));
    // The last argument asks for a call after each internal step rather than before it. The scene
    // is passed as the world's user info, where AfterInternalStep finds it.
    m_World.setInternalTickCallback(&BulletScene::AfterInternalStep, this, false);
    // The bounce threshold is the kit's own, applied per contact.
    m_World.getSolverInfo().m_restitutionVelocityThreshold = 0.0f;
    // Index 0, the default material, always exists.
    m_Materials.push_back(KitNew<BulletMaterial>(*this, 0, MaterialDesc{}));
}

BulletScene::~BulletScene()
{
    // Actors take their bodies out of m_World as they go, so they are released here, while the
    // world still exists.
    while (m_Actors.size() > 0)
        releaseActor(*m_Actors[m_Actors.size() - 1]);
    for (int i = 0; i < m_Materials.size(); ++i)
        KitDelete(m_Materials[i]);
}

void BulletScene::setGravity(const Vector3f& gravity)
{
    m_Gravity = gravity;
    m_World.setGravity(ToBullet(gravity));
    // Bullet gives the new gravity to awake bodies only; sleeping ones take it too, so that
    // they fall by it once woken.
    for (int i = 0; i < m_Actors.size(); ++i)
    {
        auto* actor = static_cast<BulletActor*>(m_Actors[i]);
        // Bodies with gravity turned off keep the zero that SetBodyFlags gave them, and kinematic
        // ones do not fall at all.
        if (actor->isDynamic() && !actor->readBodyFlag(kBodyDisableGravity) &&
            !actor->readBodyFlag(kBodyKinematic))
            actor->GetBody().setGravity(ToBullet(gravity));
    }
}

void BulletScene::UseSolverIterationsOfAwakeBodies()
{
    // Bullet has one iteration count for the whole world, so the most demanding awake actor
    // decides: awake actors with 4 and 10 give 10 for all.
    int32_t iterations = 0;
    for (int i = 0; i < m_Actors.size(); ++i)
    {
        const auto* actor = static_cast<const BulletActor*>(m_Actors[i]);
        if (actor->isDynamic() && !actor->isSleeping())
            iterations = std::max(iterations, actor->getSolverIterationCount());
    }
    // With nobody awake the last count stays, so the solver is not set to 0 iterations.
    if (iterations > 0)
        m_World.getSolverInfo().m_numIterations = iterations;
}

void BulletScene::simulate(float elapsed)
{
    // Zero, negative and NaN times move nothing, but contacts are still found for the current
    // poses. The negated comparison is what catches NaN.
    if (!(elapsed > 0.0f))
    {
        RefilterPairsIfGroupsChanged();
        m_World.performDiscreteCollisionDetection();
        return;
    }
    RefilterPairsIfGroupsChanged();
    UseSolverIterationsOfAwakeBodies();
    // The time is cut up just in the variable mode and when it exceeds the maximum. 0.05 seconds
    // with a maximum of 0.02 gives ceil(2.5) = 3 steps of about 0.0167; with at most 2 iterations
    // it is 2 steps of 0.025, longer than the maximum but with no time lost.
    uint32_t steps = 1;
    if (m_Method == kTimeStepVariable && elapsed > m_MaxTimestep && m_MaxTimestep > 0.0f)
        steps = std::min(m_MaxIterations, static_cast<uint32_t>(std::ceil(elapsed / m_MaxTimestep)));
    const float step = elapsed / static_cast<float>(steps);
    // With 0 as its substep limit, Bullet takes the given time as one step instead of saving up
    // time for steps of a fixed length. The division into steps is therefore entirely the one made
    // above.
    for (uint32_t i = 0; i < steps; ++i)
        m_World.stepSimulation(step, 0, step);
}

void BulletScene::AfterInternalStep(btDynamicsWorld* world, btScalar)
{
    // The function is static to fit Bullet's callback type, so the scene comes from the user info
    // set in the constructor.
    auto* scene = static_cast<BulletScene*>(world->getWorldUserInfo());
    for (int i = 0; i < scene->m_Actors.size(); ++i)
    {
        const auto* actor = static_cast<BulletActor*>(scene->m_Actors[i]);
        btRigidBody& body = actor->GetBody();
        const float maxAngular = actor->MaxAngularVelocity();
        const btVector3 angular = body.getAngularVelocity();
        const float speed = angular.length();
        // Scales the vector and so keeps the axis: a spin of (0, 14, 0) with a limit of 7 becomes
        // (0, 7, 0). The test against 0 prevents a division by 0 if the SDK's limit is negative.
        if (speed > maxAngular && speed > 0.0f)
            body.setAngularVelocity(angular * (maxAngular / speed));
    }
}

void BulletScene::RefilterPairsIfGroupsChanged()
{
    if (!m_GroupsChanged)
        return;
    m_GroupsChanged = false;
    btCollisionObjectArray& objects = m_World.getCollisionObjectArray();
    // Refreshing destroys the object's proxy and makes a new one, so its old pairs go and its
    // pairs are looked for again through the filter. This covers the entire world, which is why it
    // waits for simulate instead of running at each flag change.
    for (int i = 0; i < objects.size(); ++i)
        m_World.refreshBroadphaseProxy(objects[i]);
}

void BulletScene::setGroupCollisionFlag(uint16_t group1, uint16_t group2, bool collide)
{
    if (group1 >= kGroupCount || group2 >= kGroupCount)
        return;
    // The old words are kept to see whether anything changes, as setting a flag to the value it
    // has should not cost a refilter.
    const uint32_t before1 = m_GroupCollision[group1];
    const uint32_t before2 = m_GroupCollision[group2];
    if (collide)
    {
        // Both words are written so that the matrix stays symmetric: for groups 3 and 5, bit 5 of
        // word 3 and bit 3 of word 5.
        m_GroupCollision[group1] |= 1u << group2;
        m_GroupCollision[group2] |= 1u << group1;
    }
    else
    {
        m_GroupCollision[group1] &= ~(1u << group2);
        m_GroupCollision[group2] &= ~(1u << group1);
    }
    // Joined with the old value, so a call that changes nothing does not cancel a refilter still
    // waiting.
    m_GroupsChanged =
        m_GroupsChanged || before1 != m_GroupCollision[group1] || before2 != m_GroupCollision[group2];
}

namespace
{
btRigidBody& BodyOf(Shape& shape)
{
    return static_cast<BulletActor&>(shape.getActor()).GetBody();
}
} // namespace

void BulletScene::setShapePairFlags(Shape& shape1, Shape& shape2, uint32_t flags)
{
    btRigidBody& body1 = BodyOf(shape1);
    btRigidBody& body2 = BodyOf(shape2);
    const bool ignore = (flags & kShapePairIgnore) != 0;
    // Bullet does not check its ignore list for duplicates, and removal takes out one entry.
    // Ignoring a pair twice would leave it ignored after being allowed once, so a request that
    // changes nothing returns here. Two shapes of one body are not a pair.
    if (&body1 == &body2 || ignore == !body1.checkCollideWith(&body2))
        return;
    // The pair is kept apart as bodies, so other shapes of the same two actors are affected too.
    // Both lists are written, and the destructor of BulletActor relies on finding the link from
    // either side.
    body1.setIgnoreCollisionCheck(&body2, ignore);
    body2.setIgnoreCollisionCheck(&body1, ignore);
    // Pairs the broadphase holds already are dropped or found again now.
    if (body1.getBroadphaseHandle() != nullptr)
        m_World.refreshBroadphaseProxy(&body1);
    if (body2.getBroadphaseHandle() != nullptr)
        m_World.refreshBroadphaseProxy(&body2);
}

uint32_t BulletScene::getShapePairFlags(Shape& shape1, Shape& shape2) const
{
    btRigidBody& body1 = BodyOf(shape1);
    btRigidBody& body2 = BodyOf(shape2);
    // The answer is read from Bullet's lists, so kShapePairIgnore is the one flag that can come
    // back.
    return &body1 != &body2 && !body1.checkCollideWith(&body2) ? kShapePairIgnore : 0u;
}

Material* BulletScene::createMaterial(const MaterialDesc& desc)
{
    // The kit refuses materials whose frictions or restitution are negative.
    if (desc.dynamicFriction < 0.0f || desc.staticFriction < 0.0f || desc.restitution < 0.0f ||
        desc.restitution > 1.0f || desc.dynamicFrictionV < 0.0f || desc.staticFrictionV < 0.0f)
        return nullptr;
    // Slot 0 belongs to the default material. The first empty slot from 1 on is taken: if material
    // 2 of 0 to 3 was released, the new one gets index 2, and actors that kept that index then use
    // it.
    int slot = 1;
    while (slot < m_Materials.size() && m_Materials[slot] != nullptr)
        ++slot;
    // Indices are 16 bits wide, so 0xFFFF is the last usable one.
    if (slot > 0xFFFF)
        return nullptr;
    BulletMaterial* material = KitNew<BulletMaterial>(*this, static_cast<uint16_t>(slot), desc);
    if (slot == m_Materials.size())
        m_Materials.push_back(material);
    else
        m_Materials[slot] = material;
    return material;
}

void BulletScene::releaseMaterial(Material& material)
{
    // The material must be the one held in its slot; a pointer to anything else is ignored.
    const uint16_t index = material.getMaterialIndex();
    // The default material stays.
    if (index == 0 || index >= m_Materials.size() || m_Materials[index] != &material)
        return;
    KitDelete(m_Materials[index]);
    // The slot is emptied but not removed, because removal would shift the indices of the
    // materials after it. Until it is filled again, MaterialAt answers with the default material.
    m_Materials[index] = nullptr;
}

Actor* BulletScene::createActor(const ActorDesc& desc)
{
    BulletActor* actor = KitNew<BulletActor>(*this, desc);
    m_Actors.push_back(actor);
    return actor;
}

void BulletScene::releaseActor(Actor& actor)
{
    Actor* pointer = &actor;
    // Bullet's remove puts the last entry in the gap, so the order seen through getActors can
    // change with a release.
    m_Actors.remove(pointer);
    KitDelete(static_cast<BulletActor*>(pointer));
}

// The farthest corner of the world's bounds is the furthest anything can be from the origin, so
// cutting the ray just past it loses no hit. With bounds from (0, 0, 0) to (3, 4, 0) and a ray
// from (0, 0, 0), that distance is 5 and a maximum of 1000 is cut to 6.
float BulletScene::ClipRayLength(const Vector3f& origin, float maxDistance)
{
    btVector3 low, high;
    m_Broadphase.getBroadphaseAabb(low, high);
    const btVector3 from = ToBullet(origin);
    float farthest = 0.0f;
    for (int corner = 0; corner < 8; ++corner)
    {
        // The three bits of corner choose low or high for x, y and z, so 0 to 7 covers all eight
        // corners.
        const btVector3 point((corner & 1) != 0 ? high.x() : low.x(), (corner & 2) != 0 ? high.y() : low.y(),
                              (corner & 4) != 0 ? high.z() : low.z());
        farthest = std::max(farthest, (point - from).length());
    }
    // Infinite bounds or an infinite origin give no usable limit, so the caller's distance stands.
    if (!std::isfinite(farthest))
        return maxDistance;
    return std::min(maxDistance, farthest + 1.0f);
}

bool BulletScene::raycastClosestShape(const Vector3f& origin, const Vector3f& direction, float maxDistance,
                                      uint32_t groupMask, RayHit& hit)
{
    const float length = ClipRayLength(origin, maxDistance);
    // Also turns away a NaN length, which ClipRayLength passes through when maxDistance is NaN.
    if (!(length > 0.0f))
        return false;
    // The end point is origin plus direction times length, so the direction should have length 1;
    // otherwise the ray covers another distance than hit.distance reports.
    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + direction * length);
    ClosestShapeCallback callback(from, to, groupMask);
    m_World.rayTest(from, to, callback);
    if (!callback.hasHit())
        return false;
    // hit is written just on success, so after a false answer the caller still has its old
    // contents.
    hit = RayHit();
    hit.shape = callback.shape;
    hit.point = FromBullet(callback.m_hitPointWorld);
    hit.normal = FromBullet(callback.m_hitNormalWorld);
    hit.distance = callback.m_closestHitFraction * length;
    return true;
}

uint32_t BulletScene::raycastAllShapes(const Vector3f& origin, const Vector3f& direction, float maxDistance,
                                       uint32_t groupMask, RayHit* hits, uint32_t capacity)
{
    const float length = ClipRayLength(origin, maxDistance);
    // The null and zero tests come first because the callback writes to the array without checking
    // the pointer.
    if (!(length > 0.0f) || hits == nullptr || capacity == 0)
        return 0;
    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + direction * length);
    AllShapesCallback callback(from, to, groupMask, length, hits, capacity);
    m_World.rayTest(from, to, callback);
    return callback.count;
}

// Whether a sweep or an overlap considers the object: its group in the mask.
bool GroupInMask(const btCollisionObject* object, uint32_t groupMask)
{
    const auto* actor =
        object != nullptr ? static_cast<const BulletActor*>(object->getUserPointer()) : nullptr;
    // Unlike the test for rays, this one ignores kShapeDisableRaycasting, so shapes hidden from
    // rays are found by sweeps and overlaps.
    return actor != nullptr &&
           actor->AnyShape([groupMask](const BulletShape& shape) { return shape.InMask(groupMask); });
}

// The hits of one sweep: the nearest alone, or every one up to a capacity.
struct SweepCallback final : btCollisionWorld::ConvexResultCallback
{
    // The array must hold at least one entry even for the nearest hit, which is written to hits[0]
    // without a look at the capacity.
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
        // An object passes needsCollision through any of its shapes, so the one that was hit is
        // checked against the mask again.
        BulletShape* shape = ShapeOfResult(object, result.m_localShapeInfo);
        if (shape == nullptr || !shape->InMask(groupMask))
            return m_closestHitFraction;
        RayHit hit;
        hit.shape = shape;
        // In spite of the field's name, Bullet gives a sweep's hit point in world space, so it is
        // not transformed.
        hit.point = FromBullet(result.m_hitPointLocal);
        hit.normal =
            FromBullet(normalInWorldSpace ? result.m_hitNormalLocal
                                          : object->getWorldTransform().getBasis() * result.m_hitNormalLocal);
        hit.distance = result.m_hitFraction * motionLength;
        if (allHits)
        {
            if (count < capacity)
                hits[count++] = hit;
            // The fraction stays at its start value, so hits further along the sweep go on being
            // reported.
            return m_closestHitFraction;
        }
        // The nearest so far; later hits must come closer.
        hits[0] = hit;
        count = 1;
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

uint32_t BulletScene::sweepCapsule(const Vector3f& point1, const Vector3f& point2, float radius,
                                   const Vector3f& direction, float distance, uint32_t groupMask,
                                   bool allHits, RayHit* hits, uint32_t capacity)
{
    // The negated comparisons reject NaN along with negative values, and the finite tests reject
    // infinity, which would give the sweep an endless end point.
    if (hits == nullptr || capacity == 0 || !(radius >= 0.0f) || !std::isfinite(radius) ||
        !(distance > 0.0f) || !std::isfinite(distance))
        return 0;
    const btVector3 a = ToBullet(point1);
    const btVector3 b = ToBullet(point2);
    const btVector3 axis = b - a;
    const float height = axis.length();
    if (!std::isfinite(height))
        return 0;
    // Bullet's convex sweeps need some thickness.
    const float sweptRadius = std::max(radius, 1e-5f);
    // Both shapes are built on the stack and one is chosen, so the pointer stays valid for as long
    // as the sweep runs.
    btSphereShape sphere(sweptRadius);
    btCapsuleShape capsule(sweptRadius, height);
    // Two points that coincide give no direction for a capsule, and dividing by their distance
    // would be a division by 0, so a sphere is swept instead.
    btConvexShape* shape = height > 1e-6f ? static_cast<btConvexShape*>(&capsule) : &sphere;
    const btQuaternion orientation = height > 1e-6f
                                         ? shortestArcQuat(btVector3(0.0f, 1.0f, 0.0f), axis / height)
                                         : btQuaternion::getIdentity();
    // Bullet's capsule is centred on its own origin and stands along Y. For points (0, 0, 0) and
    // (0, 0, 2) it gets height 2, centre (0, 0, 1) and a rotation from Y to Z.
    const btVector3 centre = (a + b) * 0.5f;
    const btTransform from(orientation, centre);
    // The same orientation is used at both ends, so the capsule slides without turning.
    const btTransform to(orientation, centre + ToBullet(direction) * distance);
    SweepCallback callback(groupMask, allHits, distance, hits, allHits ? capacity : 1u);
    m_World.convexSweepTest(shape, from, to, callback);
    return callback.count;
}

// Sweeps each of the actor's shapes in turn and merges the results. The actor itself is left out
// but its pose is not changed. With allHits, another shape can appear several times, once for each
// of this actor's shapes that hits it.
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
        RayHit found[1];
        // With allHits each sweep writes behind the hits already there: after 3 hits of a capacity
        // of 8, the next shape starts at hits + 3 with room for 5. Otherwise a single entry is
        // compared afterwards.
        RayHit* out = allHits ? hits + count : found;
        // The mask has all 32 bits set, and m_Body is given as the object to skip, since every
        // shape starts inside its own body.
        SweepCallback callback(~0u, allHits, distance, out, allHits ? capacity - count : 1u, m_Body);
        m_Scene.GetWorld().convexSweepTest(static_cast<const btConvexShape*>(&collisionShape), from, to,
                                           callback);
        if (allHits)
            count += callback.count;
        else if (callback.count != 0 && found[0].distance < nearest)
        {
            // Each sweep knows just its own nearest hit, so the nearest of all the shapes is
            // chosen here.
            nearest = found[0].distance;
            hits[0] = found[0];
            count = 1;
        }
    }
    return count;
}

// The shapes one temporary sphere truly touches, each once.
struct SphereContactCallback final : btCollisionWorld::ContactResultCallback
{
    // The temporary sphere is kept by reference to tell which side of a contact is the other
    // object.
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
        // Bullet may report the sphere on either side, so the side decides which object and which
        // child index to read.
        const bool firstIsSphere = first->getCollisionObject() == &sphere;
        const btCollisionObject* other =
            firstIsSphere ? second->getCollisionObject() : first->getCollisionObject();
        // Bullet also reports points that are close but apart; a positive distance means there is
        // a gap, so these do not count as an overlap.
        if (point.getDistance() > 0.0f || count >= capacity)
            return 0.0f;
        // The pointer needs no null test, because needsCollision lets through just objects that
        // have an actor.
        const auto* actor = static_cast<const BulletActor*>(other->getUserPointer());
        BulletShape* shape = actor->ShapeAt(actor->IsBody() ? (firstIsSphere ? index1 : index0) : 0);
        if (shape == nullptr || !shape->InMask(groupMask))
            return 0.0f;
        // One shape can give several contact points, as a box face does, so the list is searched
        // before the shape is added.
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

uint32_t BulletScene::overlapSphereShapes(const Vector3f& centre, float radius, uint32_t groupMask,
                                          Shape** shapes, uint32_t capacity)
{
    if (shapes == nullptr || capacity == 0 || !(radius >= 0.0f) || !std::isfinite(radius) ||
        !std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(centre.z))
        return 0;
    // A radius of 0 is allowed and is raised to a tiny sphere, so a point can be tested.
    btSphereShape sphere(std::max(radius, 1e-5f));
    // This object is not added to the world; it exists for the test alone and has no actor behind
    // it.
    btCollisionObject object;
    object.setCollisionShape(&sphere);
    object.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(centre)));
    SphereContactCallback callback(object, groupMask, shapes, capacity);
    m_World.contactTest(&object, callback);
    return callback.count;
}

// The shapes whose broadphase bounds touch a box.
struct BoundsCallback final : btBroadphaseAabbCallback
{
    bool process(const btBroadphaseProxy* proxy) override
    {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Bullet's tree walk does not stop when false is returned, so later calls have to be
        // turned away here before they write past the array.
        if (count >= capacity)
            return false;
        // isStaticObject is false for kinematic bodies, so staticOnly leaves them out.
        if (!GroupInMask(object, groupMask) || (staticOnly && !object->isStaticObject()))
            return true;
        const auto* actor = static_cast<const BulletActor*>(object->getUserPointer());
        // The box was compared with the bounds of the whole actor. All of its shapes in the mask
        // are therefore reported, even one that lies outside the box itself.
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

uint32_t BulletScene::getNbStaticShapes() const
{
    // An actor that is not dynamic has no body and so exactly one shape, which makes counting
    // actors the same as counting shapes.
    uint32_t count = 0;
    for (int i = 0; i < m_Actors.size(); ++i)
        count += m_Actors[i]->isDynamic() ? 0 : 1;
    return count;
}

void BulletScene::ApplySleepingThresholds()
{
    // Visits all actors, but those with sleep speeds of their own keep them, since the getters
    // prefer a value that is not negative.
    for (int i = 0; i < m_Actors.size(); ++i)
        static_cast<BulletActor*>(m_Actors[i])->ApplySleepingThresholds();
}

void BulletScene::ReapplyAnisotropy(uint16_t materialIndex)
{
    for (int i = 0; i < m_Actors.size(); ++i)
    {
        auto* actor = static_cast<BulletActor*>(m_Actors[i]);
        // Bodies hold finished factors and not a link to the material, so each one that uses this
        // index has to be given new ones.
        if (actor->GetMaterialIndex() == materialIndex)
            actor->ApplyAnisotropy(MaterialAt(materialIndex));
    }
}

void BulletSDK::setParameter(SDKParameter parameter, float value)
{
    // An index outside the array is ignored without a report, matching getParameter, which reads
    // it as 0.
    if (parameter < 0 || parameter >= kParameterCount)
        return;
    m_Parameters[parameter] = value;
    // Bullet keeps the sleep thresholds in each body, so a new default must be passed on to all
    // scenes. A new maximum spin or bounce threshold is read where it is used and needs no such
    // step.
    if (parameter == kDefaultSleepLinearVelocitySquared || parameter == kDefaultSleepAngularVelocitySquared)
    {
        for (int i = 0; i < m_Scenes.size(); ++i)
            m_Scenes[i]->ApplySleepingThresholds();
    }
}

// Combines the two shapes' materials into the contact's friction and restitution; a contact
// closing slower than the bounce threshold does not bounce.
bool CombineContactMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int,
                             const btCollisionObjectWrapper* wrapper1, int, int)
{
    const auto* actor0 = static_cast<const BulletActor*>(wrapper0->getCollisionObject()->getUserPointer());
    const auto* actor1 = static_cast<const BulletActor*>(wrapper1->getCollisionObject()->getUserPointer());
    // Without an actor on each side there is no material to look up, so the point keeps the values
    // Bullet gave it.
    if (actor0 == nullptr || actor1 == nullptr)
        return false;
    // Both bodies are in the same world, so the scene of either one serves for both lookups.
    const BulletScene& scene = actor0->GetScene();
    const MaterialDesc& a = scene.MaterialAt(actor0->GetMaterialIndex());
    const MaterialDesc& b = scene.MaterialAt(actor1->GetMaterialIndex());

    // One frictionless material is enough to make the contact frictionless, whatever the other one
    // says.
    const bool frictionless = ((a.flags | b.flags) & kMaterialDisableFriction) != 0;
    // When the two materials ask for different combine modes, the one with the larger enum value
    // is used, so the order of the enum decides and the result does not depend on which body comes
    // first.
    point.m_combinedFriction = frictionless ? 0.0f
                                            : Combine(std::max(a.frictionCombineMode, b.frictionCombineMode),
                                                      a.dynamicFriction, b.dynamicFriction);
    float restitution =
        Combine(std::max(a.restitutionCombineMode, b.restitutionCombineMode), a.restitution, b.restitution);

    const btRigidBody& body0 = actor0->GetBody();
    const btRigidBody& body1 = actor1->GetBody();
    // The velocity is taken at the contact point and not at the centre, so the spin of a turning
    // body counts towards the impact.
    const btVector3 velocity0 =
        body0.getVelocityInLocalPoint(point.getPositionWorldOnA() - body0.getCenterOfMassPosition());
    const btVector3 velocity1 =
        body1.getVelocityInLocalPoint(point.getPositionWorldOnB() - body1.getCenterOfMassPosition());
    // The normal points from the second body to the first, so the relative velocity along it is
    // negative while they approach. The sign is turned to make closing speeds positive.
    const float closingSpeed = -(velocity0 - velocity1).dot(point.m_normalWorldOnB);
    // The parameter is a velocity along the normal and so negative for an approach. At -2 the
    // threshold is 2: a contact closing at 1.5 loses its restitution, and one closing at 3 keeps
    // it.
    const float bounceThreshold = -scene.GetSDK().getParameter(kBounceThreshold);
    if (closingSpeed < bounceThreshold)
        restitution = 0.0f;
    point.m_combinedRestitution = restitution;
    return true;
}
} // namespace

// Creates the SDK and sets up the process-wide parts on the way. The allocator hook must be in
// place before the first KitNew, as that is where the SDK's own block comes from.
SDK* CreateBulletSDK(uint32_t version, Allocator& allocator, OutputStream& output, const SDKDesc&)
{
    // Stops before anything global is changed, so a refused request leaves no trace but the
    // report.
    if (version != kSDKVersion)
    {
        output.reportError(0, "The physics kit was asked for another version", __FILE__, __LINE__);
        return nullptr;
    }
    // Done once, because blocks from one allocator must not be freed through another while earlier
    // objects still live. The allocator given in later calls is therefore not used.
    if (g_KitAllocator == nullptr)
    {
        g_KitAllocator = &allocator;
        btAlignedAllocSetCustomAligned(&KitAlignedAllocate, &KitAlignedFree);
    }
    // Bullet has one such callback for the process. It is set at each creation to the same
    // function, which finds the scene through the actors and so serves several SDKs.
    gContactAddedCallback = &CombineContactMaterials;
    return KitNew<BulletSDK>(output);
}
} // namespace PhysKit

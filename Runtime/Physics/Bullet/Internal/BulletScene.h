#pragma once

#include <btBulletDynamicsCommon.h>

#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>

#include <algorithm>

#include "Runtime/Physics/Bullet/Internal/BulletConversions.h"
#include "Runtime/Physics/Bullet/Internal/BulletDispatcher.h"
#include "Runtime/Physics/Bullet/Internal/BulletMaterial.h"
#include "Runtime/Physics/Bullet/Internal/BulletReports.h"
#include "Runtime/Physics/PhysKit.h"

namespace PhysKit
{
class BulletSDK;
class BulletJointBase;
class BulletCloth;
class BulletWheel;

// Bullet's default pools hold 4,096 contact manifolds and 4,096 pair algorithms, and its
// pool allocator writes its free list through all of them: megabytes touched by every
// scene at start-up, most of a game's physics start. A pool that runs out falls back to
// the heap, so small pools cost nothing but that fallback in crowded scenes.
inline btDefaultCollisionConstructionInfo SmallPoolConstructionInfo()
{
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

// Keeps pairs of shapes whose groups the matrix says do not collide, and pairs set apart one
// by one, out of the broadphase.
struct GroupCollisionFilter final : btOverlapFilterCallback
{
    const uint32_t* groupCollision = nullptr;

    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override
    {
        if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 ||
            (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0)
            return false;
        const auto* objectA = static_cast<const btCollisionObject*>(a->m_clientObject);
        const auto* objectB = static_cast<const btCollisionObject*>(b->m_clientObject);
        if (objectA == nullptr || objectB == nullptr)
            return true;
        if (!objectA->checkCollideWith(objectB) || !objectB->checkCollideWith(objectA))
            return false;
        const int groupA = objectA->getUserIndex();
        const int groupB = objectB->getUserIndex();
        if (groupA < 0 || groupA >= kGroupCount || groupB < 0 || groupB >= kGroupCount)
            return true;
        return ((groupCollision[groupA] >> groupB) & 1u) != 0;
    }
};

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
    void setUserTriggerReport(UserTriggerReport* report) override { m_Reports.triggerReport = report; }
    UserTriggerReport* getUserTriggerReport() const override { return m_Reports.triggerReport; }
    void setUserContactReport(UserContactReport* report) override { m_Reports.contactReport = report; }
    UserContactReport* getUserContactReport() const override { return m_Reports.contactReport; }
    void setUserNotify(UserNotify* notify) override { m_Reports.notify = notify; }
    UserNotify* getUserNotify() const override { return m_Reports.notify; }

    Material* createMaterial(const MaterialDesc& desc) override;
    void releaseMaterial(Material& material) override;
    Material* getMaterialFromIndex(uint16_t index) override
    {
        return index < m_Materials.size() ? m_Materials[index] : nullptr;
    }

    Actor* createActor(const ActorDesc& desc) override;
    void releaseActor(Actor& actor) override;
    uint32_t getNbActors() const override { return static_cast<uint32_t>(m_Actors.size()); }
    Actor* const* getActors() const override { return m_Actors.size() > 0 ? &m_Actors[0] : nullptr; }
    uint32_t getNbStaticShapes() const override;
    Joint* createJoint(const JointDesc& desc) override;
    void releaseJoint(Joint& joint) override;
    uint32_t getNbJoints() const override { return static_cast<uint32_t>(m_Joints.size()); }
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
    Cloth* createCloth(const ClothDesc& desc) override;
    void releaseCloth(Cloth& cloth) override;
    // Bullet misses rays of huge length: a ray is cut where it leaves the broadphase's bounds
    // (plus 1).
    float ClipRayLength(const Vector3f& origin, float maxDistance);

    BulletSDK& GetSDK() const { return m_SDK; }
    btSoftRigidDynamicsWorld& GetWorld() { return m_World; }
    // The material of an index; index 0 when the index holds none.
    const MaterialDesc& MaterialAt(uint16_t index) const
    {
        const BulletMaterial* material = index < m_Materials.size() ? m_Materials[index] : nullptr;
        return material != nullptr ? material->GetDesc() : m_Materials[0]->GetDesc();
    }
    void ApplySleepingThresholds();
    void ReapplyAnisotropy(uint16_t materialIndex);
    BulletReports& GetReports() { return m_Reports; }
    // The wheel shapes, stepped before each internal step.
    btAlignedObjectArray<BulletWheel*>& Wheels() { return m_Wheels; }

private:
    // The cloths' accelerations before each internal step; their receive buffers after
    // simulate; all of them at the scene's end.
    void StepCloths(float timeStep);
    void WriteClothResults();
    void ReleaseCloths();
    static void BeforeInternalStep(btDynamicsWorld* world, btScalar timeStep);
    static void AfterInternalStep(btDynamicsWorld* world, btScalar timeStep);
    // The joints that broke in this simulate heard of, and released when the notification
    // asks.
    void ReportBrokenJoints();
    void TightenBounds();
    void UseSolverIterationsOfAwakeBodies();
    void RefilterPairsIfGroupsChanged();

    BulletSDK& m_SDK;
    btSoftBodyRigidBodyCollisionConfiguration m_Configuration{SmallPoolConstructionInfo()};
    BulletDispatcher m_Dispatcher{&m_Configuration};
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
    btAlignedObjectArray<BulletJointBase*> m_Joints;
    btAlignedObjectArray<BulletWheel*> m_Wheels;
    // Broken in this simulate, not yet reported: the joint and its impulse.
    btAlignedObjectArray<BulletJointBase*> m_BrokenJoints;
    btAlignedObjectArray<float> m_BreakImpulses;
    BulletReports m_Reports;
    btAlignedObjectArray<BulletCloth*> m_Cloths;
};
} // namespace PhysKit

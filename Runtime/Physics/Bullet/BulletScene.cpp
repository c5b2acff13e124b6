// A scene: its world, the group matrix applied through an overlap filter, the angular clamp
// after every internal step, its materials and actors.

#include "Runtime/Physics/Bullet/Internal/BulletScene.h"

#include <BulletCollision/Gimpact/btGImpactCollisionAlgorithm.h>

#include "Runtime/Physics/Bullet/Internal/BulletActor.h"
#include "Runtime/Physics/Bullet/Internal/BulletAllocation.h"
#include "Runtime/Physics/Bullet/Internal/BulletConversions.h"
#include "Runtime/Physics/Bullet/Internal/BulletJoint.h"
#include "Runtime/Physics/Bullet/Internal/BulletSDK.h"
#include "Runtime/Physics/Bullet/Internal/BulletWheel.h"

#include <algorithm>
#include <cmath>

namespace PhysKit
{
// The pair cache keeps a pointer to m_Filter, which points at m_GroupCollision, and the world
// keeps this scene as its user info, so a scene has to stay at one address while it lives. At
// least one iteration is kept so that simulate cannot divide by zero steps.
BulletScene::BulletScene(BulletSDK& sdk, const SceneDesc& desc)
    : m_SDK(sdk), m_Gravity(desc.gravity), m_MaxTimestep(desc.maxTimestep),
      m_MaxIterations(std::max(1u, desc.maxIterations)), m_Method(desc.timeStepMethod)
{
    // All bits set: every group collides with every group until setGroupCollisionFlag clears a
    // bit.
    std::fill(std::begin(m_GroupCollision), std::end(m_GroupCollision), 0xFFFFFFFFu);
    m_Filter.groupCollision = m_GroupCollision;
    m_World.getPairCache()->setOverlapFilterCallback(&m_Filter);
    // Triangle meshes on moving bodies.
    btGImpactCollisionAlgorithm::registerAlgorithm(&m_Dispatcher);
    m_World.setGravity(ToBullet(desc.gravity));
    m_World.getWorldInfo().m_gravity = ToBullet(desc.gravity);
    // Both calls write the world's one user info pointer, so they have to pass the same scene. The
    // last argument tells the callback before the step (true) from the one after it (false).
    m_World.setInternalTickCallback(&BulletScene::AfterInternalStep, this, false);
    m_World.setInternalTickCallback(&BulletScene::BeforeInternalStep, this, true);
    // The bounce threshold is the kit's own, applied per contact.
    m_World.getSolverInfo().m_restitutionVelocityThreshold = 0.0f;
    // Index 0, the default material, always exists.
    m_Materials.push_back(KitNew<BulletMaterial>(*this, 0, MaterialDesc{}));
}

// Joints go before the actors whose bodies they tie together. The two while loops end only because
// releaseJoint and releaseActor take their entry out of the array.
BulletScene::~BulletScene()
{
    ReleaseCloths();
    while (m_Joints.size() > 0)
        releaseJoint(m_Joints[m_Joints.size() - 1]->AsJoint());
    while (m_Actors.size() > 0)
        releaseActor(*m_Actors[m_Actors.size() - 1]);
    for (int i = 0; i < m_Materials.size(); ++i)
        KitDelete(m_Materials[i]);
}

void BulletScene::setGravity(const Vector3f& gravity)
{
    m_Gravity = gravity;
    m_World.setGravity(ToBullet(gravity));
    // Soft bodies read their gravity from the world info, not from the world.
    m_World.getWorldInfo().m_gravity = ToBullet(gravity);
    // Bullet gives the new gravity to awake bodies only; sleeping ones take it too, so that
    // they fall by it once woken.
    for (int i = 0; i < m_Actors.size(); ++i)
    {
        auto* actor = static_cast<BulletActor*>(m_Actors[i]);
        // Nothing is woken here: a sleeping body just stores the value. Kinematic bodies and those
        // with gravity turned off are passed over.
        if (actor->isDynamic() && !actor->readBodyFlag(kBodyDisableGravity) &&
            !actor->readBodyFlag(kBodyKinematic))
            actor->GetBody().setGravity(ToBullet(gravity));
    }
}

// Bullet has one iteration count for the whole world, so the highest among the awake dynamic
// actors wins: with counts of 4, 4 and 30 all are solved with 30. When none is awake the last
// count stays.
void BulletScene::UseSolverIterationsOfAwakeBodies()
{
    int32_t iterations = 0;
    for (int i = 0; i < m_Actors.size(); ++i)
    {
        const auto* actor = static_cast<const BulletActor*>(m_Actors[i]);
        if (actor->isDynamic() && !actor->isSleeping())
            iterations = std::max(iterations, actor->getSolverIterationCount());
    }
    if (iterations > 0)
        m_World.getSolverInfo().m_numIterations = iterations;
}

void BulletScene::TightenBounds()
{
    for (int i = 0; i < m_Actors.size(); ++i)
        static_cast<BulletActor*>(m_Actors[i])->TightenBounds();
}

void BulletScene::simulate(float elapsed)
{
    // Comes before any pair is looked for, so that the broadphase works with exact bounds.
    TightenBounds();
    // Written as a negation so that NaN lands here along with zero and negative times. Nothing
    // moves, but overlaps are found anew and contacts are still reported, with a step of 0.
    if (!(elapsed > 0.0f))
    {
        RefilterPairsIfGroupsChanged();
        m_World.performDiscreteCollisionDetection();
        m_Reports.Report(*this, m_World, 0.0f);
        return;
    }
    RefilterPairsIfGroupsChanged();
    UseSolverIterationsOfAwakeBodies();
    uint32_t steps = 1;
    // For 0.05 s with a maximum of 0.02 s, ceil(2.5) gives 3 steps of about 0.0167 s. The
    // iteration limit wins over the maximum: with a limit of 2 the steps are 0.025 s long, and no
    // time is dropped.
    if (m_Method == kTimeStepVariable && elapsed > m_MaxTimestep && m_MaxTimestep > 0.0f)
        steps = std::min(m_MaxIterations, static_cast<uint32_t>(std::ceil(elapsed / m_MaxTimestep)));
    const float step = elapsed / static_cast<float>(steps);
    // A substep limit of 0 makes Bullet take the given time as one internal step, so the two step
    // callbacks run once in each pass.
    for (uint32_t i = 0; i < steps; ++i)
        m_World.stepSimulation(step, 0, step);
    // Results and user notifications wait until the last step is done, so user code never runs in
    // the middle of a step.
    WriteClothResults();
    ReportBrokenJoints();
    m_Reports.Report(*this, m_World, step);
}

void BulletScene::BeforeInternalStep(btDynamicsWorld* world, btScalar timeStep)
{
    auto* scene = static_cast<BulletScene*>(world->getWorldUserInfo());
    for (int i = 0; i < scene->m_Joints.size(); ++i)
        scene->m_Joints[i]->BeforeStep(timeStep);
    scene->StepCloths(timeStep);
    // All wheels measure before the first one pushes. In a single loop the second wheel of a car
    // would read a velocity already changed by the first one's impulse.
    for (int i = 0; i < scene->m_Wheels.size(); ++i)
        scene->m_Wheels[i]->Sense(*world, timeStep);
    for (int i = 0; i < scene->m_Wheels.size(); ++i)
        scene->m_Wheels[i]->Push();
}

void BulletScene::AfterInternalStep(btDynamicsWorld* world, btScalar timeStep)
{
    auto* scene = static_cast<BulletScene*>(world->getWorldUserInfo());
    for (int i = 0; i < scene->m_Joints.size(); ++i)
    {
        float impulse = 0.0f;
        // Only noted here. The joint stays in m_Joints until ReportBrokenJoints, since releasing
        // it now would change the array this loop walks.
        if (scene->m_Joints[i]->CheckBreak(timeStep, impulse))
        {
            scene->m_BrokenJoints.push_back(scene->m_Joints[i]);
            scene->m_BreakImpulses.push_back(impulse);
        }
    }
    for (int i = 0; i < scene->m_Actors.size(); ++i)
    {
        const auto* actor = static_cast<BulletActor*>(scene->m_Actors[i]);
        btRigidBody& body = actor->GetBody();
        const float maxAngular = actor->MaxAngularVelocity();
        const btVector3 angular = body.getAngularVelocity();
        const float speed = angular.length();
        // Scales the vector, which keeps the axis: a speed of 25 with a limit of 10 is multiplied
        // by 0.4. The test against zero keeps a body at rest out of the division, even with a
        // negative limit.
        if (speed > maxAngular && speed > 0.0f)
            body.setAngularVelocity(angular * (maxAngular / speed));
    }
}

void BulletScene::ReportBrokenJoints()
{
    // The notification may release other joints: each broken one is looked up again.
    for (int i = 0; i < m_BrokenJoints.size(); ++i)
    {
        BulletJointBase* joint = m_BrokenJoints[i];
        // Bullet's linear search returns the array size when it finds nothing, so this skips a
        // joint that an earlier notification released.
        if (m_Joints.findLinearSearch(joint) == m_Joints.size())
            continue;
        // With no one to ask, a broken joint is released. Otherwise the return value decides, and
        // false keeps the joint in the scene.
        const bool dispose = m_Reports.notify == nullptr ||
                             m_Reports.notify->onJointBreak(m_BreakImpulses[i], joint->AsJoint());
        // Looked up a second time because the notification may have released this very joint.
        if (dispose && m_Joints.findLinearSearch(joint) != m_Joints.size())
            releaseJoint(joint->AsJoint());
    }
    m_BrokenJoints.resize(0);
    m_BreakImpulses.resize(0);
}

Joint* BulletScene::createJoint(const JointDesc& desc)
{
    BulletJointBase* joint = CreateBulletJoint(*this, desc);
    if (joint == nullptr)
        return nullptr;
    m_Joints.push_back(joint);
    return &joint->AsJoint();
}

// Finds the entry by the address of its public interface; a joint that is not in this scene is
// ignored.
void BulletScene::releaseJoint(Joint& joint)
{
    for (int i = 0; i < m_Joints.size(); ++i)
    {
        if (&m_Joints[i]->AsJoint() != &joint)
            continue;
        BulletJointBase* released = m_Joints[i];
        // Bullet fills the gap with the last entry, so the order of m_Joints changes. The joint
        // leaves the array before it is deleted.
        m_Joints.removeAtIndex(i);
        DeleteBulletJoint(released);
        return;
    }
}

// The overlap filter is asked when a pair is added, so existing pairs would outlive a change of
// groups. Making each proxy anew drops its pairs and filters them again, and the flag lets many
// changes share one pass.
void BulletScene::RefilterPairsIfGroupsChanged()
{
    if (!m_GroupsChanged)
        return;
    m_GroupsChanged = false;
    btCollisionObjectArray& objects = m_World.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
        m_World.refreshBroadphaseProxy(objects[i]);
}

void BulletScene::setGroupCollisionFlag(uint16_t group1, uint16_t group2, bool collide)
{
    if (group1 >= kGroupCount || group2 >= kGroupCount)
        return;
    const uint32_t before1 = m_GroupCollision[group1];
    const uint32_t before2 = m_GroupCollision[group2];
    if (collide)
    {
        // The matrix is kept symmetric: for groups 2 and 5, bit 5 of word 2 and bit 2 of word 5
        // change together.
        m_GroupCollision[group1] |= 1u << group2;
        m_GroupCollision[group2] |= 1u << group1;
    }
    else
    {
        m_GroupCollision[group1] &= ~(1u << group2);
        m_GroupCollision[group2] &= ~(1u << group1);
    }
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

// The setting is held between bodies, not shapes, so it covers all the shapes of the two actors.
void BulletScene::setShapePairFlags(Shape& shape1, Shape& shape2, uint32_t flags)
{
    btRigidBody& body1 = BodyOf(shape1);
    btRigidBody& body2 = BodyOf(shape2);
    const bool ignore = (flags & kShapePairIgnore) != 0;
    // Leaves when the pair is already in the wanted state; a repeated ignore would otherwise enter
    // the body in Bullet's list twice.
    if (&body1 == &body2 || ignore == !body1.checkCollideWith(&body2))
        return;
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
    return &body1 != &body2 && !body1.checkCollideWith(&body2) ? kShapePairIgnore : 0u;
}

Material* BulletScene::createMaterial(const MaterialDesc& desc)
{
    // The kit refuses materials whose frictions or restitution are negative.
    if (desc.dynamicFriction < 0.0f || desc.staticFriction < 0.0f || desc.restitution < 0.0f ||
        desc.restitution > 1.0f || desc.dynamicFrictionV < 0.0f || desc.staticFrictionV < 0.0f)
        return nullptr;
    // Takes the first free slot after the default one: with slots 1 and 3 in use and 2 released,
    // the new material gets index 2.
    int slot = 1;
    while (slot < m_Materials.size() && m_Materials[slot] != nullptr)
        ++slot;
    // The index is handed on as 16 bits, so 65535 is the last usable one.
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
    const uint16_t index = material.getMaterialIndex();
    // The default material stays.
    if (index == 0 || index >= m_Materials.size() || m_Materials[index] != &material)
        return;
    KitDelete(m_Materials[index]);
    // The slot is emptied rather than removed, so that the other materials keep their indices.
    m_Materials[index] = nullptr;
}

Actor* BulletScene::createActor(const ActorDesc& desc)
{
    BulletActor* actor = KitNew<BulletActor>(*this, desc);
    m_Actors.push_back(actor);
    return actor;
}

// Joints let go of the actor while its body still exists. They stay in m_Joints, unbound, until
// they are released themselves.
void BulletScene::releaseActor(Actor& actor)
{
    Actor* pointer = &actor;
    for (int i = 0; i < m_Joints.size(); ++i)
        if (m_Joints[i]->Uses(actor))
            m_Joints[i]->Unbind();
    m_Reports.ForgetActor(actor);
    m_Actors.remove(pointer);
    KitDelete(static_cast<BulletActor*>(pointer));
}

uint32_t BulletScene::getNbStaticShapes() const
{
    uint32_t count = 0;
    // A static actor has exactly one shape, so counting actors counts shapes.
    for (int i = 0; i < m_Actors.size(); ++i)
        count += m_Actors[i]->isDynamic() ? 0 : 1;
    return count;
}

void BulletScene::ApplySleepingThresholds()
{
    for (int i = 0; i < m_Actors.size(); ++i)
        static_cast<BulletActor*>(m_Actors[i])->ApplySleepingThresholds();
}

void BulletScene::ReapplyAnisotropy(uint16_t materialIndex)
{
    for (int i = 0; i < m_Actors.size(); ++i)
    {
        auto* actor = static_cast<BulletActor*>(m_Actors[i]);
        if (actor->GetMaterialIndex() == materialIndex)
            actor->ApplyAnisotropy(MaterialAt(materialIndex));
    }
}
} // namespace PhysKit

// An actor: a Bullet rigid body, with a compound shape of child shapes when it is a body;
// its poses, shapes, flags, mass and forces. The sleeping thresholds are set on every body
// when they change, as Bullet reads them from the body alone.

#include "Runtime/Physics/Bullet/Internal/BulletActor.h"
#include "Runtime/Physics/Bullet/Internal/BulletAllocation.h"
#include "Runtime/Physics/Bullet/Internal/BulletCompoundShape.h"
#include "Runtime/Physics/Bullet/Internal/BulletConversions.h"
#include "Runtime/Physics/Bullet/Internal/BulletSDK.h"
#include "Runtime/Physics/Bullet/Internal/BulletScene.h"
#include "Runtime/Physics/Bullet/Internal/BulletShape.h"

#include <algorithm>
#include <cmath>

namespace PhysKit
{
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
        m_Shape = KitNew<BulletCompoundShape>();
        // Built without mass, so Bullet first treats the body as static. ApplyMassProperties below
        // gives it the real mass.
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, m_Shape, btVector3(0.0f, 0.0f, 0.0f));
        info.m_startWorldTransform = start;
        m_Body = KitNew<btRigidBody>(info);
        m_Body->setUserPointer(this);
        // The user index carries the collision group. RefreshShapeState replaces this 0 when
        // shapes are added.
        m_Body->setUserIndex(0);
        // Makes Bullet call the global contact-added callback for contacts of this body.
        m_Body->setCollisionFlags(m_Body->getCollisionFlags() |
                                  btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
        m_Mass = body.mass;
        m_Inertia = body.massSpaceInertia;
        m_MassLocalPosition = body.massLocalPosition;
        m_MassLocalOrientation = body.massLocalOrientation;
        m_MaxAngularVelocity = body.maxAngularVelocity;
        m_SleepLinearVelocity = body.sleepLinearVelocity;
        m_SleepAngularVelocity = body.sleepAngularVelocity;
        // 0 becomes 1 and 300 becomes 255.
        m_SolverIterations = std::clamp(body.solverIterationCount, 1, 255);
        m_Body->setDamping(body.linearDamping, body.angularDamping);
        m_Body->setLinearVelocity(ToBullet(body.linearVelocity));
        m_Body->setAngularVelocity(ToBullet(body.angularVelocity));
        // Reads the two sleep members, so it comes after they are assigned.
        ApplySleepingThresholds();
        // Stored ahead of SetBodyFlags so that call sees no change of the kinematic bit and leaves
        // the mass to the explicit ApplyMassProperties after it.
        m_BodyFlags = body.flags;
        AddBodyToWorld();
        SetBodyFlags(body.flags);
        ApplyMassProperties();
        RefreshShapeState();
        if (m_ActorFlags != 0)
            raiseActorFlag(m_ActorFlags);
        wakeUp(body.wakeUpCounter);
        return;
    }

    m_Shape = CreateShape(desc.shape);
    if (m_Shape != nullptr)
        m_Shape->setUserPointer(&m_ShapeState);
    if (desc.shape.type != kShapePlane)
        m_Shape->setMargin(sdk.getParameter(kSkinWidth));
    // An actor without a body description still moves if it has a positive mass and is not a
    // plane. Otherwise it gets mass 0, which Bullet takes as static.
    const bool dynamic = desc.mass > 0.0f && desc.shape.type != kShapePlane;
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    if (dynamic)
        m_Shape->calculateLocalInertia(desc.mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(dynamic ? desc.mass : 0.0f, nullptr, m_Shape, inertia);
    info.m_startWorldTransform = start;
    m_Body = KitNew<btRigidBody>(info);
    m_Body->setUserPointer(this);
    m_Body->setUserIndex(desc.shape.group);
    m_Body->setCollisionFlags(m_Body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    // Overlaps are still detected, but the solver pushes nothing apart.
    if ((desc.shape.flags & kShapeTriggerFlags) != 0)
        m_Body->setCollisionFlags(m_Body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (dynamic)
    {
        // The parameters hold squared speeds while Bullet takes plain ones: 0.04 becomes 0.2.
        m_Body->setSleepingThresholds(std::sqrt(sdk.getParameter(kDefaultSleepLinearVelocitySquared)),
                                      std::sqrt(sdk.getParameter(kDefaultSleepAngularVelocitySquared)));
        if (sdk.getParameter(kContinuousCollisionDetection) != 0.0f)
        {
            btVector3 center;
            btScalar radius;
            m_Shape->getBoundingSphere(center, radius);
            // Bullet sweeps the body only in a step that moves it farther than this threshold; a
            // threshold of 0 leaves the sweep off.
            m_Body->setCcdMotionThreshold(sdk.getParameter(kContinuousCollisionEpsilon));
            // The swept sphere has half the bounding radius: a bounding radius of 2 sweeps a
            // sphere of 1.
            m_Body->setCcdSweptSphereRadius(radius * 0.5f);
        }
    }
    ApplyAnisotropy(scene.MaterialAt(m_MaterialIndex));
    scene.GetWorld().addRigidBody(m_Body);
    if (dynamic)
        m_Body->setGravity(ToBullet(scene.getGravity()));
}

void BulletActor::TightenBounds()
{
    // The cast holds only for bodies, whose shape is the compound made in the constructor; the
    // test of m_IsBody must come first.
    if (m_IsBody && static_cast<BulletCompoundShape*>(m_Shape)->Tighten())
        UpdateBounds();
}

void BulletActor::UpdateBounds()
{
    // The handle is null while the body is outside the world, and then there is no broadphase box
    // to update.
    if (m_Body->getBroadphaseHandle() != nullptr)
        m_Scene.GetWorld().updateSingleAabb(m_Body);
}

void BulletActor::setGlobalPosition(const Vector3f& position)
{
    btTransform transform = m_Body->getWorldTransform();
    transform.setOrigin(ToBullet(position));
    m_Body->setWorldTransform(transform);
    // A teleport moves the interpolation transform too. Otherwise a kinematic body would take the
    // jump for motion: 5 units in a step of 0.02 s would read as 250 units per second.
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
    m_Body->setWorldTransform(transform);
    UpdateBounds();
}

void BulletActor::moveGlobalOrientation(const Quaternionf& q)
{
    // Starts from the current world transform and changes only the rotation, so a position target
    // given earlier in the same step is kept.
    btTransform transform = m_Body->getWorldTransform();
    transform.setRotation(btQuaternion(q.x, q.y, q.z, q.w));
    m_Body->setWorldTransform(transform);
    UpdateBounds();
}

// Takes ownership of collisionShape: it is either installed in place of the old one or deleted. A
// null leaves the actor as it was.
void BulletActor::ReplaceShape(BulletShape& shape, btCollisionShape* collisionShape)
{
    if (collisionShape == nullptr)
        return;
    if (!m_IsBody)
    {
        // The margin comes from the old shape, so it is read before that shape is deleted.
        collisionShape->setMargin(m_Shape->getMargin());
        collisionShape->setUserPointer(&m_ShapeState);
        // The body is switched over first, so it does not point at the deleted shape.
        m_Body->setCollisionShape(collisionShape);
        KitDelete(m_Shape);
        m_Shape = collisionShape;
        UpdateBounds();
        return;
    }
    auto* compound = static_cast<btCompoundShape*>(m_Shape);
    const int index = IndexOf(shape);
    // IndexOf answers the list size for a shape that is not in the list.
    if (index >= m_BodyShapes.size())
    {
        KitDelete(collisionShape);
        return;
    }
    collisionShape->setMargin(shape.child->getMargin());
    collisionShape->setUserPointer(&shape);
    compound->removeChildShapeByIndex(index);
    // Removal moves the last child into the slot; the shape list follows.
    m_BodyShapes.swap(index, m_BodyShapes.size() - 1);
    // After the swap the last entry is the replaced shape itself. It is taken out and pushed back
    // because addChildShape appends: replacing A in [A, B, C] gives [C, B, A] in both the list and
    // the compound.
    Shape* moved = m_BodyShapes[m_BodyShapes.size() - 1];
    m_BodyShapes.pop_back();
    // The compound has already let go of the old child, so it can be deleted here.
    KitDelete(shape.child);
    shape.child = collisionShape;
    compound->addChildShape(shape.LocalTransform(), collisionShape);
    m_BodyShapes.push_back(moved);
    UpdateBounds();
}

// Position of the shape in m_BodyShapes, which is also its child index in the compound, or the
// list size if it is absent. Callers test for the latter with index >= size.
int BulletActor::IndexOf(const Shape& shape) const
{
    // Shapes move in the list only when one is released or replaced: the last index found
    // is nearly always still right.
    const auto& bulletShape = static_cast<const BulletShape&>(shape);
    const int hint = bulletShape.childIndexHint;
    // A stale hint does no harm: it must lie in range and the entry there must be this very shape.
    if (hint >= 0 && hint < m_BodyShapes.size() && m_BodyShapes[hint] == &shape)
        return hint;
    const int index = m_BodyShapes.findLinearSearch(const_cast<Shape*>(&shape));
    // For an absent shape this stores the list size, which fails the range test next time or, once
    // the list has grown, the pointer test.
    bulletShape.childIndexHint = index;
    return index;
}

void BulletActor::SetChildLocalPose(BulletShape& shape)
{
    const int index = IndexOf(shape);
    if (!m_IsBody || index >= m_BodyShapes.size())
        return;
    // The broadphase needs telling only when the bounds grew.
    if (static_cast<BulletCompoundShape*>(m_Shape)->MoveChild(index, shape.LocalTransform()))
        UpdateBounds();
}

// Maps a child index from Bullet back to a shape. It relies on m_BodyShapes and the compound's
// children having the same order. An actor that is not a body has one shape, so the index is
// ignored; for a body an index out of range gives null.
BulletShape* BulletActor::ShapeAt(int childIndex) const
{
    if (!m_IsBody)
        return const_cast<BulletShape*>(&m_ShapeState);
    return childIndex >= 0 && childIndex < m_BodyShapes.size()
               ? static_cast<BulletShape*>(m_BodyShapes[childIndex])
               : nullptr;
}

// Adds a shape to a body and returns it, or null if the actor is no body, the description is
// invalid or no collision shape could be made. The mass stays as it was; updateMassFromShapes is a
// separate call.
Shape* BulletActor::createShape(const ShapeDesc& desc)
{
    // A height field is static ground: Bullet moves no concave shape.
    if (!m_IsBody || !desc.isValid() || desc.type == kShapeHeightField)
        return nullptr;
    BulletShape* shape = KitNew<BulletShape>(*this, desc);
    if (shape == nullptr)
        return nullptr;
    shape->child = CreateShape(desc, (m_BodyFlags & kBodyKinematic) == 0);
    if (shape->child == nullptr)
    {
        // The wrapper is not in the list yet, so nothing else would delete it.
        KitDelete(shape);
        return nullptr;
    }
    shape->child->setUserPointer(shape);
    if (desc.type != kShapePlane)
        shape->child->setMargin(m_Scene.GetSDK().getParameter(kSkinWidth));
    // Child and list entry are both appended, which keeps their indices equal.
    static_cast<btCompoundShape*>(m_Shape)->addChildShape(shape->LocalTransform(), shape->child);
    m_BodyShapes.push_back(shape);
    shape->AttachWheel();
    // Bullet keeps anisotropic friction per body, not per child, so the first shape's material
    // decides it and later shapes leave it alone.
    if (m_BodyShapes.size() == 1)
    {
        m_MaterialIndex = desc.materialIndex;
        ApplyAnisotropy(m_Scene.MaterialAt(m_MaterialIndex));
    }
    RefreshShapeState();
    UpdateBounds();
    return shape;
}

// Removes a shape of this body and deletes it, so the reference is dead on return. A shape that is
// not in the list is left untouched.
void BulletActor::releaseShape(Shape& shape)
{
    const int index = IndexOf(shape);
    if (!m_IsBody || index >= m_BodyShapes.size())
        return;
    auto* bulletShape = static_cast<BulletShape*>(&shape);
    // Done while the shape still exists, so the reports keep no pointer to a deleted one.
    m_Scene.GetReports().ForgetShape(shape);
    // Bullet fills the gap with the last child, and the swap and pop below do the same to the
    // list: releasing A from [A, B, C] leaves [C, B] in both.
    static_cast<btCompoundShape*>(m_Shape)->removeChildShapeByIndex(index);
    m_BodyShapes.swap(index, m_BodyShapes.size() - 1);
    m_BodyShapes.pop_back();
    KitDelete(bulletShape->child);
    KitDelete(bulletShape);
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
    m_HasTrigger = false;
    for (int i = 0; i < m_BodyShapes.size(); ++i)
    {
        const auto* shape = static_cast<BulletShape*>(m_BodyShapes[i]);
        solid = solid || !shape->PushesNothing();
        m_HasTrigger = m_HasTrigger || shape->IsTrigger();
    }
    // The bit is cleared first and then set again if needed, so a body that gains its first solid
    // shape starts to push.
    int flags = m_Body->getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (!solid || (m_ActorFlags & kActorDisableCollision) != 0)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    m_Body->setCollisionFlags(flags);
    // The broadphase filters the body by its shapes' group when they share one; shapes of
    // several groups are filtered pair by pair (ChildShapesCollide).
    int group = m_BodyShapes.size() > 0 ? static_cast<BulletShape*>(m_BodyShapes[0])->getGroup() : 0;
    // -1 marks mixed groups: 3, 3, 3 stays 3, while 3, 5, 3 turns to -1 at the second shape and
    // stays there.
    for (int i = 1; i < m_BodyShapes.size(); ++i)
        group = static_cast<BulletShape*>(m_BodyShapes[i])->getGroup() == group ? group : -1;
    m_Body->setUserIndex(group);
}

void BulletActor::raiseActorFlag(uint32_t flag)
{
    // Stored first, because RefreshShapeState reads m_ActorFlags to decide on the contact
    // response.
    m_ActorFlags |= flag;
    RefreshShapeState();
}

void BulletActor::clearActorFlag(uint32_t flag)
{
    m_ActorFlags &= ~flag;
    RefreshShapeState();
}

// Replaces the whole set of body flags: a bit missing from flags is switched off. Frozen axes and
// gravity are applied on each call, the mass only when the kinematic bit flips.
void BulletActor::SetBodyFlags(uint32_t flags)
{
    if (!m_IsBody)
        return;
    const bool wasKinematic = (m_BodyFlags & kBodyKinematic) != 0;
    m_BodyFlags = flags;
    // A factor of 0 blocks the solver and forces on that axis: freezing X alone gives (0, 1, 1).
    const btVector3 linear((flags & kBodyFrozenPositionX) != 0 ? 0.0f : 1.0f,
                           (flags & kBodyFrozenPositionY) != 0 ? 0.0f : 1.0f,
                           (flags & kBodyFrozenPositionZ) != 0 ? 0.0f : 1.0f);
    const btVector3 angular((flags & kBodyFrozenRotationX) != 0 ? 0.0f : 1.0f,
                            (flags & kBodyFrozenRotationY) != 0 ? 0.0f : 1.0f,
                            (flags & kBodyFrozenRotationZ) != 0 ? 0.0f : 1.0f);
    m_Body->setLinearFactor(linear);
    m_Body->setAngularFactor(angular);
    const bool gravityOff = (flags & kBodyDisableGravity) != 0;
    // Keeps a later change of the world's gravity from reaching this body.
    m_Body->setFlags(gravityOff ? (m_Body->getFlags() | BT_DISABLE_WORLD_GRAVITY)
                                : (m_Body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY));
    // The flag does not remove gravity the body already holds, so that is zeroed as well.
    m_Body->setGravity(gravityOff ? btVector3(0.0f, 0.0f, 0.0f) : ToBullet(m_Scene.getGravity()));
    // m_BodyFlags already holds the new value, which SetMassPropertiesOnBody reads.
    if (wasKinematic != ((flags & kBodyKinematic) != 0))
        ApplyMassProperties();
}

// Puts the stored mass, inertia and kinematic bit into effect. It runs after a change to any of
// them.
void BulletActor::ApplyMassProperties()
{
    if (!m_IsBody)
        return;
    // Bullet files bodies as moving or not when they are added: a change re-adds the body.
    const bool wasMoving = !m_Body->isStaticOrKinematicObject();
    SetMassPropertiesOnBody();
    const bool inWorld = m_Body->getBroadphaseHandle() != nullptr;
    // This also happens during construction: the body enters the world without mass, becomes a
    // moving one here unless it is kinematic, and is filed again.
    if (inWorld && wasMoving != !m_Body->isStaticOrKinematicObject())
    {
        m_Scene.GetWorld().removeRigidBody(m_Body);
        AddBodyToWorld();
        // Adding gives every moving body the world's gravity.
        if ((m_BodyFlags & kBodyDisableGravity) != 0)
            m_Body->setGravity(btVector3(0.0f, 0.0f, 0.0f));
    }
}

// Chooses the filter from the body's state at the time of the call, so a change of mass or of the
// kinematic bit must be applied before it.
void BulletActor::AddBodyToWorld()
{
    // Bullet files a kinematic body with the static ones, which it never pairs with: a
    // kinematic body moved into a static trigger would go unnoticed. Bodies meet everything.
    const bool moving = !m_Body->isStaticOrKinematicObject();
    m_Scene.GetWorld().addRigidBody(
        m_Body, moving ? btBroadphaseProxy::DefaultFilter : btBroadphaseProxy::KinematicFilter,
        btBroadphaseProxy::AllFilter);
}

void BulletActor::SetMassPropertiesOnBody()
{
    const bool kinematic = (m_BodyFlags & kBodyKinematic) != 0;
    // Both bits are dropped from this copy, and each branch adds back what it needs.
    int flags = m_Body->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic)
    {
        // Kinematic: no mass for the solver, moved by its targets alone.
        m_Body->setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
        // The solver reads the world-space inverse inertia, which only this refreshes: a body
        // made kinematic after it moved would otherwise keep turning under its joints.
        m_Body->updateInertiaTensor();
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        // Written after setMassProps, which marks a body of mass 0 as static. Writing the copy
        // removes that mark and leaves the body kinematic only.
        m_Body->setCollisionFlags(flags);
        m_Body->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        m_Body->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
        // The next step derives the velocity from this transform to the current one; making them
        // equal starts the body at rest.
        m_Body->setInterpolationWorldTransform(m_Body->getWorldTransform());
        return;
    }
    // A mass the kit cannot simulate (zero, negative, NaN) is kept as given and simulated
    // as the smallest positive one.
    const float mass = m_Mass > 1e-7f ? m_Mass : 1e-7f;
    // Bullet reads a zero inertia as infinite, so a component that is negative, NaN or infinite
    // stops the body turning about that axis.
    const auto positive = [](float v) { return v > 0.0f && std::isfinite(v) ? v : 0.0f; };
    m_Body->setCollisionFlags(flags);
    m_Body->setMassProps(mass,
                         btVector3(positive(m_Inertia.x), positive(m_Inertia.y), positive(m_Inertia.z)));
    m_Body->updateInertiaTensor();
    // Bullet turns the acceleration into a force with the current mass, so the mass is set first:
    // 9.81 on a mass of 2 is held as 19.62.
    if ((m_BodyFlags & kBodyDisableGravity) == 0)
        m_Body->setGravity(ToBullet(m_Scene.getGravity()));
}

// Spreads a mass over the shapes by volume and derives the inertia and mass frame from it. A
// positive totalMass wins over density. With volumes 1 and 3, a total of 8 gives masses 2 and 6;
// without a total, density 2 gives the same 8.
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
        // Triggers take up space but weigh nothing.
        const float v = shape.IsTrigger() ? 0.0f : ShapeVolume(shape.GetDesc());
        masses[i] = v;
        volume += v;
    }
    // Covers a body with no shapes or only triggers, and a NaN volume. The old mass is kept, and
    // neither the division nor &masses[0] below is reached.
    if (!(volume > 0.0f))
        return;
    const float mass = totalMass > 0.0f ? totalMass : density * volume;
    for (int i = 0; i < count; ++i)
        masses[i] = masses[i] / volume * mass;
    btTransform principal;
    btVector3 inertia;
    // Pairs masses with children by index, so masses must follow the order of m_BodyShapes. The
    // origin of principal is the centre of mass.
    compound->calculatePrincipalAxisTransform(&masses[0], principal, inertia);
    m_Mass = mass;
    m_Inertia = FromBullet(inertia);
    m_MassLocalPosition = FromBullet(principal.getOrigin());
    const btQuaternion q = principal.getRotation();
    m_MassLocalOrientation = Quaternionf(q.x(), q.y(), q.z(), q.w());
    ApplyMassProperties();
}

// Copies the body's present state into desc; an actor that is no body returns false and leaves
// desc as it was. Mass comes from the member, not from Bullet, so a kinematic body reports its own
// mass and not 0.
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
    // Copied raw: a negative value, here or in the sleep velocities, still means the SDK default
    // to whoever reads the description.
    desc.maxAngularVelocity = m_MaxAngularVelocity;
    desc.flags = m_BodyFlags;
    desc.sleepLinearVelocity = m_SleepLinearVelocity;
    desc.sleepAngularVelocity = m_SleepAngularVelocity;
    desc.solverIterationCount = m_SolverIterations;
    return true;
}

// A negative member means no value of its own, and the SDK parameter is looked up at each call.
// Zero counts as a set value.
float BulletActor::getMaxAngularVelocity() const
{
    return m_MaxAngularVelocity >= 0.0f ? m_MaxAngularVelocity
                                        : m_Scene.GetSDK().getParameter(kMaxAngularVelocity);
}

float BulletActor::getSleepLinearVelocity() const
{
    // The member is a plain speed but the default is stored squared, hence the root in one branch
    // only.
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

// Applies a force at the centre of mass, read according to mode. Kinematic bodies ignore it and
// are not woken.
void BulletActor::addForce(const Vector3f& force, ForceMode mode, bool wake)
{
    if (!m_IsBody || (m_BodyFlags & kBodyKinematic) != 0)
        return;
    if (wake)
        wakeUp(0.4f);
    const btVector3 f = ToBullet(force);
    switch (mode)
    {
    // The smooth modes act as their plain counterparts.
    case kForceModeImpulse:
    case kForceModeSmoothImpulse:
        m_Body->applyCentralImpulse(f);
        break;
    case kForceModeVelocityChange:
    case kForceModeSmoothVelocityChange:
        // setLinearVelocity ignores the linear factor, unlike the impulse and force calls, so
        // frozen axes are masked here.
        m_Body->setLinearVelocity(m_Body->getLinearVelocity() + f * m_Body->getLinearFactor());
        break;
    case kForceModeAcceleration:
        // Bullet divides by the mass again, so the result does not depend on it: 3 on a mass of 5
        // is applied as 15. The floor matches the one in SetMassPropertiesOnBody.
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
        // The angular factor is applied by hand for the same reason as the linear one in addForce.
        m_Body->setAngularVelocity(m_Body->getAngularVelocity() + t * m_Body->getAngularFactor());
        break;
    case kForceModeAcceleration:
    {
        const btMatrix3x3& inverse = m_Body->getInvInertiaTensorWorld();
        // Inverting the inverse tensor gives the inertia, and inertia times t turns the body at t
        // whatever its shape. An axis with infinite inertia makes the determinant 0; t is then
        // applied as a plain torque.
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
    // Measured from the centre of mass: an arm of (2, 0, 0) with a force of (0, 0, 10) gives a
    // torque of (0, -20, 0).
    const btVector3 arm = ToBullet(position) - m_Body->getCenterOfMassPosition();
    const btVector3 f = ToBullet(force);
    addForce(force, mode, wake);
    // The lever arm's torque, in the same mode.
    addTorque(FromBullet(arm.cross(f)), mode, false);
}

BulletActor::~BulletActor()
{
    // The pairs this body was kept apart from end with it: no other body may keep a pointer
    // that a later body could be allocated at.
    while (m_Body->getNumObjectsWithoutCollision() > 0)
    {
        auto* other = const_cast<btCollisionObject*>(m_Body->getObjectWithoutCollision(0));
        other->setIgnoreCollisionCheck(m_Body, false);
        // This call shortens the list being tested, so it is what ends the loop.
        m_Body->setIgnoreCollisionCheck(other, false);
    }
    // The world holds a pointer to the body, so it is taken out before it is deleted.
    m_Scene.GetWorld().removeRigidBody(m_Body);
    KitDelete(m_Body);
    // A Bullet compound does not own its children, so they are deleted from the list. The list is
    // empty for an actor that is not a body.
    for (int i = 0; i < m_BodyShapes.size(); ++i)
    {
        auto* shape = static_cast<BulletShape*>(m_BodyShapes[i]);
        KitDelete(shape->child);
        KitDelete(shape);
    }
    KitDelete(m_Shape);
}

// Bullet has one friction per contact; the second friction pair is approximated by scaling
// friction along the material's direction by the ratio of the two dynamic frictions.
void BulletActor::ApplyAnisotropy(const MaterialDesc& material)
{
    // The second test also guards the division by dynamicFriction below.
    if ((material.flags & kMaterialAnisotropic) == 0 || material.dynamicFriction <= 0.0f)
    {
        m_Body->setAnisotropicFriction(btVector3(1.0f, 1.0f, 1.0f),
                                       btCollisionObject::CF_ANISOTROPIC_FRICTION_DISABLED);
        return;
    }
    const float ratio = material.dynamicFrictionV / material.dynamicFriction;
    const Vector3f& d = material.dirOfAnisotropy;
    // An axis across the direction keeps factor 1, an axis along it gets the ratio. Frictions 0.4
    // and 0.2 give ratio 0.5, so direction (1, 0, 0) yields (0.5, 1, 1). The sign of the direction
    // does not matter.
    const btVector3 factors(1.0f + (ratio - 1.0f) * std::fabs(d.x), 1.0f + (ratio - 1.0f) * std::fabs(d.y),
                            1.0f + (ratio - 1.0f) * std::fabs(d.z));
    m_Body->setAnisotropicFriction(factors, btCollisionObject::CF_ANISOTROPIC_FRICTION);
}
} // namespace PhysKit

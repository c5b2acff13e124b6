/*
 * Ties a body component to its kit actor, which lives in the main scene while the game object is
 * active and in a separate scene otherwise. Create makes the actor or moves it between the scenes,
 * ReleaseActor takes it down with its colliders' shapes, and PostLoad pushes the loaded fields
 * into it. Settings with a stored field are written to both field and actor, and getters prefer
 * the actor; velocities, sleep limits and the like exist only on the actor. TransformChanged
 * carries transform edits to the actor, while the interpolation record and the depth list entry
 * follow the actor's life.
 */
#include "Runtime/Physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsModule.h"

namespace
{
constexpr float kSmallestMass = 1e-7f;
// An inertia component at or below this is refused by SetInertiaTensor.
constexpr float kSmallestInertia = 1.1920929e-7f;
constexpr float kBoundsLimit = 3.4028235e38f;

void HandleBodyTransformChanged(Object* receiver, int32_t, MessageData& data)
{
    static_cast<Rigidbody*>(receiver)->TransformChanged(data.value.intValue);
}

void HandleBodyAnimatorMove(Object* receiver, int32_t, MessageData& data)
{
    static_cast<Rigidbody*>(receiver)->OnAnimatorMoveBuiltin(
        *static_cast<AnimatorMoveRecord*>(data.value.pointer));
}

// Tells whether a shape counts towards the mass: triggers and ray probes do not, and a shape
// without a collider does.
bool IsSolidShape(const PhysKit::Shape& shape)
{
    if ((shape.getFlags() & PhysKit::kShapeTriggerFlags) != 0)
        return false;
    const auto* collider = static_cast<const Collider*>(shape.getUserData());
    return collider == nullptr || collider->GetClassID() != ClassID::RaycastCollider;
}
} // namespace

Rigidbody::Rigidbody(MemoryLabel label) : Component(label) {}

Rigidbody::~Rigidbody()
{
    // No reattaching: the colliders must not be rebuilt around a body that is going away.
    ReleaseActor(false);
    m_Body.depthNode.RemoveFromList();
}

IMPLEMENT_OBJECT_SERIALIZE(Rigidbody)

template <class TransferFunction> void Rigidbody::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Mass, "m_Mass", 2048);
    transfer.Transfer(m_Drag, "m_Drag", 2048);
    transfer.Transfer(m_AngularDrag, "m_AngularDrag", 2048);
    transfer.Transfer(m_UseGravity, "m_UseGravity", 2048);
    transfer.Transfer(m_IsKinematic, "m_IsKinematic", 0);
    transfer.Transfer(m_Interpolate, "m_Interpolate", 0);
    // Part of the stored layout: moving it would shift the fields that follow.
    transfer.Align();
    transfer.Transfer(m_Constraints, "m_Constraints", 4194305);
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection", 0);
}

void Rigidbody::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnTransformChanged, &HandleBodyTransformChanged, 100000);
    RegisterMessageCallback(kClassID, kOnAnimatorMoveBuiltin, &HandleBodyAnimatorMove,
                            kMessageParameterRootMotion);
}

Transform* Rigidbody::GetTransformOrNull() const
{
    GameObject* gameObject = GetGameObjectOrNull();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

// Makes sure the actor sits in the scene that matches the active state. An actor already there is
// left untouched, so repeated calls are cheap; one in the other scene is saved, released and made
// again. If the wanted scene does not exist, nothing changes.
void Rigidbody::Create(bool active)
{
    if (m_Actor != nullptr && m_ActorInMainScene == active)
        return;
    PhysKit::Scene* scene = active ? GetMainScene() : GetInactiveBodyScene();
    if (scene == nullptr)
        return;

    PhysKit::BodyDesc body;
    // Placeholders: both branches below fill in mass and inertia before the actor is created.
    body.massSpaceInertia = Vector3f(0.0f, 0.0f, 0.0f);
    body.mass = 0.0f;
    body.flags = PhysKit::kBodyDefaultFlags;
    const PhysicsManager* manager = GetPhysicsManager();
    body.solverIterationCount = manager != nullptr ? manager->GetSolverIterationCount() : 6;
    PhysKit::ActorDesc desc;
    // The actor starts without shapes; the colliders add theirs.
    desc.hasShape = false;
    // The descriptor points at the local body, so the edits below still reach createActor.
    desc.body = &body;
    desc.userData = this;

    if (m_Actor != nullptr)
    {
        // It lives in the other scene: its state goes with it.
        m_Actor->saveBodyToDesc(body);
        // Must follow the save, since the old actor is gone afterwards. The colliders are rebuilt
        // without this body, whose m_Actor is null by then.
        ReleaseActor(true);
    }
    else
    {
        // Unit inertia serves until UpdateMassDistribution works out the real one from the shapes.
        body.massSpaceInertia = Vector3f(1.0f, 1.0f, 1.0f);
        body.mass = m_Mass;
        body.linearDamping = m_Drag;
        body.angularDamping = m_AngularDrag;
        if (!m_UseGravity)
            body.flags |= PhysKit::kBodyDisableGravity;
        if (m_IsKinematic)
            body.flags |= PhysKit::kBodyKinematic;
        // The mask keeps stray stored bits from switching on unrelated body flags.
        body.flags |= static_cast<uint32_t>(m_Constraints) & PhysKit::kBodyFrozen;
    }

    m_Actor = scene->createActor(desc);
    if (m_Actor == nullptr)
    {
        ErrorStringObject(
            "Could not create actor. Maybe you are using too many colliders or rigidbodies in your scene?",
            GetInstanceID());
        // The body stays without an actor; the other methods test for this and fall back to stored
        // or default values.
        return;
    }
    // ReleaseActor uses this to pick the scene that owns the actor, so it changes only after the
    // new actor exists.
    m_ActorInMainScene = active;
    if (active)
    {
        // The new actor knows nothing of the messages its game object wants, so the group is set
        // again.
        if (GameObject* gameObject = GetGameObjectOrNull())
            SetMessageInterest(gameObject->GetMessageInterest());
    }
    UpdateInterpolationRecord();
}

// Takes the actor down: first its colliders' shapes, then the actor, then the interpolation
// record. With reattach the same colliders are created again without this body.
void Rigidbody::ReleaseActor(bool reattach)
{
    if (m_Actor != nullptr)
    {
        // Up to kCollidersOnStack colliders the list takes no memory.
        Collider* stackColliders[kCollidersOnStack];
        dynamic_array<Collider*> heapColliders(kMemTempAlloc);
        const uint32_t count = m_Actor->getNbShapes();
        Collider** colliders = stackColliders;
        if (count > kCollidersOnStack)
        {
            heapColliders.resize_uninitialized(count);
            colliders = heapColliders.data();
        }
        // The colliders are gathered before any cleanup, because each cleanup shortens the shape
        // list being walked. Shapes without a collider are left out, so collected can be below
        // count.
        uint32_t collected = 0;
        for (uint32_t i = 0; i < count; ++i)
        {
            if (auto* collider = static_cast<Collider*>(m_Actor->getShapes()[i]->getUserData()))
                colliders[collected++] = collider;
        }
        // Each cleanup releases one shape of the actor.
        for (uint32_t i = 0; i < collected; ++i)
            colliders[i]->Cleanup();
        PhysKit::Scene* scene = m_ActorInMainScene ? GetMainScene() : GetInactiveBodyScene();
        PhysKit::Actor* actor = m_Actor;
        // Cleared before the release and the reattaching, so that code reached from there finds no
        // actor on this body.
        m_Actor = nullptr;
        if (scene != nullptr)
            scene->releaseActor(*actor);
        if (reattach)
        {
            for (uint32_t i = 0; i < collected; ++i)
                colliders[i]->CreateIgnoring(this);
        }
        if (m_InterpolationRecord != nullptr)
        {
            // Unlinked before the delete, or the manager's list would keep a dangling node.
            m_InterpolationRecord->node.RemoveFromList();
            delete m_InterpolationRecord;
            m_InterpolationRecord = nullptr;
        }
        // No shapes are left to rebuild for a pending mode, so the stored mode counts as applied.
        m_AppliedCollisionDetection = m_CollisionDetection;
    }
    // Outside the test above: the depth list entry goes even when there was no actor.
    m_Body.depthNode.RemoveFromList();
}

// Brings the actor in line with freshly loaded fields. Loading writes the fields directly, so each
// is sent through its setter again, which also covers an actor that existed before the load.
void Rigidbody::PostLoad(int32_t mode)
{
    Component::PostLoad(mode);
    const bool active = IsGameObjectActive();
    // Comes first, because the setters below reach the kit only through an existing actor.
    Create(active);
    m_Body.transform = GetTransformOrNull();
    if (m_Actor == nullptr)
        return;
    SetMass(m_Mass);
    SetDrag(m_Drag);
    SetAngularDrag(m_AngularDrag);
    SetUseGravity(m_UseGravity);
    SetIsKinematic(m_IsKinematic);
    // Rebuilds the colliders only if the loaded mode differs from the applied one.
    SetCollisionDetectionMode(m_CollisionDetection);
    SetInterpolation(m_Interpolate);
    SetConstraints(m_Constraints);
    UpdateInterpolationRecord();
    // Runs after SetIsKinematic, since a kinematic body also needs its move target set.
    if (active)
        SetActorPoseFromTransform();
    if (!m_Actor->readBodyFlag(PhysKit::kBodyKinematic))
        m_Body.kinematicPosePushed = false;
    if ((mode & 8) != 0)
    {
        if (Transform* transform = GetTransformOrNull())
        {
            MessageData data;
            transform->SendMessageToHierarchy(kForceRecreateCollider, data);
        }
    }
    // Files the body by its transform's depth now that the actor is in place.
    UpdateOrdering();
}

// Files the body anew under its current depth. It is always taken out first, so a body that lost
// its actor, left the main scene or has no transform ends up in no list.
void Rigidbody::UpdateOrdering()
{
    m_Body.depthNode.RemoveFromList();
    PhysicsManager* manager = GetPhysicsManager();
    Transform* transform = GetTransformOrNull();
    if (m_Actor == nullptr || !m_ActorInMainScene || manager == nullptr || transform == nullptr)
        return;
    manager->AddRigidbodyToDepthList(transform->GetDepth(), m_Body.depthNode);
}

// Puts the actor at the transform's world pose at once, without any movement in between.
void Rigidbody::SetActorPoseFromTransform()
{
    const Transform* transform = GetTransformOrNull();
    if (m_Actor == nullptr || transform == nullptr)
        return;
    Vector3f position;
    Quaternionf rotation;
    transform->GetPositionAndRotation(position, rotation);
    m_Actor->setGlobalPose(position, rotation);
    if (m_Actor->readBodyFlag(PhysKit::kBodyKinematic))
    {
        // The move target must follow too, or a target set earlier would pull the body away in the
        // next step.
        m_Actor->moveGlobalPosition(position);
        m_Actor->moveGlobalOrientation(rotation);
        // True marks a target that came from the transform; targets set through SetPosition or
        // MovePosition clear it.
        m_Body.kinematicPosePushed = true;
    }
}

void Rigidbody::Deactivate(int32_t operation)
{
    // Moves the actor to the inactive scene with its state. When the whole game object is being
    // destroyed this is skipped, as a new actor would be wasted work.
    if (operation != kWillDestroyGameObjectDeactivate)
        Create(false);
    // Create leaves the list alone when it is skipped or returns early, so the entry is removed
    // here.
    m_Body.depthNode.RemoveFromList();
    Component::Deactivate(operation);
}

void Rigidbody::CheckConsistency()
{
    Component::CheckConsistency();
    // Written as a negated comparison so that NaN also becomes the smallest mass.
    if (!(m_Mass > kSmallestMass))
        m_Mass = kSmallestMass;
}

// Restores the defaults: mass 1, drag 0, angular drag 0.05, gravity on, nothing frozen, not
// kinematic. With an actor the values go to the kit as well.
void Rigidbody::Reset()
{
    Component::Reset();
    if (m_Actor != nullptr)
    {
        SetMass(1.0f);
        m_AngularDrag = 0.05f;
        m_Actor->setAngularDamping(m_AngularDrag);
        m_Drag = 0.0f;
        m_Actor->setLinearDamping(m_Drag);
        SetConstraints(0);
        m_Actor->clearBodyFlag(PhysKit::kBodyKinematic);
        m_IsKinematic = false;
        UpdateInterpolationRecord();
        m_Body.kinematicPosePushed = false;
        m_Actor->clearBodyFlag(PhysKit::kBodyDisableGravity);
        // A body asleep without gravity would otherwise stay hanging after gravity returns.
        m_Actor->wakeUp(kWakeCounter);
        m_UseGravity = true;
        // Rebuilds the colliders if another mode was applied.
        SetCollisionDetectionMode(0);
    }
    else
    {
        m_Mass = 1.0f;
        m_AngularDrag = 0.05f;
        m_Drag = 0.0f;
        m_Constraints = 0;
        m_IsKinematic = false;
        m_UseGravity = true;
        m_CollisionDetection = 0;
        // Both mode fields are set directly, as there are no shapes to rebuild; equal values keep
        // a later set of mode 0 from doing anything.
        m_AppliedCollisionDetection = 0;
    }
    m_Interpolate = 0;
    m_Body.interpolation = 0;
}

// Turns the interest mask into the actor's group: bit 1 gives group 2, else bit 2 gives group 1,
// else 0. A mask of 3 gives 2, because bit 1 is tested first.
void Rigidbody::SetMessageInterest(uint32_t mask)
{
    if (m_Actor == nullptr)
        return;
    m_Actor->setGroup((mask & 1u) != 0 ? 2 : ((mask & 2u) != 0 ? 1 : 0));
}

// Works out centre of mass and inertia from the shapes for the stored mass. Does nothing once a
// centre or tensor has been set by hand, so that those values survive collider changes.
void Rigidbody::UpdateMassDistribution()
{
    if (!m_ImplicitTensor || m_Actor == nullptr)
        return;
    const uint32_t count = m_Actor->getNbShapes();
    for (uint32_t i = 0; i < count; ++i)
    {
        if (IsSolidShape(*m_Actor->getShapes()[i]))
        {
            // One solid shape is enough to let the kit do it. Density 0 means that the given total
            // mass is spread over the shapes.
            m_Actor->updateMassFromShapes(0.0f, m_Mass);
            return;
        }
    }
    // Without solid shapes there is no volume to work from: the mass sits at the body's origin
    // with unit inertia.
    m_Actor->setMass(m_Mass);
    m_Actor->setCMassOffsetLocalPosition(Vector3f(0.0f, 0.0f, 0.0f));
    m_Actor->setMassSpaceInertiaTensor(Vector3f(1.0f, 1.0f, 1.0f));
}

// Needs an existing record. Without a manager the record stays unfiled.
void Rigidbody::FileInInterpolationList()
{
    if (PhysicsManager* manager = GetPhysicsManager())
        manager->AddToInterpolationList(*m_InterpolationRecord);
}

// Makes the record exist exactly when interpolation is on and the actor is in the main scene. Call
// it after a change to either; repeated calls leave an existing record as it is.
void Rigidbody::UpdateInterpolationRecord()
{
    m_Body.interpolation = m_Interpolate;
    const bool wanted = m_Interpolate != 0 && m_Actor != nullptr && m_ActorInMainScene;
    if (wanted && m_InterpolationRecord == nullptr)
    {
        m_InterpolationRecord = new InterpolationRecord();
        m_InterpolationRecord->body = &m_Body;
        // A new record starts with skip raised, the same state that a teleport leaves.
        m_InterpolationRecord->skip = 1;
        FileInInterpolationList();
    }
    else if (!wanted && m_InterpolationRecord != nullptr)
    {
        // The node leaves the list before its record is freed.
        m_InterpolationRecord->node.RemoveFromList();
        delete m_InterpolationRecord;
        m_InterpolationRecord = nullptr;
    }
}

// The actor's value wins, so a mass worked out by SetDensity shows here although m_Mass does not
// hold it.
float Rigidbody::GetMass() const
{
    return m_Actor != nullptr ? m_Actor->getMass() : m_Mass;
}

void Rigidbody::SetMass(float mass)
{
    // The kit takes a mass of zero or less for a body that never moves: such a mass (NaN too)
    // becomes the smallest one, as a stored mass does.
    if (!(mass > kSmallestMass))
    {
        ErrorStringObject("Mass must be larger than zero; the smallest mass is used instead.",
                          GetInstanceID());
        mass = kSmallestMass;
    }
    m_Mass = mass;
    if (m_Actor == nullptr)
        return;
    // With automatic inertia a new mass means a new tensor too; otherwise only the mass changes
    // and the values set by hand stay.
    if (m_ImplicitTensor)
        UpdateMassDistribution();
    else
        m_Actor->setMass(mass);
}

float Rigidbody::GetDrag() const
{
    return m_Actor != nullptr ? m_Actor->getLinearDamping() : m_Drag;
}

void Rigidbody::SetDrag(float drag)
{
    m_Drag = drag;
    if (m_Actor != nullptr)
        m_Actor->setLinearDamping(drag);
}

float Rigidbody::GetAngularDrag() const
{
    return m_Actor != nullptr ? m_Actor->getAngularDamping() : m_AngularDrag;
}

void Rigidbody::SetAngularDrag(float drag)
{
    m_AngularDrag = drag;
    if (m_Actor != nullptr)
        m_Actor->setAngularDamping(drag);
}

bool Rigidbody::GetUseGravity() const
{
    // The kit stores the opposite sense, a flag that disables gravity, hence the negation.
    return m_Actor != nullptr ? !m_Actor->readBodyFlag(PhysKit::kBodyDisableGravity) : m_UseGravity;
}

void Rigidbody::SetUseGravity(bool use)
{
    m_UseGravity = use;
    if (m_Actor == nullptr)
        return;
    if (use)
    {
        m_Actor->clearBodyFlag(PhysKit::kBodyDisableGravity);
        // A sleeping body would not begin to fall by itself. Switching gravity off wakes nothing.
        m_Actor->wakeUp(kWakeCounter);
    }
    else
    {
        m_Actor->raiseBodyFlag(PhysKit::kBodyDisableGravity);
    }
}

bool Rigidbody::GetIsKinematic() const
{
    return m_Actor != nullptr ? m_Actor->readBodyFlag(PhysKit::kBodyKinematic) : m_IsKinematic;
}

void Rigidbody::SetIsKinematic(bool kinematic)
{
    m_IsKinematic = kinematic;
    if (m_Actor != nullptr)
    {
        if (kinematic)
            m_Actor->raiseBodyFlag(PhysKit::kBodyKinematic);
        else
            m_Actor->clearBodyFlag(PhysKit::kBodyKinematic);
    }
    UpdateInterpolationRecord();
    // A target pushed before the switch no longer counts as coming from the transform.
    m_Body.kinematicPosePushed = false;
}

int32_t Rigidbody::GetConstraints() const
{
    if (m_Actor == nullptr)
        return m_Constraints;
    int32_t bits = 0;
    // Walks the freeze bits one by one, which relies on them being consecutive from position X to
    // rotation Z.
    for (uint32_t bit = PhysKit::kBodyFrozenPositionX; bit <= PhysKit::kBodyFrozenRotationZ; bit <<= 1)
    {
        if (m_Actor->readBodyFlag(bit))
            bits |= static_cast<int32_t>(bit);
    }
    return bits;
}

void Rigidbody::SetConstraints(int32_t constraints)
{
    // Bits outside the freeze mask are dropped and never reach the actor or the stored field.
    const uint32_t bits = static_cast<uint32_t>(constraints) & PhysKit::kBodyFrozen;
    if (m_Actor != nullptr)
    {
        // Releasing a freeze wakes the body; adding one does not.
        if ((static_cast<uint32_t>(m_Constraints) & ~bits) != 0)
            m_Actor->wakeUp(kWakeCounter);
        // All freeze bits are cleared first, since raising alone would leave the released ones
        // set. Going from X and Y frozen to X only clears both, then raises X.
        m_Actor->clearBodyFlag(PhysKit::kBodyFrozen);
        if (bits != 0)
            m_Actor->raiseBodyFlag(bits);
    }
    // Stored last, because the wake test above compares the new bits with the old ones.
    m_Constraints = static_cast<int32_t>(bits);
}

bool Rigidbody::GetFreezeRotation() const
{
    // True only when all three rotation axes are frozen; one or two are not enough.
    return (GetConstraints() & PhysKit::kBodyFrozenRotation) == PhysKit::kBodyFrozenRotation;
}

void Rigidbody::SetFreezeRotation(bool freeze)
{
    const int32_t bits = GetConstraints();
    // Position freezes pass through unchanged. Unfreezing also clears single rotation axes that
    // were frozen on their own.
    SetConstraints(freeze ? (bits | PhysKit::kBodyFrozenRotation) : (bits & ~PhysKit::kBodyFrozenRotation));
}

// Stores the mode and rebuilds every collider of the body so that the shapes are made under it.
void Rigidbody::SetCollisionDetectionMode(int32_t mode)
{
    // Compared with the applied mode, not the stored one: loading overwrites m_CollisionDetection,
    // and comparing with that would hide the change from PostLoad.
    if (mode == m_AppliedCollisionDetection)
        return;
    m_CollisionDetection = mode;
    m_AppliedCollisionDetection = mode;
    if (m_Actor == nullptr)
        return;
    // A copy is needed, because rebuilding a collider changes the actor's shape list during the
    // walk.
    std::vector<Collider*> colliders;
    for (uint32_t i = 0; i < m_Actor->getNbShapes(); ++i)
    {
        if (auto* collider = static_cast<Collider*>(m_Actor->getShapes()[i]->getUserData()))
            colliders.push_back(collider);
    }
    for (Collider* collider : colliders)
        collider->ReCreate();
}

void Rigidbody::SetInterpolation(int32_t interpolation)
{
    // Kept in eight bits: 256 would be stored as 0.
    m_Interpolate = static_cast<uint8_t>(interpolation);
    UpdateInterpolationRecord();
}

Vector3f Rigidbody::GetCenterOfMass() const
{
    return m_Actor != nullptr ? m_Actor->getCMassLocalPosition() : Vector3f(0.0f, 0.0f, 0.0f);
}

// Setting the centre by hand ends automatic mass distribution for this body; no method here turns
// it back on. Without an actor the centre itself is not kept.
void Rigidbody::SetCenterOfMass(const Vector3f& centre)
{
    m_ImplicitTensor = false;
    if (m_Actor != nullptr)
        m_Actor->setCMassOffsetLocalPosition(centre);
}

Vector3f Rigidbody::GetWorldCenterOfMass() const
{
    return m_Actor != nullptr ? m_Actor->getCMassGlobalPosition() : Vector3f(0.0f, 0.0f, 0.0f);
}

Vector3f Rigidbody::GetInertiaTensor() const
{
    return m_Actor != nullptr ? m_Actor->getMassSpaceInertiaTensor() : Vector3f(0.0f, 0.0f, 0.0f);
}

void Rigidbody::SetInertiaTensor(const Vector3f& tensor)
{
    m_ImplicitTensor = false;
    // Each component must be above the limit. The negated test refuses NaN as well, and the actor
    // then keeps its tensor.
    if (!(tensor.x > kSmallestInertia && tensor.y > kSmallestInertia && tensor.z > kSmallestInertia))
    {
        ErrorStringObject("Inertia tensor must be larger then zero in all coordinates.", GetInstanceID());
        return;
    }
    if (m_Actor != nullptr)
        m_Actor->setMassSpaceInertiaTensor(tensor);
}

Quaternionf Rigidbody::GetInertiaTensorRotation() const
{
    return m_Actor != nullptr ? m_Actor->getCMassLocalOrientation() : Quaternionf::identity;
}

void Rigidbody::SetInertiaTensorRotation(const Quaternionf& rotation)
{
    // Like the centre and the tensor, a rotation set by hand stops the automatic computation.
    m_ImplicitTensor = false;
    if (m_Actor != nullptr)
        m_Actor->setCMassOffsetLocalOrientation(rotation);
}

// Total mass 0 makes the kit derive the mass from density and shape volume. m_Mass keeps its old
// value, so the next UpdateMassDistribution returns to that.
void Rigidbody::SetDensity(float density)
{
    if (m_Actor != nullptr)
        m_Actor->updateMassFromShapes(density, 0.0f);
}

// Velocities have no stored field: without an actor reads give zero and writes are lost. A move
// between the scenes carries them along in the saved body state.
Vector3f Rigidbody::GetVelocity() const
{
    return m_Actor != nullptr ? m_Actor->getLinearVelocity() : Vector3f(0.0f, 0.0f, 0.0f);
}

void Rigidbody::SetVelocity(const Vector3f& velocity)
{
    if (m_Actor != nullptr)
        m_Actor->setLinearVelocity(velocity);
}

Vector3f Rigidbody::GetAngularVelocity() const
{
    return m_Actor != nullptr ? m_Actor->getAngularVelocity() : Vector3f(0.0f, 0.0f, 0.0f);
}

void Rigidbody::SetAngularVelocity(const Vector3f& velocity)
{
    if (m_Actor != nullptr)
        m_Actor->setAngularVelocity(velocity);
}

float Rigidbody::GetMaxAngularVelocity() const
{
    return m_Actor != nullptr ? m_Actor->getMaxAngularVelocity() : 0.0f;
}

void Rigidbody::SetMaxAngularVelocity(float velocity)
{
    if (m_Actor != nullptr)
        m_Actor->setMaxAngularVelocity(velocity);
}

// Also held by the actor alone; a body without one reports 0, not the manager's default.
int32_t Rigidbody::GetSolverIterationCount() const
{
    return m_Actor != nullptr ? m_Actor->getSolverIterationCount() : 0;
}

void Rigidbody::SetSolverIterationCount(int32_t count)
{
    if (m_Actor != nullptr)
        m_Actor->setSolverIterationCount(count);
}

// The sleep limits follow the same rule: actor only, 0 without one.
float Rigidbody::GetSleepVelocity() const
{
    return m_Actor != nullptr ? m_Actor->getSleepLinearVelocity() : 0.0f;
}

void Rigidbody::SetSleepVelocity(float velocity)
{
    if (m_Actor != nullptr)
        m_Actor->setSleepLinearVelocity(velocity);
}

float Rigidbody::GetSleepAngularVelocity() const
{
    return m_Actor != nullptr ? m_Actor->getSleepAngularVelocity() : 0.0f;
}

void Rigidbody::SetSleepAngularVelocity(float velocity)
{
    if (m_Actor != nullptr)
        m_Actor->setSleepAngularVelocity(velocity);
}

void Rigidbody::WakeUp()
{
    if (m_Actor != nullptr)
        m_Actor->wakeUp(kWakeCounter);
}

void Rigidbody::Sleep()
{
    if (m_Actor != nullptr)
        m_Actor->putToSleep();
}

// A body without an actor counts as asleep.
bool Rigidbody::IsSleeping() const
{
    return m_Actor == nullptr || m_Actor->isSleeping();
}

Vector3f Rigidbody::GetPointVelocity(const Vector3f& worldPoint) const
{
    return m_Actor != nullptr ? m_Actor->getPointVelocity(worldPoint) : Vector3f(0.0f, 0.0f, 0.0f);
}

// Takes a point in the body's own frame. It is turned and moved by the actor's pose but not
// scaled: a body at (5, 0, 0) turned 90 degrees about Y takes (0, 0, 1) to (6, 0, 0).
Vector3f Rigidbody::GetRelativePointVelocity(const Vector3f& localPoint) const
{
    if (m_Actor == nullptr)
        return Vector3f(0.0f, 0.0f, 0.0f);
    return m_Actor->getPointVelocity(m_Actor->getGlobalPosition() +
                                     RotateVectorByQuat(m_Actor->getGlobalOrientation(), localPoint));
}

void Rigidbody::AddForce(const Vector3f& force, int32_t mode)
{
    // Kinematic bodies take no forces, so the call is dropped for them. The last argument wakes a
    // sleeping body, and the mode is passed to the kit unchecked.
    if (m_Actor != nullptr && !m_Actor->readBodyFlag(PhysKit::kBodyKinematic))
        m_Actor->addForce(force, static_cast<PhysKit::ForceMode>(mode), true);
}

void Rigidbody::AddRelativeForce(const Vector3f& force, int32_t mode)
{
    // The force is given in the body's own axes and turns with it.
    if (m_Actor != nullptr && !m_Actor->readBodyFlag(PhysKit::kBodyKinematic))
        m_Actor->addLocalForce(force, static_cast<PhysKit::ForceMode>(mode), true);
}

void Rigidbody::AddTorque(const Vector3f& torque, int32_t mode)
{
    if (m_Actor != nullptr && !m_Actor->readBodyFlag(PhysKit::kBodyKinematic))
        m_Actor->addTorque(torque, static_cast<PhysKit::ForceMode>(mode), true);
}

void Rigidbody::AddRelativeTorque(const Vector3f& torque, int32_t mode)
{
    if (m_Actor != nullptr && !m_Actor->readBodyFlag(PhysKit::kBodyKinematic))
        m_Actor->addLocalTorque(torque, static_cast<PhysKit::ForceMode>(mode), true);
}

void Rigidbody::AddForceAtPosition(const Vector3f& force, const Vector3f& position, int32_t mode)
{
    // Force and position are in world space; a position away from the centre of mass adds a torque
    // as well.
    if (m_Actor != nullptr && !m_Actor->readBodyFlag(PhysKit::kBodyKinematic))
        m_Actor->addForceAtPos(force, position, static_cast<PhysKit::ForceMode>(mode), true);
}

// Finds the nearest point on the world boxes of the body's shapes, and its squared distance.
// Without an actor the point itself comes back with an infinite distance, so callers can tell this
// from a real result.
Vector3f Rigidbody::ClosestPointOnBounds(const Vector3f& point, float& squaredDistance) const
{
    squaredDistance = std::numeric_limits<float>::infinity();
    if (m_Actor == nullptr)
        return point;
    const uint32_t count = m_Actor->getNbShapes();
    if (count == 0)
    {
        // A body without shapes is treated as a single point at its centre of mass.
        const Vector3f centre = m_Actor->getCMassGlobalPosition();
        squaredDistance = SqrMagnitude(centre - point);
        return centre;
    }
    Vector3f best = point;
    for (uint32_t i = 0; i < count; ++i)
    {
        // Starts as an inverted box, lowest value for the maximum and highest for the minimum,
        // until the shape writes its bounds.
        Vector3f minimum(kBoundsLimit, kBoundsLimit, kBoundsLimit);
        Vector3f maximum = -minimum;
        m_Actor->getShapes()[i]->getWorldBounds(minimum, maximum);
        // The box wants centre and half size: a minimum of 0 and a maximum of 2 give 1 and 1.
        const AABB box((minimum + maximum) * 0.5f, (maximum - minimum) * 0.5f);
        Vector3f closest;
        float distance = 0.0f;
        ClosestPointOnAABB(point, box, closest, distance);
        // Strictly smaller, so of equally near shapes the first one is kept.
        if (distance < squaredDistance)
        {
            squaredDistance = distance;
            best = closest;
        }
    }
    return best;
}

// Pushes the body away from a point, weaker with distance. The force acts on the nearest point of
// the bounds rather than the centre of mass, so the body may also spin.
void Rigidbody::AddExplosionForce(float force, const Vector3f& position, float radius, float upwardsModifier,
                                  int32_t mode)
{
    if (m_Actor == nullptr)
        return;
    float squaredDistance = 0.0f;
    Vector3f closest = ClosestPointOnBounds(position, squaredDistance);
    // Lowering the origin tilts the push upwards: with a modifier of 2, an explosion at height 0
    // pushes as if from height -2.
    const Vector3f origin = position - Vector3f(0.0f, upwardsModifier, 0.0f);
    if (upwardsModifier != 0.0f)
    {
        float unused = 0.0f;
        // Only the point of attack is taken again for the lowered origin. The distance is thrown
        // away, so the falloff still uses the true position.
        closest = ClosestPointOnBounds(origin, unused);
    }
    float falloff = 1.0f;
    // A radius of about zero or less means full force at any distance.
    if (radius > 1e-5f)
    {
        // Linear falloff, clamped to 0..1: at distance 3 with radius 4, t is 0.75 and a quarter of
        // the force remains. Beyond the radius nothing is left.
        const float t = std::sqrt(squaredDistance) / radius;
        falloff = 1.0f - (t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t));
    }
    Vector3f direction = closest - origin;
    const float length = Magnitude(direction);
    // When the origin touches the nearest point there is no direction to normalise, so the push
    // goes straight up instead of dividing by zero.
    direction = length > 1e-5f ? direction / length : Vector3f(0.0f, 1.0f, 0.0f);
    if (!m_Actor->readBodyFlag(PhysKit::kBodyKinematic))
        m_Actor->addForceAtPos(direction * falloff * force, closest, static_cast<PhysKit::ForceMode>(mode),
                               true);
}

Vector3f Rigidbody::GetPosition() const
{
    return m_Actor != nullptr ? m_Actor->getGlobalPosition() : Vector3f(0.0f, 0.0f, 0.0f);
}

Quaternionf Rigidbody::GetRotation() const
{
    return m_Actor != nullptr ? m_Actor->getGlobalOrientation() : Quaternionf::identity;
}

// Teleports the body. Only the actor is written here, not the transform, and without an actor the
// call does nothing.
void Rigidbody::SetPosition(const Vector3f& position)
{
    if (m_Actor == nullptr)
        return;
    if (m_Actor->readBodyFlag(PhysKit::kBodyKinematic))
    {
        m_Actor->setGlobalPosition(position);
        // The target moves along with the body, or the next step would bring it back to the old
        // one.
        m_Actor->moveGlobalPosition(position);
        m_Body.kinematicPosePushed = false;
        return;
    }
    // Keeps interpolation from gliding between the old place and the new one.
    if (m_InterpolationRecord != nullptr)
        m_InterpolationRecord->skip = 1;
    m_Actor->setGlobalPosition(position);
}

void Rigidbody::SetRotation(const Quaternionf& rotation)
{
    if (m_Actor == nullptr)
        return;
    if (m_Actor->readBodyFlag(PhysKit::kBodyKinematic))
    {
        m_Actor->setGlobalOrientation(rotation);
        // As with the position, pose and target change together.
        m_Actor->moveGlobalOrientation(rotation);
        m_Body.kinematicPosePushed = false;
        return;
    }
    if (m_InterpolationRecord != nullptr)
        m_InterpolationRecord->skip = 1;
    m_Actor->setGlobalOrientation(rotation);
}

void Rigidbody::MovePosition(const Vector3f& position)
{
    if (m_Actor == nullptr)
        return;
    if (m_Actor->readBodyFlag(PhysKit::kBodyKinematic))
    {
        // A kinematic body gets only a target and travels there in the next step, so it can push
        // what is in its way.
        m_Actor->moveGlobalPosition(position);
        m_Body.kinematicPosePushed = false;
        return;
    }
    // Other bodies jump at once. Unlike SetPosition this leaves skip alone, so interpolation
    // smooths the move.
    m_Actor->setGlobalPosition(position);
}

void Rigidbody::MoveRotation(const Quaternionf& rotation)
{
    if (m_Actor == nullptr)
        return;
    // Through the rotation matrix, as the kit takes orientations: a quaternion that is not
    // of unit length arrives normalised.
    Matrix3x3f matrix;
    QuaternionToMatrix3x3(NormalizeSafe(rotation), matrix);
    Quaternionf normalised;
    MatrixToQuaternion(matrix, normalised);
    if (m_Actor->readBodyFlag(PhysKit::kBodyKinematic))
    {
        // Only the target for a kinematic body, as in MovePosition; the branch below turns other
        // bodies at once.
        m_Actor->moveGlobalOrientation(normalised);
        m_Body.kinematicPosePushed = false;
        return;
    }
    m_Actor->setGlobalOrientation(normalised);
}

bool Rigidbody::GetDetectCollisions() const
{
    // The kit's flag disables collisions, so the answer is negated; without an actor it is true,
    // the default.
    return m_Actor == nullptr || !m_Actor->readActorFlag(PhysKit::kActorDisableCollision);
}

void Rigidbody::SetDetectCollisions(bool detect)
{
    if (m_Actor == nullptr)
        return;
    if (detect)
        m_Actor->clearActorFlag(PhysKit::kActorDisableCollision);
    else
        m_Actor->raiseActorFlag(PhysKit::kActorDisableCollision);
}

bool Rigidbody::GetUseConeFriction() const
{
    return m_Actor == nullptr || !m_Actor->readActorFlag(PhysKit::kActorForceConeFriction);
}

void Rigidbody::SetUseConeFriction(bool use)
{
    if (m_Actor == nullptr)
        return;
    if (use)
        m_Actor->clearActorFlag(PhysKit::kActorForceConeFriction);
    else
        m_Actor->raiseActorFlag(PhysKit::kActorForceConeFriction);
}

// Carries a transform edit to the actor. The mask says what changed and picks the narrowest kit
// call, so that an edit of the position alone does not overwrite the simulated rotation, nor the
// reverse.
void Rigidbody::TransformChanged(int32_t mask)
{
    if (m_Actor == nullptr)
        return;
    const bool kinematic = m_Actor->readBodyFlag(PhysKit::kBodyKinematic);
    const PhysicsManager* manager = GetPhysicsManager();
    // With the manager's transform messages off, an awake simulated body ignores the edit;
    // kinematic and sleeping bodies still follow it.
    if (manager != nullptr && !manager->GetColliderTransformMessages() && !kinematic &&
        !m_Actor->isSleeping())
        return;
    const Transform* transform = GetTransformOrNull();
    if (transform == nullptr)
        return;
    Vector3f position;
    Quaternionf rotation;
    transform->GetPositionAndRotation(position, rotation);
    // A scale change counts as a change of both position and rotation.
    const bool both =
        ((mask & kPositionChanged) != 0 && (mask & kRotationChanged) != 0) || (mask & kScaleChanged) != 0;
    const bool rotationOnly = !both && (mask & kRotationChanged) != 0;
    const bool positionOnly = !both && !rotationOnly && (mask & kPositionChanged) != 0;
    if (!both && !rotationOnly && !positionOnly)
        return;
    // Simulated bodies always jump. A kinematic one does not if the mask has kMoveOnly: it gets
    // just the target below and travels there.
    const bool teleport = !kinematic || (mask & kMoveOnly) == 0;
    if (teleport)
    {
        if (both)
            m_Actor->setGlobalPose(position, rotation);
        else if (rotationOnly)
            m_Actor->setGlobalOrientation(rotation);
        else
            m_Actor->setGlobalPosition(position);
    }
    if (kinematic)
    {
        // The target is set even after a teleport, so that an older one cannot pull the body back.
        if (both || positionOnly)
            m_Actor->moveGlobalPosition(position);
        if (both || rotationOnly)
            m_Actor->moveGlobalOrientation(rotation);
        // Tells later code that the pending target is the transform's own pose.
        m_Body.kinematicPosePushed = true;
    }
    else if (m_InterpolationRecord != nullptr)
    {
        // The jump must not be smoothed over.
        m_InterpolationRecord->skip = 1;
    }
}

namespace
{
// The all-hits sweep's results, shared by every body.
dynamic_array<PhysKit::RayHit>& SharedSweepHits()
{
    // Kept between calls to reuse its storage, so each sweep overwrites the results of the one
    // before, whichever body made it.
    static dynamic_array<PhysKit::RayHit> hits;
    return hits;
}

float SweepLength(float distance)
{
    // Only positive infinity is replaced by the kit's finite limit; other values pass unchanged.
    return std::isinf(distance) && distance > 0.0f ? PhysicsManager::kInfiniteSweep : distance;
}
} // namespace

bool Rigidbody::SweepTest(const Vector3f& direction, float distance, PhysKit::RayHit& hit) const
{
    // A body out of the simulation meets nothing (its scene holds only other inactive bodies).
    if (m_Actor == nullptr || !m_ActorInMainScene)
        return false;
    PhysKit::RayHit found;
    // One result slot and the all-hits argument off. The caller's hit is written only on success,
    // through the local copy.
    if (m_Actor->linearSweep(direction, SweepLength(distance), false, &found, 1) == 0)
        return false;
    hit = found;
    return true;
}

// Returns up to kMaxSweepHits hits, nearest first. The reference is to the shared buffer: use or
// copy it before the next sweep of any body.
const dynamic_array<PhysKit::RayHit>& Rigidbody::SweepTestAll(const Vector3f& direction, float distance) const
{
    dynamic_array<PhysKit::RayHit>& hits = SharedSweepHits();
    // No results of an earlier sweep survive one that cannot run.
    hits.clear();
    if (m_Actor == nullptr || !m_ActorInMainScene)
        return hits;
    // Room for the maximum, since the kit writes straight into the buffer; hits beyond that are
    // not returned.
    hits.resize_uninitialized(kMaxSweepHits);
    const uint32_t count =
        m_Actor->linearSweep(direction, SweepLength(distance), true, hits.data(), kMaxSweepHits);
    // Cut to the number written, so that the unset tail is neither sorted nor seen by the caller.
    hits.resize_uninitialized(count);
    // The sort is stable: hits at the same distance keep the kit's order.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const PhysKit::RayHit& a, const PhysKit::RayHit& b)
                     { return a.distance < b.distance; });
    return hits;
}

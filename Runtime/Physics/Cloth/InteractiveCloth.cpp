/*
 * Builds a kit cloth from a mesh and stored tuning values, and keeps the two in step afterwards.
 * Create does the whole build and then makes the stored attachments; the numeric setters check and
 * store a value and pass it on to a live kit cloth, while a new mesh, a new density or tearing
 * switched on or off goes through Create again. Tearing shows as a kit vertex count above the
 * synced one, so it must be noticed before the base class takes the new vertices and raises the
 * synced count.
 */
#include "Runtime/Physics/Cloth/InteractiveCloth.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Scene/BehaviourManager.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Physics/PhysicsModule.h"

IMPLEMENT_OBJECT_SERIALIZE(Vexel::InteractiveCloth)

namespace Vexel
{
namespace
{
float NotNegative(float value)
{
    if (value < 0.0f)
    {
        ErrorString("value must be greater than or equal to 0");
        return 0.0f;
    }
    return value;
}

// Both limits report an error and clamp rather than reject: -2 becomes 0 and 1.5 becomes 1.
float AtMostOne(float value)
{
    value = NotNegative(value);
    if (value > 1.0f)
    {
        ErrorString("value must be smaller than or equal to 1");
        return 1.0f;
    }
    return value;
}

// The class is checked before the cast, so a reference to a missing object or to something other
// than a collider gives null, which AttachToCollider ignores.
Collider* ResolveCollider(PPtr<Collider> reference)
{
    Object* object = InstanceIDToObject(reference.GetInstanceID());
    return object != nullptr && IsDerivedFromClassID(object->GetClassIDFromFlags(), ClassID::Collider)
               ? static_cast<Collider*>(object)
               : nullptr;
}
} // namespace

InteractiveCloth::InteractiveCloth(MemoryLabel label) : Cloth(label), m_OwnFixedUpdateNode(this) {}

InteractiveCloth::~InteractiveCloth()
{
    // The node is a member of this object, so it has to leave the manager's list before its memory
    // goes away.
    BaseBehaviourManager::RemoveBehaviour(m_OwnFixedUpdateNode);
}

template <class TransferFunction> void InteractiveCloth::Transfer(TransferFunction& transfer)
{
    // The order of these calls is the stored order; moving one changes the data layout.
    Cloth::Transfer(transfer);
    transfer.Transfer(m_Mesh, "m_Mesh", 0);
    transfer.Transfer(m_Friction, "m_Friction", 0);
    transfer.Transfer(m_Density, "m_Density", 0);
    transfer.Transfer(m_Pressure, "m_Pressure", 0);
    transfer.Transfer(m_CollisionResponse, "m_CollisionResponse", 0);
    transfer.Transfer(m_AttachmentTearFactor, "m_AttachmentTearFactor", 0);
    transfer.Transfer(m_AttachmentResponse, "m_AttachmentResponse", 0);
    transfer.Transfer(m_TearFactor, "m_TearFactor", 0);
    transfer.Transfer(m_AttachedColliders, "m_AttachedColliders", 0);
}

void InteractiveCloth::Reset()
{
    Cloth::Reset();
    // These defaults repeat the member initialisers in the header, and the two sets must be kept
    // equal.
    m_Friction = 0.5f;
    m_Density = 1.0f;
    m_Pressure = 0.0f;
    m_CollisionResponse = 0.0f;
    m_TearFactor = 0.0f;
    m_AttachmentTearFactor = 0.5f;
    m_AttachmentResponse = 0.2f;
    m_AttachedColliders.clear();
}

void InteractiveCloth::PostLoad(int32_t mode)
{
    // Applies newly loaded values to a cloth that already exists; without one, the fields simply
    // wait for Create.
    if (m_KitCloth != nullptr)
    {
        if (m_Mesh.GetInstanceID() != m_CreationMesh)
            Create();
        // Each setter is given its own field, which checks the loaded value and hands it to the
        // kit. The tear factor and density may build the cloth again.
        SetFriction(m_Friction);
        SetPressure(m_Pressure);
        SetCollisionResponse(m_CollisionResponse);
        SetAttachmentTearFactor(m_AttachmentTearFactor);
        SetAttachmentResponse(m_AttachmentResponse);
        SetTearFactor(m_TearFactor);
        SetDensity(m_Density);
    }
    Cloth::PostLoad(mode);
}

void InteractiveCloth::Create()
{
    Cleanup();
    // Recorded before the early returns, so it names the last mesh tried, even if no cloth came of
    // it.
    m_CreationMesh = m_Mesh.GetInstanceID();
    if (ResolveMesh(m_Mesh.GetInstanceID()) == nullptr)
        return;
    // A new cloth is whole, so SetPressure may switch pressure on again.
    m_Teared = false;
    const bool tears = m_TearFactor > 0.0f;
    if (!BuildSimulationMesh(true, false, tears ? 2 : 1))
        return;
    PhysKit::ClothDesc desc;
    // The mesh is always cooked tearable: the tear factor may be turned on later.
    FillClothDescriptor(desc, true);
    desc.friction = m_Friction;
    desc.density = m_Density;
    desc.pressure = m_Pressure;
    // The kit's factor is the stored one plus 1, so 0.5 is passed as 1.5. A stored 0 means no
    // tearing and leaves the descriptor's own value.
    if (tears)
        desc.tearFactor = m_TearFactor + 1.0f;
    desc.collisionResponseCoefficient = m_CollisionResponse;
    desc.attachmentTearFactor = m_AttachmentTearFactor + 1.0f;
    desc.attachmentResponseCoefficient = m_AttachmentResponse;
    if (m_Pressure > 0.0f)
        desc.flags |= PhysKit::kClothPressure;
    if (m_CollisionResponse > 0.0f)
        desc.flags |= PhysKit::kClothCollisionTwoWay;
    if (tears)
        desc.flags |= PhysKit::kClothTearable;
    m_KitScene = GetMainScene();
    m_KitCloth = m_KitScene != nullptr ? m_KitScene->createCloth(desc) : nullptr;
    if (m_KitCloth == nullptr)
    {
        // No cloth took over the cooked mesh, so it must be released here or it would leak.
        if (desc.clothMesh != nullptr && GetPhysicsSDK() != nullptr)
            GetPhysicsSDK()->releaseClothMesh(*desc.clothMesh);
        return;
    }
    // Attaching needs the kit cloth, hence only after a successful creation.
    for (const ClothAttachment& attachment : m_AttachedColliders)
        AttachToCollider(ResolveCollider(attachment.m_Collider), attachment.m_Tearable,
                         attachment.m_TwoWayInteraction);
}

void InteractiveCloth::FixedUpdate()
{
    Cloth::FixedUpdate();
    if (m_KitCloth != nullptr)
        CheckTearing();
}

void InteractiveCloth::CheckTearing()
{
    if (m_KitVertexCount <= m_SyncedVertexCount)
        return;
    // m_Teared stays set until the next Create and stops SetPressure from turning pressure back on
    // for a torn cloth.
    m_Teared = true;
    ChangeKitFlags(0, PhysKit::kClothPressure);
}

void InteractiveCloth::UpdateRenderBuffers()
{
    // Must run before the base call, which raises m_SyncedVertexCount to the kit's count; after it
    // the tear could no longer be seen.
    if (m_KitCloth != nullptr)
        CheckTearing();
    Cloth::UpdateRenderBuffers();
}

void InteractiveCloth::AddToManager()
{
    GetFixedBehaviourManager().AddBehaviour(m_OwnFixedUpdateNode, -1);
}

void InteractiveCloth::RemoveFromManager()
{
    BaseBehaviourManager::RemoveBehaviour(m_OwnFixedUpdateNode);
}

void InteractiveCloth::Pause()
{
    Cloth::Pause();
    // The first argument holds the flags to set, the second those to clear. Resume must clear
    // exactly the flags set here.
    ChangeKitFlags(PhysKit::kClothStatic | PhysKit::kClothDisableCollision, 0);
}

void InteractiveCloth::Resume()
{
    Cloth::Resume();
    ChangeKitFlags(0, PhysKit::kClothStatic | PhysKit::kClothDisableCollision);
}

void InteractiveCloth::AttachToCollider(Collider* collider, bool tearable, bool twoWayInteraction)
{
    if (m_KitCloth == nullptr || collider == nullptr)
        return;
    PhysKit::Shape* shape = collider->GetShape();
    // The collider may not have built its shape yet, so it is asked to; if there is still none,
    // nothing is attached.
    if (shape == nullptr)
        shape = collider->CreateIfActiveAndEnabled();
    if (shape == nullptr)
        return;
    const uint32_t flags = (twoWayInteraction ? PhysKit::kClothAttachmentTwoWay : 0u) |
                           (tearable ? PhysKit::kClothAttachmentTearable : 0u);
    m_KitCloth->attachToShape(shape, flags);
    m_WakeRequested = true;
}

void InteractiveCloth::DetachFromCollider(Collider* collider)
{
    if (m_KitCloth == nullptr || collider == nullptr)
        return;
    const GameObject* gameObject = collider->GetGameObjectOrNull();
    // Unlike attaching, this never creates a shape: a collider without one has nothing to detach.
    if (gameObject == nullptr || !gameObject->IsActive() || collider->GetShape() == nullptr)
        return;
    m_KitCloth->detachFromShape(collider->GetShape());
    m_WakeRequested = true;
}

void InteractiveCloth::AddForceAtPosition(const Vector3f& force, const Vector3f& position, float radius,
                                          int32_t mode)
{
    if (m_KitCloth == nullptr)
        return;
    // A paused cloth is not woken, though the force is still passed to the kit.
    if (!IsPaused())
        m_KitCloth->wakeUp(kWakeCounter);
    m_KitCloth->addDirectedForceAtPos(position, force, radius, mode);
}

void InteractiveCloth::SetFriction(float value)
{
    value = AtMostOne(value);
    // The comparison must come before the assignment, or no change would ever be seen. The other
    // setters keep the same order.
    SetWakeRequested(value != m_Friction);
    m_Friction = value;
    if (m_KitCloth != nullptr)
        m_KitCloth->setFriction(value);
}

void InteractiveCloth::SetDensity(float value)
{
    if (value <= 0.0f)
    {
        ErrorString("value must be greater than 0");
        value = 0.0f;
    }
    SetWakeRequested(value != m_Density);
    m_Density = value;
    // Create reads m_Density, so the new value has to be stored first. Comparing with the kit's
    // own density avoids a rebuild when nothing differs.
    if (m_KitCloth != nullptr && m_KitCloth->getDensity() != value)
        Create();
}

void InteractiveCloth::SetPressure(float value)
{
    value = NotNegative(value);
    SetWakeRequested(value != m_Pressure);
    m_Pressure = value;
    SetKitValueAndFlag(value > 0.0f && !m_Teared, &PhysKit::Cloth::setPressure, value,
                       PhysKit::kClothPressure);
}

void InteractiveCloth::SetCollisionResponse(float value)
{
    value = NotNegative(value);
    SetWakeRequested(value != m_CollisionResponse);
    m_CollisionResponse = value;
    SetKitValueAndFlag(value > 0.0f, &PhysKit::Cloth::setCollisionResponseCoefficient, value,
                       PhysKit::kClothCollisionTwoWay);
}

void InteractiveCloth::SetTearFactor(float value)
{
    value = NotNegative(value);
    SetWakeRequested(value != m_TearFactor);
    m_TearFactor = value;
    if (m_KitCloth == nullptr)
        return;
    // The room for torn vertices is fixed at creation, so crossing 0 needs a rebuild. Going from 0
    // to 0.5 builds again with doubled capacity; going from 0.5 to 0.8 only passes 1.8 to the kit.
    const bool tearable = (m_KitCloth->getFlags() & PhysKit::kClothTearable) != 0;
    if (tearable != (value > 0.0f))
        Create();
    else if (value > 0.0f)
        m_KitCloth->setTearFactor(value + 1.0f);
}

void InteractiveCloth::SetAttachmentTearFactor(float value)
{
    value = NotNegative(value);
    SetWakeRequested(value != m_AttachmentTearFactor);
    m_AttachmentTearFactor = value;
    if (m_KitCloth != nullptr && value > 0.0f)
        m_KitCloth->setAttachmentTearFactor(value + 1.0f);
}

void InteractiveCloth::SetAttachmentResponse(float value)
{
    value = AtMostOne(value);
    SetWakeRequested(value != m_AttachmentResponse);
    m_AttachmentResponse = value;
    if (m_KitCloth != nullptr)
        m_KitCloth->setAttachmentResponseCoefficient(value);
}

void InteractiveCloth::SetMesh(PPtr<Mesh> mesh)
{
    // Compared with the mesh last built from, not with m_Mesh.
    if (mesh.GetInstanceID() == m_CreationMesh)
        return;
    m_Mesh = mesh;
    Create();
}
} // namespace Vexel

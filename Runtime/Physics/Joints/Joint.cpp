/*
 * Turns a joint's serialized settings into the kit's descriptor and keeps the resulting kit joint
 * in step with them. A concrete class's Create goes through SetupJointDescriptor, which readies
 * both bodies' actors, drops a kit joint made for other actors and computes frames when none is
 * left; the descriptor is then loaded into the live joint or given to CreateKitJoint. Setters
 * store first and then update, because ApplyFrames and setBreakable work from the members.
 * m_KitJoint is the shared state: null means there is nothing to update or release.
 */
#include "Runtime/Physics/Joints/Joint.h"

#include <cmath>
#include <limits>

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/VectorFunctions.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/Joints/JointTransfer.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Rigidbody.h"

IMPLEMENT_OBJECT_SERIALIZE(Joint)

template <class TransferFunction> void Joint::Transfer(TransferFunction& transfer)
{
    TransferHead(transfer, kHeadAll);
    TransferTail(transfer);
}

// Infinity stands for a joint without a break limit; KitBreakLimit replaces it with kMaxReal on
// the way to the kit.
Joint::Joint(MemoryLabel label)
    : Component(label), m_BreakForce(std::numeric_limits<float>::infinity()),
      m_BreakTorque(std::numeric_limits<float>::infinity())
{
}

Joint::~Joint()
{
    // Catches a kit joint still held at destruction; after Deactivate the pointer is already null
    // and this does nothing.
    ReleaseKitJoint();
}

void Joint::PostLoad(int32_t mode)
{
    Component::PostLoad(mode);
    // An active joint needs no release first: Create loads into a live kit joint or replaces it.
    if (IsGameObjectActive())
        Create();
    else
        ReleaseKitJoint();
}

void Joint::CheckConsistency()
{
    Component::CheckConsistency();
    GameObject* gameObject = GetGameObjectOrNull();
    const Rigidbody* own = gameObject != nullptr ? gameObject->QueryComponent<Rigidbody>() : nullptr;
    // The null test on own matters: without it, a reference whose body cannot be found would
    // compare equal to a missing own body and be erased.
    if (own != nullptr && ConnectedRigidbody() == own)
        m_ConnectedBody = PPtr<Rigidbody>();
}

void Joint::Reset()
{
    Component::Reset();
    GameObject* gameObject = GetGameObjectOrNull();
    AABB bounds;
    // Only the height comes from the bounds; x and z stay 0 even for off-centre bounds. A centre y
    // of 0.5 with an extent y of 0.5 gives the anchor (0, 1, 0).
    if (gameObject != nullptr && GetColliderFittingBounds(*gameObject, bounds))
        m_Anchor = Vector3f(0.0f, bounds.m_Center.y + bounds.m_Extent.y, 0.0f);
    else
        m_Anchor = Vector3f(0.0f, 0.0f, 0.0f);
    m_ConnectedAnchor = Vector3f(0.0f, 0.0f, 0.0f);
    m_AutoConfigureConnectedAnchor = true;
    m_Axis = Vector3f(1.0f, 0.0f, 0.0f);
}

void Joint::Deactivate(int32_t)
{
    ReleaseKitJoint();
}

bool Joint::IsGameObjectActive() const
{
    const GameObject* gameObject = GetGameObjectOrNull();
    return gameObject != nullptr && gameObject->IsActive();
}

void Joint::SetAxis(const Vector3f& axis)
{
    m_Axis = axis;
    ApplyFrames(kFrameAxes);
}

void Joint::SetAnchor(const Vector3f& anchor)
{
    m_Anchor = anchor;
    ApplyFrames(kFrameAnchors);
}

// While auto-configuration is on, the value given here lasts only until
// CalculateConnectedAnchor(true) next runs, which for a live kit joint is within the frame update
// itself.
void Joint::SetConnectedAnchor(const Vector3f& anchor)
{
    m_ConnectedAnchor = anchor;
    ApplyFrames(kFrameAnchors);
}

void Joint::SetAutoConfigureConnectedAnchor(bool autoConfigure)
{
    m_AutoConfigureConnectedAnchor = autoConfigure;
    // Switching on replaces m_ConnectedAnchor during this update if a kit joint is live; switching
    // off keeps the last computed value as the fixed one.
    ApplyFrames(kFrameAll);
}

void Joint::SetConnectedBody(PPtr<Rigidbody> body)
{
    if (!(body == m_ConnectedBody))
        m_ConnectedBody = body;
    // Runs for an unchanged reference too, so a connected body whose game object became active or
    // inactive since the last Create is picked up.
    if (IsGameObjectActive())
        Create();
}

void Joint::SetBreakForce(float force)
{
    m_BreakForce = force;
    if (m_KitJoint != nullptr)
        m_KitJoint->setBreakable(KitBreakLimit(m_BreakForce), KitBreakLimit(m_BreakTorque));
}

void Joint::SetBreakTorque(float torque)
{
    m_BreakTorque = torque;
    if (m_KitJoint != nullptr)
        m_KitJoint->setBreakable(KitBreakLimit(m_BreakForce), KitBreakLimit(m_BreakTorque));
}

void Joint::ReleaseKitJoint()
{
    if (m_KitJoint == nullptr)
        return;
    PhysKit::Scene* scene = GetMainScene();
    // Without a main scene there is nothing to release the joint from, so only the pointer is
    // dropped.
    if (scene != nullptr)
        scene->releaseJoint(*m_KitJoint);
    m_KitJoint = nullptr;
}

// Resolves the reference on each call instead of caching a pointer. An ID of 0, an ID not in the
// map and an object of another class all give null, and the class test has to come before the
// static_cast.
Rigidbody* Joint::ConnectedRigidbody() const
{
    if (m_ConnectedBody.GetInstanceID() == 0)
        return nullptr;
    Object* object = FindObjectInInstanceIDMap(m_ConnectedBody.GetInstanceID());
    return object != nullptr && IsDerivedFromClassID(object->GetClassID(), ClassID::Rigidbody)
               ? static_cast<Rigidbody*>(object)
               : nullptr;
}

Transform* Joint::ActiveConnectedTransform() const
{
    Rigidbody* connected = ConnectedRigidbody();
    GameObject* gameObject = connected != nullptr ? connected->GetGameObjectOrNull() : nullptr;
    return gameObject != nullptr && gameObject->IsActive() ? gameObject->GetTransform() : nullptr;
}

void Joint::GetWorldAnchorAndFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const
{
    axis = m_Axis;
    if (axis.x * axis.x + axis.y * axis.y + axis.z * axis.z < 1e-5f)
        axis = Vector3f(1.0f, 0.0f, 0.0f);
    // The normal is taken perpendicular to both the axis and the anchor: axis (1, 0, 0) with
    // anchor (0, 1, 0) gives (0, 0, 1). All of this happens in local space, before the transform
    // is applied.
    normal = Cross(axis, m_Anchor);
    OrthoNormalize(axis, normal);
    const Transform& own = *GetGameObject().GetTransform();
    anchor = own.TransformPoint(m_Anchor);
    axis = own.TransformDirection(axis);
    normal = own.TransformDirection(normal);
}

// Not a plain query: with autoConfigure it overwrites m_ConnectedAnchor. Without a connected
// transform the stored anchor is a world position, otherwise it is local to the connected body,
// whose game object may be inactive here.
Vector3f Joint::CalculateConnectedAnchor(bool autoConfigure)
{
    Rigidbody* connected = ConnectedRigidbody();
    GameObject* connectedObject = connected != nullptr ? connected->GetGameObjectOrNull() : nullptr;
    const Transform* other = connectedObject != nullptr ? connectedObject->GetTransform() : nullptr;
    if (autoConfigure)
    {
        const Vector3f world = GetGameObject().GetTransform()->TransformPoint(m_Anchor);
        if (other == nullptr)
        {
            m_ConnectedAnchor = world;
            return world;
        }
        m_ConnectedAnchor = other->InverseTransformPoint(world);
        // Mapped back from the stored value, so the result is the same as a later call without
        // autoConfigure would give for unmoved transforms.
        return other->TransformPoint(m_ConnectedAnchor);
    }
    return other != nullptr ? other->TransformPoint(m_ConnectedAnchor) : m_ConnectedAnchor;
}

void Joint::CalculateLocalFrames(PhysKit::JointDesc& desc, int flags)
{
    Vector3f anchor, axis, normal;
    GetWorldAnchorAndFrame(anchor, axis, normal);
    // Computed whatever the flags are, so an update of the axes alone also refreshes an
    // auto-configured m_ConnectedAnchor.
    const Vector3f connected = CalculateConnectedAnchor(m_AutoConfigureConnectedAnchor);
    // Side 0 is the own body and side 1 the connected one.
    const Transform& own = *GetGameObject().GetTransform();
    // Takes out position and rotation but leaves scale in, as the kit's actors are unscaled. With
    // scale 2, no rotation and anchor (0, 1, 0), the result is (0, 2, 0), where
    // InverseTransformPoint would return (0, 1, 0).
    if ((flags & kFrameAnchors) != 0)
        desc.localAnchor[0] = own.InverseTransformDirection(anchor - own.GetPosition());
    if ((flags & kFrameAxes) != 0)
    {
        desc.localAxis[0] = own.InverseTransformDirection(axis);
        desc.localNormal[0] = own.InverseTransformDirection(normal);
    }
    // A connected body whose game object is inactive has no actor on side 1: the world
    // holds the point it is at.
    const Transform* other = ActiveConnectedTransform();
    if (other != nullptr)
    {
        if ((flags & kFrameAnchors) != 0)
            desc.localAnchor[1] = other->InverseTransformDirection(connected - other->GetPosition());
        if ((flags & kFrameAxes) != 0)
        {
            desc.localAxis[1] = other->InverseTransformDirection(axis);
            desc.localNormal[1] = other->InverseTransformDirection(normal);
        }
        return;
    }
    if ((flags & kFrameAnchors) != 0)
        desc.localAnchor[1] = connected;
    if ((flags & kFrameAxes) != 0)
    {
        desc.localAxis[1] = axis;
        desc.localNormal[1] = normal;
    }
}

bool Joint::SetupJointDescriptor(PhysKit::JointDesc& desc, int ownIndex)
{
    desc.maxForce = KitBreakLimit(m_BreakForce);
    desc.maxTorque = KitBreakLimit(m_BreakTorque);
    // Converted to Object* before it becomes an untyped pointer, so a reader must cast it back to
    // Object* and not to a joint class.
    desc.userData = static_cast<Object*>(this);
    desc.jointFlags = m_EnableCollision ? (desc.jointFlags | PhysKit::kJointCollisionEnabled)
                                        : (desc.jointFlags & ~PhysKit::kJointCollisionEnabled);

    // The dependency table puts a Rigidbody beside every joint, but hand-edited data or the
    // order of removals can leave one without: no kit joint then, and the next Create tries
    // again.
    Rigidbody* own = GetGameObject().QueryComponent<Rigidbody>();
    if (own == nullptr)
    {
        ErrorStringObject("A joint needs a Rigidbody on its game object; none is present, so the joint does "
                          "nothing.",
                          GetInstanceID());
        ReleaseKitJoint();
        return false;
    }
    // The actor has to exist and stand at the transform's pose before it is compared and put in
    // the descriptor.
    own->Create(true);
    own->SetActorPoseFromTransform();
    // Must be read before the next line overwrites the descriptor's actor.
    const bool ownChanged = desc.actor[ownIndex] != own->GetActor();
    desc.actor[ownIndex] = own->GetActor();

    PhysKit::Actor* other = nullptr;
    Rigidbody* connected = ConnectedRigidbody();
    GameObject* connectedObject = connected != nullptr ? connected->GetGameObjectOrNull() : nullptr;
    if (connectedObject != nullptr && connectedObject->IsActive())
    {
        connected->Create(true);
        connected->SetActorPoseFromTransform();
        other = connected->GetActor();
    }
    // A null other means side 1 is the world. Gaining, losing or exchanging the connected actor
    // therefore all release the kit joint, since a reload is only used for an unchanged pair.
    if (desc.actor[1 - ownIndex] != other)
    {
        desc.actor[1 - ownIndex] = other;
        ReleaseKitJoint();
    }
    else if (ownChanged)
    {
        ReleaseKitJoint();
    }
    // A kit joint that survived keeps the frames already in its descriptor. Recomputing the axes
    // here would take the bodies' present relative rotation as the new reference.
    if (m_KitJoint == nullptr)
        CalculateLocalFrames(desc, kFrameAll);
    return true;
}

PhysKit::Joint* Joint::CreateKitJoint(const PhysKit::JointDesc& desc)
{
    PhysKit::Scene* scene = GetMainScene();
    return scene != nullptr ? scene->createJoint(desc) : nullptr;
}

// The overloads are chosen by descriptor type, which lets the templates in the class serve every
// kind. A kit joint of another kind leaves the descriptor as it was.
void Joint::SaveKitDescriptor(PhysKit::Joint& joint, PhysKit::RevoluteJointDesc& desc)
{
    if (PhysKit::RevoluteJoint* revolute = joint.isRevoluteJoint())
        revolute->saveToDesc(desc);
}

void Joint::SaveKitDescriptor(PhysKit::Joint& joint, PhysKit::DistanceJointDesc& desc)
{
    if (PhysKit::DistanceJoint* distance = joint.isDistanceJoint())
        distance->saveToDesc(desc);
}

void Joint::SaveKitDescriptor(PhysKit::Joint& joint, PhysKit::D6JointDesc& desc)
{
    if (PhysKit::D6Joint* d6 = joint.isD6Joint())
        d6->saveToDesc(desc);
}

// A kit joint of another kind is left unchanged, without an error.
void Joint::LoadKitDescriptor(PhysKit::Joint& joint, const PhysKit::RevoluteJointDesc& desc)
{
    if (PhysKit::RevoluteJoint* revolute = joint.isRevoluteJoint())
        revolute->loadFromDesc(desc);
}

void Joint::LoadKitDescriptor(PhysKit::Joint& joint, const PhysKit::DistanceJointDesc& desc)
{
    if (PhysKit::DistanceJoint* distance = joint.isDistanceJoint())
        distance->loadFromDesc(desc);
}

void Joint::LoadKitDescriptor(PhysKit::Joint& joint, const PhysKit::D6JointDesc& desc)
{
    if (PhysKit::D6Joint* d6 = joint.isD6Joint())
        d6->loadFromDesc(desc);
}

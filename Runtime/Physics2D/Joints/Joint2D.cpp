/*
 * Manages the lifetime of the single Box2D joint behind a component. Each rebuild runs through
 * RecreateJoint: DestroyJoint removes the old joint, the derived CreateJoint fills a definition,
 * and CreateWorldJoint checks it, makes the joint and records it in m_Joint together with its
 * world in m_JointWorld. That world is compared with the current one before a joint is destroyed,
 * since a pointer into a vanished world must not be used. AnchoredJoint2D adds two anchors,
 * cleaned on load and in the setters, and scaled when a definition is built.
 */
#include "Runtime/Physics2D/Joints/Joint2D.h"

#include <cmath>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
// Goes up once per joint made in CreateWorldJoint and is not lowered on destruction, so compare
// two readings rather than take it as the number of live joints.
uint32_t g_CreatedJoints = 0;

bool IsActiveJointObject(const GameObject* gameObject)
{
    return gameObject != nullptr && gameObject->IsActive();
}

Vector2f JointPlanarScale(const Transform* transform)
{
    if (transform == nullptr)
        return Vector2f(1.0f, 1.0f);
    // A root's world scale is its local scale: no matrices needed.
    const Vector3f scale =
        transform->GetParent() == nullptr ? transform->GetLocalScale() : transform->GetWorldScale();
    return Vector2f(scale.x, scale.y);
}
} // namespace

// Beyond Box2D's working range counts as not finite.
Vector2f FiniteOrZero(const Vector2f& value)
{
    // The vector is dropped as a whole: (NaN, 3) becomes (0, 0), not (0, 3).
    if (!IsWithinBox2DRange(b2Vec2(value.x, value.y)))
        return Vector2f(0.0f, 0.0f);
    return value;
}

Joint2D::Joint2D(MemoryLabel label) : Behaviour(label) {}

uint32_t Joint2D::GetCreatedJointCount()
{
    return g_CreatedJoints;
}

Joint2D::~Joint2D()
{
    // A live joint goes with its component while its world exists; a world that is gone
    // took its joints with it.
    b2World* world = GetPhysics2DWorld();
    // The world must be the one that made the joint: after a world has been replaced, m_Joint
    // points to memory the new world does not own.
    if (m_Joint != nullptr && world != nullptr && world == m_JointWorld && !world->IsLocked())
        world->DestroyJoint(m_Joint);
    m_Joint = nullptr;
}

IMPLEMENT_OBJECT_SERIALIZE(Joint2D)

template <class TransferFunction> void Joint2D::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    TRANSFER(m_CollideConnected);
    // The bool leaves the stream off its alignment, so it is padded before the reference. The
    // order of these calls is the stored layout.
    transfer.Align();
    TRANSFER(m_ConnectedRigidBody);
}

void Joint2D::Reset()
{
    Behaviour::Reset();
    // The joint goes before the fields it was built from change. Nothing is rebuilt here; PostLoad
    // or a later activation does that.
    DestroyJoint(false);
    m_ConnectedRigidBody = PPtr<Rigidbody2D>();
    m_CollideConnected = false;
}

void Joint2D::PostLoad(int32_t mode)
{
    Behaviour::PostLoad(mode);
    // A component added at run time joined its managers before its reset dropped the joint:
    // it is made again here rather than never.
    if (mode == 0 || (m_Joint == nullptr && IsAddedToManager()))
        RecreateJoint();
}

void Joint2D::Deactivate(int32_t operation)
{
    // Passing false makes the hinge and slider forget their reference angle, so the next
    // activation measures it afresh.
    DestroyJoint(false);
    Behaviour::Deactivate(operation);
}

void Joint2D::AddToManager()
{
    RecreateJoint();
}

void Joint2D::RemoveFromManager()
{
    DestroyJoint(false);
}

void Joint2D::RecreateJoint()
{
    // Runs even if the component is inactive or disabled, which then ends up without a joint. The
    // true argument lets derived classes save state for the CreateJoint that follows.
    DestroyJoint(true);
    if (IsCreatable())
        CreateJoint();
}

// The flag is unused at this level. An override that needs it must read the live joint before
// calling this, because m_Joint is gone afterwards.
void Joint2D::DestroyJoint(bool)
{
    if (m_Joint == nullptr)
        return;
    b2World* world = GetPhysics2DWorld();
    if (world == nullptr || world != m_JointWorld)
    {
        // The world went with its joints.
        m_Joint = nullptr;
        return;
    }
    // Box2D forbids destroying joints while its world is locked. The pointer is kept, so a later
    // call can still destroy the joint.
    if (world->IsLocked())
    {
        ErrorStringObject("A 2D joint cannot be destroyed during a physics step.", GetInstanceID());
        return;
    }
    world->DestroyJoint(m_Joint);
    m_Joint = nullptr;
}

bool Joint2D::IsGameObjectActive() const
{
    return IsActiveJointObject(GetGameObjectOrNull());
}

b2Body* Joint2D::GetBodyA()
{
    GameObject* gameObject = GetGameObjectOrNull();
    if (gameObject == nullptr)
        return nullptr;
    auto* body = static_cast<Rigidbody2D*>(gameObject->QueryComponentExactClassID(ClassID::Rigidbody2D));
    if (body == nullptr)
        return nullptr;
    // The joint may be built before the Rigidbody2D has made its body, so the body is requested
    // here. The result can still be null, and callers check for that.
    if (body->GetBody() == nullptr)
        body->CreateBody();
    return body->GetBody();
}

Rigidbody2D* Joint2D::GetConnectedBody() const
{
    if (m_ConnectedRigidBody.GetInstanceID() == 0)
        return nullptr;
    // Looked up by ID at each call instead of caching a pointer, so a connected body that no
    // longer exists comes back as null.
    Object* object = InstanceIDToObject(m_ConnectedRigidBody.GetInstanceID());
    return object != nullptr && object->GetClassID() == ClassID::Rigidbody2D
               ? static_cast<Rigidbody2D*>(object)
               : nullptr;
}

b2Body* Joint2D::GetBodyB()
{
    Rigidbody2D* connected = GetConnectedBody();
    // A reference whose object is gone also lands here and would pin the joint to the ground.
    // CreateJoint therefore has to ask IsConnectedBodyReady first, which tells "none set" from
    // "set but missing".
    if (connected == nullptr)
        return GetPhysics2DGroundBody();
    if (connected->GetBody() == nullptr)
        connected->CreateBody();
    return connected->GetBody();
}

bool Joint2D::IsConnectedBodyReady() const
{
    if (m_ConnectedRigidBody.GetInstanceID() == 0)
        return true;
    const Rigidbody2D* connected = GetConnectedBody();
    return connected != nullptr && IsActiveJointObject(connected->GetGameObjectOrNull());
}

void Joint2D::SetConnectedBody(Rigidbody2D* body)
{
    m_ConnectedRigidBody = PPtr<Rigidbody2D>(body != nullptr ? body->GetInstanceID() : 0);
    RecreateJoint();
}

void Joint2D::SetCollideConnected(bool collide)
{
    m_CollideConnected = collide;
    // Box2D takes this flag from the definition and has no setter for it on a live joint.
    RecreateJoint();
}

Vector2f Joint2D::GetScaleA() const
{
    const GameObject* gameObject = GetGameObjectOrNull();
    return JointPlanarScale(gameObject != nullptr ? gameObject->GetTransform() : nullptr);
}

Vector2f Joint2D::GetScaleB() const
{
    const Rigidbody2D* connected = GetConnectedBody();
    const GameObject* gameObject = connected != nullptr ? connected->GetGameObjectOrNull() : nullptr;
    return JointPlanarScale(gameObject != nullptr ? gameObject->GetTransform() : nullptr);
}

void Joint2D::CreateWorldJoint(b2JointDef& def)
{
    CreateWorldJoint(def, GetBodyA(), GetBodyB());
}

void Joint2D::CreateWorldJoint(b2JointDef& def, b2Body* bodyA, b2Body* bodyB)
{
    GameObject* gameObject = GetGameObjectOrNull();
    b2World* world = GetPhysics2DWorld();
    if (!IsActiveJointObject(gameObject) || world == nullptr)
        return;
    if (world->IsLocked())
    {
        ErrorStringObject("A 2D joint cannot be created during a physics step.", GetInstanceID());
        return;
    }
    // A body that could not be made leaves the component without a joint and without a message.
    if (bodyA == nullptr || bodyB == nullptr)
        return;
    // Reached when the connected body is the component's own Rigidbody2D. Box2D asserts that a
    // joint's two bodies differ.
    if (bodyA == bodyB)
    {
        WarningStringObject(
            Format("Cannot create 2D joint on '%s' as it connects to itself.\n", gameObject->GetName()),
            GetInstanceID());
        return;
    }
    def.bodyA = bodyA;
    def.bodyB = bodyB;
    def.collideConnected = m_CollideConnected;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    // Overwrites m_Joint, so any earlier joint must already be destroyed, as RecreateJoint does;
    // otherwise it would stay in the world with no owner.
    m_Joint = world->CreateJoint(&def);
    m_JointWorld = world;
    ++g_CreatedJoints;
}

IMPLEMENT_OBJECT_SERIALIZE(AnchoredJoint2D)

template <class TransferFunction> void AnchoredJoint2D::Transfer(TransferFunction& transfer)
{
    Joint2D::Transfer(transfer);
    TRANSFER(m_Anchor);
    TRANSFER(m_ConnectedAnchor);
}

void AnchoredJoint2D::Reset()
{
    Joint2D::Reset();
    m_Anchor = Vector2f(0.0f, 0.0f);
    m_ConnectedAnchor = Vector2f(0.0f, 0.0f);
}

void AnchoredJoint2D::CheckConsistency()
{
    // Loaded values bypass the setters, so the same cleaning is applied to them here.
    Joint2D::CheckConsistency();
    m_Anchor = FiniteOrZero(m_Anchor);
    m_ConnectedAnchor = FiniteOrZero(m_ConnectedAnchor);
}

void AnchoredJoint2D::SetAnchor(const Vector2f& anchor)
{
    m_Anchor = FiniteOrZero(anchor);
    // Without a live joint the stored value simply waits for the next CreateJoint.
    if (m_Joint != nullptr)
        RecreateJoint();
}

void AnchoredJoint2D::SetConnectedAnchor(const Vector2f& anchor)
{
    m_ConnectedAnchor = FiniteOrZero(anchor);
    if (m_Joint != nullptr)
        RecreateJoint();
}

b2Vec2 AnchoredJoint2D::GetLocalAnchorA() const
{
    const Vector2f scale = GetScaleA();
    // Box2D bodies have no scale, so it is folded into the anchor: anchor (0.5, 1) at scale (2, 3)
    // becomes (1, 3). The scale is read at creation, so a later change needs a rebuild to show.
    return b2Vec2(m_Anchor.x * scale.x, m_Anchor.y * scale.y);
}

b2Vec2 AnchoredJoint2D::GetLocalAnchorB() const
{
    const Vector2f scale = GetScaleB();
    return b2Vec2(m_ConnectedAnchor.x * scale.x, m_ConnectedAnchor.y * scale.y);
}

Vector2f AnchoredJoint2D::GetReactionForce(float timeStep) const
{
    if (m_Joint == nullptr || !IsUsableStep(timeStep))
        return Vector2f(0.0f, 0.0f);
    // Box2D multiplies the impulse of the last step by the inverse step: at 0.02 s the factor is
    // 50, so an impulse of 2 reads as a force of 100.
    const b2Vec2 force = m_Joint->GetReactionForce(1.0f / timeStep);
    return Vector2f(force.x, force.y);
}

float AnchoredJoint2D::GetReactionTorque(float timeStep) const
{
    if (m_Joint == nullptr || !IsUsableStep(timeStep))
        return 0.0f;
    return m_Joint->GetReactionTorque(1.0f / timeStep);
}

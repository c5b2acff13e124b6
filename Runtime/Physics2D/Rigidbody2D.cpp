/*
 * Keeps one Box2D body in step with the component's stored settings, its game object's transform
 * and its colliders and joints. CreateBody builds the body from the fields and DestroyBody hands
 * its colliders and joints back before it goes; in between, setters store a value and pass it on
 * to the body if there is one. Whatever changes the mass settings ends in ComputeMassData, because
 * the fixtures carry no density of their own. MovePosition and MoveRotation borrow the body's
 * velocity until the matching Finish method restores it, and OnTransformChanged carries outside
 * transform edits into the body.
 */
#include "Runtime/Physics2D/Rigidbody2D.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DPendingCalls.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
constexpr float kRadiansToDegrees = 57.29578f;
// The bound shared by the setters and CheckConsistency, so a loaded value and a scripted one obey
// the same range.
constexpr float kLimit = 1000000.0f;

float ZAngle(const Quaternionf& rotation)
{
    // In radians, as Box2D takes its angles; callers that need degrees convert.
    return QuaternionToEuler(rotation).z;
}

Quaternionf ZRotation(float radians)
{
    return EulerToQuaternion(Vector3f(0.0f, 0.0f, radians));
}

// The density a fixture weighs with: the colliders' fixtures carry density 0 in Box2D (so it
// never computes mass data of its own) and weigh 1; sensors weigh nothing.
float MassDensity(b2Fixture* fixture)
{
    if (fixture->IsSensor())
        return 0.0f;
    // A fixture without an owning collider weighs with the density it was given in Box2D.
    return GetFixtureOwner(fixture) != nullptr ? 1.0f : fixture->GetDensity();
}

const char* BodyName(const Rigidbody2D& body)
{
    const GameObject* gameObject = body.GetGameObjectOrNull();
    return gameObject != nullptr ? gameObject->GetName() : "";
}

// A value Box2D cannot take is logged and not applied. Values the setters clamp need only be
// numbers (an infinity clamps); the others must lie within Box2D's working range.
bool Accept(const Rigidbody2D& body, const char* what, float value, bool clamped)
{
    // An infinite mass passes as a clamped value and ends at the limit, while an infinite velocity
    // is refused, since SetVelocity does not clamp.
    if (clamped ? !std::isnan(value) : IsWithinBox2DRange(value))
        return true;
    ErrorStringObject(Format("Rigidbody2D on '%s': %s %g is not applied: it is not finite or lies beyond 2D "
                             "physics' range of 1e18.",
                             BodyName(body), what, static_cast<double>(value)),
                      body.GetInstanceID());
    return false;
}

bool Accept(const Rigidbody2D& body, const char* what, const Vector2f& value, bool clamped)
{
    // The second component is tested only if the first passes, so one bad vector logs one error.
    return Accept(body, what, value.x, clamped) && Accept(body, what, value.y, clamped);
}

void WakeWhenNonZero(b2Body* body, bool nonZero)
{
    // Never puts a body to sleep: a zero value just leaves its state as it is.
    if (nonZero)
        body->SetAwake(true);
}

// Collected before any call: the calls change the body's joint list.
void CollectJoints(b2Body* body, dynamic_array<Joint2D*>& joints)
{
    for (b2JointEdge* edge = body->GetJointList(); edge != nullptr; edge = edge->next)
    {
        if (Joint2D* joint = GetJointOwner(edge->joint))
            joints.push_back(joint);
    }
}

void RecreateAttachedJoints(b2Body* body)
{
    dynamic_array<Joint2D*> joints(kMemTempAlloc);
    CollectJoints(body, joints);
    // Runs on the collected copy, because recreating a joint takes it out of the list that the
    // edges belong to.
    for (Joint2D* joint : joints)
        RecreateJoint(*joint);
}

// Box2D freezes a spring's stiffness at the masses it was made with.
void NotifyJointsOfMass(b2Body* body)
{
    // Walks the live list, so OnJointBodyMassChanged must not destroy or recreate the joint:
    // edge->next is read after the call.
    for (b2JointEdge* edge = body->GetJointList(); edge != nullptr; edge = edge->next)
    {
        if (Joint2D* joint = GetJointOwner(edge->joint))
            OnJointBodyMassChanged(*joint);
    }
}
} // namespace

Rigidbody2D::Rigidbody2D(MemoryLabel label) : Component(label)
{
    // The list nodes lead back to their body through owner, so it has to be set before either node
    // is linked.
    m_InterpolationNode.owner = this;
    m_DepthNode.owner = this;
}

Rigidbody2D::~Rigidbody2D()
{
    // A body still alive while the world exists goes the whole way out (colliders, joints,
    // lists); after the world is gone only the lists are left.
    if (m_Body != nullptr && GetPhysics2DWorld() != nullptr)
        DestroyBody();
    m_Body = nullptr;
    BodyList2D::Unlink(m_DepthNode);
    BodyList2D::Unlink(m_InterpolationNode);
}

IMPLEMENT_OBJECT_SERIALIZE(Rigidbody2D)

template <class TransferFunction> void Rigidbody2D::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    TRANSFER(m_Mass);
    TRANSFER(m_LinearDrag);
    TRANSFER(m_AngularDrag);
    TRANSFER(m_GravityScale);
    TRANSFER(m_FixedAngle);
    TRANSFER(m_IsKinematic);
    TRANSFER(m_Interpolate);
    TRANSFER(m_SleepingMode);
    TRANSFER(m_CollisionDetection);
    transfer.Align();
}

void Rigidbody2D::Reset()
{
    // These defaults match the fallbacks in CheckConsistency. Only the fields change here, and a
    // body that already exists keeps its values until a setter or PostLoad passes them on.
    Component::Reset();
    m_Mass = 1.0f;
    m_LinearDrag = 0.0f;
    m_AngularDrag = 0.05f;
    m_GravityScale = 1.0f;
    m_FixedAngle = false;
    m_IsKinematic = false;
    m_Interpolate = kBodyInterpolationNone;
    m_SleepingMode = kBodyStartAwake;
    m_CollisionDetection = kBodyDiscrete;
}

void Rigidbody2D::CheckConsistency()
{
    Component::CheckConsistency();
    // A stored value that is not a number takes its default: Box2D ends the process on a body
    // made with a NaN damping.
    const auto repair = [](float value, float low, float high, float fallback)
    { return std::isnan(value) ? fallback : std::clamp(value, low, high); };
    // A mass of 0 becomes 0.0001, an infinite one 1000000 and a NaN 1. The lower bound stays above
    // zero because a dynamic body needs a positive mass.
    m_Mass = repair(m_Mass, 0.0001f, kLimit, 1.0f);
    m_LinearDrag = repair(m_LinearDrag, 0.0f, kLimit, 0.0f);
    m_AngularDrag = repair(m_AngularDrag, 0.0f, kLimit, 0.05f);
    m_GravityScale = repair(m_GravityScale, -kLimit, kLimit, 1.0f);
    // The modes are plain numbers when loaded, so anything past the last known value falls back to
    // the default.
    if (m_Interpolate > kBodyExtrapolate)
        m_Interpolate = kBodyInterpolationNone;
    if (m_SleepingMode > kBodyStartAsleep)
        m_SleepingMode = kBodyStartAwake;
    if (m_CollisionDetection > kBodyContinuous)
        m_CollisionDetection = kBodyDiscrete;
}

void Rigidbody2D::PostLoad(int32_t mode)
{
    Component::PostLoad(mode);
    GameObject* gameObject = GetGameObjectOrNull();
    // CreateBody reads the fields directly, so a body made here already has the loaded settings.
    if (gameObject != nullptr && gameObject->IsActive() && m_Body == nullptr)
        CreateBody();
    constexpr int32_t kReadFromFile = 1;
    constexpr int32_t kCloned = 4;
    // The colliders under a clone may have been built before this body existed, so they are built
    // again to find it.
    if ((mode & kCloned) != 0)
        ReattachColliders();
    // With neither flag set the body may be older than the new field values, so each one goes
    // through its setter, which also clamps it and updates the mass.
    if ((mode & (kReadFromFile | kCloned)) == 0)
    {
        SetMass(m_Mass);
        SetDrag(m_LinearDrag);
        SetAngularDrag(m_AngularDrag);
        SetGravityScale(m_GravityScale);
        SetIsKinematic(m_IsKinematic);
        if (m_Body != nullptr)
        {
            // SetFixedRotation makes Box2D recompute the mass from the fixtures, whose density is
            // 0, so ComputeMassData has to come after it.
            m_Body->SetFixedRotation(m_FixedAngle);
            ComputeMassData();
            m_Body->SetBullet(m_CollisionDetection == kBodyContinuous);
        }
        m_HasPreviousPose = 0;
        SetSleepMode(m_SleepingMode);
    }
}

void Rigidbody2D::Deactivate(int32_t operation)
{
    DestroyBody();
    Component::Deactivate(operation);
}

void Rigidbody2D::CreateBody()
{
    b2World* world = GetPhysics2DWorld();
    // Calling this again is harmless: an existing body is kept, and without a world nothing is
    // made.
    if (m_Body != nullptr || world == nullptr)
        return;
    b2BodyDef def;
    def.type = m_IsKinematic ? b2_kinematicBody : b2_dynamicBody;
    GameObject* gameObject = GetGameObjectOrNull();
    if (gameObject != nullptr && gameObject->IsActive() && gameObject->GetTransform() != nullptr)
    {
        const Transform& transform = *gameObject->GetTransform();
        const Vector3f position = transform.GetPosition();
        const float angle = ZAngle(transform.GetRotation());
        // Box2D ends the process on a body made anywhere else: such a body starts at the origin,
        // as one whose pose a step made invalid goes back there.
        if (IsWithinBox2DRange(b2Vec2(position.x, position.y)) && std::isfinite(angle))
        {
            def.position.Set(position.x, position.y);
            def.angle = angle;
        }
        else
            ErrorStringObject(
                Format("Rigidbody2D on '%s': the transform's position or rotation is not finite or "
                       "lies beyond 2D physics' range of 1e18; the body starts at the origin.",
                       BodyName(*this)),
                GetInstanceID());
    }
    def.linearDamping = m_LinearDrag;
    def.angularDamping = m_AngularDrag;
    def.allowSleep = m_SleepingMode != kBodyNeverSleep;
    def.awake = m_SleepingMode != kBodyStartAsleep;
    def.fixedRotation = m_FixedAngle;
    def.bullet = m_CollisionDetection == kBodyContinuous;
    def.gravityScale = m_GravityScale;
    SetBodyOwner(def, this);
    m_Body = world->CreateBody(&def);
    // There are no fixtures yet, so this gives the body m_Mass, an inertia of 1 (none with a fixed
    // angle) and its centre at the origin.
    ComputeMassData();
    m_HasPreviousPose = 0;
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->AddRigidbody(*this);
}

void Rigidbody2D::DestroyBody()
{
    if (m_Body == nullptr)
        return;
    b2World* world = GetPhysics2DWorld();
    Physics2DManager* manager = GetPhysics2DManager();
    if (world == nullptr || manager == nullptr)
    {
        // The world took its bodies with it: only the pointer and the list links are left.
        m_Body = nullptr;
        BodyList2D::Unlink(m_DepthNode);
        BodyList2D::Unlink(m_InterpolationNode);
        return;
    }
    // A collider with several fixtures is rebuilt once: each rebuild replaces all of them.
    dynamic_array<Collider2D*> colliders(kMemTempAlloc);
    // The fixtures are gathered before any rebuild, because a rebuild removes them from the list
    // being walked.
    for (b2Fixture* fixture = m_Body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
    {
        Collider2D* collider = GetFixtureOwner(fixture);
        if (collider != nullptr && std::find(colliders.begin(), colliders.end(), collider) == colliders.end())
            colliders.push_back(collider);
    }
    const GameObject* gameObject = GetGameObjectOrNull();
    const bool active = gameObject != nullptr && gameObject->IsActive();
    for (Collider2D* collider : colliders)
    {
        // Passing this as the ignored body keeps the colliders from attaching to the body that is
        // about to go. On an inactive object they only lose their shapes.
        if (active)
            collider->RecreateShapes(false, this);
        else
            collider->DestroyShapes(false);
    }
    manager->RemoveRigidbodyContacts(*this);
    dynamic_array<Joint2D*> joints(kMemTempAlloc);
    CollectJoints(m_Body, joints);
    // Box2D deletes any joint still attached to a body it destroys, so the Joint2D owners have to
    // let go first.
    for (Joint2D* joint : joints)
        DestroyJoint(*joint, false);
    world->DestroyBody(m_Body);
    m_Body = nullptr;
    // Comes after m_Body is cleared, so the manager sees this component without a body.
    manager->RemoveRigidbody(*this);
}

void Rigidbody2D::ReattachColliders()
{
    GameObject* gameObject = GetGameObjectOrNull();
    if (gameObject == nullptr || gameObject->GetTransform() == nullptr)
        return;
    // Collected first: each rebuild may reach transforms' messages.
    dynamic_array<Collider2D*> colliders(kMemTempAlloc);
    dynamic_array<const Transform*> pending(kMemTempAlloc);
    pending.push_back(gameObject->GetTransform());
    // A depth-first walk with its own stack over this object and all its descendants. It does not
    // stop at a child with its own Rigidbody2D, so that child's colliders are rebuilt too.
    while (!pending.empty())
    {
        const Transform* transform = pending.back();
        pending.pop_back();
        if (const GameObject* owner = transform->GetGameObjectOrNull())
        {
            for (int32_t i = 0; i < owner->GetComponentCount(); ++i)
            {
                Component* component = owner->GetComponentPtrAtIndex(i);
                if (component != nullptr &&
                    IsDerivedFromClassID(component->GetClassID(), ClassID::Collider2D))
                    colliders.push_back(static_cast<Collider2D*>(component));
            }
        }
        for (int32_t i = 0; i < transform->GetChildrenCount(); ++i)
            pending.push_back(transform->GetChild(i));
    }
    for (Collider2D* collider : colliders)
    {
        // Disabled colliders and those on inactive objects are passed over, as they should have no
        // shapes.
        if (collider->GetEnabled() && collider->GetGameObject().IsActive())
            collider->RecreateShapes(false, nullptr);
    }
}

bool Rigidbody2D::IsBodyActive() const
{
    return m_Body != nullptr && IsBodyEnabled(m_Body);
}

bool Rigidbody2D::IsSleeping() const
{
    return m_Body != nullptr && !m_Body->IsAwake();
}

// Sets mass, centre and inertia from the fixtures' shapes and the stored settings. Must run after
// anything that makes Box2D recompute the mass itself. For example, two unit squares centred at
// (0, 0) and (2, 0) weigh 1 each, with centroid (1, 0) and inertia 2 * 1/6 + 2 * 1 = 2.333. With
// m_Mass 4 that scales to 2.333 * 4 / 2 = 4.667, and Box2D is given 4.667 + 4 * 1 = 8.667.
void Rigidbody2D::ComputeMassData()
{
    if (m_Body == nullptr)
        return;
    b2MassData data{};
    if (m_Body->GetType() != b2_dynamicBody)
    {
        m_Body->SetMassData(&data);
        NotifyJointsOfMass(m_Body);
        return;
    }
    // The centroid first, then each shape's inertia carried to it: summing about the body
    // origin and shifting back would lose a small shape's inertia far from the origin.
    float shapeMass = 0.0f;
    b2Vec2 weighted(0.0f, 0.0f);
    for (b2Fixture* fixture = m_Body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
    {
        float mass = 0.0f;
        b2Vec2 center;
        float inertia = 0.0f;
        const float density = MassDensity(fixture);
        if (density != 0.0f && ComputeShapeMass2D(*fixture->GetShape(), density, mass, center, inertia))
        {
            shapeMass += mass;
            weighted += mass * center;
        }
    }
    b2Vec2 centroid(0.0f, 0.0f);
    float inertia = 0.0f;
    if (shapeMass > 0.0f && std::isfinite(shapeMass))
    {
        centroid = (1.0f / shapeMass) * weighted;
        for (b2Fixture* fixture = m_Body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
        {
            float mass = 0.0f;
            b2Vec2 center;
            float own = 0.0f;
            const float density = MassDensity(fixture);
            // The parallel axis rule: a shape's own inertia plus its mass times the squared
            // distance from its centre to the common centroid.
            if (density != 0.0f && ComputeShapeMass2D(*fixture->GetShape(), density, mass, center, own))
                inertia += own + mass * b2DistanceSquared(center, centroid);
        }
    }
    else
    {
        // Without a usable shape the body counts as a unit mass at its origin. The inertia stays
        // 0, so the fallback of 1 applies below.
        shapeMass = 1.0f;
        centroid.SetZero();
    }
    if (!IsWithinBox2DRange(centroid))
        centroid.SetZero();
    // The shapes only decide how the mass is spread; the total is the m_Mass setting.
    data.mass = m_Mass;
    if (m_FixedAngle)
    {
        data.center = centroid;
        // An inertia of 0 tells Box2D that the body cannot turn.
        data.I = 0.0f;
    }
    else
    {
        float bodyInertia = 1.0f;
        if (inertia > 0.0f)
        {
            // A value from SetInertia is used as it is. The computed one was summed with shapes of
            // density 1 and is scaled to m_Mass.
            bodyInertia = m_HasInertia ? m_Inertia : inertia * m_Mass / shapeMass;
            if (m_HasCenterOfMass)
                centroid = b2Vec2(m_CenterOfMass.x, m_CenterOfMass.y);
        }
        // An inertia that is not a positive number would break the solver's inverse.
        if (!(bodyInertia > 0.0f) || !std::isfinite(bodyInertia))
            bodyInertia = 1.0f;
        data.center = centroid;
        // Box2D takes the inertia about the body origin and subtracts the shift again, ending
        // the process unless something positive is left: far from the origin the inertia
        // about the centre becomes the least a float can carry there, and a shift no float
        // holds leaves the body unable to turn.
        const float shift = data.mass * b2Dot(centroid, centroid);
        data.I = bodyInertia + shift;
        // With mass 1 and the centre at (10000, 0), shift is 1e8, where floats lie 8 apart: 1e8 +
        // 1 rounds back to 1e8 and leaves 0. One step up gives 100000008, which leaves 8. The
        // count limits the search.
        for (int32_t i = 0; i < 64 && std::isfinite(data.I) && !(data.I - shift > 0.0f); ++i)
            data.I = std::nextafter(data.I, INFINITY);
        if (!std::isfinite(data.I) || !(data.I - shift > 0.0f))
            data.I = 0.0f;
    }
    // SetMassData moves the centre and carries the velocity as Box2D does itself.
    m_Body->SetMassData(&data);
    // Comes after SetMassData so that the joints see the new masses.
    NotifyJointsOfMass(m_Body);
}

void Rigidbody2D::SetMass(float mass)
{
    if (!Accept(*this, "mass", mass, true))
        return;
    // The clamp keeps the mass positive: SetMass(0) stores 0.0001.
    m_Mass = std::clamp(mass, 0.0001f, kLimit);
    ComputeMassData();
}

void Rigidbody2D::SetDrag(float drag)
{
    if (!Accept(*this, "drag", drag, true))
        return;
    m_LinearDrag = std::clamp(drag, 0.0f, kLimit);
    // During a pending MovePosition the body's damping is held at 0. Only the field changes then,
    // and FinishMovePosition applies it.
    if (m_Body != nullptr && !m_MovePositionPending)
        m_Body->SetLinearDamping(m_LinearDrag);
}

void Rigidbody2D::SetAngularDrag(float drag)
{
    if (!Accept(*this, "angular drag", drag, true))
        return;
    m_AngularDrag = std::clamp(drag, 0.0f, kLimit);
    // The same rule as in SetDrag, with FinishMoveRotation applying the stored value.
    if (m_Body != nullptr && !m_MoveRotationPending)
        m_Body->SetAngularDamping(m_AngularDrag);
}

void Rigidbody2D::SetGravityScale(float scale)
{
    if (!Accept(*this, "gravity scale", scale, true))
        return;
    m_GravityScale = std::clamp(scale, -kLimit, kLimit);
    // A pending MovePosition switches gravity off for the body, so the new scale waits in the
    // field until FinishMovePosition.
    if (m_Body != nullptr && !m_MovePositionPending)
    {
        m_Body->SetGravityScale(m_GravityScale);
        WakeWhenNonZero(m_Body, m_GravityScale != 0.0f);
    }
}

void Rigidbody2D::SetIsKinematic(bool kinematic)
{
    m_IsKinematic = kinematic;
    if (m_Body == nullptr)
        return;
    m_Body->SetType(kinematic ? b2_kinematicBody : b2_dynamicBody);
    // SetType makes Box2D recompute the mass from the fixtures, so m_Mass has to be put back.
    ComputeMassData();
    m_Body->SetAwake(true);
    if (!kinematic)
        return;
    // A pending move needs its current velocity to reach the target, so the velocity to be
    // restored afterwards is zeroed instead.
    if (m_MovePositionPending || m_MoveRotationPending)
    {
        m_SavedVelocity = Vector2f(0.0f, 0.0f);
        m_SavedAngularVelocity = 0.0f;
    }
    else
    {
        m_Body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        m_Body->SetAngularVelocity(0.0f);
    }
}

void Rigidbody2D::SetFixedAngle(bool fixedAngle)
{
    m_FixedAngle = fixedAngle;
    if (m_Body == nullptr)
        return;
    m_Body->SetFixedRotation(fixedAngle);
    ComputeMassData();
}

void Rigidbody2D::SetInterpolation(uint8_t mode)
{
    // Joining or leaving the interpolation list takes a rebuild at the next fixed step.
    if ((m_Interpolate == kBodyInterpolationNone) != (mode == kBodyInterpolationNone))
    {
        if (Physics2DManager* manager = GetPhysics2DManager())
            manager->MarkListsDirty();
    }
    m_Interpolate = mode;
    // A pose captured under the old mode must not be used under the new one.
    m_HasPreviousPose = 0;
}

void Rigidbody2D::SetSleepMode(uint8_t mode)
{
    m_SleepingMode = mode;
    if (m_Body == nullptr)
        return;
    // kBodyStartAsleep does not put an existing body to sleep; it only allows sleeping here and
    // takes effect when CreateBody runs.
    m_Body->SetSleepingAllowed(mode != kBodyNeverSleep);
    if (mode == kBodyNeverSleep)
        m_Body->SetAwake(true);
}

void Rigidbody2D::SetCollisionDetectionMode(uint8_t mode)
{
    m_CollisionDetection = mode;
    if (m_Body != nullptr)
        m_Body->SetBullet(mode == kBodyContinuous);
}

Vector2f Rigidbody2D::GetPosition() const
{
    // The body is the authority while it exists, as the transform may hold an interpolated pose.
    // Without a body the game object and its transform must exist.
    if (m_Body != nullptr)
        return Vector2f(m_Body->GetPosition().x, m_Body->GetPosition().y);
    const Vector3f position = GetGameObject().GetTransform()->GetPosition();
    return Vector2f(position.x, position.y);
}

void Rigidbody2D::SetPosition(const Vector2f& position)
{
    if (m_Body == nullptr || !Accept(*this, "position", position, true))
        return;
    // Positions are held to a million units either way, far inside the range Accept tests for
    // unclamped values.
    const b2Vec2 clamped(std::clamp(position.x, -kLimit, kLimit), std::clamp(position.y, -kLimit, kLimit));
    m_Body->SetTransform(clamped, m_Body->GetAngle());
    // A jump ends a pending MovePosition: the velocity it borrowed is restored, and with it
    // gravity and drag.
    FinishMovePosition();
    m_HasPreviousPose = 0;
}

float Rigidbody2D::GetRotation() const
{
    // Box2D lets the angle grow past a full turn, so a body that has spun twice reports about 720
    // degrees, while the transform's angle stays within one turn.
    if (m_Body != nullptr)
        return m_Body->GetAngle() * kRadiansToDegrees;
    return ZAngle(GetGameObject().GetTransform()->GetRotation()) * kRadiansToDegrees;
}

void Rigidbody2D::SetRotation(float degrees)
{
    if (m_Body == nullptr || !Accept(*this, "rotation", degrees, true))
        return;
    m_Body->SetTransform(m_Body->GetPosition(), std::clamp(degrees, -kLimit, kLimit) * kDegreesToRadians);
    // Ends a pending MoveRotation as SetPosition ends a MovePosition. The linear move, if any,
    // goes on.
    FinishMoveRotation();
    m_HasPreviousPose = 0;
}

Vector2f Rigidbody2D::GetVelocity() const
{
    if (m_Body == nullptr)
        return Vector2f(0.0f, 0.0f);
    // During a move the body's own velocity is just the means of reaching the target. Callers see
    // the velocity that will be restored.
    if (m_MovePositionPending)
        return m_SavedVelocity;
    return Vector2f(m_Body->GetLinearVelocity().x, m_Body->GetLinearVelocity().y);
}

void Rigidbody2D::SetVelocity(const Vector2f& velocity)
{
    if (m_Body == nullptr || !Accept(*this, "velocity", velocity, false))
        return;
    // Writing to the body here would spoil the pending move, so the value takes effect when the
    // move finishes.
    if (m_MovePositionPending)
        m_SavedVelocity = velocity;
    else if (m_Body->GetType() != b2_staticBody)
        m_Body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

float Rigidbody2D::GetAngularVelocity() const
{
    if (m_Body == nullptr)
        return 0.0f;
    return (m_MoveRotationPending ? m_SavedAngularVelocity : m_Body->GetAngularVelocity()) *
           kRadiansToDegrees;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond)
{
    if (m_Body == nullptr || !Accept(*this, "angular velocity", degreesPerSecond, false))
        return;
    // Kept in radians from here on, the unit m_SavedAngularVelocity shares with Box2D.
    const float radians = degreesPerSecond * kDegreesToRadians;
    if (m_MoveRotationPending)
        m_SavedAngularVelocity = radians;
    else if (m_Body->GetType() != b2_staticBody)
        m_Body->SetAngularVelocity(radians);
}

Vector2f Rigidbody2D::GetCenterOfMass() const
{
    if (m_Body == nullptr)
        return Vector2f(0.0f, 0.0f);
    return Vector2f(m_Body->GetLocalCenter().x, m_Body->GetLocalCenter().y);
}

void Rigidbody2D::SetCenterOfMass(const Vector2f& center)
{
    if (m_Body == nullptr || !Accept(*this, "centre of mass", center, false))
        return;
    m_CenterOfMass = center;
    // The flag makes ComputeMassData prefer this point to the shapes' centroid, also on later
    // calls when the shapes change.
    m_HasCenterOfMass = 1;
    ComputeMassData();
}

float Rigidbody2D::GetInertia() const
{
    if (m_Body == nullptr)
        return 0.0f;
    if (m_HasInertia)
        return m_Inertia;
    // Box2D reports the inertia about the origin; scripts see it about the centre.
    const b2Vec2 center = m_Body->GetLocalCenter();
    // With mass 4, centre (1, 0) and a Box2D inertia of 8.667 this gives 4.667.
    return m_Body->GetInertia() - m_Body->GetMass() * b2Dot(center, center);
}

void Rigidbody2D::SetInertia(float inertia)
{
    if (m_Body == nullptr || !Accept(*this, "inertia", inertia, true))
        return;
    // The lower bound keeps the inertia positive, which ComputeMassData needs for a body that can
    // turn.
    m_Inertia = std::clamp(inertia, 0.0001f, kLimit);
    m_HasInertia = 1;
    ComputeMassData();
}

// Moves the body by velocity rather than by a jump, so that it can collide on the way. The old
// velocity is saved, gravity and damping are switched off, and FinishMovePosition puts them back.
void Rigidbody2D::MovePosition(const Vector2f& target)
{
    if (m_Body == nullptr || !Accept(*this, "move target", target, false))
        return;
    // A second call before the move finishes must not save the first call's travel velocity as the
    // one to restore.
    if (!m_MovePositionPending)
        m_SavedVelocity = Vector2f(m_Body->GetLinearVelocity().x, m_Body->GetLinearVelocity().y);
    if (m_Body->GetType() != b2_staticBody)
    {
        const float step = GetTimeManager().GetFixedDeltaTime();
        // The velocity that covers the distance in one fixed step: from x = 1 to 1.5 in 0.02
        // seconds takes 25 units per second.
        const b2Vec2 velocity = (1.0f / step) * (b2Vec2(target.x, target.y) - m_Body->GetPosition());
        m_Body->SetLinearVelocity(velocity);
        WakeWhenNonZero(m_Body, velocity.x != 0.0f || velocity.y != 0.0f);
    }
    // Gravity or damping would change the velocity during the step and make the body miss the
    // target.
    m_Body->SetGravityScale(0.0f);
    m_Body->SetLinearDamping(0.0f);
    m_MovePositionPending = 1;
}

void Rigidbody2D::FinishMovePosition()
{
    if (m_Body == nullptr || !m_MovePositionPending)
        return;
    m_MovePositionPending = 0;
    if (m_Body->GetType() != b2_staticBody)
    {
        m_Body->SetLinearVelocity(b2Vec2(m_SavedVelocity.x, m_SavedVelocity.y));
        WakeWhenNonZero(m_Body, m_SavedVelocity.x != 0.0f || m_SavedVelocity.y != 0.0f);
    }
    // Read from the fields, so values set while the move was pending take effect now.
    m_Body->SetGravityScale(m_GravityScale);
    m_Body->SetLinearDamping(m_LinearDrag);
}

void Rigidbody2D::MoveRotation(float degrees)
{
    if (m_Body == nullptr || !Accept(*this, "move rotation", degrees, false))
        return;
    const float difference = degrees * kDegreesToRadians - m_Body->GetAngle();
    // Wraps the difference to the shorter way round: from 350 to 10 degrees it is -340, which
    // becomes +20. In a step of 0.02 seconds that is 1000 degrees per second.
    const float turn = std::atan2(std::sin(difference), std::cos(difference));
    // As in MovePosition, only the first call of a pending move saves the velocity.
    if (!m_MoveRotationPending)
        m_SavedAngularVelocity = m_Body->GetAngularVelocity();
    if (m_Body->GetType() != b2_staticBody)
    {
        const float velocity = turn / GetTimeManager().GetFixedDeltaTime();
        m_Body->SetAngularVelocity(velocity);
        WakeWhenNonZero(m_Body, velocity != 0.0f);
    }
    m_Body->SetAngularDamping(0.0f);
    m_MoveRotationPending = 1;
}

void Rigidbody2D::FinishMoveRotation()
{
    if (m_Body == nullptr || !m_MoveRotationPending)
        return;
    m_MoveRotationPending = 0;
    if (m_Body->GetType() != b2_staticBody)
    {
        m_Body->SetAngularVelocity(m_SavedAngularVelocity);
        WakeWhenNonZero(m_Body, m_SavedAngularVelocity != 0.0f);
    }
    m_Body->SetAngularDamping(m_AngularDrag);
}

Vector3f Rigidbody2D::GetBodyPosition() const
{
    Vector3f position = GetGameObject().GetTransform()->GetPosition();
    if (m_Body != nullptr)
    {
        // Box2D has no depth, so z stays the transform's.
        position.x = m_Body->GetPosition().x;
        position.y = m_Body->GetPosition().y;
    }
    return position;
}

Quaternionf Rigidbody2D::GetBodyRotation() const
{
    if (m_Body != nullptr)
        return ZRotation(m_Body->GetAngle());
    return GetGameObject().GetTransform()->GetRotation();
}

void Rigidbody2D::CapturePreviousPose()
{
    m_PreviousPosition = GetBodyPosition();
    m_PreviousRotation = GetBodyRotation();
    // Valid until the body is made anew, is placed by SetPosition or SetRotation, or changes its
    // interpolation mode; each of these clears the flag.
    m_HasPreviousPose = 1;
}

void Rigidbody2D::ResetBodyAfterInvalidPose()
{
    // Needs a body: unlike most methods here, this one does not test m_Body.
    m_Body->SetTransform(b2Vec2(0.0f, 0.0f), 0.0f);
    if (m_Body->GetType() != b2_staticBody)
    {
        m_Body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        m_Body->SetAngularVelocity(0.0f);
    }
    // The joints were set up around the old pose, so they are made again at the new one.
    RecreateAttachedJoints(m_Body);
}

void Rigidbody2D::OnTransformChanged(int32_t flags)
{
    if (m_Body == nullptr)
        return;
    Physics2DManager* manager = GetPhysics2DManager();
    const bool managerWriting = manager != nullptr && !manager->GetColliderTransformMessages();
    // While the manager writes poses out, a change this body caused, or one to an awake dynamic
    // body, must not come back as an edit.
    if (managerWriting && (m_WritingTransform || (m_Body->GetType() == b2_dynamicBody && m_Body->IsAwake())))
        return;
    if ((flags & kParentChanged) != 0 && manager != nullptr)
        manager->AddRigidbody(*this);
    const Transform& transform = *GetGameObject().GetTransform();
    const Vector3f position = transform.GetPosition();
    bool moved = (flags & kPositionChanged) != 0;
    // With interpolation the transform shows a pose between steps. A change that leaves x and y
    // within 0.0001 of what was last written is not a real move, and copying it would pull the
    // body back to the shown pose.
    if (moved && m_HasPreviousPose && m_Interpolate == kBodyInterpolate &&
        std::fabs(position.x - m_LastWrittenPosition.x) < 0.0001f &&
        std::fabs(position.y - m_LastWrittenPosition.y) < 0.0001f)
        moved = false;
    const bool rotated = (flags & kRotationChanged) != 0;
    if ((flags & kPositionAndRotationChanged) == 0)
    {
        // A scale change moves the anchors of the joints on the body.
        if ((flags & kScaleChanged) != 0)
            RecreateAttachedJoints(m_Body);
        return;
    }
    if (moved || rotated)
    {
        // Starts from the body's own pose, so a change of rotation alone does not overwrite its
        // position with the transform's.
        b2Vec2 target = m_Body->GetPosition();
        float angle = m_Body->GetAngle();
        if (moved)
            target.Set(position.x, position.y);
        if (rotated)
            angle = ZAngle(transform.GetRotation());
        if (!IsWithinBox2DRange(target) || !std::isfinite(angle))
        {
            ErrorStringObject(
                Format("Rigidbody2D on '%s': the transform's position or rotation is not finite or "
                       "lies beyond 2D physics' range of 1e18; the body stays where it is.",
                       BodyName(*this)),
                GetInstanceID());
            return;
        }
        m_Body->SetTransform(target, angle);
        m_Body->SetAwake(true);
    }
    // An edit from outside replaces a pending move, so the borrowed velocities are restored. The
    // manager's own writes leave the move running.
    if (!managerWriting)
    {
        if (moved)
            m_HasPreviousPose = 0;
        if ((flags & kPositionChanged) != 0)
            FinishMovePosition();
        if (rotated)
            FinishMoveRotation();
    }
    RecreateAttachedJoints(m_Body);
}

// Applies an animation's motion to the body once per record. A kinematic body is placed directly,
// while any other gets a velocity and a MoveRotation so that the solver still handles its
// contacts.
void Rigidbody2D::OnAnimatorMoveBuiltin(AnimatorMoveRecord& record)
{
    if (m_Body == nullptr || record.handled)
        return;
    if (m_Body->GetType() == b2_kinematicBody)
    {
        const b2Vec2 position =
            m_Body->GetPosition() + b2Vec2(record.deltaPosition.x, record.deltaPosition.y);
        m_Body->SetTransform(position, ZAngle(record.rotation));
    }
    else
    {
        const Quaternionf rotation = GetGameObject().GetTransform()->GetRotation();
        const float deltaTime = GetTimeManager().GetDeltaTime();
        // A frame time near zero would blow the velocity up, so the delta is then taken as it is.
        const float k = deltaTime <= 1e-5f ? 1.0f : 1.0f / deltaTime;
        const Quaternionf inverse = Inverse(rotation);
        const Vector3f u = RotateVectorByQuat(inverse, record.deltaPosition * k);
        const Vector2f v = GetVelocity();
        const Vector3f c = RotateVectorByQuat(inverse, Vector3f(v.x, v.y, 0.0f));
        const float w = record.gravityWeight;
        // Along the body's own y axis gravityWeight blends physics and animation: with w = 0.5, a
        // current -4 and an animated 2 give -1. The x speed comes from the animation alone.
        const Vector3f local(u.x, w * c.y + (1.0f - w) * u.y, u.z);
        if (m_GravityScale > 0.0f)
        {
            const Vector2f gravity = GetPhysics2DSettings() != nullptr ? GetPhysics2DSettings()->GetGravity()
                                                                       : Vector2f(0.0f, -9.81f);
            // Cancels the share of gravity the animation takes over: with w = 0.25, mass 2, scale
            // 1 and gravity -9.81 the force is 14.715 upwards, three quarters of the weight.
            const float scale = -(1.0f - w) * m_GravityScale * m_Mass;
            m_Body->ApplyForceToCenter(b2Vec2(scale * gravity.x, scale * gravity.y), true);
        }
        const Vector3f world = RotateVectorByQuat(rotation, local);
        m_Body->SetLinearVelocity(b2Vec2(world.x, world.y));
        // ZAngle gives radians and MoveRotation takes degrees.
        MoveRotation(ZAngle(record.rotation) * kRadiansToDegrees);
    }
    m_Body->SetAwake(true);
    // Marks the record as used, so another receiver that tests the flag does not apply the same
    // motion again.
    record.handled = 1;
}

namespace
{
void HandleTransformChanged(Object* receiver, int32_t, MessageData& data)
{
    // The message's integer carries the change flags that OnTransformChanged tests.
    static_cast<Rigidbody2D*>(receiver)->OnTransformChanged(data.value.intValue);
}

void HandleAnimatorMove(Object* receiver, int32_t, MessageData& data)
{
    static_cast<Rigidbody2D*>(receiver)->OnAnimatorMoveBuiltin(
        *static_cast<AnimatorMoveRecord*>(data.value.pointer));
}
} // namespace

void Rigidbody2D::InitializeClass()
{
    // Both handlers cast the receiver to Rigidbody2D without a test, so they may be registered
    // only for this class or one derived from it.
    RegisterMessageCallback(kClassID, kOnTransformChanged, &HandleTransformChanged, 0);
    RegisterMessageCallback(kClassID, kOnAnimatorMoveBuiltin, &HandleAnimatorMove, 0);
}

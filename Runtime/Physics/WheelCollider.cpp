/*
 * Keeps a wheel's settings in fields and mirrors them into a kit wheel shape on the actor of the
 * owning rigid body. Create describes the whole shape from the fields; after that each setter
 * stores its value, hands it to the live shape if there is one, and wakes the body. Radius and
 * suspension travel go to the kit scaled by the world y scale, so a scale change sends them again.
 * Torques, steer angle, axle speed and ground contact have no field and are read from the shape,
 * so they need a built one.
 */
#include "Runtime/Physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Serialize/VectorTransfer.h"

namespace
{
// Floor for radius, travel and mass, which keeps 1 / mass finite. It stands first in the std::max
// calls, so a NaN value also ends up as the floor.
constexpr float kSmallest = 1e-5f;
// The kit's frictionless material: the wheel model does the tire's friction itself.
constexpr uint16_t kFrictionlessMaterial = 2;
constexpr uint32_t kSlipsAsVelocities =
    PhysKit::kWheelLateralSlipVelocity | PhysKit::kWheelLongitudalSlipVelocity;
// 0.4 s of simulation, as the kit stores it.
constexpr float kWakeCounter = 0.39999998f;
constexpr float kPi = 3.1415927f;

// Scaled by the stiffness factor, this is the same curve as WheelFrictionCurve{}: 0.02 x 1000000 =
// 20000 at the extremum and 0.01 x 1000000 = 10000 at the asymptote. The stored numbers differ,
// though, so the two do not compare equal.
WheelFrictionCurve KitDefaultCurve()
{
    return WheelFrictionCurve{1.0f, 0.02f, 2.0f, 0.01f, 1000000.0f};
}
} // namespace

IMPLEMENT_OBJECT_SERIALIZE(WheelCollider)

template <class TransferFunction> void WheelCollider::Transfer(TransferFunction& transfer)
{
    // The collider's own fields (material, trigger) mean nothing to a wheel.
    Component::Transfer(transfer);
    // The calls below run in the stored order, so moving one changes the layout of saved data.
    transfer.SetVersion(1);
    transfer.Transfer(m_Center, "m_Center", 0);
    transfer.Transfer(m_Radius, "m_Radius", 2048);
    transfer.Transfer(m_SuspensionDistance, "m_SuspensionDistance", 2048);
    transfer.Transfer(m_SuspensionSpring, "m_SuspensionSpring", 2048);
    transfer.Transfer(m_Mass, "m_Mass", 2048);
    transfer.Transfer(m_ForwardFriction, "m_ForwardFriction", 0);
    transfer.Transfer(m_SidewaysFriction, "m_SidewaysFriction", 0);
    transfer.Transfer(m_Enabled, "m_Enabled", 257);
    // The bool takes a single byte; this pads after it, so that what follows starts aligned.
    transfer.Align();
}

// The other fields take their defaults from the header. Until Reset or a load replaces them, the
// curves are the kit's.
WheelCollider::WheelCollider(MemoryLabel label)
    : Collider(label), m_ForwardFriction(KitDefaultCurve()), m_SidewaysFriction(KitDefaultCurve())
{
}

// Writes the fields directly: a shape that already exists keeps its old values until a setter,
// PostLoad or a rebuild hands the new ones on.
void WheelCollider::Reset()
{
    Collider::Reset();
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
    m_SuspensionSpring = JointSpring{1.0f, 0.0f, 0.0f};
    m_ForwardFriction = WheelFrictionCurve{};
    m_SidewaysFriction = WheelFrictionCurve{};
    m_Radius = 1.0f;
    m_SuspensionDistance = 0.1f;
    m_Mass = 1.0f;
}

// Goes through the setters, unlike Reset, so a live shape follows at once. Spring and mass are
// left as they are.
void WheelCollider::ResetWithScripts()
{
    Collider::ResetWithScripts();
    GameObject* gameObject = GetGameObjectOrNull();
    AABB bounds;
    // The null test comes first because the object is dereferenced for the call; bounds is used
    // only if the call reports success.
    if (gameObject != nullptr && GetColliderFittingBounds(*gameObject, bounds))
    {
        SetCenter(bounds.m_Center);
        // An extent of 0.4 gives radius 0.4 and travel 0.04.
        SetRadius(bounds.m_Extent.y);
        SetSuspensionDistance(bounds.m_Extent.y * 0.1f);
    }
    else
    {
        SetCenter(Vector3f(0.0f, 0.0f, 0.0f));
        SetRadius(1.0f);
        SetSuspensionDistance(0.1f);
    }
    SetForwardFriction(WheelFrictionCurve{});
    SetSidewaysFriction(WheelFrictionCurve{});
}

void WheelCollider::PostLoad(int32_t mode)
{
    // Without a shape there is nothing to bring up to date: Create reads the same fields when it
    // builds one.
    if (m_Shape != nullptr)
    {
        // The loaded values reach the shape through the setters, which hand them on even
        // when unchanged.
        SetCenter(m_Center);
        SetRadius(m_Radius);
        SetSuspensionDistance(m_SuspensionDistance);
        SetSuspensionSpring(m_SuspensionSpring);
        SetForwardFriction(m_ForwardFriction);
        SetSidewaysFriction(m_SidewaysFriction);
        SetMass(m_Mass);
    }
    Collider::PostLoad(mode);
}

// Without a transform the scale counts as 1. A mirrored scale works too: radius 0.4 at y scale -2
// gives 0.8, and a zero radius or scale gives 1e-5.
float WheelCollider::GetGlobalRadius() const
{
    const Transform* transform = GetTransformOrNull();
    const float scaleY = transform != nullptr ? transform->GetWorldScale().y : 1.0f;
    return std::max(kSmallest, std::fabs(m_Radius * scaleY));
}

float WheelCollider::GetGlobalSuspensionDistance() const
{
    const Transform* transform = GetTransformOrNull();
    const float scaleY = transform != nullptr ? transform->GetWorldScale().y : 1.0f;
    return std::max(kSmallest, std::fabs(m_SuspensionDistance * scaleY));
}

// A sleeping body is not simulated, so a changed value would show no effect until something else
// woke it. Const, as it touches the kit's actor and no field.
void WheelCollider::WakeBody() const
{
    if (m_Shape != nullptr)
        m_Shape->getActor().wakeUp(kWakeCounter);
}

void WheelCollider::SetCenter(const Vector3f& center)
{
    m_Center = center;
    // The scale bit is left out, as the centre changes neither radius nor travel: TransformChanged
    // sets the pose again and wakes the body.
    if (m_Shape != nullptr)
        TransformChanged(kPositionChanged | kRotationChanged);
}

void WheelCollider::SetRadius(float radius)
{
    // Stored before the shape is updated, because GetGlobalRadius reads the field.
    m_Radius = radius;
    if (m_Shape == nullptr)
        return;
    m_Shape->setRadius(GetGlobalRadius());
    WakeBody();
}

void WheelCollider::SetSuspensionDistance(float distance)
{
    m_SuspensionDistance = distance;
    if (PhysKit::WheelShape* wheel = Wheel())
    {
        wheel->setSuspensionTravel(GetGlobalSuspensionDistance());
        WakeBody();
    }
}

void WheelCollider::SetSuspensionSpring(const JointSpring& spring)
{
    m_SuspensionSpring = spring;
    if (PhysKit::WheelShape* wheel = Wheel())
    {
        wheel->setSuspension(spring.spring, spring.damper, spring.targetPosition);
        WakeBody();
    }
}

// Forward is the kit's longitudinal direction and sideways its lateral one; Create pairs them the
// same way, and the two places have to agree.
void WheelCollider::SetForwardFriction(const WheelFrictionCurve& curve)
{
    m_ForwardFriction = curve;
    if (PhysKit::WheelShape* wheel = Wheel())
    {
        wheel->setLongitudalTireForceFunction(curve.ToKit());
        WakeBody();
    }
}

void WheelCollider::SetSidewaysFriction(const WheelFrictionCurve& curve)
{
    m_SidewaysFriction = curve;
    if (PhysKit::WheelShape* wheel = Wheel())
    {
        wheel->setLateralTireForceFunction(curve.ToKit());
        WakeBody();
    }
}

void WheelCollider::SetMass(float mass)
{
    // The current mass passed again leaves the field alone, but the shape still gets the inverse
    // and the body is woken. PostLoad relies on that.
    if (mass != m_Mass)
        m_Mass = std::max(kSmallest, mass);
    if (PhysKit::WheelShape* wheel = Wheel())
    {
        wheel->setInverseWheelMass(1.0f / m_Mass);
        WakeBody();
    }
}

float WheelCollider::GetMotorTorque() const
{
    const PhysKit::WheelShape* wheel = Wheel();
    return wheel != nullptr ? wheel->getMotorTorque() : 0.0f;
}

// No field keeps the torque: a call without a shape does nothing, and a value set earlier is gone
// after a rebuild.
void WheelCollider::SetMotorTorque(float torque)
{
    if (PhysKit::WheelShape* wheel = Wheel())
    {
        wheel->setMotorTorque(torque);
        WakeBody();
    }
}

float WheelCollider::GetBrakeTorque() const
{
    const PhysKit::WheelShape* wheel = Wheel();
    return wheel != nullptr ? wheel->getBrakeTorque() : 0.0f;
}

void WheelCollider::SetBrakeTorque(float torque)
{
    if (PhysKit::WheelShape* wheel = Wheel())
    {
        wheel->setBrakeTorque(torque);
        WakeBody();
    }
}

float WheelCollider::GetSteerAngle() const
{
    const PhysKit::WheelShape* wheel = Wheel();
    // Radians to degrees by way of whole turns: 0.5236 / (2 x pi) x 360 is 30.
    return wheel != nullptr ? wheel->getSteerAngle() * 0.5f / kPi * 360.0f : 0.0f;
}

void WheelCollider::SetSteerAngle(float degrees)
{
    if (PhysKit::WheelShape* wheel = Wheel())
    {
        // The reverse of GetSteerAngle: 30 / 360 x 2 x pi is about 0.5236.
        wheel->setSteerAngle(degrees / 360.0f * 2.0f * kPi);
        WakeBody();
    }
}

float WheelCollider::GetRpm() const
{
    const PhysKit::WheelShape* wheel = Wheel();
    // Radians a second to turns a minute: 6.2831855 is one turn a second, so 60.
    return wheel != nullptr ? wheel->getAxleSpeed() / 6.2831855f * 60.0f : 0.0f;
}

bool WheelCollider::IsGrounded() const
{
    PhysKit::WheelContactData contact;
    const PhysKit::WheelShape* wheel = Wheel();
    // The contact data is fetched because the call wants somewhere to put it; the answer is
    // whether a shape came back.
    return wheel != nullptr && wheel->getContact(contact) != nullptr;
}

bool WheelCollider::GetGroundHit(WheelGroundHit& hit) const
{
    const PhysKit::WheelShape* wheel = Wheel();
    if (wheel == nullptr)
        return false;
    PhysKit::WheelContactData contact;
    PhysKit::Shape* ground = wheel->getContact(contact);
    if (ground == nullptr)
        return false;
    // Both ways to fail are behind us, so hit is written completely or not at all.
    hit.point = contact.contactPoint;
    hit.normal = contact.contactNormal;
    hit.forwardDir = contact.longitudalDirection;
    hit.sidewaysDir = contact.lateralDirection;
    hit.force = contact.contactForce;
    hit.forwardSlip = contact.longitudalSlip;
    hit.sidewaysSlip = contact.lateralSlip;
    // Unchecked cast: it relies on the user data of every shape a wheel can touch being its
    // Collider pointer.
    hit.collider = static_cast<Collider*>(ground->getUserData());
    return true;
}

void WheelCollider::SyncStaticPose()
{
    SetGlobalPoseWithCenter(m_Center);
}

void WheelCollider::TransformChanged(int32_t mask)
{
    if (m_Shape == nullptr)
        return;
    // The pose is set for any change, a new parent included; radius and travel follow only with
    // the scale bit. The body is woken either way.
    SyncStaticPose();
    if ((mask & kScaleChanged) != 0)
        ScaleChanged();
    WakeBody();
}

void WheelCollider::ScaleChanged()
{
    if (m_Shape == nullptr)
        return;
    m_Shape->setRadius(GetGlobalRadius());
    if (PhysKit::WheelShape* wheel = Wheel())
        wheel->setSuspensionTravel(GetGlobalSuspensionDistance());
    WakeBody();
}

void WheelCollider::Create()
{
    // The old shape goes before anything can fail, so a wheel that finds no body ends up with none
    // rather than a stale one.
    if (m_Shape != nullptr)
        Cleanup();
    PhysKit::ShapeDesc desc;
    desc.type = PhysKit::kShapeWheel;
    desc.materialIndex = kFrictionlessMaterial;
    desc.dimensions = Vector3f(GetGlobalRadius(), 0.0f, 0.0f);
    PhysKit::WheelDesc& wheel = desc.wheel;
    wheel.suspensionTravel = GetGlobalSuspensionDistance();
    wheel.spring = m_SuspensionSpring.spring;
    wheel.damper = m_SuspensionSpring.damper;
    wheel.targetValue = m_SuspensionSpring.targetPosition;
    wheel.longitudalTireForceFunction = m_ForwardFriction.ToKit();
    wheel.lateralTireForceFunction = m_SidewaysFriction.ToKit();
    // Clamped here as well, since Transfer writes m_Mass without passing through SetMass.
    wheel.inverseWheelMass = 1.0f / std::max(kSmallest, m_Mass);
    wheel.wheelFlags = kSlipsAsVelocities;
    // Set before the search for a body, so it holds even if no shape gets built.
    m_IsTrigger = false;
    if (FindOwningRigidbody(m_IgnoredBody) == nullptr)
    {
        ErrorStringObject("WheelCollider requires an attached Rigidbody to function.", GetInstanceID());
        return;
    }
    // Motor torque, brake torque and steer angle are not in the descriptor filled above, so a
    // rebuilt wheel rolls free and straight until they are set again.
    BuildShape(desc, false);
}

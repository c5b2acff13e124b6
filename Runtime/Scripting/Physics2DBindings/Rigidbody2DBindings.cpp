// VexelEngine.Rigidbody2D: the body's pose, motion, mass and switches, its sleep state, forces
// and the conversions between its local space and the world. `this` is converted first
// everywhere (a dead body raises before anything changes). Without a Box2D body (an inactive
// object) the Box2D reads answer zero and the writes do nothing, as the body's own accessors do.

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Physics2D/Box2DAdapter.h"
#include "Runtime/Scripting/Physics2DBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/Physics2DBindings/Internal/BindingTables.h"

namespace
{
constexpr auto kBodyOf = &ScriptingObjectToNativeOrRaise<Rigidbody2D>;

// The script's force mode: 0 a force over the next step, any other value an impulse.
constexpr int32_t kForceModeForce = 0;

b2Vec2 ToBox2D(const Vector2f& v)
{
    return b2Vec2(v.x, v.y);
}
Vector2f FromBox2D(const b2Vec2& v)
{
    return Vector2f(v.x, v.y);
}

void WorldCenterOfMass(ScriptingObjectPtr self, Vector2f* result)
{
    b2Body* body = kBodyOf(self)->GetBody();
    *result = body != nullptr ? FromBox2D(body->GetWorldCenter()) : Vector2f(0.0f, 0.0f);
}

MonoBoolean IsSleeping(ScriptingObjectPtr self)
{
    return kBodyOf(self)->IsSleeping();
}
MonoBoolean IsAwake(ScriptingObjectPtr self)
{
    b2Body* body = kBodyOf(self)->GetBody();
    return body != nullptr && body->IsAwake();
}
void Sleep(ScriptingObjectPtr self)
{
    if (b2Body* body = kBodyOf(self)->GetBody())
        body->SetAwake(false);
}
void WakeUp(ScriptingObjectPtr self)
{
    if (b2Body* body = kBodyOf(self)->GetBody())
        body->SetAwake(true);
}

MonoBoolean GetSimulated(ScriptingObjectPtr self)
{
    return kBodyOf(self)->IsBodyActive();
}
void SetSimulated(ScriptingObjectPtr self, MonoBoolean simulated)
{
    if (b2Body* body = kBodyOf(self)->GetBody())
        SetBodyActive(body, simulated != 0);
}

// The three modes are bytes natively and enumerations (32-bit) in scripts.
int32_t GetInterpolation(ScriptingObjectPtr self)
{
    return kBodyOf(self)->GetInterpolation();
}
void SetInterpolation(ScriptingObjectPtr self, int32_t mode)
{
    kBodyOf(self)->SetInterpolation(static_cast<uint8_t>(mode));
}
int32_t GetSleepMode(ScriptingObjectPtr self)
{
    return kBodyOf(self)->GetSleepMode();
}
void SetSleepMode(ScriptingObjectPtr self, int32_t mode)
{
    kBodyOf(self)->SetSleepMode(static_cast<uint8_t>(mode));
}
int32_t GetCollisionDetectionMode(ScriptingObjectPtr self)
{
    return kBodyOf(self)->GetCollisionDetectionMode();
}
void SetCollisionDetectionMode(ScriptingObjectPtr self, int32_t mode)
{
    kBodyOf(self)->SetCollisionDetectionMode(static_cast<uint8_t>(mode));
}

// Box2D moves only dynamic bodies. A force or point Box2D cannot sum (not finite, or beyond
// its working range) is logged and not applied.
void ApplyAt(b2Body& body, const b2Vec2& force, const b2Vec2& point, int32_t mode)
{
    if (!IsWithinBox2DRange(force) || !IsWithinBox2DRange(point))
    {
        ErrorString(Format("Rigidbody2D force (%g, %g) at (%g, %g) is not applied: it is not finite or lies "
                           "beyond 2D physics' range of 1e18.",
                           static_cast<double>(force.x), static_cast<double>(force.y),
                           static_cast<double>(point.x), static_cast<double>(point.y)));
        return;
    }
    if (mode == kForceModeForce)
        body.ApplyForce(force, point, true);
    else
        body.ApplyLinearImpulse(force, point, true);
}
void AddForce(ScriptingObjectPtr self, const Vector2f* force, int32_t mode)
{
    if (b2Body* body = kBodyOf(self)->GetBody())
        ApplyAt(*body, ToBox2D(*force), body->GetWorldCenter(), mode);
}
void AddRelativeForce(ScriptingObjectPtr self, const Vector2f* force, int32_t mode)
{
    if (b2Body* body = kBodyOf(self)->GetBody())
        ApplyAt(*body, body->GetWorldVector(ToBox2D(*force)), body->GetWorldCenter(), mode);
}
void AddForceAtPosition(ScriptingObjectPtr self, const Vector2f* force, const Vector2f* position,
                        int32_t mode)
{
    if (b2Body* body = kBodyOf(self)->GetBody())
        ApplyAt(*body, ToBox2D(*force), ToBox2D(*position), mode);
}
void AddTorque(ScriptingObjectPtr self, float torque, int32_t mode)
{
    b2Body* body = kBodyOf(self)->GetBody();
    if (body == nullptr)
        return;
    if (!IsWithinBox2DRange(torque))
    {
        ErrorString(
            Format("Rigidbody2D torque %g is not applied: it is not finite or lies beyond 2D physics' "
                   "range of 1e18.",
                   static_cast<double>(torque)));
        return;
    }
    if (mode == kForceModeForce)
        body->ApplyTorque(torque, true);
    else
        body->ApplyAngularImpulse(torque, true);
}

// The space conversions; zero without a body.
template <b2Vec2 (b2Body::*Convert)(const b2Vec2&) const>
void Converted(ScriptingObjectPtr self, const Vector2f* value, Vector2f* result)
{
    b2Body* body = kBodyOf(self)->GetBody();
    *result = body != nullptr ? FromBox2D((body->*Convert)(ToBox2D(*value))) : Vector2f(0.0f, 0.0f);
}

const ScriptingClassCalls kBody("VexelEngine.Rigidbody2D");

#define VEXEL_BODY_PROPERTY(name, getter, setter)                                                            \
    kBody.Call("get_" name, ScriptingGetter<kBodyOf, &Rigidbody2D::getter>),                                 \
        kBody.Call("set_" name, ScriptingSetter<kBodyOf, &Rigidbody2D::setter>)
#define VEXEL_BODY_VECTOR(name, getter, setter)                                                              \
    kBody.Call("INTERNAL_get_" name, ScriptingGetter<kBodyOf, &Rigidbody2D::getter>),                        \
        kBody.Call("INTERNAL_set_" name, ScriptingSetter<kBodyOf, &Rigidbody2D::setter>)

const ScriptingInternalCall kRigidbody2DCalls[] = {
    VEXEL_BODY_VECTOR("position", GetPosition, SetPosition),
    VEXEL_BODY_PROPERTY("rotation", GetRotation, SetRotation),
    kBody.Call("INTERNAL_CALL_MovePosition", ScriptingMemberCall<kBodyOf, &Rigidbody2D::MovePosition>),
    kBody.Call("INTERNAL_CALL_MoveRotation", ScriptingMemberCall<kBodyOf, &Rigidbody2D::MoveRotation>),
    VEXEL_BODY_VECTOR("velocity", GetVelocity, SetVelocity),
    VEXEL_BODY_PROPERTY("angularVelocity", GetAngularVelocity, SetAngularVelocity),
    VEXEL_BODY_PROPERTY("mass", GetMass, SetMass),
    VEXEL_BODY_VECTOR("centerOfMass", GetCenterOfMass, SetCenterOfMass),
    kBody.Call("INTERNAL_get_worldCenterOfMass", &WorldCenterOfMass),
    VEXEL_BODY_PROPERTY("inertia", GetInertia, SetInertia),
    VEXEL_BODY_PROPERTY("drag", GetDrag, SetDrag),
    VEXEL_BODY_PROPERTY("angularDrag", GetAngularDrag, SetAngularDrag),
    VEXEL_BODY_PROPERTY("gravityScale", GetGravityScale, SetGravityScale),
    VEXEL_BODY_PROPERTY("isKinematic", GetIsKinematic, SetIsKinematic),
    VEXEL_BODY_PROPERTY("fixedAngle", GetFixedAngle, SetFixedAngle),
    kBody.Call("IsSleeping", &IsSleeping),
    kBody.Call("IsAwake", &IsAwake),
    kBody.Call("Sleep", &Sleep),
    kBody.Call("WakeUp", &WakeUp),
    kBody.Call("get_simulated", &GetSimulated),
    kBody.Call("set_simulated", &SetSimulated),
    kBody.Call("get_interpolation", &GetInterpolation),
    kBody.Call("set_interpolation", &SetInterpolation),
    kBody.Call("get_sleepMode", &GetSleepMode),
    kBody.Call("set_sleepMode", &SetSleepMode),
    kBody.Call("get_collisionDetectionMode", &GetCollisionDetectionMode),
    kBody.Call("set_collisionDetectionMode", &SetCollisionDetectionMode),
    kBody.Call("INTERNAL_CALL_AddForce", &AddForce),
    kBody.Call("INTERNAL_CALL_AddRelativeForce", &AddRelativeForce),
    kBody.Call("INTERNAL_CALL_AddForceAtPosition", &AddForceAtPosition),
    kBody.Call("AddTorque", &AddTorque),
    kBody.Call("INTERNAL_CALL_Rigidbody2D_CUSTOM_INTERNAL_GetPoint", &Converted<&b2Body::GetLocalPoint>),
    kBody.Call("INTERNAL_CALL_Rigidbody2D_CUSTOM_INTERNAL_GetRelativePoint",
               &Converted<&b2Body::GetWorldPoint>),
    kBody.Call("INTERNAL_CALL_Rigidbody2D_CUSTOM_INTERNAL_GetVector", &Converted<&b2Body::GetLocalVector>),
    kBody.Call("INTERNAL_CALL_Rigidbody2D_CUSTOM_INTERNAL_GetRelativeVector",
               &Converted<&b2Body::GetWorldVector>),
    kBody.Call("INTERNAL_CALL_Rigidbody2D_CUSTOM_INTERNAL_GetPointVelocity",
               &Converted<&b2Body::GetLinearVelocityFromWorldPoint>),
    kBody.Call("INTERNAL_CALL_Rigidbody2D_CUSTOM_INTERNAL_GetRelativePointVelocity",
               &Converted<&b2Body::GetLinearVelocityFromLocalPoint>),
};

#undef VEXEL_BODY_VECTOR
#undef VEXEL_BODY_PROPERTY
} // namespace

void AddRigidbody2DInternalCalls()
{
    AddScriptingInternalCalls(kRigidbody2DCalls);
}

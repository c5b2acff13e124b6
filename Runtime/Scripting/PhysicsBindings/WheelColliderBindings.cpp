// VexelEngine.WheelCollider and the WheelGroundHit it fills. `this` is converted first (a dead
// wheel raises before anything changes). The managed hit is 72 bytes on 64-bit (the collider
// reference at 64, after the padding), so it is written field by field, the reference
// through the collector's barrier.

#include <cstddef>

#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Physics/WheelCollider.h"
#include "Runtime/Scripting/PhysicsBindings/Internal/BindingTables.h"

namespace
{
// The property templates take this converter as a template argument, so it has to be a constant
// expression; GetGroundHit calls the same one.
constexpr auto kWheelOf = &ScriptingObjectToNativeOrRaise<WheelCollider>;

// The managed WheelGroundHit's layout.
struct ScriptWheelGroundHit
{
    // Four vectors of 12 bytes fill offsets 0 to 47 and the three floats 48 to 59; a 64-bit
    // pointer needs 8-byte alignment, so 60 to 63 stay unused. Reordering fields here breaks the
    // match with the managed struct.
    Vector3f point;
    Vector3f normal;
    Vector3f forwardDir;
    Vector3f sidewaysDir;
    float force;
    float forwardSlip;
    float sidewaysSlip;
    ScriptingObjectPtr collider;
};
// With pointers of another size the first operand is true, so the layout is checked on 64-bit
// only.
static_assert(sizeof(void*) != 8 ||
                  (offsetof(ScriptWheelGroundHit, collider) == 64 && sizeof(ScriptWheelGroundHit) == 72),
              "the managed WheelGroundHit");

// Answers 0 and leaves *out untouched when the wheel reports no hit; on 1 each field has been
// written.
MonoBoolean GetGroundHit(ScriptingObjectPtr self, ScriptWheelGroundHit* out)
{
    const WheelCollider& wheel = *kWheelOf(self);
    WheelGroundHit hit;
    if (!wheel.GetGroundHit(hit))
        return 0;
    out->point = hit.point;
    out->normal = hit.normal;
    out->forwardDir = hit.forwardDir;
    out->sidewaysDir = hit.sidewaysDir;
    out->force = hit.force;
    out->forwardSlip = hit.forwardSlip;
    out->sidewaysSlip = hit.sidewaysSlip;
    // The native hit names a native collider, so scripts get its managed wrapper; this is the one
    // field that can't be copied as it is.
    StoreScriptingReference(&out->collider, Scripting::GetManagedWrapper(hit.collider));
    return 1;
}

const ScriptingClassCalls kWheel("VexelEngine.WheelCollider");

// One use expands to two table entries, getter then setter, without a trailing comma.
#define WHEEL_PROPERTY(name, getter, setter)                                                                 \
    kWheel.Call("get_" name, ScriptingGetter<kWheelOf, &WheelCollider::getter>),                             \
        kWheel.Call("set_" name, ScriptingSetter<kWheelOf, &WheelCollider::setter>)
// The same pair under the INTERNAL_ names, used for center, the suspension spring and both
// frictions.
#define WHEEL_VALUE_PROPERTY(name, getter, setter)                                                           \
    kWheel.Call("INTERNAL_get_" name, ScriptingGetter<kWheelOf, &WheelCollider::getter>),                    \
        kWheel.Call("INTERNAL_set_" name, ScriptingSetter<kWheelOf, &WheelCollider::setter>)

const ScriptingInternalCall kWheelCalls[] = {
    WHEEL_VALUE_PROPERTY("center", GetCenter, SetCenter),
    WHEEL_PROPERTY("radius", GetRadius, SetRadius),
    WHEEL_PROPERTY("suspensionDistance", GetSuspensionDistance, SetSuspensionDistance),
    WHEEL_VALUE_PROPERTY("suspensionSpring", GetSuspensionSpring, SetSuspensionSpring),
    WHEEL_PROPERTY("mass", GetMass, SetMass),
    WHEEL_VALUE_PROPERTY("forwardFriction", GetForwardFriction, SetForwardFriction),
    WHEEL_VALUE_PROPERTY("sidewaysFriction", GetSidewaysFriction, SetSidewaysFriction),
    WHEEL_PROPERTY("motorTorque", GetMotorTorque, SetMotorTorque),
    WHEEL_PROPERTY("brakeTorque", GetBrakeTorque, SetBrakeTorque),
    WHEEL_PROPERTY("steerAngle", GetSteerAngle, SetSteerAngle),
    kWheel.Call("get_isGrounded", ScriptingGetter<kWheelOf, &WheelCollider::IsGrounded>),
    kWheel.Call("GetGroundHit", &GetGroundHit),
    kWheel.Call("get_rpm", ScriptingGetter<kWheelOf, &WheelCollider::GetRpm>),
};
#undef WHEEL_VALUE_PROPERTY
#undef WHEEL_PROPERTY
// Ten property pairs give 20 entries, and isGrounded, GetGroundHit and rpm bring them to 23;
// adding or dropping a call means changing this number too.
static_assert(sizeof(kWheelCalls) / sizeof(kWheelCalls[0]) == 23, "the managed wheel's calls");
} // namespace

void AddWheelColliderInternalCalls()
{
    AddScriptingInternalCalls(kWheelCalls);
}

// VexelEngine.Rigidbody: the body's motion, mass distribution, switches, forces, pose, sleep
// state and sweeps (a direction of length 1e-5 or less sweeps nothing). `this` is converted first everywhere
// (a dead body raises before anything changes); the body's own accessors answer for a body without an actor.

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Scripting/PhysicsBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/PhysicsBindings/Internal/BindingTables.h"

namespace
{
// Gives scripts access to a rigid body through one table of named calls. Most entries are
// templates instantiated over a Rigidbody member, with this converter turning the script object
// into the native body. The closest point and the two sweeps have functions of their own, because
// they drop a result, check a direction or build script hits. AddRigidbodyInternalCalls registers
// the finished table.
constexpr auto kBodyOf = &ScriptingObjectToNativeOrRaise<Rigidbody>;

// The squared distance is not wanted by scripts.
void BodyClosestPointOnBounds(ScriptingObjectPtr self, const Vector3f* position, Vector3f* result)
{
    const Rigidbody& body = *kBodyOf(self);
    float squaredDistance = 0.0f;
    *result = body.ClosestPointOnBounds(*position, squaredDistance);
}

// The unit direction of a sweep; false for one of length 1e-5 or less, which sweeps nothing.
bool SweepDirection(const Vector3f& direction, Vector3f& unit)
{
    const float length = Magnitude(direction);
    // The negated comparison also turns away a NaN length, which a test for length at or below the
    // limit would let through to the division.
    if (!(length > kShortestScriptDirection))
        return false;
    // A direction of (0, 0, 4) becomes (0, 0, 1), so the length of the script's vector does not
    // affect the sweep. The output is assigned only on this path.
    unit = direction / length;
    return true;
}

// Returns false for a miss or a direction that is too short; for a hit the answer is that of
// StoreScriptRaycastHit.
MonoBoolean BodySweepTest(ScriptingObjectPtr self, const Vector3f* direction, ScriptRaycastHit* hit,
                          float distance)
{
    const Rigidbody& body = *kBodyOf(self);
    // Cleared before the early return, so a failed sweep leaves a null collider and not the one
    // the script's struct held from an earlier call. This function leaves the struct's other
    // fields as they were in that case.
    StoreScriptingReference(&hit->collider, nullptr);
    Vector3f unit;
    PhysKit::RayHit found;
    // The order of the two tests matters: SweepTest reads the unit vector, which is assigned only
    // when SweepDirection returns true.
    if (!SweepDirection(*direction, unit) || !body.SweepTest(unit, distance, found))
        return false;
    return StoreScriptRaycastHit(found, *hit);
}

ScriptingArrayPtr BodySweepTestAll(ScriptingObjectPtr self, const Vector3f* direction, float distance)
{
    const Rigidbody& body = *kBodyOf(self);
    Vector3f unit;
    // A direction that is too short is answered by converting an empty list, so it takes the same
    // route back to the script as a sweep's hits.
    if (!SweepDirection(*direction, unit))
        return ConvertHitsToScriptArray(dynamic_array<PhysKit::RayHit>());
    return ConvertHitsToScriptArray(body.SweepTestAll(unit, distance));
}

const ScriptingClassCalls kBody("VexelEngine.Rigidbody");

// One use makes two table entries: "drag" is joined to the prefixes as get_drag and set_drag. The
// name must be a string literal, as the joining is done by the compiler.
#define BODY_PROPERTY(name, getter, setter)                                                                  \
    kBody.Call("get_" name, ScriptingGetter<kBodyOf, &Rigidbody::getter>),                                   \
        kBody.Call("set_" name, ScriptingSetter<kBodyOf, &Rigidbody::setter>)
// The same pair under the INTERNAL_ prefix, used for values such as velocity, position and
// rotation.
#define BODY_VALUE_PROPERTY(name, getter, setter)                                                            \
    kBody.Call("INTERNAL_get_" name, ScriptingGetter<kBodyOf, &Rigidbody::getter>),                          \
        kBody.Call("INTERNAL_set_" name, ScriptingSetter<kBodyOf, &Rigidbody::setter>)
#define BODY_CALL(name, method)                                                                              \
    kBody.Call("INTERNAL_CALL_" name, ScriptingMemberCall<kBodyOf, &Rigidbody::method>)

const ScriptingInternalCall kRigidbodyCalls[] = {
    BODY_VALUE_PROPERTY("velocity", GetVelocity, SetVelocity),
    BODY_VALUE_PROPERTY("angularVelocity", GetAngularVelocity, SetAngularVelocity),
    BODY_PROPERTY("drag", GetDrag, SetDrag),
    BODY_PROPERTY("angularDrag", GetAngularDrag, SetAngularDrag),
    BODY_PROPERTY("mass", GetMass, SetMass),
    BODY_CALL("SetDensity", SetDensity),
    BODY_PROPERTY("useGravity", GetUseGravity, SetUseGravity),
    BODY_PROPERTY("isKinematic", GetIsKinematic, SetIsKinematic),
    BODY_PROPERTY("freezeRotation", GetFreezeRotation, SetFreezeRotation),
    BODY_PROPERTY("constraints", GetConstraints, SetConstraints),
    BODY_PROPERTY("collisionDetectionMode", GetCollisionDetectionMode, SetCollisionDetectionMode),
    BODY_CALL("AddForce", AddForce),
    BODY_CALL("AddRelativeForce", AddRelativeForce),
    BODY_CALL("AddTorque", AddTorque),
    BODY_CALL("AddRelativeTorque", AddRelativeTorque),
    BODY_CALL("AddForceAtPosition", AddForceAtPosition),
    BODY_CALL("AddExplosionForce", AddExplosionForce),
    kBody.Call("INTERNAL_CALL_ClosestPointOnBounds", &BodyClosestPointOnBounds),
    BODY_CALL("GetRelativePointVelocity", GetRelativePointVelocity),
    BODY_CALL("GetPointVelocity", GetPointVelocity),
    BODY_VALUE_PROPERTY("centerOfMass", GetCenterOfMass, SetCenterOfMass),
    kBody.Call("INTERNAL_get_worldCenterOfMass", ScriptingGetter<kBodyOf, &Rigidbody::GetWorldCenterOfMass>),
    BODY_VALUE_PROPERTY("inertiaTensorRotation", GetInertiaTensorRotation, SetInertiaTensorRotation),
    BODY_VALUE_PROPERTY("inertiaTensor", GetInertiaTensor, SetInertiaTensor),
    BODY_PROPERTY("detectCollisions", GetDetectCollisions, SetDetectCollisions),
    BODY_PROPERTY("useConeFriction", GetUseConeFriction, SetUseConeFriction),
    BODY_VALUE_PROPERTY("position", GetPosition, SetPosition),
    BODY_VALUE_PROPERTY("rotation", GetRotation, SetRotation),
    BODY_CALL("MovePosition", MovePosition),
    BODY_CALL("MoveRotation", MoveRotation),
    BODY_PROPERTY("interpolation", GetInterpolation, SetInterpolation),
    BODY_CALL("Sleep", Sleep),
    BODY_CALL("IsSleeping", IsSleeping),
    BODY_CALL("WakeUp", WakeUp),
    BODY_PROPERTY("solverIterationCount", GetSolverIterationCount, SetSolverIterationCount),
    BODY_PROPERTY("sleepVelocity", GetSleepVelocity, SetSleepVelocity),
    BODY_PROPERTY("sleepAngularVelocity", GetSleepAngularVelocity, SetSleepAngularVelocity),
    BODY_PROPERTY("maxAngularVelocity", GetMaxAngularVelocity, SetMaxAngularVelocity),
    kBody.Call("INTERNAL_CALL_SweepTest", &BodySweepTest),
    kBody.Call("INTERNAL_CALL_SweepTestAll", &BodySweepTestAll),
};
#undef BODY_CALL
#undef BODY_VALUE_PROPERTY
#undef BODY_PROPERTY
// The 15 plain and 7 INTERNAL_ property pairs give 44 entries, the 14 BODY_CALL lines and 4 direct
// calls the other 18. Adding or dropping an entry stops the build until this number is changed
// too; a misspelt name is not noticed here.
static_assert(sizeof(kRigidbodyCalls) / sizeof(kRigidbodyCalls[0]) == 62, "the managed Rigidbody's calls");
} // namespace

void AddRigidbodyInternalCalls()
{
    AddScriptingInternalCalls(kRigidbodyCalls);
}

// VexelEngine.Physics: the physics settings and the scene queries beyond the nearest-hit ray
// (which the core bindings carry over the raycast interface): the ray test, all ray hits,
// capsule and sphere sweeps, sphere overlaps, sphere and capsule checks, the layer matrix and
// ignored collider pairs.
// Without a physics manager the queries hit nothing and the settings read 0.

#include <cmath>

#include "Runtime/Core/Geometry/Ray.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Scripting/PhysicsBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/PhysicsBindings/Internal/BindingTables.h"

// Turns script queries into PhysicsManager calls and their results into managed hits, arrays or
// booleans. The manager is fetched anew on each call and never kept. Queries with a direction
// first pass it through UnitDirection, so the manager gets unit vectors only; hits then go through
// StoreScriptRaycastHit, singly or by way of ConvertHitsToScriptArray, which leave out colliders
// that have no managed wrapper. Settings go through ReadSetting and WriteSetting, except gravity,
// which is a vector. kPhysicsCalls ties all of it to the managed names.
bool StoreScriptRaycastHit(const PhysKit::RayHit& hit, ScriptRaycastHit& out)
{
    // The shape's user data is read back as its Collider; a hit without a shape is treated as one
    // without a collider.
    auto* collider = hit.shape != nullptr ? static_cast<Collider*>(hit.shape->getUserData()) : nullptr;
    ScriptingObjectPtr wrapper = Scripting::GetManagedWrapper(collider);
    StoreScriptingReference(&out.collider, wrapper);
    // Returning here leaves point, normal, distance and the rest as they were, so callers must not
    // read them after false.
    if (wrapper == nullptr)
        return false;
    out.point = hit.point;
    out.normal = hit.normal;
    out.faceIndex = static_cast<int32_t>(hit.faceID);
    out.distance = hit.distance;
    out.uv = Vector2f(hit.u, hit.v);
    return true;
}

ScriptingArrayPtr ConvertHitsToScriptArray(const dynamic_array<PhysKit::RayHit>& hits)
{
    // A managed array cannot grow, so one pass counts the hits with wrappers and a second fills
    // the slots. With three hits of which the middle one has no wrapper, live is 2: the first goes
    // to slot 0, the second is refused and the third goes to slot 1.
    size_t live = 0;
    for (const PhysKit::RayHit& hit : hits)
        live += Scripting::GetManagedWrapper(static_cast<Collider*>(hit.shape->getUserData())) != nullptr;
    ScriptingArrayPtr array = NewScriptingArray(GetScriptingManager().GetCommonClasses().raycastHit, live);
    size_t index = 0;
    for (const PhysKit::RayHit& hit : hits)
    {
        // The bound is tested before the element address is taken, so no slot past the end is
        // touched, even when live is 0. A refused hit leaves index in place and the next one
        // reuses the slot.
        if (index < live &&
            StoreScriptRaycastHit(hit, *ScriptingArrayElementAddress<ScriptRaycastHit>(array, index)))
            ++index;
    }
    return array;
}

namespace
{
// The unit direction; false for one of length 1e-5 or less.
bool UnitDirection(const Vector3f& direction, Vector3f& unit)
{
    const float length = Magnitude(direction);
    // Written as a negated comparison so that a NaN length is refused too, since every comparison
    // with NaN is false. On refusal unit stays unset. A direction of (0, 3, 4) has length 5 and
    // becomes (0, 0.6, 0.8).
    if (!(length > kShortestScriptDirection))
        return false;
    unit = direction / length;
    return true;
}

// Gives scripts an empty array, not null, when a query cannot run.
ScriptingArrayPtr NewHitArray(size_t length)
{
    return NewScriptingArray(GetScriptingManager().GetCommonClasses().raycastHit, length);
}

MonoBoolean RaycastTestFromScript(const Vector3f* origin, const Vector3f* direction, float distance,
                                  int32_t layerMask)
{
    Vector3f unit;
    PhysicsManager* manager = GetPhysicsManager();
    // The order of the tests matters: unit is only filled by UnitDirection and is read by the last
    // operand, which runs only if that succeeded.
    return manager != nullptr && UnitDirection(*direction, unit) &&
           manager->RaycastTest({*origin, unit}, distance, layerMask);
}

ScriptingArrayPtr RaycastAllFromScript(const Vector3f* origin, const Vector3f* direction, float distance,
                                       int32_t layerMask)
{
    Vector3f unit;
    PhysicsManager* manager = GetPhysicsManager();
    if (manager == nullptr || !UnitDirection(*direction, unit))
        return NewHitArray(0);
    return ConvertHitsToScriptArray(manager->RaycastAll({*origin, unit}, distance, layerMask));
}

MonoBoolean CapsuleCastFromScript(const Vector3f* point1, const Vector3f* point2, float radius,
                                  const Vector3f* direction, ScriptRaycastHit* hit, float distance,
                                  int32_t layerMask)
{
    // Clears the collider before anything can fail, so on every false return the script's hit
    // holds no collider from an earlier query.
    StoreScriptingReference(&hit->collider, nullptr);
    Vector3f unit;
    PhysicsManager* manager = GetPhysicsManager();
    if (manager == nullptr || !UnitDirection(*direction, unit))
        return false;
    PhysKit::RayHit found;
    if (!manager->CapsuleCast(*point1, *point2, radius, unit, distance, found, layerMask))
        return false;
    // A sweep whose hit collider has no wrapper is reported as a miss; no further hit is looked
    // for.
    return StoreScriptRaycastHit(found, *hit);
}

ScriptingArrayPtr CapsuleCastAllFromScript(const Vector3f* point1, const Vector3f* point2, float radius,
                                           const Vector3f* direction, float distance, int32_t layerMask)
{
    Vector3f unit;
    PhysicsManager* manager = GetPhysicsManager();
    if (manager == nullptr || !UnitDirection(*direction, unit))
        return NewHitArray(0);
    return ConvertHitsToScriptArray(
        manager->CapsuleCastAll(*point1, *point2, radius, unit, distance, layerMask));
}

ScriptingArrayPtr OverlapSphereFromScript(const Vector3f* position, float radius, int32_t layerMask)
{
    // Fetched ahead of the manager check because the empty result needs the element class as well.
    ScriptingClassPtr colliderClass = GetScriptingManager().GetCommonClasses().collider;
    PhysicsManager* manager = GetPhysicsManager();
    if (manager == nullptr)
        return NewScriptingArray(colliderClass, 0);
    const dynamic_array<Collider*>& colliders = manager->OverlapSphere(*position, radius, layerMask);
    ScriptingArrayPtr array = NewScriptingArray(colliderClass, colliders.size());
    // Each collider found gets the slot of its own index and none are skipped, so the length
    // equals the overlap count, unlike in ConvertHitsToScriptArray.
    for (size_t i = 0; i < colliders.size(); ++i)
        SetScriptingArrayObjectElement(array, i, Scripting::GetManagedWrapper(colliders[i]));
    return array;
}

// The settings' getters read 0 and their setters do nothing without a manager.
template <auto Getter> auto ReadSetting() -> decltype((std::declval<PhysicsManager&>().*Getter)())
{
    // The return type is the getter's own, and the fallback 0 must convert to it. That works for
    // the float and integer settings but not for a vector, so gravity has its own lambdas.
    PhysicsManager* manager = GetPhysicsManager();
    return manager != nullptr ? (manager->*Getter)() : 0;
}

// T has to be spelled out in the table, as taking the function's address leaves nothing to deduce
// it from. It must match the managed parameter: float, or int32_t for the solver iterations.
template <auto Setter, class T> void WriteSetting(T value)
{
    if (PhysicsManager* manager = GetPhysicsManager())
        (manager->*Setter)(value);
}

const ScriptingClassCalls kPhysics("VexelEngine.Physics");

// The lambdas capture nothing, so they can serve as plain function pointers.
// penetrationPenaltyForce reaches no manager setting: it reads 0 and drops what is written.
const ScriptingInternalCall kPhysicsCalls[] = {
    kPhysics.Call("INTERNAL_get_gravity",
                  [](Vector3f* gravity)
                  {
                      // Writes the result in both cases, so the script never sees an unset vector.
                      PhysicsManager* manager = GetPhysicsManager();
                      *gravity = manager != nullptr ? manager->GetGravity() : Vector3f(0.0f, 0.0f, 0.0f);
                  }),
    kPhysics.Call("INTERNAL_set_gravity",
                  [](const Vector3f* gravity)
                  {
                      if (PhysicsManager* manager = GetPhysicsManager())
                          manager->SetGravity(*gravity);
                  }),
    kPhysics.Call("get_minPenetrationForPenalty", &ReadSetting<&PhysicsManager::GetMinPenetrationForPenalty>),
    kPhysics.Call("set_minPenetrationForPenalty",
                  &WriteSetting<&PhysicsManager::SetMinPenetrationForPenalty, float>),
    kPhysics.Call("get_bounceThreshold", &ReadSetting<&PhysicsManager::GetBounceThreshold>),
    kPhysics.Call("set_bounceThreshold", &WriteSetting<&PhysicsManager::SetBounceThreshold, float>),
    kPhysics.Call("get_sleepVelocity", &ReadSetting<&PhysicsManager::GetSleepVelocity>),
    kPhysics.Call("set_sleepVelocity", &WriteSetting<&PhysicsManager::SetSleepVelocity, float>),
    kPhysics.Call("get_sleepAngularVelocity", &ReadSetting<&PhysicsManager::GetSleepAngularVelocity>),
    kPhysics.Call("set_sleepAngularVelocity", &WriteSetting<&PhysicsManager::SetSleepAngularVelocity, float>),
    kPhysics.Call("get_maxAngularVelocity", &ReadSetting<&PhysicsManager::GetMaxAngularVelocity>),
    kPhysics.Call("set_maxAngularVelocity", &WriteSetting<&PhysicsManager::SetMaxAngularVelocity, float>),
    kPhysics.Call("get_solverIterationCount", &ReadSetting<&PhysicsManager::GetSolverIterationCount>),
    kPhysics.Call("set_solverIterationCount",
                  &WriteSetting<&PhysicsManager::SetSolverIterationCount, int32_t>),
    kPhysics.Call("get_penetrationPenaltyForce", [] { return 0.0f; }),
    kPhysics.Call("set_penetrationPenaltyForce", [](float) {}),
    kPhysics.Call("INTERNAL_CALL_Internal_RaycastTest", &RaycastTestFromScript),
    kPhysics.Call("INTERNAL_CALL_RaycastAll", &RaycastAllFromScript),
    kPhysics.Call("INTERNAL_CALL_Internal_CapsuleCast", &CapsuleCastFromScript),
    kPhysics.Call("INTERNAL_CALL_CapsuleCastAll", &CapsuleCastAllFromScript),
    kPhysics.Call("INTERNAL_CALL_OverlapSphere", &OverlapSphereFromScript),
    kPhysics.Call("INTERNAL_CALL_CheckSphere",
                  [](const Vector3f* position, float radius, int32_t layerMask) -> MonoBoolean
                  {
                      PhysicsManager* manager = GetPhysicsManager();
                      return manager != nullptr && manager->CheckSphere(*position, radius, layerMask);
                  }),
    kPhysics.Call(
        "INTERNAL_CALL_CheckCapsule",
        [](const Vector3f* start, const Vector3f* end, float radius, int32_t layerMask) -> MonoBoolean
        {
            PhysicsManager* manager = GetPhysicsManager();
            return manager != nullptr && manager->CheckCapsule(*start, *end, radius, layerMask);
        }),
    kPhysics.Call("IgnoreCollision",
                  [](ScriptingObjectPtr collider1, ScriptingObjectPtr collider2, MonoBoolean ignore)
                  {
                      // Both colliders are converted before the manager is looked up, so a bad
                      // argument raises even without a manager, and no pair is changed when only
                      // the second one fails.
                      Collider* first = ScriptingObjectToNativeOrRaise<Collider>(collider1);
                      Collider* second = ScriptingObjectToNativeOrRaise<Collider>(collider2);
                      if (PhysicsManager* manager = GetPhysicsManager())
                          manager->IgnoreCollision(first, second, ignore != 0);
                  }),
    kPhysics.Call("IgnoreLayerCollision",
                  [](int32_t layer1, int32_t layer2, MonoBoolean ignore)
                  {
                      // The layer numbers are passed on without a range check here.
                      if (PhysicsManager* manager = GetPhysicsManager())
                          manager->IgnoreLayerCollision(layer1, layer2, ignore != 0);
                  }),
    kPhysics.Call("GetIgnoreLayerCollision",
                  [](int32_t layer1, int32_t layer2) -> MonoBoolean
                  {
                      PhysicsManager* manager = GetPhysicsManager();
                      // Without a manager the answer is false, meaning the layers are not ignored.
                      return manager != nullptr && manager->GetIgnoreLayerCollision(layer1, layer2);
                  }),
};
} // namespace

void AddPhysicsQueryInternalCalls()
{
    AddScriptingInternalCalls(kPhysicsCalls);
}

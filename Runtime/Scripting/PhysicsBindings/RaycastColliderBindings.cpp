// VexelEngine.RaycastCollider: the ray's start and length. `this` is converted first (a dead
// collider raises before anything changes).

#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Physics/RaycastCollider.h"
#include "Runtime/Scripting/PhysicsBindings/Internal/BindingTables.h"

namespace
{
// Exposes the ray's start and length to scripts through getter and setter templates instantiated
// over RaycastCollider's accessors, with this converter as their first argument, and registers the
// resulting table in one call.
constexpr auto kRayColliderOf = &ScriptingObjectToNativeOrRaise<RaycastCollider>;

const ScriptingClassCalls kRayCollider("VexelEngine.RaycastCollider");

// Internal calls are bound by name, so each string has to match its managed declaration, including
// which ones carry the INTERNAL_ prefix.
const ScriptingInternalCall kRayColliderCalls[] = {
    kRayCollider.Call("INTERNAL_get_center", ScriptingGetter<kRayColliderOf, &RaycastCollider::GetCenter>),
    kRayCollider.Call("INTERNAL_set_center", ScriptingSetter<kRayColliderOf, &RaycastCollider::SetCenter>),
    kRayCollider.Call("get_length", ScriptingGetter<kRayColliderOf, &RaycastCollider::GetLength>),
    kRayCollider.Call("set_length", ScriptingSetter<kRayColliderOf, &RaycastCollider::SetLength>),
};
} // namespace

void AddRaycastColliderInternalCalls()
{
    AddScriptingInternalCalls(kRayColliderCalls);
}

// VexelEngine.Collider2D and BoxCollider2D: the trigger switch, the attached body, the box's
// centre and size. `this` is converted first everywhere (a dead collider raises before anything
// changes).

#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Scripting/Physics2DBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/Physics2DBindings/Internal/BindingTables.h"

namespace
{
constexpr auto kColliderOf = &ScriptingObjectToNativeOrRaise<Collider2D>;
constexpr auto kBoxOf = &ScriptingObjectToNativeOrRaise<BoxCollider2D>;

// Null for a collider on the ground body.
ScriptingObjectPtr AttachedRigidbody(ScriptingObjectPtr self)
{
    Rigidbody2D* body = kColliderOf(self)->GetAttachedRigidbody();
    return body != nullptr ? Scripting::GetManagedWrapper(body) : nullptr;
}

const ScriptingClassCalls kCollider("VexelEngine.Collider2D");
const ScriptingClassCalls kBox("VexelEngine.BoxCollider2D");

const ScriptingInternalCall kCollider2DCalls[] = {
    kCollider.Call("get_attachedRigidbody", &AttachedRigidbody),
    kCollider.Call("get_isTrigger", ScriptingGetter<kColliderOf, &Collider2D::GetIsTrigger>),
    kCollider.Call("set_isTrigger", ScriptingSetter<kColliderOf, &Collider2D::SetIsTrigger>),
    kBox.Call("INTERNAL_get_center", ScriptingGetter<kBoxOf, &BoxCollider2D::GetCenter>),
    kBox.Call("INTERNAL_set_center", ScriptingSetter<kBoxOf, &BoxCollider2D::SetCenter>),
    kBox.Call("INTERNAL_get_size", ScriptingGetter<kBoxOf, &BoxCollider2D::GetSize>),
    kBox.Call("INTERNAL_set_size", ScriptingSetter<kBoxOf, &BoxCollider2D::SetSize>),
};
} // namespace

void AddCollider2DInternalCalls()
{
    AddScriptingInternalCalls(kCollider2DCalls);
}

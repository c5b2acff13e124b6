// VexelEngine.Collider2D, BoxCollider2D and CircleCollider2D: the trigger switch, the attached
// body, the shape count, bounds, error state, point test and shared material; the box's centre and size, the
// circle's centre and radius. `this` is converted first everywhere (a dead collider raises before anything
// changes).

#include "Runtime/Core/Geometry/AABB.h"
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
constexpr auto kCircleOf = &ScriptingObjectToNativeOrRaise<CircleCollider2D>;

// Null for a collider on the ground body.
ScriptingObjectPtr AttachedRigidbody(ScriptingObjectPtr self)
{
    Rigidbody2D* body = kColliderOf(self)->GetAttachedRigidbody();
    return body != nullptr ? Scripting::GetManagedWrapper(body) : nullptr;
}

ScriptingObjectPtr SharedMaterial(ScriptingObjectPtr self)
{
    PhysicsMaterial2D* material = kColliderOf(self)->GetSharedMaterial();
    return material != nullptr ? Scripting::GetManagedWrapper(material) : nullptr;
}

// A null, destroyed or foreign material clears the collider's.
void SetSharedMaterial(ScriptingObjectPtr self, ScriptingObjectPtr wrapper)
{
    Collider2D& collider = *kColliderOf(self);
    const PhysicsMaterial2D* material = ScriptingObjectToNative<PhysicsMaterial2D>(wrapper);
    collider.SetSharedMaterial(PPtr<PhysicsMaterial2D>(material != nullptr ? material->GetInstanceID() : 0));
}

const ScriptingClassCalls kCollider("VexelEngine.Collider2D");
const ScriptingClassCalls kBox("VexelEngine.BoxCollider2D");
const ScriptingClassCalls kCircle("VexelEngine.CircleCollider2D");

const ScriptingInternalCall kCollider2DCalls[] = {
    kCollider.Call("get_attachedRigidbody", &AttachedRigidbody),
    kCollider.Call("get_isTrigger", ScriptingGetter<kColliderOf, &Collider2D::GetIsTrigger>),
    kCollider.Call("set_isTrigger", ScriptingSetter<kColliderOf, &Collider2D::SetIsTrigger>),
    kCollider.Call("get_shapeCount", ScriptingGetter<kColliderOf, &Collider2D::GetShapeCount>),
    kCollider.Call("INTERNAL_get_bounds", ScriptingGetter<kColliderOf, &Collider2D::GetBounds>),
    kCollider.Call("get_errorState", ScriptingGetter<kColliderOf, &Collider2D::GetErrorState>),
    kCollider.Call("INTERNAL_CALL_OverlapPoint", ScriptingMemberCall<kColliderOf, &Collider2D::OverlapPoint>),
    kCollider.Call("get_sharedMaterial", &SharedMaterial),
    kCollider.Call("set_sharedMaterial", &SetSharedMaterial),
    kCircle.Call("INTERNAL_get_center", ScriptingGetter<kCircleOf, &CircleCollider2D::GetCenter>),
    kCircle.Call("INTERNAL_set_center", ScriptingSetter<kCircleOf, &CircleCollider2D::SetCenter>),
    kCircle.Call("get_radius", ScriptingGetter<kCircleOf, &CircleCollider2D::GetRadius>),
    kCircle.Call("set_radius", ScriptingSetter<kCircleOf, &CircleCollider2D::SetRadius>),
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

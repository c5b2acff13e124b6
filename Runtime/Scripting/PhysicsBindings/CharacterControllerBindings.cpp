// VexelEngine.CharacterController and the managed ControllerColliderHit its moves hand to
// "OnControllerColliderHit". `this` is converted first everywhere (a dead controller raises
// before anything moves). The hit object's fields are found by name and written through the
// bridge, references through the collector's barrier.

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Scripting/PhysicsBindings/Internal/BindingTables.h"

namespace
{
// Exposes the native character controller to scripts and builds the managed object that describes
// what a move ran into. Control flows both ways: scripts reach the controller through the thunks
// in kControllerCalls, and native code reaches NewControllerHit through an installed hook.
// AddCharacterControllerInternalCalls sets up the first direction and InstallControllerScriptHooks
// the second. The only changing state is g_HitFields, which remembers the managed fields between
// hits.
constexpr auto kControllerOf = &ScriptingObjectToNativeOrRaise<CharacterController>;

const ScriptingClassCalls kController("VexelEngine.CharacterController");

// Expands to two table entries joined by a comma, a getter and a setter. The adjacent string
// literals merge, so CONTROLLER_PROPERTY("radius", GetRadius, SetRadius) registers get_radius and
// set_radius.
#define CONTROLLER_PROPERTY(name, getter, setter)                                                            \
    kController.Call("get_" name, ScriptingGetter<kControllerOf, &CharacterController::getter>),             \
        kController.Call("set_" name, ScriptingSetter<kControllerOf, &CharacterController::setter>)

// The vector properties, velocity and center, carry INTERNAL_ names and are written out, because
// the macro builds only plain get_ and set_ names. isGrounded, velocity and collisionFlags have no
// setter, so scripts can only read them.
const ScriptingInternalCall kControllerCalls[] = {
    kController.Call("INTERNAL_CALL_SimpleMove",
                     ScriptingMemberCall<kControllerOf, &CharacterController::SimpleMove>),
    kController.Call("INTERNAL_CALL_Move", ScriptingMemberCall<kControllerOf, &CharacterController::Move>),
    kController.Call("get_isGrounded", ScriptingGetter<kControllerOf, &CharacterController::IsGrounded>),
    kController.Call("INTERNAL_get_velocity",
                     ScriptingGetter<kControllerOf, &CharacterController::GetVelocity>),
    kController.Call("get_collisionFlags",
                     ScriptingGetter<kControllerOf, &CharacterController::GetCollisionFlags>),
    CONTROLLER_PROPERTY("radius", GetRadius, SetRadius),
    CONTROLLER_PROPERTY("height", GetHeight, SetHeight),
    kController.Call("INTERNAL_get_center", ScriptingGetter<kControllerOf, &CharacterController::GetCenter>),
    kController.Call("INTERNAL_set_center", ScriptingSetter<kControllerOf, &CharacterController::SetCenter>),
    CONTROLLER_PROPERTY("slopeLimit", GetSlopeLimit, SetSlopeLimit),
    CONTROLLER_PROPERTY("stepOffset", GetStepOffset, SetStepOffset),
    CONTROLLER_PROPERTY("detectCollisions", GetDetectCollisions, SetDetectCollisions),
};
#undef CONTROLLER_PROPERTY

// The ControllerColliderHit class's fields, looked up again when the class changes.
struct HitFields
{
    // The class the other members were looked up in; comparing it with the class passed to Find
    // tells whether they still apply.
    ScriptingClassPtr klass = nullptr;
    ScriptingFieldPtr controller = nullptr;
    ScriptingFieldPtr collider = nullptr;
    ScriptingFieldPtr point = nullptr;
    ScriptingFieldPtr normal = nullptr;
    ScriptingFieldPtr moveDirection = nullptr;
    ScriptingFieldPtr moveLength = nullptr;
    ScriptingFieldPtr push = nullptr;

    // Returns true only when all seven fields were found. The class is remembered even if a field
    // is missing, so an incomplete class keeps answering false without a new lookup until a
    // different class is passed.
    bool Find(ScriptingClassPtr hit)
    {
        if (klass != hit)
        {
            klass = hit;
            controller = ScriptingClassGetFieldByName(hit, "m_Controller");
            collider = ScriptingClassGetFieldByName(hit, "m_Collider");
            point = ScriptingClassGetFieldByName(hit, "m_Point");
            normal = ScriptingClassGetFieldByName(hit, "m_Normal");
            moveDirection = ScriptingClassGetFieldByName(hit, "m_MoveDirection");
            moveLength = ScriptingClassGetFieldByName(hit, "m_MoveLength");
            push = ScriptingClassGetFieldByName(hit, "m_Push");
        }
        return controller != nullptr && collider != nullptr && point != nullptr && normal != nullptr &&
               moveDirection != nullptr && moveLength != nullptr && push != nullptr;
    }
};

// One cache for all controllers, filled when the first hit object is built.
HitFields g_HitFields;

// Turns a missing object into a null reference, so a record without a collider gives a hit whose
// m_Collider is null.
ScriptingObjectPtr ControllerWrapperOf(Object* object)
{
    return object != nullptr ? Scripting::GetManagedWrapper(object) : nullptr;
}

// Null while the engine assembly lacks the class.
ScriptingObject* NewControllerHit(CharacterController& controller, const ControllerHitRecord& record)
{
    const CommonScriptingClasses& classes = GetScriptingManager().GetCommonClasses();
    // The null test comes first, so Find is not handed a null class here. A class that lacks one
    // of the fields also ends in null, before any object is allocated.
    if (classes.controllerColliderHit == nullptr || !g_HitFields.Find(classes.controllerColliderHit))
        return nullptr;
    ScriptingObjectPtr hit = NewScriptingObject(classes.controllerColliderHit);
    if (hit == nullptr)
        return nullptr;
    // The two references go through SetScriptingFieldObject because the collector has to see them.
    // The plain values are written straight to their addresses, so each cast must match the
    // managed field's type and size: three vectors, a float and a boolean. m_Push starts as false.
    const ScriptingFieldHolder holder{true, hit};
    SetScriptingFieldObject(g_HitFields.controller, holder, ControllerWrapperOf(&controller));
    SetScriptingFieldObject(g_HitFields.collider, holder, ControllerWrapperOf(record.collider));
    *static_cast<Vector3f*>(ScriptingFieldValueAddress(g_HitFields.point, holder)) = record.point;
    *static_cast<Vector3f*>(ScriptingFieldValueAddress(g_HitFields.normal, holder)) = record.normal;
    *static_cast<Vector3f*>(ScriptingFieldValueAddress(g_HitFields.moveDirection, holder)) =
        record.moveDirection;
    *static_cast<float*>(ScriptingFieldValueAddress(g_HitFields.moveLength, holder)) = record.moveLength;
    *static_cast<MonoBoolean*>(ScriptingFieldValueAddress(g_HitFields.push, holder)) = 0;
    return reinterpret_cast<ScriptingObject*>(hit);
}

// Has static storage, so the table stays valid for as long as the hook is installed.
constexpr ControllerScriptingHooks kControllerScriptingHooks{.createControllerHit = &NewControllerHit};
} // namespace

// Registers the whole table at once; an entry added to kControllerCalls needs no change here.
void AddCharacterControllerInternalCalls()
{
    AddScriptingInternalCalls(kControllerCalls);
}

// Makes NewControllerHit available to native code through the hook slot, so that code can ask for
// a managed hit without calling this binding directly.
void InstallControllerScriptHooks()
{
    HookSlot<ControllerScriptingHooks>::Install(kControllerScriptingHooks);
}

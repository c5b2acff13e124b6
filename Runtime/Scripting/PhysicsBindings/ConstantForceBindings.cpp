// VexelEngine.ConstantForce: its four vectors, read and written with no other effect (the
// behaviour applies them at the next fixed step). `this` is converted first.

#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Scripting/PhysicsBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/PhysicsBindings/Internal/BindingTables.h"

namespace
{
constexpr auto kConstantForceOf = &ScriptingObjectToNativeOrRaise<ConstantForce>;

const ScriptingClassCalls kConstantForce("VexelEngine.ConstantForce");

#define CONSTANT_FORCE_VECTOR(name, getter, setter)                                                          \
    kConstantForce.Call("INTERNAL_get_" name, ScriptingGetter<kConstantForceOf, &ConstantForce::getter>),    \
        kConstantForce.Call("INTERNAL_set_" name, ScriptingSetter<kConstantForceOf, &ConstantForce::setter>)

const ScriptingInternalCall kConstantForceCalls[] = {
    CONSTANT_FORCE_VECTOR("force", GetForce, SetForce),
    CONSTANT_FORCE_VECTOR("relativeForce", GetRelativeForce, SetRelativeForce),
    CONSTANT_FORCE_VECTOR("torque", GetTorque, SetTorque),
    CONSTANT_FORCE_VECTOR("relativeTorque", GetRelativeTorque, SetRelativeTorque),
};
#undef CONSTANT_FORCE_VECTOR
} // namespace

void AddConstantForceInternalCalls()
{
    AddScriptingInternalCalls(kConstantForceCalls);
}

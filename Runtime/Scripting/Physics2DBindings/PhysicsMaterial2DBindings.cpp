// VexelEngine.PhysicsMaterial2D: the script constructor (a run-time material of the name, or
// unnamed; friction 0.4, bounciness 0) and the material's two settings. Every call but the
// constructor converts `this` first.

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/Physics2DBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/Physics2DBindings/Internal/BindingTables.h"

namespace
{
constexpr auto kMaterial2DOf = &ScriptingObjectToNativeOrRaise<PhysicsMaterial2D>;

void CreateMaterial2DForScript(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    auto* material = static_cast<PhysicsMaterial2D*>(
        CreateObjectOfClass(ClassID::PhysicsMaterial2D, 0, kMemBaseObject, kCreateObjectDefault));
    if (material == nullptr)
        return;
    material->Reset();
    material->SetName(name != nullptr ? ScriptingStringToStd(name).c_str() : "");
    material->PostLoad(0);
    Scripting::BindManagedWrapper(self, *material);
}

const ScriptingClassCalls kMaterial2D("VexelEngine.PhysicsMaterial2D");

const ScriptingInternalCall kPhysicsMaterial2DCalls[] = {
    kMaterial2D.Call("Internal_Create", &CreateMaterial2DForScript),
    kMaterial2D.Call("get_bounciness", ScriptingGetter<kMaterial2DOf, &PhysicsMaterial2D::GetBounciness>),
    kMaterial2D.Call("set_bounciness", ScriptingSetter<kMaterial2DOf, &PhysicsMaterial2D::SetBounciness>),
    kMaterial2D.Call("get_friction", ScriptingGetter<kMaterial2DOf, &PhysicsMaterial2D::GetFriction>),
    kMaterial2D.Call("set_friction", ScriptingSetter<kMaterial2DOf, &PhysicsMaterial2D::SetFriction>),
};
} // namespace

void AddPhysicsMaterial2DInternalCalls()
{
    AddScriptingInternalCalls(kPhysicsMaterial2DCalls);
}

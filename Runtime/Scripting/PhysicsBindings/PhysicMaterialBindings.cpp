// VexelEngine.PhysicMaterial: the script constructor and the material's settings, the
// combine modes in script order. Every call but the constructor converts `this` first.

#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/PhysicsBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/PhysicsBindings/Internal/BindingTables.h"

namespace
{
// Exposes the material's settings to scripts as get/set pairs over PhysicMaterial's own accessors,
// and lets a script constructor make the native material. The constructor runs first in an
// object's life: it creates the material and binds it to the managed object, and the other calls
// then find it again through kMaterialOf, which raises when there is none.
constexpr auto kMaterialOf = &ScriptingObjectToNativeOrRaise<PhysicMaterial>;

// Fix the converter so that a table row names only the member; ScriptingGetter and ScriptingSetter
// derive the rest from the member pointer.
template <auto Member> constexpr auto kGet = ScriptingGetter<kMaterialOf, Member>;
template <auto Member> constexpr auto kSet = ScriptingSetter<kMaterialOf, Member>;

void CreateForScript(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    // A null name becomes an empty one. The string is a named local because text.c_str() must stay
    // valid through the creation call.
    const core::string text = name != nullptr ? ScriptingStringToStd(name) : core::string();
    // When creation yields null, nothing is bound and no error is raised here.
    if (PhysicMaterial* material = CreatePhysicMaterialForScript(text.c_str()))
        Scripting::BindManagedWrapper(self, *material);
}

const ScriptingClassCalls kPhysicMaterial("VexelEngine.PhysicMaterial");

// frictionDirection2 alone uses the INTERNAL_ names; the other settings use plain get_ and set_
// names.
const ScriptingInternalCall kPhysicMaterialCalls[] = {
    kPhysicMaterial.Call("Internal_CreateDynamicsMaterial", &CreateForScript),
    kPhysicMaterial.Call("get_dynamicFriction", kGet<&PhysicMaterial::GetDynamicFriction>),
    kPhysicMaterial.Call("set_dynamicFriction", kSet<&PhysicMaterial::SetDynamicFriction>),
    kPhysicMaterial.Call("get_staticFriction", kGet<&PhysicMaterial::GetStaticFriction>),
    kPhysicMaterial.Call("set_staticFriction", kSet<&PhysicMaterial::SetStaticFriction>),
    kPhysicMaterial.Call("get_bounciness", kGet<&PhysicMaterial::GetBounciness>),
    kPhysicMaterial.Call("set_bounciness", kSet<&PhysicMaterial::SetBounciness>),
    kPhysicMaterial.Call("INTERNAL_get_frictionDirection2", kGet<&PhysicMaterial::GetFrictionDirection2>),
    kPhysicMaterial.Call("INTERNAL_set_frictionDirection2", kSet<&PhysicMaterial::SetFrictionDirection2>),
    kPhysicMaterial.Call("get_dynamicFriction2", kGet<&PhysicMaterial::GetDynamicFriction2>),
    kPhysicMaterial.Call("set_dynamicFriction2", kSet<&PhysicMaterial::SetDynamicFriction2>),
    kPhysicMaterial.Call("get_staticFriction2", kGet<&PhysicMaterial::GetStaticFriction2>),
    kPhysicMaterial.Call("set_staticFriction2", kSet<&PhysicMaterial::SetStaticFriction2>),
    kPhysicMaterial.Call("get_frictionCombine", kGet<&PhysicMaterial::GetFrictionCombine>),
    kPhysicMaterial.Call("set_frictionCombine", kSet<&PhysicMaterial::SetFrictionCombine>),
    kPhysicMaterial.Call("get_bounceCombine", kGet<&PhysicMaterial::GetBounceCombine>),
    kPhysicMaterial.Call("set_bounceCombine", kSet<&PhysicMaterial::SetBounceCombine>),
};
} // namespace

void AddPhysicMaterialInternalCalls()
{
    AddScriptingInternalCalls(kPhysicMaterialCalls);
}

// VexelEngine.Object: names, hide flags, the text form, cloning and instantiation, and the
// destruction calls that the script behaviours' bridge does not already carry (Destroy and
// the finds are its own rows), and the keep mark of level loads. Destruction and keeping
// never raise: a null or dead wrapper does nothing.

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Objects/Cloning/CloneObject.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObjectQueries.h"
#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/CoreBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/CoreBindings/Internal/EngineObjectConversions.h"
#include "Runtime/Scripting/CoreBindings/LevelKeepHooks.h"
#include "Runtime/Scripting/ScriptClasses/ScriptObjects.h"

namespace
{
constexpr auto kObjectOf = &ScriptingObjectToNativeOrRaise<Object>;

// A null or dead target is not kept; keeping one twice lists it twice.
void KeepAcrossLevelLoads(ScriptingObjectPtr target)
{
    Object* object = ScriptingObjectToNative<Object>(target);
    const LevelKeepHooks& hooks = HookSlot<LevelKeepHooks>::Get();
    if (object != nullptr && hooks.dontDestroyOnLoad != nullptr)
        hooks.dontDestroyOnLoad(object);
}

ScriptingObjectPtr WrapperOfClone(Object* clone)
{
    return Scripting::GetManagedWrapper(clone);
}

const ScriptingClassCalls kObject("VexelEngine.Object");

const ScriptingInternalCall kObjectCalls[] = {
    kObject.Call("get_name",
                 [](ScriptingObjectPtr self) { return NewScriptingString(kObjectOf(self)->GetName()); }),
    kObject.Call("set_name",
                 [](ScriptingObjectPtr self, ScriptingStringPtr name)
                 {
                     Object* object = kObjectOf(self);
                     object->SetName(ScriptingStringToStd(name).c_str());
                 }),
    kObject.Call("get_hideFlags", ScriptingGetter<kObjectOf, &Object::GetHideFlags>),
    kObject.Call("set_hideFlags", ScriptingSetter<kObjectOf, &Object::SetHideFlags>),
    kObject.Call(
        "ToString", [](ScriptingObjectPtr self)
        { return NewScriptingStringFromStd(GetObjectDescription(ScriptingObjectToNative<Object>(self))); }),
    kObject.Call("Internal_CloneSingle",
                 [](ScriptingObjectPtr source) { return WrapperOfClone(CloneObject(*kObjectOf(source))); }),
    kObject.Call("INTERNAL_CALL_Internal_InstantiateSingle",
                 [](ScriptingObjectPtr source, const Vector3f& position, const Quaternionf& rotation)
                 { return WrapperOfClone(InstantiateObject(*kObjectOf(source), position, rotation)); }),
    kObject.Call("DestroyObject", [](ScriptingObjectPtr object, float delay)
                 { DestroyObjectFromScripting(ScriptingObjectGetInstanceID(object), delay); }),
    kObject.Call("DontDestroyOnLoad", &KeepAcrossLevelLoads),
    // The flag that would allow destroying assets is accepted and not used.
    kObject.Call("DestroyImmediate", [](ScriptingObjectPtr object, MonoBoolean)
                 { DestroyObjectChecked(ScriptingObjectToNative<Object>(object)); }),
};
} // namespace

void AddObjectInternalCalls()
{
    AddScriptingInternalCalls(kObjectCalls);
}

// VexelEngine.Behaviour's switch. MonoBehaviour's coroutines, delayed calls and GUI-layout
// flag are the script behaviours' bridge's rows.

#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Scripting/CoreBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/CoreBindings/Internal/EngineObjectConversions.h"

namespace
{
constexpr auto kBehaviourOf = &ScriptingObjectToNativeOrRaise<Behaviour>;

const ScriptingClassCalls kBehaviour("VexelEngine.Behaviour");

const ScriptingInternalCall kBehaviourCalls[] = {
    kBehaviour.Call("get_enabled", ScriptingGetter<kBehaviourOf, &Behaviour::GetEnabled>),
    kBehaviour.Call("set_enabled", ScriptingSetter<kBehaviourOf, &Behaviour::SetEnabled>),
};
} // namespace

void AddBehaviourInternalCalls()
{
    AddScriptingInternalCalls(kBehaviourCalls);
}

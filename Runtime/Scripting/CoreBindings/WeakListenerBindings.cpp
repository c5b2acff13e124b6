// VexelEngine.Events.WeakListenerBindings: native code's call of a list of methods on one
// target, each method's exception logged without stopping the others.

#include <mono/metadata/object.h>

#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Scripting/CoreBindings/Internal/BindingTables.h"

namespace
{
void InvokeCallbacks(ScriptingObjectPtr target, intptr_t methodsHandle, ScriptingArrayPtr arguments)
{
    if (target == nullptr)
        return;
    ScriptingArrayPtr methods =
        reinterpret_cast<ScriptingArrayPtr>(mono_gchandle_get_target(static_cast<uint32_t>(methodsHandle)));
    if (methods == nullptr)
        return;
    for (size_t i = 0; i < GetScriptingArrayLength(methods); ++i)
    {
        MonoMethod* method = *ScriptingArrayElementAddress<MonoMethod*>(methods, i);
        MonoObject* exception = nullptr;
        mono_runtime_invoke_array(method, target, reinterpret_cast<MonoArray*>(arguments), &exception);
        if (exception != nullptr)
            LogScriptingException(reinterpret_cast<ScriptingExceptionPtr>(exception), 0,
                                  "Error Invoking VexelEvent\n");
    }
}

const ScriptingClassCalls kWeakListenerBindings("VexelEngine.Events.WeakListenerBindings");

const ScriptingInternalCall kWeakListenerBindingsCalls[] = {
    kWeakListenerBindings.Call("InvokeCallbacks", &InvokeCallbacks),
};
} // namespace

void AddWeakListenerBindingsInternalCalls()
{
    AddScriptingInternalCalls(kWeakListenerBindingsCalls);
}

// VexelEngine.Events.WeakListenerBindings: native code's call of a list of methods on one
// target, each method's exception logged without stopping the others.

#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Scripting/CoreBindings/Internal/BindingTables.h"

namespace
{
// Runs a list of methods on one target, in array order and with the same arguments for each. The
// handle leads to a managed array whose elements are raw MonoMethod pointers, not objects. A null
// target or a handle without an array ends the call silently.
void InvokeCallbacks(ScriptingObjectPtr target, intptr_t methodsHandle, ScriptingArrayPtr arguments)
{
    if (target == nullptr)
        return;
    ScriptingArrayPtr methods = reinterpret_cast<ScriptingArrayPtr>(
        ScriptingGCHandleGetTarget(static_cast<ScriptingGCHandle>(methodsHandle)));
    if (methods == nullptr)
        return;
    for (size_t i = 0; i < GetScriptingArrayLength(methods); ++i)
    {
        MonoMethod* method = *ScriptingArrayElementAddress<MonoMethod*>(methods, i);
        // Declared inside the loop so that each method starts with none; otherwise one method's
        // exception would be logged again after the next.
        ScriptingExceptionPtr exception = nullptr;
        InvokeScriptingMethodWithArray(method, target, arguments, &exception);
        if (exception != nullptr)
            LogScriptingException(exception, 0, "Error Invoking VexelEvent\n");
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

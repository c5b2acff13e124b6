// VexelEngine.UnhandledExceptionHandler's native handler: an exception that no script caught
// stops the process with a trap when it reached the engine's main thread, so that the crash
// reporter records the state; on any other thread it does nothing.

#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Platform/AbortWithTrap.h"
#include "Runtime/Scripting/CoreBindings/Internal/BindingTables.h"

namespace
{
void NativeUnhandledExceptionHandler()
{
    if (Thread::IsMainThread())
        AbortWithTrap();
}

const ScriptingClassCalls kHandler("VexelEngine.UnhandledExceptionHandler");

const ScriptingInternalCall kHandlerCalls[] = {
    kHandler.Call("NativeUnhandledExceptionHandler", &NativeUnhandledExceptionHandler),
};
} // namespace

void AddUnhandledExceptionHandlerInternalCalls()
{
    AddScriptingInternalCalls(kHandlerCalls);
}

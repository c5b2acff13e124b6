// VexelEngine.Application: the registration of the script log handler. The handler itself
// is managed; the log sink reaches it through the scripting runtime's forwarder.

#include "Runtime/Core/Logging/ScriptLogCallback.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Scripting/CoreBindings/Internal/BindingTables.h"

namespace
{
const ScriptingClassCalls kApplication("VexelEngine.Application");

const ScriptingInternalCall kApplicationCalls[] = {
    kApplication.Call("SetLogCallbackDefined", &SetLogCallbackDefined),
};
} // namespace

void AddApplicationInternalCalls()
{
    AddScriptingInternalCalls(kApplicationCalls);
}

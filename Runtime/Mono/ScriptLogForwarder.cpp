#include "Runtime/Mono/ScriptLogForwarder.h"

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingThreads.h"

namespace
{
void ForwardToScripts(const char* message, const char* stackTrace, int logType)
{
    MonoManager* scripting = FindMonoManager();
    if (scripting == nullptr)
        return;
    // The sink drops what is logged from inside its hook, so the refusal of a thread the
    // runtime does not know is printed instead.
    if (!IsScriptingThreadAttached())
    {
        LogPrintfError("%s\n", kScriptingThreadNotAttached);
        return;
    }
    ScriptingInvocation invocation(scripting->GetCommonClasses().callLogCallback);
    invocation.AddString(message);
    invocation.AddString(stackTrace);
    invocation.AddInt(logType);
    invocation.InvokeIfValid();
}
} // namespace

const ScriptLogHooks kScriptLogForwarder{.forwardToScripts = &ForwardToScripts};

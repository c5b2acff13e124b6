#include "Runtime/Mono/ScriptLogStackTrace.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingThreads.h"

namespace
{
// Set while this thread runs the utility, whose own messages get no trace.
thread_local bool t_ExtractingStackTrace = false;

// Only messages a script logged carry a trace: the engine's own messages come from native
// code, and a trace costs a managed stack walk. The console shows the same trace, so the
// log reads as the script's call chain above the binding's file and line.
void AddScriptStackTrace(const char*, core::string& stackTrace, core::string& consoleStackTrace, int,
                         core::string&, int&, int mode, int)
{
    if ((mode & kLogScriptingLog) == 0 || (mode & kLogDontExtractStacktrace) != 0 || t_ExtractingStackTrace ||
        !IsScriptingThreadAttached())
        return;
    MonoManager* manager = FindMonoManager();
    ScriptingMethodPtr extract = manager != nullptr ? manager->GetCommonClasses().extractStackTrace : nullptr;
    if (extract == nullptr)
        return;
    t_ExtractingStackTrace = true;
    ScriptingInvocation invocation(extract);
    invocation.logException = false;
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = invocation.Invoke(&exception);
    t_ExtractingStackTrace = false;
    if (exception != nullptr)
        return;
    ScriptingStringToStdOut(stackTrace, reinterpret_cast<ScriptingStringPtr>(result));
    consoleStackTrace = stackTrace;
}
} // namespace

void SetScriptLogStackTraceHook(bool installed)
{
    SetLogPreprocessHook(installed ? &AddScriptStackTrace : nullptr);
}

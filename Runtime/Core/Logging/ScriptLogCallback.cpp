/*
 * Installs one fixed hook in the log sink; the hook looks up the forwarder again for each message,
 * so nothing is cached between the two sides.
 */
#include "Runtime/Core/Logging/ScriptLogCallback.h"

#include "Runtime/Core/Logging/LogAssert.h"

namespace
{
void ScriptLogOutputHook(const char* message, const char* stackTrace, int logType)
{
    const ScriptLogHooks& hooks = HookSlot<ScriptLogHooks>::Get();
    if (hooks.forwardToScripts != nullptr)
        hooks.forwardToScripts(message, stackTrace, logType);
}
} // namespace

void SetLogCallbackDefined(bool defined, bool threaded)
{
    if (defined)
        SetLogOutputHook(&ScriptLogOutputHook, threaded);
    else
        SetLogOutputHook(nullptr, false);
}

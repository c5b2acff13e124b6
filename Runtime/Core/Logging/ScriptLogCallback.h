#pragma once

// The bridge from the log sink to the scripts' log callback. Scripts ask for it through
// the script API (Application.SetLogCallbackDefined); the installed output hook hands each
// message to the scripting runtime, which calls the managed callback.

#include "Runtime/Core/Interfaces/HookSlot.h"

// What the log sink's script hook asks of the scripting runtime, which sits above the core.
// A hook table (Runtime/Core/Interfaces/HookSlot.h), read on whichever thread logs. Owner:
// the scripting runtime (Runtime/Mono/ScriptLogForwarder.h), while it runs. An empty entry:
// the hook does nothing.
struct ScriptLogHooks
{
    // Receives (message text, stack-trace text, log type) and invokes the script-side callback.
    void (*forwardToScripts)(const char* message, const char* stackTrace, int logType) = nullptr;
};

// Installs the log output hook when defined is true, or removes it; threaded lets the hook
// run on every thread instead of the main thread only.
void SetLogCallbackDefined(bool defined, bool threaded);

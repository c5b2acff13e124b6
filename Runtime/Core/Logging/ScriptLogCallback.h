#pragma once

// The bridge from the log sink to the scripts' log callback. Scripts ask for it through
// the script API (Application.SetLogCallbackDefined); the scripting runtime supplies the
// forwarder that calls the managed callback once it is up. Until then the installed hook
// does nothing.

// Receives (message text, stack-trace text, log type) and invokes the script-side callback.
using ScriptLogForwarder = void (*)(const char* message, const char* stackTrace, int logType);

// Installs the log output hook when defined is true, or removes it; threaded lets the hook
// run on every thread instead of the main thread only.
void SetLogCallbackDefined(bool defined, bool threaded);

// Set by the scripting runtime when it starts (null again when it stops).
void SetScriptLogForwarder(ScriptLogForwarder forwarder);

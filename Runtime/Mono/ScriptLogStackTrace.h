#pragma once

// The call stack of the script that logs a message, handed to the log sink with the
// message: the sink's pre-process hook, which the scripting host installs once the engine
// assembly's stack-trace utility is resolved and removes when it goes.

// Installs the hook, or removes it (false).
void SetScriptLogStackTraceHook(bool installed);

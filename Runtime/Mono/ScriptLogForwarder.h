#pragma once

// The scripting runtime's answer to the log sink's script hook (ScriptLogHooks): each
// message goes to the engine assembly's Application.CallLogCallback. The runtime installs
// it while it runs.

#include "Runtime/Core/Logging/ScriptLogCallback.h"

extern const ScriptLogHooks kScriptLogForwarder;

#include "Runtime/Core/Logging/ScriptLogCallback.h"

#include <atomic>

#include "Runtime/Core/Logging/LogAssert.h"

namespace
{
// Written by the scripting runtime's start and stop on the main thread; read by the hook
// on whichever thread logs.
std::atomic<ScriptLogForwarder> g_Forwarder{nullptr};

void ScriptLogOutputHook(const char* message, const char* stackTrace, int logType)
{
    if (ScriptLogForwarder forwarder = g_Forwarder.load(std::memory_order_acquire))
        forwarder(message, stackTrace, logType);
}
} // namespace

void SetLogCallbackDefined(bool defined, bool threaded)
{
    if (defined)
        SetLogOutputHook(&ScriptLogOutputHook, threaded);
    else
        SetLogOutputHook(nullptr, false);
}

void SetScriptLogForwarder(ScriptLogForwarder forwarder)
{
    g_Forwarder.store(forwarder, std::memory_order_release);
}

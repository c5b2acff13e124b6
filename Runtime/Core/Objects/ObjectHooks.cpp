// The hook tables through which the object model reaches serialization and the scripting
// bridge. Written on the main thread at start-up, read-only afterwards.

#include "Runtime/Core/Objects/PersistentManagerHooks.h"
#include "Runtime/Core/Objects/ScriptingObjectHooks.h"

namespace
{
PersistentManagerHooks g_PersistentManagerHooks;
ScriptingObjectHooks g_ScriptingObjectHooks;
} // namespace

void InstallPersistentManagerHooks(const PersistentManagerHooks& hooks)
{
    g_PersistentManagerHooks = hooks;
}

const PersistentManagerHooks& GetPersistentManagerHooks()
{
    return g_PersistentManagerHooks;
}

void InstallScriptingObjectHooks(const ScriptingObjectHooks& hooks)
{
    g_ScriptingObjectHooks = hooks;
}

const ScriptingObjectHooks& GetScriptingObjectHooks()
{
    return g_ScriptingObjectHooks;
}

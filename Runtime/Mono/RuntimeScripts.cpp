/*
 * Keeps track of script objects by instance ID in the MonoManager's set and finds them by name or
 * by class. Registration adds an ID, and every lookup goes through FindScript, which turns IDs
 * back into objects and reads their properties through the hooks. Lookups also remove IDs whose
 * object is gone, so they change the set.
 */
#include "Runtime/Mono/RuntimeScripts.h"

#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Mono/MonoManager.h"

namespace
{
const RuntimeScriptHooks& Hooks()
{
    return HookSlot<RuntimeScriptHooks>::Get();
}

bool Equal(const char* a, const char* b)
{
    // Null and empty count as equal, so a class without a namespace is found with either.
    return strcmp(a != nullptr ? a : "", b != nullptr ? b : "") == 0;
}

template <class Matches> Object* FindScript(Matches matches)
{
    MonoManager* manager = FindMonoManager();
    // The className hook stands for the whole table: the other hooks are called unchecked, so they
    // must be installed together.
    if (manager == nullptr || Hooks().className == nullptr)
        return nullptr;
    core::set<int32_t, kMemMono>& scripts = manager->GetRuntimeScripts();
    for (auto it = scripts.begin(); it != scripts.end();)
    {
        Object* script = InstanceIDToObject(*it);
        if (script == nullptr)
        {
            // erase returns the next position, so the loop must not advance again.
            it = scripts.erase(it);
            continue;
        }
        if (matches(script))
            return script;
        ++it;
    }
    return nullptr;
}
} // namespace

void RegisterRuntimeScript(Object* script)
{
    if (script == nullptr)
        return;
    MonoManager* manager = FindMonoManager();
    if (manager == nullptr)
    {
        const char* name = Hooks().className != nullptr ? Hooks().className(script) : nullptr;
        ErrorStringObject(Format("The script '%s' cannot be registered: there is no scripting host",
                                 name != nullptr ? name : "")
                              .c_str(),
                          script->GetInstanceID());
        return;
    }
    manager->GetRuntimeScripts().insert(script->GetInstanceID());
}

Object* FindRuntimeScriptByName(const char* className)
{
    return FindScript([&](Object* script) { return Equal(Hooks().className(script), className); });
}

Object* FindRuntimeScript(const char* className, const char* nameSpace, const char* assemblyName)
{
    return FindScript(
        [&](Object* script)
        {
            return Equal(Hooks().className(script), className) &&
                   Equal(Hooks().nameSpace(script), nameSpace) &&
                   Equal(Hooks().assemblyName(script), assemblyName);
        });
}

Object* FindMonoScriptForClass(ScriptingClassPtr klass)
{
    // Without this test, null would match a script whose class hook returns null.
    if (klass == nullptr)
        return nullptr;
    return FindScript([&](Object* script) { return Hooks().scriptClass(script) == klass; });
}

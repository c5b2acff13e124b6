#pragma once

// The runtime script set of the scripting host: the MonoScript assets (class ID 115) that
// name the script classes, searched by class name, namespace and assembly, or by managed
// class. The searches walk the set in ascending instance-ID order, loading scripts on
// demand, and drop references that no longer resolve. Main thread.

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Mono/ScriptingTypes.h"

class Object;

// What the searches read of a script asset, whose class sits above this library. A hook
// table (Runtime/Core/Interfaces/HookSlot.h). Owner: the script classes
// (Runtime/Scripting/ScriptClasses/, InstallScriptClasses). Without it (its entries are all
// set or all empty) nothing is found.
struct RuntimeScriptHooks
{
    const char* (*className)(Object* script) = nullptr;
    const char* (*nameSpace)(Object* script) = nullptr;
    const char* (*assemblyName)(Object* script) = nullptr;
    ScriptingClassPtr (*scriptClass)(Object* script) = nullptr;
};

void RegisterRuntimeScript(Object* script);
Object* FindRuntimeScriptByName(const char* className);
// Exact, case-sensitive compares of all three.
Object* FindRuntimeScript(const char* className, const char* nameSpace, const char* assemblyName);
// Null for a null class.
Object* FindMonoScriptForClass(ScriptingClassPtr klass);

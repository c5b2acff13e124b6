#pragma once

// The native bodies of the script API's internal calls. Binding groups add their tables
// before the runtime starts; the start registers them all before any script runs. A table
// added while the runtime runs is registered at once.

#include <cstddef>

struct ScriptingInternalCall
{
    // "Namespace.Class::Method"
    const char* name;
    const void* function;
};

// The table must outlive the runtime (binding groups pass static arrays).
void AddScriptingInternalCalls(const ScriptingInternalCall* calls, size_t count);

template <size_t N> void AddScriptingInternalCalls(const ScriptingInternalCall (&calls)[N])
{
    AddScriptingInternalCalls(calls, N);
}

// Registers every table added so far with the runtime; run by the runtime start.
void RegisterAllScriptingInternalCalls();

#include "Runtime/Mono/ScriptingInternalCalls.h"

#include <mono/metadata/loader.h>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Mono/ScriptingRuntime.h"

namespace
{
struct InternalCallTable
{
    const ScriptingInternalCall* calls;
    size_t count;
};

// Main thread only: filled by start-up code before and while the runtime starts.
dynamic_array<InternalCallTable>& Tables()
{
    static dynamic_array<InternalCallTable> tables(kMemMono);
    return tables;
}

// The runtime keeps a copy of each name, so one buffer serves the whole table.
void RegisterTable(const InternalCallTable& table)
{
    core::string name;
    for (size_t i = 0; i < table.count; ++i)
    {
        const ScriptingInternalCall& call = table.calls[i];
        name.assign(call.className).append("::").append(call.methodName);
        mono_add_internal_call(name.c_str(), call.function);
    }
}
} // namespace

void AddScriptingInternalCalls(const ScriptingInternalCall* calls, size_t count)
{
    const InternalCallTable table{calls, count};
    Tables().push_back(table);
    if (IsScriptingRuntimeRunning())
        RegisterTable(table);
}

void RegisterAllScriptingInternalCalls()
{
    for (const InternalCallTable& table : Tables())
        RegisterTable(table);
}

#include "Runtime/Mono/ScriptingInternalCalls.h"

#include <mono/metadata/loader.h>

#include "Runtime/Core/Memory/dynamic_array.h"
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

void RegisterTable(const InternalCallTable& table)
{
    for (size_t i = 0; i < table.count; ++i)
        mono_add_internal_call(table.calls[i].name, table.calls[i].function);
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

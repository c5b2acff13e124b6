#include "Runtime/Mono/ScriptingInternalCalls.h"

#include <mono/metadata/loader.h>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Threads/Thread.h"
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
    // The list takes no lock, and the runtime binds names on the thread that runs scripts.
    VexelAssert(Thread::IsMainThread());
    if (!Thread::IsMainThread())
        return;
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

dynamic_array<ScriptingInternalCall> GetAddedScriptingInternalCalls()
{
    dynamic_array<ScriptingInternalCall> calls(kMemMono);
    for (const InternalCallTable& table : Tables())
    {
        for (size_t i = 0; i < table.count; ++i)
            calls.push_back(table.calls[i]);
    }
    return calls;
}

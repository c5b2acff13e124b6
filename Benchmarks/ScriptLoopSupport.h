#pragma once

// What the benchmarks of script calls share: each pass is a static C# method running a loop
// of a fixed number of calls, looked up once and invoked per benchmark iteration.

#include <cstdint>
#include <cstdlib>

#include <benchmark/benchmark.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvocation.h"

// The static method of the loop class; a missing one stops the benchmark at once.
inline MonoMethod* ScriptLoopMethod(MonoClass* loops, const char* name, int parameterCount)
{
    MonoMethod* method = FindScriptingClassMethod(loops, name, parameterCount);
    if (method == nullptr)
        abort();
    return method;
}

// A benchmark stops at once when a script throws.
inline void InvokeScriptLoop(MonoMethod* method, void** arguments)
{
    MonoObject* exception = nullptr;
    InvokeScriptingMethod(method, nullptr, arguments, &exception);
    if (exception != nullptr)
        abort();
}

// Runs the parameterless pass each iteration and reports the time of one of its calls as
// "time_per_op".
inline void RunScriptPasses(benchmark::State& state, MonoMethod* pass, int64_t callsPerPass)
{
    for (auto _ : state)
        InvokeScriptLoop(pass, nullptr);
    state.counters["time_per_op"] =
        benchmark::Counter(static_cast<double>(callsPerPass),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A script's Debug.Log of a short text, the script's call stack extracted for the message,
// beside the sink's bare native log of the same text, both printed to a capturing hook; and
// VexelEvent.Invoke with four runtime listeners, with the managed bytes 10^6 invocations
// allocate (the runtime's allocation counter of the thread, before and after). Script loops
// run LogAndEventLoops.kLength operations per invoke and report "time_per_op".

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include <benchmark/benchmark.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"

namespace
{
constexpr int32_t kOpsPerPass = 1000;

char g_Sink[512];

int CapturingPrintHook(int, const char* format, va_list args)
{
    vsnprintf(g_Sink, sizeof(g_Sink), format, args);
    return 0;
}

ScriptingClassPtr Loops()
{
    static ScriptingClassPtr loops = []
    {
        StartSceneRuntime(&InstallMonoManagerClass);
        AddCoreScriptBindings();
        if (!StartRuntimeWithScriptHost(VEXEL_BENCHMARK_DATA, "BenchmarkScripts.dll"))
            abort();
        ScriptingClassPtr found = GetMonoManager().FindClass("VexelBenchmarks", "LogAndEventLoops");
        if (found == nullptr)
            abort();
        return found;
    }();
    return loops;
}

MonoMethod* LoopMethod(const char* name, int parameterCount)
{
    MonoMethod* method = mono_class_get_method_from_name(Loops(), name, parameterCount);
    if (method == nullptr)
        abort();
    return method;
}

void PerOperation(benchmark::State& state, int32_t opsPerIteration)
{
    state.counters["time_per_op"] = benchmark::Counter(
        opsPerIteration, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void ScriptPass(benchmark::State& state, const char* passName)
{
    MonoMethod* pass = LoopMethod(passName, 0);
    SetLogPrintHook(&CapturingPrintHook);
    MonoObject* exception = nullptr;
    for (auto _ : state)
        benchmark::DoNotOptimize(mono_runtime_invoke(pass, nullptr, nullptr, &exception));
    SetLogPrintHook(nullptr);
    if (exception != nullptr)
        abort();
    PerOperation(state, kOpsPerPass);
}
BENCHMARK_CAPTURE(ScriptPass, DebugLogShortMessage, "LogShortMessages");
BENCHMARK_CAPTURE(ScriptPass, VexelEventInvokeFourListeners, "InvokeEvent");

// The same text as a plain native message: the sink without a stack extraction.
void NativeLogShortMessage(benchmark::State& state)
{
    Loops();
    SetLogPrintHook(&CapturingPrintHook);
    for (auto _ : state)
    {
        LogDebugString("Short message", 0, "File.cpp", 12, kLogLog, 0, 0);
        benchmark::DoNotOptimize(g_Sink);
    }
    SetLogPrintHook(nullptr);
    PerOperation(state, 1);
}
BENCHMARK(NativeLogShortMessage);

void VexelEventInvokeAllocatedBytes(benchmark::State& state)
{
    MonoMethod* count = LoopMethod("EventAllocatedBytes", 1);
    int32_t passes = 1000;
    void* arguments[] = {&passes};
    int64_t bytes = 0;
    for (auto _ : state)
    {
        MonoObject* exception = nullptr;
        MonoObject* result = mono_runtime_invoke(count, nullptr, arguments, &exception);
        if (exception != nullptr)
            abort();
        bytes = *static_cast<int64_t*>(mono_object_unbox(result));
    }
    state.counters["bytes_per_invoke"] = static_cast<double>(bytes) / (passes * kOpsPerPass);
}
BENCHMARK(VexelEventInvokeAllocatedBytes)->Iterations(1);
} // namespace

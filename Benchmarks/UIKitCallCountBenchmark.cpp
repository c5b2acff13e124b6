// How many internal calls UIMath.GetWidgetBounds makes per transform over the tree of
// UIKitBenchmark (1,000 transforms, 500 widgets), as "internal_calls_per_transform" (goal: at
// most 2). A profiler counts every entry into a managed-to-native wrapper, which slows each
// such call, so this runs in a process of its own; its times are not the walk's.

#include <cstdint>
#include <cstring>

#include <benchmark/benchmark.h>
#include <mono/metadata/debug-helpers.h>
#include <mono/metadata/profiler.h>
#include <mono/utils/mono-publib.h>

#include "Benchmarks/UIKitBenchmarkRuntime.h"

namespace
{
constexpr int64_t kTransforms = 1000;

int64_t g_InternalCalls = 0;

MonoProfilerCallInstrumentationFlags InstrumentInternalCalls(MonoProfiler*, MonoMethod* method)
{
    char* name = mono_method_full_name(method, 1);
    constexpr const char kWrapper[] = "(wrapper managed-to-native)";
    const bool internalCall = name != nullptr && std::strncmp(name, kWrapper, sizeof(kWrapper) - 1) == 0;
    mono_free(name);
    return internalCall ? MONO_PROFILER_CALL_INSTRUMENTATION_ENTER : MONO_PROFILER_CALL_INSTRUMENTATION_NONE;
}

void CountInternalCall(MonoProfiler*, MonoMethod*, MonoProfilerCallContext*)
{
    ++g_InternalCalls;
}

// The profiler must be in place before the runtime compiles the wrappers.
ScriptingClassPtr CountedUIKitLoops()
{
    static bool installed = []
    {
        MonoProfilerHandle profiler = mono_profiler_create(nullptr);
        mono_profiler_set_call_instrumentation_filter_callback(profiler, &InstrumentInternalCalls);
        mono_profiler_set_method_enter_callback(profiler, &CountInternalCall);
        return true;
    }();
    (void)installed;
    return UIKitLoops();
}

void GetWidgetBoundsInternalCalls(benchmark::State& state)
{
    MonoMethod* pass = ScriptLoopMethod(CountedUIKitLoops(), "WidgetBounds", 0);
    InvokeScriptLoop(pass, nullptr);
    int64_t calls = 0, passes = 0;
    for (auto _ : state)
    {
        const int64_t before = g_InternalCalls;
        InvokeScriptLoop(pass, nullptr);
        calls += g_InternalCalls - before;
        ++passes;
    }
    state.counters["internal_calls_per_transform"] =
        static_cast<double>(calls) / static_cast<double>(passes * kTransforms);
}
BENCHMARK(GetWidgetBoundsInternalCalls);
} // namespace

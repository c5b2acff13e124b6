// How many internal calls UIMath.GetWidgetBounds makes per transform over the tree of
// UIKitBenchmark (1,000 transforms, 500 widgets), as "internal_calls_per_transform" (goal: at
// most 2); how many one panel frame of UIKitLayoutBenchmark (TrackTransform and
// RebuildGeometry of 500 unchanged widgets) makes per widget, as "internal_calls_per_widget"
// (goal: at most 2); and the anchor passes of 200 chained rects updated in one frame, the last
// first, as "applies_per_rect" (goal: 1). A profiler counts every entry into a managed-to-native wrapper,
// which slows each such call, so this runs in a process of its own; its times are not the walk's.

#include <cstdint>
#include <cstring>

#include <benchmark/benchmark.h>
#include <mono/metadata/debug-helpers.h>
#include <mono/metadata/object.h>
#include <mono/metadata/profiler.h>
#include <mono/utils/mono-publib.h>

#include "Benchmarks/UIKitBenchmarkRuntime.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjects.h"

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

// The internal calls of one pass (warmed up once), per operation, as the named counter.
void CountInternalCalls(benchmark::State& state, MonoMethod* pass, int64_t opsPerPass, const char* counter)
{
    InvokeScriptLoop(pass, nullptr);
    int64_t calls = 0, passes = 0;
    for (auto _ : state)
    {
        const int64_t before = g_InternalCalls;
        InvokeScriptLoop(pass, nullptr);
        calls += g_InternalCalls - before;
        ++passes;
    }
    state.counters[counter] = static_cast<double>(calls) / static_cast<double>(passes * opsPerPass);
}

void GetWidgetBoundsInternalCalls(benchmark::State& state)
{
    CountInternalCalls(state, ScriptLoopMethod(CountedUIKitLoops(), "WidgetBounds", 0), kTransforms,
                       "internal_calls_per_transform");
}
BENCHMARK(GetWidgetBoundsInternalCalls);

constexpr int64_t kPanelWidgets = 500;
constexpr int64_t kChainedRects = 200;

void PanelFrameInternalCalls(benchmark::State& state)
{
    CountedUIKitLoops();
    CountInternalCalls(state, ScriptLoopMethod(UIKitLayoutLoops(), "PanelFrame", 0), kPanelWidgets,
                       "internal_calls_per_widget");
}
BENCHMARK(PanelFrameInternalCalls);

void ChainedAnchorApplies(benchmark::State& state)
{
    CountedUIKitLoops();
    MonoMethod* pass = ScriptLoopMethod(UIKitLayoutLoops(), "ChainFrame", 0);
    int64_t applies = 0, frames = 0;
    for (auto _ : state)
    {
        NextUIKitFrame();
        MonoObject* exception = nullptr;
        MonoObject* result = InvokeScriptingMethod(pass, nullptr, nullptr, &exception);
        if (exception != nullptr || result == nullptr)
            abort();
        applies += *static_cast<int32_t*>(ScriptingObjectUnbox(result));
        ++frames;
    }
    state.counters["applies_per_rect"] =
        static_cast<double>(applies) / static_cast<double>(frames * kChainedRects);
}
BENCHMARK(ChainedAnchorApplies);
} // namespace

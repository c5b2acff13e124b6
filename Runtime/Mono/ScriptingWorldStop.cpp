#include "Runtime/Mono/ScriptingWorldStop.h"

#include <atomic>

#include <mono/metadata/mono-gc.h>
#include <mono/metadata/profiler.h>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Mono/ScriptingRuntime.h"

namespace
{
struct PendingFunction
{
    void (*function)(void*);
    void* userData;
    bool ran;
};

// Main thread: made on first use and kept, since the runtime has no way to remove a
// profiler; its event callback is only set around one forced collection.
MonoProfilerHandle g_Profiler = nullptr;
// Taken by the first start-world point after it is set: another thread's collection may
// reach one first, which is as good a stopped world as the forced one.
std::atomic<PendingFunction*> g_Pending{nullptr};

void OnCollectorEvent(MonoProfiler*, MonoProfilerGCEvent event, uint32_t, mono_bool)
{
    if (event != MONO_GC_EVENT_PRE_START_WORLD)
        return;
    if (PendingFunction* pending = g_Pending.exchange(nullptr))
    {
        pending->function(pending->userData);
        pending->ran = true;
    }
}
} // namespace

bool RunWithScriptingWorldStopped(void (*function)(void*), void* userData)
{
    if (!IsScriptingRuntimeRunning())
    {
        ErrorString("The managed heap cannot be walked while the scripting runtime is not running");
        return false;
    }
    if (g_Profiler == nullptr)
        g_Profiler = mono_profiler_create(nullptr);
    PendingFunction pending{function, userData, false};
    g_Pending.store(&pending);
    mono_profiler_set_gc_event_callback(g_Profiler, &OnCollectorEvent);
    mono_gc_collect(mono_gc_max_generation());
    mono_profiler_set_gc_event_callback(g_Profiler, nullptr);
    g_Pending.store(nullptr);
    if (!pending.ran)
        ErrorString("The managed collector never stopped the world for the heap walk");
    return pending.ran;
}

#include "Runtime/Mono/ScriptingAllocationTrace.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/debug-helpers.h>
#include <mono/metadata/mono-gc.h>
#include <mono/metadata/object.h>
#include <mono/metadata/profiler.h>

namespace
{
ManagedAllocationReport g_Report = nullptr;

void OnAllocation(MonoProfiler*, MonoObject* object)
{
    MonoClass* klass = mono_object_get_class(object);
    g_Report(mono_class_get_namespace(klass), mono_class_get_name(klass), mono_object_get_size(object));
}

struct StackWalk
{
    void (*frame)(const char*);
    int remaining;
};

mono_bool WalkFrame(MonoMethod* method, int32_t, int32_t, mono_bool managed, void* data)
{
    StackWalk& walk = *static_cast<StackWalk*>(data);
    if (managed)
    {
        char* name = mono_method_full_name(method, 0);
        walk.frame(name);
        mono_free(name);
    }
    return --walk.remaining <= 0;
}
} // namespace

bool TraceManagedAllocations(ManagedAllocationReport report)
{
    if (report == nullptr || mono_get_root_domain() != nullptr)
        return false;
    MonoProfilerHandle profiler = mono_profiler_create(nullptr);
    if (!mono_profiler_enable_allocations())
        return false;
    g_Report = report;
    mono_profiler_set_gc_allocation_callback(profiler, &OnAllocation);
    return true;
}

void WalkManagedStack(void (*frame)(const char* methodName), int limit)
{
    if (frame == nullptr || limit <= 0 || mono_get_root_domain() == nullptr)
        return;
    StackWalk walk{frame, limit};
    mono_stack_walk_no_il(&WalkFrame, &walk);
}

int64_t GetManagedHeapSize()
{
    return mono_get_root_domain() != nullptr ? mono_gc_get_heap_size() : 0;
}

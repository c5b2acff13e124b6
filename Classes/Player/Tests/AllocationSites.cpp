#include "Classes/Player/Tests/AllocationSites.h"

#include <execinfo.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/debug-helpers.h>
#include <mono/metadata/object.h>
#include <mono/metadata/profiler.h>

#include "Runtime/Core/PlatformServices/PlatformServices.h"
#include "Runtime/Core/Testing/AllocationCounter.h"

namespace
{
constexpr int kDepth = 24;
int g_From = -1;
int g_To = -1;
// Set while this thread writes a site: what the writing allocates is not a site.
thread_local bool t_Writing = false;
pthread_t g_MainThread;

bool InWindow()
{
    if (t_Writing)
        return false;
    const int refresh = static_cast<int>(GetTimeSinceStartup() * 60.0 + 0.5);
    return refresh >= g_From && refresh <= g_To;
}

mono_bool WriteManagedFrame(MonoMethod* method, int32_t, int32_t, mono_bool managed, void* data);

void WriteManagedStack()
{
    // Managed frames are walked on the main thread alone, once the runtime is up.
    if (!pthread_equal(pthread_self(), g_MainThread) || mono_get_root_domain() == nullptr)
        return;
    int frames = 0;
    mono_stack_walk_no_il(&WriteManagedFrame, &frames);
}

// Writes straight to the descriptor: the observer may not allocate through the labelled calls,
// and backtrace_symbols_fd asks the C heap for nothing.
class SiteWriter final : public LabelledAllocationObserver
{
public:
    void OnAllocated(void*, size_t size, MemoryLabel label) override
    {
        if (!InWindow())
            return;
        t_Writing = true;
        char header[96];
        const int length = std::snprintf(header, sizeof(header), "site native %d size %zu label %d\n",
                                         static_cast<int>(GetTimeSinceStartup() * 60.0 + 0.5), size,
                                         static_cast<int>(label));
        (void)!write(STDERR_FILENO, header, static_cast<size_t>(length));
        void* frames[kDepth];
        backtrace_symbols_fd(frames, backtrace(frames, kDepth), STDERR_FILENO);
        WriteManagedStack();
        (void)!write(STDERR_FILENO, "site end\n", 9);
        t_Writing = false;
    }
};

SiteWriter g_Writer;

mono_bool WriteManagedFrame(MonoMethod* method, int32_t, int32_t, mono_bool managed, void* data)
{
    int& frames = *static_cast<int*>(data);
    if (!managed)
        return ++frames >= kDepth;
    char* name = mono_method_full_name(method, 0);
    std::fprintf(stderr, "  %s\n", name);
    mono_free(name);
    return ++frames >= kDepth;
}

void OnManagedAllocation(MonoProfiler*, MonoObject* object)
{
    if (!InWindow())
        return;
    t_Writing = true;
    MonoClass* klass = mono_object_get_class(object);
    std::fprintf(stderr, "site managed %d size %u class %s.%s\n",
                 static_cast<int>(GetTimeSinceStartup() * 60.0 + 0.5), mono_object_get_size(object),
                 mono_class_get_namespace(klass), mono_class_get_name(klass));
    WriteManagedStack();
    std::fprintf(stderr, "site end\n");
    t_Writing = false;
}
} // namespace

void StartAllocationSites()
{
    const char* window = std::getenv("VEXEL_TEST_ALLOCATION_SITES");
    if (window == nullptr || std::sscanf(window, "%d-%d", &g_From, &g_To) != 2)
        return;
    // The first backtrace loads the unwinder, which allocates: done here, outside the window.
    void* frames[kDepth];
    backtrace(frames, kDepth);
    (void)GetTimeSinceStartup();
    g_MainThread = pthread_self();
    SetLabelledAllocationObserver(&g_Writer);
    MonoProfilerHandle profiler = mono_profiler_create(nullptr);
    if (mono_profiler_enable_allocations())
        mono_profiler_set_gc_allocation_callback(profiler, &OnManagedAllocation);
}

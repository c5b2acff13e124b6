#include "Classes/Player/Tests/AllocationSites.h"

#include <execinfo.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "Runtime/Core/PlatformServices/PlatformServices.h"
#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/Mono/ScriptingAllocationTrace.h"

namespace
{
constexpr int kDepth = 24;
int g_From = -1;
int g_To = -1;
// Set while this thread writes a site: what the writing allocates is not a site.
thread_local bool t_Writing = false;
pthread_t g_MainThread;

int Refresh()
{
    return static_cast<int>(GetTimeSinceStartup() * 60.0 + 0.5);
}

bool InWindow()
{
    if (t_Writing)
        return false;
    const int refresh = Refresh();
    return refresh >= g_From && refresh <= g_To;
}

void WriteFrame(const char* methodName)
{
    std::fprintf(stderr, "  %s\n", methodName);
}

// Managed frames are walked on the main thread alone (the one attached to the runtime).
void WriteManagedStack()
{
    if (pthread_equal(pthread_self(), g_MainThread))
        WalkManagedStack(&WriteFrame, kDepth);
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
                                         Refresh(), size, static_cast<int>(label));
        (void)!write(STDERR_FILENO, header, static_cast<size_t>(length));
        void* frames[kDepth];
        backtrace_symbols_fd(frames, backtrace(frames, kDepth), STDERR_FILENO);
        WriteManagedStack();
        (void)!write(STDERR_FILENO, "site end\n", 9);
        t_Writing = false;
    }
};

SiteWriter g_Writer;

void OnManagedAllocation(const char* classNamespace, const char* className, uint32_t size)
{
    if (!InWindow())
        return;
    t_Writing = true;
    std::fprintf(stderr, "site managed %d size %u class %s.%s\n", Refresh(), size, classNamespace, className);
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
    // The first backtrace loads the unwinder and the first clock read makes the platform's
    // services, both of which allocate: done here, outside the window.
    void* frames[kDepth];
    backtrace(frames, kDepth);
    (void)GetTimeSinceStartup();
    g_MainThread = pthread_self();
    SetLabelledAllocationObserver(&g_Writer);
    TraceManagedAllocations(&OnManagedAllocation);
}

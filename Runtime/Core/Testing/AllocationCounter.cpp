/*
 * Counts allocations in two atomics, fed by wrappers round the labelled entry points and by hooks
 * on the C heap. A wrapper raises a per-thread depth while the real call runs, and the heap side
 * counts only at depth zero, so what the backend allocates underneath is not added again. Wrappers
 * that allocate also ask the observer, if one is set, for permission first and report the block
 * afterwards. The preprocessor picks the heap side: sanitizer hooks, or replacements of the
 * allocator functions that forward to glibc.
 */
#include "Runtime/Core/Testing/AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>

#include "Runtime/Core/Memory/Allocation.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// GCC defines these macros; Clang is asked through __has_feature below.
#define VEXEL_SANITIZER_OWNS_MALLOC 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define VEXEL_SANITIZER_OWNS_MALLOC 1
#endif
#endif
#ifndef VEXEL_SANITIZER_OWNS_MALLOC
#define VEXEL_SANITIZER_OWNS_MALLOC 0
#endif

namespace
{
// Constant-initialised, so allocations made before main and by other static initialisers are
// counted correctly.
std::atomic<uint64_t> g_AllocationCount{0};
std::atomic<uint64_t> g_LabelledAllocationCount{0};

// Labelled calls under way on this thread: the C heap allocations they make are part of
// them. A trivially initialised thread-local of the executable needs no allocation to
// reach, so the C allocator's replacements may read it.
thread_local int t_LabelledCallDepth = 0;

std::atomic<LabelledAllocationObserver*> g_Observer{nullptr};

// Runs inside malloc, so it must not allocate: that would call it again without end.
void CountHeapAllocation()
{
    if (t_LabelledCallDepth == 0)
        g_AllocationCount.fetch_add(1, std::memory_order_relaxed);
}

// Marks one labelled request for its scope. It is made before the observer is asked, so refused
// and failed requests count too. The depth is a number rather than a flag, so that the end of a
// nested call leaves the outer one marked.
class LabelledCall
{
public:
    LabelledCall()
    {
        g_AllocationCount.fetch_add(1, std::memory_order_relaxed);
        g_LabelledAllocationCount.fetch_add(1, std::memory_order_relaxed);
        ++t_LabelledCallDepth;
    }
    ~LabelledCall() { --t_LabelledCallDepth; }
    LabelledCall(const LabelledCall&) = delete;
    LabelledCall& operator=(const LabelledCall&) = delete;
};
} // namespace

// Executables linking this library wrap the labelled entry points at link time (see
// CMakeLists.txt); a change of their signatures shows as an undefined __real_ symbol.
extern "C"
{
    // With the linker's --wrap option, calls to a wrapped symbol reach its __wrap_ function, and
    // the __real_ name leads to the original.
    void* __real__Z17AllocateWithLabelmimPKci(size_t, MemoryLabel, size_t, const char*, int);
    void* __real__Z24AllocateWithLabelOptionsmmiiPKci(size_t, size_t, MemoryLabel, int, const char*, int);
    void* __real__Z19ReallocateWithLabelPvmmiiPKci(void*, size_t, size_t, MemoryLabel, int, const char*, int);
    void __real__Z13FreeWithLabelPvi(void*, MemoryLabel);

    void* __wrap__Z17AllocateWithLabelmimPKci(size_t size, MemoryLabel label, size_t align, const char* file,
                                              int line)
    {
        const LabelledCall call;
        // Loaded once per request, so the observer that gave permission is also the one told of
        // the block, even if another is set in between.
        LabelledAllocationObserver* observer = g_Observer.load(std::memory_order_acquire);
        if (observer != nullptr && !observer->AllowAllocation(size, label))
            return nullptr;
        void* block = __real__Z17AllocateWithLabelmimPKci(size, label, align, file, line);
        if (observer != nullptr && block != nullptr)
            observer->OnAllocated(block, size, label);
        return block;
    }

    void* __wrap__Z24AllocateWithLabelOptionsmmiiPKci(size_t size, size_t align, MemoryLabel label,
                                                      int options, const char* file, int line)
    {
        const LabelledCall call;
        LabelledAllocationObserver* observer = g_Observer.load(std::memory_order_acquire);
        if (observer != nullptr && !observer->AllowAllocation(size, label))
            return nullptr;
        void* block = __real__Z24AllocateWithLabelOptionsmmiiPKci(size, align, label, options, file, line);
        if (observer != nullptr && block != nullptr)
            observer->OnAllocated(block, size, label);
        return block;
    }

    void* __wrap__Z19ReallocateWithLabelPvmmiiPKci(void* ptr, size_t size, size_t align, MemoryLabel label,
                                                   int options, const char* file, int line)
    {
        const LabelledCall call;
        LabelledAllocationObserver* observer = g_Observer.load(std::memory_order_acquire);
        // A refusal returns before the real call, so the old block stays valid and still belongs
        // to the caller.
        if (observer != nullptr && !observer->AllowAllocation(size, label))
            return nullptr;
        void* block = __real__Z19ReallocateWithLabelPvmmiiPKci(ptr, size, align, label, options, file, line);
        if (observer != nullptr && block != nullptr)
        {
            // The old address is reported first because a block may be resized in place: in the
            // other order, an observer that tracks addresses would end by dropping a live block.
            // The old block may already be gone here, so its pointer serves only as an identity. A
            // null result reports nothing.
            if (ptr != nullptr)
                observer->OnFreed(ptr, label);
            observer->OnAllocated(block, size, label);
        }
        return block;
    }

    void __wrap__Z13FreeWithLabelPvi(void* ptr, MemoryLabel label)
    {
        // Reported before the real free: afterwards another thread could be given the same
        // address, and its report could arrive first.
        LabelledAllocationObserver* observer = g_Observer.load(std::memory_order_acquire);
        if (observer != nullptr && ptr != nullptr)
            observer->OnFreed(ptr, label);
        __real__Z13FreeWithLabelPvi(ptr, label);
    }
}

#if VEXEL_SANITIZER_OWNS_MALLOC
// The sanitizer runtimes call these hooks for every allocation and free they serve.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, size_t),
                                                         void (*freeHook)(const volatile void*));

namespace
{
void OnSanitizerAllocation(const volatile void*, size_t)
{
    CountHeapAllocation();
}

void OnSanitizerFree(const volatile void*) {}

bool InstallSanitizerHooks()
{
    // The static limits this to one installation however often it is asked for; a second pair of
    // hooks would count every allocation twice.
    static const bool installed =
        __sanitizer_install_malloc_and_free_hooks(OnSanitizerAllocation, OnSanitizerFree) != 0;
    return installed;
}

// Installed during start-up, so that counting runs before the first test asks for it.
[[maybe_unused]] const bool g_SanitizerHooksInstalled = InstallSanitizerHooks();
} // namespace

bool AllocationCountingAvailable()
{
    return InstallSanitizerHooks();
}
#else
// glibc's own entry points, which the replacements below forward to.
extern "C"
{
    // Calling malloc or its relatives by their usual names from the replacements would lead
    // straight back into them.
    void* __libc_malloc(size_t size);
    void* __libc_calloc(size_t count, size_t size);
    void* __libc_realloc(void* block, size_t size);
    void* __libc_memalign(size_t alignment, size_t size);
    void __libc_free(void* block);

    void* malloc(size_t size)
    {
        CountHeapAllocation();
        return __libc_malloc(size);
    }

    void* calloc(size_t count, size_t size)
    {
        CountHeapAllocation();
        return __libc_calloc(count, size);
    }

    void* realloc(void* block, size_t size)
    {
        CountHeapAllocation();
        return __libc_realloc(block, size);
    }

    void* memalign(size_t alignment, size_t size)
    {
        CountHeapAllocation();
        return __libc_memalign(alignment, size);
    }

    void* aligned_alloc(size_t alignment, size_t size)
    {
        // Goes through the replacement above, which does the counting; counting here as well would
        // add two for one request.
        return memalign(alignment, size);
    }

    int posix_memalign(void** result, size_t alignment, size_t size)
    {
        // The alignment must be a power of two no smaller than a pointer: 24 & 23 is 16, so 24 is
        // refused, while 16 & 15 is 0 and passes. On either error the caller's pointer is left
        // untouched.
        if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0)
            return EINVAL;
        void* block = memalign(alignment, size);
        if (block == nullptr)
            return ENOMEM;
        *result = block;
        return 0;
    }

    void free(void* block)
    {
        __libc_free(block);
    }
}

bool AllocationCountingAvailable()
{
    return true;
}
#endif

// A running total that is not reset, so a test takes the difference of two readings. Allocations
// of other threads in between are part of it.
uint64_t GetAllocationCount()
{
    return g_AllocationCount.load(std::memory_order_relaxed);
}

uint64_t GetLabelledAllocationCount()
{
    return g_LabelledAllocationCount.load(std::memory_order_relaxed);
}

// Does not wait for requests under way on other threads. They may still call the previous
// observer, which must stay alive until they finish.
void SetLabelledAllocationObserver(LabelledAllocationObserver* observer)
{
    g_Observer.store(observer, std::memory_order_release);
}

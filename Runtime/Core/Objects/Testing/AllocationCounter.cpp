/*
 * Raises one process-wide counter from two layers: the engine's labelled allocation functions,
 * wrapped by the linker, and the C allocator's entry points, replaced here and forwarded to glibc.
 * The wrappers are compiled in every build, the replacements only without a sanitizer. The counter
 * never goes down, so a caller compares two readings. A labelled call that itself reaches malloc
 * counts in both layers, so a difference shows that something allocated, not how many blocks were
 * made.
 */
#include "Runtime/Core/Objects/Testing/AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>

#include "Runtime/Core/Memory/Allocation.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VEXEL_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
// Nested in its own #if because a preprocessor without __has_feature could not parse the call in a
// combined condition.
#define VEXEL_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef VEXEL_COUNT_ALLOCATIONS
#define VEXEL_COUNT_ALLOCATIONS 1
#endif

namespace
{
// Constant-initialized, so allocations made by static constructors before main are counted and not
// reset later.
std::atomic<uint64_t> g_AllocationCount{0};
} // namespace

bool AllocationCountingAvailable()
{
    return VEXEL_COUNT_ALLOCATIONS != 0;
}

uint64_t GetAllocationCount()
{
    return g_AllocationCount.load(std::memory_order_relaxed);
}

// The engine backend serves labelled blocks from its own heaps without calling malloc, so
// the labelled entry points are counted too: executables linking this library wrap them
// at link time (see CMakeLists.txt).
extern "C"
{
    // With the linker's --wrap option, calls to a symbol reach __wrap_ plus its name, and __real_
    // plus its name reaches the original. The rest of each name is the mangled C++ signature, so
    // changing a parameter type of the wrapped function means renaming both declarations here.
    void* __real__Z17AllocateWithLabelmimPKci(size_t, MemoryLabel, size_t, const char*, int);
    void* __real__Z24AllocateWithLabelOptionsmmiiPKci(size_t, size_t, MemoryLabel, int, const char*,
                                                                    int);
    void* __real__Z19ReallocateWithLabelPvmmiiPKci(void*, size_t, size_t, MemoryLabel, int,
                                                                 const char*, int);

    void* __wrap__Z17AllocateWithLabelmimPKci(size_t size, MemoryLabel label, size_t align,
                                                            const char* file, int line)
    {
        g_AllocationCount.fetch_add(1, std::memory_order_relaxed);
        return __real__Z17AllocateWithLabelmimPKci(size, label, align, file, line);
    }

    // Takes the alignment before the label, the other way round from AllocateWithLabel.
    void* __wrap__Z24AllocateWithLabelOptionsmmiiPKci(size_t size, size_t align, MemoryLabel label,
                                                                    int options, const char* file, int line)
    {
        g_AllocationCount.fetch_add(1, std::memory_order_relaxed);
        return __real__Z24AllocateWithLabelOptionsmmiiPKci(size, align, label, options, file, line);
    }

    void* __wrap__Z19ReallocateWithLabelPvmmiiPKci(void* ptr, size_t size, size_t align,
                                                                 MemoryLabel label, int options,
                                                                 const char* file, int line)
    {
        g_AllocationCount.fetch_add(1, std::memory_order_relaxed);
        return __real__Z19ReallocateWithLabelPvmmiiPKci(ptr, size, align, label, options, file,
                                                                      line);
    }
}

#if VEXEL_COUNT_ALLOCATIONS
// glibc's own entry points, which the replacements below forward to.
extern "C"
{
    // Forwarding to these names keeps the replacements from calling themselves.
    void* __libc_malloc(size_t size);
    void* __libc_calloc(size_t count, size_t size);
    void* __libc_realloc(void* block, size_t size);
    void* __libc_memalign(size_t alignment, size_t size);
    void __libc_free(void* block);

    void* malloc(size_t size)
    {
        // Counted before the request is made, so a failed one counts too. Nothing here may
        // allocate, or it would re-enter malloc.
        g_AllocationCount.fetch_add(1, std::memory_order_relaxed);
        return __libc_malloc(size);
    }

    void* calloc(size_t count, size_t size)
    {
        g_AllocationCount.fetch_add(1, std::memory_order_relaxed);
        return __libc_calloc(count, size);
    }

    void* realloc(void* block, size_t size)
    {
        g_AllocationCount.fetch_add(1, std::memory_order_relaxed);
        return __libc_realloc(block, size);
    }

    void* memalign(size_t alignment, size_t size)
    {
        g_AllocationCount.fetch_add(1, std::memory_order_relaxed);
        return __libc_memalign(alignment, size);
    }

    void* aligned_alloc(size_t alignment, size_t size)
    {
        // Counted once, inside memalign.
        return memalign(alignment, size);
    }

    int posix_memalign(void** result, size_t alignment, size_t size)
    {
        // A power of two shares no bit with the number below it: 16 & 15 is 0 and passes, 24 & 23
        // is 16 and fails. Errors are returned as codes, and the result pointer stays untouched.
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
        // Not counted, but replaced with the rest so that blocks return to the allocator they came
        // from.
        __libc_free(block);
    }
}
#endif

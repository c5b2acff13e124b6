// The "system" memory backend: the labelled entry points over the C allocator. The label
// chooses nothing here; call sites pass it all the same so that the engine backend can
// be swapped in without touching one. Sanitizer and valgrind builds use this backend.

#include <malloc.h>
#include <cstdlib>
#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"

namespace
{
size_t RoundUpAlignment(size_t align)
{
    return (align + kDefaultMemoryAlignment - 1) & ~(kDefaultMemoryAlignment - 1);
}

void* SystemAllocate(size_t size, size_t align)
{
    // glibc's malloc already aligns to 16 on x86_64.
    if (align <= kDefaultMemoryAlignment)
        return std::malloc(size);
    void* block = nullptr;
    return posix_memalign(&block, align, size) == 0 ? block : nullptr;
}

void ReportSystemOutOfMemory(size_t size, size_t align, MemoryLabel label, const char* file, int line)
{
    char text[512];
    snprintf(text, sizeof(text),
             "Could not allocate memory: System out of memory!\n"
             "Trying to allocate: %zuB with %d alignment. MemoryLabel: %s\n"
             "Allocation happend at: Line:%d in %s\n",
             size, static_cast<int>(align), GetMemoryLabelName(label), line, file ? file : "");
    LogDebugString(text, 0, __FILE__, __LINE__, kLogOutOfMemory, 0, 0);
}
} // namespace

void* AllocateWithLabelOptions(size_t size, size_t align, MemoryLabel label, int options,
                               const char* file, int line)
{
    align = RoundUpAlignment(align);
    void* block = SystemAllocate(size, align);
    if (block == nullptr && (options & kAllocateOptionReturnNullIfOutOfMemory) == 0)
        ReportSystemOutOfMemory(size, align, label, file, line);
    return block;
}

void* AllocateWithLabel(size_t size, MemoryLabel label, size_t align, const char* file, int line)
{
    return AllocateWithLabelOptions(size, align, label, kAllocateOptionNone, file, line);
}

void* ReallocateWithLabel(void* ptr, size_t size, size_t align, MemoryLabel label, int options,
                          const char* file, int line)
{
    if (ptr == nullptr)
        return AllocateWithLabelOptions(size, align, label, options, file, line);
    align = RoundUpAlignment(align);
    void* block = nullptr;
    if (align <= kDefaultMemoryAlignment)
    {
        block = std::realloc(ptr, size);
    }
    else
    {
        block = SystemAllocate(size, align);
        if (block != nullptr)
        {
            const size_t oldSize = malloc_usable_size(ptr);
            std::memcpy(block, ptr, oldSize < size ? oldSize : size);
            std::free(ptr);
        }
    }
    // A failed realloc leaves the old block where it was, still owned by the caller.
    if (block == nullptr && (options & kAllocateOptionReturnNullIfOutOfMemory) == 0)
        ReportSystemOutOfMemory(size, align, label, file, line);
    return block;
}

void FreeWithLabel(void* ptr, MemoryLabel)
{
    std::free(ptr);
}

void MemoryManagerThreadInitialize(size_t)
{
}

void MemoryManagerThreadCleanup()
{
}

void MemoryManagerFrameEnd()
{
}

// The "system" memory backend: the labelled entry points over the C allocator. The label
// chooses nothing here; call sites pass it all the same so that the engine backend can
// be swapped in without touching one. Sanitizer and valgrind builds use this backend.

#include <malloc.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/MemoryOverview.h"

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

uint32_t Saturate(size_t bytes)
{
    return bytes > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(bytes);
}
} // namespace

void* AllocateWithLabelOptions(size_t size, size_t align, MemoryLabel label, int options,
                               const char* file, int line)
{
    align = RoundUpAlignment(align);
    void* block = SystemAllocate(size, align);
    if (block == nullptr && (options & kAllocateOptionReturnNullIfOutOfMemory) == 0)
        ReportOutOfMemory(size, align, label, line, file);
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
        ReportOutOfMemory(size, align, label, line, file);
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

BaseAllocator* MemoryManagerGetAllocator(MemoryLabel)
{
    return nullptr;
}

// The C allocator's own figures: bytes in use, and bytes it holds from the system.
uint32_t GetTotalAllocatedMemory()
{
    const struct mallinfo2 info = mallinfo2();
    return Saturate(info.uordblks + info.hblkhd);
}

uint32_t GetTotalReservedMemory()
{
    const struct mallinfo2 info = mallinfo2();
    return Saturate(info.arena + info.hblkhd);
}

uint32_t GetTotalSpareReservedMemory()
{
    const struct mallinfo2 info = mallinfo2();
    return Saturate(info.fordblks);
}

// No allocators of the engine's own to list.
size_t WriteMemoryOverview(char* buffer, size_t capacity)
{
    const int written = snprintf(buffer, capacity, "Memory overview\n\n");
    return written < 0 ? 0 : static_cast<size_t>(written) < capacity ? written : capacity - 1;
}

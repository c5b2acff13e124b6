#pragma once

// The system back end of the heap allocators: C library blocks with a 16-byte prefix that
// records the size asked for. Every address it returns is 16-byte aligned.

#include <cstddef>

struct LowLevelAllocator
{
    static constexpr size_t kPrefixSize = 16;

    static void* Malloc(size_t size);
    // Zeroed; null also when count * size overflows.
    static void* Calloc(size_t count, size_t size);
    // Null on failure, the old block untouched. A null pointer allocates.
    static void* Realloc(void* ptr, size_t size);
    // Null is ignored.
    static void Free(void* ptr);
    // The size the block was last allocated or resized to.
    static size_t GetSize(const void* ptr)
    {
        return *reinterpret_cast<const size_t*>(static_cast<const char*>(ptr) - kPrefixSize);
    }
};

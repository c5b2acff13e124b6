/*
 * Puts a size prefix in front of C library heap blocks: Publish records the requested size and
 * returns the address past it, and Realloc and Free step back over it to reach the real block.
 */
#include "Runtime/Core/Memory/LowLevelAllocator.h"

#include <cstdint>
#include <cstdlib>

namespace
{
void* Publish(void* block, size_t size)
{
    if (block == nullptr)
        return nullptr;
    *static_cast<size_t*>(block) = size;
    return static_cast<char*>(block) + LowLevelAllocator::kPrefixSize;
}

void* PrefixedBlockStart(const void* ptr)
{
    return const_cast<char*>(static_cast<const char*>(ptr)) - LowLevelAllocator::kPrefixSize;
}

bool FitsWithPrefix(size_t size)
{
    return size <= SIZE_MAX - LowLevelAllocator::kPrefixSize;
}
} // namespace

void* LowLevelAllocator::Malloc(size_t size)
{
    return FitsWithPrefix(size) ? Publish(std::malloc(size + kPrefixSize), size) : nullptr;
}

void* LowLevelAllocator::Calloc(size_t count, size_t size)
{
    // Dividing keeps the check itself from wrapping; a zero size skips it, since its product is 0.
    if (size != 0 && count > (SIZE_MAX - kPrefixSize) / size)
        return nullptr;
    const size_t bytes = count * size;
    return Publish(std::calloc(1, bytes + kPrefixSize), bytes);
}

void* LowLevelAllocator::Realloc(void* ptr, size_t size)
{
    if (ptr == nullptr)
        return Malloc(size);
    if (!FitsWithPrefix(size))
        return nullptr;
    // On failure the old block stays valid with its prefix intact, and the caller still owns it.
    return Publish(std::realloc(PrefixedBlockStart(ptr), size + kPrefixSize), size);
}

void LowLevelAllocator::Free(void* ptr)
{
    // Null has no prefix to step back over.
    if (ptr != nullptr)
        std::free(PrefixedBlockStart(ptr));
}

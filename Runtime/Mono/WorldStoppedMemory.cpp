#include "Runtime/Mono/WorldStoppedMemory.h"

#include <sys/mman.h>

#include <cstdlib>

namespace
{
void* CheckedMapping(void* block)
{
    if (block == MAP_FAILED)
        std::abort();
    return block;
}

// The system maps no empty block; an empty request takes one byte (a page).
size_t MappedSize(size_t bytes)
{
    return bytes != 0 ? bytes : 1;
}
} // namespace

void* MapWorldStoppedPages(size_t bytes)
{
    return CheckedMapping(
        mmap(nullptr, MappedSize(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
}

void UnmapWorldStoppedPages(void* block, size_t bytes)
{
    if (block != nullptr)
        munmap(block, MappedSize(bytes));
}

void* RemapWorldStoppedPages(void* block, size_t oldBytes, size_t newBytes)
{
    return CheckedMapping(mremap(block, MappedSize(oldBytes), newBytes, MREMAP_MAYMOVE));
}

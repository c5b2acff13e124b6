// The global new and delete of the engine's executables, in every form, served through the
// labelled entry points under label NewDelete. Linked only into executables (the player and
// the memory manager's tests) as target VexelNewDelete: a library must not replace them for
// whoever links it.

#include <cstdlib>
#include <new>

#include "Runtime/Core/Memory/Allocation.h"

namespace
{
constexpr const char* kNewFile = "Overloaded New";
constexpr const char* kNewArrayFile = "Overloaded New[]";

void* NewBlock(size_t size, size_t align, const char* file)
{
    // Every new expression yields a distinct block, even for 0 bytes.
    return AllocateWithLabel(size == 0 ? 4 : size, kMemNewDelete, align, file, 0);
}

// The throwing forms never return null: the out-of-memory report has been written when
// there is no memory to be had, and nothing in the engine could go on without the object.
void* NewBlockOrAbort(size_t size, size_t align, const char* file)
{
    void* block = NewBlock(size, align, file);
    if (block == nullptr)
        std::abort();
    return block;
}

void DeleteBlock(void* block) noexcept
{
    FreeWithLabel(block, kMemNewDelete);
}
} // namespace

void* operator new(size_t size)
{
    return NewBlockOrAbort(size, kDefaultMemoryAlignment, kNewFile);
}

void* operator new[](size_t size)
{
    return NewBlockOrAbort(size, kDefaultMemoryAlignment, kNewArrayFile);
}

void* operator new(size_t size, std::align_val_t align)
{
    return NewBlockOrAbort(size, static_cast<size_t>(align), kNewFile);
}

void* operator new[](size_t size, std::align_val_t align)
{
    return NewBlockOrAbort(size, static_cast<size_t>(align), kNewArrayFile);
}

void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return NewBlock(size, kDefaultMemoryAlignment, kNewFile);
}

void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return NewBlock(size, kDefaultMemoryAlignment, kNewArrayFile);
}

void* operator new(size_t size, std::align_val_t align, const std::nothrow_t&) noexcept
{
    return NewBlock(size, static_cast<size_t>(align), kNewFile);
}

void* operator new[](size_t size, std::align_val_t align, const std::nothrow_t&) noexcept
{
    return NewBlock(size, static_cast<size_t>(align), kNewArrayFile);
}

void operator delete(void* block) noexcept
{
    DeleteBlock(block);
}

void operator delete[](void* block) noexcept
{
    DeleteBlock(block);
}

void operator delete(void* block, size_t) noexcept
{
    DeleteBlock(block);
}

void operator delete[](void* block, size_t) noexcept
{
    DeleteBlock(block);
}

void operator delete(void* block, std::align_val_t) noexcept
{
    DeleteBlock(block);
}

void operator delete[](void* block, std::align_val_t) noexcept
{
    DeleteBlock(block);
}

void operator delete(void* block, size_t, std::align_val_t) noexcept
{
    DeleteBlock(block);
}

void operator delete[](void* block, size_t, std::align_val_t) noexcept
{
    DeleteBlock(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept
{
    DeleteBlock(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    DeleteBlock(block);
}

void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    DeleteBlock(block);
}

void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    DeleteBlock(block);
}

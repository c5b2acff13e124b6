#pragma once

#include "Runtime/Audio/Kit/KitTypes.h"

#include <new>
#include <utility>

// Every allocation of the kit goes through these hooks, tagged with its memory type.
namespace vexel::kit
{
// Process-wide; null hooks restore the kit's own 16-aligned heap. Refused (37) while any
// kit allocation is live or if only some hooks are given.
Result Memory_Initialize(MemoryAllocCallback alloc, MemoryReallocCallback realloc, MemoryFreeCallback free);
// Allocations made and not yet freed.
int Memory_LiveCount();

void* KitAlloc(size_t size, MemoryType type);
void KitFree(void* ptr, MemoryType type);

template <typename T, typename... Args> T* KitNew(MemoryType type, Args&&... args)
{
    void* p = KitAlloc(sizeof(T), type);
    return p ? new (p) T(std::forward<Args>(args)...) : nullptr;
}

template <typename T> void KitDelete(T* object, MemoryType type)
{
    if (object)
    {
        object->~T();
        KitFree(object, type);
    }
}

// Resizes a container over the kit's allocator (below); false when the hooks refused the
// memory. The allocator reports a refusal by throwing, and no exception leaves the kit: every
// growth whose size comes from outside data goes through here.
template <class Container> bool TryResize(Container& container, size_t size) noexcept
{
    try
    {
        container.resize(size);
        return true;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

// A standard-container allocator over the hooks.
template <typename T, MemoryType kType = kMemoryNormal> struct KitAllocator
{
    using value_type = T;
    KitAllocator() = default;
    template <typename U> KitAllocator(const KitAllocator<U, kType>&) {}
    T* allocate(size_t n)
    {
        void* p = KitAlloc(n * sizeof(T), kType);
        if (!p)
        {
            throw std::bad_alloc();
        }
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t) { KitFree(p, kType); }
    template <typename U> struct rebind
    {
        using other = KitAllocator<U, kType>;
    };
    bool operator==(const KitAllocator&) const { return true; }
    bool operator!=(const KitAllocator&) const { return false; }
};
} // namespace vexel::kit

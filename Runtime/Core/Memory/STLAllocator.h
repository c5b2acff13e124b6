#pragma once

// A standard-library allocator that serves containers through the labelled entry points,
// so engine strings, vectors, maps and sets are counted under their label.

#include <cstddef>

#include "Runtime/Core/Memory/Allocation.h"

template <typename T, MemoryLabel Label = kMemSTL>
class stl_allocator
{
public:
    using value_type = T;

    template <typename U>
    struct rebind
    {
        using other = stl_allocator<U, Label>;
    };

    stl_allocator() noexcept = default;
    template <typename U>
    stl_allocator(const stl_allocator<U, Label>&) noexcept
    {
    }

    T* allocate(size_t count)
    {
        return static_cast<T*>(AllocateWithLabel(count * sizeof(T), Label, alignof(T), __FILE__, __LINE__));
    }
    void deallocate(T* block, size_t) noexcept { FreeWithLabel(block, Label); }

    template <typename U>
    bool operator==(const stl_allocator<U, Label>&) const noexcept
    {
        return true;
    }
};

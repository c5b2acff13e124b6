#pragma once

// A standard-library allocator that serves containers through the labelled entry points,
// so engine strings, vectors, maps and sets are counted under their label.

#include <cstddef>

#include "Runtime/Core/Memory/Allocation.h"

// Align 0 means the type's own alignment. The pointer and size typedefs and max_size are
// the classic allocator form that sparsehash's tables still ask for.
template <typename T, MemoryLabel Label = kMemSTL, size_t Align = 0> class stl_allocator
{
public:
    using value_type = T;
    using pointer = T*;
    using const_pointer = const T*;
    using reference = T&;
    using const_reference = const T&;
    using size_type = size_t;
    using difference_type = ptrdiff_t;

    template <typename U> struct rebind
    {
        using other = stl_allocator<U, Label, Align>;
    };

    stl_allocator() noexcept = default;
    template <typename U> stl_allocator(const stl_allocator<U, Label, Align>&) noexcept {}

    T* allocate(size_t count)
    {
        return static_cast<T*>(
            AllocateWithLabel(count * sizeof(T), Label, Align != 0 ? Align : alignof(T), __FILE__, __LINE__));
    }
    void deallocate(T* block, size_t) noexcept { FreeWithLabel(block, Label); }
    size_type max_size() const noexcept { return static_cast<size_type>(-1) / sizeof(T); }

    template <typename U> bool operator==(const stl_allocator<U, Label, Align>&) const noexcept
    {
        return true;
    }
};

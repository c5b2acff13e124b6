#pragma once

// The allocation steps of the runtime records' creators: a default record, an array of
// default elements, and a release that accepts null. A creator that fails part way frees
// what it made through its Destroy function, which therefore accepts half-made records.

#include <cstdint>
#include <new>

#include "Runtime/Animation/BlobTypes.h"
#include "Runtime/Animation/ChainedAllocator.h"

namespace kinetra_records
{
template <class T> T* NewRecord(zarvik::memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(T), alignof(T));
    return memory == nullptr ? nullptr : new (memory) T();
}

// count default elements into array; true for 0 (array left null).
template <class T> bool NewArray(T*& array, uint32_t count, zarvik::memory::Allocator& allocator)
{
    array = nullptr;
    if (count == 0)
        return true;
    void* memory = allocator.Allocate(sizeof(T) * count, alignof(T));
    if (memory == nullptr)
        return false;
    array = static_cast<T*>(memory);
    for (uint32_t i = 0; i < count; ++i)
        new (array + i) T();
    return true;
}

template <class T> bool NewArray(OffsetPtr<T>& array, uint32_t count, zarvik::memory::Allocator& allocator)
{
    T* elements = nullptr;
    const bool made = NewArray(elements, count, allocator);
    array.Set(elements);
    return made;
}

inline void FreeBlock(const void* block, zarvik::memory::Allocator& allocator)
{
    if (block != nullptr)
        allocator.Deallocate(const_cast<void*>(block));
}
} // namespace kinetra_records

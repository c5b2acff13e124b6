#pragma once

// A standard-library allocator that takes single nodes (of a map, a set or a list) from a
// fixed-block pool, so containers that grow by many small nodes make no general heap
// allocations. Requests for several elements, or for elements larger than the pool's
// blocks, go to the labelled heap under kMemPoolAlloc. The pool takes no lock: a container
// over it is used under its owner's lock.

#include <cstddef>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Memory/BlockAllocator.h"

// Large enough for the node of a map from a pair of 32-bit values to a 32-bit value, of a
// map from an ID to a list position and of a list of small records on 64-bit targets.
constexpr int32_t kPoolNodeBlockSize = 64;
constexpr int32_t kPoolNodeChunkSize = 16384;

template <class T> class PoolNodeAllocator
{
public:
    using value_type = T;

    explicit PoolNodeAllocator(BlockAllocator& pool) noexcept : m_Pool(&pool) {}
    template <class U> PoolNodeAllocator(const PoolNodeAllocator<U>& other) noexcept : m_Pool(other.m_Pool) {}

    T* allocate(size_t count)
    {
        if (FitsBlock(count))
            return static_cast<T*>(m_Pool->Allocate());
        return static_cast<T*>(
            AllocateWithLabel(count * sizeof(T), kMemPoolAlloc, alignof(T), __FILE__, __LINE__));
    }
    void deallocate(T* block, size_t count) noexcept
    {
        if (FitsBlock(count))
            m_Pool->Deallocate(block);
        else
            FreeWithLabel(block, kMemPoolAlloc);
    }

    template <class U> bool operator==(const PoolNodeAllocator<U>& other) const noexcept
    {
        return m_Pool == other.m_Pool;
    }

private:
    template <class U> friend class PoolNodeAllocator;

    bool FitsBlock(size_t count) const
    {
        return count == 1 && sizeof(T) <= static_cast<size_t>(m_Pool->GetBlockSize()) && alignof(T) <= 16;
    }

    BlockAllocator* m_Pool;
};

#pragma once

// An allocator over one block the caller owns: requests are carved from it in order by
// bumping a cursor and nothing is given back, so a tree written in one piece can be
// rebuilt in a block that was sized for it beforehand.

#include <cstddef>
#include <cstdint>

#include "Runtime/Animation/ChainedAllocator.h"

namespace zarvik::memory
{
class InPlaceAllocator : public Allocator
{
public:
    InPlaceAllocator(void* block, size_t size)
        : m_Cursor(reinterpret_cast<uintptr_t>(block)), m_Base(m_Cursor), m_Size(size)
    {
    }

    // The cursor rounded up to the alignment (a power of two); null when the request would
    // pass the end of the block.
    void* Allocate(size_t size, size_t alignment) override
    {
        const uintptr_t rounded = m_Cursor + ((0 - m_Cursor) & (alignment - 1));
        if (rounded < m_Base || rounded - m_Base > m_Size || size > m_Size - (rounded - m_Base))
            return nullptr;
        m_Cursor = rounded + size;
        return reinterpret_cast<void*>(rounded);
    }
    void Deallocate(void*) override {}

private:
    uintptr_t m_Cursor;
    uintptr_t m_Base;
    size_t m_Size;
};
} // namespace zarvik::memory

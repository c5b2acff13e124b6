#pragma once

// A pool of small positive integer IDs: they count up from 1 (0 is never handed out) and
// the most recently freed ID is handed out first. Used to number meshes.
//
// Not locked: each pool is used by one thread (meshes: the main thread).

#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"

class IDPool
{
public:
    IDPool() { Init(); }

    // Forgets every ID handed out.
    void Init();
    uint32_t Allocate();
    // The ID must have been handed out and not freed since.
    void Free(uint32_t id);

private:
    // Element i holds the ID handed out after i while i is free. The free list always ends
    // with the smallest ID never handed out, which equals the array's size.
    dynamic_array<uint32_t> m_Next{kMemDynamicArray};
    int32_t m_FreeHead = 1;
};

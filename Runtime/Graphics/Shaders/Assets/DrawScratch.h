#pragma once

// Scratch bytes of one draw (state and program keys, parameter values): on the stack up to
// kDrawScratchStackBytes, else from the temporary allocator, freed with the scratch. And the
// hash the draw's keys use. Main thread.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Utilities/Hash.h"

constexpr size_t kDrawScratchStackBytes = 1984;

class DrawScratch
{
public:
    explicit DrawScratch(size_t size)
        : m_Heap(size > sizeof(m_Stack) ? static_cast<uint8_t*>(VEXEL_MALLOC_ALIGNED(kMemTempAlloc, size, 16))
                                        : nullptr)
    {
    }
    ~DrawScratch()
    {
        if (m_Heap != nullptr)
            VEXEL_FREE(kMemTempAlloc, m_Heap);
    }
    DrawScratch(const DrawScratch&) = delete;
    DrawScratch& operator=(const DrawScratch&) = delete;

    // 16-byte aligned.
    uint8_t* data() { return m_Heap != nullptr ? m_Heap : m_Stack; }

private:
    alignas(16) uint8_t m_Stack[kDrawScratchStackBytes];
    uint8_t* const m_Heap;
};

// The 32-bit key of a draw's key bytes.
inline uint32_t HashDrawKey(const void* bytes, size_t size)
{
    return MurmurHash2A(bytes, size, 0x9747B28C);
}

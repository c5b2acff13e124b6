#pragma once

// A block filled with one byte value, for soak tests that check no block's contents are
// disturbed by the others' allocations, frees and resizes.

#include <cstddef>
#include <cstring>

struct FilledBlock
{
    unsigned char* ptr;
    size_t size;
    unsigned char fill;

    void Fill() { std::memset(ptr, fill, size); }
    bool Intact() const
    {
        for (size_t i = 0; i < size; ++i)
        {
            if (ptr[i] != fill)
                return false;
        }
        return true;
    }
};

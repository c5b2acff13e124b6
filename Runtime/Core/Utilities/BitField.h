#pragma once

#include <cstdint>

// A set of up to 32 flags, one bit each; layer masks are bit fields of the 32 layers.
struct BitField
{
    uint32_t bits = 0;
};

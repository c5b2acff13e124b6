#pragma once

// Copies `count` 16-bit indices adding `offset` to each (wrapping to 16 bits). A plain loop
// the compiler vectorises; destination may equal source.

#include <cstdint>

inline void CopyIndicesWithOffset(uint16_t* destination, const uint16_t* source, uint32_t count,
                                  int32_t offset)
{
    const uint16_t add = static_cast<uint16_t>(offset);
    for (uint32_t i = 0; i < count; ++i)
        destination[i] = static_cast<uint16_t>(source[i] + add);
}

#pragma once

// Powers of two of 32-bit values, in unsigned arithmetic: texture sizes and the script API.

#include <cstdint>

// 0 and 2^31 count as powers of two.
constexpr bool IsPowerOfTwo(uint32_t value)
{
    return (value & (value - 1)) == 0;
}

// The smallest power of two not below value; 0 gives 0 and anything above 2^31 wraps to 0.
constexpr uint32_t NextPowerOfTwo(uint32_t value)
{
    value -= 1;
    value |= value >> 16;
    value |= value >> 8;
    value |= value >> 4;
    value |= value >> 2;
    value |= value >> 1;
    return value + 1;
}

// The nearer of the powers of two around value; ties go up (3 gives 4, 6 gives 8).
constexpr uint32_t ClosestPowerOfTwo(uint32_t value)
{
    const uint32_t next = NextPowerOfTwo(value);
    const uint32_t previous = next >> 1;
    return value - previous < next - value ? previous : next;
}

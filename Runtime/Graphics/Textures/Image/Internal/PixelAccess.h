#pragma once

// Reading and writing one pixel value of 1 to 4 bytes; 3-byte pixels byte by byte.

#include <cstdint>
#include <cstring>

template <int Bytes> inline uint32_t ReadPixelValue(const uint8_t* p)
{
    if constexpr (Bytes == 1)
        return p[0];
    else if constexpr (Bytes == 2)
    {
        uint16_t v;
        memcpy(&v, p, 2);
        return v;
    }
    else if constexpr (Bytes == 3)
        return p[0] | (p[1] << 8) | (p[2] << 16);
    else
    {
        uint32_t v;
        memcpy(&v, p, 4);
        return v;
    }
}

template <int Bytes> inline void WritePixelValue(uint8_t* p, uint32_t value)
{
    if constexpr (Bytes == 1)
        p[0] = static_cast<uint8_t>(value);
    else if constexpr (Bytes == 2)
    {
        const uint16_t v = static_cast<uint16_t>(value);
        memcpy(p, &v, 2);
    }
    else if constexpr (Bytes == 3)
    {
        p[0] = static_cast<uint8_t>(value);
        p[1] = static_cast<uint8_t>(value >> 8);
        p[2] = static_cast<uint8_t>(value >> 16);
    }
    else
        memcpy(p, &value, 4);
}

// Moves bits so that bit `from` lands on bit `to`.
constexpr uint32_t MoveBits(uint32_t value, int from, int to)
{
    return to >= from ? value << (to - from) : value >> (from - to);
}

#pragma once

#include <cmath>
#include <cstdint>

// Small vector helpers of the navigation runtime; floats as stored, no contraction.
namespace navmath
{
inline void copy(float* dst, const float* src)
{
    dst[0] = src[0];
    dst[1] = src[1];
    dst[2] = src[2];
}

inline float distSqr(const float* a, const float* b)
{
    const float dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
    return dx * dx + dy * dy + dz * dz;
}

// Float to int with NaN -> 0 and saturation: tile data and query boxes are outside input.
inline int32_t saturateToInt(float value)
{
    if (std::isnan(value))
        return 0;
    if (value <= -2147483648.0f)
        return INT32_MIN;
    if (value >= 2147483648.0f)
        return INT32_MAX;
    return static_cast<int32_t>(value);
}

inline int32_t floorToInt(float value)
{
    return saturateToInt(std::floor(value));
}

// Wrapping add on grid coordinates, so that neighbours of extreme cells are defined.
inline int32_t wrapAdd(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
} // namespace navmath

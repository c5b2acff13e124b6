#pragma once

// The one conversion of user floats (script arguments, stored values) to indices and raw
// samples in terrain: a plain cast of NaN or an out-of-range value is undefined.

#include <cmath>
#include <cstdint>

// floor(x) clamped to [lo, hi]; NaN gives lo, infinities saturate.
inline int32_t FloorToIntClamped(float x, int32_t lo, int32_t hi)
{
    if (std::isnan(x))
        return lo;
    const double floored = std::floor(static_cast<double>(x));
    if (floored <= static_cast<double>(lo))
        return lo;
    if (floored >= static_cast<double>(hi))
        return hi;
    return static_cast<int32_t>(floored);
}

#pragma once

// The echo filter keeps its delay as whole milliseconds in an unsigned 32-bit field while
// scripts give a float. The conversion is spelled out, since a plain cast of a negative, NaN or
// too large float is undefined: negative values and NaN give 0, values at or above 2^32 give
// the largest delay, everything else is truncated toward zero.

#include <cmath>
#include <cstdint>
#include <limits>

inline uint32_t EchoDelayFromScript(float delay)
{
    constexpr double kTwoTo32 = 4294967296.0;
    if (std::isnan(delay) || delay <= 0.0f)
        return 0;
    if (static_cast<double>(delay) >= kTwoTo32)
        return std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(delay);
}

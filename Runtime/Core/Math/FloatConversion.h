#pragma once

// Float-to-number conversions whose out-of-range and NaN answers are defined. A plain cast
// of an out-of-range or NaN value is undefined in C++ (and gives int.MinValue in scripts),
// so the ranges are handled here: integers saturate, NaN gives 0, floats overflow to
// infinity.

#include <cmath>
#include <cstdint>
#include <limits>

inline int32_t DoubleToIntSaturated(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

inline float DoubleToFloatSaturated(double value)
{
    constexpr double kLargest = std::numeric_limits<float>::max();
    if (value > kLargest)
        return std::numeric_limits<float>::infinity();
    if (value < -kLargest)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

// A 0..1 value as an integer 0..scale: clamped (NaN counts as 0), scaled, plus one half,
// truncated. The quantisation of colour channels and normalised times.
inline uint32_t QuantizeUnitFloat(float value, float scale)
{
    if (!(value > 0.0f))
        return 0;
    if (value > 1.0f)
        value = 1.0f;
    return static_cast<uint32_t>(value * scale + 0.5f);
}

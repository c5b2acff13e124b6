#pragma once

// Guards every particle module shares against values a script or a damaged file can store.

#include <cstdint>

#include "Runtime/Core/Math/FloatConversion.h"

// A float as int32 without the undefined cast: NaN is 0, values beyond the int32 range
// (the infinities included) are its ends, everything else is truncated toward zero. Every
// float is exactly a double: the core's conversion is the one body.
inline int32_t SaturateToInt32(float value)
{
    return DoubleToIntSaturated(value);
}

// The particle cap a system works with: a negative stored maximum holds no particles.
inline int32_t EffectiveCap(int32_t maxNumParticles)
{
    return maxNumParticles > 0 ? maxNumParticles : 0;
}

// The value, or 0 when it is not above 0 (NaN included).
inline float NotBelowZero(float value)
{
    return value > 0.0f ? value : 0.0f;
}

#pragma once

// Guards every particle module shares against values a script or a damaged file can store.

#include <cmath>
#include <cstdint>
#include <limits>

// A float as int32 without the undefined cast: NaN is 0, values beyond the int32 range
// (the infinities included) are its ends, everything else is truncated toward zero.
inline int32_t SaturateToInt32(float value)
{
    if (std::isnan(value))
        return 0;
    // 2^31 is the first float above the range; -2^31 is exactly its low end.
    if (value >= 2147483648.0f)
        return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// The particle cap a system works with: a negative stored maximum holds no particles.
inline int32_t EffectiveCap(int32_t maxNumParticles)
{
    return maxNumParticles > 0 ? maxNumParticles : 0;
}

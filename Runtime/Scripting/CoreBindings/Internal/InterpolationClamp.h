#pragma once

// The interpolation parameter of the spherical and normalised interpolations: below 0 it is
// 0, above 1 it is 1, and a NaN stays NaN (std::clamp would turn it into a bound).
inline float ClampInterpolation(float t)
{
    if (t < 0.0f)
        return 0.0f;
    return t > 1.0f ? 1.0f : t;
}

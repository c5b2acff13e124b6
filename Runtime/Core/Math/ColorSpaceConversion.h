#pragma once

// One colour channel between gamma (sRGB) and linear space, in single precision. Values
// above 1 (HDR) follow the plain power curve without the sRGB offset.

#include <cmath>

inline float GammaToLinearSpace(float value)
{
    if (value <= 0.04045f)
        return value / 12.92f;
    if (value < 1.0f)
        return std::pow((value + 0.055f) / 1.055f, 2.4f);
    return std::pow(value, 2.4f);
}

inline float LinearToGammaSpace(float value)
{
    if (value <= 0.0f)
        return 0.0f;
    if (value <= 0.0031308f)
        return value * 12.92f;
    const float power = std::pow(value, 0.41666f);
    if (value > 1.0f)
        return power;
    return 1.055f * power - 0.055f;
}

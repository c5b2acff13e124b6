#pragma once

// Colours between gamma (sRGB) and linear space, in single precision: one channel, or the
// red, green and blue of a colour (alpha is coverage, never converted). Values above 1 (HDR)
// follow the plain power curve without the sRGB offset.

#include <cmath>

#include "Runtime/Core/Math/Color.h"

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

inline ColorRGBAf GammaToLinearSpace(const ColorRGBAf& color)
{
    return {GammaToLinearSpace(color.r), GammaToLinearSpace(color.g), GammaToLinearSpace(color.b), color.a};
}

inline ColorRGBAf LinearToGammaSpace(const ColorRGBAf& color)
{
    return {LinearToGammaSpace(color.r), LinearToGammaSpace(color.g), LinearToGammaSpace(color.b), color.a};
}

#pragma once

// The two colour types of the engine: four floats, and four bytes packed in 32 bits.

#include <cstdint>

#include "Runtime/Core/Math/FloatConversion.h"

struct ColorRGBAf
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

// A colour packed in 32 bits: r in the lowest byte, a in the highest.
struct ColorRGBA32
{
    uint32_t rgba = 0;
};

// Each channel clamped to 0..1 (NaN counts as 0), times 255, plus one half, truncated.
inline ColorRGBA32 ToColorRGBA32(const ColorRGBAf& color)
{
    return {QuantizeUnitFloat(color.r, 255.0f) | QuantizeUnitFloat(color.g, 255.0f) << 8 |
            QuantizeUnitFloat(color.b, 255.0f) << 16 | QuantizeUnitFloat(color.a, 255.0f) << 24};
}

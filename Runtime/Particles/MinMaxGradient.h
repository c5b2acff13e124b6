#pragma once

// A particle colour property: a constant, a gradient over normalized time, or a random
// blend of two colours or of two gradients. The random value is a byte (0..255).

#include <cstdint>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Gradient.h"

enum MinMaxGradientMode : int16_t
{
    kMinMaxColor = 0,
    kMinMaxGradient = 1,
    kMinMaxTwoColors = 2,
    kMinMaxTwoGradients = 3,
};

// a + (((b - a) * r) >> 8) per byte, the shift arithmetic; r from 0 (a) to 256 (b). The
// even and the odd bytes go at once, each pair in its two 16-bit halves.
inline uint32_t Lerp8(uint32_t a, uint32_t b, uint32_t r)
{
    constexpr uint32_t kEven = 0x00ff00ffu;
    // A lane's borrow reaches only the bits the mask drops: the kept bits are exact.
    const uint32_t aEven = a & kEven;
    const uint32_t even = (aEven + (((b & kEven) - aEven) * r >> 8)) & kEven;
    const uint32_t aOdd = (a >> 8) & kEven;
    const uint32_t odd = ((aOdd + ((((b >> 8) & kEven) - aOdd) * r >> 8)) & kEven) << 8;
    return even | odd;
}

inline ColorRGBA32 Lerp8(ColorRGBA32 a, ColorRGBA32 b, uint32_t r)
{
    return {Lerp8(a.rgba, b.rgba, r)};
}

// (a * (b + 1)) >> 8 per byte: a tint by b, which white leaves unchanged.
inline ColorRGBA32 Multiply8(ColorRGBA32 a, ColorRGBA32 b)
{
    uint32_t out = 0;
    for (uint32_t shift = 0; shift < 32; shift += 8)
        out |= (((a.rgba >> shift) & 0xffu) * (((b.rgba >> shift) & 0xffu) + 1u) >> 8) << shift;
    return {out};
}

// A MinMaxGradient's tables for per-particle evaluation: the max gradient's, and the min
// gradient's (a copy of the max one outside the two-gradient mode).
struct BakedMinMaxGradient
{
    BakedGradient max;
    BakedGradient min;
};

struct MinMaxGradient
{
    Gradient maxGradient;
    Gradient minGradient;
    ColorRGBA32 minColor{0xFFFFFFFFu};
    ColorRGBA32 maxColor{0xFFFFFFFFu};
    int16_t minMaxState = kMinMaxColor;

    ColorRGBA32 Evaluate(float t, uint32_t r8) const;
    void Bake(BakedMinMaxGradient& tables) const;
    // Lerp8 of the min table's and the max table's colours at t; a table with fewer than
    // two keys gives white.
    static ColorRGBA32 EvaluateBaked(const BakedMinMaxGradient& tables, float t, uint32_t r8);
};

// One baked table at t' (0..65535).
ColorRGBA32 EvaluateBakedGradient(const BakedGradient& table, uint32_t time);

#pragma once

// A colour ramp over the time range 0 to 1, in 8-bit colour and 16-bit time steps.

#include <cstdint>

#include "Runtime/Core/Math/Color.h"

// The key records scripts hand to a gradient; the layouts of the managed GradientColorKey
// (20 bytes) and GradientAlphaKey (8 bytes).
struct GradientColorKey
{
    ColorRGBAf color;
    float time = 0.0f;
};

struct GradientAlphaKey
{
    float alpha = 0.0f;
    float time = 0.0f;
};

// A gradient sampled at each of its distinct key times, for tables that interpolate between
// them in fixed point: colors[i] at times[i] (0..65535, ascending), and between entries i
// and i + 1 the step 16777216 / (times[i + 1] - times[i]) + 1.
struct BakedGradient
{
    static constexpr int kMaxEntries = 16;
    uint32_t colors[kMaxEntries] = {};
    uint32_t times[kMaxEntries] = {};
    uint32_t inverseSteps[kMaxEntries - 1] = {};
    uint32_t count = 0;
};

// Up to eight colour and eight alpha keys; key times in 1/65535 of the gradient's length.
// Colour and alpha keys share the key slots: colour keys use the r, g and b bytes, alpha
// keys the a byte. A new gradient is white and opaque, with two keys of each kind at times
// 0 and 1.
struct Gradient
{
    static constexpr int kKeyCount = 8;
    static constexpr uint16_t kMaxTime = 65535;

    ColorRGBA32 keys[kKeyCount] = {{0xFFFFFFFFu}, {0xFFFFFFFFu}};
    uint16_t colorTimes[kKeyCount] = {0, kMaxTime};
    uint16_t alphaTimes[kKeyCount] = {0, kMaxTime};
    uint8_t numColorKeys = 2;
    uint8_t numAlphaKeys = 2;

    // At most eight keys are taken, channels and times clamped to 0..1 and quantised, then
    // sorted by time (equal times keep their order). Fewer than two keys leave two equal
    // keys at times 0 and 1. Colour keys leave the a bytes alone, alpha keys the r, g, b.
    void SetColorKeys(const GradientColorKey* colorKeys, int count);
    void SetAlphaKeys(const GradientAlphaKey* alphaKeys, int count);
    void SetKeys(const GradientColorKey* colorKeys, int colorCount, const GradientAlphaKey* alphaKeys,
                 int alphaCount);
    // The colour at time t (clamped to 0..1) in 8-bit fixed point.
    ColorRGBA32 Evaluate(float t) const;
    // The colours at the distinct colour and alpha key times.
    void Bake(BakedGradient& baked) const;
    // After reading stored data: a kind with fewer than two keys gets two equal keys at
    // times 0 and 1, as the setters leave it; a count above eight (damaged data) is cut to
    // eight. Keys are not sorted.
    void RepairKeyCounts();

private:
    void RepairColorKeys();
    void RepairAlphaKeys();
};

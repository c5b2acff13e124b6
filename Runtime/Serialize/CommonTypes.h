#pragma once

// The native forms of the common value types that have no home of their own below
// serialization: rectangles, gradients, bit fields and the GUI style records the
// script bridge converts managed values into before they are written. Plain data; their
// serialized layouts are in CommonTypesTransfer.h.

#include <cstdint>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Utilities/CoreString.h"

struct Rectf
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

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
};

// A set of layers.
struct BitField
{
    uint32_t bits = 0;
};

struct RectOffset
{
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;
};

struct GUIStyleState
{
    // Instance ID of the background texture; 0 for none.
    int32_t background = 0;
    ColorRGBAf textColor;
};

struct GUIStyle
{
    core::string name;
    GUIStyleState normal;
    GUIStyleState hover;
    GUIStyleState active;
    GUIStyleState focused;
    GUIStyleState onNormal;
    GUIStyleState onHover;
    GUIStyleState onActive;
    GUIStyleState onFocused;
    RectOffset border;
    RectOffset margin;
    RectOffset padding;
    RectOffset overflow;
    // Instance ID of the font; 0 for the default.
    int32_t font = 0;
    int32_t fontSize = 0;
    int32_t fontStyle = 0;
    int32_t alignment = 0;
    bool wordWrap = false;
    bool richText = true;
    int32_t textClipping = 0;
    int32_t imagePosition = 0;
    Vector2f contentOffset;
    float fixedWidth = 0.0f;
    float fixedHeight = 0.0f;
    bool stretchWidth = true;
    bool stretchHeight = false;
};

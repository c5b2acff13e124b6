#pragma once

// The native forms of the common value types that have no home of their own below
// serialization: colours, rectangles, gradients, bit fields and the GUI style records the
// script bridge converts managed values into before they are written. Plain data; their
// serialized layouts are in CommonTypesTransfer.h.

#include <cstdint>

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Utilities/CoreString.h"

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

struct Rectf
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// Up to eight colour and eight alpha keys; key times in 1/65535 of the gradient's length.
struct Gradient
{
    static constexpr int kKeyCount = 8;
    ColorRGBA32 keys[kKeyCount];
    uint16_t colorTimes[kKeyCount] = {};
    uint16_t alphaTimes[kKeyCount] = {};
    uint8_t numColorKeys = 0;
    uint8_t numAlphaKeys = 0;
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

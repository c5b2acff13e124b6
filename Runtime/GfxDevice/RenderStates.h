#pragma once

// Render state travels as immutable state objects: a caller fills a descriptor, asks the
// device once for the matching object and keeps the pointer. The device owns every object
// until it is destroyed, and equal descriptors give the same object, so states compare by
// pointer. The enumerations (blend factors and operations, comparisons, stencil operations)
// are those of the shader description language; each device translates them to its API.

#include <compare>
#include <cstdint>

struct GfxBlendStateDesc
{
    int32_t srcBlend = 0;
    int32_t dstBlend = 0;
    int32_t srcBlendAlpha = 0;
    int32_t dstBlendAlpha = 0;
    int32_t blendOp = 0;
    int32_t blendOpAlpha = 0;
    // Red 8, green 4, blue 2, alpha 1.
    int32_t renderTargetWriteMask = 15;
    // A comparison function; 0 turns the alpha test off.
    int32_t alphaTest = 0;
    int32_t alphaToMask = 0;

    // Field by field, so padding never tells two equal descriptors apart.
    auto operator<=>(const GfxBlendStateDesc&) const = default;
};

struct GfxDepthStateDesc
{
    bool depthWrite = true;
    // A comparison function; 0 turns the depth test off.
    int32_t depthFunc = 0;

    auto operator<=>(const GfxDepthStateDesc&) const = default;
};

struct GfxStencilStateDesc
{
    bool stencilEnable = false;
    uint8_t readMask = 0xFF;
    uint8_t writeMask = 0xFF;
    int32_t stencilFuncFront = 0;
    int32_t stencilPassOpFront = 0;
    int32_t stencilFailOpFront = 0;
    int32_t stencilZFailOpFront = 0;
    int32_t stencilFuncBack = 0;
    int32_t stencilPassOpBack = 0;
    int32_t stencilFailOpBack = 0;
    int32_t stencilZFailOpBack = 0;

    auto operator<=>(const GfxStencilStateDesc&) const = default;
};

struct GfxRasterStateDesc
{
    // 0 off, 1 front faces, 2 back faces.
    int32_t cullMode = 2;
    int32_t depthBias = 0;
    float slopeScaledDepthBias = 0.0f;

    auto operator<=>(const GfxRasterStateDesc&) const = default;
};

// The device's state objects: each holds the descriptor it was made from; the devices
// derive their own records with the API values.
struct DeviceBlendState
{
    GfxBlendStateDesc sourceState;
};

struct DeviceDepthState
{
    GfxDepthStateDesc sourceState;
};

struct DeviceStencilState
{
    GfxStencilStateDesc sourceState;
};

struct DeviceRasterState
{
    GfxRasterStateDesc sourceState;
};

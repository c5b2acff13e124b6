#pragma once

// The inner blend of the base map: every layer's texel at its fixed-point position, weighted
// by its alpha byte, summed per channel and saturated at 255 (alpha stays 0).

#include <cstdint>

#include "Runtime/Core/Math/Color.h"

// One layer in 16.16 fixed point: texels row-major `width` wide; x restarts at x0 (plus half
// a step) every row, z advances by dz after every row; both wrap by their masks.
struct BasemapLayer
{
    const ColorRGBA32* texels = nullptr;
    int32_t width = 1;
    int64_t dx = 0;
    int64_t dz = 0;
    int64_t xMask = 65535;
    int64_t zMask = 65535;
    int64_t x0 = 0;
    int64_t z = 0;
};

// A layer of one texel that never moves.
inline BasemapLayer MakeSolidBasemapLayer(const ColorRGBA32* texel)
{
    BasemapLayer layer;
    layer.texels = texel;
    return layer;
}

// Writes resolution² pixels; weights are alphaResolution² pixels of layerCount bytes each.
// The layers' z positions advance.
void BlendBasemap(BasemapLayer* layers, int32_t layerCount, const uint8_t* weights, int32_t alphaResolution,
                  int32_t resolution, ColorRGBA32* out);

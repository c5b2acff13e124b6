#pragma once

// One draw's per-particle values: colours and sizes from the store tinted and scaled by the
// render-time modules, and the texture-sheet frames when the UV module is enabled. The
// renderer owns it for the draw; the store is never changed.

#include <cstdint>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Memory/dynamic_array.h"

struct ParticleRenderData
{
    dynamic_array<ColorRGBA32> colors;
    dynamic_array<float> sizes;
    // Empty until a system with an enabled UV module fills it.
    dynamic_array<float> frames;
    // The capacity of the arrays: the particles of every system gathered into the draw.
    uint32_t count = 0;

    void Allocate(uint32_t n)
    {
        count = n;
        colors.resize_uninitialized(n);
        sizes.resize_uninitialized(n);
    }
};

#pragma once

// The table of known layouts, constant so that the conversion routines can be specialised
// on it at compile time.

#include "Runtime/Graphics/Textures/Image/PixelLayout.h"

// The 8-bit intensity layouts are not made by the layout constructor: their kind word is
// 0x88000008, the constructed bit clear.
constexpr PixelLayout MakeIntensityLayout(uint32_t intensity, uint32_t alpha)
{
    PixelLayout layout =
        MakePixelLayout(8, 0, 0, intensity, alpha, kPixelLayoutInteger | kPixelLayoutIntensity);
    layout.kind &= ~kPixelLayoutConstructed;
    return layout;
}

inline constexpr PixelLayout kKnownLayouts[kKnownPixelLayoutCount] = {
    MakeIntensityLayout(0xFF, 0),
    MakePixelLayout(8, 0xE0, 0x1C, 0x03, 0, kPixelLayoutInteger),
    MakePixelLayout(16, 0xF800, 0x07E0, 0x001F, 0, kPixelLayoutInteger),
    MakePixelLayout(24, 0xFF0000, 0x00FF00, 0x0000FF, 0, kPixelLayoutInteger),
    MakePixelLayout(16, 0x7C00, 0x03E0, 0x001F, 0x8000, kPixelLayoutInteger),
    MakePixelLayout(16, 0x0F00, 0x00F0, 0x000F, 0xF000, kPixelLayoutInteger),
    MakePixelLayout(32, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000, kPixelLayoutInteger),
};

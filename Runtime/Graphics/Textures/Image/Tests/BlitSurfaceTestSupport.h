#pragma once

// A blit surface over a tightly packed pixel buffer, as the blitter tests describe theirs.

#include <cstdint>

#include "Runtime/Graphics/Textures/Image/BlitSurface.h"

inline BlitSurface Surface(int width, int height, const PixelLayout& layout, uint8_t* pixels)
{
    BlitSurface surface;
    InitBlitSurface(surface, width, height, width * layout.BytesPerPixel(), layout, pixels);
    return surface;
}

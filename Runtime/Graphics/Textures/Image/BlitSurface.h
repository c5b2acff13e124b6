#pragma once

// The image blitter: copies pixels between images in memory, converting between integer
// pixel layouts of 8 to 32 bits and scaling on the way; clears, flips and copies at an
// offset. Images with float channels are copied unchanged but never converted, scaled or
// cleared. No locks and no state between calls: calls on different images may run on
// different threads.

#include <cstdint>

#include "Runtime/Graphics/Textures/Image/PixelLayout.h"

// An image as the blitter sees it; it never owns its pixels.
struct BlitSurface
{
    int32_t width = 0;
    int32_t height = 0;
    // Distance in bytes from one row to the next.
    int32_t rowBytes = 0;
    PixelLayout layout;
    // First byte of the top row.
    uint8_t* pixels = nullptr;
};

struct PixelRect
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

enum BlitScaling
{
    // The common top-left area is copied.
    kBlitNoScaling = 0,
    kBlitPointScaling = 1,
    kBlitBilinearScaling = 2,
};

void InitBlitSurface(BlitSurface& surface, int width, int height, int rowBytes, const PixelLayout& layout,
                     void* pixels);
void MakePixelRect(PixelRect& rect, int x, int y, int width, int height);
// Edges are inclusive; false when the rectangles do not overlap.
bool IntersectPixelRects(PixelRect& result, const PixelRect& a, const PixelRect& b);

// Copies the source into the destination; nothing happens when either is empty.
void BlitSurfaces(const BlitSurface& destination, const BlitSurface& source, int scaling);
// Copies the whole source unscaled with its top-left pixel at (x, y) of the destination
// (x and y may be negative), clipped to the destination.
void BlitSurfaceAt(const BlitSurface& destination, int x, int y, const BlitSurface& source);

enum ClearChannels
{
    kClearColor = 1,
    kClearAlpha = 2,
};
// Sets the chosen channels of every pixel to an A8R8G8B8 colour (alpha in bits 24-31, red
// 16-23, green 8-15, blue 0-7); an intensity layout gets the colour's luminance.
void ClearSurface(const BlitSurface& surface, uint32_t colorARGB, int channels);
// Mirrors the rows in place.
void FlipSurfaceVertically(const BlitSurface& surface);

#pragma once

// Rectangles of float colours read from and written into one image level, and bilinear
// samples of it. The pixels are tightly packed rows (rows of 4x4 blocks for DXT), row 0
// first; colour arrays hold the rectangle's rows one after the other. Rectangles must lie
// inside the image; only the bilinear samples wrap (clamp set) or repeat. Uncompressed
// formats allocate nothing. Any thread, on images of its own.

#include <cstdint>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Graphics/Textures/Image/TextureFormat.h"

// Reads Alpha8 (white with alpha), RGB24 (opaque), RGBA32, ARGB32, BGRA32 and RGB565. DXT
// cannot be decoded here: the rectangle is filled with (1, 1, 1, 1) and the answer is false,
// without a message. False after an error for an empty or outside rectangle and any other
// format.
bool GetImagePixels(const uint8_t* pixels, int imageWidth, int imageHeight, TextureFormat format, int x,
                    int y, int width, int height, ColorRGBAf* colors);

// Writes Alpha8 (alpha only), RGB24, RGBA32, ARGB32 and RGB565, each channel clamped to
// 0..1 and quantised. Nothing is written, after an error, for a compressed or any other
// format, an empty or outside rectangle, or fewer than width x height colours.
bool SetImagePixels(uint8_t* pixels, int imageWidth, int imageHeight, TextureFormat format, int x, int y,
                    int width, int height, int arraySize, const ColorRGBAf* colors);

// The image at (u, v) (0..1 across it, no half-texel offset: u = 0 is the left edge of
// texel 0), blended from the four nearest texels, which wrap (clamp set) or repeat. Alpha8,
// RGB24, RGBA32, ARGB32 and BGRA32; DXT answers (1, 1, 1, 1) silently, any other format after
// an error.
ColorRGBAf GetImagePixelBilinear(const uint8_t* pixels, int imageWidth, int imageHeight, TextureFormat format,
                                 bool clamp, float u, float v);

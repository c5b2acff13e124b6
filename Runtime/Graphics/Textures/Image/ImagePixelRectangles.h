#pragma once

// Rectangles of float colours read from and written to raw pixel memory of one image level
// (tightly packed rows, row 0 first). The rectangle must lie inside the image; colours are
// its rows one after the other. Each channel reads as byte / 255 and is written clamped to
// 0..1 and rounded. Nothing is allocated.

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Graphics/Textures/Image/TextureFormat.h"

// Alpha8 reads (1, 1, 1, a), RGB24 and RGB565 opaque; RGBA32, ARGB32 and BGRA32 as stored.
// Other formats, a rectangle outside the image or an empty one are refused with an error
// and false.
bool GetImagePixels(const uint8_t* pixels, int imageWidth, int imageHeight, TextureFormat format, int x,
                    int y, int width, int height, ColorRGBAf* colors);
// Writes Alpha8 (alpha), RGB24, RGBA32, ARGB32 and RGB565; other formats, an empty rectangle,
// fewer than width x height colours or a rectangle outside the image are refused with an
// error, nothing written.
bool SetImagePixels(uint8_t* pixels, int imageWidth, int imageHeight, TextureFormat format, int x, int y,
                    int width, int height, int arraySize, const ColorRGBAf* colors);

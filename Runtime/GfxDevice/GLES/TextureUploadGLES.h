#pragma once

// Rules both OpenGL ES devices' texture uploads follow: the 2D upload's dimension check, which
// colour spaces are sRGB, and the conversion of one level into another uncompressed layout
// with the image blitter. Any
// thread; no state.

#include <cstdint>

#include "Runtime/Graphics/Textures/Image/TextureFormat.h"

// Whether a 2D upload was asked for a 2D texture; logs "Incorrect texture dimension!" with
// the dimension otherwise.
bool IsUploadDimension2D(int32_t dimension);

// Colour spaces 1 and 2 are sRGB.
inline bool IsSRGBColorSpace(int32_t colorSpace)
{
    return colorSpace == 1 || colorSpace == 2;
}

// The width x height pixels of source (tight rows of its format) blitted into destination
// (tight rows of the other format). The blitter reads only formats with a pixel layout: from
// any other the destination is zero-filled.
void ConvertLevelGLES(const uint8_t* source, TextureFormat from, int32_t width, int32_t height,
                      uint8_t* destination, TextureFormat to);

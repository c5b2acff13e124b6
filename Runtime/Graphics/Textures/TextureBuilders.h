#pragma once

// Textures generated in code, texel by texel: the engine's built-in textures and the GUI's
// generated skins. Main thread.

#include <cstdint>

#include "Runtime/Graphics/Textures/Image/TextureFormat.h"

class Texture2D;

// Writes the texel at (x, y) of a width x height image; `texel` points at its first byte
// (texels are the format's bytes-per-pixel apart).
using TexelFill = void (*)(uint8_t* texel, int32_t x, int32_t y, int32_t width, int32_t height);

// A new Texture2D with hide flags 13 (never saved or shown) and anisotropy 0, every texel of
// the first level filled in row order, then uploaded; with mip maps built from it when asked.
// Null when the texture cannot be made (sizes and formats refused with the texture's error).
Texture2D* BuildTexture2D(int32_t width, int32_t height, TextureFormat format, TexelFill fill, bool mipMaps);

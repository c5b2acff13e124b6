#pragma once

// Identifiers that the graphics subsystems on both sides of the device hand each other. The
// shader layer lies below the device and names textures by these too, so they live here
// rather than with the device that hands them out (Runtime/GfxDevice/TextureID.h).

#include <cstdint>

// A texture as engine code knows it: an identifier the device hands out, never the API's
// texture name; the devices translate through the native texture map. 0 means no texture.
using TextureID = int32_t;

#pragma once

// Engine code knows every texture by a TextureID the device hands out, never by the API's
// texture name; the devices translate through the native texture map. 0 means no texture.

#include <cstdint>

using TextureID = int32_t;

// The next identifier of the process-wide counter: 11 first, never reused. Any thread.
TextureID CreateTextureID();

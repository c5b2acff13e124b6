#pragma once

// The colour every frame of both OpenGL ES devices starts with, as 8-bit RGBA, until the
// cameras clear the screen themselves.

#include <cstdint>

constexpr uint8_t kGfxDeviceGLESClearColor[4] = {51, 102, 153, 255};

#pragma once

// The sampling parameters both OpenGL ES devices give the texture bound to `target`: the
// anisotropy (with anisotropic filtering, within 1 and the driver's maximum), wrap S and T
// (0 repeat, 1 clamp; R is left alone), and the filters (0 point, 1 bilinear, 2 trilinear,
// trilinear without mip maps taken as bilinear). Main thread, with the context current.

#include <GLES2/gl2.h>

#include <cstdint>

void ApplyTextureParamsGLES(GLenum target, int32_t filter, int32_t wrap, int32_t anisoLevel, bool hasMipMap);

#pragma once

// What both OpenGL ES devices share of reading the current target into an image: the image
// formats that can be read, the check that the rectangle fits the image, and the read through
// an RGBA32 buffer converted into the image by the blitter. Main thread, with the context
// current and the target bound.

#include <cstdint>

#include "Runtime/Graphics/Textures/Image/ImageReference.h"

// Bytes per pixel of the formats read into: Alpha8, RGB24, RGBA32, ARGB32 and RGB565; 0 for
// every other format.
int GetReadbackBytesPerPixelGLES(TextureFormat format);

// Whether width x height pixels at (destX, destY) lie inside the image (sizes not negative).
bool ReadbackFitsImageGLES(const ImageReference& image, int32_t width, int32_t height, int32_t destX,
                           int32_t destY);

// glReadPixels as GL_RGBA / GL_UNSIGNED_BYTE into a buffer of width x height pixels, then
// copied into the image at (destX, destY) in its format. The rectangle must fit.
void ReadPixelsThroughRGBA32GLES(const ImageReference& image, int32_t left, int32_t bottom, int32_t width,
                                 int32_t height, int32_t destX, int32_t destY);

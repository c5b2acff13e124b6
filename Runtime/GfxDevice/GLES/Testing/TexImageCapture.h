#pragma once

// Test support for texture uploads: a capture of what reaches the driver's 2D image entries,
// and bytes of noise to upload.
// - ScopedTexImageCapture: while it lives, the driver's glTexImage2D and
//   glCompressedTexImage2D also record their arguments, in call order. One at a time; main
//   thread.

#include <GLES3/gl3.h>

#include <cstddef>
#include <cstdint>
#include <vector>

struct CapturedTexImage
{
    GLenum target;
    GLint level;
    GLint internalFormat;
    GLsizei width;
    GLsizei height;
    // 0 for a compressed image.
    GLenum format;
    GLenum type;
    bool hasPixels;
    bool compressed;
    bool operator==(const CapturedTexImage&) const = default;
};

class ScopedTexImageCapture
{
public:
    ScopedTexImageCapture();
    ~ScopedTexImageCapture();
    ScopedTexImageCapture(const ScopedTexImageCapture&) = delete;
    ScopedTexImageCapture& operator=(const ScopedTexImageCapture&) = delete;

    const std::vector<CapturedTexImage>& Images() const;
};

// `size` bytes of a linear congruential sequence started at `seed`.
std::vector<uint8_t> NoiseBytes(size_t size, uint32_t seed);

/*
 * Swaps the driver table's two 2D image entries for recorders that append one CapturedTexImage and
 * then pass the call on unchanged. The record and the saved entries are globals shared by the
 * object and its lambdas, so a second capture alive at the same time would save the first one's
 * lambdas and forward into itself. The destructor puts the saved entries back, while the images
 * stay until the next capture clears them.
 */
#include "Runtime/GfxDevice/GLES/Testing/TexImageCapture.h"

#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GLProcAddress.h"

namespace
{
// The driver's entries are captureless function pointers: the record lives here.
std::vector<CapturedTexImage> g_Images;
decltype(GLFunctions::glTexImage2D) g_DriverTexImage2D = nullptr;
decltype(GLFunctions::glCompressedTexImage2D) g_DriverCompressedTexImage2D = nullptr;
} // namespace

ScopedTexImageCapture::ScopedTexImageCapture()
{
    g_Images.clear();
    GLFunctions& driver = GetDriverGLFunctions();
    // Saved before the replacement below, since the lambdas forward through these pointers.
    g_DriverTexImage2D = driver.glTexImage2D;
    g_DriverCompressedTexImage2D = driver.glCompressedTexImage2D;
    driver.glTexImage2D = [](GLenum target, GLint level, GLint internal, GLsizei width, GLsizei height,
                             GLint border, GLenum format, GLenum type, const void* pixels)
    {
        g_Images.push_back({target, level, internal, width, height, format, type, pixels != nullptr, false});
        g_DriverTexImage2D(target, level, internal, width, height, border, format, type, pixels);
    };
    driver.glCompressedTexImage2D = [](GLenum target, GLint level, GLenum internal, GLsizei width,
                                       GLsizei height, GLint border, GLsizei size, const void* data)
    {
        g_Images.push_back({target, level, GLint(internal), width, height, 0, 0, data != nullptr, true});
        g_DriverCompressedTexImage2D(target, level, internal, width, height, border, size, data);
    };
}

ScopedTexImageCapture::~ScopedTexImageCapture()
{
    GLFunctions& driver = GetDriverGLFunctions();
    driver.glTexImage2D = g_DriverTexImage2D;
    driver.glCompressedTexImage2D = g_DriverCompressedTexImage2D;
}

const std::vector<CapturedTexImage>& ScopedTexImageCapture::Images() const
{
    return g_Images;
}

std::vector<uint8_t> NoiseBytes(size_t size, uint32_t seed)
{
    std::vector<uint8_t> bytes(size);
    for (uint8_t& byte : bytes)
    {
        seed = seed * 1664525u + 1013904223u;
        // Takes the top byte: the low bits of such a sequence modulo 2^32 repeat quickly, the
        // lowest one simply alternating.
        byte = static_cast<uint8_t>(seed >> 24);
    }
    return bytes;
}

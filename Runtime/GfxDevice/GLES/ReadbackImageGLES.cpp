/*
 * Copies pixels of the current GL target into an image, with GL delivering RGBA bytes and the
 * blitter converting them to the image's format. Callers have to check the rectangle with
 * ReadbackFitsImageGLES beforehand, because the read itself tests only for an empty one.
 */
#include "Runtime/GfxDevice/GLES/ReadbackImageGLES.h"

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"

int GetReadbackBytesPerPixelGLES(TextureFormat format)
{
    switch (format)
    {
    case kTexFormatAlpha8:
        return 1;
    case kTexFormatRGB24:
        return 3;
    case kTexFormatRGBA32:
    case kTexFormatARGB32:
        return 4;
    case kTexFormatRGB565:
        return 2;
    default:
        return 0;
    }
}

bool ReadbackFitsImageGLES(const ImageReference& image, int32_t width, int32_t height, int32_t destX,
                           int32_t destY)
{
    // The sums are made in 64 bits, so a large destX + width can't overflow to a negative number
    // and pass.
    return width >= 0 && height >= 0 && destX >= 0 && destY >= 0 &&
           int64_t{destX} + width <= image.GetWidth() && int64_t{destY} + height <= image.GetHeight();
}

void ReadPixelsThroughRGBA32GLES(const ImageReference& image, int32_t left, int32_t bottom, int32_t width,
                                 int32_t height, int32_t destX, int32_t destY)
{
    if (width == 0 || height == 0)
        return;
    // Four bytes per pixel keep each row a multiple of 4, so GL's default pack alignment adds no
    // padding.
    const int32_t rowBytes = width * 4;
    dynamic_array<uint8_t> pixels(kMemTempAlloc);
    pixels.resize_uninitialized(static_cast<size_t>(rowBytes) * static_cast<size_t>(height));
    GL().glReadPixels(left, bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    BlitImageAt(image, destX, destY,
                ImageReference(width, height, rowBytes, kTexFormatRGBA32, pixels.data()));
}

/*
 * Describes pixel memory as windows and owned buffers, and hands the per-pixel work to the
 * blitter. Flips, clears and blits first test the pixel pointer, then wrap the image in a
 * temporary BlitSurface over the same memory. A null pointer is what marks an image as empty,
 * since the width, height and format can stay set without pixels. A buffer fills the fields it
 * inherits from the window class, so it can be passed wherever a window is expected.
 */
#include "Runtime/Graphics/Textures/Image/ImageReference.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Graphics/Textures/Image/BlitSurface.h"

namespace
{
constexpr size_t kImageAlignment = 16;
constexpr int64_t kImagePadding = 16;

// The surface refers to the image's own memory, so what the blitter writes lands in the image,
// even through a const reference. Callers test for null pixels first.
BlitSurface ToBlitSurface(const ImageReference& image)
{
    BlitSurface surface;
    InitBlitSurface(surface, image.GetWidth(), image.GetHeight(), image.GetRowBytes(),
                    TextureFormatToPixelLayout(image.GetFormat()), image.GetImageData());
    return surface;
}
} // namespace

ImageReference::ImageReference(int width, int height, int rowBytes, TextureFormat format, void* pixels)
    : m_Format(format), m_Width(width), m_Height(height), m_RowBytes(rowBytes)
{
    // The sizes and format are stored even when the pixels are dropped, so test GetImageData() for
    // emptiness, not the width.
    if (pixels != nullptr && width > 0 && height > 0 && HasPixelLayout(format))
        m_Image = static_cast<uint8_t*>(pixels);
}

ImageReference ImageReference::ClipImage(int x, int y, int width, int height) const
{
    if (m_Image == nullptr)
        return ImageReference(0, 0, 0, m_Format, nullptr);
    // 64-bit arithmetic keeps x0 + width from overflowing for huge requests. In an image 100 wide,
    // x = 90 and width = 20 give min(110, 100) - 90 = 10 columns; a negative width ends as 0.
    const int64_t x0 = x < 0 ? 0 : std::min(x, m_Width);
    const int64_t y0 = y < 0 ? 0 : std::min(y, m_Height);
    const int64_t clippedWidth = std::max<int64_t>(0, std::min<int64_t>(x0 + width, m_Width) - x0);
    const int64_t clippedHeight = std::max<int64_t>(0, std::min<int64_t>(y0 + height, m_Height) - y0);
    // The window keeps the parent's row stride, so stepping down a row skips the pixels outside
    // it. When nothing is left after clipping, the constructor drops this pointer because a size
    // is 0.
    uint8_t* start = m_Image + y0 * m_RowBytes + x0 * GetBytesPerPixel(m_Format);
    return ImageReference(static_cast<int>(clippedWidth), static_cast<int>(clippedHeight), m_RowBytes,
                          m_Format, start);
}

void ImageReference::FlipImageY()
{
    if (m_Image != nullptr)
        FlipSurfaceVertically(ToBlitSurface(*this));
}

void ImageReference::ClearImage(ColorRGBA32 color, int clearMask)
{
    if (m_Image == nullptr)
        return;
    // The blitter takes the colour as A8R8G8B8: bytes B, G, R, A in memory.
    const uint32_t r = color.rgba & 0xFF, g = (color.rgba >> 8) & 0xFF, b = (color.rgba >> 16) & 0xFF;
    const uint32_t a = color.rgba >> 24;
    // Opaque red, 0xFF0000FF in ColorRGBA32, becomes 0xFFFF0000 here: red and blue trade places,
    // green and alpha stay.
    ClearSurface(ToBlitSurface(*this), b | g << 8 | r << 16 | a << 24, clearMask);
}

void BlitImage(const ImageReference& destination, const ImageReference& source, int scaleMode)
{
    if (destination.GetImageData() == nullptr || source.GetImageData() == nullptr)
        return;
    BlitSurfaces(ToBlitSurface(destination), ToBlitSurface(source), scaleMode);
}

void BlitImageAt(const ImageReference& destination, int x, int y, const ImageReference& source)
{
    if (destination.GetImageData() == nullptr || source.GetImageData() == nullptr)
        return;
    BlitSurfaceAt(ToBlitSurface(destination), x, y, ToBlitSurface(source));
}

ImageBuffer::ImageBuffer(int width, int height, TextureFormat format)
{
    Allocate(width, height, format);
}

ImageBuffer::~ImageBuffer()
{
    Release();
}

int64_t ImageBuffer::RequiredBytes(int width, int height, TextureFormat format)
{
    const int64_t pixel = GetBytesPerPixel(format);
    // Smaller than the block Allocate requests whenever a pixel takes fewer than 16 bytes.
    // Negative sizes count as 0.
    return int64_t{std::max(height, 0)} * std::max(width, 0) * pixel + pixel;
}

// Overwrites m_Image without freeing it, so a buffer that holds memory must go through Release
// first, as SetSize does.
void ImageBuffer::Allocate(int width, int height, TextureFormat format)
{
    m_Format = format;
    m_Width = width;
    m_Height = height;
    m_Image = nullptr;
    const int64_t rowBytes = int64_t{width} * GetBytesPerPixel(format);
    const int64_t bytes = int64_t{height} * rowBytes + kImagePadding;
    // The products are 64-bit, so the limit is tested before anything is narrowed to int. At 4
    // bytes per pixel, 16384 x 32768 is exactly 2^31 bytes before padding and is refused.
    if (width > 0 && height > 0 && bytes > INT32_MAX)
    {
        ErrorString(Format("Image of %d x %d pixels in format %d is too large", width, height, format));
        m_Width = m_Height = m_RowBytes = 0;
        return;
    }
    m_RowBytes = static_cast<int32_t>(rowBytes);
    if (width >= 1 && height >= 1 && HasPixelLayout(format))
        m_Image = static_cast<uint8_t*>(
            VEXEL_MALLOC_ALIGNED(kMemNewDelete, static_cast<size_t>(bytes), kImageAlignment));
}

void ImageBuffer::Release()
{
    VEXEL_FREE(kMemNewDelete, m_Image);
    m_Image = nullptr;
}

void ImageBuffer::SetSize(int width, int height, TextureFormat format, bool exactSize)
{
    // Measured from the current description, not from the block first allocated: after a reuse for
    // a smaller image, growing back allocates again. At 4 bytes per pixel 64 x 64 and 128 x 32
    // both need 16388 bytes, so even exactSize keeps the memory.
    const int64_t oldBytes = RequiredBytes(m_Width, m_Height, m_Format);
    const int64_t newBytes = RequiredBytes(width, height, format);
    const bool reuse = m_Image != nullptr && width > 0 && height > 0 && HasPixelLayout(format) &&
                       (exactSize ? oldBytes == newBytes : oldBytes >= newBytes);
    if (!reuse)
    {
        Release();
        Allocate(width, height, format);
        return;
    }
    m_Format = format;
    m_Width = width;
    m_Height = height;
    m_RowBytes = GetRowBytesFromWidthAndFormat(width, format);
}

void ImageBuffer::ReformatImage(int width, int height, TextureFormat format, int scaleMode)
{
    if (width == m_Width && height == m_Height && format == m_Format)
        return;
    // The blit needs the old pixels while it writes the new ones, hence a second buffer. After the
    // swaps it holds the old memory, which its destructor frees. If the new description gets no
    // pixels, the blit does nothing but the swaps still happen, leaving this buffer empty.
    ImageBuffer converted(width, height, format);
    BlitImage(converted, *this, scaleMode);
    std::swap(m_Format, converted.m_Format);
    std::swap(m_Width, converted.m_Width);
    std::swap(m_Height, converted.m_Height);
    std::swap(m_RowBytes, converted.m_RowBytes);
    std::swap(m_Image, converted.m_Image);
}

#pragma once

// Images in memory. `ImageReference` is a window onto pixels owned by someone else;
// `ImageBuffer` owns its pixels. Only formats with a pixel layout carry pixels: any other
// description is empty, and every operation on an empty description does nothing. Rows are
// rowBytes apart, row 0 first in memory.

#include <cstdint>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Graphics/Textures/Image/TextureFormat.h"

class ImageReference
{
public:
    ImageReference() = default;
    // Keeps the pixels only when they are not null, both sizes are above 0 and the format
    // has a pixel layout.
    ImageReference(int width, int height, int rowBytes, TextureFormat format, void* pixels);

    TextureFormat GetFormat() const { return m_Format; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetRowBytes() const { return m_RowBytes; }
    uint8_t* GetImageData() const { return m_Image; }

    // The sub-rectangle clipped to the image; a negative x or y is clamped to 0 without
    // shortening the rectangle.
    ImageReference ClipImage(int x, int y, int width, int height) const;
    void FlipImageY();
    // Bit 0 of the mask writes the colour channels, bit 1 alpha.
    void ClearImage(ColorRGBA32 color, int clearMask);

    // Coordinates outside the image are clamped (clamp set) or repeated. Each channel is
    // clamped to 0..1 and quantised; only Alpha8, RGB24, RGBA32, ARGB32 and RGB565 are written.
    void SetPixel(int x, int y, bool clamp, const ColorRGBAf& color);
    // One pixel of tightly packed rows (or of rows of 4x4 blocks for DXT). Unsupported formats
    // give white after an error.
    static ColorRGBA32 GetPixel(const uint8_t* pixels, int width, int height, TextureFormat format,
                                bool clamp, int x, int y);

protected:
    TextureFormat m_Format = 0;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_RowBytes = 0;
    uint8_t* m_Image = nullptr;
};

// The blits: scale mode 0 copies the common top-left area, 1 scales by nearest neighbour,
// 2 bilinearly (modes 1 and 2 only when the sizes differ). Nothing happens unless both have
// pixels.
void BlitImage(const ImageReference& destination, const ImageReference& source, int scaleMode);
// Copies the source unscaled with its top-left corner at (x, y), clipped to both.
void BlitImageAt(const ImageReference& destination, int x, int y, const ImageReference& source);

class ImageBuffer : public ImageReference
{
public:
    ImageBuffer() = default;
    // Rows of width x bytes per pixel, height rows plus 16 bytes, 16-byte aligned; nothing
    // for an empty size or a format without a layout. An image above 2 GB is refused with an
    // error and stays empty.
    ImageBuffer(int width, int height, TextureFormat format);
    ~ImageBuffer();
    ImageBuffer(const ImageBuffer&) = delete;
    ImageBuffer& operator=(const ImageBuffer&) = delete;

    // A new description; the old memory is reused when it is large enough (with exactSize,
    // only when the sizes are equal). The contents are not preserved.
    void SetSize(int width, int height, TextureFormat format, bool exactSize);
    // Converts the pixels to the new size and format (through BlitImage) when any differs.
    void ReformatImage(int width, int height, TextureFormat format, int scaleMode);

private:
    // Bytes the pixel memory of a description needs: rows plus one pixel.
    static int64_t RequiredBytes(int width, int height, TextureFormat format);
    void Allocate(int width, int height, TextureFormat format);
    void Release();
};

// Single-pixel reads and writes of ImageReference.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/FloatConversion.h"
#include "Runtime/Graphics/Textures/Image/ImageDecompression.h"
#include "Runtime/Graphics/Textures/Image/ImageReference.h"

namespace
{
// Outside coordinates: clamped to the edge, or repeated (-1 is the last column).
int WrapCoordinate(int v, int size, bool clamp)
{
    if (v >= 0 && v < size)
        return v;
    // An empty size answers 0 as well, since size - 1 would be -1.
    if (clamp)
        return size < 1 || v < 0 ? 0 : size - 1;
    // Keeps the division and the remainder below from dividing by zero.
    if (size == 0)
        return 0;
    int64_t wrapped = v;
    // Lifts a negative value to zero or above, as % would keep its sign: -9 with size 4 becomes -9
    // + 3 x 4 = 3, and -8 becomes 4, which the final % turns into 0. It is done in 64 bits because
    // the steps can pass the int range.
    if (wrapped < 0)
        wrapped += (1 - wrapped / size) * int64_t{size};
    return static_cast<int>(wrapped % size);
}

ColorRGBA32 Pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    // Red takes the lowest byte. Nothing is masked, so a value above 255 would spill into the next
    // channel.
    return {r | g << 8 | b << 16 | a << 24};
}

constexpr ColorRGBA32 kWhite = {0xFFFFFFFFu};

// 4-bit channels are widened as nibble x 17, so that 0xF reads 255 wherever it is stored.
uint32_t Nibble(uint32_t value, int shift)
{
    return ((value >> shift) & 0xF) * 17;
}

ColorRGBA32 GetDXTPixel(const uint8_t* pixels, int width, TextureFormat format, int x, int y)
{
    const int blockBytes = format == kTexFormatDXT1 ? 8 : 16;
    const ptrdiff_t blocksPerRow = (width + 3) / 4;
    // In a DXT1 image 10 pixels wide a row has 3 blocks, so pixel (5, 6) lies in block 1 x 3 + 1 =
    // 4, at byte 32; within that block the pixel is (1, 2).
    const uint8_t* block = pixels + ((y / 4) * blocksPerRow + x / 4) * blockBytes;
    // No DXT decoder here: the block stays white when decoding reports failure.
    uint8_t decoded[4 * 4 * 4];
    // Needed because DecompressImage leaves its destination untouched on failure, and its result
    // is not looked at here.
    memset(decoded, 0xFF, sizeof(decoded));
    DecompressImage(format, 4, 4, block, static_cast<size_t>(blockBytes), 4, 4, decoded);
    const uint8_t* p = decoded + ((y % 4) * 4 + x % 4) * 4;
    return Pack(p[0], p[1], p[2], p[3]);
}
} // namespace

void ImageReference::SetPixel(int x, int y, bool clamp, const ColorRGBAf& color)
{
    if (m_Image == nullptr)
        return;
    x = WrapCoordinate(x, m_Width, clamp);
    y = WrapCoordinate(y, m_Height, clamp);
    // Steps by the image's own row bytes, which may exceed the width of the pixels; the static
    // GetPixel below takes rows without padding.
    uint8_t* p = m_Image + static_cast<ptrdiff_t>(y) * m_RowBytes +
                 static_cast<ptrdiff_t>(x) * GetBytesPerPixel(m_Format);
    const auto q = [](float v, float scale) { return static_cast<uint8_t>(QuantizeUnitFloat(v, scale)); };
    switch (m_Format)
    {
    case kTexFormatAlpha8:
        p[0] = q(color.a, 255.0f);
        break;
    case kTexFormatRGB24:
        p[0] = q(color.r, 255.0f), p[1] = q(color.g, 255.0f), p[2] = q(color.b, 255.0f);
        break;
    case kTexFormatRGBA32:
        p[0] = q(color.r, 255.0f), p[1] = q(color.g, 255.0f), p[2] = q(color.b, 255.0f),
        p[3] = q(color.a, 255.0f);
        break;
    case kTexFormatARGB32:
        p[0] = q(color.a, 255.0f), p[1] = q(color.r, 255.0f), p[2] = q(color.g, 255.0f),
        p[3] = q(color.b, 255.0f);
        break;
    case kTexFormatRGB565:
    {
        // Full red alone gives 31 << 11 = 0xF800. The two bytes are copied rather than assigned
        // because p need not be aligned for a 16-bit write.
        const uint16_t v =
            static_cast<uint16_t>(QuantizeUnitFloat(color.r, 31.0f) << 11 |
                                  QuantizeUnitFloat(color.g, 63.0f) << 5 | QuantizeUnitFloat(color.b, 31.0f));
        memcpy(p, &v, 2);
        break;
    }
    default:
        DebugStringToFile("Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8", 0, "",
                          0, kLogError, 0, 0);
        break;
    }
}

ColorRGBA32 ImageReference::GetPixel(const uint8_t* pixels, int width, int height, TextureFormat format,
                                     bool clamp, int x, int y)
{
    if (pixels == nullptr)
        return kWhite;
    x = WrapCoordinate(x, width, clamp);
    y = WrapCoordinate(y, height, clamp);
    // Handled before the address below, which counts whole bytes per pixel and does not fit 4 x 4
    // blocks.
    if (format >= kTexFormatDXT1 && format <= kTexFormatDXT5)
        return GetDXTPixel(pixels, width, format, x, y);
    const uint8_t* p = pixels + (static_cast<ptrdiff_t>(y) * width + x) * GetBytesPerPixel(format);
    switch (format)
    {
    case kTexFormatAlpha8:
        return Pack(255, 255, 255, p[0]);
    case kTexFormatRGB24:
        return Pack(p[0], p[1], p[2], 255);
    case kTexFormatRGBA32:
        return Pack(p[0], p[1], p[2], p[3]);
    case kTexFormatARGB32:
        return Pack(p[1], p[2], p[3], p[0]);
    case kTexFormatBGRA32:
        return Pack(p[2], p[1], p[0], p[3]);
    case kTexFormatRGB565:
    {
        const uint32_t v = p[0] | p[1] << 8;
        const uint32_t r = v >> 11, g = (v >> 5) & 0x3F, b = v & 0x1F;
        // The top bits are repeated at the bottom so that the full value reads 255: red 31 gives
        // 248 | 7, red 16 gives 128 | 4 = 132.
        return Pack(r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2, 255);
    }
    case kTexFormatARGB4444:
    {
        const uint32_t v = p[0] | p[1] << 8;
        // Alpha is the top nibble here: 0x8F00 reads red 255, alpha 136.
        return Pack(Nibble(v, 8), Nibble(v, 4), Nibble(v, 0), Nibble(v, 12));
    }
    case kTexFormatRGBA4444:
    {
        const uint32_t v = p[0] | p[1] << 8;
        return Pack(Nibble(v, 12), Nibble(v, 8), Nibble(v, 4), Nibble(v, 0));
    }
    default:
        DebugStringToFile(
            "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8 or DXT", 0, "", 0,
            kLogError, 0, 0);
        return kWhite;
    }
}

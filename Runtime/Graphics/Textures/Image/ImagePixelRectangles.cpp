/*
 * Moves a rectangle of float colours to or from pixel memory one pixel at a time through
 * ImageReference. Both functions check their arguments first and return false with a logged error,
 * so the loops run only on a positive rectangle inside the image, in a format from their list.
 * Reading unpacks the 32-bit colour of GetPixel into four floats; writing wraps the caller's
 * memory in an ImageReference and calls SetPixel. The colour array is walked row by row, without
 * gaps.
 */
#include "Runtime/Graphics/Textures/Image/ImagePixelRectangles.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Graphics/Textures/Image/ImageReference.h"

namespace
{
constexpr const char* kUnsupportedWriteFormat =
    "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8";

bool IsReadableRectangleFormat(TextureFormat format)
{
    switch (format)
    {
    case kTexFormatAlpha8:
    case kTexFormatRGB24:
    case kTexFormatRGBA32:
    case kTexFormatARGB32:
    case kTexFormatBGRA32:
    case kTexFormatRGB565:
        return true;
    default:
        return false;
    }
}

bool IsWritableRectangleFormat(TextureFormat format)
{
    // Lists the formats SetPixel has a case for. BGRA32 can be read but not written, and a format
    // added here alone would log an error for each pixel while the call still returned true.
    switch (format)
    {
    case kTexFormatAlpha8:
    case kTexFormatRGB24:
    case kTexFormatRGBA32:
    case kTexFormatARGB32:
    case kTexFormatRGB565:
        return true;
    default:
        return false;
    }
}

bool IsInside(int imageWidth, int imageHeight, int x, int y, int width, int height)
{
    // Added in 64 bits: x = 2147483647 with width 1 would overflow an int. A negative width could
    // pass, so the callers test the size first.
    return x >= 0 && y >= 0 && int64_t{x} + width <= imageWidth && int64_t{y} + height <= imageHeight;
}

// The last of the four conditions that applies.
void LogRectangleOutOfBounds(int imageWidth, int imageHeight, int x, int y, int width, int height)
{
    core::string message;
    if (x < 0)
        message = Format("Texture rectangle is out of bounds (%d < 0)", x);
    if (y < 0)
        message = Format("Texture rectangle is out of bounds (%d < 0)", y);
    if (int64_t{x} + width > imageWidth)
        message = Format("Texture rectangle is out of bounds (%d + %d > %d)", x, width, imageWidth);
    if (int64_t{y} + height > imageHeight)
        message = Format("Texture rectangle is out of bounds (%d + %d > %d)", y, height, imageHeight);
    ErrorString(message.c_str());
}
} // namespace

bool GetImagePixels(const uint8_t* pixels, int imageWidth, int imageHeight, TextureFormat format, int x,
                    int y, int width, int height, ColorRGBAf* colors)
{
    if (width < 1 || height < 1)
    {
        ErrorString("Width and height must be positive");
        return false;
    }
    if (!IsInside(imageWidth, imageHeight, x, y, width, height))
    {
        LogRectangleOutOfBounds(imageWidth, imageHeight, x, y, width, height);
        return false;
    }
    if (!IsReadableRectangleFormat(format))
    {
        ErrorString("Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8 or DXT");
        return false;
    }
    constexpr float kByteToFloat = 1.0f / 255.0f;
    for (int row = 0; row < height; ++row)
    {
        for (int column = 0; column < width; ++column)
        {
            // The coordinates are already inside, so the clamp flag changes nothing. The colour
            // comes back with red in the low byte and alpha in the top one.
            const uint32_t c =
                ImageReference::GetPixel(pixels, imageWidth, imageHeight, format, true, x + column, y + row)
                    .rgba;
            *colors++ = ColorRGBAf{static_cast<float>(c & 0xFF) * kByteToFloat,
                                   static_cast<float>((c >> 8) & 0xFF) * kByteToFloat,
                                   static_cast<float>((c >> 16) & 0xFF) * kByteToFloat,
                                   static_cast<float>(c >> 24) * kByteToFloat};
        }
    }
    return true;
}

bool SetImagePixels(uint8_t* pixels, int imageWidth, int imageHeight, TextureFormat format, int x, int y,
                    int width, int height, int arraySize, const ColorRGBAf* colors)
{
    if (IsCompressedTextureFormat(format))
    {
        ErrorString(kUnsupportedWriteFormat);
        return false;
    }
    if (width < 1 || height < 1)
    {
        ErrorString("Width and height must be positive");
        return false;
    }
    // 65536 x 65536 does not fit an int, hence the 64-bit product before the comparison.
    if (int64_t{width} * height > arraySize)
    {
        ErrorString("Array size must be at least width*height");
        return false;
    }
    if (!IsInside(imageWidth, imageHeight, x, y, width, height))
    {
        ErrorString("Texture rectangle is out of bounds");
        return false;
    }
    if (!IsWritableRectangleFormat(format))
    {
        ErrorString(kUnsupportedWriteFormat);
        return false;
    }
    // A view of the caller's memory, with row bytes worked out from width and format alone, as
    // there is no row stride to pass in.
    ImageReference image(imageWidth, imageHeight, GetRowBytesFromWidthAndFormat(imageWidth, format), format,
                         pixels);
    for (int row = 0; row < height; ++row)
    {
        for (int column = 0; column < width; ++column)
            image.SetPixel(x + column, y + row, true, *colors++);
    }
    return true;
}

// Pixel access of Texture2D on its CPU copy: single pixels, bilinear samples, rectangles of
// float colours, whole levels of 32-bit colours and the read-back of the current target.

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/FloatConversion.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Textures/Image/ImageDecompression.h"
#include "Runtime/Graphics/Textures/Image/ImagePixels.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Graphics/Textures/TextureReadbackHooks.h"

namespace
{
// Reads and writes the texels of the CPU copy, mostly by finding the bytes of one level and
// handing them to the image helpers together with the format. The single-pixel, bilinear and float
// rectangle calls first pass CheckPixelAccess and CheckImageIndex; the two single-colour reads
// answer opaque white when a check fails. The 32-bit calls work on image 0 alone and use blits or
// the decoder, so a caller asks GetPixels32Size for the array size before GetPixels32. ReadPixels
// does its own checks and fills level 0 from the device. None of these methods calls UploadTexture
// itself.
constexpr ColorRGBAf kUndefinedPixel{1.0f, 1.0f, 1.0f, 1.0f};

ColorRGBAf ToColorRGBAf(ColorRGBA32 color)
{
    // Red sits in the lowest byte and alpha in the highest: 0x800000FF gives red 255 / 255 = 1.0
    // and alpha 128 / 255, about 0.502.
    const auto unit = [&](int shift) { return static_cast<float>((color.rgba >> shift) & 0xFF) / 255.0f; };
    return {unit(0), unit(8), unit(16), unit(24)};
}

ImageReference ColorsAsImage(int32_t width, int32_t height, const ColorRGBA32* colors)
{
    // Wraps the caller's array without copying it, as tightly packed rows of 4 bytes per pixel.
    // The cast is needed because the same view serves as a blit source in SetPixels32 and as a
    // blit destination in GetPixels32, where the array is writable.
    return ImageReference(width, height, width * 4, kTexFormatRGBA32, const_cast<ColorRGBA32*>(colors));
}

// The window's origin, as float additions truncated back to whole pixels.
void MoveByWindowOrigin(int32_t& x, int32_t& y)
{
    const TextureReadbackHooks& hooks = HookSlot<TextureReadbackHooks>::Get();
    Rectf window;
    // Without a hook, or when the hook reports no window, the coordinates stay as they came.
    if (hooks.getWindowRect == nullptr || !hooks.getWindowRect(window))
        return;
    // The fraction takes part in the sum before it is cut: 10 with a window at 20.75 gives 30.75,
    // so 30.
    x = DoubleToIntSaturated(static_cast<float>(x) + window.x);
    y = DoubleToIntSaturated(static_cast<float>(y) + window.y);
}
} // namespace

// Only the presence of the data decides the result; m_IsReadable merely selects which message is
// logged.
bool Texture2D::CheckPixelAccess() const
{
    if (m_ImageData != nullptr)
        return true;
    if (m_IsReadable)
        ErrorStringObject(Format("Texture '%s' has no data", GetName()).c_str(), GetInstanceID());
    else
        ErrorStringObject(Format("Texture '%s' is not readable, the texture memory can not be accessed from "
                                 "scripts. You can make the texture readable in the Texture Import Settings.",
                                 GetName())
                              .c_str(),
                          GetInstanceID());
    return false;
}

bool Texture2D::CheckImageIndex(int32_t image, const char* operation) const
{
    if (image >= 0 && image < m_ImageCount)
        return true;
    ErrorStringObject(
        Format("%s called on an undefined image (valid values are 0 - %d", operation, m_ImageCount - 1)
            .c_str(),
        GetInstanceID());
    return false;
}

void Texture2D::SetPixel(int32_t image, int32_t x, int32_t y, const ColorRGBAf& color)
{
    if (!CheckPixelAccess() || !CheckImageIndex(image, "SetPixel"))
        return;
    // Only level 0 is written. Smaller levels keep their old content until the mip chain is
    // rebuilt.
    ImageReference level;
    if (!GetImageReference(&level, image, 0))
    {
        ErrorStringObject(IsCompressedTextureFormat(m_TextureFormat)
                              ? "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8"
                              : "Unable to retrieve image reference",
                          GetInstanceID());
        return;
    }
    level.SetPixel(x, y, m_TextureSettings.m_WrapMode == kTexWrapClamp, color);
}

ColorRGBAf Texture2D::GetPixel(int32_t image, int32_t x, int32_t y) const
{
    uint8_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    // The order matters: GetLevelPixels runs last, once data and index are known to be good, and
    // fills in the pointer and size used below.
    if (!CheckPixelAccess() || !CheckImageIndex(image, "GetPixel") ||
        !GetLevelPixels(image, 0, pixels, width, height))
        return kUndefinedPixel;
    // The colour passes through 8 bits per channel here, so each channel comes back as a multiple
    // of 1/255.
    return ToColorRGBAf(ImageReference::GetPixel(pixels, width, height, m_TextureFormat,
                                                 m_TextureSettings.m_WrapMode == kTexWrapClamp, x, y));
}

ColorRGBAf Texture2D::GetPixelBilinear(int32_t image, float u, float v) const
{
    uint8_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    if (!CheckPixelAccess() || !CheckImageIndex(image, "GetPixelBilinear") ||
        !GetLevelPixels(image, 0, pixels, width, height))
        return kUndefinedPixel;
    // Unlike GetPixel, the helper's result is returned as it is, without the step through
    // ColorRGBA32.
    return GetImagePixelBilinear(pixels, width, height, m_TextureFormat,
                                 m_TextureSettings.m_WrapMode == kTexWrapClamp, u, v);
}

void Texture2D::SetPixels(int32_t x, int32_t y, int32_t width, int32_t height, int32_t arraySize,
                          const ColorRGBAf* colors, int32_t mipLevel, int32_t image)
{
    // An empty rectangle is tested first, so it is a silent no-op even on a texture without data.
    if (width == 0 || height == 0 || !CheckPixelAccess())
        return;
    if (mipLevel < 0 || mipLevel >= CountMipmaps())
    {
        ErrorStringObject("Invalid mip level", GetInstanceID());
        return;
    }
    uint8_t* pixels = nullptr;
    int32_t levelWidth = 0;
    int32_t levelHeight = 0;
    if (!CheckImageIndex(image, "SetPixels") ||
        !GetLevelPixels(image, mipLevel, pixels, levelWidth, levelHeight))
        return;
    SetImagePixels(pixels, levelWidth, levelHeight, m_TextureFormat, x, y, width, height, arraySize, colors);
}

// An empty rectangle counts as success and leaves colors untouched. No array length is passed, so
// the caller must supply room for width * height colours.
bool Texture2D::GetPixels(int32_t x, int32_t y, int32_t width, int32_t height, int32_t mipLevel,
                          ColorRGBAf* colors, int32_t image) const
{
    if (width == 0 || height == 0)
        return true;
    if (!CheckPixelAccess())
        return false;
    if (mipLevel < 0 || mipLevel >= CountMipmaps())
    {
        ErrorStringObject("Invalid mip level", GetInstanceID());
        return false;
    }
    uint8_t* pixels = nullptr;
    int32_t levelWidth = 0;
    int32_t levelHeight = 0;
    if (!CheckImageIndex(image, "GetPixels") ||
        !GetLevelPixels(image, mipLevel, pixels, levelWidth, levelHeight))
        return false;
    return GetImagePixels(pixels, levelWidth, levelHeight, m_TextureFormat, x, y, width, height, colors);
}

// Gives the size GetPixels32 writes, which can exceed the level's own. With a minimum decode size
// of 4, a compressed 2 x 1 level is reported as 4 x 4, so an array sized from the level alone
// would be too small.
bool Texture2D::GetPixels32Size(int32_t mipLevel, int32_t& width, int32_t& height) const
{
    uint8_t* pixels = nullptr;
    if (!GetLevelPixels(0, mipLevel, pixels, width, height))
        return false;
    if (IsCompressedTextureFormat(m_TextureFormat))
    {
        const int32_t minimum = GetMinimumDecodeSize(m_TextureFormat);
        width = std::max(width, minimum);
        height = std::max(height, minimum);
    }
    return true;
}

bool Texture2D::GetPixels32(int32_t mipLevel, ColorRGBA32* colors32, int32_t arraySize) const
{
    // Missing data fails quietly here, without the message CheckPixelAccess would log.
    if (m_ImageData == nullptr)
        return false;
    uint8_t* pixels = nullptr;
    int32_t levelWidth = 0;
    int32_t levelHeight = 0;
    int32_t width = 0;
    int32_t height = 0;
    if (!GetLevelPixels(0, mipLevel, pixels, levelWidth, levelHeight) ||
        !GetPixels32Size(mipLevel, width, height))
    {
        ErrorStringObject("Invalid mip level", GetInstanceID());
        return false;
    }
    // The product is taken in 64 bits because 65536 * 65536 does not fit in 32 and could slip past
    // the test. A larger array is accepted; its tail is not written.
    if (int64_t{width} * height > arraySize)
    {
        ErrorStringObject("Array size must be at least width*height", GetInstanceID());
        return false;
    }
    if (!IsCompressedTextureFormat(m_TextureFormat))
    {
        // For uncompressed formats both sizes are equal, so the blit only converts the format.
        BlitImage(ColorsAsImage(width, height, colors32),
                  ImageReference(levelWidth, levelHeight,
                                 GetRowBytesFromWidthAndFormat(levelWidth, m_TextureFormat), m_TextureFormat,
                                 pixels),
                  0);
        return true;
    }

    const int32_t minimum = GetMinimumDecodeSize(m_TextureFormat);
    // Counts from this level to the end of all image data, including later levels, and tells the
    // decoder how many bytes lie ahead of the pointer.
    const size_t available = m_ImageDataBytes - static_cast<size_t>(pixels - m_ImageData);
    bool decoded = false;
    if (width % minimum == 0 && height % minimum == 0)
    {
        // Whole blocks fill the requested size exactly, so the decoder can write straight into the
        // caller's array.
        decoded = DecompressTextureImage(m_TextureFormat, width, height, 0, pixels, available, width, height,
                                         reinterpret_cast<uint8_t*>(colors32));
    }
    else
    {
        // Rounds up to whole blocks: with a minimum of 4, a 10 x 6 level decodes into a 12 x 8
        // buffer, and the blit below takes only its 10 x 6 corner. Decoding directly would overrun
        // the caller's rows.
        const int32_t roundedWidth = (width + minimum - 1) / minimum * minimum;
        const int32_t roundedHeight = (height + minimum - 1) / minimum * minimum;
        ImageBuffer buffer(roundedWidth, roundedHeight, kTexFormatRGBA32);
        // A failed buffer allocation skips the decoder and ends in the white fill, like a missing
        // decoder.
        decoded = buffer.GetImageData() != nullptr &&
                  DecompressTextureImage(m_TextureFormat, width, height, 0, pixels, available, roundedWidth,
                                         roundedHeight, buffer.GetImageData());
        if (decoded)
            BlitImage(ColorsAsImage(width, height, colors32), buffer.ClipImage(0, 0, width, height), 0);
    }
    // Formats without a decoder (DXT among them) give defined white colours, and say so.
    if (!decoded)
        std::fill(colors32, colors32 + int64_t{width} * height, ColorRGBA32{0xFFFFFFFFu});
    // False here means the array was filled with white; after the earlier failures it is
    // untouched.
    return decoded;
}

void Texture2D::SetPixels32(int32_t mipLevel, const ColorRGBA32* colors32, int32_t arraySize)
{
    uint8_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    // The count must match exactly, unlike in GetPixels32: a 4 x 4 level takes 16 colours, and 17
    // are ignored without a message.
    if (IsCompressedTextureFormat(m_TextureFormat) || !FindLevelPixels(0, mipLevel, pixels, width, height) ||
        int64_t{width} * height != arraySize)
        return;
    // The level is overwritten whole: a new texture's fill leaves it out.
    FillPendingImageDataAround(pixels,
                               static_cast<size_t>(CalculateImageSize(width, height, m_TextureFormat)));
    BlitImage(ImageReference(width, height, GetRowBytesFromWidthAndFormat(width, m_TextureFormat),
                             m_TextureFormat, pixels),
              ColorsAsImage(width, height, colors32), 0);
}

void Texture2D::ReadPixels(int32_t image, int32_t x, int32_t y, int32_t width, int32_t height, int32_t destX,
                           int32_t destY, bool flipped, bool recalculateMipMaps)
{
    // Keeps the destination corner inside level 0, so the remaining width and height computed
    // further down are at least 1.
    if (destX < 0 || destY < 0 || destX >= m_Width || destY >= m_Height)
    {
        ErrorStringObject("Trying to read pixels out of bounds", GetInstanceID());
        return;
    }
    if (width < 0 || height < 0)
    {
        ErrorStringObject("Negative read pixels rectangle width|height", GetInstanceID());
        return;
    }
    GfxDevice* device = GetGfxDevice();
    // Without an active render texture the source is the window's back buffer, whose coordinates
    // need the window origin added.
    const bool toBackBuffer = device == nullptr || device->GetActiveRenderTexture() == nullptr;
    if (toBackBuffer && (device == nullptr || !device->IsInsideFrame()))
        ErrorStringObject(
            "ReadPixels was called to read pixels from system frame buffer, while not inside drawing frame.",
            GetInstanceID());
    if (image < 0 || image >= m_ImageCount)
    {
        ErrorStringObject(Format("ReadPixels called on undefined image %d (valid values are 0 - %d", image,
                                 m_ImageCount - 1)
                              .c_str(),
                          GetInstanceID());
        return;
    }
    if (m_TextureFormat != kTexFormatRGB24 && m_TextureFormat != kTexFormatARGB32)
    {
        ErrorStringObject("Unsupported image format - the texture needs to be ARGB32 or RGB24",
                          GetInstanceID());
        return;
    }
    ImageReference level;
    if (!GetImageReference(&level, image, 0))
    {
        ErrorStringObject("Unable to retrieve image reference", GetInstanceID());
        return;
    }
    // Must come before the clipping below, which works on the final source coordinates.
    if (toBackBuffer)
        MoveByWindowOrigin(x, y);
    if (x < 0)
    {
        // The part left of the source is cut from the width: x = -3 with width 10 becomes x = 0
        // with width 7. The height is treated the same way.
        width += x;
        x = 0;
    }
    if (y < 0)
    {
        height += y;
        y = 0;
    }
    // The inner limit stops writes past the level: width 64 with destX 60 leaves 4 columns. The
    // outer one is needed because the cut above can go negative, as x = -20 with width 10 does.
    width = std::max(0, std::min(width, m_Width - destX));
    height = std::max(0, std::min(height, m_Height - destY));
    if (device == nullptr || !device->ReadbackImage(level, x, y, width, height, destX, destY))
        return;
    // Flips only the rectangle just read; the rest of the level keeps its orientation.
    if (flipped)
        level.ClipImage(destX, destY, width, height).FlipImageY();
    // Comes last so that the smaller levels are built from the flipped pixels.
    if (recalculateMipMaps && m_MipMap)
        RebuildMipMap();
}

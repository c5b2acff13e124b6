/*
 * Classifies texture format codes by numeric range and computes the bytes of images and mip
 * chains. CalculateImageSize64 holds the size rule of each format, and the other image and chain
 * sizes are built on it: a mip offset sums it over the earlier levels, and a full chain is the
 * offset just past the last level. The int results are clamped to INT32_MAX at the very end, so
 * the sums are made in 64 bits. Since the classes are ranges, a new or moved code has to be
 * checked against each range test here.
 */
#include "Runtime/Graphics/Textures/Image/TextureFormat.h"

#include <algorithm>
#include <cstdint>

namespace
{
// Indexed by format code, 0 to 14. Code 0 and the DXT codes 10-12 hold 0, since they have no whole
// bytes per pixel.
constexpr int kBytesPerPixel[] = {0, 1, 2, 3, 4, 4, 16, 2, 3, 2, 0, 0, 0, 2, 4};

bool IsFourByFourBlockFormat(TextureFormat format)
{
    return (format >= kTexFormatDXT1 && format <= kTexFormatDXT5) ||
           (format >= kTexFormatETC_RGB4 && format <= kTexFormatATC_RGBA8) ||
           (format >= kTexFormatEAC_R && format <= kTexFormatETC2_RGBA8);
}

int64_t ClampedToInt32(int64_t value)
{
    return std::min<int64_t>(value, INT32_MAX);
}
} // namespace

int GetBytesPerPixel(TextureFormat format)
{
    // The upper bound is the last index of the table, so the two must change together.
    return format >= 0 && format <= kTexFormatBGRA32 ? kBytesPerPixel[format] : 0;
}

int GetRowBytesFromWidthAndFormat(int width, TextureFormat format)
{
    return width * GetBytesPerPixel(format);
}

bool IsValidTextureFormat(TextureFormat format)
{
    // The gaps 15-29 and 37 are invalid.
    return (format >= kTexFormatAlpha8 && format <= kTexFormatBGRA32) ||
           (format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatATC_RGBA8) ||
           (format >= 38 && format <= kTexFormatASTC_12x12_B);
}

bool IsCompressedTextureFormat(TextureFormat format)
{
    return (format >= kTexFormatDXT1 && format <= kTexFormatDXT5) ||
           (format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatATC_RGBA8) ||
           (format >= 38 && format <= kTexFormatASTC_12x12_B);
}

bool HasPixelLayout(TextureFormat format)
{
    // Alpha16 (9) is left out although it has a pixel size of 2 bytes.
    return (format >= kTexFormatAlpha8 && format <= kTexFormatBGR24) || format == kTexFormatRGBA4444 ||
           format == kTexFormatBGRA32;
}

int GetSizeRoundingMultiple(TextureFormat format)
{
    return IsFourByFourBlockFormat(format) ? 4 : 1;
}

int GetMinimumDecodeSize(TextureFormat format)
{
    // This minimum applies to both sides, whereas the storage minimum of the same formats in
    // CalculateImageSize64 is 16 wide but 8 high.
    if (format == kTexFormatPVRTC_RGB2 || format == kTexFormatPVRTC_RGBA2)
        return 16;
    if (format == kTexFormatPVRTC_RGB4 || format == kTexFormatPVRTC_RGBA4)
        return 8;
    return IsFourByFourBlockFormat(format) ? 4 : 1;
}

int64_t CalculateImageSize64(int width, int height, TextureFormat format)
{
    const int64_t w = std::max(width, 0);
    const int64_t h = std::max(height, 0);
    // Rounds each side up to whole blocks: a side of 5 with footprint 4 gives (5 + 3) / 4 = 2
    // blocks.
    const auto blocks = [&](int64_t footprint)
    { return ((w + footprint - 1) / footprint) * ((h + footprint - 1) / footprint); };
    // PVRTC sizes are counted in bits over at least the minimum area, rounded up to a byte. Even a
    // 0x0 image therefore takes 32 bytes.
    const auto bits = [&](int64_t minWidth, int64_t minHeight, int64_t bitsPerPixel)
    { return (std::max(w, minWidth) * bitsPerPixel * std::max(h, minHeight) + 7) / 8; };
    switch (format)
    {
    case kTexFormatDXT1:
    case kTexFormatATC_RGB4:
        return blocks(4) * 8;
    case kTexFormatDXT3:
    case kTexFormatDXT5:
    case kTexFormatATC_RGBA8:
        return blocks(4) * 16;
    case kTexFormatPVRTC_RGB4:
    case kTexFormatPVRTC_RGBA4:
        return bits(8, 8, 4);
    case kTexFormatPVRTC_RGB2:
    case kTexFormatPVRTC_RGBA2:
        return bits(16, 8, 2);
    // ETC and EAC data is whole 4x4 blocks: a side that is no multiple of 4 still takes
    // its last block whole (6x6 is four 8-byte blocks, not 6 x 6 x 4 bits).
    case kTexFormatETC_RGB4:
    case kTexFormatEAC_R:
    case kTexFormatEAC_R_SIGNED:
    case kTexFormatETC2_RGB:
    case kTexFormatETC2_RGBA1:
        return blocks(4) * 8;
    case kTexFormatEAC_RG:
    case kTexFormatEAC_RG_SIGNED:
    case kTexFormatETC2_RGBA8:
        return blocks(4) * 16;
    // Reserved codes are valid and compressed, but their size is reported as 0.
    case 38:
    case 39:
    case 40:
        return 0;
    default:
        break;
    }
    if (format >= kTexFormatASTC_4x4 && format <= kTexFormatASTC_12x12_B)
    {
        constexpr int kFootprints[] = {4, 5, 6, 8, 10, 12};
        // The remainder folds the second set of codes onto the first: 59 - 48 = 11, and 11 % 6 = 5
        // selects footprint 12. Each ASTC block is 16 bytes whatever its footprint.
        return blocks(kFootprints[(format - kTexFormatASTC_4x4) % 6]) * 16;
    }
    return w * GetBytesPerPixel(format) * h;
}

int CalculateImageSize(int width, int height, TextureFormat format)
{
    return static_cast<int>(ClampedToInt32(CalculateImageSize64(width, height, format)));
}

int CalculateMipMapCount3D(int width, int height, int depth)
{
    // The extra 0 keeps negative sizes from turning into huge unsigned values; they give a count
    // of 0.
    const uint32_t largest = static_cast<uint32_t>(std::max({width, height, depth, 0}));
    int count = 0;
    for (uint32_t v = largest; v != 0; v >>= 1)
        ++count;
    return count;
}

int CalculateMipMapOffset(int width, int height, TextureFormat format, int level)
{
    if (width == 0 || height == 0 || level <= 0)
        return 0;
    int64_t offset = 0;
    // Stops once the sum passes INT32_MAX, because the result is clamped to that anyway.
    for (int i = 0; i < level && offset <= INT32_MAX; ++i)
    {
        // Shifting a 32-bit int by 32 or more is undefined, so a large level number keeps shifting
        // by 31.
        const int shift = std::min(i, 31);
        // Each side stops at 1 on its own, so 4x1 is followed by 2x1 and then 1x1.
        offset += CalculateImageSize64(std::max(1, width >> shift), std::max(1, height >> shift), format);
    }
    return static_cast<int>(ClampedToInt32(offset));
}

int CalculateImageMipMapSize(int width, int height, TextureFormat format)
{
    // With as many levels as the chain has, the offset is the end of the last level. A 4x2 RGBA32
    // image has 3 levels: 32 + 8 + 4 = 44 bytes.
    return CalculateMipMapOffset(width, height, format, CalculateMipMapCount3D(width, height, 1));
}

bool IsDepthRTFormat(int format)
{
    return format == 1 || format == 3;
}

bool RTFormatNeedsPointFilter(int format)
{
    return format == 1 || format == 2 || format == 3 || format == 13 || format == 15;
}

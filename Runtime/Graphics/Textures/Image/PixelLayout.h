#pragma once

// How the blitter sees a pixel: bits per pixel, one mask per channel and the kind flags.
// The pixel value is the pixel's bytes read as a little-endian integer. Value type.

#include <cstdint>

#include "Runtime/Graphics/Textures/Image/TextureFormat.h"

enum PixelLayoutFlags : uint32_t
{
    kPixelLayoutBitsMask = 0xFFFF,
    // An intensity layout keeps its grey channel in the blue mask; red and green are 0.
    kPixelLayoutIntensity = 0x08000000,
    kPixelLayoutConstructed = 0x10000000,
    kPixelLayoutFloat32 = 0x20000000,
    kPixelLayoutFloat16 = 0x40000000,
    kPixelLayoutInteger = 0x80000000,
};

// Channel order of the widths and top bits.
enum PixelChannel
{
    kPixelChannelBlue = 0,
    kPixelChannelGreen = 1,
    kPixelChannelRed = 2,
    kPixelChannelAlpha = 3,
};

struct PixelLayout
{
    // Bits per pixel in bits 0-15, the flags above in the high bits.
    uint32_t kind = 0;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
    uint32_t alphaMask = 0;
    // Per channel (blue, green, red, alpha): bits from the lowest to the highest set bit of
    // the mask, and the index of the highest one (0 and 0xFF for an empty mask).
    uint8_t widths[4] = {};
    uint8_t topBits[4] = {};

    constexpr int BytesPerPixel() const { return static_cast<int>((kind & 0xFFF8) >> 3); }
    constexpr int BitsPerPixel() const { return static_cast<int>(kind & kPixelLayoutBitsMask); }
    constexpr bool IsInteger() const { return (kind & kPixelLayoutInteger) != 0; }
    constexpr bool IsIntensity() const { return (kind & kPixelLayoutIntensity) != 0; }
};

struct MaskBits
{
    int count;
    int highest;
};

// The highest set bit and the count of bits from the lowest to the highest; (0, -1) for 0.
constexpr MaskBits MaskBitRange(uint32_t mask)
{
    if (mask == 0)
        return {0, -1};
    int lowest = 0;
    while (((mask >> lowest) & 1u) == 0)
        ++lowest;
    int highest = 31;
    while (((mask >> highest) & 1u) == 0)
        --highest;
    return {highest - lowest + 1, highest};
}

constexpr int MaskTopBit(uint32_t mask)
{
    return MaskBitRange(mask).highest;
}

// kind = bits | flags | kPixelLayoutConstructed; widths and top bits derived from the masks.
constexpr PixelLayout MakePixelLayout(uint32_t bits, uint32_t red, uint32_t green, uint32_t blue,
                                      uint32_t alpha, uint32_t flags)
{
    PixelLayout layout;
    layout.kind = bits | flags | kPixelLayoutConstructed;
    layout.redMask = red;
    layout.greenMask = green;
    layout.blueMask = blue;
    layout.alphaMask = alpha;
    const uint32_t masks[4] = {blue, green, red, alpha};
    for (int i = 0; i < 4; ++i)
    {
        const MaskBits range = MaskBitRange(masks[i]);
        layout.widths[i] = static_cast<uint8_t>(range.count);
        layout.topBits[i] = static_cast<uint8_t>(range.highest);
    }
    return layout;
}

// Equal kind words and masks; widths and top bits are not compared.
constexpr bool EqualPixelLayouts(const PixelLayout& a, const PixelLayout& b)
{
    return a.kind == b.kind && a.redMask == b.redMask && a.greenMask == b.greenMask &&
           a.blueMask == b.blueMask && a.alphaMask == b.alphaMask;
}

// The layout of each uncompressed texture format; all zero for every other code.
PixelLayout TextureFormatToPixelLayout(TextureFormat format);

// The seven layouts that have hand-written conversion routines, named from the most to the
// least significant bit of the pixel value.
enum KnownPixelLayout
{
    kLayoutI8,
    kLayoutR3G3B2,
    kLayoutR5G6B5,
    kLayoutR8G8B8,
    kLayoutA1R5G5B5,
    kLayoutA4R4G4B4,
    kLayoutA8R8G8B8,
    kKnownPixelLayoutCount,
    kLayoutUnlisted = -1,
};

const PixelLayout& GetKnownPixelLayout(KnownPixelLayout which);
// The first known layout equal to this one, or kLayoutUnlisted.
KnownPixelLayout FindKnownPixelLayout(const PixelLayout& layout);

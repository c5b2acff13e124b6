/*
 * Translates texture format codes into pixel layouts and looks layouts up in the shared
 * kKnownLayouts table, in both directions. Masks follow the little-endian pixel value, so the
 * first byte in memory is the lowest one. A blit can describe its pixels from a format code, then
 * ask whether that description equals a listed layout.
 */
#include "Runtime/Graphics/Textures/Image/PixelLayout.h"

#include "Runtime/Graphics/Textures/Image/Internal/KnownPixelLayouts.h"

namespace
{
constexpr uint32_t kInteger = kPixelLayoutInteger;
} // namespace

PixelLayout TextureFormatToPixelLayout(TextureFormat format)
{
    switch (format)
    {
    case kTexFormatAlpha8:
        // An intensity layout without intensity.
        return MakeIntensityLayout(0, 0xFF);
    case kTexFormatARGB4444:
        return MakePixelLayout(16, 0x0F00, 0x00F0, 0x000F, 0xF000, kInteger);
    case kTexFormatRGB24:
        return MakePixelLayout(24, 0xFF, 0xFF00, 0xFF0000, 0, kInteger);
    case kTexFormatRGBA32:
        return MakePixelLayout(32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000, kInteger);
    case kTexFormatARGB32:
        // Alpha comes first in memory, so it takes the low byte, 0xFF, and blue the highest.
        return MakePixelLayout(32, 0xFF00, 0xFF0000, 0xFF000000, 0xFF, kInteger);
    case kTexFormatARGBFloat:
        // Masks name the channels' floats, alpha first.
        return MakePixelLayout(128, 2, 4, 8, 1, kPixelLayoutFloat32);
    case kTexFormatRGB565:
        return MakePixelLayout(16, 0xF800, 0x07E0, 0x001F, 0, kInteger);
    case kTexFormatBGR24:
        return MakePixelLayout(24, 0xFF0000, 0xFF00, 0xFF, 0, kInteger);
    case kTexFormatRGBA4444:
        return MakePixelLayout(16, 0xF000, 0x0F00, 0x00F0, 0x000F, kInteger);
    case kTexFormatBGRA32:
        return MakePixelLayout(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, kInteger);
    default:
        return PixelLayout();
    }
}

const PixelLayout& GetKnownPixelLayout(KnownPixelLayout which)
{
    // The enum value is the array index, so kLayoutUnlisted (-1) must not be passed in.
    return kKnownLayouts[which];
}

KnownPixelLayout FindKnownPixelLayout(const PixelLayout& layout)
{
    for (int i = 0; i < kKnownPixelLayoutCount; ++i)
    {
        // The kind word takes part too, so equal masks with different flags do not match.
        if (EqualPixelLayouts(layout, kKnownLayouts[i]))
            return static_cast<KnownPixelLayout>(i);
    }
    return kLayoutUnlisted;
}

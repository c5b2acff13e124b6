/*
 * Picks the row routine for one pair of pixel layouts and one blit mode, and works out the shifts
 * and masks that routine needs. Listed layouts get direct routines where they exist, and the
 * channel records then stay empty. Other layouts get a generic routine driven by shifts derived
 * from the channel masks. The blitter is reset first, so a null routine afterwards means that the
 * combination has none.
 */
#include "Runtime/Graphics/Textures/Image/Internal/PixelBlitter.h"

#include <initializer_list>

namespace
{
int HighestMaskBit(uint32_t mask)
{
    return MaskBitRange(mask).highest;
}

// Moves the channel so that its top bit lands on the destination's top bit.
ChannelShift AlignChannel(uint32_t sourceMask, int sourceTop, uint32_t destinationMask, int destinationTop)
{
    ChannelShift c;
    if (sourceMask == 0 || destinationMask == 0)
        return c;
    const int shift = destinationTop - sourceTop;
    c.left = shift > 0 ? static_cast<uint32_t>(shift) : 0;
    c.right = shift > 0 ? 0 : static_cast<uint32_t>(-shift);
    // The mask applies after the shift and keeps only destination bits that the source can fill.
    // Red 0xF800 into 0xFF0000 moves left by 8 and gets mask 0xF80000, so the low three bits stay
    // zero.
    c.mask = destinationMask & ((sourceMask >> c.right) << c.left);
    return c;
}

ChannelShift AlignChannel(uint32_t sourceMask, uint32_t destinationMask)
{
    return AlignChannel(sourceMask, HighestMaskBit(sourceMask), destinationMask,
                        HighestMaskBit(destinationMask));
}

// Conversion (modes 2 and 3). An intensity source feeds its intensity to all three colour
// channels; an intensity destination takes the luminance of the 8-bit aligned channels.
void SetConversionChannels(PixelBlitter& b)
{
    const PixelLayout& s = b.source;
    const PixelLayout& d = b.destination;
    const uint32_t red = s.IsIntensity() ? s.blueMask : s.redMask;
    const uint32_t green = s.IsIntensity() ? s.blueMask : s.greenMask;
    const uint32_t blue = s.blueMask;
    if (d.IsIntensity())
    {
        b.red = AlignChannel(red, HighestMaskBit(red), 0xFF, 7);
        b.green = AlignChannel(green, HighestMaskBit(green), 0xFF, 7);
        b.blue = AlignChannel(blue, HighestMaskBit(blue), 0xFF, 7);
        b.intensity = AlignChannel(0xFF, 7, d.blueMask, HighestMaskBit(d.blueMask));
        // AlignChannel would limit the mask to the eight luminance bits: 0xFF00 for a destination
        // mask of 0xFFFF. The whole destination mask is used instead.
        b.intensity.mask = d.blueMask;
    }
    else
    {
        b.red = AlignChannel(red, d.redMask);
        b.green = AlignChannel(green, d.greenMask);
        b.blue = AlignChannel(blue, d.blueMask);
    }
    b.alpha = AlignChannel(s.alphaMask, d.alphaMask);
    // A source without alpha leaves the alpha channel's mask at 0, so these bits alone make the
    // pixel opaque.
    b.constantBits = s.alphaMask == 0 ? d.alphaMask : 0;
}

// Bilinear filtering (mode 5): each channel's top bit at bit 7 of an 8-bit window.
ChannelShift WindowChannel(uint32_t mask)
{
    // Unlike in a conversion, the mask here is the source's own, applied after the filtered value
    // has moved back. Green 0x07E0 has top bit 10 and moves right by 3; blue 0x001F has top bit 4
    // and moves left by 3.
    ChannelShift c;
    if (mask == 0)
        return c;
    const int top = HighestMaskBit(mask);
    c.right = top > 7 ? static_cast<uint32_t>(top - 7) : 0;
    c.left = top > 7 ? 0 : static_cast<uint32_t>(7 - top);
    c.mask = mask;
    return c;
}

bool HasByteChannels(const PixelLayout& layout)
{
    for (uint32_t mask : {layout.redMask, layout.greenMask, layout.blueMask, layout.alphaMask})
    {
        if (mask != 0 && mask != 0xFFu && mask != 0xFF00u && mask != 0xFF0000u && mask != 0xFF000000u)
            return false;
    }
    return true;
}

bool HasDirectBilinearRoutine(KnownPixelLayout layout)
{
    // GetDirectBilinearConverter answers null for a layout it has no case for, so a newly listed
    // layout needs a case there or an exclusion here.
    return layout != kLayoutUnlisted && layout != kLayoutI8 && layout != kLayoutR3G3B2;
}
} // namespace

void SelectPixelBlitter(PixelBlitter& blitter, const PixelLayout& destination, const PixelLayout& source,
                        int mode)
{
    blitter = PixelBlitter();
    blitter.destination = destination;
    blitter.source = source;
    blitter.mode = mode;
    const int sourceBytes = source.BytesPerPixel();
    const int destinationBytes = destination.BytesPerPixel();
    // The routine tables are indexed by bytes per pixel - 1 and have no entry for sizes outside 1
    // to 4.
    if (source.BitsPerPixel() > 32 || destination.BitsPerPixel() > 32 || sourceBytes < 1 ||
        destinationBytes < 1)
        return;
    const KnownPixelLayout knownSource = FindKnownPixelLayout(source);
    const KnownPixelLayout knownDestination = FindKnownPixelLayout(destination);
    const bool pointSampled = (mode & kBlitModeScale) != 0;

    if (mode == kBlitModeScale)
    {
        // Only the source's pixel size counts here, so both layouts must be equal.
        blitter.routine = GetPointCopyConverter(sourceBytes);
    }
    else if ((mode & kBlitModeConvert) != 0)
    {
        // Conversion is tested before filtering, so a mode with both bits converts without
        // filtering.
        if (knownSource != kLayoutUnlisted && knownDestination != kLayoutUnlisted &&
            knownSource != kLayoutI8 && knownDestination != kLayoutI8)
        {
            blitter.routine = GetDirectConverter(knownDestination, knownSource, pointSampled);
            return;
        }
        SetConversionChannels(blitter);
        blitter.routine =
            GetGenericConverter(sourceBytes, destinationBytes, destination.IsIntensity(), pointSampled);
    }
    else if (mode == (kBlitModeScale | kBlitModeFilter))
    {
        if (HasDirectBilinearRoutine(knownSource))
        {
            blitter.routine = GetDirectBilinearConverter(knownSource);
            return;
        }
        blitter.red = WindowChannel(source.redMask);
        blitter.green = WindowChannel(source.greenMask);
        blitter.blue = WindowChannel(source.blueMask);
        blitter.alpha = WindowChannel(source.alphaMask);
        blitter.routine = GetGenericBilinearConverter(sourceBytes, HasByteChannels(source));
    }
}

/*
 * Copies, converts, scales, clears and flips images in memory. BlitSurfaces reduces each request
 * to mode bits: with none set the rows are copied as bytes, otherwise SelectPixelBlitter picks a
 * routine that is run once for each destination row through a BlitSpan. BlitSurfaceAt clips first
 * and then uses the same path without scaling. ClearSurface builds one pixel value and a write
 * mask, and FillRows merges them into each pixel.
 */
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Graphics/Textures/Image/BlitSurface.h"
#include "Runtime/Graphics/Textures/Image/Internal/LuminanceTable.h"
#include "Runtime/Graphics/Textures/Image/Internal/PixelAccess.h"
#include "Runtime/Graphics/Textures/Image/Internal/PixelBlitter.h"

namespace
{
bool IsEmpty(const BlitSurface& s)
{
    return s.width <= 0 || s.height <= 0 || s.pixels == nullptr;
}

// The offset is computed in pointer width, so a large image does not overflow 32 bits.
uint8_t* Row(const BlitSurface& s, int y)
{
    return s.pixels + static_cast<ptrdiff_t>(y) * s.rowBytes;
}

// 16.16 sampling along one axis. Positions and steps are unsigned 32-bit: the rounding of
// the steps (21845 for 2 -> 4) is part of the result.
struct Sampling
{
    // The upper 16 bits are the source pixel and the lower 16 the fraction toward the next one:
    // 98304 is pixel 1 and a half.
    uint32_t first;
    uint32_t step;
};

// Starts half a step in, so each sample falls in the middle of its source span. For 4 -> 2 the
// step is 131072 and the samples hit pixels 1 and 3; for 2 -> 4 it is 32768 and they hit 0, 0, 1,
// 1. The destination size must not be 0, which BlitSurfaces has ruled out.
Sampling PointSampling(int source, int destination)
{
    const uint32_t step = static_cast<uint32_t>((static_cast<int64_t>(source) * 65536) / destination);
    return {step / 2, step};
}

// The first and last destination pixels land on the first and last source pixels when
// magnifying; minifying centres each sample in its source span.
Sampling BilinearSampling(int source, int destination)
{
    if (destination < source)
    {
        // For 4 -> 2 the samples lie at 0.5 and 2.5, blending pixels 0 with 1 and 2 with 3. The
        // step is above 65536 here, so the subtraction cannot wrap below 0.
        const uint32_t step = static_cast<uint32_t>((static_cast<int64_t>(source) * 65536) / destination);
        return {step / 2 - 32768, step};
    }
    // A single destination pixel gets here only from a single source pixel; the divisor 1 avoids
    // dividing by zero and the step becomes 0. Rounding down keeps the last sample from passing
    // the last source pixel: for 2 -> 4 it is 3 x 21845 = 65535, just short of pixel 1.
    const int64_t divisor = destination == 1 ? 1 : destination - 1;
    return {0, static_cast<uint32_t>((static_cast<int64_t>(source) * 65536 - 65536) / divisor)};
}

void BlitScaled(const PixelBlitter& blitter, const BlitSurface& destination, const BlitSurface& source)
{
    const bool bilinear = (blitter.mode & kBlitModeFilter) != 0;
    const Sampling sx = bilinear ? BilinearSampling(source.width, destination.width)
                                 : PointSampling(source.width, destination.width);
    const Sampling sy = bilinear ? BilinearSampling(source.height, destination.height)
                                 : PointSampling(source.height, destination.height);
    BlitSpan span;
    span.count = destination.width;
    span.x = sx.first;
    span.xStep = sx.step;
    span.sourceWidth = source.width;
    uint32_t y = sy.first;
    for (int row = 0; row < destination.height; ++row, y += sy.step)
    {
        const int sourceRow = static_cast<int>(y >> 16);
        span.destination = Row(destination, row);
        span.sourceRow = Row(source, sourceRow);
        // The last source row is paired with itself, so that filtering does not read below the
        // image.
        span.nextSourceRow = sourceRow + 1 < source.height ? Row(source, sourceRow + 1) : span.sourceRow;
        span.yFraction = y & 0xFFFF;
        blitter.routine(blitter, span);
    }
}

// Bits outside the write mask keep their old value: with the mask 0x00FFFFFF the top byte of a
// 4-byte pixel survives.
template <int Bytes> void FillRows(const BlitSurface& s, uint32_t value, uint32_t writeMask)
{
    const uint32_t bits = value & writeMask;
    for (int y = 0; y < s.height; ++y)
    {
        uint8_t* p = Row(s, y);
        for (int x = 0; x < s.width; ++x, p += Bytes)
            WritePixelValue<Bytes>(p, bits | (ReadPixelValue<Bytes>(p) & ~writeMask));
    }
}

// Moves the 8-bit channel whose top bit is colorTop so that this bit lands on the mask's highest
// bit, then cuts off what the mask has no room for. Red 0xFF (top bit 23) under the mask 0xF800
// gives 0xF800. A layout without the channel adds nothing.
uint32_t AlignColorChannel(uint32_t colorARGB, int colorTop, uint32_t mask)
{
    if (mask == 0)
        return 0;
    return MoveBits(colorARGB & (0xFFu << (colorTop - 7)), colorTop, MaskBitRange(mask).highest) & mask;
}
} // namespace

void InitBlitSurface(BlitSurface& surface, int width, int height, int rowBytes, const PixelLayout& layout,
                     void* pixels)
{
    surface.width = width;
    surface.height = height;
    surface.rowBytes = rowBytes;
    surface.layout = layout;
    surface.pixels = static_cast<uint8_t*>(pixels);
}

void MakePixelRect(PixelRect& rect, int x, int y, int width, int height)
{
    rect = {x, y, width, height};
}

bool IntersectPixelRects(PixelRect& result, const PixelRect& a, const PixelRect& b)
{
    // The edges are computed in 64 bits because x + width may exceed 32. Columns 0-3 and 3-6 share
    // column 3, so the width is 3 - 3 + 1 = 1. An empty rectangle ends before it starts and never
    // overlaps, and the result is then left untouched.
    const int64_t x = std::max(a.x, b.x);
    const int64_t y = std::max(a.y, b.y);
    const int64_t right = std::min(int64_t{a.x} + a.width - 1, int64_t{b.x} + b.width - 1);
    const int64_t top = std::min(int64_t{a.y} + a.height - 1, int64_t{b.y} + b.height - 1);
    if (right < x || top < y)
        return false;
    result = {static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(right - x + 1),
              static_cast<int32_t>(top - y + 1)};
    return true;
}

void BlitSurfaces(const BlitSurface& destination, const BlitSurface& source, int scaling)
{
    if (IsEmpty(destination) || IsEmpty(source))
        return;
    const bool sizesDiffer = destination.width != source.width || destination.height != source.height;
    // Sizes that differ without a scaling request set no scale bit, so only the common area is
    // handled.
    int mode = EqualPixelLayouts(destination.layout, source.layout) ? 0 : kBlitModeConvert;
    if (sizesDiffer && scaling == kBlitPointScaling)
        mode |= kBlitModeScale;
    if (sizesDiffer && scaling == kBlitBilinearScaling)
        mode |= kBlitModeScale | kBlitModeFilter;
    // Filtering only between equal layouts: a conversion with scaling point-samples.
    if ((mode & kBlitModeConvert) != 0)
        mode &= ~kBlitModeFilter;

    const int rows = std::min(destination.height, source.height);
    if (mode == 0)
    {
        // Equal layouts need no look at the pixels, which is why float images pass here but not
        // below. The two images must not overlap, as memcpy requires.
        const size_t bytes = static_cast<size_t>(std::min(destination.width, source.width)) *
                             static_cast<size_t>(source.layout.BytesPerPixel());
        // Tightly packed rows of the same length are one block.
        if (static_cast<size_t>(destination.rowBytes) == bytes &&
            static_cast<size_t>(source.rowBytes) == bytes)
        {
            memcpy(destination.pixels, source.pixels, bytes * static_cast<size_t>(rows));
            return;
        }
        // Row by row, the padding at the end of the destination's rows stays as it was.
        for (int y = 0; y < rows; ++y)
            memcpy(Row(destination, y), Row(source, y), bytes);
        return;
    }
    if (!destination.layout.IsInteger() || !source.layout.IsInteger())
    {
        ErrorString("Float blitting is not supported in the standalone player");
        return;
    }
    PixelBlitter blitter;
    SelectPixelBlitter(blitter, destination.layout, source.layout, mode);
    // Without a routine for this pair of layouts the destination is left unchanged.
    if (blitter.routine == nullptr)
        return;
    if ((mode & kBlitModeScale) != 0)
    {
        BlitScaled(blitter, destination, source);
        return;
    }
    BlitSpan span;
    span.count = std::min(destination.width, source.width);
    for (int y = 0; y < rows; ++y)
    {
        span.destination = Row(destination, y);
        span.sourceRow = Row(source, y);
        blitter.routine(blitter, span);
    }
}

void BlitSurfaceAt(const BlitSurface& destination, int x, int y, const BlitSurface& source)
{
    PixelRect whole, placed, overlap;
    MakePixelRect(whole, 0, 0, destination.width, destination.height);
    MakePixelRect(placed, x, y, source.width, source.height);
    if (!IntersectPixelRects(overlap, whole, placed))
        return;
    // The copies are views into the same pixels and keep the full rowBytes, so stepping down a row
    // still works after clipping. A source 8 wide at x = -2 on a destination 5 wide overlaps in
    // columns 0-4, and its reading starts at column 0 - (-2) = 2.
    BlitSurface d = destination;
    BlitSurface s = source;
    d.width = s.width = overlap.width;
    d.height = s.height = overlap.height;
    d.pixels =
        Row(destination, overlap.y) + static_cast<ptrdiff_t>(overlap.x) * destination.layout.BytesPerPixel();
    s.pixels =
        Row(source, overlap.y - y) + static_cast<ptrdiff_t>(overlap.x - x) * source.layout.BytesPerPixel();
    BlitSurfaces(d, s, kBlitNoScaling);
}

void ClearSurface(const BlitSurface& surface, uint32_t colorARGB, int channels)
{
    const PixelLayout& layout = surface.layout;
    if (!layout.IsInteger())
    {
        ErrorString("Clearing float images not supported in player");
        return;
    }
    if (IsEmpty(surface) || layout.BitsPerPixel() > 32)
        return;
    // An intensity layout is written through its blue mask alone.
    const uint32_t colorMasks =
        layout.IsIntensity() ? layout.blueMask : layout.redMask | layout.greenMask | layout.blueMask;
    const uint32_t writeMask = ((channels & kClearColor) != 0 ? colorMasks : 0) |
                               ((channels & kClearAlpha) != 0 ? layout.alphaMask : 0);
    // Alpha is put into the value even when only colour is to be cleared; the write mask keeps it
    // out of the pixels.
    uint32_t value = AlignColorChannel(colorARGB, 31, layout.alphaMask);
    if (layout.IsIntensity())
    {
        const uint32_t luminance =
            Luminance((colorARGB >> 16) & 0xFF, (colorARGB >> 8) & 0xFF, colorARGB & 0xFF);
        // The luminance sits in bits 0-7, hence the top bit 7.
        value |= AlignColorChannel(luminance, 7, layout.blueMask);
    }
    else
    {
        value |= AlignColorChannel(colorARGB, 23, layout.redMask) |
                 AlignColorChannel(colorARGB, 15, layout.greenMask) |
                 AlignColorChannel(colorARGB, 7, layout.blueMask);
    }
    switch (layout.BytesPerPixel())
    {
    case 1:
        FillRows<1>(surface, value, writeMask);
        break;
    case 2:
        FillRows<2>(surface, value, writeMask);
        break;
    case 3:
        FillRows<3>(surface, value, writeMask);
        break;
    case 4:
        FillRows<4>(surface, value, writeMask);
        break;
    default:
        break;
    }
}

void FlipSurfaceVertically(const BlitSurface& surface)
{
    if (IsEmpty(surface) || surface.height == 1)
        return;
    // Swapping whole rows byte for byte gives what swapping their pixels or float units does.
    if ((surface.layout.kind & (kPixelLayoutInteger | kPixelLayoutFloat32 | kPixelLayoutFloat16)) == 0)
        return;
    // Covers the pixels only, so row padding is not swapped.
    const size_t rowLength =
        static_cast<size_t>(surface.width) * static_cast<size_t>(surface.layout.BytesPerPixel());
    // Swapping in place needs no spare row. With 5 rows, 0 and 4 then 1 and 3 change places, and
    // row 2 stays.
    for (int top = 0, bottom = surface.height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(Row(surface, top), Row(surface, top) + rowLength, Row(surface, bottom));
}

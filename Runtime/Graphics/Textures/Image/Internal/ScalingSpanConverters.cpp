// The scaling routines between equal layouts: point-sampled copies (mode 1) and bilinear
// filtering (mode 5). The direct bilinear routines interpolate two channels at once in the
// lanes of a 32-bit word, spread so that no product reaches the next lane; each lane's
// result is exactly the per-channel formula.

#include <cstddef>
#include <cstdint>

#include "Runtime/Graphics/Textures/Image/Internal/PixelAccess.h"
#include "Runtime/Graphics/Textures/Image/Internal/PixelBlitter.h"

namespace
{
template <int Bytes> void PointCopySpan(const PixelBlitter&, const BlitSpan& span)
{
    uint32_t x = span.x;
    for (int i = 0; i < span.count; ++i)
    {
        memcpy(span.destination + static_cast<ptrdiff_t>(i) * Bytes,
               span.sourceRow + static_cast<ptrdiff_t>(x >> 16) * Bytes, Bytes);
        x += span.xStep;
    }
}

// The four samples around one destination pixel: column i and i + 1 of the two rows, column
// i + 1 replaced by column i at the last column.
template <int Bytes> struct Samples
{
    uint32_t a0, b0, a1, b1;
};

template <int Bytes> inline Samples<Bytes> ReadSamples(const BlitSpan& span, uint32_t x)
{
    const ptrdiff_t i = x >> 16;
    const ptrdiff_t next = i + 1 < span.sourceWidth ? i + 1 : i;
    return {ReadPixelValue<Bytes>(span.sourceRow + i * Bytes),
            ReadPixelValue<Bytes>(span.sourceRow + next * Bytes),
            ReadPixelValue<Bytes>(span.nextSourceRow + i * Bytes),
            ReadPixelValue<Bytes>(span.nextSourceRow + next * Bytes)};
}

// Spread lanes: (a x (1 - w) + b x w) >> shift per lane, where 1 is 1 << shift.
template <uint32_t LaneMask, int Shift> inline uint32_t LerpLanes(uint32_t a, uint32_t b, uint32_t w)
{
    return ((a * ((1u << Shift) - w) + b * w) >> Shift) & LaneMask;
}

template <uint32_t LaneMask, int Shift>
inline uint32_t FilterLanes(uint32_t a0, uint32_t b0, uint32_t a1, uint32_t b1, uint32_t wx, uint32_t wy)
{
    return LerpLanes<LaneMask, Shift>(LerpLanes<LaneMask, Shift>(a0, b0, wx),
                                      LerpLanes<LaneMask, Shift>(a1, b1, wx), wy);
}

// 8-bit channels (A8R8G8B8, R8G8B8) with 8-bit weights, in two words of two byte lanes.
template <int Bytes> void FilterSpan8888(const PixelBlitter&, const BlitSpan& span)
{
    const uint32_t wy = span.yFraction >> 8;
    uint32_t x = span.x;
    for (int i = 0; i < span.count; ++i)
    {
        const Samples<Bytes> s = ReadSamples<Bytes>(span, x);
        const uint32_t wx = (x & 0xFFFF) >> 8;
        constexpr uint32_t kLanes = 0x00FF00FF;
        const uint32_t even =
            FilterLanes<kLanes, 8>(s.a0 & kLanes, s.b0 & kLanes, s.a1 & kLanes, s.b1 & kLanes, wx, wy);
        const uint32_t odd = FilterLanes<kLanes, 8>((s.a0 >> 8) & kLanes, (s.b0 >> 8) & kLanes,
                                                    (s.a1 >> 8) & kLanes, (s.b1 >> 8) & kLanes, wx, wy);
        WritePixelValue<Bytes>(span.destination + static_cast<ptrdiff_t>(i) * Bytes, even | odd << 8);
        x += span.xStep;
    }
}

// 16-bit layouts with 5-bit (R5G6B5, A1R5G5B5) or 4-bit (A4R4G4B4) weights: the pixel
// spread over a 32-bit word by Spread, gathered back by Gather.
template <uint32_t (*Spread)(uint32_t), uint32_t (*Gather)(uint32_t, uint32_t), uint32_t LaneMask, int Shift>
void FilterSpan16(const PixelBlitter&, const BlitSpan& span)
{
    const uint32_t wy = span.yFraction >> (16 - Shift);
    uint32_t x = span.x;
    for (int i = 0; i < span.count; ++i)
    {
        const Samples<2> s = ReadSamples<2>(span, x);
        const uint32_t wx = (x >> (16 - Shift)) & ((1u << Shift) - 1);
        const uint32_t filtered =
            FilterLanes<LaneMask, Shift>(Spread(s.a0), Spread(s.b0), Spread(s.a1), Spread(s.b1), wx, wy);
        WritePixelValue<2>(span.destination + static_cast<ptrdiff_t>(i) * 2, Gather(filtered, s.a0));
        x += span.xStep;
    }
}

uint32_t Spread565(uint32_t p)
{
    return (p | p << 16) & 0x07E0F81F;
}
uint32_t Gather565(uint32_t v, uint32_t)
{
    return (v & 0xF81F) | ((v >> 16) & 0x07E0);
}
uint32_t Spread1555(uint32_t p)
{
    return (p | p << 16) & 0x03E07C1F;
}
// The alpha bit is the top-left sample's.
uint32_t Gather1555(uint32_t v, uint32_t topLeft)
{
    return (v & 0x7C1F) | ((v >> 16) & 0x03E0) | (topLeft & 0x8000);
}
uint32_t Spread4444(uint32_t p)
{
    return (p & 0x0F0F) | (p & 0xF0F0) << 12;
}
uint32_t Gather4444(uint32_t v, uint32_t)
{
    return (v & 0x0F0F) | ((v >> 12) & 0xF0F0);
}

// Any layout: each channel in an 8-bit window with its top bit at bit 7 (which may still
// hold low bits of the next channel), filtered with 16-bit weights, moved back and masked.
template <int Bytes> void FilterGenericSpan(const PixelBlitter& b, const BlitSpan& span)
{
    const ChannelShift* channels[4] = {&b.red, &b.green, &b.blue, &b.alpha};
    const uint32_t fy = span.yFraction;
    uint32_t x = span.x;
    for (int i = 0; i < span.count; ++i)
    {
        const Samples<Bytes> s = ReadSamples<Bytes>(span, x);
        const uint32_t fx = x & 0xFFFF;
        uint32_t out = 0;
        for (const ChannelShift* c : channels)
        {
            const auto window = [c](uint32_t pixel) { return ((pixel >> c->right) << c->left) & 0xFF; };
            const uint32_t h0 = (window(s.a0) * (65536 - fx) + window(s.b0) * fx) >> 16;
            const uint32_t h1 = (window(s.a1) * (65536 - fx) + window(s.b1) * fx) >> 16;
            const uint32_t v = (h0 * (65536 - fy) + h1 * fy) >> 16;
            out |= ((v >> c->left) << c->right) & c->mask;
        }
        WritePixelValue<Bytes>(span.destination + static_cast<ptrdiff_t>(i) * Bytes, out);
        x += span.xStep;
    }
}

constexpr SpanConverter kPointCopy[4] = {PointCopySpan<1>, PointCopySpan<2>, PointCopySpan<3>,
                                         PointCopySpan<4>};
constexpr SpanConverter kGenericBilinear[4] = {FilterGenericSpan<1>, FilterGenericSpan<2>,
                                               FilterGenericSpan<3>, FilterGenericSpan<4>};
} // namespace

SpanConverter GetPointCopyConverter(int bytesPerPixel)
{
    return kPointCopy[bytesPerPixel - 1];
}

SpanConverter GetGenericBilinearConverter(int bytesPerPixel)
{
    return kGenericBilinear[bytesPerPixel - 1];
}

SpanConverter GetDirectBilinearConverter(KnownPixelLayout layout)
{
    switch (layout)
    {
    case kLayoutR5G6B5:
        return FilterSpan16<Spread565, Gather565, 0x07E0F81F, 5>;
    case kLayoutA1R5G5B5:
        return FilterSpan16<Spread1555, Gather1555, 0x03E07C1F, 5>;
    case kLayoutA4R4G4B4:
        return FilterSpan16<Spread4444, Gather4444, 0x0F0F0F0F, 4>;
    case kLayoutR8G8B8:
        return FilterSpan8888<3>;
    case kLayoutA8R8G8B8:
        return FilterSpan8888<4>;
    default:
        return nullptr;
    }
}

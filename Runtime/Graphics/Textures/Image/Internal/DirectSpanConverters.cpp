// The hand-written conversion routines between the known layouts other than I8: one per
// ordered pair, in a row (mode 2) and a point-sampled (mode 3) form, specialised on the two
// layouts at compile time so that every shift and mask is a constant. Colour channels follow
// the generic rule (truncate to the top bits; widen into the top bits, zeros below); alpha
// is widened by replication instead: 1 bit to all zeros or all ones, 4 bits to 8 as a x 0x11.

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "Runtime/Graphics/Textures/Image/Internal/KnownPixelLayouts.h"
#include "Runtime/Graphics/Textures/Image/Internal/PixelAccess.h"
#include "Runtime/Graphics/Textures/Image/Internal/PixelBlitter.h"

namespace
{
// Template arguments, so that the top bits are folded at compile time.
template <uint32_t From, uint32_t To> constexpr uint32_t MoveChannel(uint32_t pixel)
{
    if constexpr (From == 0 || To == 0)
        return 0;
    else
    {
        constexpr int from = MaskTopBit(From), to = MaskTopBit(To);
        return MoveBits(pixel & From, from, to) & To;
    }
}

template <int S, int D> constexpr uint32_t ConvertPixel(uint32_t pixel)
{
    constexpr PixelLayout s = kKnownLayouts[S];
    constexpr PixelLayout d = kKnownLayouts[D];
    uint32_t out = MoveChannel<s.redMask, d.redMask>(pixel) | MoveChannel<s.greenMask, d.greenMask>(pixel) |
                   MoveChannel<s.blueMask, d.blueMask>(pixel);
    constexpr int sourceAlphaBits = MaskBitRange(s.alphaMask).count;
    constexpr int destinationAlphaBits = MaskBitRange(d.alphaMask).count;
    if constexpr (d.alphaMask == 0)
        return out;
    else if constexpr (s.alphaMask == 0)
        return out | d.alphaMask;
    else if constexpr (sourceAlphaBits == 1)
        return out | ((pixel & s.alphaMask) != 0 ? d.alphaMask : 0);
    else if constexpr (sourceAlphaBits == 4 && destinationAlphaBits == 8)
    {
        constexpr int sourceTop = MaskTopBit(s.alphaMask), destinationTop = MaskTopBit(d.alphaMask);
        return out | MoveBits(((pixel & s.alphaMask) >> (sourceTop - 3)) * 0x11, 7, destinationTop);
    }
    else
        return out | MoveChannel<s.alphaMask, d.alphaMask>(pixel);
}

template <int S, int D, bool PointSampled> void ConvertDirectSpan(const PixelBlitter&, const BlitSpan& span)
{
    constexpr int sourceBytes = kKnownLayouts[S].BytesPerPixel();
    constexpr int destinationBytes = kKnownLayouts[D].BytesPerPixel();
    const uint8_t* __restrict source = span.sourceRow;
    uint8_t* __restrict destination = span.destination;
    int count = span.count;
    const uint32_t xStep = span.xStep;
    if constexpr (!PointSampled && sourceBytes == 2 && destinationBytes == 2)
    {
        // Two pixels per 32-bit word when both rows share their alignment modulo 4.
        if (((reinterpret_cast<uintptr_t>(source) ^ reinterpret_cast<uintptr_t>(destination)) & 3) == 0)
        {
            if ((reinterpret_cast<uintptr_t>(source) & 3) != 0 && count > 0)
            {
                WritePixelValue<2>(destination, ConvertPixel<S, D>(ReadPixelValue<2>(source)));
                source += 2;
                destination += 2;
                --count;
            }
            for (; count >= 2; count -= 2, source += 4, destination += 4)
            {
                const uint32_t pair = ReadPixelValue<4>(source);
                WritePixelValue<4>(destination,
                                   ConvertPixel<S, D>(pair & 0xFFFF) | ConvertPixel<S, D>(pair >> 16) << 16);
            }
        }
    }
    uint32_t x = span.x;
    for (int i = 0; i < count; ++i)
    {
        const ptrdiff_t column = PointSampled ? static_cast<ptrdiff_t>(x >> 16) : i;
        WritePixelValue<destinationBytes>(
            destination + static_cast<ptrdiff_t>(i) * destinationBytes,
            ConvertPixel<S, D>(ReadPixelValue<sourceBytes>(source + column * sourceBytes)));
        x += xStep;
    }
}

// Index = source * 7 + destination; the pairs with I8 or of a layout with itself stay empty.
template <bool PointSampled, size_t... I>
constexpr std::array<SpanConverter, kKnownPixelLayoutCount * kKnownPixelLayoutCount>
MakeDirectTable(std::index_sequence<I...>)
{
    constexpr auto entry = []<size_t Index>() -> SpanConverter
    {
        constexpr int s = static_cast<int>(Index) / kKnownPixelLayoutCount;
        constexpr int d = static_cast<int>(Index) % kKnownPixelLayoutCount;
        if constexpr (s == d || s == kLayoutI8 || d == kLayoutI8)
            return nullptr;
        else
            return ConvertDirectSpan<s, d, PointSampled>;
    };
    return {entry.template operator()<I>()...};
}

constexpr auto kDirectIndices = std::make_index_sequence<kKnownPixelLayoutCount * kKnownPixelLayoutCount>();
constexpr auto kDirect = MakeDirectTable<false>(kDirectIndices);
constexpr auto kDirectPointSampled = MakeDirectTable<true>(kDirectIndices);
} // namespace

SpanConverter GetDirectConverter(KnownPixelLayout destination, KnownPixelLayout source, bool pointSampled)
{
    const int index = source * kKnownPixelLayoutCount + destination;
    return pointSampled ? kDirectPointSampled[index] : kDirect[index];
}

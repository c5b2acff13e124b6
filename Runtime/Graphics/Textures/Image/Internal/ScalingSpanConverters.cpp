// The scaling routines between equal layouts: point-sampled copies (mode 1) and bilinear
// filtering (mode 5). The direct bilinear routines interpolate two channels at once in the
// lanes of a 32-bit word, spread so that no product reaches the next lane; each lane's
// result is exactly the per-channel formula.

#include <emmintrin.h>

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

// Lanes of (b - a, 2 (a + b)) pairs times (f - 32768, 16384), shifted down: the filtered
// values in 32-bit lanes.
inline __m128i MultiplyAddPairs(__m128i pairs, __m128i weights)
{
    return _mm_srli_epi32(_mm_madd_epi16(pairs, weights), 16);
}

inline __m128i Weights(uint32_t fraction)
{
    return _mm_set1_epi32(static_cast<int>(16384u << 16 | ((fraction - 32768) & 0xFFFF)));
}

// Pixels i and i + 1 of a row as 16-bit lanes (b = a at the last column).
inline __m128i LoadPair(const uint8_t* row, ptrdiff_t i, bool last)
{
    __m128i pair;
    if (last)
    {
        const __m128i a = _mm_cvtsi32_si128(static_cast<int>(ReadPixelValue<4>(row + i * 4)));
        pair = _mm_unpacklo_epi32(a, a);
    }
    else
    {
        pair = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + i * 4));
    }
    return _mm_unpacklo_epi8(pair, _mm_setzero_si128());
}

// One destination pixel filtered across, in both rows at once: the two rows' results as
// 16-bit lanes, the source row's four channels first.
inline __m128i FilterAcross(const uint8_t* row0, const uint8_t* row1, uint32_t x, int lastColumn)
{
    const ptrdiff_t column = x >> 16;
    const bool last = column >= lastColumn;
    const __m128i top = LoadPair(row0, column, last);
    const __m128i bottom = LoadPair(row1, column, last);
    const __m128i a = _mm_unpacklo_epi64(top, bottom), b = _mm_unpackhi_epi64(top, bottom);
    const __m128i difference = _mm_sub_epi16(b, a);
    const __m128i sum = _mm_slli_epi16(_mm_add_epi16(a, b), 1);
    const __m128i weights = Weights(x);
    return _mm_packs_epi32(MultiplyAddPairs(_mm_unpacklo_epi16(difference, sum), weights),
                           MultiplyAddPairs(_mm_unpackhi_epi16(difference, sum), weights));
}

// Two pixels filtered down between their rows, as eight bytes.
inline __m128i FilterDown(__m128i first, __m128i second, __m128i weights)
{
    const __m128i a = _mm_unpacklo_epi64(first, second), b = _mm_unpackhi_epi64(first, second);
    const __m128i difference = _mm_sub_epi16(b, a);
    const __m128i sum = _mm_slli_epi16(_mm_add_epi16(a, b), 1);
    const __m128i words = _mm_packs_epi32(MultiplyAddPairs(_mm_unpacklo_epi16(difference, sum), weights),
                                          MultiplyAddPairs(_mm_unpackhi_epi16(difference, sum), weights));
    return _mm_packus_epi16(words, words);
}

// The generic rule for 4-byte layouts whose channels are whole bytes (RGBA32, ARGB32 ...):
// each window is exactly its byte, so the filter is per byte. In SSE2, a x (65536 - f) +
// b x f is computed exactly as (b - a) x (f - 32768) + 2 (a + b) x 16384, one multiply-add
// of signed 16-bit pairs per channel.
void FilterByteChannelsSpan(const PixelBlitter& b, const BlitSpan& span)
{
    const uint32_t keep = b.red.mask | b.green.mask | b.blue.mask | b.alpha.mask;
    const __m128i keepMask = _mm_set1_epi32(static_cast<int>(keep));
    const __m128i wy = Weights(span.yFraction);
    const uint8_t* row0 = span.sourceRow;
    const uint8_t* row1 = span.nextSourceRow;
    const int lastColumn = span.sourceWidth - 1;
    const uint32_t step = span.xStep;
    uint8_t* destination = span.destination;
    const int count = span.count;
    uint32_t x = span.x;
    int i = 0;
    for (; i + 2 <= count; i += 2, x += 2 * step, destination += 8)
    {
        const __m128i pixels = FilterDown(FilterAcross(row0, row1, x, lastColumn),
                                          FilterAcross(row0, row1, x + step, lastColumn), wy);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(destination), _mm_and_si128(pixels, keepMask));
    }
    if (i < count)
    {
        const __m128i across = FilterAcross(row0, row1, x, lastColumn);
        WritePixelValue<4>(destination,
                           static_cast<uint32_t>(_mm_cvtsi128_si32(FilterDown(across, across, wy))) & keep);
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

SpanConverter GetGenericBilinearConverter(int bytesPerPixel, bool byteChannels)
{
    return bytesPerPixel == 4 && byteChannels ? FilterByteChannelsSpan : kGenericBilinear[bytesPerPixel - 1];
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

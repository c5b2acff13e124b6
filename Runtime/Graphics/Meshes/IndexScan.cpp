#include "Runtime/Graphics/Meshes/IndexScan.h"

#include <emmintrin.h>

#include <algorithm>

// SSE2 compares signed lanes only: unsigned values are compared with their top bit flipped.

namespace
{
// The smallest and largest of the flipped 16-bit lanes of low and high, unflipped.
void FoldFlippedBounds(__m128i low, __m128i high, uint16_t& lowest, uint16_t& highest)
{
    const __m128i flip = _mm_set1_epi16(int16_t(0x8000));
    alignas(16) uint16_t lows[8];
    alignas(16) uint16_t highs[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(lows), _mm_xor_si128(low, flip));
    _mm_store_si128(reinterpret_cast<__m128i*>(highs), _mm_xor_si128(high, flip));
    lowest = 0xffff;
    highest = 0;
    for (int k = 0; k < 8; ++k)
    {
        lowest = std::min(lowest, lows[k]);
        highest = std::max(highest, highs[k]);
    }
}
} // namespace

void GetIndexBounds(const uint16_t* indices, uint32_t count, uint16_t& lowest, uint16_t& highest)
{
    const __m128i flip = _mm_set1_epi16(int16_t(0x8000));
    __m128i low = _mm_set1_epi16(0x7fff);
    __m128i high = _mm_set1_epi16(int16_t(0x8000));
    uint32_t i = 0;
    for (; i + 8 <= count; i += 8)
    {
        const __m128i value =
            _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(indices + i)), flip);
        low = _mm_min_epi16(low, value);
        high = _mm_max_epi16(high, value);
    }
    FoldFlippedBounds(low, high, lowest, highest);
    for (; i < count; ++i)
    {
        lowest = std::min(lowest, indices[i]);
        highest = std::max(highest, indices[i]);
    }
}

namespace
{
// The SSE2 lanes of each index width.
template <class Index> struct IndexLanes;

template <> struct IndexLanes<uint32_t>
{
    static constexpr uint32_t kPerVector = 4;
    static __m128i Splat(uint32_t value) { return _mm_set1_epi32(int32_t(value)); }
    static __m128i Greater(__m128i a, __m128i b) { return _mm_cmpgt_epi32(a, b); }
};

template <> struct IndexLanes<uint16_t>
{
    static constexpr uint32_t kPerVector = 8;
    static __m128i Splat(uint32_t value) { return _mm_set1_epi16(int16_t(value)); }
    static __m128i Greater(__m128i a, __m128i b) { return _mm_cmpgt_epi16(a, b); }
};

template <class Index> bool AllBelow(const Index* indices, uint32_t count, uint32_t limit)
{
    using Lanes = IndexLanes<Index>;
    if (limit == 0)
        return count == 0;
    // No index of this width reaches the limit.
    if (limit - 1 >= Index(~Index(0)))
        return true;
    const __m128i flip = Lanes::Splat(uint32_t(1) << (8 * sizeof(Index) - 1));
    const __m128i largest = _mm_xor_si128(Lanes::Splat(limit - 1), flip);
    __m128i above = _mm_setzero_si128();
    uint32_t i = 0;
    for (; i + Lanes::kPerVector <= count; i += Lanes::kPerVector)
    {
        const __m128i value =
            _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(indices + i)), flip);
        above = _mm_or_si128(above, Lanes::Greater(value, largest));
    }
    bool below = _mm_movemask_epi8(above) == 0;
    for (; i < count; ++i)
        below = below && indices[i] < limit;
    return below;
}
} // namespace

bool AllIndicesBelow(const uint32_t* indices, uint32_t count, uint32_t limit)
{
    return AllBelow(indices, count, limit);
}

bool AllIndicesBelow(const uint16_t* indices, uint32_t count, uint32_t limit)
{
    return AllBelow(indices, count, limit);
}

void NarrowIndices(const uint32_t* indices, uint32_t count, uint16_t* destination, uint16_t& lowest,
                   uint16_t& highest)
{
    // The low halves, moved into the signed range so that the saturating pack keeps them;
    // the packed lanes are then the flipped values the bounds compare.
    const __m128i lowHalf = _mm_set1_epi32(0xffff);
    const __m128i bias = _mm_set1_epi32(0x8000);
    const __m128i flip = _mm_set1_epi16(int16_t(0x8000));
    __m128i low = _mm_set1_epi16(0x7fff);
    __m128i high = _mm_set1_epi16(int16_t(0x8000));
    uint32_t i = 0;
    for (; i + 8 <= count; i += 8)
    {
        const __m128i a = _mm_sub_epi32(
            _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(indices + i)), lowHalf), bias);
        const __m128i b = _mm_sub_epi32(
            _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(indices + i + 4)), lowHalf), bias);
        const __m128i packed = _mm_packs_epi32(a, b);
        low = _mm_min_epi16(low, packed);
        high = _mm_max_epi16(high, packed);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + i), _mm_xor_si128(packed, flip));
    }
    FoldFlippedBounds(low, high, lowest, highest);
    for (; i < count; ++i)
    {
        destination[i] = static_cast<uint16_t>(indices[i]);
        lowest = std::min(lowest, destination[i]);
        highest = std::max(highest, destination[i]);
    }
}

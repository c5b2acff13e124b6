#include "Runtime/Graphics/Meshes/IndexScan.h"

#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Graphics/Meshes/ProcessorFeatures.h"

// SSE2 compares signed lanes only: unsigned values are compared with their top bit flipped.

namespace
{
// The smallest and largest of the flipped 16-bit lanes of low and high, unflipped: each
// folded in registers, halves, then quarters, then neighbours (signed order on flipped
// values is unsigned order on the values).
void FoldFlippedBounds(__m128i low, __m128i high, uint16_t& lowest, uint16_t& highest)
{
    low = _mm_min_epi16(low, _mm_shuffle_epi32(low, _MM_SHUFFLE(1, 0, 3, 2)));
    high = _mm_max_epi16(high, _mm_shuffle_epi32(high, _MM_SHUFFLE(1, 0, 3, 2)));
    low = _mm_min_epi16(low, _mm_shuffle_epi32(low, _MM_SHUFFLE(2, 3, 0, 1)));
    high = _mm_max_epi16(high, _mm_shuffle_epi32(high, _MM_SHUFFLE(2, 3, 0, 1)));
    low = _mm_min_epi16(low, _mm_srli_epi32(low, 16));
    high = _mm_max_epi16(high, _mm_srli_epi32(high, 16));
    lowest = static_cast<uint16_t>(_mm_cvtsi128_si32(low) ^ 0x8000);
    highest = static_cast<uint16_t>(_mm_cvtsi128_si32(high) ^ 0x8000);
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

namespace
{
// Values at or above 2^31 + 0x8000 turn negative when biased and so pass the signed compare;
// the top bit of their OR catches them.
bool NoneAbove(__m128i above, __m128i all)
{
    return _mm_movemask_epi8(above) == 0 && _mm_movemask_ps(_mm_castsi128_ps(all)) == 0;
}

// Where the checked pass puts the narrowed indices (vectors of them and single ones, at the
// index of the first): written out, compared with indices held before, or nowhere. Put
// answers the bits in which a vector differs from the indices held, or whether a single one
// does (none for the sinks that hold none). The sinks are a pointer at most and the pass keeps
// the differences in registers of its own: a sink with vector or flag members is copied
// through the stack, and those copies' loads wait on the stores just made (at best a
// forwarding, at worst the stores' cache lines coming back first).
struct WriteNarrowed
{
    uint16_t* destination;
    __m128i Put(uint32_t i, __m128i value) const
    {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + i), value);
        return _mm_setzero_si128();
    }
    __attribute__((target("avx2"))) __m256i Put(uint32_t i, __m256i value) const
    {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination + i), value);
        return _mm256_setzero_si256();
    }
    bool Put(uint32_t i, uint16_t value) const
    {
        destination[i] = value;
        return false;
    }
};

struct CompareNarrowed
{
    const uint16_t* previous;
    __m128i Put(uint32_t i, __m128i value) const
    {
        return _mm_xor_si128(value, _mm_loadu_si128(reinterpret_cast<const __m128i*>(previous + i)));
    }
    __attribute__((target("avx2"))) __m256i Put(uint32_t i, __m256i value) const
    {
        return _mm256_xor_si256(value, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(previous + i)));
    }
    bool Put(uint32_t i, uint16_t value) const { return previous[i] != value; }
};

struct DropNarrowed
{
    __m128i Put(uint32_t, __m128i) const { return _mm_setzero_si128(); }
    __attribute__((target("avx2"))) __m256i Put(uint32_t, __m256i) const { return _mm256_setzero_si256(); }
    bool Put(uint32_t, uint16_t) const { return false; }
};

// The sixteen indices at i into the running bounds and differences (see NarrowBelowAVX2).
template <class Sink>
__attribute__((target("avx2"), always_inline)) inline void
NarrowSixteen(const uint32_t* indices, uint32_t i, Sink sink, __m256i& low, __m256i& high, __m256i& differ)
{
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(indices + i));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(indices + i + 8));
    low = _mm256_min_epu32(low, _mm256_min_epu32(a, b));
    high = _mm256_max_epu32(high, _mm256_max_epu32(a, b));
    // The pack works within 128-bit halves: put the four quarters back in order.
    differ = _mm256_or_si256(differ, sink.Put(i, _mm256_permute4x64_epi64(_mm256_packus_epi32(a, b), 0xd8)));
}

// Sixteen indices a step, unsigned throughout: their smallest and largest as 32-bit values
// (every one is below the limit when the largest is), the indices narrowed with unsigned
// saturation, exact for indices that pass, and the bits in which they differ from the
// sink's. Four steps a round: a round of one step spends a good part of its time on the loop
// itself and on the accumulators' moves between rounds, and more loads are under way at
// once. Answers the number of indices done.
template <class Sink>
__attribute__((target("avx2"))) uint32_t NarrowBelowAVX2(const uint32_t* indices, uint32_t count, Sink sink,
                                                         uint32_t& lowest, uint32_t& highest,
                                                         __m128i& differences)
{
    __m256i low = _mm256_set1_epi32(-1);
    __m256i high = _mm256_setzero_si256();
    __m256i differ = _mm256_setzero_si256();
    uint32_t i = 0;
    for (; i + 64 <= count; i += 64)
    {
        NarrowSixteen(indices, i, sink, low, high, differ);
        NarrowSixteen(indices, i + 16, sink, low, high, differ);
        NarrowSixteen(indices, i + 32, sink, low, high, differ);
        NarrowSixteen(indices, i + 48, sink, low, high, differ);
    }
    for (; i + 16 <= count; i += 16)
        NarrowSixteen(indices, i, sink, low, high, differ);
    differences = _mm_or_si128(_mm256_castsi256_si128(differ), _mm256_extracti128_si256(differ, 1));
    // The eight lanes folded in registers: halves, then pairs, then neighbours.
    __m128i low4 = _mm_min_epu32(_mm256_castsi256_si128(low), _mm256_extracti128_si256(low, 1));
    __m128i high4 = _mm_max_epu32(_mm256_castsi256_si128(high), _mm256_extracti128_si256(high, 1));
    low4 = _mm_min_epu32(low4, _mm_shuffle_epi32(low4, _MM_SHUFFLE(1, 0, 3, 2)));
    high4 = _mm_max_epu32(high4, _mm_shuffle_epi32(high4, _MM_SHUFFLE(1, 0, 3, 2)));
    low4 = _mm_min_epu32(low4, _mm_shuffle_epi32(low4, _MM_SHUFFLE(2, 3, 0, 1)));
    high4 = _mm_max_epu32(high4, _mm_shuffle_epi32(high4, _MM_SHUFFLE(2, 3, 0, 1)));
    lowest = uint32_t(_mm_cvtsi128_si32(low4));
    highest = uint32_t(_mm_cvtsi128_si32(high4));
    return i;
}

// The checked pass for a limit of at most 0x10000 (above 0, which the callers answer); same
// tells whether no index differs from the sink's.
template <class Sink>
bool CheckedNarrowing(const uint32_t* indices, uint32_t count, uint32_t limit, Sink sink, uint16_t& lowest,
                      uint16_t& highest, bool& same)
{
    const __m128i bias = _mm_set1_epi32(0x8000);
    const __m128i flip = _mm_set1_epi16(int16_t(0x8000));
    const __m128i largest = _mm_set1_epi32(int32_t(limit - 1) - 0x8000);
    __m128i low = _mm_set1_epi16(0x7fff);
    __m128i high = _mm_set1_epi16(int16_t(0x8000));
    __m128i above = _mm_setzero_si128();
    __m128i all = _mm_setzero_si128();
    __m128i differ = _mm_setzero_si128();
    uint32_t i = 0;
    if (ProcessorHasAVX2())
    {
        uint32_t lowest32, highest32;
        i = NarrowBelowAVX2(indices, count, sink, lowest32, highest32, differ);
        if (highest32 >= limit)
            return false;
        // Into the flipped 16-bit form the rest of the pass keeps (all values below 0x10000).
        low = _mm_min_epi16(low, _mm_set1_epi16(int16_t(uint16_t(lowest32) ^ 0x8000)));
        high = _mm_max_epi16(high, _mm_set1_epi16(int16_t(uint16_t(highest32) ^ 0x8000)));
    }
    for (; i + 8 <= count; i += 8)
    {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(indices + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(indices + i + 4));
        all = _mm_or_si128(all, _mm_or_si128(a, b));
        const __m128i biasedA = _mm_sub_epi32(a, bias);
        const __m128i biasedB = _mm_sub_epi32(b, bias);
        above = _mm_or_si128(
            above, _mm_or_si128(_mm_cmpgt_epi32(biasedA, largest), _mm_cmpgt_epi32(biasedB, largest)));
        const __m128i packed = _mm_packs_epi32(biasedA, biasedB);
        low = _mm_min_epi16(low, packed);
        high = _mm_max_epi16(high, packed);
        differ = _mm_or_si128(differ, sink.Put(i, _mm_xor_si128(packed, flip)));
    }
    if (!NoneAbove(above, all))
        return false;
    FoldFlippedBounds(low, high, lowest, highest);
    bool differs = _mm_movemask_epi8(_mm_cmpeq_epi8(differ, _mm_setzero_si128())) != 0xffff;
    for (; i < count; ++i)
    {
        if (indices[i] >= limit)
            return false;
        const uint16_t value = static_cast<uint16_t>(indices[i]);
        differs = sink.Put(i, value) || differs;
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    same = !differs;
    return true;
}
} // namespace

bool NarrowIndicesBelow(const uint32_t* indices, uint32_t count, uint32_t limit, uint16_t* destination,
                        uint16_t& lowest, uint16_t& highest)
{
    lowest = 0xffff;
    highest = 0;
    if (limit == 0)
        return count == 0;
    // Indices of all 16 bits pass: the truncating forms do it.
    if (limit > 0x10000)
    {
        NarrowIndices(indices, count, destination, lowest, highest);
        return AllIndicesBelow(indices, count, limit);
    }
    bool same;
    return CheckedNarrowing(indices, count, limit, WriteNarrowed{destination}, lowest, highest, same);
}

bool CheckIndicesBelow(const uint32_t* indices, uint32_t count, uint32_t limit, const uint16_t* previous,
                       uint16_t& lowest, uint16_t& highest, bool& same)
{
    lowest = 0xffff;
    highest = 0;
    same = false;
    if (limit == 0)
        return count == 0;
    if (limit > 0x10000)
    {
        // No vertex count comes near: the scalar form answers.
        same = previous != nullptr;
        for (uint32_t i = 0; i < count; ++i)
        {
            const uint16_t value = static_cast<uint16_t>(indices[i]);
            same = same && previous[i] == value;
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
        }
        return AllIndicesBelow(indices, count, limit);
    }
    if (previous == nullptr)
    {
        // Nothing held to compare with: `same` stays false.
        bool nothingDiffers;
        return CheckedNarrowing(indices, count, limit, DropNarrowed{}, lowest, highest, nothingDiffers);
    }
    // A failed pass leaves `same` false.
    return CheckedNarrowing(indices, count, limit, CompareNarrowed{previous}, lowest, highest, same);
}

bool IndicesCoverRange(const uint16_t* indices, uint32_t count, uint16_t lowest, uint16_t highest)
{
    // One byte a vertex: stores of neighbouring indices do not wait on each other, as bits
    // of one word would.
    const uint32_t span = uint32_t(highest) - lowest + 1;
    if (span > count)
        return false;
    // The marks of the usual meshes (sprites, rigs, interface batches) fit on the stack, so that
    // a mesh whose triangles are set every frame asks for no memory here.
    uint8_t local[4096];
    dynamic_array<uint8_t> seen(kMemTempAlloc);
    uint8_t* marks = local;
    if (span > sizeof(local))
    {
        seen.resize_uninitialized(span);
        marks = seen.data();
    }
    std::memset(marks, 0, span);
    for (uint32_t i = 0; i < count; ++i)
        marks[indices[i] - lowest] = 1;
    return std::memchr(marks, 0, span) == nullptr;
}

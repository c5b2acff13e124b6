// The eight-lane kernel of the per-object light ranking (AVX2): the short-list ranking of a
// set whose ranking quads are made. Each function is compiled for AVX2 by its own target
// attribute, so the rest of the engine keeps the baseline instruction set; the rules call it
// only where the processor has AVX2.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <immintrin.h>

#include "Runtime/Graphics/Camera/RenderPaths/Internal/PerObjectLightingKernels.h"
#include "Runtime/Graphics/Camera/RenderPaths/LightCulling.h"

namespace
{
// 1 in the lanes after lane k of eight, for k = 0..7.
alignas(32) constexpr int32_t kAfterLaneOfEight[8][8] = {
    {0, 1, 1, 1, 1, 1, 1, 1}, {0, 0, 1, 1, 1, 1, 1, 1}, {0, 0, 0, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 1, 1, 1, 1},
    {0, 0, 0, 0, 0, 1, 1, 1}, {0, 0, 0, 0, 0, 0, 1, 1}, {0, 0, 0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 0, 0, 0}};

// Eight lanes of one field of two ranking quads: `low`'s four, then `high`'s.
template <size_t Offset>
[[gnu::always_inline]] inline __attribute__((target("avx2"))) __m256 QuadPairLanes(const RankingQuad* low,
                                                                                   const RankingQuad* high)
{
    const auto field = [](const RankingQuad* quad)
    { return reinterpret_cast<const float*>(reinterpret_cast<const char*>(quad) + Offset); };
    return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_load_ps(field(low))), _mm_load_ps(field(high)), 1);
}

// LaneImportance for the eight lights of two ranking quads at once, its operations in the
// same order (no fused multiply-add), so the values are the same bit for bit.
[[gnu::always_inline]] inline __attribute__((target("avx2"))) __m256
QuadPairImportance(const RankingQuad* low, const RankingQuad* high, __m256 centreX, __m256 centreY,
                   __m256 centreZ)
{
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256 dx = _mm256_sub_ps(centreX, QuadPairLanes<offsetof(RankingQuad, position)>(low, high));
    const __m256 dy = _mm256_sub_ps(centreY, QuadPairLanes<offsetof(RankingQuad, position) + 16>(low, high));
    const __m256 dz = _mm256_sub_ps(centreZ, QuadPairLanes<offsetof(RankingQuad, position) + 32>(low, high));
    const __m256 distance2 =
        _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(dx, dx), _mm256_mul_ps(dy, dy)), _mm256_mul_ps(dz, dz));
    const __m256 attenuation = _mm256_div_ps(
        one,
        _mm256_add_ps(one, _mm256_div_ps(_mm256_mul_ps(distance2, _mm256_set1_ps(25.0f)),
                                         QuadPairLanes<offsetof(RankingQuad, squaredRange)>(low, high))));
    const __m256 directional = QuadPairLanes<offsetof(RankingQuad, directional)>(low, high);
    const __m256 factor =
        _mm256_or_ps(_mm256_and_ps(directional, one), _mm256_andnot_ps(directional, attenuation));
    return _mm256_add_ps(_mm256_mul_ps(QuadPairLanes<offsetof(RankingQuad, importance)>(low, high), factor),
                         QuadPairLanes<offsetof(RankingQuad, bias)>(low, high));
}

} // namespace

// RankShortListSSE2 eight lanes at a time, for a set of 1 to 16 lights whose ranking quads
// are made: the listed lights' importances are picked from every light's by a permute, and
// each light is counted into all eight ranks in one step. The same lanes, bit for bit.
__attribute__((target("avx2"))) bool RankShortListAVX2(const int32_t* lightIndices, int32_t count,
                                                       const CulledLightSet& lights, const Vector3f& centre,
                                                       bool stopAtOffScreen, ShortListLanes& lanes)
{
    const __m256i position = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    // The listed indices padded with the last, one at a time: the list was just written by
    // stores of other widths, which a whole-vector load would wait out. The positions are
    // clamped by arithmetic: a branch on the count is rarely predictable.
    const int32_t last = count - 1;
    const auto listed = [lightIndices, last](int32_t i)
    {
        const int32_t over = last - i;
        return lightIndices[i + (over & (over >> 31))];
    };
    __m128i firstFour = _mm_cvtsi32_si128(lightIndices[0]);
    firstFour = _mm_insert_epi32(firstFour, listed(1), 1);
    firstFour = _mm_insert_epi32(firstFour, listed(2), 2);
    firstFour = _mm_insert_epi32(firstFour, listed(3), 3);
    __m128i lastFour = _mm_cvtsi32_si128(listed(4));
    lastFour = _mm_insert_epi32(lastFour, listed(5), 1);
    lastFour = _mm_insert_epi32(lastFour, listed(6), 2);
    lastFour = _mm_insert_epi32(lastFour, listed(7), 3);
    const __m256i indices = _mm256_inserti128_si256(_mm256_castsi128_si256(firstFour), lastFour, 1);

    const RankingQuad* quads = lights.rankingQuads.data();
    const size_t lastQuad = lights.rankingQuads.size() - 1;
    const __m256 centreX = _mm256_set1_ps(centre.x);
    const __m256 centreY = _mm256_set1_ps(centre.y);
    const __m256 centreZ = _mm256_set1_ps(centre.z);
    __m256 importance = _mm256_permutevar8x32_ps(
        QuadPairImportance(quads, quads + std::min<size_t>(1, lastQuad), centreX, centreY, centreZ), indices);
    if (lastQuad >= 2)
    {
        const __m256 high = _mm256_permutevar8x32_ps(
            QuadPairImportance(quads + 2, quads + std::min<size_t>(3, lastQuad), centreX, centreY, centreZ),
            indices);
        importance = _mm256_blendv_ps(importance, high,
                                      _mm256_castsi256_ps(_mm256_cmpgt_epi32(indices, _mm256_set1_epi32(7))));
    }

    const __m256i value = _mm256_castps_si256(importance);
    // Unaligned stores: an aligned frame costs each call more than they do.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(lanes.index), indices);
    _mm256_storeu_ps(lanes.importance, importance);

    int offScreen = 0;
    // Most sets have no off-screen light: the flags are read only when one has.
    if (stopAtOffScreen && lights.anyOffScreen)
        for (int32_t i = 0; i < kShortListLights; ++i)
            offScreen |= static_cast<int>(lights.terms[static_cast<size_t>(lanes.index[i])].offScreen != 0)
                         << i;
    const int32_t leading = std::countr_zero(static_cast<unsigned>(offScreen) | (1u << count));
    lanes.leading = leading;
    if (_mm256_movemask_ps(_mm256_cmp_ps(importance, importance, _CMP_UNORD_Q)) != 0)
        return false;

    // RankingKeys and CountRanks, eight lanes wide.
    const __m256i unused = _mm256_cmpgt_epi32(position, _mm256_set1_epi32(leading - 1));
    const __m256i signBit = _mm256_set1_epi32(static_cast<int32_t>(0x80000000u));
    __m256i bits = _mm256_andnot_si256(_mm256_cmpeq_epi32(value, signBit), value);
    bits =
        _mm256_xor_si256(bits, _mm256_and_si256(_mm256_srai_epi32(bits, 31), _mm256_set1_epi32(0x7FFFFFFF)));
    const __m256i keys =
        _mm256_or_si256(_mm256_andnot_si256(unused, bits), _mm256_and_si256(unused, signBit));
    int32_t keyLanes[kShortListLights];
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(keyLanes), keys);
    __m256i rank = _mm256_setzero_si256();
#pragma GCC unroll 8
    for (int32_t j = 0; j < kShortListLights; ++j)
    {
        const __m256i threshold =
            _mm256_add_epi32(_mm256_set1_epi32(keyLanes[j]),
                             _mm256_load_si256(reinterpret_cast<const __m256i*>(kAfterLaneOfEight[j])));
        rank = _mm256_sub_epi32(rank, _mm256_cmpgt_epi32(threshold, keys));
    }
    _mm256_storeu_si256(
        reinterpret_cast<__m256i*>(lanes.rank),
        _mm256_or_si256(_mm256_andnot_si256(unused, rank), _mm256_and_si256(unused, position)));
    return true;
}

// The four-lane kernels of the per-object light ranking: counting ranks and the short-list
// ranking from the lights' terms or their ranking quads (SSE2, every x86-64 processor).

#include <algorithm>
#include <bit>
#include <cstddef>
#include <immintrin.h>
#include <utility>

#include "Runtime/Graphics/Camera/Light.h"
#include "Runtime/Graphics/Camera/RenderPaths/Internal/PerObjectLightingKernels.h"
#include "Runtime/Graphics/Camera/RenderPaths/LightCulling.h"

namespace
{
// 1 in the lanes after lane k of a group of four, for k = 0..3.
alignas(16) constexpr int32_t kAfterLane[4][4] = {{0, 1, 1, 1}, {0, 0, 1, 1}, {0, 0, 0, 1}, {0, 0, 0, 0}};

// Counts light J in: every lane whose light J ranks before adds 1 to its rank. J ranks
// before a lane when its key (RankingKeys) is higher, or equal and J is earlier in the
// list: key + 1 > the lane's key for the lanes after J (no key is the largest int, so the
// sum does not overflow).
template <int J>
[[gnu::always_inline]] inline void CountRankedBefore(const int32_t* keyLanes, const __m128i (&keys)[2],
                                                     __m128i (&rank)[2])
{
    constexpr int group = J / 4;
    const __m128i light = _mm_set1_epi32(keyLanes[J]);
    for (int g = 0; g < 2; ++g)
    {
        __m128i threshold = light;
        if (g == group)
            threshold =
                _mm_add_epi32(light, _mm_load_si128(reinterpret_cast<const __m128i*>(kAfterLane[J % 4])));
        else if (g > group)
            threshold = _mm_add_epi32(light, _mm_set1_epi32(1));
        rank[g] = _mm_sub_epi32(rank[g], _mm_cmpgt_epi32(threshold, keys[g]));
    }
}

template <int... J>
[[gnu::always_inline]] inline void CountAllRankedBefore(const int32_t* keyLanes, const __m128i (&keys)[2],
                                                        __m128i (&rank)[2], std::integer_sequence<int, J...>)
{
    (CountRankedBefore<J>(keyLanes, keys, rank), ...);
}

// Ints that order as the importances do (none NaN): -0 as +0, and a negative value's
// magnitude bits flipped, so that it falls as the magnitude rises. The unused lanes take
// the smallest int, which no importance maps to: they rank before no light.
__m128i RankingKeys(__m128 importance, __m128i unused)
{
    const __m128i signBit = _mm_set1_epi32(static_cast<int32_t>(0x80000000u));
    __m128i bits = _mm_castps_si128(importance);
    bits = _mm_andnot_si128(_mm_cmpeq_epi32(bits, signBit), bits);
    const __m128i keys =
        _mm_xor_si128(bits, _mm_and_si128(_mm_srai_epi32(bits, 31), _mm_set1_epi32(0x7FFFFFFF)));
    return _mm_or_si128(_mm_andnot_si128(unused, keys), _mm_and_si128(unused, signBit));
}

// The ranks of the first `leading` of eight listed lights into `slot`, highest first: a
// light's rank is the number of lights before it, those more important and those as
// important earlier in the list. So equal importances keep their list order (the order the
// insertion sort std::sort runs on short lists gives) and -0 equals +0. `importance` holds
// the eight listed importances in lanes, none NaN among the first `leading`; the lights from
// `leading` on keep their list positions. Branch-free: integer comparisons and adds.
void CountRanks(const __m128 (&importance)[2], int32_t leading, int32_t* slot)
{
    const __m128i position[2] = {_mm_setr_epi32(0, 1, 2, 3), _mm_setr_epi32(4, 5, 6, 7)};
    const __m128i lastUsed = _mm_set1_epi32(leading - 1);
    __m128i unused[2];
    __m128i keys[2];
    alignas(16) int32_t keyLanes[kShortListLights];
    for (int g = 0; g < 2; ++g)
    {
        unused[g] = _mm_cmpgt_epi32(position[g], lastUsed);
        keys[g] = RankingKeys(importance[g], unused[g]);
        _mm_store_si128(reinterpret_cast<__m128i*>(keyLanes + 4 * g), keys[g]);
    }
    __m128i rank[2] = {_mm_setzero_si128(), _mm_setzero_si128()};
    CountAllRankedBefore(keyLanes, keys, rank, std::make_integer_sequence<int, kShortListLights>());
    for (int g = 0; g < 2; ++g)
    {
        const __m128i kept =
            _mm_or_si128(_mm_andnot_si128(unused[g], rank[g]), _mm_and_si128(unused[g], position[g]));
        _mm_store_si128(reinterpret_cast<__m128i*>(slot + 4 * g), kept);
    }
}

// Ranks the first `leading` of eight listed lights into `ranked` (room for eight) as
// CountRanks orders them; `importance` holds `listed`'s importances in lanes.
void RankByCounting(const LightImportance* listed, const __m128 (&importance)[2], int32_t leading,
                    LightImportance* ranked)
{
    alignas(16) int32_t slot[kShortListLights];
    CountRanks(importance, leading, slot);
    for (int32_t i = 0; i < kShortListLights; ++i)
        ranked[slot[i]] = listed[i];
}

// The importances of eight listed lights in lanes: of `listed`'s {index, importance} pairs.
void ImportanceLanes(const LightImportance* listed, __m128 (&importance)[2])
{
    for (int g = 0; g < 2; ++g)
    {
        const __m128 first = _mm_load_ps(reinterpret_cast<const float*>(listed + 4 * g));
        const __m128 second = _mm_load_ps(reinterpret_cast<const float*>(listed + 4 * g + 2));
        importance[g] = _mm_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1));
    }
}

// Four lanes of floats from the same field of four lights' terms: the 16 bytes at the
// field's offset of each, transposed.
void TransposeTerms(const CulledLightTerms* const* t, size_t offset, __m128 (&lanes)[4])
{
    const auto at = [offset](const CulledLightTerms* terms)
    { return _mm_loadu_ps(reinterpret_cast<const float*>(reinterpret_cast<const char*>(terms) + offset)); };
    lanes[0] = at(t[0]);
    lanes[1] = at(t[1]);
    lanes[2] = at(t[2]);
    lanes[3] = at(t[3]);
    _MM_TRANSPOSE4_PS(lanes[0], lanes[1], lanes[2], lanes[3]);
}
static_assert(offsetof(CulledLightTerms, squaredRange) == 12 &&
                  offsetof(CulledLightTerms, bias) == offsetof(CulledLightTerms, importance) + 4,
              "the lanes are read 16 bytes at a time");

// A light's importance for an object from its terms in lanes, as the one-light ranking
// computes it (its operations in their order, so the values are the same bit for bit): the
// distance to the object over the squared range, for a directional light a factor of 1.
__m128 LaneImportance(__m128 centreX, __m128 centreY, __m128 centreZ, __m128 x, __m128 y, __m128 z,
                      __m128 squaredRange, __m128 base, __m128 bias, __m128 directional)
{
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 dx = _mm_sub_ps(centreX, x);
    const __m128 dy = _mm_sub_ps(centreY, y);
    const __m128 dz = _mm_sub_ps(centreZ, z);
    const __m128 distance2 =
        _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz));
    const __m128 attenuation =
        _mm_div_ps(one, _mm_add_ps(one, _mm_div_ps(_mm_mul_ps(distance2, _mm_set1_ps(25.0f)), squaredRange)));
    const __m128 factor = _mm_or_ps(_mm_and_ps(directional, one), _mm_andnot_ps(directional, attenuation));
    return _mm_add_ps(_mm_mul_ps(base, factor), bias);
}

// The eight padded lights' importances from their gathered terms, and bit i set where the
// light at list position i is off-screen.
void ImportancesFromTerms(const int32_t* indices, const CulledLightSet& lights, const Vector3f& centre,
                          __m128 (&importance)[2], int& offScreen)
{
    static_assert(offsetof(CulledLightTerms, type) == offsetof(CulledLightTerms, cullingMask) + 8 &&
                      offsetof(CulledLightTerms, offScreen) == offsetof(CulledLightTerms, cullingMask) + 12,
                  "the type and the off-screen flag are the third and fourth lanes from the culling mask");
    offScreen = 0;
    for (int32_t group = 0; group < kShortListLights; group += 4)
    {
        const CulledLightTerms* t[4];
        for (int32_t lane = 0; lane < 4; ++lane)
            t[lane] = &lights.terms[static_cast<size_t>(indices[group + lane])];
        __m128 place[4];
        __m128 ranking[4];
        __m128 kind[4];
        TransposeTerms(t, offsetof(CulledLightTerms, position), place);
        TransposeTerms(t, offsetof(CulledLightTerms, importance), ranking);
        TransposeTerms(t, offsetof(CulledLightTerms, cullingMask), kind);
        const __m128 directional =
            _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_castps_si128(kind[2]), _mm_set1_epi32(Light::kDirectional)));
        offScreen |=
            _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(_mm_castps_si128(kind[3]), _mm_setzero_si128())))
            << group;
        importance[group / 4] =
            LaneImportance(_mm_set1_ps(centre.x), _mm_set1_ps(centre.y), _mm_set1_ps(centre.z), place[0],
                           place[1], place[2], place[3], ranking[0], ranking[1], directional);
    }
}

// The eight padded lights' importances from every light's importance in the set's ranking
// quads (four lanes at a time, no terms gathered), and their off-screen bits as
// ImportancesFromTerms gives them.
void ImportancesFromQuads(const int32_t* indices, const CulledLightSet& lights, const Vector3f& centre,
                          bool stopAtOffScreen, __m128 (&importance)[2], int& offScreen)
{
    const __m128 centreX = _mm_set1_ps(centre.x);
    const __m128 centreY = _mm_set1_ps(centre.y);
    const __m128 centreZ = _mm_set1_ps(centre.z);
    alignas(16) float all[kQuadRankedLights];
    const RankingQuad* quads = lights.rankingQuads.data();
    for (size_t q = 0; q < lights.rankingQuads.size(); ++q)
    {
        const RankingQuad& quad = quads[q];
        _mm_store_ps(all + 4 * q,
                     LaneImportance(centreX, centreY, centreZ, _mm_load_ps(quad.position[0]),
                                    _mm_load_ps(quad.position[1]), _mm_load_ps(quad.position[2]),
                                    _mm_load_ps(quad.squaredRange), _mm_load_ps(quad.importance),
                                    _mm_load_ps(quad.bias),
                                    _mm_load_ps(reinterpret_cast<const float*>(quad.directional))));
    }
    for (int32_t g = 0; g < 2; ++g)
        importance[g] = _mm_setr_ps(all[indices[4 * g]], all[indices[4 * g + 1]], all[indices[4 * g + 2]],
                                    all[indices[4 * g + 3]]);
    offScreen = 0;
    // Most sets have no off-screen light: the flags are read only when one has.
    if (stopAtOffScreen && lights.anyOffScreen)
        for (int32_t i = 0; i < kShortListLights; ++i)
            offScreen |= static_cast<int>(lights.terms[static_cast<size_t>(indices[i])].offScreen != 0) << i;
}

} // namespace

// RankLeadingLights for 1 to 8 lights in fixed-size steps, into lanes: the list is padded to
// eight with its last light, the importances are computed four lanes side by side (from the
// ranking quads, or from the gathered terms for a large set or one whose quads are not
// made), each lane doing the one-light ranking's operations in their order (so the values
// are the same bit for bit), and ranked by counting. False, with the pairs and the leading
// count made but no ranks, when an importance is NaN: std::sort ranks those.
[[gnu::noinline]] bool RankShortListSSE2(const int32_t* lightIndices, int32_t count,
                                         const CulledLightSet& lights, const Vector3f& centre,
                                         bool stopAtOffScreen, ShortListLanes& lanes)
{
    int32_t* const indices = lanes.index;
    for (int32_t i = 0; i < kShortListLights; ++i)
        indices[i] = lightIndices[std::min(i, count - 1)];
    __m128 importance[2];
    int offScreen = 0;
    if (lights.rankingQuadTerms == lights.terms.size() && lights.terms.size() <= kQuadRankedLights)
        ImportancesFromQuads(indices, lights, centre, stopAtOffScreen, importance, offScreen);
    else
        ImportancesFromTerms(indices, lights, centre, importance, offScreen);
    _mm_store_ps(lanes.importance, importance[0]);
    _mm_store_ps(lanes.importance + 4, importance[1]);
    // The padding repeats the last light, so the first off-screen bit below `count` wins.
    offScreen &= -static_cast<int>(stopAtOffScreen);
    const int32_t leading = std::countr_zero(static_cast<unsigned>(offScreen) | (1u << count));
    lanes.leading = leading;
    const __m128 unordered = _mm_or_ps(_mm_cmpunord_ps(importance[0], importance[0]),
                                       _mm_cmpunord_ps(importance[1], importance[1]));
    if (_mm_movemask_ps(unordered) != 0)
        return false;
    CountRanks(importance, leading, lanes.rank);
    return true;
}

void RankByCountingSSE2(const LightImportance* listed, int32_t leading, LightImportance* ranked)
{
    __m128 importance[2];
    ImportanceLanes(listed, importance);
    RankByCounting(listed, importance, leading, ranked);
}

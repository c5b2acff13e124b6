#include "Runtime/Graphics/Camera/PerObjectLighting.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <emmintrin.h>
#include <new>
#include <optional>
#include <xmmintrin.h>

#include "Runtime/Core/Math/ColorSpaceConversion.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/Light.h"
#include "Runtime/Graphics/Camera/LightCulling.h"
#include "Runtime/Graphics/Camera/LightProbes.h"
#include "Runtime/Graphics/Camera/LightShaderProperties.h"
#include "Runtime/Graphics/Camera/PixelUtilities.h"
#include "Runtime/Graphics/Camera/RenderSettings.h"
#include "Runtime/Graphics/Camera/VisibleNode.h"
#include "Runtime/Graphics/Shaders/Assets/ActiveColorSpace.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Player/PlayerSettings.h"

namespace
{
constexpr int32_t kMaxVertexLights = 8;
// 2 sqrt(pi): ambient into the first coefficient; 16 pi / 17: a light into all nine.
constexpr float kAmbientToSH = 3.5449077f;
constexpr float kLightToSH = 2.956793f;
// Per-object lists of up to this many lights stay on the stack; longer ones use the
// temporary allocator.
constexpr int32_t kStackLights = 32;
// The forward vertex lights and one more for the pixel light repeated at the cut-off.
constexpr int32_t kVertexSlots = kForwardVertexLightCount + 1;

// Room for one object's lights; the heap array exists only for a long list.
template <class T> class ObjectLightScratch
{
public:
    explicit ObjectLightScratch(int32_t count)
    {
        if (count <= kStackLights)
            return;
        m_Heap.emplace(kMemTempAlloc);
        m_Heap->resize_uninitialized(static_cast<size_t>(count));
        m_Data = m_Heap->data();
    }
    T* Data() { return m_Data; }
    T& operator[](int32_t i) { return m_Data[i]; }

private:
    T m_Stack[kStackLights];
    std::optional<dynamic_array<T>> m_Heap;
    T* m_Data = m_Stack;
};

// Clamped (I(k) - I(k + 1)) / (I(k - 1) - I(k + 1) + 0.001) across a cut-off at rank k,
// when the neighbours lie within 1000 of each other (neither side crosses an important or
// not-important bias); 1 (no fade) otherwise. Ranked importances never rise, so a fade
// that applies is below 1: 1 always means "no cut-off".
float CutOffFade(LightImportance* ranked, int32_t k, int32_t rankedCount)
{
    if (k < 1 || k >= rankedCount - 1)
        return 1.0f;
    const float span = ranked[k - 1].importance - ranked[k + 1].importance;
    // Neither side crosses the +-1000 bias of an important or not-important light.
    if (!(span < 1000.0f))
        return 1.0f;
    return std::clamp((ranked[k].importance - ranked[k + 1].importance) / (span + 0.001f), 0.0f, 1.0f);
}

// Real SH basis of order 3 at the direction.
void EvaluateSHBasis(const Vector3f& d, float basis[9])
{
    basis[0] = 0.282095f;
    basis[1] = -0.488603f * d.y;
    basis[2] = 0.488603f * d.z;
    basis[3] = -0.488603f * d.x;
    basis[4] = 1.092548f * d.x * d.y;
    basis[5] = -1.092548f * d.y * d.z;
    basis[6] = 0.946175f * (d.z * d.z - 1.0f / 3.0f);
    basis[7] = -1.092548f * d.x * d.z;
    basis[8] = 0.546274f * (d.x * d.x - d.y * d.y);
}

const CulledLight& CulledAt(const CulledLightSet& lights, int32_t index)
{
    return lights.lights[static_cast<size_t>(index)];
}

// Lists of up to this many lights are ranked by a fixed sorting network on packed keys.
constexpr int32_t kNetworkLights = 8;
static_assert(kStackLights >= kNetworkLights, "the network writes all its slots");

// A light's ranking key: its importance mapped to 32 bits that fall as the importance
// rises, above its position in the list. Distinct positions make the keys distinct, so
// ascending keys are the ranking highest first with equal importances in list order: the
// order the insertion sort std::sort runs on short lists gives. Not for NaN.
uint64_t RankKey(float importance, uint32_t position)
{
    uint32_t bits = std::bit_cast<uint32_t>(importance);
    // -0 and +0 are equal importances: -0 becomes +0 (arithmetic, so no branch on it).
    bits ^= static_cast<uint32_t>(bits == 0x80000000u) << 31;
    // Flipping the sign bit of a positive value and every bit of a negative one makes the
    // bits ascend with the value; the complement descends.
    const uint32_t sign = static_cast<uint32_t>(static_cast<int32_t>(bits) >> 31);
    const uint32_t descending = ~(bits ^ (sign | 0x80000000u));
    return (static_cast<uint64_t>(descending) << 32) | position;
}

// Orders two keys; compiles to conditional moves, not branches.
inline void CompareExchange(uint64_t& a, uint64_t& b)
{
    const uint64_t low = a < b ? a : b;
    b = a < b ? b : a;
    a = low;
}

// Sorts eight keys ascending: Batcher's 19-comparator network of depth 6. Inlined, so the
// keys stay in registers.
[[gnu::always_inline]] inline void SortEightKeys(uint64_t* k)
{
    CompareExchange(k[0], k[2]);
    CompareExchange(k[1], k[3]);
    CompareExchange(k[4], k[6]);
    CompareExchange(k[5], k[7]);
    CompareExchange(k[0], k[4]);
    CompareExchange(k[1], k[5]);
    CompareExchange(k[2], k[6]);
    CompareExchange(k[3], k[7]);
    CompareExchange(k[0], k[1]);
    CompareExchange(k[2], k[3]);
    CompareExchange(k[4], k[5]);
    CompareExchange(k[6], k[7]);
    CompareExchange(k[2], k[4]);
    CompareExchange(k[3], k[5]);
    CompareExchange(k[1], k[4]);
    CompareExchange(k[3], k[6]);
    CompareExchange(k[1], k[2]);
    CompareExchange(k[3], k[4]);
    CompareExchange(k[5], k[6]);
}

// RankLeadingLights one light at a time, for lists of no light or more than the network's.
int32_t RankLongList(const int32_t* lightIndices, int32_t count, const CulledLightSet& lights,
                     const Vector3f& centre, bool stopAtOffScreen, LightImportance* ranked)
{
    int32_t leading = 0;
    int32_t onScreen = 1;
    bool unordered = false;
    // The network's copy of the first lights; later ones all go to the last, spare slot.
    LightImportance listed[kNetworkLights + 1] = {};
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t index = lightIndices[i];
        const CulledLightTerms& light = lights.terms[static_cast<size_t>(index)];
        // A directional light's importance is multiplied by exactly 1, which keeps it as it is.
        const float distance2 = SqrMagnitude(centre - light.position);
        const float attenuation = 1.0f / (1.0f + distance2 * 25.0f / light.squaredRange);
        const float importance =
            light.importance * (light.type == Light::kDirectional ? 1.0f : attenuation) + light.bias;
        ranked[i] = LightImportance{index, importance};
        listed[std::min(i, kNetworkLights)] = ranked[i];
        unordered |= importance != importance;
        onScreen &= static_cast<int32_t>(!(stopAtOffScreen & (light.offScreen != 0)));
        leading += onScreen;
    }
    if (leading <= 1)
        return leading;
    if (leading > kNetworkLights || unordered)
    {
        std::sort(ranked, ranked + leading,
                  [](const LightImportance& a, const LightImportance& b)
                  { return a.importance > b.importance; });
        return leading;
    }
    // Unused slots hold the largest key and stay behind every light. Their mask is made
    // arithmetically: a choice on `leading` would compile to a branch per list length.
    uint64_t keys[kNetworkLights];
    for (int32_t i = 0; i < kNetworkLights; ++i)
    {
        const uint64_t unused = static_cast<uint64_t>(static_cast<int64_t>(leading - 1 - i) >> 63);
        keys[i] = RankKey(listed[i].importance, static_cast<uint32_t>(i)) | unused;
    }
    SortEightKeys(keys);
    for (int32_t r = 0; r < kNetworkLights; ++r)
        ranked[r] = listed[keys[r] & (kNetworkLights - 1)];
    return leading;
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

// RankLeadingLights for 1 to kNetworkLights lights in fixed-size steps: the list is padded
// to eight with its last light, the importances are computed four lights side by side,
// each lane doing the scalar operations in their order (so the values are the same bit for
// bit), and packed into keys in the same lanes; only a NaN leaves the steps for std::sort.
int32_t RankShortList(const int32_t* lightIndices, int32_t count, const CulledLightSet& lights,
                      const Vector3f& centre, bool stopAtOffScreen, LightImportance* ranked)
{
    static_assert(offsetof(CulledLightTerms, type) == offsetof(CulledLightTerms, cullingMask) + 8 &&
                      offsetof(CulledLightTerms, offScreen) == offsetof(CulledLightTerms, cullingMask) + 12,
                  "the type and the off-screen flag are the third and fourth lanes from the culling mask");
    int32_t indices[kNetworkLights];
    for (int32_t i = 0; i < kNetworkLights; ++i)
        indices[i] = lightIndices[std::min(i, count - 1)];

    const __m128 centreX = _mm_set1_ps(centre.x);
    const __m128 centreY = _mm_set1_ps(centre.y);
    const __m128 centreZ = _mm_set1_ps(centre.z);
    const __m128 one = _mm_set1_ps(1.0f);
    alignas(16) LightImportance listed[kNetworkLights];
    __m128i importanceBits[kNetworkLights / 4];
    __m128 unordered = _mm_setzero_ps();
    int offScreen = 0;
    for (int32_t group = 0; group < kNetworkLights; group += 4)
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
        const __m128 dx = _mm_sub_ps(centreX, place[0]);
        const __m128 dy = _mm_sub_ps(centreY, place[1]);
        const __m128 dz = _mm_sub_ps(centreZ, place[2]);
        const __m128 distance2 =
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz));
        const __m128 attenuation =
            _mm_div_ps(one, _mm_add_ps(one, _mm_div_ps(_mm_mul_ps(distance2, _mm_set1_ps(25.0f)), place[3])));
        const __m128 factor =
            _mm_or_ps(_mm_and_ps(directional, one), _mm_andnot_ps(directional, attenuation));
        const __m128 importance = _mm_add_ps(_mm_mul_ps(ranking[0], factor), ranking[1]);
        unordered = _mm_or_ps(unordered, _mm_cmpunord_ps(importance, importance));
        const __m128i value = _mm_castps_si128(importance);
        importanceBits[group / 4] = value;
        const __m128i index = _mm_loadu_si128(reinterpret_cast<const __m128i*>(indices + group));
        _mm_store_si128(reinterpret_cast<__m128i*>(listed + group), _mm_unpacklo_epi32(index, value));
        _mm_store_si128(reinterpret_cast<__m128i*>(listed + group + 2), _mm_unpackhi_epi32(index, value));
    }
    // The padding repeats the last light, so the first off-screen bit below `count` wins.
    offScreen &= -static_cast<int>(stopAtOffScreen);
    const int32_t leading = std::countr_zero(static_cast<unsigned>(offScreen) | (1u << count));
    if (_mm_movemask_ps(unordered) != 0)
    {
        std::copy(listed, listed + count, ranked);
        std::sort(ranked, ranked + leading,
                  [](const LightImportance& a, const LightImportance& b)
                  { return a.importance > b.importance; });
        return leading;
    }

    // The keys as RankKey makes them, lanes past `leading` all ones.
    const __m128i signBit = _mm_set1_epi32(static_cast<int32_t>(0x80000000u));
    const __m128i lastUsed = _mm_set1_epi32(leading - 1);
    alignas(16) uint64_t keys[kNetworkLights];
    for (int32_t group = 0; group < kNetworkLights; group += 4)
    {
        __m128i bits = importanceBits[group / 4];
        bits = _mm_xor_si128(bits, _mm_and_si128(_mm_cmpeq_epi32(bits, signBit), signBit));
        const __m128i flip = _mm_or_si128(_mm_srai_epi32(bits, 31), signBit);
        const __m128i position = _mm_setr_epi32(group, group + 1, group + 2, group + 3);
        const __m128i unused = _mm_cmpgt_epi32(position, lastUsed);
        const __m128i descending =
            _mm_or_si128(_mm_andnot_si128(_mm_xor_si128(bits, flip), _mm_set1_epi32(-1)), unused);
        const __m128i low = _mm_or_si128(position, unused);
        _mm_store_si128(reinterpret_cast<__m128i*>(keys + group), _mm_unpacklo_epi32(low, descending));
        _mm_store_si128(reinterpret_cast<__m128i*>(keys + group + 2), _mm_unpackhi_epi32(low, descending));
    }
    SortEightKeys(keys);
    for (int32_t r = 0; r < kNetworkLights; ++r)
        ranked[r] = listed[keys[r] & (kNetworkLights - 1)];
    return leading;
}

// The object's importance of each listed light into `ranked`, highest first, and how many
// were ranked: all of them, or with `stopAtOffScreen` (the forward case) those before the
// first light of the off-screen band. `ranked` has room for `count` and kNetworkLights.
// Equal importances keep their list order; lists longer than the network (and any NaN)
// go to std::sort, whose order for them is kept as it is.
int32_t RankLeadingLights(const int32_t* lightIndices, int32_t count, const CulledLightSet& lights,
                          const Vector3f& centre, bool stopAtOffScreen, LightImportance* ranked)
{
    if (count >= 1 && count <= kNetworkLights)
        return RankShortList(lightIndices, count, lights, centre, stopAtOffScreen, ranked);
    return RankLongList(lightIndices, count, lights, centre, stopAtOffScreen, ranked);
}

// A record's head while it is built: PerObjectLighting's fields, its SH cleared by explicit
// vector stores (a default-initialised PerObjectLighting compiles to a string store, slow
// to start for its size), copied into the record at the end.
struct RecordHead
{
    RecordHead()
    {
        const __m128 zero = _mm_setzero_ps();
        _mm_store_ps(sh + 0, zero);
        _mm_store_ps(sh + 4, zero);
        _mm_store_ps(sh + 8, zero);
        _mm_store_ps(sh + 12, zero);
        _mm_store_ps(sh + 16, zero);
        _mm_store_ps(sh + 20, zero);
        _mm_store_ps(sh + 24, zero);
    }

    // Writes the head at `offset` and trims the records to the end of its light list.
    void WriteTo(dynamic_array<uint8_t>& records, size_t offset) const
    {
        static_assert(
            offsetof(PerObjectLighting, pixelLightCount) == offsetof(PerObjectLighting, mainLight) + 4 &&
                offsetof(PerObjectLighting, vertexLightCount) == offsetof(PerObjectLighting, mainLight) + 8 &&
                offsetof(PerObjectLighting, lastVertexLightFade) ==
                    offsetof(PerObjectLighting, lastPixelLightFade) + 4,
            "the head's counts and fades are copied three and two at a time");
        uint8_t* const at = records.data() + offset;
        std::memcpy(at + offsetof(PerObjectLighting, sh), sh, sizeof(float) * kSHCoefficientCount);
        const int32_t counts[3] = {mainLight, pixelLightCount, vertexLightCount};
        std::memcpy(at + offsetof(PerObjectLighting, mainLight), counts, sizeof(counts));
        const float fades[2] = {lastPixelLightFade, lastVertexLightFade};
        std::memcpy(at + offsetof(PerObjectLighting, lastPixelLightFade), fades, sizeof(fades));
        records.resize_uninitialized(offset + sizeof(PerObjectLighting) +
                                     sizeof(int32_t) *
                                         static_cast<size_t>(pixelLightCount + vertexLightCount));
    }

    // One float more than the SH, so that it clears in whole vectors.
    alignas(16) float sh[kSHCoefficientCount + 1];
    int32_t mainLight = -1;
    int32_t pixelLightCount = 0;
    int32_t vertexLightCount = 0;
    float lastPixelLightFade = 1.0f;
    float lastVertexLightFade = 1.0f;
};

// The choice of one object's lights, before it is written.
struct LightChoice
{
    int32_t mainLight = -1;
    int32_t pixelCount = 0;
    int32_t vertexCount = 0;
    // Rank of the automatic light that filled the pixel budget, -1 for none.
    int32_t cutOff = -1;
};

bool IsMainLightCandidate(const CulledLightSet& lights, const VisibleNode& node,
                          const PerObjectLightingOptions& options, bool usesProbes)
{
    if (!lights.hasMainLight)
        return false;
    const CulledLight& main = CulledAt(lights, 0);
    const uint32_t layerMask = 1u << (node.renderer->GetLayer() & 31);
    return (main.cullingMask & layerMask) != 0 && !main.hasCookie &&
           !(usesProbes && !options.dualLightmaps && main.lightmappingKind == Light::kLightmappingAuto);
}

Vector4f& BuiltinVector(GfxDevice& device, int32_t index)
{
    return device.GetBuiltinParamValues().vectors[index];
}
} // namespace

void RankLightsForObject(const int32_t* lightIndices, int32_t count, const CulledLightSet& lights,
                         const Vector3f& centre, LightImportance* ranked)
{
    ObjectLightScratch<LightImportance> scratch(count);
    RankLeadingLights(lightIndices, count, lights, centre, false, scratch.Data());
    std::copy(scratch.Data(), scratch.Data() + count, ranked);
}

void BuildPerObjectLighting(dynamic_array<uint8_t>& records, const int32_t* lightIndices, int32_t count,
                            const CulledLightSet& lights, const VisibleNode& node,
                            const PerObjectLightingOptions& options)
{
    const LightProbes* probes = LightProbesForRenderer(*node.renderer);
    ObjectLightScratch<LightImportance> ranked(count);
    const Vector3f& centre = node.worldAABB.m_Center;
    const int32_t rankedCount =
        RankLeadingLights(lightIndices, count, lights, centre, !options.vertexLitOnly, ranked.Data());

    // The light list is written in place, with room for the pixel lights and all the vertex
    // slots after them (they are copied whole), and trimmed to its size at the end. The
    // head's fields are built on the stack and copied in last (see RecordHead).
    const size_t offset = records.size();
    records.resize_uninitialized(offset + sizeof(PerObjectLighting) +
                                 sizeof(int32_t) * static_cast<size_t>(rankedCount + kVertexSlots));
    int32_t* const list = reinterpret_cast<int32_t*>(records.data() + offset + sizeof(PerObjectLighting));
    RecordHead head;
    if (options.vertexLitOnly)
    {
        head.vertexLightCount = std::min({GetGraphicsCaps().maxLights, kMaxVertexLights, rankedCount});
        for (int32_t i = 0; i < head.vertexLightCount; ++i)
            list[i] = ranked[i].index;
        head.WriteTo(records, offset);
        return;
    }

    LightChoice choice;
    if (IsMainLightCandidate(lights, node, options, probes != nullptr))
        choice.mainLight = 0;
    head.sh[0] = options.ambient.r * kAmbientToSH;
    head.sh[1] = options.ambient.g * kAmbientToSH;
    head.sh[2] = options.ambient.b * kAmbientToSH;
    int32_t vertex[kVertexSlots] = {};
    // The options the loop reads, held apart from the list it writes.
    const bool lightmapped = options.lightmapped;
    const bool noAdditivePass = options.noAdditivePass;
    const int32_t budget = options.pixelLightBudget;
    const int32_t additive = static_cast<int32_t>(!noAdditivePass);
    const int32_t lightmappedInt = static_cast<int32_t>(lightmapped);
    // The pixel lights go straight into the list.
    int32_t* const pixel = list;
    for (int32_t rank = 0; rank < rankedCount; ++rank)
    {
        const int32_t index = ranked[rank].index;
        const CulledLight& culled = CulledAt(lights, index);
        const Light& light = *culled.light;
        const bool realtimeOnLightmapped =
            lightmapped && culled.lightmappingKind == Light::kLightmappingRealtimeOnly;
        // The main light is drawn by the base pass already. & keeps the index, which is
        // rarely predictable, from deciding a branch of its own.
        if ((index == 0) & (choice.mainLight != -1) & !realtimeOnLightmapped)
            continue;
        if (choice.mainLight == -1 && culled.type == Light::kDirectional &&
            culled.renderMode != Light::kRenderNotImportant && !culled.hasCookie && !realtimeOnLightmapped)
        {
            choice.mainLight = index;
            continue;
        }
        // A pixel or a vertex light is chosen without branching (where the budget runs out
        // is rarely predictable): the light is written to both lists' next slots and only
        // the chosen list's count moves on; a later light or the vertex list's copy
        // overwrites the other slot. The conditions are ints joined by & and |, which the
        // compiler keeps as arithmetic.
        const int32_t automatic = static_cast<int32_t>(culled.renderMode == Light::kRenderAutomatic);
        const int32_t important = static_cast<int32_t>(culled.renderMode == Light::kRenderImportant);
        const int32_t underBudget = static_cast<int32_t>(choice.pixelCount < budget);
        const int32_t toPixel = additive & (important | (automatic & underBudget));
        pixel[choice.pixelCount] = index;
        choice.pixelCount += toPixel;
        const int32_t fillsBudget = toPixel & automatic & static_cast<int32_t>(choice.pixelCount == budget);
        choice.cutOff += (rank - choice.cutOff) & -fillsBudget;
        const int32_t unlitByVertex = toPixel | lightmappedInt;
        const int32_t underVertexSlots = static_cast<int32_t>(choice.vertexCount < kForwardVertexLightCount);
        const int32_t toVertex =
            (unlitByVertex ^ 1) & static_cast<int32_t>(culled.type != Light::kDirectional) & underVertexSlots;
        vertex[choice.vertexCount] = index;
        choice.vertexCount += toVertex;
        // Rare (only lights past the vertex slots), so the call's register saving stays off
        // the common path.
        if ((unlitByVertex | toVertex) == 0) [[unlikely]]
            AccumulateLightIntoSH(node, light, head.sh, 1.0f);
    }

    int32_t vertexFadeRank = choice.pixelCount + choice.vertexCount - 1;
    const float pixelFade = CutOffFade(ranked.Data(), choice.cutOff, rankedCount);
    if (pixelFade != 1.0f)
    {
        head.lastPixelLightFade = pixelFade;
        const CulledLight& cutOff = CulledAt(lights, ranked[choice.cutOff].index);
        if (!options.lightmapped && cutOff.type == Light::kDirectional)
            AccumulateLightIntoSH(node, *cutOff.light, head.sh, 1.0f - pixelFade);
        else if (!options.lightmapped)
        {
            std::memmove(vertex + 1, vertex, sizeof(int32_t) * kForwardVertexLightCount);
            vertex[0] = pixel[choice.pixelCount - 1];
            if (choice.vertexCount == kForwardVertexLightCount)
                --vertexFadeRank;
            else
                ++choice.vertexCount;
        }
    }
    if (choice.vertexCount > 0)
        head.lastVertexLightFade = CutOffFade(ranked.Data(), vertexFadeRank, rankedCount);

    if (probes != nullptr)
    {
        float probeSH[kSHCoefficientCount];
        int32_t cell = -1;
        Vector4f weights;
        float t = 0.0f;
        probes->GetInterpolatedLightProbe(centre, node.renderer, probeSH, cell, weights, t);
        for (int32_t k = 0; k < kSHCoefficientCount; ++k)
            head.sh[k] += probeSH[k];
    }
    head.mainLight = choice.mainLight;
    head.pixelLightCount = choice.pixelCount;
    head.vertexLightCount = choice.vertexCount;
    std::memcpy(list + choice.pixelCount, vertex, sizeof(vertex));
    head.WriteTo(records, offset);
}

void AccumulateLightIntoSH(const VisibleNode& node, const Light& light, float* sh, float weight)
{
    const Vector3f& centre = node.worldAABB.m_Center;
    Vector3f direction = Vector3f::zero;
    float intensity = light.GetIntensity();
    if (light.GetType() == Light::kDirectional)
        direction = light.GetWorldDirectionToLight();
    else
    {
        const Vector3f toLight = light.GetCachedPosition() - centre;
        const float length = Magnitude(toLight);
        if (length > 1e-5f)
            direction = toLight / length;
        const float range2 = light.GetRange() * light.GetRange();
        const float radius2 = SqrMagnitude(node.localAABB.m_Extent * (1.0f / node.invScale));
        if (radius2 > range2)
            intensity *= range2 / radius2;
        const float distance2 = std::max(SqrMagnitude(toLight), radius2);
        intensity *= 1.0f / (1.0f + distance2 * 25.0f / range2);
    }
    const ColorRGBAf color = InActiveColorSpace(light.GetColor());
    float basis[9];
    EvaluateSHBasis(direction, basis);
    const float channels[3] = {color.r, color.g, color.b};
    for (int k = 0; k < 9; ++k)
        for (int channel = 0; channel < 3; ++channel)
            sh[k * 3 + channel] += channels[channel] * intensity * 2.0f * weight * kLightToSH * basis[k];
}

void UploadSHConstants(const float* sh, GfxDevice& device)
{
    constexpr float s = 1.7724539f;
    const float c1 = std::sqrt(3.0f) / (3.0f * s);
    const float c2 = std::sqrt(15.0f) / (8.0f * s);
    const float c3 = std::sqrt(5.0f) / (16.0f * s);
    const int32_t* slots = GetLightShaderProperties().sphericalHarmonics;
    const auto l = [sh](int k, int channel) { return sh[k * 3 + channel]; };
    for (int channel = 0; channel < 3; ++channel)
    {
        BuiltinVector(device, slots[channel]) =
            Vector4f(-c1 * l(3, channel), -c1 * l(1, channel), c1 * l(2, channel),
                     l(0, channel) / (2.0f * s) - c3 * l(6, channel));
        BuiltinVector(device, slots[3 + channel]) =
            Vector4f(c2 * l(4, channel), -c2 * l(5, channel), 3.0f * c3 * l(6, channel), -c2 * l(7, channel));
    }
    BuiltinVector(device, slots[6]) =
        Vector4f(c2 / 2.0f * l(8, 0), c2 / 2.0f * l(8, 1), c2 / 2.0f * l(8, 2), 1.0f);
}

void ApplyBaseLighting(const PerObjectLighting& lighting, const CulledLightSet& lights)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    const LightShaderProperties& properties = GetLightShaderProperties();
    UploadSHConstants(lighting.sh, *device);

    const int32_t count = std::min(lighting.vertexLightCount, kForwardVertexLightCount);
    const int32_t* vertexLights = lighting.GetLights() + lighting.pixelLightCount;
    float x[4] = {}, y[4] = {}, z[4] = {};
    float attenuation[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (int32_t i = 0; i < kForwardVertexLightCount; ++i)
    {
        Vector4f& color = BuiltinVector(*device, kShaderVecLightColor0 + i);
        if (i >= count)
        {
            color = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
            continue;
        }
        const Light& light = *CulledAt(lights, vertexLights[i]).light;
        float weight = 2.0f * light.GetIntensity();
        if (lighting.lastPixelLightFade != 1.0f)
        {
            if (i == 0)
                weight *= 1.0f - lighting.lastPixelLightFade;
        }
        else if (i == count - 1)
            weight *= lighting.lastVertexLightFade;
        const ColorRGBAf c = InActiveColorSpace(light.GetColor());
        color = Vector4f(c.r * weight, c.g * weight, c.b * weight, c.a * weight);
        const Vector3f& position = light.GetCachedPosition();
        x[i] = position.x;
        y[i] = position.y;
        z[i] = position.z;
        attenuation[i] = 25.0f / (light.GetRange() * light.GetRange());
    }
    BuiltinVector(*device, properties.fourLightPositionX) = Vector4f(x[0], x[1], x[2], x[3]);
    BuiltinVector(*device, properties.fourLightPositionY) = Vector4f(y[0], y[1], y[2], y[3]);
    BuiltinVector(*device, properties.fourLightPositionZ) = Vector4f(z[0], z[1], z[2], z[3]);
    BuiltinVector(*device, properties.fourLightAttenuation) =
        Vector4f(attenuation[0], attenuation[1], attenuation[2], attenuation[3]);
    ShaderKeywordSet& keywords = GlobalShaderKeywordSet();
    if (count > 0)
        keywords.Enable(properties.vertexLightKeyword);
    else
        keywords.Disable(properties.vertexLightKeyword);

    if (lighting.mainLight == -1)
    {
        BuiltinVector(*device, properties.lightColor) = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    const Light& main = *CulledAt(lights, lighting.mainLight).light;
    const Vector3f direction = main.GetWorldDirectionToLight();
    BuiltinVector(*device, properties.worldSpaceLightPosition) =
        Vector4f(direction.x, direction.y, direction.z, 0.0f);
    main.ComputeLightMatrix(main.GetWorldToLightMatrix(),
                            device->GetBuiltinParamValues().matrices[properties.lightMatrix]);
    main.ApplyLightKeyword();
    main.ApplyToShaderProperties(1.0f);
}

void ApplyAdditiveLight(const CulledLight& culled, float multiplier)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    const LightShaderProperties& properties = GetLightShaderProperties();
    const Light& light = *culled.light;
    Vector4f& position = BuiltinVector(*device, properties.worldSpaceLightPosition);
    if (light.GetType() == Light::kDirectional)
    {
        const Vector3f direction = light.GetWorldDirectionToLight();
        position = Vector4f(direction.x, direction.y, direction.z, 0.0f);
    }
    else
    {
        const Vector3f& cached = light.GetCachedPosition();
        position = Vector4f(cached.x, cached.y, cached.z, 1.0f);
    }
    light.ComputeLightMatrix(light.GetWorldToLightMatrix(),
                             device->GetBuiltinParamValues().matrices[properties.lightMatrix]);
    light.ApplyLightKeyword();
    light.ApplyToShaderProperties(multiplier);
}

void ChooseVertexLights(dynamic_array<int32_t>& lists, const int32_t* lightIndices, int32_t count,
                        const CulledLightSet& lights, const VisibleNode& node)
{
    ObjectLightScratch<LightImportance> ranked(count);
    RankLeadingLights(lightIndices, count, lights, node.worldAABB.m_Center, false, ranked.Data());
    const int32_t chosen = std::min({GetGraphicsCaps().maxLights, kMaxVertexLights, count});
    lists.push_back(chosen);
    for (int32_t i = 0; i < chosen; ++i)
        lists.push_back(ranked[i].index);
}

void ApplyVertexLights(int32_t count, const int32_t* lightIndices, const CulledLightSet& lights)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    const int32_t applied = std::min(GetGraphicsCaps().maxLights, count);
    for (int32_t i = 0; i < applied; ++i)
    {
        const CulledLight& culled = CulledAt(lights, lightIndices[i]);
        culled.light->ApplyVertexLight(i, culled.fade);
    }
    device->DisableLights(applied);
}

void ApplyScriptVertexLights(Light* const* lights, int32_t count)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    if (const RenderSettings* settings = GetRenderSettings())
    {
        const ColorRGBAf ambient = InActiveColorSpace(settings->GetAmbientLight());
        device->SetAmbient(ColorRGBAf{ambient.r * 0.5f, ambient.g * 0.5f, ambient.b * 0.5f, ambient.a});
    }
    int32_t applied = 0;
    for (int32_t i = 0; i < count; ++i)
        if (lights[i] != nullptr)
            lights[i]->ApplyVertexLight(applied++, 1.0f);
    device->DisableLights(applied);
}

void SetLightScissor(const Rectf& rect, const RectInt& viewport, bool absolute, GfxDevice& device)
{
    const float width = static_cast<float>(viewport.width);
    const float height = static_cast<float>(viewport.height);
    Rectf pixels{rect.x * width, rect.y * height, rect.width * width, rect.height * height};
    if (!absolute)
    {
        pixels.x += static_cast<float>(viewport.x);
        pixels.y += static_cast<float>(viewport.y);
    }
    RectInt scissor = RectfToRectInt(pixels);
    FlipScreenRectIfNeeded(device, scissor);
    device.SetScissorRect(scissor.x, scissor.y, scissor.width, scissor.height);
}

void SetOrDisableScissor(bool enable, const RectInt& rect, GfxDevice& device)
{
    if (enable)
        device.SetScissorRect(rect.x, rect.y, rect.width, rect.height);
    else
        device.DisableScissor();
}

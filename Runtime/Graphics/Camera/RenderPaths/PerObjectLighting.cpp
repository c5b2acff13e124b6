#include "Runtime/Graphics/Camera/RenderPaths/PerObjectLighting.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <immintrin.h>
#include <limits>
#include <new>
#include <optional>
#include <utility>

#include "Runtime/Core/Math/ColorSpaceConversion.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/Light.h"
#include "Runtime/Graphics/Camera/LightProbes.h"
#include "Runtime/Graphics/Camera/LightShaderProperties.h"
#include "Runtime/Graphics/Camera/PixelUtilities.h"
#include "Runtime/Graphics/Camera/RenderPaths/Internal/PerObjectLightingKernels.h"
#include "Runtime/Graphics/Camera/RenderPaths/LightCulling.h"
#include "Runtime/Graphics/Camera/RenderSettings.h"
#include "Runtime/Graphics/Camera/VisibleNode.h"
#include "Runtime/Graphics/Meshes/ProcessorFeatures.h"
#include "Runtime/Graphics/Shaders/Assets/ActiveColorSpace.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Player/PlayerSettings.h"

const LightRankingKernels kLightRankingKernels{.rankByCounting = &RankByCountingSSE2,
                                               .rankShortListNarrow = &RankShortListSSE2,
                                               .rankShortListWide = &RankShortListAVX2};

namespace
{
constexpr int32_t kMaxVertexLights = 8;
// 2 sqrt(pi): ambient into the first coefficient; 16 pi / 17: a light into all nine.
constexpr float kAmbientToSH = 3.5449077f;
constexpr float kLightToSH = 2.956793f;
// Per-object lists of up to this many lights stay on the stack; longer ones use the
// temporary allocator.
constexpr int32_t kStackLights = 32;
// The forward vertex lights and one more: the choice writes each light to the next vertex
// slot, whether it is counted or not.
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

// Clamped (I(k) - I(k + 1)) / (I(k - 1) - I(k + 1) + 0.001) across a cut-off at rank k, from
// the importances at ranks k - 1, k and k + 1, when they lie within 1000 of each other
// (neither side crosses an important or not-important bias); 1 (no fade) otherwise.
float CutOffFadeOf(float before, float at, float after)
{
    const float span = before - after;
    // Neither side crosses the +-1000 bias of an important or not-important light.
    if (!(span < 1000.0f))
        return 1.0f;
    return std::clamp((at - after) / (span + 0.001f), 0.0f, 1.0f);
}

// CutOffFadeOf across a cut-off at rank k of the ranked lights; 1 without a light on both
// sides. Ranked importances never rise, so a fade that applies is below 1: 1 always means
// "no cut-off".
float CutOffFade(LightImportance* ranked, int32_t k, int32_t rankedCount)
{
    if (k < 1 || k >= rankedCount - 1)
        return 1.0f;
    return CutOffFadeOf(ranked[k - 1].importance, ranked[k].importance, ranked[k + 1].importance);
}

// CutOffFade from the importances alone, in rank order.
float SortedCutOffFade(const float* importance, int32_t k, int32_t rankedCount)
{
    if (k < 1 || k >= rankedCount - 1)
        return 1.0f;
    return CutOffFadeOf(importance[k - 1], importance[k], importance[k + 1]);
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

static_assert(kStackLights >= kShortListLights, "the counting writes all its slots");

// RankLeadingLights one light at a time, for lists of no light or more than eight.
int32_t RankLongList(const int32_t* lightIndices, int32_t count, const CulledLightSet& lights,
                     const Vector3f& centre, bool stopAtOffScreen, LightImportance* ranked)
{
    int32_t leading = 0;
    int32_t onScreen = 1;
    bool unordered = false;
    // A copy of the first eight lights; later ones all go to the last, spare slot.
    alignas(16) LightImportance listed[kShortListLights + 1] = {};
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
        listed[std::min(i, kShortListLights)] = ranked[i];
        unordered |= importance != importance;
        onScreen &= static_cast<int32_t>(!(stopAtOffScreen & (light.offScreen != 0)));
        leading += onScreen;
    }
    if (leading <= 1)
        return leading;
    if (leading > kShortListLights || unordered)
    {
        std::sort(ranked, ranked + leading,
                  [](const LightImportance& a, const LightImportance& b)
                  { return a.importance > b.importance; });
        return leading;
    }
    kLightRankingKernels.rankByCounting(listed, leading, ranked);
    return leading;
}

// The ranking of a list with a NaN importance: its leading lights by std::sort, the rest in
// list order.
int32_t RankWithSort(const int32_t* indices, const float* importance, int32_t count, int32_t leading,
                     LightImportance* ranked)
{
    for (int32_t i = 0; i < count; ++i)
        ranked[i] = LightImportance{indices[i], importance[i]};
    std::sort(ranked, ranked + leading,
              [](const LightImportance& a, const LightImportance& b) { return a.importance > b.importance; });
    return leading;
}

// The short-list ranking's kernels: eight lanes at a time where the processor has AVX2 (and
// a test has not turned them off), else four. -1 until first asked.
int32_t g_WideLightRanking = -1;

bool UseWideLightRanking()
{
    if (g_WideLightRanking < 0)
        g_WideLightRanking = static_cast<int32_t>(ProcessorHasAVX2());
    return g_WideLightRanking != 0;
}

inline bool RankShortListLanes(const int32_t* lightIndices, int32_t count, const CulledLightSet& lights,
                               const Vector3f& centre, bool stopAtOffScreen, ShortListLanes& lanes)
{
    if (UseWideLightRanking() && lights.rankingQuadTerms == lights.terms.size() && !lights.terms.empty() &&
        lights.terms.size() <= kQuadRankedLights)
        return kLightRankingKernels.rankShortListWide(lightIndices, count, lights, centre, stopAtOffScreen,
                                                      lanes);
    return kLightRankingKernels.rankShortListNarrow(lightIndices, count, lights, centre, stopAtOffScreen,
                                                    lanes);
}

// RankLeadingLights for 1 to 8 lights: ranked in lanes, then written out in rank order.
int32_t RankShortList(const int32_t* lightIndices, int32_t count, const CulledLightSet& lights,
                      const Vector3f& centre, bool stopAtOffScreen, LightImportance* ranked)
{
    ShortListLanes lanes;
    if (!RankShortListLanes(lightIndices, count, lights, centre, stopAtOffScreen, lanes))
        return RankWithSort(lanes.index, lanes.importance, count, lanes.leading, ranked);
    for (int32_t i = 0; i < kShortListLights; ++i)
        ranked[lanes.rank[i]] = LightImportance{lanes.index[i], lanes.importance[i]};
    return lanes.leading;
}

// The object's importance of each listed light into `ranked`, highest first, and how many
// were ranked: all of them, or with `stopAtOffScreen` (the forward case) those before the
// first light of the off-screen band. `ranked` has room for `count` and kShortListLights.
// Equal importances keep their list order; longer lists (and any NaN) go to std::sort,
// whose order for them is kept as it is.
int32_t RankLeadingLights(const int32_t* lightIndices, int32_t count, const CulledLightSet& lights,
                          const Vector3f& centre, bool stopAtOffScreen, LightImportance* ranked)
{
    if (count < 1 || count > kShortListLights)
        return RankLongList(lightIndices, count, lights, centre, stopAtOffScreen, ranked);
    return RankShortList(lightIndices, count, lights, centre, stopAtOffScreen, ranked);
}

// The SH of the record at `offset`, written in place and cleared (with the ambient term,
// given one) by whole-vector stores: a default-initialised PerObjectLighting compiles to a
// string store, slow to start for its size, and a head built aside and copied in is read
// back across stores of other widths, which the processor cannot forward.
float* StartRecord(dynamic_array<uint8_t>& records, size_t offset, const ColorRGBAf* ambient)
{
    static_assert(offsetof(PerObjectLighting, mainLight) == sizeof(float) * kSHCoefficientCount,
                  "the last store of the SH clears the main light's slot, which is written after it");
    float* const sh = reinterpret_cast<float*>(records.data() + offset + offsetof(PerObjectLighting, sh));
    const __m128 zero = _mm_setzero_ps();
    __m128 first = zero;
    if (ambient != nullptr)
        first = _mm_setr_ps(ambient->r * kAmbientToSH, ambient->g * kAmbientToSH, ambient->b * kAmbientToSH,
                            0.0f);
    // Written out: a loop of them compiles to a string store too.
    _mm_storeu_ps(sh, first);
    _mm_storeu_ps(sh + 4, zero);
    _mm_storeu_ps(sh + 8, zero);
    _mm_storeu_ps(sh + 12, zero);
    _mm_storeu_ps(sh + 16, zero);
    _mm_storeu_ps(sh + 20, zero);
    _mm_storeu_ps(sh + 24, zero);
    return sh;
}

// Writes the record's counts and fades, one field at a time, and trims the records to the
// end of its light list.
void FinishRecord(dynamic_array<uint8_t>& records, size_t offset, int32_t mainLight, int32_t pixelCount,
                  int32_t vertexCount, float pixelFade, float vertexFade)
{
    uint8_t* const at = records.data() + offset;
    std::memcpy(at + offsetof(PerObjectLighting, mainLight), &mainLight, sizeof(int32_t));
    std::memcpy(at + offsetof(PerObjectLighting, pixelLightCount), &pixelCount, sizeof(int32_t));
    std::memcpy(at + offsetof(PerObjectLighting, vertexLightCount), &vertexCount, sizeof(int32_t));
    std::memcpy(at + offsetof(PerObjectLighting, lastPixelLightFade), &pixelFade, sizeof(float));
    std::memcpy(at + offsetof(PerObjectLighting, lastVertexLightFade), &vertexFade, sizeof(float));
    records.resize_uninitialized(offset + sizeof(PerObjectLighting) +
                                 sizeof(int32_t) * static_cast<size_t>(pixelCount + vertexCount));
}

// The choice of one object's lights, before it is written.
struct LightChoice
{
    int32_t mainLight = -1;
    int32_t pixelCount = 0;
    int32_t vertexCount = 0;
    // Rank of the automatic light that filled the pixel budget, -1 for none.
    int32_t cutOff = -1;
};

// What the choice of an object's lights takes from its options: the render-mode bits that can
// make a pixel light (none without an additive pass), the bits that keep a directional light
// from being the main light, the pixel budget and whether the object is lightmapped (its
// lights are then no vertex lights).
struct ChoiceRules
{
    uint32_t pixelModes = 0;
    uint32_t offMain = 0;
    int32_t budget = 0;
    int32_t lightmapped = 0;
};

// The choice of ranks [first, end) on top of `choice`: the main light, the pixel lights
// (written to `pixel` at the pixel count) and the vertex lights (written to `vertex`, which
// has room for one past kForwardVertexLightCount); answers bit r - first set for rank r when
// its light folds into the SH. A function of its own, which keeps its state in registers:
// in the caller it would live across the SH calls.
[[gnu::noinline]] uint64_t ChooseAmongRanks(const LightImportance* ranked, int32_t first, int32_t end,
                                            const uint8_t* flagsOf, const ChoiceRules& rules, int32_t* pixel,
                                            int32_t* vertex, LightChoice& choice)
{
    int32_t mainLight = choice.mainLight;
    int32_t pixelCount = choice.pixelCount;
    int32_t vertexCount = choice.vertexCount;
    int32_t cutOff = choice.cutOff;
    const int32_t budget = rules.budget;
    const uint32_t pixelModes = rules.pixelModes;
    const uint32_t directionalOnMain = kChoiceDirectional | rules.offMain;
    const int32_t lightmapped = rules.lightmapped;
    uint64_t folds = 0;
    for (int32_t rank = first; rank < end; ++rank)
    {
        const int32_t index = ranked[rank].index;
        const uint32_t flags = flagsOf[index];
        // Only a directional light is or becomes the main light: with a main light, index 0
        // is a directional one, as the set's directional lights come first.
        if ((flags & directionalOnMain) == kChoiceDirectional)
        {
            // The main light is drawn by the base pass already.
            if (index == 0 && mainLight != -1)
                continue;
            if (mainLight == -1 && (flags & kChoiceMainCandidate) != 0)
            {
                mainLight = index;
                continue;
            }
        }
        // A pixel or a vertex light is chosen without branching (where the budget runs out is
        // rarely predictable): the light is written to both lists' next slots and only the
        // chosen list's count moves on; a later light or the vertex list's copy overwrites the
        // other slot. The conditions are ints joined by & and |, which the compiler keeps as
        // arithmetic.
        const uint32_t modes = flags & pixelModes;
        const int32_t automatic = static_cast<int32_t>(modes & kChoiceAutomatic);
        const int32_t important = static_cast<int32_t>(modes >> 1);
        const int32_t toPixel = important | (automatic & static_cast<int32_t>(pixelCount < budget));
        pixel[pixelCount] = index;
        pixelCount += toPixel;
        const int32_t fillsBudget = toPixel & automatic & static_cast<int32_t>(pixelCount == budget);
        cutOff += (rank - cutOff) & -fillsBudget;
        const int32_t unlitByVertex = toPixel | lightmapped;
        const int32_t local = static_cast<int32_t>(((flags >> 2) & 1) ^ 1);
        const int32_t toVertex =
            (unlitByVertex ^ 1) & local & static_cast<int32_t>(vertexCount < kForwardVertexLightCount);
        vertex[vertexCount] = index;
        vertexCount += toVertex;
        // Lights past the vertex slots.
        folds |= static_cast<uint64_t>((unlitByVertex | toVertex) ^ 1) << (rank - first);
    }
    choice.mainLight = mainLight;
    choice.pixelCount = pixelCount;
    choice.vertexCount = vertexCount;
    choice.cutOff = cutOff;
    return folds;
}

// What the choice by rank alone takes from the object's options: the light it skips (its
// main light, -1 for none), the slot of the last pixel light (-1 for none) and the first slot
// that folds into the SH (none when lightmapped).
struct RankChoiceRules
{
    int32_t mainLight = -1;
    int32_t lastPixelSlot = -1;
    int32_t firstFoldSlot = 0;
};

// ChooseAmongRanks for an object whose lights are all automatic spot and point lights but for
// its main light, skipped wherever it ranks: every other light is listed in rank order, the
// first `budget` as pixel lights, the next four as vertex lights, the rest folded into the SH.
// `choice.pixelCount` counts all the lights listed so far; the caller divides them.
uint64_t ChooseByRank(const LightImportance* ranked, int32_t first, int32_t end, const RankChoiceRules& rules,
                      int32_t* list, LightChoice& choice)
{
    if (rules.mainLight < 0)
    {
        // No light is skipped: rank r takes slot r, so the folds and the cut-off follow from
        // the ranks alone. The fence keeps the copy to one index at a time: vectorised, it
        // would load the ranked pairs 16 bytes at a time just after they were stored 8 bytes
        // at a time, and wait for the stores to complete rather than take their values.
        const auto lowBits = [](int32_t n) { return n >= 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1; };
        for (int32_t rank = first; rank < end; ++rank)
        {
            list[rank] = ranked[rank].index;
            std::atomic_signal_fence(std::memory_order_seq_cst);
        }
        if (rules.lastPixelSlot >= first && rules.lastPixelSlot < end)
            choice.cutOff = rules.lastPixelSlot;
        choice.pixelCount = end;
        const int32_t unfolded = std::clamp(rules.firstFoldSlot - first, 0, 64);
        return lowBits(end - first) & ~lowBits(unfolded);
    }
    int32_t listed = choice.pixelCount;
    int32_t cutOff = choice.cutOff;
    uint64_t folds = 0;
    for (int32_t rank = first; rank < end; ++rank)
    {
        const int32_t index = ranked[rank].index;
        // The base pass draws the main light.
        if (index == rules.mainLight)
        {
            choice.mainLight = index;
            continue;
        }
        list[listed] = index;
        cutOff = listed == rules.lastPixelSlot ? rank : cutOff;
        folds |= static_cast<uint64_t>(listed >= rules.firstFoldSlot) << (rank - first);
        ++listed;
    }
    choice.pixelCount = listed;
    choice.cutOff = cutOff;
    return folds;
}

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

void BuildRecord(dynamic_array<uint8_t>& records, const int32_t* lightIndices, int32_t count,
                 const CulledLightSet& lights, const VisibleNode& node,
                 const PerObjectLightingOptions& options, const LightProbes* probes);

// A short list's record has a slot for each of its eight ranks and one for each vertex light
// moving on behind a faded last pixel light.
constexpr int32_t kShortRecordSlots = kShortListLights + kForwardVertexLightCount;

// The record of an object drawn by the forward passes without light probes whose 1 to 8
// lights are all automatic spot and point lights (the caller checks), its main light (-1 for
// none) already known: each light's rank is its slot, the first `budget` are the pixel
// lights, the next four the vertex lights and the rest fold into the SH, as the choice by
// rank makes them. The lights go from the ranking's lanes straight to their slots, and the
// fades read the importances in rank order. An importance that is NaN leaves it for the
// general build.
[[gnu::noinline]] void BuildShortAutomaticRecord(dynamic_array<uint8_t>& records, const int32_t* lightIndices,
                                                 int32_t count, const CulledLightSet& lights,
                                                 const VisibleNode& node,
                                                 const PerObjectLightingOptions& options, int32_t mainLight)
{
    ShortListLanes lanes;
    if (!RankShortListLanes(lightIndices, count, lights, node.worldAABB.m_Center, true, lanes))
    {
        BuildRecord(records, lightIndices, count, lights, node, options, nullptr);
        return;
    }
    const int32_t rankedCount = lanes.leading;
    const size_t offset = records.size();
    records.resize_uninitialized(offset + sizeof(PerObjectLighting) + sizeof(int32_t) * kShortRecordSlots);
    float* const sh = StartRecord(records, offset, &options.ambient);
    int32_t* const list = reinterpret_cast<int32_t*>(records.data() + offset + sizeof(PerObjectLighting));
    // The lights past the leading ones keep their list positions, inside the slots.
    float importance[kShortListLights];
    for (int32_t i = 0; i < kShortListLights; ++i)
    {
        const int32_t slot = lanes.rank[i];
        list[slot] = lanes.index[i];
        importance[slot] = lanes.importance[i];
    }

    // A budget past the eight lights acts as eight.
    const int32_t budget =
        options.noAdditivePass ? 0 : std::clamp(options.pixelLightBudget, 0, kShortListLights);
    const int32_t pixelCount = std::min(rankedCount, budget);
    int32_t vertexCount =
        options.lightmapped ? 0 : std::min(rankedCount - pixelCount, kForwardVertexLightCount);
    if (!options.lightmapped)
        for (int32_t rank = budget + kForwardVertexLightCount; rank < rankedCount; ++rank)
            AccumulateLightIntoSH(node, *CulledAt(lights, list[rank]).light, sh, 1.0f);
    int32_t vertexFadeRank = pixelCount + vertexCount - 1;
    const float pixelFade = SortedCutOffFade(importance, budget - 1, rankedCount);
    if (pixelFade != 1.0f && !options.lightmapped)
    {
        // The last pixel light also leads the vertex lights; with the vertex slots full the
        // last one drops out (no branch: how full they are is rarely predictable).
        list[pixelCount + 3] = list[pixelCount + 2];
        list[pixelCount + 2] = list[pixelCount + 1];
        list[pixelCount + 1] = list[pixelCount];
        list[pixelCount] = list[pixelCount - 1];
        const int32_t full = static_cast<int32_t>(vertexCount == kForwardVertexLightCount);
        vertexFadeRank -= full;
        vertexCount += full ^ 1;
    }
    const float vertexFade =
        vertexCount > 0 ? SortedCutOffFade(importance, vertexFadeRank, rankedCount) : 1.0f;
    FinishRecord(records, offset, mainLight, pixelCount, vertexCount, pixelFade, vertexFade);
}
} // namespace

bool SetWideLightRanking(bool enabled)
{
    const bool was = UseWideLightRanking();
    g_WideLightRanking = static_cast<int32_t>(enabled && ProcessorHasAVX2());
    return was;
}

void RankLightsForObject(const int32_t* lightIndices, int32_t count, const CulledLightSet& lights,
                         const Vector3f& centre, LightImportance* ranked)
{
    ObjectLightScratch<LightImportance> scratch(count);
    RankLeadingLights(lightIndices, count, lights, centre, false, scratch.Data());
    std::copy(scratch.Data(), scratch.Data() + count, ranked);
}

namespace
{
// An object's record while BuildRecord fills it: its lights ranked, the light list written in
// place in the record, and the record's SH.
struct RecordDraft
{
    const CulledLightSet& lights;
    const VisibleNode& node;
    const PerObjectLightingOptions& options;
    LightImportance* ranked;
    int32_t rankedCount;
    int32_t* list;
    float* sh;
};

// The lights folded into the SH are added after each run of 64 ranks, in rank order.
void FoldIntoSH(const RecordDraft& draft, int32_t base, uint64_t folds)
{
    for (; folds != 0; folds &= folds - 1)
        AccumulateLightIntoSH(
            draft.node, *CulledAt(draft.lights, draft.ranked[base + std::countr_zero(folds)].index).light,
            draft.sh, 1.0f);
}

// The vertex-lit path's record: the leading lights as vertex lights, no SH.
void WriteVertexLitRecord(dynamic_array<uint8_t>& records, size_t offset, const RecordDraft& draft)
{
    StartRecord(records, offset, nullptr);
    const int32_t vertexCount = std::min({GetGraphicsCaps().maxLights, kMaxVertexLights, draft.rankedCount});
    for (int32_t i = 0; i < vertexCount; ++i)
        draft.list[i] = draft.ranked[i].index;
    FinishRecord(records, offset, -1, 0, vertexCount, 1.0f, 1.0f);
}

// Choosing by rank alone: every light of the set is automatic, and its one directional light,
// if any, is the main light wherever it ranks.
void ChooseByRankAlone(const RecordDraft& draft, int32_t budget, LightChoice& choice,
                       int32_t (&vertexList)[kForwardVertexLightCount])
{
    const PerObjectLightingOptions& options = draft.options;
    RankChoiceRules rules;
    rules.mainLight = draft.lights.directionalCount == 0 ? -1 : 0;
    rules.lastPixelSlot = budget - 1;
    rules.firstFoldSlot =
        options.lightmapped
            ? std::numeric_limits<int32_t>::max()
            : std::min(budget, std::numeric_limits<int32_t>::max() - kForwardVertexLightCount) +
                  kForwardVertexLightCount;
    for (int32_t base = 0; base < draft.rankedCount; base += 64)
        FoldIntoSH(draft, base,
                   ChooseByRank(draft.ranked, base, std::min(draft.rankedCount, base + 64), rules, draft.list,
                                choice));
    const int32_t listed = choice.pixelCount;
    choice.pixelCount = std::min(listed, budget);
    choice.vertexCount =
        options.lightmapped ? 0 : std::min(listed - choice.pixelCount, kForwardVertexLightCount);
    for (int32_t i = 0; i < kForwardVertexLightCount; ++i)
        vertexList[i] = i < choice.vertexCount ? draft.list[choice.pixelCount + i] : 0;
}

// Choosing light by light by their render modes; a set filled by other means than CullLights
// has its flags made here.
void ChooseByRenderModes(const RecordDraft& draft, uint32_t offMain, bool flagsMade, LightChoice& choice,
                         int32_t (&vertexList)[kForwardVertexLightCount])
{
    const PerObjectLightingOptions& options = draft.options;
    const CulledLightSet& lights = draft.lights;
    int32_t vertex[kVertexSlots] = {};
    ChoiceRules rules;
    rules.pixelModes = options.noAdditivePass ? 0u : (kChoiceAutomatic | kChoiceImportant);
    rules.offMain = offMain;
    rules.budget = options.pixelLightBudget;
    rules.lightmapped = static_cast<int32_t>(options.lightmapped);
    const uint8_t* flagsOf = lights.choiceFlags.data();
    ObjectLightScratch<uint8_t> madeFlags(flagsMade ? 0 : static_cast<int32_t>(lights.lights.size()));
    if (!flagsMade)
    {
        for (size_t i = 0; i < lights.lights.size(); ++i)
            madeFlags[static_cast<int32_t>(i)] = LightChoiceFlags(lights.lights[i]);
        flagsOf = madeFlags.Data();
    }
    // Folding after each run keeps the choice free of calls and of a branch on whether a light
    // folds (which is rarely predictable).
    for (int32_t base = 0; base < draft.rankedCount; base += 64)
        FoldIntoSH(draft, base,
                   ChooseAmongRanks(draft.ranked, base, std::min(draft.rankedCount, base + 64), flagsOf,
                                    rules, draft.list, vertex, choice));
    std::memcpy(vertexList, vertex, sizeof(vertexList));
}

struct CutOffFades
{
    float pixel;
    float vertex;
};

// The fades across the pixel and vertex cut-offs. A pixel cut-off at a directional light
// fades the rest of it into the SH; at another light that light also leads the vertex lights.
CutOffFades FadeAtCutOffs(const RecordDraft& draft, LightChoice& choice,
                          int32_t (&vertexList)[kForwardVertexLightCount])
{
    int32_t vertexFadeRank = choice.pixelCount + choice.vertexCount - 1;
    const float pixelFade = CutOffFade(draft.ranked, choice.cutOff, draft.rankedCount);
    if (pixelFade != 1.0f && !draft.options.lightmapped)
    {
        const CulledLight& cutOff = CulledAt(draft.lights, draft.ranked[choice.cutOff].index);
        if (cutOff.type == Light::kDirectional)
            AccumulateLightIntoSH(draft.node, *cutOff.light, draft.sh, 1.0f - pixelFade);
        else
        {
            // With the vertex slots full the last one drops out (no branch: how full they are
            // is rarely predictable).
            vertexList[3] = vertexList[2];
            vertexList[2] = vertexList[1];
            vertexList[1] = vertexList[0];
            vertexList[0] = draft.list[choice.pixelCount - 1];
            const int32_t full = static_cast<int32_t>(choice.vertexCount == kForwardVertexLightCount);
            vertexFadeRank -= full;
            choice.vertexCount += full ^ 1;
        }
    }
    const float vertexFade =
        choice.vertexCount > 0 ? CutOffFade(draft.ranked, vertexFadeRank, draft.rankedCount) : 1.0f;
    return CutOffFades{pixelFade, vertexFade};
}

void AddLightProbeSH(const LightProbes& probes, const VisibleNode& node, float* sh)
{
    float probeSH[kSHCoefficientCount];
    int32_t cell = -1;
    Vector4f weights;
    float t = 0.0f;
    probes.GetInterpolatedLightProbe(node.worldAABB.m_Center, node.renderer, probeSH, cell, weights, t);
    for (int32_t k = 0; k < kSHCoefficientCount; ++k)
        sh[k] += probeSH[k];
}

// BuildPerObjectLighting in general: the lights ranked into a list, then chosen by rank alone
// or light by light by their render modes.
[[gnu::noinline]] void BuildRecord(dynamic_array<uint8_t>& records, const int32_t* lightIndices,
                                   int32_t count, const CulledLightSet& lights, const VisibleNode& node,
                                   const PerObjectLightingOptions& options, const LightProbes* probes)
{
    ObjectLightScratch<LightImportance> ranked(count);
    const int32_t rankedCount = RankLeadingLights(lightIndices, count, lights, node.worldAABB.m_Center,
                                                  !options.vertexLitOnly, ranked.Data());

    // The light list is written in place, with room for the pixel lights and all the vertex
    // slots after them (they are copied whole), and trimmed to its size at the end.
    const size_t offset = records.size();
    records.resize_uninitialized(offset + sizeof(PerObjectLighting) +
                                 sizeof(int32_t) *
                                     static_cast<size_t>(rankedCount + kForwardVertexLightCount));
    int32_t* const list = reinterpret_cast<int32_t*>(records.data() + offset + sizeof(PerObjectLighting));
    if (options.vertexLitOnly)
    {
        WriteVertexLitRecord(records, offset,
                             RecordDraft{lights, node, options, ranked.Data(), rankedCount, list, nullptr});
        return;
    }

    LightChoice choice;
    if (IsMainLightCandidate(lights, node, options, probes != nullptr))
        choice.mainLight = 0;
    const RecordDraft draft{lights,
                            node,
                            options,
                            ranked.Data(),
                            rankedCount,
                            list,
                            StartRecord(records, offset, &options.ambient)};
    int32_t vertexList[kForwardVertexLightCount] = {};
    const uint32_t offMain = options.lightmapped ? kChoiceRealtimeOnly : 0u;
    const int32_t budget = options.noAdditivePass ? 0 : std::max(options.pixelLightBudget, 0);
    // Choosing by rank alone needs the set's one directional light, if any, to be the main
    // light wherever it ranks: the object's main light already, or one that becomes it.
    const bool flagsMade = lights.choiceFlags.size() == lights.lights.size();
    const uint32_t firstFlags = lights.choiceFlags.empty() ? 0u : lights.choiceFlags[0];
    if (flagsMade && lights.automaticLocalLights &&
        (lights.directionalCount == 0 ||
         ((choice.mainLight == 0 || (firstFlags & kChoiceMainCandidate) != 0) &&
          (firstFlags & offMain) == 0)))
        ChooseByRankAlone(draft, budget, choice, vertexList);
    else
        ChooseByRenderModes(draft, offMain, flagsMade, choice, vertexList);

    const CutOffFades fades = FadeAtCutOffs(draft, choice, vertexList);
    if (probes != nullptr)
        AddLightProbeSH(*probes, node, draft.sh);
    std::memcpy(list + choice.pixelCount, vertexList, sizeof(vertexList));
    FinishRecord(records, offset, choice.mainLight, choice.pixelCount, choice.vertexCount, fades.pixel,
                 fades.vertex);
}

} // namespace

void BuildPerObjectLighting(dynamic_array<uint8_t>& records, const int32_t* lightIndices, int32_t count,
                            const CulledLightSet& lights, const VisibleNode& node,
                            const PerObjectLightingOptions& options)
{
    const LightProbes* probes = LightProbesForRenderer(*node.renderer);
    // The common case: a short list of automatic spot and point lights, chosen by rank alone.
    if (probes == nullptr && !options.vertexLitOnly && count >= 1 && count <= kShortListLights &&
        lights.automaticLocalLights && lights.choiceFlags.size() == lights.lights.size())
    {
        bool anyDirectional = false;
        for (int32_t i = 0; i < count && lights.directionalCount != 0; ++i)
            anyDirectional |= lightIndices[i] < lights.directionalCount;
        if (!anyDirectional)
            return BuildShortAutomaticRecord(records, lightIndices, count, lights, node, options,
                                             IsMainLightCandidate(lights, node, options, false) ? 0 : -1);
    }
    return BuildRecord(records, lightIndices, count, lights, node, options, probes);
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

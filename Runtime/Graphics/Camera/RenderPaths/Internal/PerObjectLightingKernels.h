#pragma once

// The instruction-set kernels of the per-object light ranking (PerObjectLighting.cpp keeps
// the rules and chooses among them): the counting and the four-lane short-list ranking
// (PerObjectLightingSSE2.cpp, every x86-64 processor) and the eight-lane one
// (PerObjectLightingAVX2.cpp, compiled for AVX2 function by function; called only where
// ProcessorHasAVX2). Every kernel gives the same ranks and importances, bit for bit. Pure
// functions of their arguments; main thread, as the ranking is.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Graphics/Camera/RenderPaths/PerObjectLighting.h"

struct CulledLightSet;

// Lists of up to this many lights are ranked in fixed-size steps, by counting.
constexpr int32_t kShortListLights = 8;
// Sets of up to this many lights are ranked from their RankingQuads: every light's
// importance at once, four lanes at a time.
constexpr size_t kQuadRankedLights = 16;

// One short list's lights in lanes, as the ranking leaves them: the list padded to eight
// with its last light, each one's index and importance in list order and its rank (the
// lights from `leading` on keep their list positions); and how many lights lead before the
// off-screen band. Written by whole-vector stores and read one value at a time.
struct alignas(16) ShortListLanes
{
    int32_t index[kShortListLights];
    float importance[kShortListLights];
    int32_t rank[kShortListLights];
    int32_t leading;
};

struct LightRankingKernels
{
    // Ranks the first `leading` (2 to 8) of eight listed lights into `ranked` (room for
    // eight), highest first: a light's rank is the number of lights before it, those more
    // important and those as important earlier in the list, so equal importances keep their
    // list order and -0 equals +0. `listed` is 16-byte aligned, none of the first `leading`
    // importances NaN; the lights from `leading` on keep their list positions.
    void (*rankByCounting)(const LightImportance* listed, int32_t leading, LightImportance* ranked);
    // The short-list ranking of 1 to 8 lights into lanes: the list padded to eight with its
    // last light, the importances as the one-light ranking computes them and ranked by
    // counting. False, with the pairs and the leading count made but no ranks, when an
    // importance is NaN: std::sort ranks those.
    bool (*rankShortListNarrow)(const int32_t* lightIndices, int32_t count, const CulledLightSet& lights,
                                const Vector3f& centre, bool stopAtOffScreen, ShortListLanes& lanes);
    // As rankShortListNarrow, eight lanes at a time, for a set of 1 to kQuadRankedLights
    // lights whose ranking quads are made. AVX2 only.
    bool (*rankShortListWide)(const int32_t* lightIndices, int32_t count, const CulledLightSet& lights,
                              const Vector3f& centre, bool stopAtOffScreen, ShortListLanes& lanes);
};

// The kernels of each file, gathered into the table by PerObjectLighting.cpp.
void RankByCountingSSE2(const LightImportance* listed, int32_t leading, LightImportance* ranked);
bool RankShortListSSE2(const int32_t* lightIndices, int32_t count, const CulledLightSet& lights,
                       const Vector3f& centre, bool stopAtOffScreen, ShortListLanes& lanes);
bool RankShortListAVX2(const int32_t* lightIndices, int32_t count, const CulledLightSet& lights,
                       const Vector3f& centre, bool stopAtOffScreen, ShortListLanes& lanes);

extern const LightRankingKernels kLightRankingKernels;

#pragma once

// The vertex-lit path: every pass of an object gets the object's fixed-function vertex lights
// and, when it is lightmapped, its lightmap; there are no additive per-pixel passes and no
// shadows. It gathers one entry per suitable pass, sorts the entries and draws them through
// the draw batcher, setting a pass up only when the state changes. Its lists keep their
// storage in the render loop, so a steady scene allocates nothing. Main thread.

#include <cstdint>
#include <span>

#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Graphics/Camera/RenderPaths/RenderLoop.h"

struct CulledLightSet;
class MaterialPropertyBlock;

// One pass of one object: bits 0-7 the pass index, bit 16 on the object's first entry, bit 17
// on every entry of an object with two or more suitable passes.
struct VertexLitPassEntry
{
    uint32_t objectIndex = 0;
    uint32_t passWord = 0;
};

constexpr uint32_t kVertexLitFirstPass = 1u << 16;
constexpr uint32_t kVertexLitMultiPass = 1u << 17;

// Whether a pass draws an object in the vertex-lit path: never when it needs an option the
// soft-vegetation mask lacks or its light mode is a forward or later one; "ALWAYS" passes
// always; "VERTEX" for objects without a lightmap; "VERTEXLM" for lightmapped objects while
// RGBM lightmaps are off and "VERTEXLMRGBM" while they are on.
bool IsVertexLitPassSuitable(uint32_t softVegetationMask, uint32_t requiredOptions, int32_t lightMode,
                             bool lightmapped, bool rgbmLightmaps);

// An entry with its sort keys gathered once.
struct VertexLitSortItem
{
    int16_t layer;
    int16_t order;
    int16_t queue;
    bool notFirst;
    uint16_t lightmapIndex;
    int32_t staticBatchKey;
    uint16_t materialIndex;
    int32_t materialID;
    uint8_t passIndex;
    float distance;
    VertexLitPassEntry entry;
};

// Sorts the entries for drawing. Both lists go by sorting layer, sorting order and queue;
// opaque entries then put first passes first, then lightmap, static batch (ascending),
// material slot (between two unbatched objects only), material and pass, nearest first last;
// transparent entries go farthest first before those batching keys. The object index breaks
// the last tie. `items` keeps its storage between sorts.
void SortVertexLitPasses(std::span<VertexLitPassEntry> entries, const RenderObjectDataList& objects,
                         bool opaque, dynamic_array<VertexLitSortItem>& items);

// What the path remembers of its previous draw, so that an equal one joins the open batch.
struct VertexLitBatchState
{
    uint8_t rendererType = 0;
    int32_t transformType = 0;
    float inverseScale = 1.0f;
    float lodFade = 0.0f;
    // Instance IDs; -1 before the first draw, which never equals a real draw.
    int32_t material = -1;
    int32_t shader = -1;
    int32_t subShaderIndex = -1;
    int32_t passIndex = 0;
    // The object's vertex-light list: its count, then that many culled-light indices; null
    // never compares equal.
    const int32_t* vertexLights = nullptr;
    uint16_t lightmapIndex = 0xFF;
    // (1, 1, 0, 0) for a statically batched renderer, else the renderer's own.
    Vector4f lightmapTilingOffset{1.0f, 1.0f, 0.0f, 0.0f};
    uint32_t customPropertiesHash = 0;
    const MaterialPropertyBlock* customProperties = nullptr;
};

// Equal states draw alike: the same pass of the same material, shader and sub-shader, the
// same lightmap with bit-equal tiling, equal property overrides, inverse scales within
// 0.000001, LOD fades within 0.0625 and vertex-light lists of equal entries.
bool operator==(const VertexLitBatchState& a, const VertexLitBatchState& b);

VertexLitLoopStorage* CreateVertexLitLoopStorage();
// Null is ignored.
void DestroyVertexLitLoopStorage(VertexLitLoopStorage* storage);

// Draws one of the loop's lists with the vertex-lit path: the camera's target is cleared
// first when `clear` is set, sRGB writing is on in a linear project unless the target
// texture reads linearly, and the render manager's renderables of the loop's queue range run
// between the queues unless the loop skips them.
void DoVertexLitRenderLoop(RenderLoop& loop, const RenderObjectDataList& objects, bool opaque,
                           const CulledLightSet& lights, bool linear, bool clear);

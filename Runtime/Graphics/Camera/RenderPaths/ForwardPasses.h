#pragma once

// The forward path's pass choice and draw order. Every object contributes one entry per
// suitable pass of its sub-shader; the entries, not the records, are sorted, each beside its
// sort keys gathered once, so no comparison reads a record. Main thread.

#include <cstdint>
#include <span>

#include "Runtime/Graphics/Camera/RenderPaths/RenderLoop.h"

// One pass of one object: bits 0-7 the pass index, 8-15 its light mode, bit 24 on the
// object's first entry, bit 25 on every entry of an object with two or more passes.
struct ForwardPassEntry
{
    uint32_t objectIndex = 0;
    uint32_t passWord = 0;
};

constexpr uint32_t kForwardFirstPass = 1u << 24;
constexpr uint32_t kForwardMultiPass = 1u << 25;
// The pass option a "SOFTVEGETATION" requirement sets.
constexpr uint32_t kPassOptionSoftVegetation = 1u;

inline uint32_t MakeForwardPassWord(int32_t passIndex, int32_t lightMode, bool first, bool multiPass)
{
    return (static_cast<uint32_t>(passIndex) & 0xFF) | ((static_cast<uint32_t>(lightMode) & 0xFF) << 8) |
           (first ? kForwardFirstPass : 0) | (multiPass ? kForwardMultiPass : 0);
}
inline int32_t GetForwardPassIndex(uint32_t word)
{
    return static_cast<int32_t>(word & 0xFF);
}
inline int32_t GetForwardLightMode(uint32_t word)
{
    return static_cast<int32_t>((word >> 8) & 0xFF);
}

// Whether a pass draws an object in the forward path. A pass needing an option the mask
// lacks never draws. With the vertex-lit fallback only the vertex-lit light modes qualify, by
// the object's lightmap and the RGBM choice; otherwise the base and always passes, and the
// additive passes of objects that have additive lights.
bool IsForwardPassSuitable(uint32_t softVegetationMask, uint32_t requiredOptions, int32_t lightMode,
                           bool lightmapped, bool rgbmLightmaps, bool vertexLitFallback,
                           bool hasAdditiveLights);

// Sorts the entries for drawing: by sorting layer, sorting order and queue, then opaque
// objects by batching keys (nearest first last), transparent objects farthest first. The
// object index is the last key, so the order is total.
void SortForwardPasses(std::span<ForwardPassEntry> entries, const RenderObjectDataList& objects, bool opaque);

// One entry with its sort keys packed into words (ForwardPasses.cpp tells how).
struct ForwardSortItem
{
    uint64_t layers;
    uint64_t batch;
    uint64_t ids;
    float distance;
    ForwardPassEntry entry;
};

// The same, the packed keys in `items`, whose storage the caller keeps between sorts.
void SortForwardPasses(std::span<ForwardPassEntry> entries, const RenderObjectDataList& objects, bool opaque,
                       dynamic_array<ForwardSortItem>& items);

// One transparent entry with what grouping compares: its draw state and its box on screen.
struct ForwardGroupItem
{
    uint64_t layers;
    const Material* material;
    const Shader* shader;
    uint32_t properties;
    uint32_t passWord;
    int32_t rendererType;
    int32_t transformType;
    // Normalised device x and y; the whole plane when the box reaches behind the camera.
    float minX, minY, maxX, maxY;
    ForwardPassEntry entry;
};

// Transparent entries draw farthest first, but two whose boxes on screen do not meet may
// change places without changing a pixel. Each entry draws next to the following entries of
// its sorting layer, order and queue that share its draw state (material, shader, pass,
// renderer type, transform type and property overrides) when such an entry's box meets none
// of those it would pass: their draws then join one batch. Each entry looks a bounded number
// of entries ahead. `items` is storage the caller keeps between frames.
void GroupTransparentPasses(std::span<ForwardPassEntry> entries, const RenderObjectDataList& objects,
                            const Matrix4x4f& worldToClip, dynamic_array<ForwardGroupItem>& items);

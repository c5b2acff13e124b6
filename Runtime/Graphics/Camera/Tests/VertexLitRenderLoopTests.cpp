// The vertex-lit path's pass choice, draw orders and batch state.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Runtime/Graphics/Camera/RenderPaths/ForwardPasses.h"
#include "Runtime/Graphics/Camera/RenderPaths/VertexLitRenderLoop.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderPass.h"

namespace
{
// A pass needs its required option in the mask before its light mode counts: the first two rows
// differ only there. Always then suits any lightmap state listed, Vertex needs no lightmap,
// VertexLM a lightmap without RGBM, and VertexLMRGBM a lightmap with it. Light modes of other
// paths are refused.
TEST(VertexLitPassesTest, PassesSuitByLightModeLightmapAndRGBM)
{
    const struct
    {
        uint32_t mask, options;
        int32_t lightMode;
        bool lightmapped, rgbm, suitable;
    } cases[] = {
        {0, kPassOptionSoftVegetation, ShaderKit::kLightModeAlways, false, false, false},
        {kPassOptionSoftVegetation, kPassOptionSoftVegetation, ShaderKit::kLightModeAlways, false, false,
         true},
        {0, 0, ShaderKit::kLightModeAlways, true, true, true},
        {0, 0, ShaderKit::kLightModeVertex, false, false, true},
        {0, 0, ShaderKit::kLightModeVertex, true, false, false},
        {0, 0, ShaderKit::kLightModeVertexLM, true, false, true},
        {0, 0, ShaderKit::kLightModeVertexLM, true, true, false},
        {0, 0, ShaderKit::kLightModeVertexLM, false, false, false},
        {0, 0, ShaderKit::kLightModeVertexLMRGBM, true, true, true},
        {0, 0, ShaderKit::kLightModeVertexLMRGBM, true, false, false},
        {0, 0, ShaderKit::kLightModeForwardBase, false, false, false},
        {0, 0, ShaderKit::kLightModeShadowCaster, false, false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsVertexLitPassSuitable(c.mask, c.options, c.lightMode, c.lightmapped, c.rgbm), c.suitable)
            << ShaderKit::GetLightModeName(c.lightMode) << " lightmapped " << c.lightmapped << " rgbm "
            << c.rgbm;
}

// Fields not set here keep their defaults, and the sorting tests lean on those: no lightmap, no
// static batch, material slot 0. The layer is stored as 16 unsigned bits.
RenderObjectData Record(int16_t queue, float sortDistance, int16_t layer = 0)
{
    RenderObjectData record;
    record.queue = queue;
    record.sortDistance = sortDistance;
    record.sortingKey = static_cast<uint16_t>(layer);
    return record;
}

// The pass index shares one word with the first-pass flag, which lies above the low eight bits
// that Sorted reads back.
VertexLitPassEntry Entry(uint32_t object, uint32_t pass, bool first)
{
    return {object, pass | (first ? kVertexLitFirstPass : 0u)};
}

// Each entry as object index x 10 + pass index.
std::vector<uint32_t> Sorted(const RenderObjectDataList& objects, std::vector<VertexLitPassEntry> entries,
                             bool opaque)
{
    dynamic_array<VertexLitSortItem> items(kMemTempAlloc);
    // The entries were taken by value, so the sort reorders a copy and the caller's list keeps its
    // order.
    SortVertexLitPasses(entries, objects, opaque, items);
    std::vector<uint32_t> order;
    // Object 4 with pass 0 gives 40 and object 0 with pass 1 gives 1. The code stays unambiguous
    // while pass indices are below 10.
    for (const VertexLitPassEntry& entry : entries)
        order.push_back(entry.objectIndex * 10 + (entry.passWord & 0xFF));
    return order;
}

// Opaque: layer and queue, first passes first, then the lightmap, static batches ascending,
// the material slot only between two unbatched objects, the pass, and nearest first.
TEST(VertexLitPassesTest, OpaqueEntriesGoFirstPassesThenBatchKeysThenNearestFirst)
{
    RenderObjectDataList objects(kMemTempAlloc);
    // Sort distances are negative and grow towards the camera, so -1 is nearer than -9.
    objects.push_back(Record(2000, -9.0f));
    objects.push_back(Record(2000, -1.0f));
    objects.push_back(Record(2000, -4.0f));
    objects.back().lightmapIndex = 3;
    objects.push_back(Record(2000, -4.0f));
    objects.back().staticBatchKey = 7;
    objects.push_back(Record(2000, -4.0f));
    objects.back().staticBatchKey = -2;
    // Slot 5 would put this object behind those with slots 0 and 1 if slots were compared here. It
    // belongs to a static batch, so key -2 decides and it goes ahead of them.
    objects.back().materialIndex = 5;
    objects.push_back(Record(2000, -4.0f));
    objects.back().materialIndex = 1;
    // Queue 1000 is below 2000, yet this object is expected last, because layer 1 is compared
    // before the queue.
    objects.push_back(Record(1000, -50.0f, 1));
    std::vector<VertexLitPassEntry> entries;
    for (uint32_t i = 0; i < objects.size(); ++i)
        entries.push_back(Entry(i, 0, true));
    // The first-pass flag ranks below layer and queue: these second passes follow the first passes
    // of layer 0 but still precede object 6 in layer 1.
    entries.push_back(Entry(0, 1, false));
    entries.push_back(Entry(1, 1, false));
    // Lightmap 3 before none (255); batch -2, then unbatched slot 0 (nearest first: 1, 0), slot
    // 1, then batch 7; the second passes after every first pass; the higher layer last.
    EXPECT_EQ(Sorted(objects, entries, true), (std::vector<uint32_t>{20, 40, 10, 0, 50, 30, 11, 1, 60}));
}

// Transparent: farthest first before the first-pass bit and the batching keys.
TEST(VertexLitPassesTest, TransparentEntriesGoFarthestFirstThenFirstPasses)
{
    RenderObjectDataList objects(kMemTempAlloc);
    objects.push_back(Record(3000, -1.0f));
    objects.push_back(Record(3000, -9.0f));
    // The nearest distance would put this object late, but queue 2999 comes before 3000, so it
    // leads the result.
    objects.push_back(Record(2999, -1.0f));
    objects.push_back(Record(3000, -9.0f));
    // Object 3 ties with object 1 in queue, distance and first pass, so its lightmap 0 against the
    // default 255 places 30 before 10.
    objects.back().lightmapIndex = 0;
    std::vector<VertexLitPassEntry> entries{Entry(0, 0, true), Entry(0, 1, false), Entry(1, 1, false),
                                            Entry(1, 0, true), Entry(2, 0, true),  Entry(3, 0, true)};
    // Entry 11 is a second pass and still precedes 0, a first pass, because its object is farther
    // away.
    EXPECT_EQ(Sorted(objects, entries, false), (std::vector<uint32_t>{20, 30, 10, 11, 0, 1}));
}

TEST(VertexLitBatchStateTest, StatesDrawAlikeOnlyWhenEveryPartMatches)
{
    // The first element gives the number of lights that follow: {2, 4, 7} holds lights 4 and 7,
    // and {1, 4} holds light 4 alone. The second array repeats the values at another address, to
    // show that contents are compared and not pointers.
    const int32_t lights[] = {2, 4, 7};
    const int32_t sameLights[] = {2, 4, 7};
    const int32_t otherLights[] = {2, 4, 8};
    const int32_t fewerLights[] = {1, 4};
    VertexLitBatchState base;
    base.material = 10;
    base.shader = 11;
    base.subShaderIndex = 0;
    base.vertexLights = lights;
    base.lodFade = 0.5f;
    // Each row changes one part of the base state. Scale and fade have tolerances: a fade of 0.55
    // against 0.5 differs by 0.05 and passes, while 0.6 differs by 0.1 and does not. The tiling
    // offset has none, and even -0.0 against 0.0 counts as different, which an ordinary float
    // comparison would call equal.
    const struct
    {
        const char* name;
        // A std::function lets lambdas that capture the light arrays and lambdas that capture
        // nothing share one table.
        std::function<void(VertexLitBatchState&)> change;
        bool equal;
    } cases[] = {
        {"copy", [](VertexLitBatchState&) {}, true},
        {"an equal light list elsewhere", [&](VertexLitBatchState& s) { s.vertexLights = sameLights; }, true},
        {"another light", [&](VertexLitBatchState& s) { s.vertexLights = otherLights; }, false},
        {"fewer lights", [&](VertexLitBatchState& s) { s.vertexLights = fewerLights; }, false},
        {"no light list", [](VertexLitBatchState& s) { s.vertexLights = nullptr; }, false},
        {"another pass", [](VertexLitBatchState& s) { s.passIndex = 1; }, false},
        {"another lightmap", [](VertexLitBatchState& s) { s.lightmapIndex = 0; }, false},
        {"a negative zero tiling offset", [](VertexLitBatchState& s) { s.lightmapTilingOffset.z = -0.0f; },
         false},
        {"scale within 0.000001", [](VertexLitBatchState& s) { s.inverseScale = 1.0000005f; }, true},
        {"scale beyond", [](VertexLitBatchState& s) { s.inverseScale = 1.00001f; }, false},
        {"fade within 0.0625", [](VertexLitBatchState& s) { s.lodFade = 0.55f; }, true},
        {"fade beyond", [](VertexLitBatchState& s) { s.lodFade = 0.6f; }, false},
        {"another property hash", [](VertexLitBatchState& s) { s.customPropertiesHash = 3; }, false},
    };
    for (const auto& c : cases)
    {
        // A fresh copy for each row keeps one change from carrying over into the next.
        VertexLitBatchState changed = base;
        c.change(changed);
        EXPECT_EQ(changed == base, c.equal) << c.name;
    }
    // The state before the first draw equals nothing.
    EXPECT_FALSE(VertexLitBatchState{} == base);
}
} // namespace

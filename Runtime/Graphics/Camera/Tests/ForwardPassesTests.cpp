#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Graphics/Camera/ForwardPasses.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderPass.h"

namespace
{
TEST(ForwardPassesTest, PassesSuitForTheObjectAndTheFallback)
{
    const struct
    {
        uint32_t mask, options;
        int32_t lightMode;
        bool lightmapped, rgbm, fallback, additive, suitable;
    } cases[] = {
        // Soft vegetation required while off: never; while on: as any pass.
        {0, kPassOptionSoftVegetation, ShaderKit::kLightModeForwardBase, false, false, false, false, false},
        {kPassOptionSoftVegetation, kPassOptionSoftVegetation, ShaderKit::kLightModeForwardBase, false, false,
         false, false, true},
        // Forward: base and always always, additive only with additive lights.
        {0, 0, ShaderKit::kLightModeAlways, false, false, false, false, true},
        {0, 0, ShaderKit::kLightModeForwardAdd, false, false, false, false, false},
        {0, 0, ShaderKit::kLightModeForwardAdd, false, false, false, true, true},
        {0, 0, ShaderKit::kLightModeVertex, false, false, false, false, false},
        {0, 0, ShaderKit::kLightModePrepassBase, false, false, false, false, false},
        // Vertex-lit fallback: by lightmap and RGBM choice.
        {0, 0, ShaderKit::kLightModeAlways, true, false, true, false, true},
        {0, 0, ShaderKit::kLightModeVertex, false, false, true, false, true},
        {0, 0, ShaderKit::kLightModeVertex, true, false, true, false, false},
        {0, 0, ShaderKit::kLightModeVertexLM, true, false, true, false, true},
        {0, 0, ShaderKit::kLightModeVertexLM, true, true, true, false, false},
        {0, 0, ShaderKit::kLightModeVertexLMRGBM, true, true, true, false, true},
        {0, 0, ShaderKit::kLightModeVertexLMRGBM, false, true, true, false, false},
        {0, 0, ShaderKit::kLightModeForwardBase, false, false, true, true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsForwardPassSuitable(c.mask, c.options, c.lightMode, c.lightmapped, c.rgbm, c.fallback,
                                        c.additive),
                  c.suitable)
            << ShaderKit::GetLightModeName(c.lightMode) << " fallback " << c.fallback << " lightmapped "
            << c.lightmapped;
}

RenderObjectData Record(int16_t queue, float sortDistance, int16_t layer = 0, int16_t order = 0)
{
    RenderObjectData record;
    record.queue = queue;
    record.sortDistance = sortDistance;
    record.sortingKey =
        static_cast<uint16_t>(layer) | (static_cast<uint32_t>(static_cast<uint16_t>(order)) << 16);
    return record;
}

std::vector<uint32_t> SortedObjects(const RenderObjectDataList& objects,
                                    std::vector<ForwardPassEntry> entries, bool opaque)
{
    SortForwardPasses(entries, objects, opaque);
    std::vector<uint32_t> order;
    for (const ForwardPassEntry& entry : entries)
        order.push_back(entry.objectIndex * 10 + static_cast<uint32_t>(GetForwardPassIndex(entry.passWord)));
    return order;
}

std::vector<ForwardPassEntry> OnePassEach(size_t count)
{
    std::vector<ForwardPassEntry> entries;
    for (uint32_t i = 0; i < count; ++i)
        entries.push_back({i, MakeForwardPassWord(0, ShaderKit::kLightModeForwardBase, true, false)});
    return entries;
}

TEST(ForwardPassesTest, TransparentObjectsDrawFarthestFirstAfterLayerOrderAndQueue)
{
    RenderObjectDataList objects(kMemTempAlloc);
    // Larger sort distances are nearer.
    objects.push_back(Record(3000, -1.0f));
    objects.push_back(Record(3000, -9.0f));
    objects.push_back(Record(3000, -4.0f));
    objects.push_back(Record(2999, -1.0f));
    objects.push_back(Record(3000, -100.0f, 1));
    objects.push_back(Record(3000, -100.0f, 0, -1));
    objects.push_back(Record(3000, -100.0f, -1));
    EXPECT_EQ(SortedObjects(objects, OnePassEach(objects.size()), false),
              (std::vector<uint32_t>{60, 50, 30, 10, 20, 0, 40}));
}

TEST(ForwardPassesTest, OpaqueObjectsDrawFirstPassesThenBatchKeysThenNearestFirst)
{
    RenderObjectDataList objects(kMemTempAlloc);
    objects.push_back(Record(2000, -9.0f));
    objects.push_back(Record(2000, -1.0f));
    objects.push_back(Record(2000, -4.0f));
    objects.back().lightmapIndex = 3;
    objects.push_back(Record(2000, -4.0f));
    objects.back().staticBatchKey = 7;
    // Two passes of object 0 and 1: the second passes come after every first pass.
    std::vector<ForwardPassEntry> entries = OnePassEach(objects.size());
    for (ForwardPassEntry& entry : entries)
        entry.passWord |= kForwardMultiPass;
    entries.push_back({0, MakeForwardPassWord(1, ShaderKit::kLightModeForwardAdd, false, true)});
    entries.push_back({1, MakeForwardPassWord(1, ShaderKit::kLightModeForwardAdd, false, true)});
    // First passes: the lightmap index ascends (3 before none, 255), the static batch key
    // descends (7 first), equal keys draw nearest first; then the second passes, nearest first.
    EXPECT_EQ(SortedObjects(objects, entries, true), (std::vector<uint32_t>{20, 30, 10, 0, 11, 1}));
}
} // namespace

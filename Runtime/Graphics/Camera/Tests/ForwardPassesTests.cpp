/*
 * Checks three steps of the forward path: which shader passes suit an object, the order the chosen
 * passes are sorted into, and the regrouping of sorted transparent passes by material. The sort
 * tests build records and pass entries that refer to them by index, sort a copy, and compare the
 * result as compact labels. Some orders are written out by hand to pin single keys; the random
 * test instead compares against a plain comparator that spells out the whole key sequence. The
 * grouping test skips the sort and supplies entries that are already in draw order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "Runtime/Graphics/Camera/RenderPaths/ForwardPasses.h"
#include "Runtime/Graphics/Camera/Testing/StillRenderer.h"
#include "Runtime/Graphics/Camera/VisibleNode.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderPass.h"

namespace
{
TEST(ForwardPassesTest, PassesSuitForTheObjectAndTheFallback)
{
    const struct
    {
        // The first two rows show the roles: options holds what the pass requires, and mask holds
        // what is switched on. A required bit missing from mask rules the pass out whatever its
        // light mode.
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
    // The layer fills the low 16 bits and the order the high 16. Going through uint16_t keeps a
    // negative layer in its own half: layer -1 with order 0 gives 0x0000FFFF, while a direct
    // widening would set the upper bits too and overwrite the order. ReferenceBefore casts each
    // half back to int16_t to recover the sign.
    record.sortingKey =
        static_cast<uint16_t>(layer) | (static_cast<uint32_t>(static_cast<uint16_t>(order)) << 16);
    return record;
}

// Each entry as object index x 10 + pass index.
std::vector<uint32_t> Labels(const std::vector<ForwardPassEntry>& entries)
{
    std::vector<uint32_t> order;
    // Object 2 with pass 1 becomes 21. Labels stay unique only while pass indices are below ten;
    // these tests go no higher than 2.
    for (const ForwardPassEntry& entry : entries)
        order.push_back(entry.objectIndex * 10 + static_cast<uint32_t>(GetForwardPassIndex(entry.passWord)));
    return order;
}

// Takes the entries by value, so the caller's list keeps its order and can be sorted again with
// the other opaque setting.
std::vector<uint32_t> SortedObjects(const RenderObjectDataList& objects,
                                    std::vector<ForwardPassEntry> entries, bool opaque)
{
    SortForwardPasses(entries, objects, opaque);
    return Labels(entries);
}

// Gives each object a single entry with pass index 0, marked as a first pass and not as one of
// several.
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
    // Object 6 leads with layer -1, then 5 with order -1, then 3 with queue 2999. Objects 1, 2 and
    // 0 share all three keys and follow by distance: -9, -4, -1. Object 4 comes last for its layer
    // 1, although at -100 it is among the farthest.
    EXPECT_EQ(SortedObjects(objects, OnePassEach(objects.size()), false),
              (std::vector<uint32_t>{60, 50, 30, 10, 20, 0, 40}));
}

TEST(ForwardPassesTest, NaNDistancesCountAsTheFarthest)
{
    // Enough entries that the sort does more than an insertion pass: a comparison that is not a
    // strict order could then read outside the list.
    RenderObjectDataList objects(kMemTempAlloc);
    // Indices 0, 3, 6 and so on up to 39 get a NaN, which makes 14 of the 40 records; the band
    // checked below has that width. The others get distinct distances from -1 to -38.
    for (int i = 0; i < 40; ++i)
        objects.push_back(Record(2000, i % 3 == 0 ? std::numeric_limits<float>::quiet_NaN() : -float(i)));
    for (const bool opaque : {true, false})
    {
        SCOPED_TRACE(opaque ? "opaque" : "transparent");
        const std::vector<uint32_t> order = SortedObjects(objects, OnePassEach(objects.size()), opaque);
        ASSERT_EQ(order.size(), objects.size());
        // Opaque draws nearest first, so the NaN ones come last; transparent draws them first.
        for (size_t i = 0; i < order.size(); ++i)
        {
            const bool isNaN = (order[i] / 10) % 3 == 0;
            const bool inNaNBand = opaque ? i >= order.size() - 14 : i < 14;
            EXPECT_EQ(isNaN, inNaNBand) << "at " << i;
        }
    }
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
    // OnePassEach leaves this flag clear, but objects 0 and 1 get a second entry below. Objects 2
    // and 3 are flagged as well, so all the first passes agree on it and the flag cannot separate
    // them.
    for (ForwardPassEntry& entry : entries)
        entry.passWord |= kForwardMultiPass;
    // In the expected order, label 1 is object 0 with pass 1. It follows label 11 because object 1
    // is nearer, at -1 against -9.
    entries.push_back({0, MakeForwardPassWord(1, ShaderKit::kLightModeForwardAdd, false, true)});
    entries.push_back({1, MakeForwardPassWord(1, ShaderKit::kLightModeForwardAdd, false, true)});
    // First passes: the lightmap index ascends (3 before none, 255), the static batch key
    // descends (7 first), equal keys draw nearest first; then the second passes, nearest first.
    EXPECT_EQ(SortedObjects(objects, entries, true), (std::vector<uint32_t>{20, 30, 10, 0, 11, 1}));
}
// The draw order written out key by key, read through the records: the sort must give exactly
// this order.
bool ReferenceBefore(const ForwardPassEntry& a, const ForwardPassEntry& b,
                     const RenderObjectDataList& objects, bool opaque)
{
    const RenderObjectData& x = objects[a.objectIndex];
    const RenderObjectData& y = objects[b.objectIndex];
    // A missing shader or material counts as id 0, so it sorts after the negative ids and before
    // the positive ones.
    const auto id = [](const Object* object) { return object != nullptr ? object->GetInstanceID() : 0; };
    const auto layer = [](const RenderObjectData& r) { return static_cast<int16_t>(r.sortingKey & 0xFFFF); };
    const auto order = [](const RenderObjectData& r) { return static_cast<int16_t>(r.sortingKey >> 16); };
    const bool firstA = (a.passWord & kForwardFirstPass) != 0;
    const bool firstB = (b.passWord & kForwardFirstPass) != 0;
    if (layer(x) != layer(y))
        return layer(x) < layer(y);
    if (order(x) != order(y))
        return order(x) < order(y);
    if (x.queue != y.queue)
        return x.queue < y.queue;
    // Two less-than tests let -0.0 and 0.0 tie and fall through to the next key. A NaN would tie
    // with every distance here, and the order would no longer be transitive, which std::sort
    // requires. The random distances therefore contain none, and NaN has its own test above.
    if (!opaque && (x.sortDistance < y.sortDistance || y.sortDistance < x.sortDistance))
        return x.sortDistance < y.sortDistance;
    // For transparent entries this is reached only at equal distance, as with two passes of one
    // object.
    if (firstA != firstB)
        return firstA;
    if (x.lightmapIndex != y.lightmapIndex)
        return x.lightmapIndex < y.lightmapIndex;
    // Descending order puts positive keys first, then 0, then negative ones.
    if (x.staticBatchKey != y.staticBatchKey)
        return x.staticBatchKey > y.staticBatchKey;
    // Both keys are equal at this point, so testing x alone covers y. The material index counts
    // only without a static batch key, and it is compared unsigned: 32767 comes before -32768 (as
    // 32768), and -1 (as 65535) comes last.
    if (x.staticBatchKey == 0 && x.materialIndex != y.materialIndex)
        return static_cast<uint16_t>(x.materialIndex) < static_cast<uint16_t>(y.materialIndex);
    if (id(x.shader) != id(y.shader))
        return id(x.shader) < id(y.shader);
    if (id(x.material) != id(y.material))
        return id(x.material) < id(y.material);
    if (GetForwardPassIndex(a.passWord) != GetForwardPassIndex(b.passWord))
        return GetForwardPassIndex(a.passWord) < GetForwardPassIndex(b.passWord);
    if (opaque && (x.sortDistance < y.sortDistance || y.sortDistance < x.sortDistance))
        return x.sortDistance > y.sortDistance;
    // Entries of one object already differ in pass index, so no two distinct entries tie after
    // this key. That leaves a single correct order, and the test can compare lists exactly even
    // though std::sort is not stable.
    return a.objectIndex < b.objectIndex;
}

TEST(ForwardPassesTest, SortMatchesTheKeyByKeyOrderOnRandomInputs)
{
    // Few values per key, so most pairs tie on several keys; the extremes of each range too.
    const int16_t shorts[] = {INT16_MIN, -1, 0, 1, INT16_MAX};
    // Zero appears three times to make it common, because the material index is compared only when
    // the batch key is 0.
    const int32_t batchKeys[] = {INT32_MIN, -3, 0, 0, 0, 5, INT32_MAX};
    const uint16_t lightmaps[] = {0, 1, 0xFF, 0xFFFF};
    const float distances[] = {-1.0f, -0.0f, 0.0f, -2.5f, -1e30f};
    const int32_t ids[] = {INT32_MIN, -7, 3, INT32_MAX};
    std::vector<std::unique_ptr<Shader>> shaders;
    std::vector<std::unique_ptr<Material>> materials;
    for (int32_t id : ids)
    {
        shaders.push_back(std::make_unique<Shader>(kMemShader));
        shaders.back()->SetInstanceID(id);
        materials.push_back(std::make_unique<Material>(kMemBaseObject));
        materials.back()->SetInstanceID(id);
    }
    // The fixed seed brings a failing round back on the next run of the same build.
    std::mt19937 random(64);
    const auto pick = [&](const auto& values) { return values[random() % std::size(values)]; };
    for (int round = 0; round < 200; ++round)
    {
        RenderObjectDataList objects(kMemTempAlloc);
        std::vector<ForwardPassEntry> entries;
        const uint32_t count = 1 + random() % 60;
        for (uint32_t i = 0; i < count; ++i)
        {
            // C++ leaves the order of these four picks to the compiler, so one seed may give
            // different records in another build. The check still holds, since the expected order
            // is computed from the same records.
            RenderObjectData record = Record(pick(shorts), pick(distances), pick(shorts), pick(shorts));
            record.lightmapIndex = pick(lightmaps);
            record.staticBatchKey = pick(batchKeys);
            record.materialIndex = pick(shorts);
            // One value past the last index stands for null, so about one record in five has no
            // shader; the material below works the same way.
            const size_t shader = random() % (shaders.size() + 1);
            record.shader = shader < shaders.size() ? shaders[shader].get() : nullptr;
            const size_t material = random() % (materials.size() + 1);
            record.material = material < materials.size() ? materials[material].get() : nullptr;
            objects.push_back(record);
            const int32_t passes = 1 + static_cast<int32_t>(random() % 3);
            for (int32_t pass = 0; pass < passes; ++pass)
                entries.push_back(
                    {i, MakeForwardPassWord(pass, ShaderKit::kLightModeForwardBase, pass == 0, passes > 1)});
        }
        // Entries were added in object and pass order, so without the shuffle the final tie-breaks
        // would already be in place before sorting.
        std::shuffle(entries.begin(), entries.end(), random);
        for (bool opaque : {true, false})
        {
            std::vector<ForwardPassEntry> expected = entries;
            std::sort(expected.begin(), expected.end(),
                      [&](const ForwardPassEntry& a, const ForwardPassEntry& b)
                      { return ReferenceBefore(a, b, objects, opaque); });
            EXPECT_EQ(SortedObjects(objects, entries, opaque), Labels(expected))
                << "round " << round << " opaque " << opaque;
        }
    }
}

// Entries in draw order, each a box on the x axis (the clip space is the world's) with one of
// two materials: an entry joins the earlier one of its material when its box meets none of
// the boxes it passes, and never leaves its queue.
TEST(ForwardPassesTest, TransparentEntriesOfOneMaterialGroupWhereTheBoxesTheyPassDoNotMeetThem)
{
    // Boxes have an extent of 0.5 on x, so centres 2 apart leave a gap and centres 0.5 apart meet.
    // In the first row the box at 4 may pass the one at 2 and join the box at 0, giving 0, 20, 10,
    // 30. In the third row the box at 9.5 clears the one at 2 but meets the one at 9, and a single
    // meeting is enough to keep it in place.
    const struct
    {
        const char* name;
        struct Box
        {
            float x;
            int material;
            int16_t queue;
        } boxes[4];
        std::vector<uint32_t> order;
    } cases[] = {
        {"apart: grouped", {{0, 0, 3000}, {2, 1, 3000}, {4, 0, 3000}, {6, 1, 3000}}, {0, 20, 10, 30}},
        {"the passed boxes meet: kept",
         {{0, 0, 3000}, {2, 1, 3000}, {2.5f, 0, 3000}, {3, 1, 3000}},
         {0, 10, 20, 30}},
        {"one box of many meets",
         {{0, 0, 3000}, {2, 1, 3000}, {9, 1, 3000}, {9.5f, 0, 3000}},
         {0, 10, 20, 30}},
        {"another queue: kept", {{0, 0, 3000}, {2, 1, 3000}, {4, 0, 3001}, {6, 1, 3001}}, {0, 10, 20, 30}},
    };
    const std::unique_ptr<Material> materials[2] = {std::make_unique<Material>(kMemBaseObject),
                                                    std::make_unique<Material>(kMemBaseObject)};
    for (const auto& c : cases)
    {
        RenderObjectDataList objects(kMemTempAlloc);
        // Drawn nowhere: grouping reads their type and property hash only.
        StillRenderer renderers[4] = {StillRenderer(kRendererSprite, 1), StillRenderer(kRendererSprite, 1),
                                      StillRenderer(kRendererSprite, 1), StillRenderer(kRendererSprite, 1)};
        VisibleNode nodes[4];
        for (int i = 0; i < 4; ++i)
        {
            nodes[i].renderer = &renderers[i];
            nodes[i].worldAABB = AABB(Vector3f(c.boxes[i].x, 0, 0), Vector3f(0.5f, 0.5f, 0));
            // Distances rise from -10 to -7, so within a queue the entries already run farthest
            // first. The test relies on this, as it calls the grouping without sorting.
            RenderObjectData record = Record(c.boxes[i].queue, -10.0f + static_cast<float>(i));
            record.material = materials[c.boxes[i].material].get();
            // The record keeps a pointer into nodes, which in turn points into renderers, so both
            // arrays have to outlive the grouping call below.
            record.node = &nodes[i];
            objects.push_back(record);
        }
        std::vector<ForwardPassEntry> entries = OnePassEach(4);
        dynamic_array<ForwardGroupItem> items(kMemTempAlloc);
        GroupTransparentPasses(entries, objects, Matrix4x4f::identity, items);
        EXPECT_EQ(Labels(entries), c.order) << c.name;
    }
}
} // namespace

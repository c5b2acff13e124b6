/*
 * Checks two ways a terrain asset's stored form is walked: the remap pass that shows its object
 * references to a functor, and a binary read that takes the heights from a separate image file.
 * The first test hands out consecutive IDs in the expected visiting order, so that order can be
 * checked by arithmetic. The second writes an asset with inline heights, moves the sample bytes
 * into a file, reads the shortened record back and requires the result to write the original bytes
 * again.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Serialize/GenerateIDFunctor.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Serialize/Testing/TransferTestSupport.h"
#include "Runtime/Terrain/Tests/TerrainEnvironment.h"

namespace
{
// Every non-null reference shown, with the metaflags in force.
class RecordingFunctor final : public GenerateIDFunctor
{
public:
    int32_t RemapID(int32_t instanceID, TransferMetaFlags metaFlags) override
    {
        // The second splat's normal map is left unset, so without this filter the test would see
        // more than its nine entries.
        if (instanceID != 0)
            seen.emplace_back(instanceID, metaFlags);
        // Handing back the same ID leaves the references as they were, so the pass only observes.
        return instanceID;
    }
    std::vector<std::pair<int32_t, TransferMetaFlags>> seen;
};

TEST(TerrainDataStorageTest, ReferencesAreRemappedInTheirStoredOrder)
{
    TerrainData& data = CreateTerrainData();
    dynamic_array<SplatPrototype>& splats = data.GetSplatDatabase().GetSplatPrototypes();
    splats.resize_initialized(2);
    splats[0].texture.SetInstanceID(101);
    splats[0].normalMap.SetInstanceID(102);
    splats[1].texture.SetInstanceID(103);
    data.GetSplatDatabase().GetAlphaTextures().push_back(PPtr<Texture2D>(104));
    dynamic_array<DetailPrototype>& details = data.GetDetailDatabase().GetDetailPrototypes();
    details.resize_initialized(1);
    details[0].prototype.SetInstanceID(105);
    details[0].prototypeTexture.SetInstanceID(106);
    data.GetTreeDatabase().GetTreePrototypes().resize_initialized(1);
    data.GetTreeDatabase().GetTreePrototypes()[0].prefab.SetInstanceID(107);
    // The atlas textures belong to the detail database but are visited after the tree prototypes,
    // hence 108 here and 107 for the tree.
    data.GetDetailDatabase().GetPreloadTextureAtlasData().push_back(PPtr<Texture2D>(108));
    data.GetHeightmap().SetDefaultPhysicMaterial(PPtr<PhysicMaterial>(109));

    RecordingFunctor functor;
    PPtrRemapTransfer transfer(kNoTransferInstructionFlags, false);
    transfer.SetGenerateIDFunctor(&functor);
    data.VirtualTransferRemapPPtrs(transfer);
    ASSERT_EQ(functor.seen.size(), 9u);
    for (size_t i = 0; i < functor.seen.size(); ++i)
    {
        EXPECT_EQ(functor.seen[i].first, 101 + int32_t(i));
        EXPECT_NE(functor.seen[i].second & 1u, 0u) << i;
    }
    DeleteObject(&data);
}

TEST(TerrainDataStorageTest, HeightsFromAResourceImageEqualInlineOnes)
{
    TerrainData& data = CreateTerrainData();
    Heightmap& heightmap = data.GetHeightmap();
    // Asking for 0 still yields the 33 x 33 grid that the byte counts below rely on.
    heightmap.SetResolution(0);
    const float values[] = {0.1f, 0.9f, 0.4f};
    heightmap.SetHeights(7, 3, 3, 1, values, false);
    const std::vector<uint8_t> inlineBytes = WriteToBytes(data);

    // The heightmap's record: heights (count, 33 x 33 samples, aligned), errors (count, 5),
    // ranges (count, 10), material, width, height, levels, scale.
    const size_t heightsBytes = 4 + 33 * 33 * 2 + 2;
    // The heights take 4 + 2178 + 2 = 2184 bytes, the last 2 padding 2182 up to a multiple of 4.
    // The other fields add 100, so the record is 2284 bytes long.
    const size_t heightmapBytes = heightsBytes + 4 + 5 * 4 + 4 + 10 * 4 + 8 + 12 + 12;
    // Counting back from the end works because the heightmap is the last field of the asset; a
    // field stored after it would shift this offset.
    const size_t start = inlineBytes.size() - heightmapBytes;
    // Skips the 4-byte count and stops before the padding, so the file holds just the 2178 sample
    // bytes.
    std::vector<uint8_t> imageBytes(inlineBytes.begin() + long(start) + 4,
                                    inlineBytes.begin() + long(start) + 4 + 33 * 33 * 2);
    const std::string base = testing::TempDir() + "terrain_image_level";
    std::FILE* file = std::fopen((base + ".res").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(imageBytes.data(), 1, imageBytes.size(), file);
    std::fclose(file);

    ExpectedBytes stored;
    stored.bytes.assign(inlineBytes.begin(), inlineBytes.begin() + long(start));
    // The count stays and a single 0 takes the place of the samples and their padding, matching
    // samples that begin at the first byte of the file.
    stored.Int(33 * 33).Int(0);
    stored.bytes.insert(stored.bytes.end(), inlineBytes.begin() + long(start + heightsBytes),
                        inlineBytes.end());

    ResourceImageFiles images(base);
    dynamic_array<uint8_t> bytes(kMemTerrain);
    bytes.assign(stored.bytes.begin(), stored.bytes.end());
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().InitRead(source, 0, bytes.size());
    // The image group and the active image are set before the read, because the heights are
    // fetched while VirtualTransferRead runs.
    transfer.GetCachedReader().SetResourceImageGroup(images.GetGroup());
    transfer.GetCachedReader().SetActiveResourceImage(ResourceImageGroup::kResourceImageLoaded);
    TerrainData& fromImage = CreateTerrainData();
    fromImage.VirtualTransferRead(transfer);
    // Ending exactly at the size shows that the reader went on with the errors right after the
    // short heights entry.
    EXPECT_EQ(transfer.GetCachedReader().End(), bytes.size());
    EXPECT_EQ(WriteToBytes(fromImage), inlineBytes);
    std::remove((base + ".res").c_str());
    DeleteObject(&fromImage);
    DeleteObject(&data);
}
} // namespace

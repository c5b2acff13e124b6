/*
 * Checks the scene's lightmap settings: the defaults, the dual-lightmap flag, the limit on the
 * number of lightmaps, the cached texture IDs and the stored form. Lightmaps are set as references
 * by instance ID, and the settings resolve them into a parallel cache of texture IDs that has to
 * be rebuilt after loading. The tests number their textures, so an instance ID tells which texture
 * ID to expect. A last test covers the light probe group, which stores nothing beyond its enabled
 * state.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Camera/LightProbeGroup.h"
#include "Runtime/Graphics/Camera/LightProbes.h"
#include "Runtime/Graphics/Camera/LightmapSettings.h"
#include "Runtime/Graphics/Camera/Tests/SceneLighting/SceneLightingTestSupport.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
// The entries reference consecutive IDs from firstID on, so an entry's position can be read back
// from its ID. The other maps of an entry stay unset.
LightmapSettings::Lightmaps MakeLightmaps(int32_t count, int32_t firstID = 100)
{
    LightmapSettings::Lightmaps lightmaps(kMemTempAlloc);
    for (int32_t i = 0; i < count; ++i)
    {
        LightmapSettings::LightmapData data;
        data.m_Lightmap = PPtr<Texture2D>(firstID + i);
        lightmaps.push_back(data);
    }
    return lightmaps;
}

class LightmapSettingsTest : public testing::Test
{
protected:
    ScopedLightingObject<LightmapSettings> m_Settings{ClassID::LightmapSettings};
};

TEST_F(LightmapSettingsTest, ANewManagerIsDualWithNothingBaked)
{
    EXPECT_EQ(m_Settings->GetLightmapsMode(), LightmapSettings::kDualLightmaps);
    EXPECT_EQ(m_Settings->GetBakedColorSpace(), 0);
    EXPECT_EQ(m_Settings->GetLightProbes(), nullptr);
    EXPECT_TRUE(m_Settings->GetLightmaps().empty());
    EXPECT_FALSE(m_Settings->UseDualLightmapsInForward());
}

TEST_F(LightmapSettingsTest, DualLightmapsInForwardNeedTheDualMode)
{
    // A new manager is already in the dual mode, so setting the flag is enough for the first
    // check. Leaving that mode then turns the answer to false without touching the flag's setter.
    m_Settings->SetUseDualLightmapsInForward(true);
    EXPECT_TRUE(m_Settings->UseDualLightmapsInForward());
    m_Settings->SetLightmapsMode(LightmapSettings::kDirectionalLightmaps);
    EXPECT_FALSE(m_Settings->UseDualLightmapsInForward());
}

TEST_F(LightmapSettingsTest, AppendingStopsAtTheLimitWithAnError)
{
    // A null error means that the case must log nothing.
    struct Case
    {
        int32_t current;
        int32_t appended;
        size_t after;
        const char* error;
    };
    const Case cases[] = {
        {3, 5, 8, nullptr},
        {250, 10, 254,
         "Can't append 10 lightmaps, since that would exceed the 254 lightmaps limit. Appending only 4 "
         "lightmaps. "
         "Objects that use lightmaps past that limit won't get proper lightmaps."},
        {254, 2, 254,
         "Can't append 2 lightmaps, since that would exceed the 254 lightmaps limit. Appending only 0 "
         "lightmaps. "
         "Objects that use lightmaps past that limit won't get proper lightmaps."},
    };
    for (const Case& c : cases)
    {
        // Replaces the whole list, so a case does not build on the one before it.
        m_Settings->SetLightmaps(MakeLightmaps(c.current));
        LogCapture log;
        // Starting at 500 keeps the appended IDs apart from the existing ones, which reach 353 at
        // most (100 + 254 - 1).
        m_Settings->AppendLightmaps(MakeLightmaps(c.appended, 500));
        EXPECT_EQ(log.Texts(),
                  c.error != nullptr ? std::vector<std::string>{c.error} : std::vector<std::string>{});
        ASSERT_EQ(m_Settings->GetLightmaps().size(), c.after);
        // The cache must grow in step with the list, as both are read with the same index.
        ASSERT_EQ(m_Settings->GetLightmapTextureIDs().size(), c.after);
        // When nothing fitted, as with 254 + 2, there is no entry at position current to look at.
        if (c.after > static_cast<size_t>(c.current))
        {
            EXPECT_EQ(m_Settings->GetLightmaps()[static_cast<size_t>(c.current)].m_Lightmap.GetInstanceID(),
                      500);
            // The last entry kept: for 250 + 10 the list ends at 254, so its ID is 500 + 254 - 250
            // - 1 = 503, the fourth one appended.
            EXPECT_EQ(m_Settings->GetLightmapTextureIDs().back().lightmap,
                      NumberedTextureID(500 + static_cast<int32_t>(c.after) - c.current - 1));
        }
    }
}

TEST_F(LightmapSettingsTest, TheCacheHoldsZeroForAMapThatDoesNotResolve)
{
    LightmapSettings::Lightmaps lightmaps = MakeLightmaps(2);
    // No texture answers to ID 5000, in contrast to 300 below, so one slot resolves and the other
    // does not.
    lightmaps[1].m_IndirectLightmap = PPtr<Texture2D>(5000);
    lightmaps[0].m_IndirectLightmap = PPtr<Texture2D>(300);
    m_Settings->SetLightmaps(lightmaps);
    const auto& ids = m_Settings->GetLightmapTextureIDs();
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0].lightmap, NumberedTextureID(100));
    EXPECT_EQ(ids[0].indirectLightmap, NumberedTextureID(300));
    EXPECT_EQ(ids[1].lightmap, NumberedTextureID(101));
    // A reference that does not resolve and one that was never set look the same in the cache:
    // both give 0.
    EXPECT_EQ(ids[1].indirectLightmap, 0);
    EXPECT_EQ(ids[1].thirdLightmap, 0);
}

TEST_F(LightmapSettingsTest, StoresTwoReferencesAnEntryAndRebuildsTheCacheAfterLoading)
{
    LightmapSettings::Lightmaps lightmaps = MakeLightmaps(1);
    // The third map is set so that its absence after loading shows that it is not among the two
    // stored references.
    lightmaps[0].m_ThirdLightmap = PPtr<Texture2D>(150);
    m_Settings->SetLightmaps(lightmaps);
    m_Settings->SetUseDualLightmapsInForward(true);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToMemory(*m_Settings, bytes, kNoTransferInstructionFlags);
    // Probes, count, one entry of two references, mode, colour space, bool and alignment.
    EXPECT_EQ(bytes.size(), 8u + 4u + 16u + 4u + 4u + 4u);

    ScopedLightingObject<LightmapSettings> loaded(ClassID::LightmapSettings);
    ReadObjectFromMemory(*loaded, bytes, kNoTransferInstructionFlags);
    // Reading fills in the references; the texture IDs are checked only after this call, which
    // rebuilds them from what was read.
    loaded->PostLoad(kPostLoadLoadedOnDemand);
    ASSERT_EQ(loaded->GetLightmapTextureIDs().size(), 1u);
    EXPECT_EQ(loaded->GetLightmapTextureIDs()[0].lightmap, NumberedTextureID(100));
    // The map with ID 150 was not written, so the loaded entry has no third map to resolve.
    EXPECT_EQ(loaded->GetLightmapTextureIDs()[0].thirdLightmap, 0);
    EXPECT_TRUE(loaded->UseDualLightmapsInForward());

    TypeTreeNode tree;
    GenerateTypeTree(*loaded, tree, kNoTransferInstructionFlags);
    const TypeTreeNode* entry = FindTypeTreeNodeByPath(tree, "m_Lightmaps.Array.data");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->typeName, "LightmapData");
    // The type tree has to agree with the bytes: two references an entry, 8 bytes each.
    EXPECT_EQ(entry->children.size(), 2u);
}

TEST_F(LightmapSettingsTest, ResolvesItsLightProbes)
{
    ScopedLightingObject<LightProbes> probes(ClassID::LightProbes);
    // The settings hold the probes by instance ID, so the getter has to find the object again and
    // return that very one.
    m_Settings->SetLightProbes(probes->GetInstanceID());
    EXPECT_EQ(m_Settings->GetLightProbes(), &*probes);
}

TEST(LightProbeGroup, IsCreatedEnabledAndStoresOnlyTheBehaviour)
{
    ScopedLightingObject<LightProbeGroup> group(ClassID::LightProbeGroup);
    EXPECT_TRUE(group->GetEnabled());
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToMemory(*group, bytes, kNoTransferInstructionFlags);
    TypeTreeNode tree;
    GenerateTypeTree(*group, tree, kNoTransferInstructionFlags);
    EXPECT_EQ(tree.typeName, "LightProbeGroup");
    // The last field belongs to the behaviour, so the group adds none of its own after it.
    EXPECT_EQ(tree.children.back().fieldName, "m_Enabled");
}
} // namespace

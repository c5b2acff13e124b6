/*
 * Checks the quality levels: their defaults, stored layout, range checks and the moments at which
 * they are applied. The fixture routes the graphics hooks into g_Calls, so a test sees which
 * values were pushed, in what order, and whether the screen surface was rebuilt. The chosen level
 * is also kept as a preference in a file-backed store, which SetQualityLevel writes and PostLoad
 * reads back. Tests clear g_Calls after their preparation, so that only the calls under test are
 * counted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"
#include "Runtime/Platform/PreferenceStore.h"
#include "Runtime/Player/GraphicsStateHooks.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/Testing/PlayerTestSupport.h"
#include "Runtime/Player/Tests/Support/StoredBytes.h"

namespace
{
// What the quality settings pushed into the graphics layers, in order.
std::vector<std::string> g_Calls;

void RecordAnisotropic(int32_t mode)
{
    g_Calls.push_back("aniso " + std::to_string(mode));
}
void RecordTextureLimit(int32_t limit)
{
    g_Calls.push_back("limit " + std::to_string(limit));
}
// std::to_string prints six decimals, so 0.7 is recorded as "bias 0.700000". Expected strings are
// built with the same function to match.
void RecordLODBias(float bias)
{
    g_Calls.push_back("bias " + std::to_string(bias));
}
void RecordMaximumLOD(int32_t level)
{
    g_Calls.push_back("maxlod " + std::to_string(level));
}
void RecordScreen()
{
    g_Calls.push_back("screen");
}

// Compares the whole entry, value included, so "maxlod 2" does not count calls made with another
// level.
int CountCalls(const std::string& call)
{
    int count = 0;
    for (const std::string& recorded : g_Calls)
        count += recorded == call ? 1 : 0;
    return count;
}

// Each case has its own preference folder and recording hooks.
class QualitySettingsTest : public testing::Test
{
protected:
    // The store and hooks are in place before Reset, and the list is cleared last, so nothing
    // recorded during preparation reaches the test.
    void SetUp() override
    {
        m_Store = std::make_unique<FilePreferenceStore>(m_Folder.Path());
        SetPreferenceStore(m_Store.get());
        GraphicsStateHooks& hooks = m_Graphics.Entries();
        hooks.setAnisotropicFiltering = &RecordAnisotropic;
        hooks.setMasterTextureLimit = &RecordTextureLimit;
        hooks.setLODBias = &RecordLODBias;
        hooks.setMaximumLODLevel = &RecordMaximumLOD;
        hooks.reapplyScreenResolution = &RecordScreen;
        m_Settings->Reset();
        g_Calls.clear();
    }
    // The store is registered by raw pointer and dies with the fixture, so it has to be
    // unregistered first.
    void TearDown() override { SetPreferenceStore(nullptr); }

    int32_t StoredPreference() const
    {
        // No test expects -100, so it cannot be mistaken for a stored level.
        int32_t value = -100;
        m_Store->GetInt(QualitySettings::kPreferenceKey, value);
        return value;
    }

    // Members are destroyed in reverse order: the settings go first, then the store, then the
    // folder its file lives in, and the hook override last.
    ScopedHookOverride<GraphicsStateHooks> m_Graphics;
    TemporaryFolder m_Folder{"vexel-quality"};
    std::unique_ptr<FilePreferenceStore> m_Store;
    ScopedManager<QualitySettings> m_Settings{ClassID::QualitySettings};
};

TEST_F(QualitySettingsTest, ResetGivesTheSixDefaultLevelsAtGood)
{
    EXPECT_EQ(m_Settings->GetLevelNames(),
              (core::vector<core::string>{"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"}));
    EXPECT_EQ(m_Settings->GetCurrentIndex(), 3);
    const QualitySetting& fantastic = m_Settings->GetLevels()[5];
    EXPECT_EQ(fantastic.pixelLightCount, 4);
    EXPECT_EQ(fantastic.shadowCascades, 4);
    EXPECT_EQ(fantastic.shadowDistance, 150.0f);
    EXPECT_EQ(fantastic.particleRaycastBudget, 4096);
    EXPECT_EQ(fantastic.lodBias, 2.0f);
    // A default-constructed level carries the values of "Fastest".
    const QualitySetting fresh;
    EXPECT_EQ(fresh.name, "Fastest");
    EXPECT_EQ(fresh.shadowDistance, 15.0f);
    EXPECT_EQ(fresh.particleRaycastBudget, 4);
}

TEST_F(QualitySettingsTest, TheConsistencyCheckBringsEveryFieldIntoRange)
{
    struct Case
    {
        int32_t antiAliasing, expectedAntiAliasing, cascades, expectedCascades, weights, expectedWeights;
    };
    // Values are rounded down to the nearest permitted one: anti-aliasing to 0, 2, 4 or 8,
    // cascades and blend weights to 1, 2 or 4. So 7 samples become 4, 3 cascades become 2, and
    // anything below the smallest becomes the smallest.
    const Case cases[] = {
        {1, 0, 3, 2, 3, 2},   {3, 2, 0, 1, 0, 1}, {5, 4, 5, 4, 9, 4},  {16, 8, 2, 2, 2, 2},
        {-4, 0, -1, 1, 4, 4}, {2, 2, 1, 1, 1, 1}, {7, 4, 4, 4, -7, 1}, {8, 8, 3, 2, 3, 2},
    };
    for (const Case& c : cases)
    {
        // GetCurrent returns a const reference. The cast puts bad values straight into the live
        // level, past the setters, so that the explicit check is what corrects them.
        QualitySetting& level = const_cast<QualitySetting&>(m_Settings->GetCurrent());
        level.antiAliasing = c.antiAliasing;
        level.shadowCascades = c.cascades;
        level.blendWeights = c.weights;
        m_Settings->CheckConsistency();
        EXPECT_EQ(level.antiAliasing, c.expectedAntiAliasing) << c.antiAliasing;
        EXPECT_EQ(level.shadowCascades, c.expectedCascades) << c.cascades;
        EXPECT_EQ(level.blendWeights, c.expectedWeights) << c.weights;
    }

    QualitySetting& level = const_cast<QualitySetting&>(m_Settings->GetCurrent());
    level.pixelLightCount = -3;
    level.shadows = 7;
    level.shadowResolution = -1;
    level.shadowProjection = 4;
    level.shadowDistance = -2.0f;
    level.textureQuality = 11;
    level.anisotropicTextures = 9;
    level.vSyncCount = 3;
    level.lodBias = -1.0f;
    level.maximumLODLevel = 8;
    level.particleRaycastBudget = -5;
    m_Settings->CheckConsistency();
    // Each field goes to the nearer end of its range: shadows 7 to 2, texture quality 11 to 10,
    // LOD level 8 to 7, negative distances and biases to 0.
    EXPECT_EQ(level.pixelLightCount, 0);
    EXPECT_EQ(level.shadows, 2);
    EXPECT_EQ(level.shadowResolution, 0);
    EXPECT_EQ(level.shadowProjection, 1);
    EXPECT_EQ(level.shadowDistance, 0.0f);
    EXPECT_EQ(level.textureQuality, 10);
    EXPECT_EQ(level.anisotropicTextures, 3);
    EXPECT_EQ(level.vSyncCount, 2);
    EXPECT_EQ(level.lodBias, 0.0f);
    EXPECT_EQ(level.maximumLODLevel, 7);
    // The raycast budget has no lower limit here and keeps its negative value.
    EXPECT_EQ(level.particleRaycastBudget, -5);
}

TEST_F(QualitySettingsTest, StoredDataWithoutLevelsGetsOneGoodLevel)
{
    // m_CurrentQuality 4, no levels, stripped LOD level 0.
    Load(*m_Settings, StoredBytes().Int(4).Int(0).Int(0).Get());
    ASSERT_EQ(m_Settings->GetLevelCount(), 1);
    const QualitySetting& level = m_Settings->GetCurrent();
    const QualitySetting& good = QualitySettings::GetDefaultLevel(3);
    EXPECT_EQ(level.name, "Good");
    EXPECT_EQ(level.pixelLightCount, good.pixelLightCount);
    EXPECT_EQ(level.shadowDistance, good.shadowDistance);
    EXPECT_EQ(level.vSyncCount, 1);
    EXPECT_TRUE(level.softVegetation);
    // The stored index 4 does not fit a list of one level and is brought back to 0.
    EXPECT_EQ(m_Settings->GetCurrentIndex(), 0);
}

TEST_F(QualitySettingsTest, WritesLevelsWithTheSyncCountAfterTheTwoSwitches)
{
    const QualitySetting& fast = QualitySettings::GetDefaultLevel(1);
    StoredBytes expected;
    // The record opens with the current index, 3 for "Good", followed by the number of levels.
    expected.Int(3).Int(6);
    for (int32_t i = 0; i < 6; ++i)
    {
        const QualitySetting& l = QualitySettings::GetDefaultLevel(i);
        expected.String(std::string(l.name.c_str()))
            .Int(l.pixelLightCount)
            .Int(l.shadows)
            .Int(l.shadowResolution);
        expected.Int(l.shadowProjection).Int(l.shadowCascades).Float(l.shadowDistance).Int(l.blendWeights);
        expected.Int(l.textureQuality).Int(l.anisotropicTextures).Int(l.antiAliasing);
        // The two switches take one byte each and are padded together before the sync count.
        expected.Byte(l.softParticles).Byte(l.softVegetation).Align();
        expected.Int(l.vSyncCount)
            .Float(l.lodBias)
            .Int(l.maximumLODLevel)
            .Int(l.particleRaycastBudget)
            .Align();
    }
    // The stripped maximum LOD level comes after all the levels.
    expected.Int(0);
    EXPECT_EQ(Std(Write(*m_Settings)), Std(expected.Get()));
    EXPECT_EQ(fast.lodBias, 0.4f);

    ScopedManager<QualitySettings> loaded(ClassID::QualitySettings);
    ReadObjectFromMemory(*loaded, expected.Get(), kTransferFileReferences);
    EXPECT_EQ(loaded->GetLevelCount(), 6);
    // Writing the loaded copy again shows that reading kept every stored value.
    EXPECT_EQ(Std(Write(*loaded)), Std(expected.Get()));
}

TEST_F(QualitySettingsTest, PostLoadTakesTheClampedPreferenceAndApplies)
{
    struct Case
    {
        int32_t preference;
        int32_t level;
    };
    // Preferences outside the six levels are clamped: 9 to 5 and -2 to 0. The case for level 2
    // must stay last, because the check after the loop expects that index to remain once the
    // preference is deleted.
    for (const Case c : {Case{9, 5}, Case{-2, 0}, Case{2, 2}})
    {
        m_Store->SetInt(QualitySettings::kPreferenceKey, c.preference);
        g_Calls.clear();
        m_Settings->PostLoad(kPostLoadLoadedOnDemand);
        EXPECT_EQ(m_Settings->GetCurrentIndex(), c.level) << c.preference;
        // Loading applies the level's values but never rebuilds the screen surface.
        EXPECT_EQ(CountCalls("screen"), 0);
        EXPECT_EQ(CountCalls("aniso " + std::to_string(m_Settings->GetCurrent().anisotropicTextures)), 1);
    }
    // Without a preference the stored index stays.
    m_Store->DeleteAll();
    m_Settings->PostLoad(kPostLoadLoadedOnDemand);
    EXPECT_EQ(m_Settings->GetCurrentIndex(), 2);
}

TEST_F(QualitySettingsTest, SetQualityLevelStoresThePreferenceAndRebuildsTheSurfaceOnlyWhenNeeded)
{
    // Starts from "Fast" so that the next change is between two levels with equal anti-aliasing
    // and sync; the calls made on the way are dropped.
    m_Settings->SetQualityLevel(1, true);
    g_Calls.clear();
    // "Fast" to "Simple": anti-aliasing and sync both 0.
    m_Settings->SetQualityLevel(2, true);
    EXPECT_EQ(StoredPreference(), 2);
    EXPECT_EQ(CountCalls("screen"), 0);
    // The whole list is compared, so the order of the four calls is fixed and an extra one would
    // fail.
    EXPECT_EQ(g_Calls,
              (std::vector<std::string>{"aniso 1", "limit 0", "bias " + std::to_string(0.7f), "maxlod 0"}));
    // "Simple" to "Good": sync 0 to 1.
    m_Settings->SetQualityLevel(3, true);
    EXPECT_EQ(CountCalls("screen"), 1);
    // With false as the second argument neither jump rebuilds the surface, so the count stays at
    // 1, but the preference still follows to 0.
    m_Settings->SetQualityLevel(5, false);
    m_Settings->SetQualityLevel(0, false);
    EXPECT_EQ(CountCalls("screen"), 1);
    EXPECT_EQ(StoredPreference(), 0);
    // The preference survives in the store's file.
    ASSERT_TRUE(m_Store->Sync());
    FilePreferenceStore reopened(m_Folder.Path());
    int32_t stored = -1;
    // The key is spelled out instead of using kPreferenceKey: renaming it would lose preferences
    // already stored, and this makes such a change fail.
    EXPECT_TRUE(reopened.GetInt("VexelGraphicsQuality", stored));
    EXPECT_EQ(stored, 0);
}

TEST_F(QualitySettingsTest, StepsStopAtTheEndsAndStillStoreAndApply)
{
    m_Settings->SetQualityLevel(5, false);
    // Removes the 5 stored a line earlier, so the one found below must come from IncreaseLevel.
    m_Store->DeleteAll();
    g_Calls.clear();
    m_Settings->IncreaseLevel(true);
    EXPECT_EQ(m_Settings->GetCurrentIndex(), 5);
    EXPECT_EQ(StoredPreference(), 5);
    EXPECT_EQ(CountCalls("aniso 2"), 1);
    // The step was allowed to rebuild the surface, but going from level 5 to 5 changes neither
    // anti-aliasing nor sync.
    EXPECT_EQ(CountCalls("screen"), 0);
    m_Settings->SetQualityLevel(-4, false);
    m_Settings->DecreaseLevel(false);
    EXPECT_EQ(m_Settings->GetCurrentIndex(), 0);
    m_Settings->SetQualityLevel(99, false);
    EXPECT_EQ(m_Settings->GetCurrentIndex(), 5);
}

TEST_F(QualitySettingsTest, SettersGivenTheCurrentValueDoNothing)
{
    // Refers to the live level, so later reads through it see what the setters changed.
    const QualitySetting& level = m_Settings->GetCurrent();
    m_Settings->SetLODBias(level.lodBias);
    m_Settings->SetAnisotropicTextures(level.anisotropicTextures);
    m_Settings->SetTextureQuality(level.textureQuality);
    m_Settings->SetMaximumLODLevel(level.maximumLODLevel);
    m_Settings->SetParticleRaycastBudget(level.particleRaycastBudget);
    m_Settings->SetBlendWeights(level.blendWeights);
    m_Settings->SetAntiAliasing(level.antiAliasing);
    m_Settings->SetVSyncCount(level.vSyncCount);
    EXPECT_TRUE(g_Calls.empty());

    m_Settings->SetLODBias(2.5f);
    EXPECT_EQ(level.lodBias, 2.5f);
    EXPECT_EQ(CountCalls("bias " + std::to_string(2.5f)), 1);
    EXPECT_EQ(CountCalls("screen"), 0);
    // The check runs after a change: 3 weights become 2.
    m_Settings->SetBlendWeights(3);
    EXPECT_EQ(level.blendWeights, 2);
    m_Settings->SetAntiAliasing(5);
    EXPECT_EQ(level.antiAliasing, 4);
    // Anti-aliasing and sync count are the settings whose change rebuilds the surface, once per
    // change; the LOD bias above did not.
    EXPECT_EQ(CountCalls("screen"), 1);
    m_Settings->SetVSyncCount(2);
    EXPECT_EQ(CountCalls("screen"), 2);
}

TEST_F(QualitySettingsTest, PlainSettersClampWithoutApplying)
{
    const QualitySetting& level = m_Settings->GetCurrent();
    m_Settings->SetShadowCascades(3);
    EXPECT_EQ(level.shadowCascades, 2);
    m_Settings->SetShadowCascades(9);
    EXPECT_EQ(level.shadowCascades, 4);
    m_Settings->SetShadowProjection(-1);
    EXPECT_EQ(level.shadowProjection, 0);
    m_Settings->SetShadowDistance(-5.0f);
    EXPECT_EQ(level.shadowDistance, 0.0f);
    // This setter does not run the range check: -2 stays, whereas CheckConsistency raises a
    // negative light count to 0.
    m_Settings->SetPixelLightCount(-2);
    EXPECT_EQ(level.pixelLightCount, -2);
    m_Settings->SetSoftVegetation(false);
    EXPECT_FALSE(level.softVegetation);
    // These values are stored in the level only, and no hook is called for them.
    EXPECT_TRUE(g_Calls.empty());
}

TEST_F(QualitySettingsTest, TheStrippedLevelRaisesTheMaximumLODLevel)
{
    m_Settings->SetStrippedMaximumLODLevel(2);
    m_Settings->ApplySettings(-1, false);
    // The larger of the stripped level and the level's own setting is pushed: first the stripped
    // 2, then 5 once the level asks for more than 2.
    EXPECT_EQ(CountCalls("maxlod 2"), 1);
    m_Settings->SetMaximumLODLevel(5);
    EXPECT_EQ(CountCalls("maxlod 5"), 1);
}

TEST_F(QualitySettingsTest, IsReachedThroughTheManagerContext)
{
    // The fixture creates its settings without a context index, so nothing is registered yet.
    EXPECT_EQ(TryGetQualitySettings(), nullptr);
    SetManagerPtrInContext(kQualitySettingsIndex, m_Settings.Get());
    EXPECT_EQ(&GetQualitySettings(), m_Settings.Get());
    // 40 is the shadow distance of "Good", the current level after Reset.
    EXPECT_EQ(GetCurrentShadowDistance(), 40.0f);
    // The context holds a plain pointer, so it is cleared before the fixture destroys the
    // settings.
    SetManagerPtrInContext(kQualitySettingsIndex, nullptr);
}
} // namespace

#include <gtest/gtest.h>

#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/Testing/PlayerTestSupport.h"
#include "Runtime/Player/Tests/Support/StoredBytes.h"

namespace
{
// The stored record: levels, the fourteen bytes (reserved ones given), alignment, the two
// strings and the class hashes.
StoredBytes BuildRecord(const std::vector<std::string>& levels, const uint8_t (&flags)[14],
                        const std::string& version, const std::string& token,
                        const std::vector<std::pair<int32_t, uint32_t>>& hashes)
{
    StoredBytes bytes;
    bytes.Int(static_cast<int32_t>(levels.size()));
    for (const std::string& level : levels)
        bytes.String(level);
    for (uint8_t flag : flags)
        bytes.Byte(flag);
    bytes.Align().String(version).String(token).Int(static_cast<int32_t>(hashes.size()));
    for (const auto& [classID, hash] : hashes)
        bytes.Int(classID).Int(static_cast<int32_t>(hash));
    return bytes;
}

TEST(BuildSettings, WritesItsRecordByteForByte)
{
    ScopedManager<BuildSettings> settings(ClassID::BuildSettings);
    // hasRenderTexture, six reserved, the three shadow switches, one reserved, batching,
    // debug build, mouse events: every switch defaults to 1.
    const uint8_t defaults[14] = {1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 1, 1, 1};
    EXPECT_EQ(Std(Write(*settings)), Std(BuildRecord({}, defaults, "1.6.0", "", {}).Get()));

    const uint8_t stored[14] = {0, 9, 8, 7, 6, 5, 4, 1, 0, 1, 3, 0, 1, 0};
    const dynamic_array<uint8_t> record =
        BuildRecord({"Assets/A.scene", "B"}, stored, "2.0", "auth", {{1, 7}, {4, 0xffffffffu}}).Get();
    ReadObjectFromMemory(*settings, record, kTransferFileReferences);
    EXPECT_FALSE(settings->hasRenderTexture);
    EXPECT_TRUE(settings->hasShadows);
    EXPECT_FALSE(settings->hasSoftShadows);
    EXPECT_TRUE(settings->hasLocalLightShadows);
    EXPECT_FALSE(settings->enableDynamicBatching);
    EXPECT_TRUE(settings->isDebugBuild);
    EXPECT_FALSE(settings->usesOnMouseEvents);
    EXPECT_EQ(settings->GetVersion(), "2.0");
    EXPECT_EQ(settings->GetAuthToken(), "auth");
    // The reserved bytes are carried through.
    EXPECT_EQ(Std(Write(*settings)), Std(record));
}

TEST(BuildSettings, NoLevelsGiveOneLevelInMainData)
{
    ScopedManager<BuildSettings> settings(ClassID::BuildSettings);
    settings->PostLoad(kPostLoadLoadedOnDemand);
    EXPECT_EQ(settings->GetLevelCount(), 1);
    EXPECT_EQ(settings->GetLevelPathName(0), "mainData");
    EXPECT_EQ(settings->GetLevelName(0), "");
    // Loading again does not add a second level.
    settings->PostLoad(kPostLoadLoadedOnDemand);
    EXPECT_EQ(settings->GetLevelCount(), 1);
}

TEST(BuildSettings, NamesLevelFilesAndFindsLevelsByName)
{
    ScopedManager<BuildSettings> settings(ClassID::BuildSettings);
    const uint8_t flags[14] = {};
    ReadObjectFromMemory(
        *settings,
        BuildRecord({"Assets/A.scene", "Assets/Sub/B.scene", "Assets/c.d.scene"}, flags, "", "", {}).Get(),
        kTransferFileReferences);
    settings->PostLoad(kPostLoadLoadedOnDemand);
    EXPECT_EQ(settings->GetLevelCount(), 3);
    EXPECT_EQ(settings->GetLevelPathName(0), "mainData");
    EXPECT_EQ(settings->GetLevelPathName(1), "level0");
    EXPECT_EQ(settings->GetLevelPathName(2), "level1");
    EXPECT_EQ(settings->GetLevelPathName(-1), "");
    EXPECT_EQ(settings->GetLevelPathName(3), "");
    EXPECT_EQ(settings->GetLevelName(1), "B");
    EXPECT_EQ(settings->GetLevelName(2), "c.d");
    EXPECT_EQ(settings->GetLevelName(3), "");

    struct Case
    {
        const char* name;
        int32_t index;
    };
    const Case cases[] = {{"a", 0}, {"A", 0}, {"b", 1}, {"C.D", 2}, {"Sub/B", -1}, {"B.scene", -1}, {"", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(settings->GetLevelIndex(c.name), c.index) << c.name;
}

TEST(BuildSettings, LooksClassHashesUpInStoredDataOfAnyOrder)
{
    ScopedManager<BuildSettings> settings(ClassID::BuildSettings);
    const uint8_t flags[14] = {};
    ReadObjectFromMemory(*settings, BuildRecord({}, flags, "", "", {{114, 3}, {1, 10}, {4, 20}}).Get(),
                         kTransferFileReferences);
    settings->PostLoad(kPostLoadLoadedOnDemand);
    EXPECT_EQ(settings->GetRuntimeClassHash(1), 10u);
    EXPECT_EQ(settings->GetRuntimeClassHash(4), 20u);
    EXPECT_EQ(settings->GetRuntimeClassHash(114), 3u);
    EXPECT_EQ(settings->GetRuntimeClassHash(5), 0u);
}

TEST(BuildSettings, IsReachedThroughTheManagerContext)
{
    EXPECT_EQ(TryGetBuildSettings(), nullptr);
    {
        ScopedManager<BuildSettings> settings(ClassID::BuildSettings, kBuildSettingsIndex);
        EXPECT_EQ(TryGetBuildSettings(), settings.Get());
        EXPECT_EQ(&GetBuildSettings(), settings.Get());
    }
    EXPECT_EQ(TryGetBuildSettings(), nullptr);
}
} // namespace

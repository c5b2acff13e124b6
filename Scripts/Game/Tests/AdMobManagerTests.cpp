// The ad banner behaviour over the recording plug-in: which entry points each platform,
// device and scene data call, resume and pause, a second manager and the release.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Scripts/Game/Tests/GameTesting.h"

namespace
{
using Calls = std::vector<std::string>;

// One environment and the plug-in calls it must record. The index of a row in kRows is also what
// the fixture's Install receives, so the order here has to match the scene data on the C# side.
struct BannerRow
{
    const char* name;
    bool editor;
    // In the rows below 8 is iOS, 11 is Android, and 7 stands for a platform without ads.
    int32_t platform;
    bool tablet;
    // Compared whole, so order, count and arguments matter; an entry is the entry point's name
    // followed by its arguments, parted by spaces.
    Calls installCalls;
};

// Rows of AdBannerFixtures: iPad ad unit "P" but in row 2 (""), test devices "a" and "b" in
// row 2 only. The iPhone unit is "IPH", the Android one "AND", the position 1.
const BannerRow kRows[] = {
    {"editor", true, 8, true, {}},
    {"iOS phone", false, 8, false, {"isIpadAdMob_", "installAdMobIOS_ IPH 1", "refreshAdIOS_"}},
    {"iOS tablet without its unit, two test devices",
     false,
     8,
     true,
     {"isIpadAdMob_", "installAdMobIOS_ IPH 1", "addTestDeviceIDIOS_ a", "addTestDeviceIDIOS_ b",
      "refreshAdIOS_"}},
    {"iOS tablet", false, 8, true, {"isIpadAdMob_", "installAdMobIOS_ P 1", "refreshAdIOS_"}},
    {"Android", false, 11, false, {"installAdMobIOS_ AND 1", "refreshAdIOS_"}},
    {"another platform", false, 7, false, {}},
};

// Hands over what was recorded since the last call and leaves the record empty. The clear is
// needed because a moved-from vector has no guaranteed content.
Calls TakeCalls()
{
    Calls calls = std::move(GetGameStandIns().adCalls);
    GetGameStandIns().adCalls.clear();
    return calls;
}

// Expects the fixture's single result to be 1. HasFailure looks at the whole test so far, so true
// also means that no earlier check has failed.
bool CallFixtureBool(const char* method)
{
    const FixtureCase yes[] = {{method, 1}};
    ExpectFixtureCases(yes, reinterpret_cast<ScriptingArrayPtr>(CallGameFixture("AdBannerFixtures", method)));
    return !testing::Test::HasFailure();
}

TEST(AdMobManagerTest, EachPlatformAndDeviceInstallsItsUnit)
{
    ASSERT_NO_FATAL_FAILURE(StartGameRuntime());
    for (int32_t row = 0; row < static_cast<int32_t>(std::size(kRows)); ++row)
    {
        const BannerRow& expected = kRows[row];
        GetGameStandIns().isEditor = expected.editor;
        GetGameStandIns().platform = expected.platform;
        GetGameStandIns().tablet = expected.tablet;
        // Drops leftovers, so that the comparison sees this row's Install alone.
        TakeCalls();
        void* arguments[] = {&row};
        CallGameFixture("AdBannerFixtures", "Install", arguments);
        EXPECT_EQ(TakeCalls(), expected.installCalls) << expected.name;
        CallGameFixture("AdBannerFixtures", "DestroyCurrent");
        // Outside the editor the release is expected even on platform 7, where Install called
        // nothing. Destroying the manager here also keeps the next row's Install from being a
        // second manager.
        EXPECT_EQ(TakeCalls(), expected.editor ? Calls{} : Calls{"releaseAdMobIOS_"}) << expected.name;
    }
}

TEST(AdMobManagerTest, InTheEditorResumeAndDestroyCallNothing)
{
    ASSERT_NO_FATAL_FAILURE(StartGameRuntime());
    GetGameStandIns().isEditor = true;
    int32_t row = 1;
    void* arguments[] = {&row};
    CallGameFixture("AdBannerFixtures", "Install", arguments);
    // Install is covered by the test above; from here on the record holds just the resume and the
    // destroy.
    GetGameStandIns().adCalls.clear();
    bool resumed = false;
    void* pause[] = {&resumed};
    CallGameFixture("PauseFixtures", "Send", pause);
    CallGameFixture("AdBannerFixtures", "DestroyCurrent");
    EXPECT_EQ(TakeCalls(), Calls{});
}

TEST(AdMobManagerTest, ResumeRefreshesPauseDoesNothingOnAnyPlatform)
{
    ASSERT_NO_FATAL_FAILURE(StartGameRuntime());
    for (int32_t platform : {8, 7})
    {
        GetGameStandIns().platform = platform;
        // Scene data to go with the platform: row 1 is the iOS phone, row 5 the other platform.
        int32_t row = platform == 8 ? 1 : 5;
        void* arguments[] = {&row};
        CallGameFixture("AdBannerFixtures", "Install", arguments);
        TakeCalls();
        bool paused = true;
        void* pause[] = {&paused};
        CallGameFixture("PauseFixtures", "Send", pause);
        EXPECT_EQ(TakeCalls(), Calls{}) << platform;
        paused = false;
        CallGameFixture("PauseFixtures", "Send", pause);
        // The refresh does not depend on an installed banner: platform 7 gets it too, although its
        // Install records nothing.
        EXPECT_EQ(TakeCalls(), Calls{"refreshAdIOS_"}) << platform;
        CallGameFixture("AdBannerFixtures", "DestroyCurrent");
        TakeCalls();
    }
}

TEST(AdMobManagerTest, ASecondManagerRemovesItselfAndOnlyTheRecordedOneReleases)
{
    ASSERT_NO_FATAL_FAILURE(StartGameRuntime());
    int32_t row = 1;
    void* arguments[] = {&row};
    CallGameFixture("AdBannerFixtures", "Install", arguments);
    TakeCalls();
    EXPECT_TRUE(CallFixtureBool("InstallSecond"));
    const Calls second = TakeCalls();
    // Counts the release alone, since other calls by the second manager are not what is tested. A
    // release here would take down the first manager's banner.
    EXPECT_EQ(std::count(second.begin(), second.end(), "releaseAdMobIOS_"), 0)
        << testing::PrintToString(second);
    EXPECT_TRUE(CallFixtureBool("IsRecorded"));
    CallGameFixture("AdBannerFixtures", "DestroyCurrent");
    EXPECT_EQ(TakeCalls(), Calls{"releaseAdMobIOS_"});
}
} // namespace

// The social platform script API from C# fixtures: the in-memory platform, the Game Center
// records, and the Game Center platform over the native bridge, unsupported (this system's
// default) and over a kit of the test's own, with the frames' queued deliveries between the
// fixture's steps.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/OneTestPerProcess.h"
#include "Runtime/Graphics/Camera/Testing/GraphicsScriptHost.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/Testing/FixtureCases.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Platform/Device/GameCenter.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"

namespace
{
using Texts = std::vector<std::string>;

void (*const kBindings[])() = {&AddCoreScriptBindings, &AddGraphicsScriptBindings};

void StartSocialRuntime()
{
    ASSERT_TRUE(StartGraphicsScriptHost({.bindings = kBindings, .dataFolder = VEXEL_SOCIAL_TEST_DATA}));
}

Texts Step(const char* method)
{
    ScriptingClassPtr klass = GetMonoManager().FindClass("SocialBindingTests", "SocialCases");
    EXPECT_NE(klass, nullptr);
    return FixtureTexts(
        reinterpret_cast<ScriptingArrayPtr>(CallStaticMethod(klass, "SocialCases", method, nullptr)));
}

// One frame's last step, then what the managed delegates heard.
Texts Frame()
{
    GameCenter::DeliverPendingCallback();
    return Step("Delivered");
}
} // namespace

TEST(SocialBindings, TheLocalPlatformAuthenticatesAtOnceWithItsSampleData)
{
    StartSocialRuntime();
    EXPECT_EQ(Step("LocalPlatform"), (Texts{
                                         "authenticated True",
                                         "True False 1000 True",
                                         "friends True Ada:0,Ben:0,Cleo:0",
                                         // In the request's order; unknown identifiers are left out.
                                         "users Eve:3,Ada:0",
                                         "descriptions 10 20 15",
                                         "scores 300@1 255@2 55@3 10@4",
                                         "progress True",
                                         "unknown progress False",
                                         "achievements 1 Achievement02 True",
                                     }));
}

TEST(SocialBindings, GameCenterRecordsConvertTheirHalvesAndSeconds)
{
    StartSocialRuntime();
    EXPECT_EQ(Step("Records"), (Texts{"4294967297", "-1", "1970-01-02 00:00:00", "1970-01-02 00:00:00",
                                      "True", "Ada True 3"}));
}

TEST(SocialBindings, WithoutGameCenterFriendsBeforeAuthenticationAreRefusedAtOnce)
{
    StartSocialRuntime();
    LogCapture log;
    EXPECT_EQ(Step("FriendsBeforeAuthentication"),
              (Texts{"True", "friends False", "achievements 0", "loading False"}));
    EXPECT_EQ(log.Console().rfind(
                  "Warning, GameCenter is not supported on this device\nMust authenticate first\n", 0),
              0u)
        << log.Console();
    // The platform's own gate: achievements and the loading query.
    EXPECT_EQ(log.Count("Not authenticated to Game Center: call the local user's Authenticate first."), 2);
    EXPECT_EQ(GameCenter::PendingCallbackCount(), 0u);
    EXPECT_EQ(Step("Authenticate"), (Texts{"authenticated False"}));
}

TEST(SocialBindings, GameCenterResultsReachTheDelegatesAtOnceOrInTheNextFrames)
{
    StartSocialRuntime();
    GameCenterKit kit;
    kit.localPlayer = {"Ada", "G:1"};
    kit.friendIdentifiers = {"G:9"};
    kit.players = {{"Ben", "G:2"}, {"Cleo", "G:3"}};
    auto score = [](const char* category, int64_t value, int32_t rank)
    {
        GameCenterKit::Score entry;
        entry.category = category;
        entry.value = value;
        entry.rank = rank;
        return entry;
    };
    kit.scores = {score("board", 900, 1), score("board", 800, 2), score("other", 5, 1)};
    kit.leaderboardTitle = "Best";
    kit.maxRange = 40;
    kit.hasLocalPlayerScore = true;
    kit.localPlayerScore = score("board", 77, 3);
    GameCenter::Get().SetKit(&kit);

    EXPECT_EQ(Step("Authenticate"), Texts{});
    EXPECT_EQ(Frame(), (Texts{"authenticated True"}));
    EXPECT_EQ(Step("AfterAuthentication"), (Texts{"True Ada G:1 76"}));

    // The friend's identifier finds no player: the friends are cleared to none, then the
    // queued trigger reports success.
    kit.requests.clear();
    EXPECT_EQ(Step("LoadFriends"), Texts{});
    EXPECT_EQ(Frame(), (Texts{"friends True 0"}));
    EXPECT_EQ(kit.requests, (core::vector<core::string>{"loadFriendIdentifiers", "loadPlayers 1"}));

    EXPECT_EQ(Step("LoadUsers"), Texts{});
    EXPECT_EQ(Frame(), (Texts{"users Ben:3,Cleo:3"}));

    // A board without a user filter loads its range; with one, its users whatever its range.
    // The second load's delegate replaces the first's.
    kit.requests.clear();
    EXPECT_EQ(Step("LoadLeaderboards"), (Texts{"2 900 Best 40 77", "loading False False"}));
    EXPECT_EQ(kit.requests,
              (core::vector<core::string>{"loadScores board 1 10 0 2", "loadScoresOf board 2 3"}));
    EXPECT_EQ(Frame(), (Texts{"filtered True"}));
    EXPECT_EQ(Frame(), (Texts{"filtered True"}));
    EXPECT_EQ(Frame(), Texts{});

    // Loads that fail without a leaderboard object answer an empty array at once.
    kit.error = "offline";
    LogCapture log;
    EXPECT_EQ(Step("LoadTopScore"), (Texts{"top 0", "achievements 0"}));
    EXPECT_EQ(GameCenter::PendingCallbackCount(), 0u);
    EXPECT_EQ(log.Console().rfind("Failed to load scores offline\nFailed to load achievements offline\n", 0),
              0u)
        << log.Console();
    EXPECT_EQ(log.Count("No achievements returned"), 1);
    kit.error.clear();
    EXPECT_EQ(Step("LoadTopScore"), (Texts{"top 1 900", "achievements 0"}));
    GameCenter::Get().SetKit(nullptr);
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new OneTestPerProcess);
    return RUN_ALL_TESTS();
}

// The monster unit: spawning by kind, walking, touches and hits, the two deaths, rewards, and
// the counts of monsters alive after escapes and incomplete data.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Scripts/Game/Tests/Actors/ActorTesting.h"

namespace
{
// The float 1.4 widened to double, about 1.39999998, because a scale held as a float does not
// equal the double 1.4.
constexpr double kElite = static_cast<double>(1.4f);

TEST(MonsterUnitTest, SpawnPlacesScalesAndSkinsByKindEliteAndWave)
{
    // Per spawn: y, scale, health, skin index, then depth from y, layer, x, state, the idle
    // loop on track 0 and a full gauge.
    const FixtureCase cases[] = {
        {"boss wave 8 stage 1: y", -130},
        {"scale", 1.5},
        {"health", 50},
        {"skin 0", 0},
        {"z", kActorTrue},
        {"layer", 12},
        {"x", 700},
        {"state", 0},
        {"idle", kActorTrue},
        {"gauge", kActorTrue},
        {"boss wave 40 stage 2: y", -130},
        {"scale", 1.5},
        {"health", 50},
        {"skin 1", 1},
        {"z", kActorTrue},
        {"layer", 12},
        {"x", 700},
        {"state", 0},
        {"idle", kActorTrue},
        {"gauge", kActorTrue},
        {"elite wave 24: y", -130},
        {"scale", kElite},
        {"three times the health", 150},
        {"skin unchanged", 2},
        {"z", kActorTrue},
        {"layer", 12},
        {"x", 700},
        {"state", 0},
        {"idle", kActorTrue},
        {"gauge", kActorTrue},
        {"elite wave 9: y", -130},
        {"scale", kElite},
        {"three times the health", 150},
        {"skin 1", 1},
        {"z", kActorTrue},
        {"layer", 12},
        {"x", 700},
        {"state", 0},
        {"idle", kActorTrue},
        {"gauge", kActorTrue},
        {"plain: y in [-230, -30], z from y", kActorTrue},
        {"kind 0 scale in [0.7, 1]", kActorTrue},
        {"kind 1 scale 1", kActorTrue},
        {"health the record's", kActorTrue},
        {"all three skins drawn", 3},
    };
    // The four special spawns fill ten rows each, in the same order, so a value added to one group
    // must be added to the others and to the fixture. Bosses and elites stand at -130, the middle
    // of the plain range [-230, -30]. Elite health is 3 x 50 = 150.
    ExpectActorFixtureCases("MonsterFixtures", "SpawnByKind", cases);
}

TEST(MonsterUnitTest, WalksAtTheGameSpeedAndATouchPushesThenWalksOn)
{
    // Sixty frames are one second, so speed 2 covers 1024 units, or 512 for a speed of 1. State 3
    // is the push and state 0 walking: about 30 units over 0.05 s is three frames of roughly 10
    // units.
    const FixtureCase cases[] = {
        {"60 frames at speed 2: 1024 left", kActorTrue},
        {"touched: pushed", 3},
        {"damage taken", 90},
        {"about 30 right over the push", kActorTrue},
        {"walking after 0.05 s", 0},
        {"one hit sound", 1},
        {"one damage text", 1},
        {"one strike A", 1},
        {"text just in front of the monster", kActorTrue},
    };
    ExpectActorFixtureCases("MonsterFixtures", "WalkAndTouch", cases);
}

TEST(MonsterUnitTest, ATouchLeavingZeroKillsAndDealsAtLeastOne)
{
    // Health of exactly 0 counts as dead, not just health below it. The damage floor shows in the
    // second touch: 1 is dealt, leaving 4 of 5, and the text shows the same 1.
    const FixtureCase cases[] = {
        {"health", 0}, {"dying", kActorTrue}, {"one kill", 1}, {"1 dealt: health", 4}, {"text shows 1", 1},
    };
    ExpectActorFixtureCases("MonsterFixtures", "TouchKillsAndFloors", cases);
}

TEST(MonsterUnitTest, TouchesOutsideWalkingDoNothing)
{
    // Walking is state 0, so the rows cover the states 1 to 6 in turn. The closing 0 shows that a
    // refused touch does not reach the director either.
    const FixtureCase cases[] = {
        {"state 1", kActorTrue}, {"state 2", kActorTrue}, {"state 3", kActorTrue},  {"state 4", kActorTrue},
        {"state 5", kActorTrue}, {"state 6", kActorTrue}, {"no director calls", 0},
    };
    ExpectActorFixtureCases("MonsterFixtures", "TouchIgnoredOutsideWalking", cases);
}

TEST(MonsterUnitTest, TheBossIsNeverPushedAndIsReportedBeatenBeforeItsKill)
{
    // State 0 after the damage means that the boss walks on. It dies in state 5, the walk-off, not
    // in the tumble's state 6. The director must hear of the beaten boss before the kill.
    const FixtureCase cases[] = {
        {"damaged", 5},
        {"not pushed", 0},
        {"dies walking off", 5},
        {"on the walk-off death", kActorTrue},
        {"beaten, then killed", kActorTrue},
        {"one kill", 1},
    };
    ExpectActorFixtureCases("MonsterFixtures", "Boss", cases);
}

TEST(MonsterUnitTest, TheTumbleRisesFourHundredAndEndsAfterSixTenths)
{
    // The arc is symmetric: the top comes at 0.3 s, the 18th frame, and the start height again at
    // 0.6 s, the 36th. Switching off may take one frame more.
    const FixtureCase cases[] = {
        {"tumbling", 6},
        {"400 up at 0.3 s", kActorTrue},
        {"back at 0.6 s", kActorTrue},
        {"inactive within a frame after", 0},
    };
    ExpectActorFixtureCases("MonsterFixtures", "Tumble", cases);
}

TEST(MonsterUnitTest, KnockBackEndsWithTheHitEntryAndStillMovesRightThatFrame)
{
    // The states run 1, 2, 0: pending, knocked back, walking. The frame that returns to walking
    // still applies the push, so the monster moves right in it.
    const FixtureCase cases[] = {
        {"reaction pending", 1},
        {"knocked back", 2},
        {"walking again", 0},
        {"moved right that frame", kActorTrue},
    };
    ExpectActorFixtureCases("MonsterFixtures", "KnockBackEnds", cases);
}

TEST(MonsterUnitTest, RewardsOverAThousandKills)
{
    // The rows count distinct rewards over the many kills, so both values of a pair must turn up.
    // A record of 9 pays 8 or 9. A record of 0 would pay -1 or 0, and the floor at 0 leaves one
    // value.
    const FixtureCase cases[] = {
        {"reward 9: two values", 2},
        {"8", 8},
        {"9", 9},
        {"elite: two values", 2},
        {"18", 18},
        {"19", 19},
        {"reward 0: one value", 1},
        {"never below 0", 0},
        {"0", 0},
    };
    ExpectActorFixtureCases("MonsterFixtures", "Rewards", cases);
}

TEST(MonsterUnitTest, NothingLeftAliveAfterAnEscapeSilentDataOrAMissingBossRecord)
{
    // A monster that leaves, lacks clips or lacks a record must still bring the alive count back
    // to 0, since a wave waiting for that count would otherwise not end.
    const FixtureCase cases[] = {
        {"escaped: inactive", 0},
        {"reported once", 1},
        {"not a kill", 0},
        {"nothing alive", 0},
        {"no clips", 0},
        {"died anyway: nothing alive", 0},
        {"stand-in record: one hit point", 1},
        {"no reward", 0},
        {"nothing alive", 0},
        {"no health: share 0", 0},
    };
    // A fatal assertion returns from StartActorRuntime alone, so this wrapper is what ends the
    // test when the start fails.
    ASSERT_NO_FATAL_FAILURE(StartActorRuntime());
    // Made after the start and before the fixture, so that the counts below concern the fixture's
    // own messages.
    LogCapture capture;
    ExpectFixtureCases(cases, CallActorFixture("MonsterFixtures", "SoftLocks"));
    const std::vector<std::string> texts = capture.Texts();
    // Compares whole messages, so a changed word or an added suffix gives a count of 0.
    const auto count = [&](const std::string& text) { return std::count(texts.begin(), texts.end(), text); };
    EXPECT_EQ(count("No sound clips at Sounds/Monsters/monster2_hit"), 1);
    EXPECT_EQ(count("No sound clips at Sounds/Monsters/monster2_death"), 1);
    EXPECT_EQ(count("Spawned without a record: using one hit point and no reward"), 1);
}
} // namespace
